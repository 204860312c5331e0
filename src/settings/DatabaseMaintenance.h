#pragma once

#include <QString>
#include <functional>

class Database;

// Backing up, restoring and compacting the school's database while the program runs. The live
// file stays whole at every moment, old or new: copies are made beside their target, checked,
// and renamed into place; the program's connection is closed before the file under it is
// replaced and opened again after.
namespace DatabaseMaintenance {

// Whether two paths name the same file (also through links): by device and inode when the files
// exist, else by their canonical paths.
bool isSameFile(const QString& a, const QString& b);

// Copies the live database to `target` through the engine's backup, so that the copy is
// consistent even while changes are being written; the copy must pass the engine's integrity
// check (unless the live file is already known to be damaged: then the copy is kept as it is).
// Gives an empty text on success, else why it failed; an existing target is then as it was.
QString backup(const Database& live, const QString& target);

// Whether `source` can be restored: an SQLite file, read only, passing the integrity check, with
// every table of the school, of a schema version this program knows. Gives why not, or empty.
QString checkRestoreSource(const QString& source);

// Replaces the live database with a copy of `source` (checked again, upgraded, in the
// one-file journal mode). Gives an empty text on success, else why not; the live file is then
// exactly as it was.
QString restore(const Database& live, const QString& source);

// Rebuilds the live database in place (the engine's VACUUM, which is atomic), which also repairs
// what can be read of a damaged file. Gives an empty text on success, else why not.
QString compact(const Database& live);

// Why a school on a server is not restored from a file, and how to go back to a backup.
QString serverRestoreRefusal();

// How a copy is moved over the file it replaces; tests make it fail.
extern std::function<bool(const QString& from, const QString& to)> renameOver;

}  // namespace DatabaseMaintenance
