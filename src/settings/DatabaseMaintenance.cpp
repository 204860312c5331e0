#include "settings/DatabaseMaintenance.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

#include "store/Database.h"
#include "store/SchoolCopy.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/FileWriting.h"
#include "store/Schema.h"
#include "store/SchemaUpgrade.h"

namespace DatabaseMaintenance {

std::function<bool(const QString&, const QString&)> renameOver = [](const QString& from,
                                                                     const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) ==
           0;
};

namespace {

// An empty file beside `target`, for a copy that is renamed over it once complete; removed
// unless the rename took it.
class CopyBeside {
public:
    explicit CopyBeside(const QString& target)
        : target_(target),
          file_(QFileInfo(target).absolutePath() + QStringLiteral("/.") +
                QFileInfo(target).fileName() + QStringLiteral(".XXXXXX")) {}
    bool make(QString* error) {
        if (!file_.open()) {
            // Named by the file the user chose: the work file's name means nothing to them.
            *error = FileWriting::describeError(errno != 0 ? errno : EACCES, target_);
            return false;
        }
        file_.close();
        return true;
    }
    QString path() const { return file_.fileName(); }
    void keep() { file_.setAutoRemove(false); }

private:
    QString target_;
    QTemporaryFile file_;
};

QString engineError(sqlite3* engine, const QString& what) {
    return what + QStringLiteral(": ") +
           (engine ? QString::fromUtf8(sqlite3_errmsg(engine)) : QStringLiteral("out of memory"));
}

// Why the engine could not write the copy, naming the file it is made for. The system's error
// number the engine keeps is only taken for a failed write (it is the last one the engine saw,
// which after a failed write is the write's own).
QString copyError(sqlite3* dest, int rc, const QString& target) {
    if ((rc & 0xff) == SQLITE_FULL) {
        return FileWriting::describeError(ENOSPC, target);
    }
    if ((rc & 0xff) == SQLITE_IOERR && dest != nullptr) {
        switch (const int systemError = sqlite3_system_errno(dest)) {
            case ENOSPC:
            case EDQUOT:
            case EFBIG:
            case EIO:
            case EROFS:
                return FileWriting::describeError(systemError, target);
            default:
                break;
        }
    }
    return QStringLiteral("%1 could not be written: %2.")
        .arg(QDir::toNativeSeparators(target), QString::fromUtf8(sqlite3_errstr(rc)));
}

// Copies the whole database of `from` into the file `to` through the engine's online backup;
// failures are told by the file `target` the copy is made for.
QString copyDatabase(sqlite3* from, const QString& to, const QString& target) {
    sqlite3* dest = nullptr;
    const QByteArray name = QFile::encodeName(to);
    if (const int rc = sqlite3_open_v2(name.constData(), &dest, SQLITE_OPEN_READWRITE, nullptr);
        rc != SQLITE_OK) {
        const QString error = copyError(dest, rc, target);
        sqlite3_close(dest);
        return error;
    }
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", from, "main");
    QString error;
    if (!backup) {
        error = copyError(dest, sqlite3_extended_errcode(dest), target);
    } else {
        int rc = SQLITE_OK;
        do {
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                sqlite3_sleep(50);
            }
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            error = copyError(dest, rc, target);
        }
    }
    if (error.isEmpty()) {
        if (const int rc =
                sqlite3_exec(dest, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
            rc != SQLITE_OK) {
            error = copyError(dest, rc, target);
        }
    }
    if (const int rc = sqlite3_close(dest); rc != SQLITE_OK && error.isEmpty()) {
        error = copyError(dest, rc, target);
    }
    return error;
}

void ownerAndGroupOnly(const QString& path) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup | QFileDevice::WriteGroup);
}

}  // namespace

bool isSameFile(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &second) == 0) {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    }
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) {
        return ca == cb;
    }
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

QString serverRestoreRefusal() {
    return QStringLiteral(
        "A school on a server is not restored over the running school: every desk is working "
        "on it. To go back to a backup, make an empty database on the server, copy the backup "
        "file into it with Main Settings > Copy This School to a Server..., and connect the "
        "desks to that database.");
}

QString backup(const Database& live, const QString& target) {
    if (live.onServer()) {
        // A school file made from the server, which the program opens as a file.
        return SchoolCopy::serverToFile(live.path(), target);
    }
    if (isSameFile(live.path(), target)) {
        return QStringLiteral("The backup cannot be the database itself.");
    }
    live.waitForIntegrityCheck();
    const bool damaged = !live.writesRefused().isEmpty() &&
                         live.writesRefused().contains(QStringLiteral("damaged"));
    CopyBeside copy(target);
    QString error;
    if (!copy.make(&error)) {
        return error;
    }
    try {
        Db db = live.open();
        error = copyDatabase(db.engine(), copy.path(), target);
    } catch (const DbError& e) {
        error = QStringLiteral("The database cannot be read: ") + e.text();
    }
    if (!error.isEmpty()) {
        return error;
    }
    if (!damaged) {
        const QString finding = Database::integrityFinding(copy.path());
        if (!finding.isEmpty()) {
            return QStringLiteral("The copy does not pass the database's integrity check (") +
                   finding + QStringLiteral(").");
        }
    }
    ownerAndGroupOnly(copy.path());
    if (!renameOver(copy.path(), target)) {
        return FileWriting::describeError(errno != 0 ? errno : EACCES, target);
    }
    copy.keep();
    return {};
}

