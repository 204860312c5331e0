#pragma once

#include <QString>
#include <memory>

class Connection;
class Db;

// The school's database file. It knows the path and keeps one connection open for the program's
// life, lending it to each operation through open(). Backup, restore and compact close it with
// close() before they replace the file; the next open() opens the file again.
class Database {
public:
    enum class State {
        Ready,         // opens and reads as a database
        Missing,       // no file at the path
        NotADatabase,  // a file is there but the engine cannot read it as a database
        Unreadable,    // the file cannot be opened (permissions, a folder, ...)
    };

    explicit Database(QString path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    // The connection for one operation; the first call opens the file.
    Db open() const;
    // Lets go of the file. An operation still holding a Db keeps the old connection until it ends.
    void close() const;

    // Looks at the file without changing it.
    State check(QString* reason = nullptr) const;

    // Makes a new database file with every table, index and reference row. Refuses to touch an
    // existing file. The file is built beside the target and renamed into place, so a failure
    // leaves no half-made database behind.
    static void create(const QString& path);

private:
    QString path_;
    mutable std::shared_ptr<Connection> connection_;
};
