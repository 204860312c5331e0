#pragma once

#include <QDialog>
#include <optional>

#include "office/ContactStore.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Workspace;

// One contact of the address book: shown locked, unlocked and edited, saved, deleted; or a new
// contact typed in and saved, after which the dialog shows it as a stored contact. A new
// instance each time it opens; closing it brings the contact's row in the contacts window up
// to date. Title-bar close and Escape act as "Close".
class frmContactDetails : public QDialog {
    Q_OBJECT
public:
    frmContactDetails(Workspace& workspace, QWidget* parent);

    // Fills the dialog from that contact, locked, and shows it modally. False when nothing is
    // shown: the contact is no longer stored (its row leaves the contacts window) or could not
    // be read (the user has been told).
    bool LoadContact(qint64 intID);
    // Shows the empty dialog, unlocked, for a new contact.
    void LoadNew();

    // The contact shown; -1 while a new contact is not saved yet.
    qint64 contactId() const { return contactId_; }

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setContactId(qint64 id);
    void setLocked(bool locked);
    void sendEmail();
    void save();
    void deleteContact();
    Contact fromFields() const;
    void refreshList();

    Workspace& workspace_;
    qint64 contactId_ = -1;
    // The contact as it was read or last saved, so that a save writes only what was changed.
    std::optional<Contact> stored_;
    // What the boxes showed right after it was read or saved.
    Contact shown_;
    bool deleted_ = false;

    QLineEdit* txtDisplayName = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtContactName = nullptr;
    QPlainTextEdit* txtAddress = nullptr;
    QLineEdit* txtTelephone = nullptr;
    QLineEdit* txtMobile = nullptr;
    QLineEdit* txtFax = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLabel* lblSendEmail = nullptr;
    QCheckBox* chkLocked = nullptr;
    QLineEdit* txtid = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
};
