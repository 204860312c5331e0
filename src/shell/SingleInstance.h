#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Keeps a second copy of the program from running on the same program folder (and so on the
// same database file). The lock goes when the program ends, also when it crashes.
class SingleInstance {
public:
    explicit SingleInstance(const QString& programFolder);
    ~SingleInstance();

    // True when this copy now holds the lock; false when another copy runs.
    bool acquire();
    QString lockPath() const { return lockPath_; }

private:
    QString lockPath_;
    std::unique_ptr<QLockFile> lock_;
};
