/*
 * Plays back scripted answers to open and save dialogs. Each dialog appends its filter, start
 * folder and proposed name to parallel lists, so index i of each list describes the i-th dialog.
 */
#include "ScriptedFileDialogs.h"

#include <gtest/gtest.h>

#include <QFileInfo>

ScriptedFileDialogs::Answer ScriptedFileDialogs::next() {
    // An unscripted dialog fails the test but still returns an empty Answer, which the callers
    // pass on as a cancel.
    if (script_.empty()) {
        ADD_FAILURE() << "A file dialog was opened that the test did not expect";
        return {};
    }
    Answer answer = script_.front();
    script_.pop_front();
    return answer;
}

QString ScriptedFileDialogs::completed(const QString& typed, const QString& filter) {
    const QString suffix = defaultSuffix(filter);
    const QFileInfo info(typed);
    // A suffix is added only when the filter has a default one, the path is not an existing folder
    // and the file name holds no dot. With suffix csv, "out" becomes "out.csv", but "out.v2" stays
    // as it is.
    if (suffix.isEmpty() || info.isDir() || info.fileName().contains(QLatin1Char('.'))) {
        return typed;
    }
    return typed + QLatin1Char('.') + suffix;
}

QString ScriptedFileDialogs::openFileName(QWidget* parent, const QString& filter,
                                          const QString& startFolder) {
    Q_UNUSED(parent);
    startFolders_ << startFolder;
    filters_ << filter;
    // An open dialog records an empty proposed name, so the lists stay the same length.
    proposed_ << QString();
    return next().name;
}

QString ScriptedFileDialogs::saveFileName(QWidget* parent, const QString& filter,
                                          const QString& startFolder, const QString& proposedName) {
    Q_UNUSED(parent);
    startFolders_ << startFolder;
    filters_ << filter;
    proposed_ << proposedName;
    const Answer answer = next();
    if (answer.name.isEmpty()) {
        return {};
    }
    const QString name = completed(answer.name, filter);
    // Only an existing file, not a folder, raises the replace question. A No answer returns empty,
    // as a cancel does.
    if (QFileInfo::exists(name) && !QFileInfo(name).isDir()) {
        replaceQuestions_ << name;
        if (!answer.replace) {
            return {};
        }
    }
    return name;
}
