#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Keeps a second copy of the program from running on the same database file. The lock lives
// beside the database ("vevudivize.mdb.lock"), so that one database has one lock whatever the
// environment of the copy that starts. The lock goes when the program ends, also when it
// crashes (a lock whose process is gone is taken over).
class SingleInstance {
public:
    enum class Result { Acquired, AnotherCopy, Failed };

    explicit SingleInstance(const QString& databasePath);
    ~SingleInstance();

    // Acquired when this copy now holds the lock; AnotherCopy when a running copy holds it;
    // Failed when the lock can be neither taken nor made, and then `reason` says why.
    Result acquire(QString* reason = nullptr);
    // The old form: true when this copy holds the lock.
    bool tryAcquire() { return acquire() == Result::Acquired; }
    QString lockPath() const { return lockPath_; }

private:
    QString lockPath_;
    std::unique_ptr<QLockFile> lock_;
};
