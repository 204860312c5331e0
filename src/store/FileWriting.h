#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Writing a file the user named, so that nothing is lost when it fails: the new contents are
// written beside the target and renamed over it only once they are whole on the disk.
namespace FileWriting {

// Writes `bytes` to `path`, replacing a file that is there (keeping its permissions). Gives an
// empty text on success; otherwise what went wrong, in words naming the file ("/home/ana/a.txt
// could not be written: the disk holding it is full."), and the old file is exactly as it was.
QString replace(const QString& path, const QByteArray& bytes);

// The same for a file another library writes: `write` fills the new file whose name it is
// given (beside `path`) and gives an empty text, or what went wrong in words; then the file is
// made safe on the disk and renamed over `path`. On any failure nothing is left over.
QString replaceThrough(const QString& path,
                       const std::function<QString(const QString& workPath)>& write);

// What was not done and why, naming the file once: `notDone` ("The map could not be saved"),
// then " to " and the file unless `reason` names it already, then the reason after a blank line.
QString failure(const QString& notDone, const QString& path, const QString& reason);

// The system's error number in words, naming the file `path` that was being written (and the
// folder, when that is what is missing).
QString describeError(int error, const QString& path);

}  // namespace FileWriting
