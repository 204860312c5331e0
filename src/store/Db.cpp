#include "store/Db.h"

#include <sqlite3.h>
#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include "store/DbError.h"

namespace {

QAtomicInteger<quint64> connectionCounter;

[[noreturn]] void raise(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty()) {
        text = error.text();
    }
    throw DbError(error.nativeErrorCode(), text);
}

}  // namespace

Db::Db(const QString& path) : name_(QStringLiteral("divize-%1").arg(++connectionCounter)) {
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
    // Each operation has a fresh connection and so a cold page cache; reading the file through
    // a memory map spares copying every page it reads. The map goes with the connection.
    QSqlQuery(QStringLiteral("PRAGMA mmap_size = 268435456"), db_);
}

Db::~Db() {
    if (db_.isOpen()) {
        if (inTransaction_) {
            // An operation that threw halfway leaves nothing half-written behind.
            QSqlQuery(QStringLiteral("ROLLBACK"), db_);
        }
        db_.close();
    }
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

QSqlQuery Db::run(const QString& sql, const QVariantList& values, bool forwardOnly) {
    QSqlQuery q(db_);
    q.setForwardOnly(forwardOnly);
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
    return run(sql, QVariantList(values), true);
}

QSqlQuery Db::query(const QString& sql, const QVariantList& values) {
    return run(sql, values, true);
}

int Db::exec(const QString& sql, std::initializer_list<QVariant> values) {
    return exec(sql, QVariantList(values));
}

int Db::exec(const QString& sql, const QVariantList& values) {
    return run(sql, values, true).numRowsAffected();
}

qint64 Db::insert(const QString& sql, std::initializer_list<QVariant> values) {
    return insert(sql, QVariantList(values));
}

qint64 Db::insert(const QString& sql, const QVariantList& values) {
    QSqlQuery q = run(sql, values, true);
    return q.lastInsertId().toLongLong();
}

QVariant Db::scalar(const QString& sql, std::initializer_list<QVariant> values) {
    QSqlQuery q = run(sql, QVariantList(values), true);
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

void Db::each(const QString& sql, const QVariantList& values,
              const std::function<void(const RowView&)>& row) {
    const QVariant handle = db_.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        throw DbError(QStringLiteral("-1"), QStringLiteral("The database handle is not SQLite"));
    }
    sqlite3* engine = *static_cast<sqlite3* const*>(handle.constData());
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const auto fail = [engine, &statement]() {
        const DbError error(QString::number(sqlite3_errcode(engine)),
                            QString::fromUtf8(sqlite3_errmsg(engine)));
        sqlite3_finalize(statement);
        throw error;
    };
    if (sqlite3_prepare_v2(engine, text.constData(), static_cast<int>(text.size()), &statement,
                           nullptr) != SQLITE_OK) {
        fail();
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else {
            switch (v.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::Long:
                case QMetaType::UInt:
                case QMetaType::Bool:
                    rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(statement, i + 1, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray bytes = v.toByteArray();
                    rc = sqlite3_bind_blob64(statement, i + 1, bytes.constData(),
                                             static_cast<sqlite3_uint64>(bytes.size()),
                                             SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    const QByteArray utf8 = v.toString().toUtf8();
                    rc = sqlite3_bind_text64(statement, i + 1, utf8.constData(),
                                             static_cast<sqlite3_uint64>(utf8.size()),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
                    break;
                }
            }
        }
        if (rc != SQLITE_OK) {
            fail();
        }
    }
    const RowView view(statement);
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            fail();
        }
        try {
            row(view);
        } catch (...) {
            sqlite3_finalize(statement);
            throw;
        }
    }
    sqlite3_finalize(statement);
}

void Db::begin() {
    run(QStringLiteral("BEGIN IMMEDIATE"), {}, true);
    inTransaction_ = true;
}

void Db::commit() {
    run(QStringLiteral("COMMIT"), {}, true);
    inTransaction_ = false;
}

void Db::rollback() {
    inTransaction_ = false;
    run(QStringLiteral("ROLLBACK"), {}, true);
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
