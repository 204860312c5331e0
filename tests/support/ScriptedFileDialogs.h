#pragma once

#include <QStringList>
#include <deque>

#include "platform/FileDialogs.h"

// Gives file names from a script (an empty name is a cancel) and keeps the filters asked with.
class ScriptedFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget* parent, const QString& filter,
                         const QString& startFolder) override;
    QString saveFileName(QWidget* parent, const QString& filter, const QString& startFolder,
                         const QString& proposedName) override;

    void choose(const QString& fileName) { names_.push_back(fileName); }
    void cancel() { names_.push_back(QString()); }
    const QStringList& filters() const { return filters_; }
    const QStringList& proposedNames() const { return proposed_; }
    int asked() const { return static_cast<int>(filters_.size()); }

private:
    QString next();

    std::deque<QString> names_;
    QStringList filters_;
    QStringList proposed_;
};
