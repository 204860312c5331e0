/*
 * A modal dialog for changing the agency number of one staff agency row, chosen by staffAgencyId.
 * The constructor builds a line edit with Save and Cancel, reads the current number through
 * StaffStore, and selects it so typing replaces it. Save writes the text back and accepts only if
 * the write succeeded. Any read or write failure is reported through attempt with the workspace's
 * messages.
 */
#include "staff/frmStaffEditInstAgencyNo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Attempt.h"
#include "shell/Workspace.h"
#include "staff/StaffStore.h"
#include "store/Db.h"

frmStaffEditInstAgencyNo::frmStaffEditInstAgencyNo(Workspace& workspace, qint64 staffAgencyId,
                                                   QWidget* owner)
    : QDialog(owner), workspace_(workspace), staffAgencyId_(staffAgencyId) {
    setObjectName(QStringLiteral("frmStaffEditInstAgencyNo"));
    setWindowTitle(QStringLiteral(" Edit Agency Number"));
    // The dialog frees itself once closed, so a caller must not use its pointer after accept or
    // reject.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);

    txtAgencyNo = new QLineEdit(this);
    txtAgencyNo->setObjectName(QStringLiteral("txtAgencyNo"));
    // The box holds at most 50 characters; longer pasted text is cut off.
    txtAgencyNo->setMaxLength(50);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* box = new QHBoxLayout;
    box->addWidget(new QLabel(QStringLiteral("Agency Number:"), this));
    box->addWidget(txtAgencyNo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(box);
    layout->addLayout(buttons);
    // The height comes from the layout and the width is at least 320 pixels: a hint of 250 by 80
    // gives a fixed 320 by 80.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));

    connect(cmdSave, &QPushButton::clicked, this, &frmStaffEditInstAgencyNo::save);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    std::optional<QString> number;
    // A number that cannot be read leaves the box empty; the message says why.
    attempt(workspace_.services().messages, owner,
            QStringLiteral("The agency number could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                number = StaffStore(db).agencyNumber(staffAgencyId_);
            });
    // An empty box means either the read failed or the store returned no number.
    txtAgencyNo->setText(number.value_or(QString()));
    txtAgencyNo->selectAll();
}

void frmStaffEditInstAgencyNo::save() {
    const QString number = txtAgencyNo->text();
    // When the write fails, the dialog stays open with the typed text, so the user can try again
    // or cancel.
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The agency number could not be saved; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     // A row gone meanwhile has no number to change; the list shows what is left.
                     StaffStore(db).setAgencyNumber(staffAgencyId_, number);
                 })) {
        return;
    }
    accept();
}
