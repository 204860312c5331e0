/*
 * A modal dialog that shows one contact for reading and editing, files a new one, or deletes it,
 * keeping an open contacts window in step. LoadContact reads the contact, fills the fields locked,
 * and remembers both the stored contact (stored_) and what the fields then gave back (shown_).
 * LoadNew opens it unlocked with contactId_ at -1. Save hands stored_ to ContactStore::save, which
 * reports a change made elsewhere instead of writing over it. After a save, delete or close, an
 * open contacts window is told through contactChanged, contactDeleted or restoreRemovedRows.
 */
#include "office/frmContactDetails.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "office/frmContacts.h"
#include "platform/Attempt.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "widgets/NamedControls.h"
#include "widgets/SavedElsewhere.h"

namespace {

// Set as the dialog's helpTopic once it holds a stored contact; until then the property is unset
// and F1 asks for topic 0.
constexpr int kHelpTopic = 6;
const QString kNewCaption = QStringLiteral(" Contact Details - New Contact");

using NamedControls::lineEdit;
using NamedControls::memo;

// Lines of a box of several lines are stored with CR LF, as everywhere in the school's data.
QString storedLines(const QPlainTextEdit* edit) {
    // A QPlainTextEdit joins lines with a bare LF, so "a\nb" comes out here as "a\r\nb".
    QString text = edit->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Fields that still show what they showed when the contact was read take the stored value
// back, so that saving an unchanged field never rewrites it (line breaks above all).
Contact keepUnchanged(Contact edited, const Contact& shown, const Contact& stored) {
    // A pointer to member lets one lambda treat each of the nine text fields alike.
    const auto keep = [&](QString Contact::*field) {
        // A field stored as "a\nb" and left alone reads "a\r\nb" both now and when shown, so
        // "a\nb" is written back unchanged.
        if (edited.*field == shown.*field) {
            edited.*field = stored.*field;
        }
    };
    for (QString Contact::*field :
         {&Contact::displayname, &Contact::contactname, &Contact::company, &Contact::telephone,
          &Contact::mobile, &Contact::fax, &Contact::email, &Contact::address, &Contact::notes}) {
        keep(field);
    }
    return edited;
}

}  // namespace

frmContactDetails::frmContactDetails(Workspace& workspace, QWidget* parent)
    : QDialog(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("frmContactDetails"));
    setModal(true);
    // The dialog deletes itself when it closes, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    txtDisplayName = lineEdit(this, "txtDisplayName", 100);
    txtCompany = lineEdit(this, "txtCompany", 100);
    txtContactName = lineEdit(this, "txtContactName", 100);
    txtAddress = memo(this, "txtAddress");
    txtTelephone = lineEdit(this, "txtTelephone", 50);
    txtMobile = lineEdit(this, "txtMobile", 50);
    txtFax = lineEdit(this, "txtFax", 50);
    txtNotes = memo(this, "txtNotes");
    txtEmail = lineEdit(this, "txtEmail", 100);
    lblSendEmail = new QLabel(QStringLiteral("<a href=\"mail\">Send Email</a>"), this);
    lblSendEmail->setObjectName(QStringLiteral("lblSendEmail"));
    lblSendEmail->setTextInteractionFlags(Qt::LinksAccessibleByMouse |
                                          Qt::LinksAccessibleByKeyboard);
    lblSendEmail->setCursor(Qt::PointingHandCursor);
    chkLocked = new QCheckBox(QStringLiteral("Lock Text:"), this);
    chkLocked->setObjectName(QStringLiteral("chkLocked"));
    // Puts the box after its label text.
    chkLocked->setLayoutDirection(Qt::RightToLeft);
    // A hidden field that setContactId keeps equal to contactId_.
    txtid = lineEdit(this, "txtid", 32);
    txtid->setVisible(false);
    cmdSave = new QPushButton(QStringLiteral("Save Changes"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdDelete = new QPushButton(QStringLiteral("Delete Contact"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : {cmdSave, cmdDelete, cmdClose}) {
        // With no auto-default button, Enter in a field presses none of them.
        b->setAutoDefault(false);
    }

    auto* grid = new QGridLayout;
    const auto label = [this](const char* text) { return new QLabel(QLatin1String(text), this); };
    grid->addWidget(label("Display Name:"), 0, 0);
    grid->addWidget(txtDisplayName, 0, 1);
    grid->addWidget(label("Company:"), 1, 0);
    grid->addWidget(txtCompany, 1, 1);
    grid->addWidget(label("Contact Name:"), 2, 0);
    grid->addWidget(txtContactName, 2, 1);
    grid->addWidget(label("Address:"), 3, 0, Qt::AlignTop);
    grid->addWidget(txtAddress, 3, 1, 2, 1);
    grid->addWidget(label("Telephone:"), 0, 2);
    grid->addWidget(txtTelephone, 0, 3);
    grid->addWidget(label("Mobile Telephone:"), 1, 2);
    grid->addWidget(txtMobile, 1, 3);
    grid->addWidget(label("Fax:"), 2, 2);
    grid->addWidget(txtFax, 2, 3);
    grid->addWidget(label("Email:"), 3, 2);
    auto* email = new QVBoxLayout;
    email->addWidget(txtEmail);
    email->addWidget(lblSendEmail, 0, Qt::AlignRight);
    grid->addLayout(email, 3, 3, Qt::AlignTop);
    grid->addWidget(label("Notes:"), 4, 2, Qt::AlignTop);
    grid->addWidget(txtNotes, 4, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkLocked);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDelete);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    setFixedSize(660, 330);

    // Starts as a new contact: no id and no Delete, until LoadContact or a first save gives it an
    // id.
    cmdDelete->setEnabled(false);
    setContactId(-1);
    setWindowTitle(kNewCaption);

    connect(chkLocked, &QCheckBox::toggled, this, &frmContactDetails::setLocked);
    connect(lblSendEmail, &QLabel::linkActivated, this, &frmContactDetails::sendEmail);
    connect(cmdSave, &QPushButton::clicked, this, &frmContactDetails::save);
    connect(cmdDelete, &QPushButton::clicked, this, &frmContactDetails::deleteContact);
    connect(cmdClose, &QPushButton::clicked, this, &frmContactDetails::reject);
}

void frmContactDetails::setContactId(qint64 id) {
    contactId_ = id;
    txtid->setText(QString::number(id));
}

// Covers the seven line edits and both boxes of several lines; the hidden txtid is left as it is.
void frmContactDetails::setLocked(bool locked) {
    for (QLineEdit* edit :
         {txtDisplayName, txtCompany, txtContactName, txtTelephone, txtMobile, txtFax, txtEmail}) {
        edit->setReadOnly(locked);
    }
    txtAddress->setReadOnly(locked);
    txtNotes->setReadOnly(locked);
}

bool frmContactDetails::LoadContact(qint64 intID) {
    // setLocked is also called directly because setChecked emits toggled only when the state
    // changes.
    chkLocked->setChecked(true);
    setLocked(true);
    std::optional<Contact> found;
    // Messages go to the parent window because the dialog is not open yet.
    if (!attempt(workspace_.services().messages, parentWidget(),
                 QStringLiteral("The contact could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     found = ContactStore(db).find(intID);
                 })) {
        return false;
    }
    if (!found) {
        // Deleted meanwhile: its row in the list goes too.
        if (auto* list = workspace_.find<frmContacts>()) {
            list->contactDeleted(intID);
        }
        return false;
    }
    const Contact& c = *found;
    txtDisplayName->setText(c.displayname);
    txtCompany->setText(c.company);
    txtContactName->setText(c.contactname);
    txtAddress->setPlainText(c.address);
    txtTelephone->setText(c.telephone);
    txtMobile->setText(c.mobile);
    txtFax->setText(c.fax);
    txtNotes->setPlainText(c.notes);
    txtEmail->setText(c.email);
    setWindowTitle(QStringLiteral(" Contact Details - ") + c.displayname);
    setContactId(c.id);
    cmdDelete->setEnabled(true);
    setProperty("helpTopic", kHelpTopic);
    stored_ = c;
    // shown_ is taken from the fields rather than copied from c, so it holds the CR LF form that
    // fromFields gives on save.
    shown_ = fromFields();
    // open() shows the dialog window-modal and returns at once, so LoadContact returns true while
    // the dialog stays up.
    open();
    return true;
}

void frmContactDetails::LoadNew() {
    // setLocked is called directly for the same reason as in LoadContact.
    chkLocked->setChecked(false);
    setLocked(false);
    setWindowTitle(kNewCaption);
    open();
    txtDisplayName->setFocus();
}

Contact frmContactDetails::fromFields() const {
    Contact c;
    c.id = contactId_;
    c.displayname = txtDisplayName->text();
    c.contactname = txtContactName->text();
    c.company = txtCompany->text();
    c.telephone = txtTelephone->text();
    c.mobile = txtMobile->text();
    c.fax = txtFax->text();
    c.email = txtEmail->text();
    c.address = storedLines(txtAddress);
    c.notes = storedLines(txtNotes);
    return c;
}

void frmContactDetails::sendEmail() {
    const QString address = txtEmail->text();
    if (address.size() <= 5) {
        return;
    }
    if (!workspace_.services().desktop.sendMail(address)) {
        workspace_.services().messages.warning(
            QStringLiteral("The mail program could not be opened for a message to ") + address +
                QLatin1Char('.'),
            {}, this);
    }
}

void frmContactDetails::save() {
    Messages& messages = workspace_.services().messages;
    // A name of blanks only counts as empty.
    if (txtDisplayName->text().trimmed().isEmpty()) {
        messages.warning(QStringLiteral("You must at least enter a Display Name"), {}, this);
        return;
    }
    const Contact edited = fromFields();
    if (contactId_ >= 0) {
        // With no stored copy to compare against, the save does nothing.
        if (!stored_) {
            return;
        }
        const Contact toWrite = keepUnchanged(edited, shown_, *stored_);
        RowUpdate::Result saved;
        std::optional<Contact> now;
        if (!attempt(messages, this,
                     QStringLiteral("The contact could not be saved; nothing was changed."), [&] {
                         Db db = workspace_.database().open();
                         saved = ContactStore(db).save(*stored_, toWrite);
                         if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
                             // Read on the same connection straight after the refused write, to
                             // serve as the new stored_ below.
                             now = ContactStore(db).find(toWrite.id);
                         }
                     })) {
            return;
        }
        if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
            messages.warning(changedElsewhereMessage(QStringLiteral("This contact"), saved,
                                                     ContactStore::fieldCaptions()),
                             {}, this);
            // A second Save is on purpose: it is compared with the contact as stored now.
            if (now) {
                stored_ = now;
            }
            // shown_ is kept, so fields the user left alone take the newly stored values on the
            // next Save.
            return;
        }
        // The write found no row; the list is still told through refreshList.
        if (saved.kind == RowUpdate::Result::Kind::Gone) {
            messages.warning(QStringLiteral("The contact could not be saved: it is no longer in "
                                            "the address book."),
                             {}, this);
            refreshList();
            return;
        }
        // After a write, stored_ is what was written and shown_ is what the fields now give, ready
        // for the next Save.
        stored_ = toWrite;
        shown_ = fromFields();
        refreshList();
        return;
    }
    qint64 id = -1;
    if (!attempt(messages, this,
                 QStringLiteral("The contact could not be saved; nothing was stored."), [&] {
                     Db db = workspace_.database().open();
                     // insert gives the id the new row was numbered with.
                     id = ContactStore(db).insert(edited);
                 })) {
        return;
    }
    // The new contact is a stored one from now on: the dialog stays open on it.
    setContactId(id);
    // Built from the fields' CR LF form, matching what insert was given.
    Contact saved = edited;
    saved.id = id;
    stored_ = saved;
    shown_ = fromFields();
    setWindowTitle(QStringLiteral(" Contact Details - ") + saved.displayname);
    setProperty("helpTopic", kHelpTopic);
    cmdDelete->setEnabled(true);
    refreshList();
}

