#pragma once

#include <QString>

// Splits a full file path into drive, folder path, file name and extension. Both "/" and "\"
// count as separators, since stored paths may come from either kind of system.
class clsReadPath {
public:
    void setFullPath(const QString& fullPath);
    const QString& FullPath() const { return fullPath_; }
    const QString& Drive() const { return drive_; }
    const QString& Path() const { return path_; }
    const QString& File() const { return file_; }
    // Everything after the first "." of the file name, without that dot.
    const QString& Extension() const { return extension_; }

private:
    QString fullPath_;
    QString drive_;
    QString path_;
    QString file_;
    QString extension_;
};
