/*
 * Dialog that creates a course run. The constructor reads the agencies that are shown, calls
 * agencyChosen to fill the course and instructor lists for the chosen agency, and sets the start
 * to the clock's today. Choosing another agency refills both lists. create checks that both lists
 * hold a real choice, stores a new open run, and passes its id to the owning course-management
 * window before closing. Each database read or write opens its own Db inside attempt, which
 * reports any failure in a message.
 */
#include "courses/frmAddCourse.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "courses/CourseCatalogueStore.h"
#include "courses/CourseRunStore.h"
#include "courses/frmCourses.h"
#include "platform/Attempt.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "staff/StaffStore.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "widgets/NamedControls.h"
#include "widgets/PickLists.h"

namespace {

using NamedControls::button;

}  // namespace

frmAddCourse::frmAddCourse(Workspace& workspace, frmCourses& owner)
    : QDialog(&owner), workspace_(workspace), owner_(owner) {
    setObjectName(QStringLiteral("frmAddCourse"));
    setWindowTitle(QStringLiteral(" Create New Course"));
    // Closing destroys the dialog, so each showing builds a fresh one with freshly read lists.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    cmbAgency = new QComboBox(this);
    cmbAgency->setObjectName(QStringLiteral("cmbAgency"));
    cmbCourse = new QComboBox(this);
    cmbCourse->setObjectName(QStringLiteral("cmbCourse"));
    cmbInstructor = new QComboBox(this);
    cmbInstructor->setObjectName(QStringLiteral("cmbInstructor"));
    DTStart = new QDateEdit(this);
    DTStart->setObjectName(QStringLiteral("DTStart"));
    DTStart->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    DTStart->setCalendarPopup(true);
    cmdLeftStart = button(this, "cmdLeftStart", QStringLiteral("<"));
    cmdLeftStart->setFixedWidth(28);
    // Holding either arrow keeps stepping the start date, one day per repeat.
    cmdLeftStart->setAutoRepeat(true);
    cmdRightStart = button(this, "cmdRightStart", QStringLiteral(">"));
    cmdRightStart->setFixedWidth(28);
    cmdRightStart->setAutoRepeat(true);
    cmdAdd = button(this, "cmdAdd", QStringLiteral("Create Course"));
    cmdAdd->setDefault(true);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Agency:"), cmbAgency);
    form->addRow(QStringLiteral("Course:"), cmbCourse);
    form->addRow(QStringLiteral("Instructor:"), cmbInstructor);
    auto* start = new QHBoxLayout;
    start->setSpacing(2);
    start->addWidget(cmdLeftStart);
    start->addWidget(DTStart, 1);
    start->addWidget(cmdRightStart);
    form->addRow(QStringLiteral("Start Date:"), start);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The width is fixed at 400 and the height is taken from the layout's size hint, so this must
    // come after all the rows are added.
    setFixedSize(QSize(400, sizeHint().height()));

    // activated fires only on a user's choice, not when the list is filled, which is why the
    // constructor calls agencyChosen itself.
    connect(cmbAgency, &QComboBox::activated, this, &frmAddCourse::agencyChosen);
    connect(cmdLeftStart, &QPushButton::clicked, this,
            [this] { DTStart->setDate(DTStart->date().addDays(-1)); });
    connect(cmdRightStart, &QPushButton::clicked, this,
            [this] { DTStart->setDate(DTStart->date().addDays(1)); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmAddCourse::create);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);

    std::vector<Choice> agencies;
    // Without agencies the dialog shows its placeholders and refuses to create; the message
    // says why.
    attempt(workspace_.services().messages, &owner,
            QStringLiteral("The agencies could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                agencies = CourseCatalogueStore(db).shownAgencies();
            });
    PickLists::fill(cmbAgency, agencies);
    // Fills the course and instructor lists for the first agency, or leaves them empty with their
    // placeholder texts when no agency was read.
    agencyChosen();
    DTStart->setDate(workspace_.services().clock.today());
}

void frmAddCourse::agencyChosen() {
    // A negative id (no agency) skips the database and leaves both lists empty with their
    // placeholder texts.
    const qint64 agency = PickLists::currentId(cmbAgency);
    std::vector<Choice> courses;
    std::vector<Choice> instructors;
    if (agency >= 0) {
        attempt(workspace_.services().messages, this,
                QStringLiteral("The agency's courses could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    courses = CourseCatalogueStore(db).courseNamesByName(agency);
                    // Only the agency's instructors who are on staff are offered; each entry
                    // carries the staff id that the run stores.
                    for (const StaffName& n : StaffStore(db).onStaffInstructorsOfAgency(agency)) {
                        instructors.push_back({n.listName(), n.id});
                    }
                });
    }
    PickLists::fill(cmbCourse, courses, QStringLiteral("No courses for this agency"));
    PickLists::fill(cmbInstructor, instructors, QStringLiteral("No instructors for this agency"));
}

void frmAddCourse::create() {
    Messages& messages = workspace_.services().messages;
    const qint64 course = PickLists::currentId(cmbCourse);
    const qint64 instructor = PickLists::currentId(cmbInstructor);
    // A placeholder or an empty list gives a negative id. The warning names only the course, even
    // when it is the instructor that is missing.
    if (course < 0 || instructor < 0) {
        messages.warning(QStringLiteral("Please make sure you have selected a course name"), {},
                         this);
        return;
    }
    // Stored as a yyyymmdd number, so 5 March 2024 becomes 20240305.
    const long started = Dates::dateNumber(DTStart->date());
    qint64 run = -1;
    if (!attempt(messages, this,
                 QStringLiteral("The course could not be created; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     run = CourseRunStore(db).create(course, instructor, started);
                 })) {
        // attempt has already shown its message; the dialog stays open with its choices so the
        // user can try again.
        return;
    }
    messages.information(QStringLiteral("New course created"), {}, this);
    // The owner gets the new run's id before the dialog closes and deletes itself.
    owner_.gotoCourse(run);
    close();
}
