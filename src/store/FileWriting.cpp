/*
 * Writes a file the user named without risking the old one: the new contents go into a temporary
 * file in the target's own folder, are forced to disk with fsync, take the old file's permission
 * bits (or those the umask allows a new file), and are then renamed over the target. replace
 * writes the bytes itself, while replaceThrough lets a callback fill the temporary file by name
 * and then reopens it to fsync. Each failure becomes a sentence from describeError that names the
 * file, and failure puts what was not done in front of it.
 */
#include "store/FileWriting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

namespace FileWriting {

QString describeError(int error, const QString& path) {
    // Every reason names the file itself: a user who gets it long after choosing the name, or
    // from an action that wrote several files, must know which file was not written.
    const QString file = QDir::toNativeSeparators(path);
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("%1 could not be written: the disk holding it is full.")
                .arg(file);
        case EFBIG:
            return QStringLiteral(
                       "%1 could not be written: it is too large for the disk holding "
                       "it, or the disk is full.")
                .arg(file);
        case EACCES:
        case EPERM:
            return QStringLiteral("This account may not write %1.").arg(file);
        case EROFS:
            return QStringLiteral("%1 could not be written: the disk holding it can only be read.")
                .arg(file);
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("%1 could not be written: the folder %2 does not exist.")
                .arg(file, QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        case EISDIR:
            return QStringLiteral("%1 is a folder, not a file.").arg(file);
        case EIO:
            return QStringLiteral(
                       "%1 could not be written: the disk holding it reported an "
                       "input/output error.")
                .arg(file);
        // Any other code falls back to the system's own wording from strerror, decoded from the
        // local 8-bit encoding.
        default:
            return QStringLiteral("%1 could not be written: %2.")
                .arg(file, QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString replace(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    if (target.isDir()) {
        return describeError(EISDIR, path);
    }
    if (!QFileInfo(target.absolutePath()).isDir()) {
        return describeError(ENOENT, path);
    }
    // The temporary file sits in the target's folder because rename cannot move a file across file
    // systems; the XXXXXX is replaced by unique characters, and the leading dot hides it on Unix.
    QTemporaryFile work(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!work.open()) {
        // Qt does not always leave errno set when the open fails, so a zero errno is reported as a
        // permission problem.
        return describeError(errno != 0 ? errno : EACCES, path);
    }
    const int fd = static_cast<int>(work.handle());
    qsizetype written = 0;
    // write may take fewer bytes than asked, so the loop resumes where it stopped: of 10000 bytes,
    // a first call taking 4096 leaves 5904 for the next; a call cut short by a signal (EINTR) is
    // simply repeated.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written,
                                  static_cast<size_t>(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return describeError(errno, path);
        }
        written += n;
    }
    // The data must be on the disk before the rename makes the target name point at it, or a crash
    // could leave the target empty or partial.
    if (::fsync(fd) != 0) {
        return describeError(errno, path);
    }
    // A replaced file keeps who may read it; a new one gets the usual permissions of a file
    // made by this account.
    struct stat old {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits of st_mode.
    if (::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        // The umask can only be read by setting it, so it is set to 0 and at once restored; with a
        // mask of 022 the new file gets 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    work.close();
    // On POSIX the rename replaces the target in one step, so readers see either the whole old
    // file or the whole new one.
    if (::rename(QFile::encodeName(work.fileName()).constData(),
                 QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        return describeError(errno, path);
    }
    // The file now lives under the target's name, so the destructor must no longer try to remove
    // it.
    work.setAutoRemove(false);
    return {};
}

QString replaceThrough(const QString& path,
                       const std::function<QString(const QString& workPath)>& write) {
    const QFileInfo target(path);
    if (target.isDir()) {
        return describeError(EISDIR, path);
    }
    if (!QFileInfo(target.absolutePath()).isDir()) {
        return describeError(ENOENT, path);
    }
    // The temporary file keeps its name taken (and removes it on every way out) while the other
    // library writes it under that name.
    QTemporaryFile work(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!work.open()) {
        return describeError(errno != 0 ? errno : EACCES, path);
    }
    // The handle is closed so the other library can open the file by its name, while the object
    // keeps that name reserved.
    work.close();
    // The callback's own reason is passed on unchanged, and the temporary file is removed as work
    // goes out of scope.
    if (QString failed = write(work.fileName()); !failed.isEmpty()) {
        return failed;
    }
    const QByteArray workName = QFile::encodeName(work.fileName());
    // The file is reopened by name because it was written through another library's handle, and it
    // must be fsynced before the rename; O_CLOEXEC keeps the descriptor from child processes.
    const int fd = ::open(workName.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return describeError(errno, path);
    }
    if (::fsync(fd) != 0) {
        // errno is saved before close, which could overwrite it.
        const int error = errno;
        ::close(fd);
        return describeError(error, path);
    }
    struct stat old {};
    if (::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    ::close(fd);
    if (::rename(workName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) !=
        0) {
        return describeError(errno, path);
    }
    work.setAutoRemove(false);
    return {};
}

// For example, "The map could not be saved" with path /tmp/m.map and the reason "The disk is busy"
// gives "The map could not be saved to /tmp/m.map." followed by a blank line and the reason; a
// reason from describeError already names the file, so " to " is left out.
QString failure(const QString& notDone, const QString& path, const QString& reason) {
    const QString shown = QDir::toNativeSeparators(path);
    // Both the native and the given form of the path are looked for, since a reason may carry
    // either one.
    const bool named = reason.contains(shown) || reason.contains(path);
    return notDone + (named ? QString() : QStringLiteral(" to ") + shown) +
           QStringLiteral(".\n\n") + reason;
}

}  // namespace FileWriting
