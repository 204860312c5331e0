#pragma once

#include "platform/FileDialogs.h"

class QtFileDialogs final : public FileDialogs {
public:
    // `documents` is where a dialog starts when it is asked for no folder and none has been used
    // yet; by default the user's documents folder, or their home when there is none.
    explicit QtFileDialogs(QString documents = documentsFolder());

    QString openFileName(QWidget* parent, const QString& filter,
                         const QString& startFolder) override;
    QString saveFileName(QWidget* parent, const QString& filter, const QString& startFolder,
                         const QString& proposedName) override;

    // The folder a dialog asked to start in `asked` opens in: that folder when it exists;
    // otherwise the folder of the last file chosen in this run, when it still exists; otherwise
    // the documents folder. Never the working folder, which for a program started from the
    // desktop's menu is wherever the launcher left it.
    QString startingFolder(const QString& asked) const;

    static QString documentsFolder();

private:
    void used(const QString& file);

    QString documents_;
    QString lastUsed_;
};
