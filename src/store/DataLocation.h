#pragma once

#include <QString>
#include <functional>

// Where the program keeps the school's database and its single-copy lock.
namespace DataLocation {

struct Choice {
    QString folder;
    // False when the program's own folder could not be used; `reason` then says why, for the
    // system information.
    bool besideProgram = true;
    QString reason;
};

// Beside the program when this account may write in its folder (a copied program folder, the
// build tree), unless the program is installed (a "bin" folder with the program's share folder
// beside it); otherwise the user's data folder.
Choice choose(const QString& programFolder, const QString& userDataFolder,
              const std::function<bool(const QString&)>& writable);
Choice choose(const QString& programFolder);

// The user's data folder for the program (~/.local/share/vevudivize on Linux).
QString userDataFolder();
// Whether this account may make files in an existing folder.
bool isWritableFolder(const QString& folder);
// Whether the program in `programFolder` is an installed one.
bool isInstalled(const QString& programFolder);

}  // namespace DataLocation
