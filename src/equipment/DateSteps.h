#pragma once

#include <QDate>

class QDateEdit;
class QHBoxLayout;
class QPushButton;
class QWidget;

// A date picker shown as "dd MMM yyyy" with "<" and ">" beside it, one day back and forward,
// as the equipment dialogs have it. The picker and the buttons get the names the dialogs use.
struct DateSteps {
    QDateEdit* picker = nullptr;
    QPushButton* back = nullptr;
    QPushButton* forward = nullptr;
    QHBoxLayout* layout = nullptr;

    explicit DateSteps(QWidget* parent);
    void setDate(const QDate& date);
    QDate date() const;
};
