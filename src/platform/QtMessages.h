#pragma once

#include "platform/Messages.h"

// Message boxes shown with QMessageBox. A box without a title carries the application's title.
class QtMessages final : public Messages {
public:
    explicit QtMessages(QString applicationTitle)
        : applicationTitle_(std::move(applicationTitle)) {}
    Answer show(const Box& box, QWidget* parent) override;
    QString askPassword(const QString& text, const QString& title, QWidget* parent) override;

private:
    QString applicationTitle_;
};