QString checkRestoreSource(const QString& source) {
    const QFileInfo info(source);
    if (!info.isFile()) {
        return QStringLiteral("%1 is not a file.").arg(source);
    }
    if (info.size() == 0) {
        return QStringLiteral("%1 is empty.").arg(source);
    }
    sqlite3* engine = nullptr;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    if (sqlite3_open_v2(name.constData(), &engine, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString error = engineError(engine, QStringLiteral("It cannot be opened"));
        sqlite3_close(engine);
        return error;
    }
    QSet<QString> tables;
    int version = 0;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(engine,
                                "SELECT lower(name) FROM sqlite_master WHERE type = 'table'", -1,
                                &statement, nullptr);
    int step = SQLITE_DONE;
    while (rc == SQLITE_OK && (step = sqlite3_step(statement)) == SQLITE_ROW) {
        tables.insert(QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    }
    sqlite3_finalize(statement);
    if (rc == SQLITE_OK && sqlite3_prepare_v2(engine, "PRAGMA user_version", -1, &statement,
                                              nullptr) == SQLITE_OK) {
        if (sqlite3_step(statement) == SQLITE_ROW) {
            version = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(engine);
    if (rc != SQLITE_OK || step != SQLITE_DONE) {
        return QStringLiteral("%1 is not a database of this program.").arg(source);
    }
    for (const QString& table : Schema::tableNames()) {
        if (!tables.contains(table.toLower())) {
            return QStringLiteral("%1 is not a database of this program: it has no table %2.")
                .arg(source, table);
        }
    }
    if (version > Database::kSchemaVersion) {
        return QStringLiteral("%1 was written by a newer version of this program.").arg(source);
    }
    const QString finding = Database::integrityFinding(info.absoluteFilePath());
    if (!finding.isEmpty()) {
        return QStringLiteral("%1 is damaged (%2).").arg(source, finding);
    }
    return {};
}

QString restore(const Database& live, const QString& source) {
    if (live.onServer()) {
        return serverRestoreRefusal();
    }
    if (isSameFile(live.path(), source)) {
        return QStringLiteral("The database in use cannot be restored from itself.");
    }
    if (const QString problem = checkRestoreSource(source); !problem.isEmpty()) {
        return problem;
    }
    live.waitForIntegrityCheck();
    CopyBeside copy(live.path());
    QString error;
    if (!copy.make(&error)) {
        return error;
    }
    // The source is read through the engine, so that a backup being written meanwhile by
    // another program is read whole or not at all.
    sqlite3* from = nullptr;
    const QByteArray name = QFile::encodeName(QFileInfo(source).absoluteFilePath());
    if (sqlite3_open_v2(name.constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = engineError(from, QStringLiteral("The backup cannot be read"));
    } else {
        sqlite3_busy_timeout(from, 5000);
        error = copyDatabase(from, copy.path(), live.path());
    }
    sqlite3_close(from);
    if (!error.isEmpty()) {
        return error;
    }
    if (const QString problem = checkRestoreSource(copy.path()); !problem.isEmpty()) {
        return QStringLiteral("The copy of the backup does not hold: ") + problem;
    }
    // An older backup lacks what later versions added; it gets it before it goes live.
    {
        const Database restored(copy.path());
        const QStringList messages = SchemaUpgrade::run(restored);
        if (!messages.isEmpty()) {
            return QStringLiteral("The backup could not be brought up to date: ") +
                   messages.join(QStringLiteral("; "));
        }
    }
    ownerAndGroupOnly(copy.path());
    // Nothing may be written to the file being replaced: the program's connection lets go of it
    // first, and the next action opens the restored one.
    live.close();
    if (!renameOver(copy.path(), live.path())) {
        return FileWriting::describeError(errno != 0 ? errno : EACCES, live.path());
    }
    copy.keep();
    live.forgetFindings();
    return {};
}

QString compact(const Database& live) {
    if (live.onServer()) {
        return {};  // the server compacts its own tables as it goes (autovacuum)
    }
    live.waitForIntegrityCheck();
    try {
        Db db = live.open();
        // VACUUM rebuilds the file within one transaction; a failure leaves it as it was. It
        // is also the repair of a damaged file, so it is not one of the writes refused then.
        if (sqlite3_exec(db.engine(), "VACUUM", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return QString::fromUtf8(sqlite3_errmsg(db.engine()));
        }
    } catch (const DbError& e) {
        return e.text();
    }
    const QString finding = Database::integrityFinding(live.path());
    if (!finding.isEmpty()) {
        return QStringLiteral("The database is still damaged (") + finding +
               QStringLiteral("). Restore your last good backup.");
    }
    if (live.writesRefused().contains(QStringLiteral("damaged"))) {
        live.forgetFindings();
    }
    return {};
}

}  // namespace DatabaseMaintenance
