#include "store/Db.h"

#include <QAtomicInteger>
#include <QFileInfo>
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
