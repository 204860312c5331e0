#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

struct sqlite3;
struct pg_conn;
struct WriteGate;

// One open connection to the school: the Qt connection and the engine handle under it. A school
// file is opened read-write on an existing file only; a school server through libpq with the
// connection string the user chose. Closed when the last Db or Database holding it lets go.
class Connection {
public:
    explicit Connection(const QString& path);
    struct Server {
        QString connection;  // a libpq connection string, URI or service=name
    };
    explicit Connection(const Server& server);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase& database() { return db_; }
    // The file's engine; null on a server.
    sqlite3* engine() const { return engine_; }
    // The server's connection; null on a file.
    pg_conn* server() const { return server_; }
    bool onServer() const { return server_ != nullptr; }
    // The file's path, or the server connection string.
    const QString& path() const { return path_; }

    // Open transactions and savepoints on this connection.
    int depth = 0;
    // The Database's gate for writes; none on a connection made for a path alone.
    std::shared_ptr<WriteGate> gate;

    // A password typed for `connection`, used by every connection to it from now on and
    // kept in this process's memory only.
    static void rememberPassword(const QString& connection, const QString& password);

    // Starts a connection to a school server without waiting for it to be made (the caller
    // drives it with PQconnectPoll), with the password typed for it and the session name given;
    // null when libpq is out of memory.
    static pg_conn* startServer(const QString& connection, const QString& sessionName);

    // How many connections the program has opened so far (benchmarks count them per action).
    static quint64 openedSoFar();

private:
    QString path_;
    QString name_;
    QSqlDatabase db_;
    sqlite3* engine_ = nullptr;
    pg_conn* server_ = nullptr;
};

#include <future>
#include <mutex>

// The connection an integrity check runs on, so that leaving the program can stop the check
// instead of waiting for it.
struct CheckRun {
    std::mutex mutex;
    sqlite3* engine = nullptr;
    bool cancelled = false;
    void cancel();
};

// Whether writes may go to the file, shared by the Database and every connection it lends. A
// write waits for a running integrity check, and fails with `refusal` once writes are refused.
struct WriteGate {
    std::shared_future<QString> check;  // what the integrity check found: empty when sound
    std::shared_ptr<CheckRun> run;
    QString refusal;
    // Why writes are refused for now: the school server does not answer. Empty while it does.
    QString away;

    // Called before every statement that may write. Throws DbError when writes are refused.
    void beforeWrite();
    // The reason given for a file the integrity check found damaged.
    static QString damaged(const QString& path, const QString& finding);
};
