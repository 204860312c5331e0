#pragma once

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
struct pg_result;
struct pg_conn;

// One row of a statement run with Db::each(), read straight from the engine without going
// through QVariant: for the long lists (tens of thousands of rows) that must show at once. On
// the file it reads SQLite's statement, on the server libpq's result.
class RowView {
public:
    explicit RowView(sqlite3_stmt* statement) : statement_(statement) {}
    explicit RowView(pg_result* result) : result_(result) {}
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The column's text as the engine holds it (UTF-8), valid until the next row.
    QByteArrayView utf8(int column) const;

private:
    friend class Db;
    sqlite3_stmt* statement_ = nullptr;
    pg_result* result_ = nullptr;
    int row_ = 0;
};

// An open connection to the database file. Database keeps one for the program's life and lends
// it to each operation; a Db made from a path has one of its own.
class Connection;

// The database as one operation (one user action) sees it: every statement of the action runs
// on the same connection, with bound parameters; every failure throws DbError. A Db made by
// Database::open() borrows the program's kept connection; a Db made from a path opens its own
// and closes it when it goes out of scope.
class Db {
public:
    // Opens an existing database file read-write. A missing file is an error, never a new file.
    explicit Db(const QString& path);
    explicit Db(std::shared_ptr<Connection> connection);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    Db(Db&&) noexcept;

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
    QVariant scalar(const QString& sql, const QVariantList& values);

    // Holds the row `id` of `table` (a name from the code, never from outside) for the rest of
    // the transaction, so that another desk changing it waits until this one ends; gives
    // whether the row is there. On the file the transaction holds the whole file already.
    bool claim(const char* table, qint64 id);

    // Transactions nest: an inner one is a savepoint of the outer, so a store may open its own
    // while a caller holds one around several stores.
    void begin();
    void commit();
    void rollback();

    QSqlDatabase& handle();
    // The file's engine, for the file's own maintenance (backup, compact); null on a server.
    sqlite3* engine();
    // Whether the school is on a server: for the maintenance that differs, never for a
    // store's statements.
    bool onServer() const;
    // The server's libpq connection, for what only libpq does (COPY); null on a file.
    pg_conn* server();

    // Whether a bound value stores Null: an empty variant, or a null text, bytes or date, as Qt's
    // own SQL drivers read them (a null QString is Null, an empty one is "").
    static bool isNull(const QVariant& value);

    // A record id as a bound value (ids are 64-bit; QVariant(long) is not portable).
    static QVariant id(qint64 value) { return QVariant::fromValue(static_cast<qlonglong>(value)); }
    // "?, ?, ?": a place for each of `count` values, as in "id IN (...)".
    static QString places(qsizetype count);

private:
    friend class PreparedInsert;
    QSqlQuery run(const QString& sql, const QVariantList& values);
    // Waits for a running integrity check and refuses the write when writes are refused.
    void guardWrite();

    std::shared_ptr<Connection> connection_;
};

// An INSERT prepared once and run for many rows (the imports), with the new row's id back.
class PreparedInsert {
public:
    PreparedInsert(Db& db, const QString& sql);
    ~PreparedInsert();
    PreparedInsert(const PreparedInsert&) = delete;
    PreparedInsert& operator=(const PreparedInsert&) = delete;

    qint64 insert(const QVariantList& values);

private:
    Db& db_;
    QString sql_;
    sqlite3_stmt* statement_ = nullptr;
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
