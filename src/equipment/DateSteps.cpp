/*
 * Builds a date picker flanked by buttons that step one day back and one day forward, all parented
 * to the given widget, plus a layout the caller has to place. The buttons change the picker's own
 * date, so setDate, date and both buttons all work on one value.
 */
#include "equipment/DateSteps.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>

DateSteps::DateSteps(QWidget* parent) {
    picker = new QDateEdit(parent);
    picker->setObjectName(QStringLiteral("DTStart"));
    picker->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    picker->setCalendarPopup(true);
    // The picker accepts dates from the start of 1900 to the end of 9999.
    picker->setMinimumDate(QDate(1900, 1, 1));
    picker->setMaximumDate(QDate(9999, 12, 31));
    back = new QPushButton(QStringLiteral("<"), parent);
    back->setObjectName(QStringLiteral("cmdLeftStart"));
    back->setToolTip(QStringLiteral("One day back"));
    // The step buttons are not auto-default, so a focused step button does not become the dialog's
    // default button.
    back->setAutoDefault(false);
    back->setFixedWidth(28);
    forward = new QPushButton(QStringLiteral(">"), parent);
    forward->setObjectName(QStringLiteral("cmdRightStart"));
    forward->setToolTip(QStringLiteral("One day forward"));
    forward->setAutoDefault(false);
    forward->setFixedWidth(28);
    layout = new QHBoxLayout;
    layout->setSpacing(2);
    layout->addWidget(back);
    layout->addWidget(picker, 1);
    layout->addWidget(forward);
    // The lambdas capture the picker and use it as the connection context, so both connections end
    // when the picker is destroyed.
    QDateEdit* edit = picker;
    QObject::connect(back, &QPushButton::clicked, edit,
                     [edit] { edit->setDate(edit->date().addDays(-1)); });
    QObject::connect(forward, &QPushButton::clicked, edit,
                     [edit] { edit->setDate(edit->date().addDays(1)); });
}

void DateSteps::setDate(const QDate& date) {
    picker->setDate(date);
}

QDate DateSteps::date() const {
    return picker->date();
}
