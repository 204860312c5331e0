/*
 * Decides which folder holds the school's data. An installed program always uses the per-user data
 * folder. Otherwise a program folder this account may write in is used as it is, and failing that
 * the user's folder is used, with a reason saying why. The three-argument choose takes the folders
 * and the write test as arguments so that they can be swapped; the one-argument form supplies the
 * real ones.
 */
#include "store/DataLocation.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace DataLocation {

bool isWritableFolder(const QString& folder) {
    const QFileInfo info(folder);
    // Asks the system for write and search permission on the folder itself, for the account the
    // program runs as.
    return info.isDir() && ::access(QFile::encodeName(info.absoluteFilePath()).constData(),
                                    W_OK | X_OK) == 0;
}

bool isInstalled(const QString& programFolder) {
    const QDir bin(programFolder);
    return bin.dirName() == QLatin1String("bin") &&
           QFileInfo(bin.filePath(QStringLiteral("../share/vevudivize"))).isDir();
}

QString userDataFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Falls back to ~/.local/share when Qt reports no writable location.
    return QDir(base.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : base)
        .filePath(QStringLiteral("vevudivize"));
}

Choice choose(const QString& programFolder, const QString& userDataFolder,
              const std::function<bool(const QString&)>& writable) {
    if (isInstalled(programFolder)) {
        return {userDataFolder, false,
                QStringLiteral("the program is installed in %1, so each user keeps the "
                               "school's data in their own data folder")
                    .arg(QDir(programFolder).absolutePath())};
    }
    if (writable(programFolder)) {
        return {programFolder, true, {}};
    }
    const QString why = QFileInfo(programFolder).isDir()
                            ? QStringLiteral("this account may not write in the program folder %1")
                            : QStringLiteral("the program folder %1 does not exist");
    return {userDataFolder, false, why.arg(programFolder)};
}

Choice choose(const QString& programFolder) {
    return choose(programFolder, userDataFolder(), &isWritableFolder);
}

}  // namespace DataLocation
