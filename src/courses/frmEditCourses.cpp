/*
 * Maintains the course names of the chosen agency in one window that switches between edit mode
 * and add mode. Add mode is marked only by the course list being disabled: addNew disables and
 * empties it, and cancel enables it again. agencyChosen and save check adding() to decide what to
 * do. Every database step runs inside attempt, which reports a failure and returns false, so a
 * method stops at the first failed step. After a change the course list is refilled through
 * agencyChosen, which resets the name field and buttons through courseChosen.
 */
#include "courses/frmEditCourses.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "courses/CourseCatalogueStore.h"
#include "platform/Attempt.h"
#include "platform/Messages.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "store/Texts.h"
#include "widgets/NamedControls.h"
#include "widgets/PickLists.h"

namespace {

// Both captions keep their leading space; addNew switches to the add caption and cancel switches
// back to the edit caption.
const QString kEditCaption = QStringLiteral(" Edit Courses");
const QString kAddCaption = QStringLiteral(" Add New Course");
// Shown in the course list when the agency has no courses; courseChosen and deleteCourse go by a
// negative current id, not by this text.
const QString kNoCourses = QStringLiteral("No courses for this agency");

using NamedControls::button;

}  // namespace

frmEditCourses::frmEditCourses(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmEditCourses"));
    setWindowTitle(kEditCaption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav12.svg")));

    cmbAgencies = new QComboBox(this);
    cmbAgencies->setObjectName(QStringLiteral("cmbAgencies"));
    lblAgency = new QLabel(this);
    lblAgency->setObjectName(QStringLiteral("lblAgency"));
    cmbCourses = new QComboBox(this);
    cmbCourses->setObjectName(QStringLiteral("cmbCourses"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(100);
    cmdSave = button(this, "cmdSave", QStringLiteral("Save Name"));
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    // Stays hidden until addNew, because Cancel only leaves add mode.
    cmdCancel->setVisible(false);
    cmdAdd = button(this, "cmdAdd", QStringLiteral("Add New Course"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete Selected Course"));
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Agency:"), cmbAgencies);
    form->addRow(QString(), lblAgency);
    form->addRow(QStringLiteral("Course:"), cmbCourses);
    auto* edit = new QHBoxLayout;
    edit->addWidget(txtName, 1);
    edit->addWidget(cmdSave);
    edit->addWidget(cmdCancel);
    form->addRow(QStringLiteral("Edit Name:"), edit);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(QSize(520, 180));

    // activated fires only on a user's choice, not on the fills done in code, so refilling a list
    // does not re-enter these slots; the code calls agencyChosen and courseChosen itself after
    // each fill.
    connect(cmbAgencies, &QComboBox::activated, this, &frmEditCourses::agencyChosen);
    connect(cmbCourses, &QComboBox::activated, this, &frmEditCourses::courseChosen);
    // Return in the name field reaches save without going through the button, which is why save
    // first checks whether cmdSave is enabled.
    connect(txtName, &QLineEdit::returnPressed, this, &frmEditCourses::save);
    connect(cmdSave, &QPushButton::clicked, this, &frmEditCourses::save);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEditCourses::cancel);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEditCourses::addNew);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEditCourses::deleteCourse);
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });

    // Runs last, once every widget exists, because choosing the first agency fills the course
    // list, the agency label and the name field.
    fillAgencies();
}

void frmEditCourses::open(Workspace& workspace) {
    auto* window =
        qobject_cast<frmEditCourses*>(workspace.loadHidden(QStringLiteral("frmEditCourses")));
    if (!window) {
        return;
    }
    // The window is activated only after this check, so a window without agencies is closed
    // without being brought forward.
    if (window->cmbAgencies->count() == 0) {
        // attempt has already reported a failed read, so this warning is only for a database that
        // was read but holds no agency.
        if (window->agenciesRead_) {
            workspace.services().messages.warning(
                QStringLiteral("You must have at least one agency set up first"), {},
                workspace.area().window());
        }
        workspace.closeWindow(window);
        return;
    }
    workspace.activate(window);
}

