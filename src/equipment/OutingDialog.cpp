/*
 * Builds a modal dialog that asks who takes an item and for how many days. `ask` stores the item
 * and a save callback, then shows the dialog with the name text selected. Save checks the days
 * text with EquipmentFormats::days and passes the item, name and days to the callback. The dialog
 * hides only when that callback gives true. Cancel just hides it, and `ask` clears neither box, so
 * both keep their text for the next showing.
 */
#include "equipment/OutingDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "equipment/EquipmentFormats.h"
#include "platform/Messages.h"

OutingDialog::OutingDialog(QWidget* parent, Messages& messages, const char* name,
                           const QString& caption, const char* nameBox, const QString& nameLabel)
    : QDialog(parent), messages_(messages) {
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    setModal(true);

    name_ = new QLineEdit(this);
    name_->setObjectName(QLatin1String(nameBox));
    name_->setMaxLength(50);
    // Starts at "1" once, at construction; later showings keep whatever days were last typed.
    txtDays = new QLineEdit(QStringLiteral("1"), this);
    txtDays->setObjectName(QStringLiteral("txtDays"));
    txtDays->setMaxLength(3);
    txtDays->setFixedWidth(60);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(new QLabel(nameLabel, this));
    form->addRow(name_);
    form->addRow(QStringLiteral("How many days?"), txtDays);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(QSize(320, 150));

    connect(cmdSave, &QPushButton::clicked, this, &OutingDialog::saveClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::hide);
}

void OutingDialog::ask(qint64 item, Save save) {
    item_ = item;
    save_ = std::move(save);
    // open() returns at once, so the answer comes back only through `save_` when Save is clicked.
    open();
    // Selecting the kept name lets new typing replace the previous person.
    name_->setFocus();
    name_->selectAll();
}

void OutingDialog::saveClicked() {
    const std::optional<int> days = EquipmentFormats::days(txtDays->text());
    // A days text that does not parse never reaches the callback; the box is reselected for
    // retyping.
    if (!days) {
        messages_.warning(QStringLiteral("Please enter the number of days as a whole number."), {},
                          this);
        txtDays->setFocus();
        txtDays->selectAll();
        return;
    }
    // With no callback set nothing happens; a false return keeps the dialog open with its text
    // intact.
    if (save_ && save_(item_, name_->text(), *days)) {
        hide();
    }
}
