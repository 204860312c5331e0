#include "store/Db.h"

#include <sqlite3.h>
#include <QAtomicInteger>
#include <QDateTime>
#include <QHash>
#include <mutex>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <libpq-fe.h>

#include "store/Connection.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Dialect.h"
#include "store/ServerLink.h"
#include "store/TextMatch.h"

namespace {

QAtomicInteger<quint64> connectionCounter;

[[noreturn]] void raise(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty()) {
        text = error.text();
    }
    throw DbError(error.nativeErrorCode(), text);
}

[[noreturn]] void raise(sqlite3* engine) {
    throw DbError(QString::number(sqlite3_extended_errcode(engine) & 0xff),
                  QString::fromUtf8(sqlite3_errmsg(engine)));
}

}  // namespace

Connection::Connection(const QString& path)
    : path_(path), name_(QStringLiteral("divize-%1").arg(++connectionCounter)) {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    if (!db_.isValid()) {
        throw DbError(QStringLiteral("-1"), QStringLiteral("The SQLite driver is not available"));
    }
    // mode=rw opens an existing file only: a mistyped or deleted path is reported as an error
    // instead of quietly becoming a new, empty database.
    const QString uri =
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?mode=rw");
    db_.setDatabaseName(uri);
    db_.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db_.open()) {
        const QSqlError error = db_.lastError();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        raise(error);
    }
    const QVariant handle = db_.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        engine_ = *static_cast<sqlite3* const*>(handle.constData());
    }
    if (!engine_) {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DbError(QStringLiteral("-1"), QStringLiteral("The database handle is not SQLite"));
    }
    // The connection lives as long as the program: reading through a memory map spares copying
    // each page the searches walk.
    sqlite3_exec(engine_, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    TextMatch::registerFunctions(engine_);
}

namespace {

// Passwords typed at start-up, by connection, for this run of the program only.
std::mutex passwordsMutex;
QHash<QString, QByteArray>& typedPasswords() {
    static QHash<QString, QByteArray> passwords;
    return passwords;
}

}  // namespace

void Connection::rememberPassword(const QString& connection, const QString& password) {
    const std::lock_guard<std::mutex> lock(passwordsMutex);
    typedPasswords().insert(connection, password.toUtf8());
}

namespace {

// What libpq is given to reach a school server: the connection string, with the keys that
// every connection of the program adds around it.
struct ServerKeys {
    QByteArray conninfo;
    QByteArray name;
    QByteArray password;
    const char* keys[10] = {};
    const char* values[10] = {};
    int n = 0;

    void add(const char* key, const char* value) {
        keys[n] = key;
        values[n] = value;
        ++n;
    }

    // `name` is how the session is known in the server's list; `fixedName` makes it hold over
    // one the connection string gives.
    ServerKeys(const QString& connection, const QString& sessionName, bool fixedName)
        : conninfo(connection.toUtf8()), name(sessionName.toUtf8()) {
        {
            const std::lock_guard<std::mutex> lock(passwordsMutex);
            password = typedPasswords().value(connection);
        }
        // Earlier keys are defaults the connection string may override; the later ones hold.
        add("connect_timeout", "10");
        if (!fixedName) {
            add("fallback_application_name", name.constData());
        }
        add("dbname", conninfo.constData());
        add("client_encoding", "UTF8");
        if (fixedName) {
            add("application_name", name.constData());
        }
        if (!password.isEmpty()) {
            add("password", password.constData());
        }
    }
};

}  // namespace

pg_conn* Connection::startServer(const QString& connection, const QString& sessionName) {
    ServerKeys keys(connection, sessionName, true);
    // A connection that only listens sends nothing for hours: without keep-alives, a server
    // gone from the network would never be noticed (a Unix socket ignores them).
    keys.add("keepalives_idle", "10");
    keys.add("keepalives_interval", "5");
    keys.add("keepalives_count", "3");
    return PQconnectStartParams(keys.keys, keys.values, 1);
}

Connection::Connection(const Server& server)
    : path_(server.connection), name_(QStringLiteral("divize-%1").arg(++connectionCounter)) {
    // Each desk is known in the server's list of sessions by the program and its host name.
    const ServerKeys keys(server.connection, Database::deskName(), false);
    PGconn* pg = PQconnectdbParams(keys.keys, keys.values, 1);
    if (!pg) {
        throw DbError(QStringLiteral("08001"), QStringLiteral("Out of memory"));
    }
    if (PQstatus(pg) != CONNECTION_OK) {
        const QString reason = ::Server::reason(pg);
        // No password where one is asked for, or a wrong one: the server's reason says which.
        const bool needsPassword =
            PQconnectionNeedsPassword(pg) != 0 ||
            (PQconnectionUsedPassword(pg) != 0 &&
             reason.contains(QLatin1String("password authentication failed")));
        PQfinish(pg);
        throw DbError(needsPassword ? QStringLiteral("28P01") : QStringLiteral("08001"), reason);
    }
    // The server's notices ("... does not exist, skipping") are for people at its console, not
    // for the desk's output.
    PQsetNoticeProcessor(pg, [](void*, const char*) {}, nullptr);
    try {
        for (const QString& sql : Dialect::serverSession()) {
            ::Server::runPlain(pg, sql.toUtf8());
        }
    } catch (const DbError&) {
        PQfinish(pg);
        throw;
    }
    // The Qt connection owns the link from here on, and the link the libpq connection.
    db_ = QSqlDatabase::addDatabase(new ServerLink(pg), name_);
    server_ = pg;
}

