#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

// One open connection to the database file: the Qt connection and the engine handle under it.
// Opened read-write on an existing file only; closed when the last Db or Database holding it
// lets go.
class Connection {
public:
    explicit Connection(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase& database() { return db_; }
    sqlite3* engine() const { return engine_; }
    const QString& path() const { return path_; }

    // Open transactions and savepoints on this connection.
    int depth = 0;

    // How many connections the program has opened so far (benchmarks count them per action).
    static quint64 openedSoFar();

private:
    QString path_;
    QString name_;
    QSqlDatabase db_;
    sqlite3* engine_ = nullptr;
};
