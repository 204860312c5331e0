#pragma once

#include <QByteArray>
#include <QSqlDriver>
#include <QSqlResult>
#include <QString>
#include <QVariant>

struct pg_conn;
struct pg_result;
using PGconn = pg_conn;
using PGresult = pg_result;

// The school server's connection as Qt's SQL classes see it: our own small driver over libpq,
// so that every statement a store runs reaches the server through PQexecParams with its values
// bound, never spliced into the text, and QSqlQuery reads the rows as it does from the file.
class ServerLink : public QSqlDriver {
public:
    // Takes over an open libpq connection.
    explicit ServerLink(PGconn* connection);
    ~ServerLink() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString&, const QString&, const QString&, const QString&, int,
              const QString&) override;
    void close() override;
    QSqlResult* createResult() const override;
    QVariant handle() const override;

    PGconn* connection() const { return connection_; }

private:
    PGconn* connection_;
};

// One result from the server, owned until the next statement or the destructor.
class ServerResult {
public:
    ServerResult() = default;
    explicit ServerResult(PGresult* result);
    ~ServerResult();
    ServerResult(ServerResult&& other) noexcept;
    ServerResult& operator=(ServerResult&& other) noexcept;
    ServerResult(const ServerResult&) = delete;
    ServerResult& operator=(const ServerResult&) = delete;

    PGresult* get() const { return result_; }
    int rows() const;
    int columns() const;

private:
    PGresult* result_ = nullptr;
};

namespace Server {

// How values are told Null, as the file's two ways of binding tell them: through QSqlQuery a
// null text, bytes or date is Null (Db::isNull); through Db::each only an empty variant is.
enum class Nulls { AsQtSql, EmptyVariantOnly };

// Runs one statement in the file's dialect with its values bound. Throws DbError with the
// server's SQLSTATE and message.
ServerResult run(PGconn* connection, const QString& sql, const QVariantList& values,
                 Nulls nulls = Nulls::EmptyVariantOnly);
// Runs statements that take no values (session set-up, transaction control).
void runPlain(PGconn* connection, const QByteArray& sql);

// A cell as the file's engine would give it: whole numbers as qlonglong, truth values as 1/0,
// bytes as QByteArray, texts as QString.
QVariant value(PGresult* result, int row, int column);

// libpq's reason for a failed connection, on one line.
QString reason(PGconn* connection);

}  // namespace Server