Connection::~Connection() {
    if (db_.isOpen()) {
        if (depth > 0) {
            // An operation that threw halfway leaves nothing half-written behind.
            if (server_) {
                PQclear(PQexec(server_, "ROLLBACK"));
            } else {
                sqlite3_exec(engine_, "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
        db_.close();
    }
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

quint64 Connection::openedSoFar() {
    return connectionCounter.loadRelaxed();
}

Db::Db(const QString& path) : connection_(std::make_shared<Connection>(path)) {}

Db::Db(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}

Db::Db(Db&&) noexcept = default;

Db::~Db() = default;

QSqlDatabase& Db::handle() {
    return connection_->database();
}

sqlite3* Db::engine() {
    return connection_->engine();
}

bool Db::claim(const char* table, qint64 id) {
    const QString sql = QStringLiteral("SELECT 1 FROM ") + QLatin1String(table) +
                        QStringLiteral(" WHERE id = ?");
    return scalar(onServer() ? sql + QStringLiteral(" FOR UPDATE") : sql, {Db::id(id)}).isValid();
}

QString Db::places(qsizetype count) {
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

bool Db::isNull(const QVariant& v) {
    if (v.isNull()) {
        return true;
    }
    switch (v.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QByteArray:
            return static_cast<const QByteArray*>(v.constData())->isNull();
        case QMetaType::QDate:
            return static_cast<const QDate*>(v.constData())->isNull();
        case QMetaType::QTime:
            return static_cast<const QTime*>(v.constData())->isNull();
        case QMetaType::QDateTime:
            return static_cast<const QDateTime*>(v.constData())->isNull();
        default:
            return false;
    }
}

bool Db::onServer() const {
    return connection_->onServer();
}

pg_conn* Db::server() {
    return connection_->server();
}

QSqlQuery Db::run(const QString& sql, const QVariantList& values) {
    QSqlQuery q(connection_->database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        raise(q.lastError());
    }
    for (const QVariant& value : values) {
        q.addBindValue(value);
    }
    if (!q.exec()) {
        raise(q.lastError());
    }
    return q;
}

QSqlQuery Db::query(const QString& sql, std::initializer_list<QVariant> values) {
    return run(sql, QVariantList(values));
}

QSqlQuery Db::query(const QString& sql, const QVariantList& values) {
    return run(sql, values);
}

int Db::exec(const QString& sql, std::initializer_list<QVariant> values) {
    return exec(sql, QVariantList(values));
}

int Db::exec(const QString& sql, const QVariantList& values) {
    guardWrite();
    return run(sql, values).numRowsAffected();
}

qint64 Db::insert(const QString& sql, std::initializer_list<QVariant> values) {
    return insert(sql, QVariantList(values));
}

qint64 Db::insert(const QString& sql, const QVariantList& values) {
    guardWrite();
    if (connection_->onServer()) {
        // Every table's key is its id; the server says which it gave in the same statement.
        QSqlQuery q = run(sql + QStringLiteral(" RETURNING id"), values);
        return q.next() ? q.value(0).toLongLong() : 0;
    }
    QSqlQuery q = run(sql, values);
    return q.lastInsertId().toLongLong();
}

QVariant Db::scalar(const QString& sql, std::initializer_list<QVariant> values) {
    return scalar(sql, QVariantList(values));
}

QVariant Db::scalar(const QString& sql, const QVariantList& values) {
    QSqlQuery q = run(sql, values);
    if (q.next()) {
        return q.value(0);
    }
    return {};
}

bool RowView::isNull(int column) const {
    if (!statement_) {
        return PQgetisnull(result_, row_, column) != 0;
    }
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

qint64 RowView::integer(int column) const {
    if (!statement_) {
        const char* text = PQgetvalue(result_, row_, column);
        if (text[0] == 't' || text[0] == 'f') {
            return text[0] == 't' ? 1 : 0;  // a truth value the server worked out
        }
        return std::strtoll(text, nullptr, 10);
    }
    return sqlite3_column_int64(statement_, column);
}

double RowView::real(int column) const {
    if (!statement_) {
        return std::strtod(PQgetvalue(result_, row_, column), nullptr);
    }
    return sqlite3_column_double(statement_, column);
}

QString RowView::text(int column) const {
    const QByteArrayView bytes = utf8(column);
    return bytes.isNull() ? QString() : QString::fromUtf8(bytes);
}

QByteArrayView RowView::utf8(int column) const {
    if (!statement_) {
        if (PQgetisnull(result_, row_, column)) {
            return {};
        }
        return {PQgetvalue(result_, row_, column), PQgetlength(result_, row_, column)};
    }
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return chars ? QByteArrayView(chars, sqlite3_column_bytes(statement_, column))
                 : QByteArrayView();
}

namespace {

// Finalizes a statement however the walk over its rows ends.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

int bind(sqlite3_stmt* statement, int place, const QVariant& v) {
    if (v.isNull()) {
        return sqlite3_bind_null(statement, place);
    }
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::UInt:
        case QMetaType::Bool:
            return sqlite3_bind_int64(statement, place, v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(statement, place, v.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            return sqlite3_bind_blob64(statement, place, bytes.constData(),
                                       static_cast<sqlite3_uint64>(bytes.size()), SQLITE_TRANSIENT);
        }
        default: {
            const QByteArray utf8 = v.toString().toUtf8();
            return sqlite3_bind_text64(statement, place, utf8.constData(),
                                       static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
        }
    }
}

}  // namespace

void Db::each(const QString& sql, const QVariantList& values,
              const std::function<void(const RowView&)>& row) {
    if (connection_->onServer()) {
        const ServerResult result = ::Server::run(connection_->server(), sql, values);
        RowView view(result.get());
        for (int i = 0; i < result.rows(); ++i) {
            view.row_ = i;
            row(view);
        }
        return;
    }
    sqlite3* db = engine();
    const QByteArray text = sql.toUtf8();
    Statement statement;
    if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &statement.handle,
                           nullptr) != SQLITE_OK) {
        raise(db);
    }
    for (int i = 0; i < values.size(); ++i) {
        if (bind(statement.handle, i + 1, values[i]) != SQLITE_OK) {
            raise(db);
        }
    }
    const RowView view(statement.handle);
    for (;;) {
        const int rc = sqlite3_step(statement.handle);
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            raise(db);
        }
        row(view);
    }
}

PreparedInsert::PreparedInsert(Db& db, const QString& sql) : db_(db), sql_(sql) {
    if (db_.onServer()) {
        sql_ += QStringLiteral(" RETURNING id");
        return;
    }
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_.engine(), text.constData(), static_cast<int>(text.size()),
                           &statement_, nullptr) != SQLITE_OK) {
        raise(db_.engine());
    }
}

PreparedInsert::~PreparedInsert() {
    sqlite3_finalize(statement_);
}

qint64 PreparedInsert::insert(const QVariantList& values) {
    db_.guardWrite();
    if (db_.onServer()) {
        const ServerResult result = ::Server::run(db_.connection_->server(), sql_, values);
        return RowView(result.get()).integer(0);
    }
    sqlite3* engine = db_.engine();
    for (int i = 0; i < values.size(); ++i) {
        if (bind(statement_, i + 1, values[i]) != SQLITE_OK) {
            sqlite3_reset(statement_);
            raise(engine);
        }
    }
    if (sqlite3_step(statement_) != SQLITE_DONE) {
        // The reset gives the statement's own error back; keep the step's message.
        const DbError error(QString::number(sqlite3_extended_errcode(engine) & 0xff),
                            QString::fromUtf8(sqlite3_errmsg(engine)));
        sqlite3_reset(statement_);
        throw error;
    }
    sqlite3_reset(statement_);
    return sqlite3_last_insert_rowid(engine);
}

void Db::guardWrite() {
    if (connection_->gate) {
        connection_->gate->beforeWrite();
    }
}

void Db::begin() {
    guardWrite();
    Connection& c = *connection_;
    if (c.depth == 0) {
        // On the file, the write lock is taken at once, so that a transaction never fails
        // halfway for want of it; the server locks the rows a transaction writes.
        run(c.onServer() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"), {});
    } else {
        run(QStringLiteral("SAVEPOINT divize_%1").arg(c.depth), {});
    }
    ++c.depth;
}

void Db::commit() {
    Connection& c = *connection_;
    if (c.depth <= 0) {
        throw DbError(QStringLiteral("-1"), QStringLiteral("No transaction is open"));
    }
    if (c.depth == 1) {
        run(QStringLiteral("COMMIT"), {});
    } else {
        run(QStringLiteral("RELEASE divize_%1").arg(c.depth - 1), {});
    }
    --c.depth;
}

void Db::rollback() {
    Connection& c = *connection_;
    if (c.depth <= 0) {
        return;
    }
    --c.depth;
    if (c.depth == 0) {
        run(QStringLiteral("ROLLBACK"), {});
    } else {
        run(QStringLiteral("ROLLBACK TO divize_%1").arg(c.depth), {});
        run(QStringLiteral("RELEASE divize_%1").arg(c.depth), {});
    }
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.rollback();
        } catch (const DbError&) {
            // Nothing more can be done here; the engine has already discarded the transaction.
        }
    }
}

void Transaction::commit() {
    db_.commit();
    done_ = true;
}
