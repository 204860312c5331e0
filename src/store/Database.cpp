/*
 * Opens, inspects, checks and creates the school's database, either a SQLite file or a PostgreSQL
 * server database. A Database keeps one shared Connection and lends it through open(). Every
 * connection it lends carries the Database's WriteGate, so the gate's checks hold on all of them.
 * An integrity check runs on its own thread and connection; every write waits on its result
 * through the gate, and damage it finds turns every later write into a DbError. The server paths
 * probe the server version and the tables before a school is used or made.
 */
#include "store/Database.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSysInfo>
#include <QTemporaryFile>

#include "store/Connection.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Dialect.h"
#include "store/Schema.h"
#include "store/ServerLink.h"

namespace {

// How long a look at the file waits for another program to let go of it.
constexpr int kCheckWaitMs = 300;

// SQLite's finding, "ok" when the file is sound; empty then, else the first faults found.
QString quickCheck(const QString& path, const std::shared_ptr<CheckRun>& run) {
    // The check opens its own read-only handle, so it never shares state with the program's
    // connection.
    sqlite3* engine = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &engine, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString error = engine ? QString::fromUtf8(sqlite3_errmsg(engine))
                                     : QStringLiteral("the file could not be opened");
        // A failed open may still leave a handle that carries the error message, so it is closed
        // on both paths.
        sqlite3_close(engine);
        return error;
    }
    {
        // The engine is published under the mutex so that CheckRun::cancel can interrupt it. A
        // cancel that came first ends the check here, counted as sound.
        const std::lock_guard<std::mutex> lock(run->mutex);
        if (run->cancelled) {
            sqlite3_close(engine);
            return {};
        }
        run->engine = engine;
    }
    // Here the check waits up to 30 seconds for a lock, unlike the 300 ms that check() allows.
    sqlite3_busy_timeout(engine, 30000);
    sqlite3_stmt* statement = nullptr;
    QStringList findings;
    // quick_check(5) yields either one row "ok" or up to five rows describing faults.
    if (sqlite3_prepare_v2(engine, "PRAGMA quick_check(5)", -1, &statement, nullptr) ==
        SQLITE_OK) {
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            findings << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        // Any end other than SQLITE_DONE, such as an interrupt from cancel(), adds the engine's
        // error message as a finding.
        if (rc != SQLITE_DONE) {
            findings << QString::fromUtf8(sqlite3_errmsg(engine));
        }
    } else {
        findings << QString::fromUtf8(sqlite3_errmsg(engine));
    }
    sqlite3_finalize(statement);
    bool cancelled = false;
    {
        // The engine is withdrawn before it is closed, so that a later cancel() never interrupts a
        // closed handle.
        const std::lock_guard<std::mutex> lock(run->mutex);
        run->engine = nullptr;
        cancelled = run->cancelled;
    }
    sqlite3_close(engine);
    // A cancelled run returns empty, the same as a sound file. Otherwise up to five findings are
    // joined with "; ".
    if (cancelled || findings == QStringList{QStringLiteral("ok")}) {
        return {};
    }
    return findings.join(QStringLiteral("; "));
}

}  // namespace

// Marks the run as cancelled under the mutex. A running check is interrupted at once; a check not
// yet started sees the flag and stops before it begins.
void CheckRun::cancel() {
    const std::lock_guard<std::mutex> lock(mutex);
    cancelled = true;
    if (engine) {
        sqlite3_interrupt(engine);
    }
}

// check.get() blocks until the integrity check has finished; this is how a write waits for it.
// Only the first reason is kept as the refusal. The damage found here is worded without a path,
// because the gate does not know the path.
void WriteGate::beforeWrite() {
    if (check.valid()) {
        const QString finding = check.get();
        if (!finding.isEmpty() && refusal.isEmpty()) {
            refusal = damaged({}, finding);
        }
    }
    // A lasting refusal is reported before a server outage. Both throw DbError with the code
    // "readonly".
    if (!refusal.isEmpty()) {
        throw DbError(QStringLiteral("readonly"), refusal);
    }
    if (!away.isEmpty()) {
        throw DbError(QStringLiteral("readonly"), away);
    }
}

// Builds the refusal text. For example, the path /srv/a.mdb and the finding "page 3 never used"
// give "The database file /srv/a.mdb is damaged (page 3 never used). It has been opened…".
QString WriteGate::damaged(const QString& path, const QString& finding) {
    const QString file = path.isEmpty() ? QStringLiteral("The database file")
                                        : QStringLiteral("The database file ") + path;
    return file +
           QStringLiteral(" is damaged (") + finding +
           QStringLiteral("). It has been opened for reading only, so that nothing more is "
                          "written into it. Make a copy of it now with Main Settings > Backup "
                          "Database, then repair it with Main Settings > Compact Database, or "
                          "put your last good backup in its place.");
}