bool frmEditCourses::adding() const {
    // Add mode is recognised by the disabled course list alone; any other code that disables
    // cmbCourses would also switch save and agencyChosen into add mode.
    return !cmbCourses->isEnabled();
}

void frmEditCourses::fillAgencies() {
    std::vector<Choice> agencies;
    // A failed read leaves the list empty and the window does not open; the message says why.
    agenciesRead_ =
        attempt(workspace_.services().messages, this,
                QStringLiteral("The agencies could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    agencies = CourseCatalogueStore(db).agenciesByName();
                });
    PickLists::fill(cmbAgencies, agencies);
    // With no agencies nothing is chosen, and open then closes the window.
    if (cmbAgencies->count() > 0) {
        agencyChosen();
    }
}

void frmEditCourses::showAgencyName(qint64 agencyId) {
    std::optional<Agency> agency;
    attempt(workspace_.services().messages, this,
            QStringLiteral("The agency could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                agency = CourseCatalogueStore(db).agency(agencyId);
            });
    lblAgency->setText(agency ? agency->fullname : QString());
}

void frmEditCourses::agencyChosen() {
    const qint64 agencyId = PickLists::currentId(cmbAgencies);
    // In add mode the course list stays empty and disabled; only the agency's full name follows
    // the new choice.
    if (adding()) {
        showAgencyName(agencyId);
        return;
    }
    std::vector<Choice> courses;
    attempt(workspace_.services().messages, this,
            QStringLiteral("The course names could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                courses = CourseCatalogueStore(db).courseNamesByName(agencyId);
            });
    // A failed read leaves courses empty, so the list then shows only the placeholder.
    PickLists::fill(cmbCourses, courses, kNoCourses);
    showAgencyName(agencyId);
    // Resets the name field and the buttons for the current entry of the refilled list.
    courseChosen();
}

void frmEditCourses::courseChosen() {
    // A negative current id counts as no course: the field then shows a hint and is disabled, as
    // are Delete and Save.
    const bool chosen = PickLists::currentId(cmbCourses) >= 0;
    txtName->setText(chosen ? cmbCourses->currentText() : QStringLiteral("No course selected"));
    txtName->setEnabled(chosen);
    cmdDelete->setEnabled(chosen);
    // The placeholder names no course to save under.
    cmdSave->setEnabled(chosen);
}

void frmEditCourses::addNew() {
    setWindowTitle(kAddCaption);
    // The course list is emptied and disabled, which adding() reads as add mode; Add is disabled
    // too, so add mode is not entered twice.
    cmdDelete->setEnabled(false);
    cmdAdd->setEnabled(false);
    cmbCourses->clear();
    cmbCourses->setEnabled(false);
    txtName->clear();
    txtName->setEnabled(true);
    cmdSave->setEnabled(true);
    txtName->setFocus();
    cmdCancel->setVisible(true);
}

void frmEditCourses::cancel() {
    setWindowTitle(kEditCaption);
    // Delete is enabled only briefly here: courseChosen, reached through agencyChosen, sets it
    // again from whether a course is selected.
    cmdDelete->setEnabled(true);
    // The list must be enabled before agencyChosen runs; otherwise adding() still holds and the
    // list is not refilled.
    cmbCourses->setEnabled(true);
    agencyChosen();
    cmdAdd->setEnabled(true);
    cmdCancel->setVisible(false);
}

