#pragma once

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>

struct sqlite3_stmt;

// One row of a statement run with Db::each(), read straight from the engine without going
// through QVariant: for the long lists (tens of thousands of rows) that must show at once.
class RowView {
public:
    explicit RowView(sqlite3_stmt* statement) : statement_(statement) {}
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The column's text as the engine holds it (UTF-8), valid until the next row.
    QByteArrayView utf8(int column) const;

private:
    sqlite3_stmt* statement_;
};

// One connection to the database file for the length of one operation. It closes when it goes
// out of scope, so that backup, restore and compact can replace the file between operations.
// Every statement runs with bound parameters; every failure throws DbError.
class Db {
public:
    // Opens an existing database file read-write. A missing file is an error, never a new file.
    explicit Db(const QString& path);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    // Runs a statement and returns it positioned before its first row.
    QSqlQuery query(const QString& sql, std::initializer_list<QVariant> values = {});
    QSqlQuery query(const QString& sql, const QVariantList& values);
    // Runs a statement that returns no rows; gives the number of rows it changed.
    int exec(const QString& sql, std::initializer_list<QVariant> values = {});
    int exec(const QString& sql, const QVariantList& values);
    // Runs an INSERT and gives the new row's id, as the insert itself numbered it.
    qint64 insert(const QString& sql, std::initializer_list<QVariant> values = {});
    qint64 insert(const QString& sql, const QVariantList& values);
    // Runs a statement and hands each row to `row`, in order.
    void each(const QString& sql, const QVariantList& values,
              const std::function<void(const RowView&)>& row);
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {});

    void begin();
    void commit();
    void rollback();

    QSqlDatabase& handle() { return db_; }
    const QString& connectionName() const { return name_; }

private:
    QSqlQuery run(const QString& sql, const QVariantList& values, bool forwardOnly);

    QString name_;
    QSqlDatabase db_;
    bool inTransaction_ = false;
};

// Runs the statements of one operation as one transaction: all of it happens, or none of it.
// Without commit() the destructor rolls everything back.
class Transaction {
public:
    explicit Transaction(Db& db) : db_(db) { db_.begin(); }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Db& db_;
    bool done_ = false;
};