// Each Database has its own gate. open() hands this gate to every connection it makes.
Database::Database(QString where, Engine engine)
    : path_(std::move(where)), engine_(engine), gate_(std::make_shared<WriteGate>()) {}

// Cancelling interrupts a running check, so that the shared future's last owner does not wait for
// the whole file to be read.
Database::~Database() {
    // Leaving the program does not wait for a check of a large file to finish.
    if (gate_->run) {
        gate_->run->cancel();
    }
}

// The connection is dropped only when no transaction or savepoint is open on it (depth 0). A
// broken connection with work still in progress stays as it is.
Db Database::open() const {
    if (connection_ && connection_->onServer() && connection_->depth == 0 &&
        PQstatus(connection_->server()) == CONNECTION_BAD) {
        // The server went away under the last action, which has said so; this one connects
        // again.
        connection_.reset();
    }
    if (!connection_) {
        // Each new connection gets the same gate, so a refusal or an outage set earlier still
        // applies after it reconnects.
        connection_ = onServer() ? std::make_shared<Connection>(Connection::Server{path_})
                                 : std::make_shared<Connection>(path_);
        connection_->gate = gate_;
    }
    return Db(connection_);
}

// Gives PQbackendPID of the live server connection. A missing, file or broken connection gives 0.
int Database::serverSession() const {
    if (!connection_ || !connection_->onServer() ||
        PQstatus(connection_->server()) != CONNECTION_OK) {
        return 0;
    }
    return PQbackendPID(connection_->server());
}

void Database::serverAway(const QString& reason) const {
    gate_->away = reason;
}

void Database::close() const {
    connection_.reset();
}

// Checks happen in order: existence, kind, read permission, then a read-only open. Each failure
// sets the reason and returns its own State.
Database::State Database::check(QString* reason) const {
    auto say = [reason](const QString& text) {
        if (reason) {
            *reason = text;
        }
    };
    if (onServer()) {
        return checkServer(reason);
    }
    const QFileInfo info(path_);
    if (!info.exists()) {
        say(QStringLiteral("The file does not exist."));
        return State::Missing;
    }
    if (!info.isFile()) {
        say(QStringLiteral("It is not a file."));
        return State::Unreadable;
    }
    if (!info.isReadable()) {
        say(QStringLiteral("This account (%1) may not read it: it belongs to %2 and group %3, "
                           "who may read and write it.")
                .arg(qEnvironmentVariable("USER"), info.owner(), info.group()));
        return State::NoPermission;
    }
    sqlite3* engine = nullptr;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    int rc = sqlite3_open_v2(name.constData(), &engine, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        // Waits at most kCheckWaitMs on a file that another program has locked.
        sqlite3_busy_timeout(engine, kCheckWaitMs);
        sqlite3_stmt* statement = nullptr;
        // The school is recognised by a table named Customers, in any letter case. A readable
        // SQLite file without that table counts as NotADatabase.
        rc = sqlite3_prepare_v2(engine,
                                "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                "name = 'Customers' COLLATE NOCASE",
                                -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                const bool hasCustomers = sqlite3_column_int(statement, 0) > 0;
                sqlite3_finalize(statement);
                sqlite3_close(engine);
                if (!hasCustomers) {
                    say(QStringLiteral("The file does not hold the school's tables."));
                    return State::NotADatabase;
                }
                say({});
                return State::Ready;
            }
        }
        // This is reached when the prepare or the step fails; the error then comes from the handle
        // or from rc below.
        sqlite3_finalize(statement);
    }
    // The mask keeps SQLite's primary result code, so an extended code such as
    // SQLITE_BUSY_RECOVERY is treated as SQLITE_BUSY.
    const int code = engine ? sqlite3_errcode(engine) & 0xff : rc & 0xff;
    const QString text = engine ? QString::fromUtf8(sqlite3_errmsg(engine))
                                : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(engine);
    // The engine's message becomes the reason, except for a lock, whose reason is replaced by
    // plain words.
    say(text);
    switch (code) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            say(QStringLiteral("Another program is using it."));
            return State::Locked;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return State::NotADatabase;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return State::NoPermission;
        default:
            return State::Unreadable;
    }
}

