#include "store/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "store/Connection.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Schema.h"

namespace {
// SQLite's own number for "file is not a database".
constexpr auto kNotADatabase = "26";
}  // namespace

Database::Database(QString path) : path_(std::move(path)) {}

Database::~Database() = default;

Db Database::open() const {
    if (!connection_) {
        connection_ = std::make_shared<Connection>(path_);
    }
    return Db(connection_);
}

void Database::close() const {
    connection_.reset();
}

Database::State Database::check(QString* reason) const {
    auto say = [reason](const QString& text) {
        if (reason) {
            *reason = text;
        }
    };
    const QFileInfo info(path_);
    if (!info.exists()) {
        say(QStringLiteral("The file does not exist."));
        return State::Missing;
    }
    if (!info.isFile() || !info.isReadable()) {
        say(QStringLiteral("The file cannot be read."));
        return State::Unreadable;
    }
    try {
        Db db(path_);
        // Reading the table list is the first thing that fails on a file that is not a database.
        const QVariant tables = db.scalar(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'Customers' "
            "COLLATE NOCASE"));
        if (tables.toInt() == 0) {
            say(QStringLiteral("The file does not hold the school's tables."));
            return State::NotADatabase;
        }
    } catch (const DbError& e) {
        say(e.text());
        return e.nativeCode() == QLatin1String(kNotADatabase) ? State::NotADatabase
                                                              : State::Unreadable;
    }
    say({});
    return State::Ready;
}

void Database::create(const QString& path) {
    const QFileInfo target(path);
    if (target.exists()) {
        throw DbError(QStringLiteral("-1"),
                      QStringLiteral("A file already exists at %1").arg(target.filePath()));
    }
    QDir().mkpath(target.absolutePath());
    QTemporaryFile work(target.absolutePath() + QStringLiteral("/.vevudivize-new-XXXXXX.mdb"));
    if (!work.open()) {
        throw DbError(QStringLiteral("-1"), QStringLiteral("Cannot create a file in %1: %2")
                                                .arg(target.absolutePath(), work.errorString()));
    }
    work.close();
    {
        Db db(work.fileName());
        Schema::build(db);
    }
    if (!QFile::rename(work.fileName(), target.absoluteFilePath())) {
        throw DbError(QStringLiteral("-1"),
                      QStringLiteral("Cannot move the new database to %1").arg(target.filePath()));
    }
    work.setAutoRemove(false);
}
