/*
 * Splits a path by its text alone, without touching the file system. A dot anywhere in a path that
 * does not end in a separator makes the last part a file name; any other path is taken as a
 * folder.
 */
#include "store/clsReadPath.h"

#include <algorithm>

namespace {
bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}
}  // namespace

void clsReadPath::setFullPath(const QString& fullPath) {
    fullPath_ = fullPath;
    drive_.clear();
    path_.clear();
    file_.clear();
    extension_.clear();

    // The drive runs through the first colon: "C:\Data\trip.v2.txt" gives "C:".
    const qsizetype colon = fullPath.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        drive_ = fullPath.left(colon + 1);
    }

    const bool endsInSeparator = !fullPath.isEmpty() && isSeparator(fullPath.back());
    if (!endsInSeparator && fullPath.contains(QLatin1Char('.'))) {
        // With no separator at all, lastSeparator is -1, so the whole text is the file and the
        // folder path stays empty.
        const qsizetype lastSeparator = std::max(fullPath.lastIndexOf(QLatin1Char('/')),
                                                 fullPath.lastIndexOf(QLatin1Char('\\')));
        file_ = fullPath.mid(lastSeparator + 1);
        path_ = fullPath.left(lastSeparator + 1);
        // The first dot of the name starts the extension: "trip.v2.txt" gives "v2.txt".
        const qsizetype dot = file_.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            extension_ = file_.mid(dot + 1);
        }
        return;
    }

    path_ = fullPath;
    if (!endsInSeparator) {
        // Close the folder with the separator the path already uses; "/" on this system.
        const bool backslashes =
            fullPath.contains(QLatin1Char('\\')) && !fullPath.contains(QLatin1Char('/'));
        path_ += backslashes ? QLatin1Char('\\') : QLatin1Char('/');
    }
}