// The folder is checked even when the file is writable or missing, because SQLite writes its
// journal file beside the database.
QString Database::writeProblem() const {
    if (onServer()) {
        return {};  // the server grants or refuses each statement itself
    }
    const QFileInfo info(path_);
    if (info.exists() && !info.isWritable()) {
        return QStringLiteral("This account may read the database file %1 but not write to it "
                              "(it belongs to %2 and group %3). Changes cannot be saved until its "
                              "owner gives this account's group write permission.")
            .arg(info.absoluteFilePath(), info.owner(), info.group());
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.isWritable()) {
        return QStringLiteral("This account may not write in the folder %1 that holds the "
                              "database, where every change is first noted in a journal file. "
                              "Changes cannot be saved until the folder's owner gives this "
                              "account's group write permission.")
            .arg(folder.absoluteFilePath());
    }
    return {};
}

int Database::schemaVersion() const {
    Db db = open();
    if (onServer()) {
        return db.scalar(QStringLiteral("SELECT max(schema_version) FROM ") +
                         QLatin1String(Dialect::kVersionTable))
            .toInt();
    }
    return db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

// The first reason stays; later calls cannot replace it until forgetFindings() clears it.
void Database::refuseWrites(const QString& reason) const {
    if (gate_->refusal.isEmpty()) {
        gate_->refusal = reason;
    }
}

QString Database::writesRefused() const {
    return gate_->refusal;
}

// Runs at most once until forgetFindings(). A server gets a future that is already ready and
// empty, so writes there never wait.
void Database::startIntegrityCheck() const {
    if (gate_->check.valid()) {
        return;
    }
    if (onServer()) {
        // The server checks its own pages as it reads them; there is no file here to look at.
        std::promise<QString> sound;
        sound.set_value(QString());
        gate_->check = sound.get_future().share();
        return;
    }
    // The absolute path and the run are copied into the task, which runs on its own thread started
    // at once by std::launch::async.
    const QString path = QFileInfo(path_).absoluteFilePath();
    auto run = std::make_shared<CheckRun>();
    gate_->run = run;
    gate_->check =
        std::async(std::launch::async, [path, run] { return quickCheck(path, run); }).share();
}

bool Database::integrityCheckStarted() const {
    return gate_->check.valid();
}

// Polls without blocking. Once the check is ready, damage found refuses writes with the file's
// path in the text. Because refuseWrites keeps the first reason, repeated calls do not change the
// text.
bool Database::integrityCheckDone(QString* problem) const {
    if (!gate_->check.valid()) {
        return false;
    }
    if (gate_->check.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return false;
    }
    const QString finding = gate_->check.get();
    if (!finding.isEmpty()) {
        refuseWrites(WriteGate::damaged(path_, finding));
    }
    if (problem) {
        *problem = finding;
    }
    return true;
}

// Blocks until the check ends, then goes through integrityCheckDone so that damage is turned into
// a refusal here too.
void Database::waitForIntegrityCheck() const {
    if (gate_->check.valid()) {
        gate_->check.wait();
        integrityCheckDone();
    }
}

// Cancels any running check before its future is dropped, then clears the refusal so a new check
// can start. The server outage reason in `away` is kept.
void Database::forgetFindings() const {
    if (gate_->run) {
        gate_->run->cancel();
    }
    gate_->check = {};
    gate_->run.reset();
    gate_->refusal.clear();
}

// Uses a fresh CheckRun that nothing cancels, so the caller's thread waits for the whole check.
QString Database::integrityFinding(const QString& path) {
    return quickCheck(path, std::make_shared<CheckRun>());
}

// The new file is built under a hidden temporary name in the target's folder, then renamed into
// place.
void Database::create(const QString& path) {
    const QFileInfo target(path);
    if (target.exists()) {
        throw DbError(QStringLiteral("-1"),
                      QStringLiteral("A file already exists at %1; it was left as it is.")
                          .arg(target.filePath()));
    }
    QDir().mkpath(target.absolutePath());
    QTemporaryFile work(target.absolutePath() + QStringLiteral("/.vevudivize-new-XXXXXX.mdb"));
    // Opening the temporary file creates it on disk. SQLite then takes the empty file as a new
    // database.
    if (!work.open()) {
        throw DbError(QStringLiteral("-1"), QStringLiteral("Cannot create a file in %1: %2")
                                                .arg(target.absolutePath(), work.errorString()));
    }
    // The scope closes the connection before the permissions change and the rename.
    work.close();
    {
        Db db(work.fileName());
        Schema::build(db);
    }
    // The school's medical and emergency details: the owner and the owner's group (the office
    // accounts that share the school) may read and write, nobody else.
    QFile::setPermissions(work.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    // Checked again because another file may have appeared at the target while the schema was
    // being built.
    if (QFileInfo::exists(target.absoluteFilePath())) {
        throw DbError(QStringLiteral("-1"),
                      QStringLiteral("A file already exists at %1; it was left as it is.")
                          .arg(target.filePath()));
    }
    if (!QFile::rename(work.fileName(), target.absoluteFilePath())) {
        throw DbError(QStringLiteral("-1"),
                      QStringLiteral("Cannot move the new database to %1").arg(target.filePath()));
    }
    // Autoremove stays on until the rename succeeds, so any exception above deletes the half-made
    // file.
    work.setAutoRemove(false);
}

namespace {

// The names of the relations in the connection's schema, the school's own or another program's.
QStringList tablesOn(Db& db) {
    // relkind covers ordinary, view, materialised view, partitioned and foreign relations, and
    // only those in current_schema() are listed. The names come sorted, so callers that quote the
    // first three quote them alphabetically.
    QStringList names;
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'v', 'm', 'p', 'f') "
        "ORDER BY c.relname"));
    while (q.next()) {
        names << q.value(0).toString();
    }
    return names;
}

