#include "ScriptedFileDialogs.h"

#include <gtest/gtest.h>

QString ScriptedFileDialogs::next() {
    if (names_.empty()) {
        ADD_FAILURE() << "A file dialog was opened that the test did not expect";
        return {};
    }
    QString name = names_.front();
    names_.pop_front();
    return name;
}

QString ScriptedFileDialogs::openFileName(QWidget* parent, const QString& filter,
                                          const QString& startFolder) {
    Q_UNUSED(parent);
    Q_UNUSED(startFolder);
    filters_ << filter;
    proposed_ << QString();
    return next();
}

QString ScriptedFileDialogs::saveFileName(QWidget* parent, const QString& filter,
                                          const QString& startFolder, const QString& proposedName) {
    Q_UNUSED(parent);
    Q_UNUSED(startFolder);
    filters_ << filter;
    proposed_ << proposedName;
    return next();
}
