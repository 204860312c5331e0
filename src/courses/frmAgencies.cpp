/*
 * Window for editing agencies, with a mode for adding one. fillAgencies reads the list into
 * cmbAgencies and calls showAgency. showAgency reads the chosen agency into loaded_, fills the
 * fields, and keeps in shownAtLoad_ what the fields then show. adding_ decides whether save adds a
 * new agency or updates the chosen one: addNew clears the fields and locks the list, and a
 * successful add leaves that mode and refills the list. Buttons are enabled again by updateButtons
 * after every fill and mode change.
 */
#include "courses/frmAgencies.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Attempt.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "widgets/NamedControls.h"
#include "widgets/PickLists.h"

namespace {

const QString kEditCaption = QStringLiteral(" Edit Agencies");
const QString kAddCaption = QStringLiteral(" Add New Agency");

using NamedControls::button;

}  // namespace

frmAgencies::frmAgencies(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmAgencies"));
    setWindowTitle(kEditCaption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav12.svg")));

    cmbAgencies = new QComboBox(this);
    cmbAgencies->setObjectName(QStringLiteral("cmbAgencies"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(50);
    txtFullName = new QLineEdit(this);
    txtFullName->setObjectName(QStringLiteral("txtFullName"));
    txtFullName->setMaxLength(100);
    chkShow = new QCheckBox(this);
    chkShow->setObjectName(QStringLiteral("chkShow"));
    cmdAdd = button(this, "cmdAdd", QStringLiteral("Add New Agency"));
    cmdSave = button(this, "cmdSave", QStringLiteral("Save Changes"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete Agency"));
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Agency:"), cmbAgencies);
    form->addRow(QStringLiteral("Short Name:"), txtName);
    form->addRow(QStringLiteral("Long Name:"), txtFullName);
    form->addRow(QStringLiteral("Show in Lists:"), chkShow);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(QSize(460, 180));

    connect(cmbAgencies, &QComboBox::activated, this, &frmAgencies::showAgency);
    connect(cmdAdd, &QPushButton::clicked, this, &frmAgencies::addNew);
    connect(cmdSave, &QPushButton::clicked, this, &frmAgencies::save);
    connect(cmdDelete, &QPushButton::clicked, this, &frmAgencies::deleteAgency);
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });

    // The window opens on whichever agency the fill leaves chosen, with its fields filled in.
    fillAgencies();
}

void frmAgencies::open(Workspace& workspace) {
    // qobject_cast gives null if the window shown under that name is not an frmAgencies, and then
    // nothing more happens.
    auto* window = qobject_cast<frmAgencies*>(workspace.show(QStringLiteral("frmAgencies")));
    // The reminder comes only outside add mode and only when no agency is listed; a window already
    // adding gets no message.
    if (window && !window->adding_ && window->cmbAgencies->count() == 0) {
        workspace.services().messages.information(
            QStringLiteral("You must have at least one agency listed, please create a new agency"),
            {}, window);
    }
}

void frmAgencies::fillAgencies(qint64 select) {
    std::vector<Choice> agencies;
    // Without its list the window stays open and empty; the message says why.
    attempt(workspace_.services().messages, this,
            QStringLiteral("The agencies could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                agencies = CourseCatalogueStore(db).agenciesByName();
            });
    PickLists::fill(cmbAgencies, agencies);
    // A negative select keeps the fill's own choice. An id no longer listed falls back to the
    // first entry, because std::max stops the index below 0.
    if (select >= 0) {
        cmbAgencies->setCurrentIndex(std::max(0, PickLists::indexOfId(cmbAgencies, select)));
    }
    showAgency();
}

void frmAgencies::showAgency() {
    // Cleared first, so a failed read or no chosen agency leaves the fields empty rather than
    // showing the previous agency.
    loaded_.reset();
    const qint64 id = PickLists::currentId(cmbAgencies);
    if (id >= 0) {
        attempt(workspace_.services().messages, this,
                QStringLiteral("The agency could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    loaded_ = CourseCatalogueStore(db).agency(id);
                });
    }
    if (loaded_) {
        txtName->setText(loaded_->name);
        txtFullName->setText(loaded_->fullname);
        chkShow->setChecked(loaded_->show);
    } else {
        clearFields();
    }
    // Recorded after the fields are set, so it holds the texts as the line edits show them, which
    // setMaxLength may have cut short (50 and 100 characters).
    shownAtLoad_ = fromFields();
    updateButtons();
}

void frmAgencies::clearFields() {
    txtName->clear();
    txtFullName->clear();
    chkShow->setChecked(false);
}

void frmAgencies::updateButtons() {
    // With no agency listed there is nothing to save or delete outside add mode.
    const bool hasAgency = cmbAgencies->count() > 0;
    // In add mode the list and Add are locked so the chosen entry cannot change under the new
    // agency's fields; Save stays enabled and Delete disabled.
    cmbAgencies->setEnabled(!adding_);
    cmdAdd->setEnabled(!adding_);
    cmdSave->setEnabled(adding_ || hasAgency);
    cmdDelete->setEnabled(!adding_ && hasAgency);
}

Agency frmAgencies::fromFields() const {
    Agency a;
    a.id = PickLists::currentId(cmbAgencies);
    a.name = txtName->text();
    a.fullname = txtFullName->text();
    a.show = chkShow->isChecked();
    return a;
}

void frmAgencies::addNew() {
    adding_ = true;
    setWindowTitle(kAddCaption);
    clearFields();
    updateButtons();
    txtName->setFocus();
}

void frmAgencies::leaveAddMode() {
    adding_ = false;
    setWindowTitle(kEditCaption);
}

void frmAgencies::save() {
    Messages& messages = workspace_.services().messages;
    Agency edited = fromFields();
    // An add saves every field exactly as typed; there is no loaded agency to compare against.
    if (adding_) {
        if (!attempt(messages, this,
                     QStringLiteral("The agency could not be saved; nothing was changed."), [&] {
                         Db db = workspace_.database().open();
                         CourseCatalogueStore(db).addAgency(edited);
                     })) {
            return;
        }
        messages.information(QStringLiteral("Agency successfully saved"), {}, this);
        // Add mode ends before the refill, so the updateButtons call in showAgency unlocks the
        // list and the Add button again.
        leaveAddMode();
        fillAgencies();
        return;
    }
    // An edit needs the agency it was read from to still be the chosen one; after a failed read,
    // or with a different agency chosen, nothing is written.
    if (!loaded_ || edited.id != loaded_->id) {
        messages.warning(QStringLiteral("There was an error saving"), {}, this);
        return;
    }
    // A field still showing what it showed when read keeps the stored value exactly.
    if (edited.name == shownAtLoad_.name) {
        // For example, a stored name longer than 50 characters, shown cut short, is written back
        // in full unless the user changed the field.
        edited.name = loaded_->name;
    }
    if (edited.fullname == shownAtLoad_.fullname) {
        edited.fullname = loaded_->fullname;
    }
    bool saved = false;
    if (!attempt(messages, this,
                 QStringLiteral("The agency could not be saved; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     saved = CourseCatalogueStore(db).updateAgency(*loaded_, edited);
                 })) {
        return;
    }
    // A false result is reported as a save error, and the list and fields are left as they are.
    if (!saved) {
        messages.warning(QStringLiteral("There was an error saving"), {}, this);
        return;
    }
    // The entry shows the new short name, in its place in the list, still chosen.
    fillAgencies(edited.id);
    messages.information(QStringLiteral("Agency successfully saved"), {}, this);
}

void frmAgencies::deleteAgency() {
    Messages& messages = workspace_.services().messages;
    // With one agency or fewer, deleting is refused before any question is asked, so at least one
    // agency always remains.
    if (cmbAgencies->count() <= 1) {
        messages.warning(QStringLiteral("You must have at least one agency set up"), {}, this);
        return;
    }
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete this agency?\n"
                                          "Deleting this agency will delete any course names "
                                          "created under this agency"),
                           {}, Messages::Icon::None, this)) {
        return;
    }
    const qint64 id = PickLists::currentId(cmbAgencies);
    auto outcome = CourseCatalogueStore::AgencyRemoval::Missing;
    if (!attempt(messages, this,
                 QStringLiteral("The agency could not be deleted; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     outcome = CourseCatalogueStore(db).removeAgency(id);
                 })) {
        return;
    }
    // InUse and Missing both return early, leaving the list and fields unchanged; only Removed
    // goes on to the refill.
    switch (outcome) {
        case CourseCatalogueStore::AgencyRemoval::InUse:
            messages.information(
                QStringLiteral("This agency has courses with students associtated with it and "
                               "therefore cannot be deleted.\nTry setting this agency's 'show' "
                               "setting to No so as it won't appear in any lists but still obtain "
                               "histroical data."),
                {}, this);
            return;
        case CourseCatalogueStore::AgencyRemoval::Missing:
            messages.warning(QStringLiteral("There was an error deleting"), {}, this);
            return;
        case CourseCatalogueStore::AgencyRemoval::Removed:
            break;
    }
    messages.information(QStringLiteral("Agency successfully deleted"), {}, this);
    // Refilled without a selection, so the fill decides which agency is shown after the deletion.
    fillAgencies();
}
