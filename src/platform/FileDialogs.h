#pragma once

#include <QString>

class QWidget;

// Open and save file names, asked of the user. An empty result means the user cancelled.
// Filters are written as "Text Files (*.txt)|*.txt": pairs of a description and its patterns.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString openFileName(QWidget* parent, const QString& filter,
                                 const QString& startFolder = {}) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& filter,
                                 const QString& startFolder = {},
                                 const QString& proposedName = {}) = 0;

    // "Text Files (*.txt)|*.txt" as Qt's dialogs write it: "Text Files (*.txt)".
    static QString toQtFilter(const QString& filter);
};
