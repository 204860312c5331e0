#include "store/Db.h"

#include <sqlite3.h>
#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include "store/Connection.h"
#include "store/DbError.h"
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

Connection::~Connection() {
    if (db_.isOpen()) {
        if (depth > 0) {
            // An operation that threw halfway leaves nothing half-written behind.
            sqlite3_exec(engine_, "ROLLBACK", nullptr, nullptr, nullptr);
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
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

qint64 RowView::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double RowView::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

QString RowView::text(int column) const {
    const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return chars ? QString::fromUtf8(chars, sqlite3_column_bytes(statement_, column)) : QString();
}

QByteArrayView RowView::utf8(int column) const {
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

void Db::guardWrite() {
    if (connection_->gate) {
        connection_->gate->beforeWrite();
    }
}

void Db::begin() {
    guardWrite();
    Connection& c = *connection_;
    if (c.depth == 0) {
        run(QStringLiteral("BEGIN IMMEDIATE"), {});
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