void frmEditCourses::save() {
    // Return in txtName calls this even while saving is disabled, for example when no course is
    // selected.
    if (!cmdSave->isEnabled()) {
        return;
    }
    Messages& messages = workspace_.services().messages;
    if (txtName->text().trimmed().isEmpty()) {
        messages.warning(QStringLiteral("You must enter a course name"), {}, this);
        return;
    }
    // Apostrophes become backticks before the name is checked or stored, so O'Brien Reef is saved
    // as O`Brien Reef; the field then shows the name as it was saved.
    const QString name =
        Texts::replaceChars(txtName->text(), QStringLiteral("'"), QStringLiteral("`"));
    txtName->setText(name);
    const qint64 agencyId = PickLists::currentId(cmbAgencies);
    // The duplicate check comes first and serves both adding and renaming; if the check itself
    // fails, nothing is saved.
    bool taken = false;
    if (!attempt(messages, this,
                 QStringLiteral("The course name could not be saved; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     taken = CourseCatalogueStore(db).courseNameTaken(agencyId, name);
                 })) {
        return;
    }
    if (taken) {
        messages.warning(QStringLiteral("There is already course for ") +
                             cmbAgencies->currentText() +
                             QStringLiteral(" with this name, please enter a different name."),
                         {}, this);
        return;
    }
    if (adding()) {
        if (!attempt(messages, this,
                     QStringLiteral("The course name could not be saved; nothing was changed."),
                     [&] {
                         Db db = workspace_.database().open();
                         CourseCatalogueStore(db).addCourseName(agencyId, name);
                     })) {
            return;
        }
        messages.information(QStringLiteral("New course created successfully"), {}, this);
        // Leaves add mode and refills the course list, which now includes the new name.
        cancel();
        return;
    }
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to save the new course name?"), {},
                           Messages::Icon::None, this)) {
        return;
    }
    const qint64 courseId = PickLists::currentId(cmbCourses);
    bool renamed = false;
    if (!attempt(messages, this,
                 QStringLiteral("The course name could not be saved; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     renamed = CourseCatalogueStore(db).renameCourse(courseId, name);
                 })) {
        return;
    }
    // A false result from renameCourse is shown as a save error, and the list is not refilled.
    if (!renamed) {
        messages.warning(QStringLiteral("There was an error saving"), {}, this);
        return;
    }
    messages.information(QStringLiteral("Course name updated successfully"), {}, this);
    // Refills the list so that it shows the new name.
    agencyChosen();
}

void frmEditCourses::deleteCourse() {
    Messages& messages = workspace_.services().messages;
    const qint64 courseId = PickLists::currentId(cmbCourses);
    // There is nothing to delete when no course is current.
    if (courseId < 0) {
        return;
    }
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete this course?"), {},
                           Messages::Icon::None, this)) {
        return;
    }
    int participants = 0;
    if (!attempt(messages, this,
                 QStringLiteral("The course could not be deleted; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     // The participant count only decides whether a second warning about the
                     // course's runs is needed; a count of zero goes straight to deletion.
                     participants = CourseCatalogueStore(db).participantsOfCourse(courseId);
                 })) {
        return;
    }
    if (participants > 0 &&
        !messages.askYesNo(QStringLiteral("This course has been run a number of times, deleting "
                                          "it will remove all references to this course being "
                                          "run.\nAre you sure you still wish to delete it?"),
                           {}, Messages::Icon::None, this)) {
        return;
    }
    bool removed = false;
    if (!attempt(messages, this,
                 QStringLiteral("The course could not be deleted; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     removed = CourseCatalogueStore(db).removeCourseName(courseId);
                 })) {
        return;
    }
    if (!removed) {
        // The course name went meanwhile: there is nothing left to delete.
        return;
    }
    // The other windows are updated before the message box, so they are already current while it
    // waits.
    refreshOthers();
    messages.information(QStringLiteral("Course successfully deleted"), {}, this);
    agencyChosen();
}

void frmEditCourses::refreshOthers() {
    if (auto* record = workspace_.findAs<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))) {
        record->refreshCustomerCourseList();
    }
    if (auto* courses = workspace_.findAs<CourseHandOff>(QStringLiteral("frmCourses"))) {
        // Passes 1 when the course window is by date and 2 otherwise.
        courses->updatePage(courses->byDate() ? 1 : 2);
    }
}
