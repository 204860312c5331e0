#include "shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>

#include "store/Procedures.h"

SingleInstance::SingleInstance(const QString& programFolder) {
    const QByteArray key = QCryptographicHash::hash(QDir(programFolder).absolutePath().toUtf8(),
                                                    QCryptographicHash::Sha1);
    lockPath_ = Procedures::tempFolder() + QStringLiteral("vevudivize-") +
                QString::fromLatin1(key.toHex().left(16)) + QStringLiteral(".lock");
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire() {
    if (lock_ && lock_->isLocked()) {
        return true;
    }
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Never call a running copy's lock stale because of its age; a lock left by a copy that
    // ended without letting go is still recognised (its process is gone) and taken over.
    lock_->setStaleLockTime(0);
    return lock_->tryLock(0);
}