// The server's major version, and the oldest one the school's statements are written for.
constexpr int kOldestServer = 130000;  // anycompatible functions, normalize(), ICU collations

// Splits PostgreSQL's numeric version, for example 120005, into 12 and 5, giving "PostgreSQL
// 12.5".
QString tooOld(int version) {
    return QStringLiteral("The school server runs PostgreSQL %1.%2; the program needs "
                          "PostgreSQL 13 or later.")
        .arg(version / 10000)
        .arg(version % 10000);
}

}  // namespace

// A blank or whitespace-only string is refused before libpq parses it. The error text from libpq
// is freed with PQfreemem.
QString Database::connectionProblem(const QString& connection) {
    if (connection.trimmed().isEmpty()) {
        return QStringLiteral("the connection is empty");
    }
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), &error);
    if (!options) {
        const QString text = error ? QString::fromUtf8(error).trimmed()
                                   : QStringLiteral("out of memory");
        PQfreemem(error);
        return text;
    }
    PQconninfoFree(options);
    return {};
}

// Backslashes are doubled before quotes are escaped, so the escapes added for quotes are not
// doubled again. For example ("user", "O'Brien") gives user='O\'Brien'. Keys are used as given.
QString Database::connectionFrom(const QList<QPair<QString, QString>>& keys) {
    QStringList parts;
    for (const auto& [key, value] : keys) {
        if (value.trimmed().isEmpty()) {
            continue;
        }
        QString quoted = value.trimmed();
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
        parts << key + QStringLiteral("='") + quoted + QLatin1Char('\'');
    }
    return parts.join(QLatin1Char(' '));
}

// Only options that libpq reports with a value are kept. A string that cannot be parsed gives an
// empty map.
QMap<QString, QString> Database::connectionKeys(const QString& connection) {
    QMap<QString, QString> keys;
    PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), nullptr);
    if (!options) {
        return keys;
    }
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (o->val) {
            keys.insert(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
        }
    }
    PQconninfoFree(options);
    return keys;
}

// The name is cut to 63 to fit the session name.
QString Database::deskName() {
    // A session's name holds 63 bytes; a host name is at most as long.
    return QString(QStringLiteral("vevudivize@") + QSysInfo::machineHostName()).left(63);
}

// substr(…, 12) drops the 11-character prefix that deskName() adds. Grouping by application_name
// turns each desk's connections into one line, for example "office1, since 08:15 (2 connections)".
QStringList Database::desks() const {
    QStringList lines;
    if (!onServer()) {
        return lines;
    }
    Db db = open();
    db.each(QStringLiteral("SELECT substr(application_name, 12), count(*), "
                           "to_char(min(backend_start), 'HH24:MI') FROM pg_stat_activity "
                           "WHERE datname = current_database() AND "
                           "substr(application_name, 1, 11) = 'vevudivize@' "
                           "GROUP BY application_name ORDER BY min(backend_start)"),
            {}, [&lines](const RowView& r) {
                QString line = r.text(0) + QStringLiteral(", since ") + r.text(2);
                if (r.integer(1) > 1) {
                    line += QStringLiteral(" (%1 connections)").arg(r.integer(1));
                }
                lines << line;
            });
    return lines;
}

