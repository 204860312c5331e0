#include "shell/SingleInstance.h"

#include <signal.h>
#include <cerrno>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

SingleInstance::SingleInstance(const QString& databasePath)
    : lockPath_(QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".lock")) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Result SingleInstance::acquire(QString* reason) {
    if (lock_ && lock_->isLocked()) {
        return Result::Acquired;
    }
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Never call a running copy's lock stale because of its age; a lock left by a copy that
    // ended without letting go is still recognised (its process is gone) and taken over.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        return Result::Acquired;
    }
    const auto say = [reason](const QString& text) {
        if (reason) {
            *reason = text;
        }
    };
    switch (lock_->error()) {
        case QLockFile::LockFailedError: {
            qint64 pid = 0;
            QString host;
            QString application;
            const bool known = lock_->getLockInfo(&pid, &host, &application);
            const bool here = !known || host.isEmpty() || host == QSysInfo::machineHostName();
            if (known && here && pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
                errno == ESRCH) {
                // The copy that made the lock has ended, yet the lock could not be taken over:
                // usually because it belongs to another account.
                say(QStringLiteral("The lock file %1 was left by a copy of the program that is no "
                                   "longer running, and this account cannot remove it. Ask the "
                                   "owner of the file to remove it, then start the program again.")
                        .arg(lockPath_));
                return Result::Failed;
            }
            return Result::AnotherCopy;
        }
        case QLockFile::PermissionError:
            say(QStringLiteral("The lock file %1 cannot be made: this account may not write in "
                               "the folder %2.")
                    .arg(lockPath_, QFileInfo(lockPath_).absolutePath()));
            return Result::Failed;
        default:
            say(QStringLiteral("The lock file %1 cannot be made (the folder %2 may be missing or "
                               "full).")
                    .arg(lockPath_, QFileInfo(lockPath_).absolutePath()));
            return Result::Failed;
    }
}
