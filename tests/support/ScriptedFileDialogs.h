#pragma once

#include <QStringList>
#include <deque>

#include "platform/FileDialogs.h"

// Answers file dialogs from a script (an empty name is a cancel) and keeps the filters asked
// with. A save dialog behaves as the program's real one does: a name typed without an extension
// is completed with the filter's first extension, and then, when a file of the completed name
// exists, the dialog asks whether to replace it (the question is kept; the script answers it).
class ScriptedFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget* parent, const QString& filter,
                         const QString& startFolder) override;
    QString saveFileName(QWidget* parent, const QString& filter, const QString& startFolder,
                         const QString& proposedName) override;

    // The user types `fileName` (a whole path) and agrees to replace a file of that name.
    void choose(const QString& fileName) { script_.push_back({fileName, true}); }
    // The user types `fileName`; asked whether to replace the file, answers No and cancels.
    void chooseButKeep(const QString& fileName) { script_.push_back({fileName, false}); }
    void cancel() { script_.push_back({QString(), true}); }

    const QStringList& filters() const { return filters_; }
    const QStringList& proposedNames() const { return proposed_; }
    // The folders the dialogs were asked to start in, in order (empty: none asked for).
    const QStringList& startFolders() const { return startFolders_; }
    // The files a save dialog asked whether to replace, in order.
    const QStringList& replaceQuestions() const { return replaceQuestions_; }
    int asked() const { return static_cast<int>(filters_.size()); }

    // A typed name as the save dialog completes it under `filter`: the default extension is
    // added when the file's name holds no dot at all.
    static QString completed(const QString& typed, const QString& filter);

private:
    struct Answer {
        QString name;
        bool replace = true;
    };
    Answer next();

    std::deque<Answer> script_;
    QStringList filters_;
    QStringList proposed_;
    QStringList startFolders_;
    QStringList replaceQuestions_;
};
