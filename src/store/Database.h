#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <memory>

class Connection;
class Db;
struct WriteGate;

// The school's database file. It knows the path and keeps one connection open for the program's
// life, lending it to each operation through open(). Backup, restore and compact close it with
// close() before they replace the file; the next open() opens the file again.
//
// Writes can be refused for the whole program (a damaged file, a file of a newer version, a file
// this account may only read): every write then fails with the reason the user is told.
class Database {
public:
    // The schema version a file made or upgraded by this program records (PRAGMA user_version).
    static constexpr int kSchemaVersion = 2;

    enum class State {
        Ready,         // opens and reads as a database
        Missing,       // no file at the path
        NotADatabase,  // a file is there but the engine cannot read it as a database
        Unreadable,    // the file cannot be opened (a folder, an I/O error, ...)
        NoPermission,  // this account may not read the file
        Locked,        // another program holds the file
        NoServer,      // the school server cannot be reached or refuses this account
        Empty,         // the server's database holds no tables yet: a school can be made there
        NeedsPassword, // the server asks for a password that the connection did not bring
    };

    enum class Engine { File, Server };

    // `where` is the file's path, or for a server a libpq connection string, URI or
    // service=name.
    explicit Database(QString where, Engine engine = Engine::File);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    bool onServer() const { return engine_ == Engine::Server; }
    // Where the school is, in words: the file's path, or the server's database, host and user.
    QString describeWhere() const;
    // The connection for one operation; the first call opens the file.
    Db open() const;
    // Lets go of the file. An operation still holding a Db keeps the old connection until it ends.
    void close() const;

    // The server's number for the session this desk works on; 0 while none is open (and on a
    // file). The server names it beside every change it announces.
    int serverSession() const;
    // While `reason` is not empty, every write fails with it: the school server has stopped
    // answering. Empty again once it answers.
    void serverAway(const QString& reason) const;

    // Looks at the file without changing it, giving up after a short wait on a locked file.
    State check(QString* reason = nullptr) const;
    // Why this account may read the file but not write to it (the file's or the folder's
    // permissions); empty when it may write.
    QString writeProblem() const;
    // The schema version the file records; 0 for a file older than the record.
    int schemaVersion() const;

    // From now on every write fails with `reason`, which says in words why the file is only read.
    void refuseWrites(const QString& reason) const;
    // Why writes are refused; empty while they are allowed.
    QString writesRefused() const;

    // Starts SQLite's quick_check of the whole file on a connection of its own, beside the
    // program. Until it has finished, a write waits for it (reads do not); if it finds damage,
    // every write is refused.
    void startIntegrityCheck() const;
    bool integrityCheckStarted() const;
    // Whether the check has finished; then `problem` holds what it found (empty: sound).
    bool integrityCheckDone(QString* problem = nullptr) const;
    // Waits for the check (used before the first write and by tests).
    void waitForIntegrityCheck() const;
    // The file was replaced by a checked one (a restore, a repair): the old findings and
    // refusals no longer hold.
    void forgetFindings() const;

    // SQLite's quick_check of the file at `path` on a read-only connection of its own: empty
    // when the file is sound, else its first findings.
    static QString integrityFinding(const QString& path);

    // Makes a new database file with every table, index and reference row, readable and
    // writable by its owner and the owner's group (never by others). Refuses to touch an
    // existing file. The file is built beside the target and renamed into place, so a failure
    // leaves no half-made database behind.
    static void create(const QString& path);
    // Makes a school on an empty server database: every table, index, function and reference
    // row in one transaction. A database that already holds tables is refused by name, and
    // nothing is made.
    static void createOnServer(const QString& connection);
    // Why libpq cannot read `connection` as a connection string, URI or service=name (an
    // unknown key, an unclosed quote); empty when it can.
    static QString connectionProblem(const QString& connection);
    // A connection string of libpq's key=value form from the keys given (host, port, dbname,
    // user, service, ...): empty values are left out, every value is quoted so that spaces and
    // quotes in it stay part of it.
    static QString connectionFrom(const QList<QPair<QString, QString>>& keys);
    // The keys a connection string, URI or service=name sets, as libpq reads them.
    static QMap<QString, QString> connectionKeys(const QString& connection);

    // The name this desk's connections carry in the server's list of sessions:
    // "vevudivize@" and the machine's host name.
    static QString deskName();
    // The desks connected to the school server now, from the server's own list of sessions:
    // one line each, "host name, since hh:mm" (and how many connections when more than one),
    // earliest first. Empty for a school file.
    QStringList desks() const;

private:
    State checkServer(QString* reason) const;

    QString path_;
    Engine engine_ = Engine::File;
    mutable std::shared_ptr<Connection> connection_;
    std::shared_ptr<WriteGate> gate_;
};