// A file is shown by its absolute path. A server is shown from the parsed keys, for example
// "service s database school on db1:5432 as office"; only the first of host and hostaddr is kept.
QString Database::describeWhere() const {
    if (!onServer()) {
        return QDir::toNativeSeparators(QFileInfo(path_).absoluteFilePath());
    }
    PQconninfoOption* options = PQconninfoParse(path_.toUtf8().constData(), nullptr);
    if (!options) {
        return QStringLiteral("a school server");
    }
    QString host, port, dbname, user, service;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        const QString value = o->val ? QString::fromUtf8(o->val) : QString();
        const QByteArray key(o->keyword);
        if (key == "host" || key == "hostaddr") {
            host = host.isEmpty() ? value : host;
        } else if (key == "port") {
            port = value;
        } else if (key == "dbname") {
            dbname = value;
        } else if (key == "user") {
            user = value;
        } else if (key == "service") {
            service = value;
        }
    }
    PQconninfoFree(options);
    QStringList parts;
    if (!service.isEmpty()) {
        parts << QStringLiteral("service %1").arg(service);
    }
    if (!dbname.isEmpty()) {
        parts << QStringLiteral("database %1").arg(dbname);
    }
    if (!host.isEmpty()) {
        parts << QStringLiteral("on %1").arg(host) +
                     (port.isEmpty() ? QString() : QStringLiteral(":") + port);
    }
    if (!user.isEmpty()) {
        parts << QStringLiteral("as %1").arg(user);
    }
    return parts.isEmpty() ? QStringLiteral("the default school server") : parts.join(u' ');
}

namespace {

// A school made on the server before its tables announced their changes gets the
// announcements the first time a desk opens it, so that its desks follow each other too.
void announceOn(Db& db) {
    // Counts the announce triggers on the server. When there are as many as the schema has tables,
    // the school already announces its changes and nothing is added.
    const qint64 announcing =
        db.scalar(QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgname = "
                                 "'divize_announce' AND NOT tgisinternal"))
            .toLongLong();
    if (announcing >= Schema::tableNames().size()) {
        return;
    }
    // All triggers are added in one transaction, so a refused login leaves none half-added.
    try {
        Transaction tx(db);
        Schema::announceChanges(db);
        tx.commit();
    } catch (const DbError&) {
        // A login that may not add triggers still works on the school; its lists follow the
        // other desks only from the moment a login that may opens the school once.
    }
}

}  // namespace

// This runs on the Database's own connection, so the checks happen in order: server version,
// presence of any tables, then the school's version table and its customers table.
Database::State Database::checkServer(QString* reason) const {
    auto say = [reason](const QString& text) {
        if (reason) {
            *reason = text;
        }
    };
    try {
        // The connection the school then works on: looking first costs no second one.
        Db db = open();
        const int version = PQserverVersion(static_cast<PGconn*>(
            db.handle().driver()->handle().value<void*>()));
        if (version < kOldestServer) {
            say(tooOld(version));
            return State::NotADatabase;
        }
        const QStringList tables = tablesOn(db);
        if (tables.isEmpty()) {
            say(QStringLiteral("The server's database holds no school yet."));
            return State::Empty;
        }
        if (!tables.contains(QLatin1String(Dialect::kVersionTable)) ||
            !tables.contains(QStringLiteral("customers"))) {
            say(QStringLiteral("The server's database (%1) holds another program's tables (%2), "
                               "not a school.")
                    .arg(describeWhere(), QStringList(tables.mid(0, 3)).join(QStringLiteral(", "))));
            return State::NotADatabase;
        }
        // Missing triggers are added only after the database has been accepted as a school.
        announceOn(db);
        say({});
        return State::Ready;
    } catch (const DbError& e) {
        say(e.text());
        // The SQLSTATE 28P01 (invalid password) asks for a password. Any other DbError, including
        // a refused connection, gives NoServer.
        return e.nativeCode() == QLatin1String("28P01") ? State::NeedsPassword
                                                        : State::NoServer;
    }
}

// Uses a connection of its own rather than a Database's, so it carries no write gate. The Database
// built in the error message only formats the connection string.
void Database::createOnServer(const QString& connection) {
    Db db(std::make_shared<Connection>(Connection::Server{connection}));
    const int version =
        PQserverVersion(static_cast<PGconn*>(db.handle().driver()->handle().value<void*>()));
    if (version < kOldestServer) {
        throw DbError(QStringLiteral("-1"), tooOld(version));
    }
    const QStringList tables = tablesOn(db);
    // Any relation in the current schema, even another program's view, stops the build before
    // anything is made.
    if (!tables.isEmpty()) {
        throw DbError(QStringLiteral("-1"),
                      QStringLiteral("The server's database (%1) already holds tables (%2); no "
                                     "school was made there.")
                          .arg(Database(connection, Engine::Server).describeWhere(),
                               QStringList(tables.mid(0, 3)).join(QStringLiteral(", "))));
    }
    Schema::build(db);
}
