#pragma once

#include <QString>

class Db;

// The school's database file. It knows the path; each operation opens its own connection with
// open() and lets go of the file when that connection goes out of scope.
class Database {
public:
    enum class State {
        Ready,         // opens and reads as a database
        Missing,       // no file at the path
        NotADatabase,  // a file is there but the engine cannot read it as a database
        Unreadable,    // the file cannot be opened (permissions, a folder, ...)
    };

    explicit Database(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }
    Db open() const;

    // Looks at the file without changing it.
    State check(QString* reason = nullptr) const;

    // Makes a new database file with every table, index and reference row. Refuses to touch an
    // existing file. The file is built beside the target and renamed into place, so a failure
    // leaves no half-made database behind.
    static void create(const QString& path);

private:
    QString path_;
};
