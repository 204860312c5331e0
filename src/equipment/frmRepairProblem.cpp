/*
 * Asks for a repair description. ask stores the item and the save callback, resets the prompt and
 * opens the dialog. Save sends the text, with CR LF line breaks, to the callback and hides only
 * when it returns true.
 */
#include "equipment/frmRepairProblem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRepairProblem::frmRepairProblem(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRepairProblem"));
    setWindowTitle(QStringLiteral(" Equipment Repair Problem"));
    setModal(true);

    txtProblem = new QPlainTextEdit(this);
    txtProblem->setObjectName(QStringLiteral("txtProblem"));
    txtProblem->setTabChangesFocus(true);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // Neither button is made the default when focused, so Enter does not press Save.
    cmdSave->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Please enter a description of the problem:"), this));
    layout->addWidget(txtProblem, 1);
    layout->addLayout(buttons);
    setFixedSize(QSize(380, 220));

    connect(cmdSave, &QPushButton::clicked, this, &frmRepairProblem::saveClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::hide);
}

void frmRepairProblem::ask(qint64 item, Save save) {
    item_ = item;
    save_ = std::move(save);
    txtProblem->setPlainText(QStringLiteral("Enter description here..."));
    // open() returns at once, so focus and selection are set after it.
    open();
    // The prompt goes as soon as the user types.
    txtProblem->setFocus();
    txtProblem->selectAll();
}

void frmRepairProblem::saveClicked() {
    // Stored with CR LF line breaks, as every text of several lines in the school's data.
    QString problem = txtProblem->toPlainText();
    problem.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Without a callback, Save does nothing and the dialog stays open.
    if (save_ && save_(item_, problem)) {
        hide();
    }
}
