#pragma once

#include "platform/FileDialogs.h"

class QtFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget* parent, const QString& filter,
                         const QString& startFolder) override;
    QString saveFileName(QWidget* parent, const QString& filter, const QString& startFolder,
                         const QString& proposedName) override;
};