void frmContactDetails::deleteContact() {
    Messages& messages = workspace_.services().messages;
    // A loaded contact is named as stored; otherwise the name comes from the field.
    const QString name = stored_ ? stored_->displayname : txtDisplayName->text();
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete the contact: ") + name +
                               QLatin1Char('?'),
                           QStringLiteral("Delete Contact"), Messages::Icon::None, this)) {
        return;
    }
    bool existed = false;
    if (!attempt(messages, this,
                 QStringLiteral("The contact could not be deleted; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     // remove is false when the contact was already gone.
                     existed = ContactStore(db).remove(contactId_);
                 })) {
        return;
    }
    if (existed) {
        messages.ok(QStringLiteral("Contact ") + name + QStringLiteral(" has been deleted"), {},
                    this);
    } else {
        // The dialog and list go on as after a delete, since the contact is gone either way.
        messages.ok(QStringLiteral("Error deleting Contact ") + name, {}, this);
    }
    if (auto* list = workspace_.find<frmContacts>()) {
        list->contactDeleted(contactId_);
    }
    // deleted_ makes a later reject close at once, with no question and no list refresh.
    deleted_ = true;
    QDialog::reject();
}

void frmContactDetails::refreshList() {
    auto* list = workspace_.find<frmContacts>();
    if (!list) {
        return;
    }
    if (contactId_ < 0) {
        // A new contact never saved: nothing of it to show, but the list is rebuilt all the same.
        list->restoreRemovedRows();
        return;
    }
    // A stored contact: the list updates that one row by its id.
    list->contactChanged(contactId_);
}

// Runs for Close, Escape and closing the window.
void frmContactDetails::reject() {
    if (deleted_) {
        QDialog::reject();
        return;
    }
    // Only a contact never saved asks first; a stored one closes without asking, even with edits
    // not saved.
    if (contactId_ < 0 &&
        !workspace_.services().messages.askYesNo(
            QStringLiteral("Are you sure you wish to close the window without saving the new "
                           "contact first?"),
            {}, Messages::Icon::None, this)) {
        return;
    }
    refreshList();
    QDialog::reject();
}

void frmContactDetails::keyPressEvent(QKeyEvent* event) {
    // F1 opens the help topic held in the dialog's helpTopic property and is not passed on.
    if (event->key() == Qt::Key_F1) {
        workspace_.services().desktop.showHelp(property("helpTopic").toInt());
        return;
    }
    QDialog::keyPressEvent(event);
}
