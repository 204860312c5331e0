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
    // A name typed without an extension is completed by the dialog itself with the first
    // extension of the filter ("report" becomes "report.xlsx" under "Excel Files
    // (*.xlsx)|*.xlsx") before it asks whether an existing file may be replaced. The name given
    // back is therefore the very file the user agreed to, and the caller writes it as it is:
    // a caller that added an extension afterwards would replace a file nobody was asked about.
    virtual QString saveFileName(QWidget* parent, const QString& filter,
                                 const QString& startFolder = {},
                                 const QString& proposedName = {}) = 0;

    // "Text Files (*.txt)|*.txt" as Qt's dialogs write it: "Text Files (*.txt)".
    static QString toQtFilter(const QString& filter);
    // The extension a save dialog completes a typed name with: that of the filter's first
    // pattern ("xlsx" for "Excel Files (*.xlsx)|*.xlsx"); none when it names no single extension
    // ("*.*"). `filter` is one filter entry or a whole filter.
    static QString defaultSuffix(const QString& filter);
};
