/*
 * Manages course runs in a two-tab window: the selection tab lists runs either active on one date
 * or belonging to one instructor, optionally only completed ones or only those completed within a
 * date range, and the details tab shows and edits the run that is current in that list. fillRuns
 * reads the runs and rebuilds lstCourses, then lstCourses_ItemClick loads the current run into
 * run_ and the detail controls, recording what each control showed so that saveDetails writes only
 * what the user changed. Participant additions, removals, sign-offs, completion and deletion each
 * write through CourseRunStore, then refresh the participant list, the run's list row and any open
 * customer record or search window that shows the affected customers. Changes written at other
 * desks arrive through SchoolChanges and re-read the page through following_, which also carries
 * the messages that say() hands out.
 */
#include "courses/frmCourses.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "courses/CourseWorkbooks.h"
#include "courses/WorkbookExport.h"
#include "courses/frmAddCourse.h"
#include "customers/CustomerStore.h"
#include "dives/RosterStore.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "platform/XlsxWorkbook.h"
#include "shell/Workspace.h"
#include "store/SchoolChanges.h"
#include "staff/StaffStore.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "widgets/NamedControls.h"
#include "widgets/PickLists.h"
#include "widgets/ReportList.h"
#include "widgets/SavedElsewhere.h"

namespace {

// Tab-data keys that let tabChanged tell the two pages apart by key rather than by tab index.
const QString kSelection = QStringLiteral("selection");
const QString kDetails = QStringLiteral("details");
// The one display format shared by every date picker in the window.
const QString kDateFormat = QStringLiteral("dd MMM yyyy");
// The two captions of cmdComplete: lstCourses_ItemClick chooses between them from the run's closed
// flag, and clearDetails puts back the first.
const QString kComplete = QStringLiteral("Complete Course");
const QString kReopen = QStringLiteral("Re-Open Course");
// Texts of the Signed Off? column, written by showParticipants and written again by
// participantPressed after a toggle.
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
// Object name under which the roster window is looked up; its opening or closing turns the Add All
// To Open Roster button on or off.
const QString kRoster = QStringLiteral("frmTripList");

// The columns of the two lists.
constexpr int kAgencyColumn = 6;
// Signed Off? column of lstStudents: a press in this column toggles the participant's sign-off.
constexpr int kSignedOffColumn = 2;
// Hidden participant id column of lstStudents, used to toggle a sign-off and to remove a
// participant.
constexpr int kParticipantColumn = 3;
// Hidden customer id column of lstStudents; -1 marks a name that was typed in rather than picked
// from the customers.
constexpr int kCustomerColumn = 4;

// The widest range a picker offers when nothing else limits it.
const QDate kEarliest(1753, 1, 1);
// The same two bounds are put back by lstCourses_ItemClick and limitDetailPickers whenever the
// detail pickers' limits are lifted.
const QDate kLatest(9999, 12, 31);

using NamedControls::button;

// A narrow "<" or ">" button; auto-repeat makes a held button fire clicked again and again, which
// is why dateMoved spaces out the list rebuilds.
QPushButton* arrow(QWidget* parent, const char* name, bool left) {
    QPushButton* b = button(parent, name, left ? QStringLiteral("<") : QStringLiteral(">"));
    b->setFixedWidth(28);
    b->setAutoRepeat(true);
    return b;
}

// Every picker gets the same format, a popup calendar and the full kEarliest to kLatest range;
// callers narrow the range afterwards where two pickers bound each other.
QDateEdit* picker(QWidget* parent, const char* name) {
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(kDateFormat);
    edit->setCalendarPopup(true);
    edit->setDateRange(kEarliest, kLatest);
    return edit;
}

// Lays out left arrow, picker, right arrow with tight spacing; the stretch factor of 1 lets only
// the picker widen.
QHBoxLayout* withArrows(QDateEdit* edit, QPushButton* left, QPushButton* right) {
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(left);
    row->addWidget(edit, 1);
    row->addWidget(right);
    return row;
}

// A stored date number as its picker shows it: a number that is no date shows today.
QDate pickerDate(long number, const QDate& today) {
    // Dates before kEarliest lie outside every picker's range, so they fall back to today just as
    // an invalid number does.
    const QDate date = Dates::fromDateNumber(number);
    return date.isValid() && date >= kEarliest ? date : today;
}

// The participant icons: "info" for a customer, "blank" for a name typed in.
QIcon infoIcon() {
    // Drawn at run time on a transparent 16 by 16 pixmap: a filled circle with a white dot above a
    // white rounded bar.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x5A, 0xA8));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(7, 3.5, 2.2, 2.2));
    p.drawRoundedRect(QRectF(7, 6.8, 2.2, 6), 0.8, 0.8);
    p.end();
    return QIcon(pixmap);
}

// Same size as the info icon but fully transparent, so typed-in names keep their text in line with
// customer rows.
QIcon blankIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

// Builds one lstCourses row in column order: a start of 0 shows empty, an open run shows "Still
// Active" in place of its sign-off date, and the agency id goes into the hidden last column that
// lstCourses_ItemClick reads back.
ReportList::Row runRow(const CourseRunRow& r) {
    ReportList::Row row;
    row.id = r.id;
    row.texts = {r.started == 0 ? QString() : Dates::showDate(r.started),
                 r.closed ? Dates::showDate(r.signedOff) : QStringLiteral("Still Active"),
                 r.courseName,
                 r.agencyName,
                 r.instructorName(),
                 QString::number(r.shownCount()),
                 QString::number(r.agencyId)};
    return row;
}

}  // namespace

frmCourses::frmCourses(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmCourses"));
    // Rows written at other desks, and the back signal that asks for everything, both end in
    // followOtherDesks; with all set it re-reads the page whatever rows changed.
    connect(&workspace_.changes(), &SchoolChanges::rowsChanged, this,
            [this](const ChangedRows& rows) { followOtherDesks(rows, false); });
    connect(&workspace_.changes(), &SchoolChanges::back, this,
            [this] { followOtherDesks({}, true); });
    setWindowTitle(QStringLiteral(" Course Management"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav12.svg")));

    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->addTab(buildSelection(), QStringLiteral("Course Selection"));
    TabStrip1->addTab(buildDetails(), QStringLiteral("Course Details"));
    // tabChanged compares these keys, not the tab indexes, to find out which page became current.
    TabStrip1->tabBar()->setTabData(0, kSelection);
    TabStrip1->tabBar()->setTabData(1, kDetails);
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1, 1);
    layout->addLayout(bottom);
    // The window cannot be resized; the widths given to the list columns are fixed pixel counts.
    setFixedSize(QSize(720, 520));

    connect(cmdExportList, &QPushButton::clicked, this, &frmCourses::exportList);
    connect(cmdAddToRoster, &QPushButton::clicked, this, &frmCourses::addAllToRoster);
    // The roster opens and closes while this window stays open; a roster that failed to open
    // is announced closed.
    connect(&workspace_, &Workspace::windowOpened, this, [this](const QString& name) {
        if (name == kRoster) {
            updateAddToRoster();
        }
    });
    connect(&workspace_, &Workspace::windowClosed, this, [this](const QString& name) {
        if (name == kRoster) {
            updateAddToRoster();
        }
    });
    // Sets the button once for a roster that was already open before this window was built.
    updateAddToRoster();

    // Entering the details with no runs is refused there, and leaving them rebuilds the list.
    connect(TabStrip1, &QTabWidget::currentChanged, this, &frmCourses::tabChanged);
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });

    // Only clicked is connected: chooseDateMode and chooseInstructorMode check their radio buttons
    // themselves, and that check must not start another switch.
    connect(optSelectBy[1], &QRadioButton::clicked, this, &frmCourses::chooseDateMode);
    connect(optSelectBy[2], &QRadioButton::clicked, this, &frmCourses::chooseInstructorMode);
    // A held "<" or ">", or a date being typed, changes the date many times in a row: the list
    // follows the first change at once and the settled date once more, not every step between.
    settle_ = new QTimer(this);
    settle_->setObjectName(QStringLiteral("dateSettle"));
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    // When the timer runs out, one more rebuild happens only if a change arrived while it ran;
    // std::exchange reads the flag and clears it in one step.
    connect(settle_, &QTimer::timeout, this, [this] {
        if (std::exchange(rebuildWhenSettled_, false)) {
            updatePage(currentMode());
        }
    });
    // Typed dates, arrow steps and calendar picks all pass through dateMoved, which decides when
    // the list follows.
    connect(dtDate, &QDateEdit::dateChanged, this, &frmCourses::dateMoved);
    connect(cmdLeft, &QPushButton::clicked, this, [this] { moveDate(dtDate, -1); });
    connect(cmdRight, &QPushButton::clicked, this, [this] { moveDate(dtDate, 1); });
    // activated fires only for a choice the user makes, not for the refill in fillInstructors, so
    // refilling does not rebuild the list by itself.
    connect(cmbInstructors, &QComboBox::activated, this, [this] { updatePage(2); });
    connect(chkSelectCompleted, &QCheckBox::clicked, this, [this] { updatePage(2); });
    // The range box first enables or disables the range controls and the completed-only box, then
    // re-lists with the new filter.
    connect(chkSelectDate, &QCheckBox::clicked, this, [this] {
        applyRangeBox();
        updatePage(2);
    });
    // Each range picker narrows the other's limit before the list follows, so the start never
    // passes the end in the query that fillRuns sends.
    connect(DTPicker1, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        DTPicker2->setMinimumDate(date);
        dateMoved();
    });
    connect(DTPicker2, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        DTPicker1->setMaximumDate(date);
        dateMoved();
    });
    // The range start never passes the end, nor the end the start: the pickers' limits hold
    // the buttons back.
    connect(cmdLeft1, &QPushButton::clicked, this, [this] { moveDate(DTPicker1, -1); });
    connect(cmdRight1, &QPushButton::clicked, this, [this] { moveDate(DTPicker1, 1); });
    connect(cmdLeft2, &QPushButton::clicked, this, [this] { moveDate(DTPicker2, -1); });
    connect(cmdRight2, &QPushButton::clicked, this, [this] { moveDate(DTPicker2, 1); });
    // The details always show the run the list has current, whoever made it current.
    connect(lstCourses, &ReportList::currentRecordChanged, this,
            [this] { lstCourses_ItemClick(lstCourses->currentRow()); });
    connect(cmdAddCourse, &QPushButton::clicked, this, &frmCourses::addCourse);
    connect(cmdRemoveCourse, &QPushButton::clicked, this, &frmCourses::removeCourse);

    // The detail pickers re-limit each other on every change; limitDetailPickers blocks their
    // signals, so setting a limit does not call it again.
    connect(DTDetailsStart, &QDateEdit::dateChanged, this, &frmCourses::limitDetailPickers);
    connect(DTDetailsCompleted, &QDateEdit::dateChanged, this, &frmCourses::limitDetailPickers);
    connect(cmdLeftDetailsStart, &QPushButton::clicked, this,
            [this] { moveDate(DTDetailsStart, -1); });
    connect(cmdRightDetailsStart, &QPushButton::clicked, this,
            [this] { moveDate(DTDetailsStart, 1); });
    connect(cmdLeftDetailsCompleted, &QPushButton::clicked, this,
            [this] { moveDate(DTDetailsCompleted, -1); });
    connect(cmdRightDetailsCompleted, &QPushButton::clicked, this,
            [this] { moveDate(DTDetailsCompleted, 1); });
    // One button does both: completeOrReopen looks at the loaded run's closed flag to decide
    // which.
    connect(cmdComplete, &QPushButton::clicked, this, &frmCourses::completeOrReopen);
    connect(cmdSave, &QPushButton::clicked, this, &frmCourses::saveDetails);
    connect(lstStudents, &ReportList::iconClicked, this, &frmCourses::openParticipant);
    // pressed rather than clicked: participantPressed acts on a single press in the Signed Off?
    // column and ignores the others.
    connect(lstStudents, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { participantPressed(index.row(), index.column()); });
    connect(cmdAddStudent, &QPushButton::clicked, this, &frmCourses::addStudent);
    // Enter in the name box adds the student just as the button does.
    connect(txtStudentName, &QLineEdit::returnPressed, this, &frmCourses::addStudent);
    connect(cmdDeleteSelected, &QPushButton::clicked, this, &frmCourses::removeStudent);

    // The three selection pickers are set with signals blocked, so no list is built before the
    // window is shown; the range starts a month before today and its limits are set only after
    // both dates are in place.
    const QDate today = workspace_.services().clock.today();
    {
        const QSignalBlocker a(dtDate);
        const QSignalBlocker b(DTPicker1);
        const QSignalBlocker c(DTPicker2);
        dtDate->setDate(today);
        DTPicker2->setDate(today);
        DTPicker1->setDate(today.addMonths(-1));
        DTPicker1->setMaximumDate(DTPicker2->date());
        DTPicker2->setMinimumDate(DTPicker1->date());
    }
    // The range box starts unchecked, so the range pickers and their arrows start disabled and the
    // completed-only box enabled.
    applyRangeBox();
    // Date mode from the start, so that the window is laid out as it will be shown.
    tabInstructor->setVisible(false);
    // Today's runs are listed when the window is first shown, unless a run was asked for before:
    // a window opened on one run (gotoCourse) lists that run's day only.
}

// The first show lists the runs in date mode unless listed_ is already true, as after gotoCourse
// or any earlier fillRuns; later shows keep the list as it is.
void frmCourses::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!listed_) {
        BusyCursor busy;
        chooseDateMode();
    }
}

// Both option boxes are built and placed in the same layout, with only one visible at a time;
// optSelectBy uses indexes 1 and 2, the same numbers as the search types passed to updatePage.
QWidget* frmCourses::buildSelection() {
    auto* panel = new QWidget(TabStrip1);
    panel->setObjectName(QStringLiteral("panelSelection"));
    optSelectBy[1] = new QRadioButton(QStringLiteral("Date"), panel);
    optSelectBy[1]->setObjectName(QStringLiteral("optSelectBy(1)"));
    optSelectBy[1]->setChecked(true);
    optSelectBy[2] = new QRadioButton(QStringLiteral("Instructor"), panel);
    optSelectBy[2]->setObjectName(QStringLiteral("optSelectBy(2)"));

    tabDate = new QGroupBox(QStringLiteral("Selection Options"), panel);
    tabDate->setObjectName(QStringLiteral("tabDate"));
    dtDate = picker(tabDate, "dtDate");
    cmdLeft = arrow(tabDate, "cmdLeft", true);
    cmdRight = arrow(tabDate, "cmdRight", false);
    auto* dateLayout = new QHBoxLayout(tabDate);
    dateLayout->addWidget(new QLabel(QStringLiteral("Courses active on this date:"), tabDate));
    dateLayout->addLayout(withArrows(dtDate, cmdLeft, cmdRight));
    dateLayout->addStretch();

    tabInstructor = new QGroupBox(QStringLiteral("Selection Options"), panel);
    tabInstructor->setObjectName(QStringLiteral("tabInstructor"));
    cmbInstructors = new QComboBox(tabInstructor);
    cmbInstructors->setObjectName(QStringLiteral("cmbInstructors"));
    chkSelectCompleted =
        new QCheckBox(QStringLiteral("Show Only Completed Courses"), tabInstructor);
    chkSelectCompleted->setObjectName(QStringLiteral("chkSelectCompleted"));
    chkSelectDate =
        new QCheckBox(QStringLiteral("Show Only Completed Between Selected Dates"), tabInstructor);
    chkSelectDate->setObjectName(QStringLiteral("chkSelectDate"));
    DTPicker1 = picker(tabInstructor, "DTPicker1");
    cmdLeft1 = arrow(tabInstructor, "cmdLeft1", true);
    cmdRight1 = arrow(tabInstructor, "cmdRight1", false);
    DTPicker2 = picker(tabInstructor, "DTPicker2");
    cmdLeft2 = arrow(tabInstructor, "cmdLeft2", true);
    cmdRight2 = arrow(tabInstructor, "cmdRight2", false);
    auto* instructorLayout = new QGridLayout(tabInstructor);
    instructorLayout->addWidget(new QLabel(QStringLiteral("Instructor Name:"), tabInstructor), 0,
                                0);
    instructorLayout->addWidget(cmbInstructors, 0, 1);
    instructorLayout->addWidget(chkSelectCompleted, 0, 2, 1, 2);
    instructorLayout->addWidget(chkSelectDate, 1, 0, 1, 4);
    instructorLayout->addWidget(new QLabel(QStringLiteral("Search Date Start:"), tabInstructor), 2,
                                0);
    instructorLayout->addLayout(withArrows(DTPicker1, cmdLeft1, cmdRight1), 2, 1);
    instructorLayout->addWidget(new QLabel(QStringLiteral("Search Date End:"), tabInstructor), 2,
                                2);
    instructorLayout->addLayout(withArrows(DTPicker2, cmdLeft2, cmdRight2), 2, 3);
    instructorLayout->setColumnStretch(1, 1);
    instructorLayout->setColumnStretch(3, 1);

    // Seven columns, of which the last, the agency id, has width 0 and stays hidden.
    lstCourses = new ReportList(panel);
    lstCourses->setObjectName(QStringLiteral("lstCourses"));
    // A little wider than 1300, 1400, 2000, 800, 2000 and 1150 twips, so that the headings and
    // the usual course names show whole; the agency id rides hidden.
    lstCourses->setColumns(
        {QStringLiteral("Date Started"), QStringLiteral("Date Completed"),
         QStringLiteral("Course Name"), QStringLiteral("Agency"), QStringLiteral("Instructor"),
         QStringLiteral("No. Students"), QStringLiteral("agencyid")},
        {88, 104, 170, 55, 130, 90, 0});
    lstCourses->setColumnKind(0, ReportList::Kind::Date);
    lstCourses->setColumnKind(1, ReportList::Kind::Date);
    lstCourses->setColumnKind(5, ReportList::Kind::Number);
    lstCourses->setColumnAlignment(5, Qt::AlignCenter);
    cmdAddCourse = button(panel, "cmdAddCourse", QStringLiteral("Add New Course"));
    cmdRemoveCourse = button(panel, "cmdRemoveCourse", QStringLiteral("Remove Selected Course"));
    cmdExportList = button(panel, "cmdExportList", QStringLiteral("Export List"));

    auto* mode = new QHBoxLayout;
    mode->addWidget(new QLabel(QStringLiteral("Show courses by:"), panel));
    mode->addWidget(optSelectBy[1]);
    mode->addWidget(optSelectBy[2]);
    mode->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAddCourse);
    buttons->addWidget(cmdRemoveCourse);
    buttons->addStretch();
    buttons->addWidget(cmdExportList);

    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(mode);
    layout->addWidget(tabDate);
    layout->addWidget(tabInstructor);
    layout->addWidget(lstCourses, 1);
    layout->addLayout(buttons);
    return panel;
}

// The left side holds the run's dates, the complete or re-open button, the instructor and Save;
// the right side holds its participants and the controls that add, remove or put them on the
// roster.
QWidget* frmCourses::buildDetails() {
    auto* panel = new QWidget(TabStrip1);
    panel->setObjectName(QStringLiteral("panelDetails"));
    DTDetailsStart = picker(panel, "DTDetailsStart");
    cmdLeftDetailsStart = arrow(panel, "cmdLeftDetailsStart", true);
    cmdRightDetailsStart = arrow(panel, "cmdRightDetailsStart", false);
    DTDetailsCompleted = picker(panel, "DTDetailsCompleted");
    cmdLeftDetailsCompleted = arrow(panel, "cmdLeftDetailsCompleted", true);
    cmdRightDetailsCompleted = arrow(panel, "cmdRightDetailsCompleted", false);
    cmdComplete = button(panel, "cmdComplete", kComplete);
    cmbInstructorsDetails = new QComboBox(panel);
    cmbInstructorsDetails->setObjectName(QStringLiteral("cmbInstructorsDetails"));
    cmdSave = button(panel, "cmdSave", QStringLiteral("Save Details"));
    lstStudents = new ReportList(panel);
    lstStudents->setObjectName(QStringLiteral("lstStudents"));
    // 350, 2300, 1100 and two hidden columns, in twips.
    lstStudents->setColumns({QString(), QStringLiteral("Name"), QStringLiteral("Signed Off?"),
                             QStringLiteral("id"), QStringLiteral("student_id")},
                            {23, 153, 73, 0, 0});
    lstStudents->setColumnAlignment(kSignedOffColumn, Qt::AlignCenter);
    // The participants stand in name order, the order "Add All To Open Roster" puts them on the
    // roster in: a heading click must not pretend to change it.
    lstStudents->setSortable(false);
    lstStudents->setIconSize(QSize(16, 16));
    cmdAddToRoster = button(panel, "cmdAddToRoster", QStringLiteral("Add All To Open Roster"));
    cmdDeleteSelected = button(panel, "cmdDeleteSelected", QStringLiteral("Remove Selected"));
    txtStudentName = new QLineEdit(panel);
    txtStudentName->setObjectName(QStringLiteral("txtStudentName"));
    // Names typed here are capped at 100 characters.
    txtStudentName->setMaxLength(100);
    cmdAddStudent = button(panel, "cmdAddStudent", QStringLiteral("Add New Student"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Date Started:"),
                 withArrows(DTDetailsStart, cmdLeftDetailsStart, cmdRightDetailsStart));
    form->addRow(QStringLiteral("Date Completed:"),
                 withArrows(DTDetailsCompleted, cmdLeftDetailsCompleted, cmdRightDetailsCompleted));
    form->addRow(QString(), cmdComplete);
    form->addRow(QStringLiteral("Instructor:"), cmbInstructorsDetails);
    form->addRow(QString(), cmdSave);

    auto* students = new QVBoxLayout;
    students->addWidget(new QLabel(QStringLiteral("Students Enrolled on Course:"), panel));
    students->addWidget(lstStudents, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(cmdAddToRoster);
    listButtons->addStretch();
    listButtons->addWidget(cmdDeleteSelected);
    students->addLayout(listButtons);
    auto* add = new QHBoxLayout;
    add->addWidget(new QLabel(QStringLiteral("New Student's Name:"), panel));
    add->addWidget(txtStudentName, 1);
    add->addWidget(cmdAddStudent);
    students->addLayout(add);

    auto* layout = new QHBoxLayout(panel);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch();
    // The participants' side gets three parts of the width to the details' two.
    layout->addLayout(left, 2);
    layout->addSpacing(12);
    layout->addLayout(students, 3);
    return panel;
}

// False once closeEvent has set closing_, so anything asked during its notifySearch already sees
// no runs.
bool frmCourses::hasCourseRuns() const {
    return !closing_ && lstCourses->rowCount() > 0;
}

// Returns nothing when no run is loaded, or when the list's current row is another run than the
// one in run_.
std::optional<qint64> frmCourses::selectedCourseRun() const {
    // The run the details show is the list's current one.
    if (!run_ || lstCourses->currentId() != run_->id) {
        return std::nullopt;
    }
    return run_->id;
}

bool frmCourses::byDate() const {
    return optSelectBy[1]->isChecked();
}

// Tells an open Student_Search window to update its add-to-course state; called after every
// rebuild, after a deletion and on close, so it follows what this window now lists.
void frmCourses::notifySearch() {
    if (auto* search = workspace_.findAs<CustomerSearchHandOff>(QStringLiteral("Student_Search"))) {
        search->updateAddToCourse();
    }
}

// The date box replaces the instructor box and the runs active on dtDate are listed; the check is
// made under a blocker.
void frmCourses::chooseDateMode() {
    {
        const QSignalBlocker quiet(optSelectBy[1]);
        optSelectBy[1]->setChecked(true);
    }
    tabDate->setVisible(true);
    tabInstructor->setVisible(false);
    updatePage(1);
}

// The instructors are read again each time this mode is chosen, before listing, so updatePage
// queries a current choice; applyRangeBox runs last to match the controls to the range box.
void frmCourses::chooseInstructorMode() {
    {
        const QSignalBlocker quiet(optSelectBy[2]);
        optSelectBy[2]->setChecked(true);
    }
    tabInstructor->setVisible(true);
    tabDate->setVisible(false);
    fillInstructors();
    updatePage(2);
    applyRangeBox();
}

// On a read failure the combo is filled from an empty list, with "No instructors found" passed as
// the text for that case.
void frmCourses::fillInstructors() {
    std::vector<Choice> choices;
    attempt(say(), this,
            QStringLiteral("The instructors could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                for (const StaffName& n : StaffStore(db).instructors()) {
                    choices.push_back({n.listName(), n.id});
                }
            });
    PickLists::fill(cmbInstructors, choices, QStringLiteral("No instructors found"));
}

// While the range box is checked the completed-only box is disabled, and fillRuns tests the range
// filter first, so the completed-only choice has no effect then.
void frmCourses::applyRangeBox() {
    const bool range = chkSelectDate->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{DTPicker1, DTPicker2, cmdLeft1, cmdRight1,
                                                      cmdLeft2, cmdRight2}) {
        w->setEnabled(range);
    }
    chkSelectCompleted->setEnabled(!range);
}

// Example: DTPicker1 standing on the end date cannot step right, because its maximum equals
// DTPicker2's date; the click does nothing and no list is built.
void frmCourses::moveDate(QDateEdit* edit, int days) {
    const QDate moved = edit->date().addDays(days);
    if (moved < edit->minimumDate() || moved > edit->maximumDate()) {
        // At its limit the date stays where it is.
        return;
    }
    edit->setDate(moved);
}

// The first change in a quiet spell rebuilds at once and starts the timer; each change within
// kSettleMs only restarts it and marks a rebuild due, so ten steps of a held arrow give two
// rebuilds, the first step and the date where it stopped.
void frmCourses::dateMoved() {
    if (settle_->isActive()) {
        rebuildWhenSettled_ = true;
        settle_->start();
        return;
    }
    settle_->start();
    updatePage(currentMode());
}

// Rebuilds with no run to keep selected, so the first row becomes current.
void frmCourses::updatePage(int intSearchType) {
    fillRuns(intSearchType, -1);
}

// Search type 1 lists runs active on dtDate; any other type lists the chosen instructor's runs. A
// failed read leaves runs empty and the list is emptied. Returns whether select was found;
// otherwise row 0 is made current.
bool frmCourses::fillRuns(int intSearchType, qint64 select) {
    BusyCursor busy;
    // Marks the page as built: showEvent then skips its first listing, and followOtherDesks starts
    // following other desks.
    listed_ = true;
    std::vector<CourseRunRow> runs;
    attempt(say(), this,
            QStringLiteral("The course runs could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                CourseRunStore store(db);
                if (intSearchType == 1) {
                    runs = store.activeOn(Dates::dateNumber(dtDate->date()));
                    return;
                }
                // Example: both boxes checked gives CompletedBetween with DTPicker1 and DTPicker2
                // as bounds; only completed-only checked gives Completed, and the range dates are
                // passed but come from unused pickers.
                const auto filter =
                    chkSelectDate->isChecked()        ? CourseRunStore::Filter::CompletedBetween
                    : chkSelectCompleted->isChecked() ? CourseRunStore::Filter::Completed
                                                      : CourseRunStore::Filter::All;
                runs = store.ofInstructor(PickLists::currentId(cmbInstructors), filter,
                                          Dates::dateNumber(DTPicker1->date()),
                                          Dates::dateNumber(DTPicker2->date()));
            });
    std::vector<ReportList::Row> rows;
    rows.reserve(runs.size());
    for (const CourseRunRow& r : runs) {
        rows.push_back(runRow(r));
    }
    bool found = false;
    {
        // A rebuild loads the details of the run it selects, once, whether or not that run was
        // current before: what the list shows was read again.
        const QSignalBlocker quiet(lstCourses);
        lstCourses->setRows(std::move(rows));
        found = select >= 0 && lstCourses->setCurrentId(select);
        if (!found) {
            lstCourses->setCurrentRow(0);
        }
    }
    // Outside the blocker, so the details of the selected run are read exactly once per rebuild.
    lstCourses_ItemClick(lstCourses->currentRow());
    // With no runs the details have nothing to show, so the selection tab is brought back without
    // tabChanged running.
    if (lstCourses->rowCount() == 0 && TabStrip1->currentIndex() != 0) {
        const QSignalBlocker quiet(TabStrip1);
        TabStrip1->setCurrentIndex(0);
    }
    notifySearch();
    return found;
}

// Empties the details when no run is current: run_ is reset, the instructor combo gets an empty
// list, the participants go, and the completion date controls are disabled as for an open run.
void frmCourses::clearDetails() {
    run_.reset();
    PickLists::fill(cmbInstructorsDetails, {});
    lstStudents->clear();
    cmdComplete->setText(kComplete);
    for (QWidget* w : std::initializer_list<QWidget*>{DTDetailsCompleted, cmdLeftDetailsCompleted,
                                                      cmdRightDetailsCompleted}) {
        w->setEnabled(false);
    }
}

// Reads in one connection the agency's instructors (the agency id comes from the hidden column),
// the run itself and its participants; the run's own instructor is read by id only when the
// agency's list lacks it.
void frmCourses::lstCourses_ItemClick(int row) {
    if (row < 0 || row >= lstCourses->rowCount()) {
        // No run current: the details show none, and nothing can be added to one.
        clearDetails();
        return;
    }
    const qint64 runId = lstCourses->id(row);
    const qint64 agencyId = lstCourses->text(row, kAgencyColumn).toLongLong();
    std::vector<StaffName> instructors;
    std::optional<CourseRun> run;
    std::optional<StaffName> own;
    std::vector<Participant> people;
    attempt(say(), this,
            QStringLiteral("The course run could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                StaffStore staff(db);
                CourseRunStore runs(db);
                instructors = staff.instructorsOfAgency(agencyId);
                run = runs.find(runId);
                const auto listed = [&](qint64 id) {
                    return std::any_of(instructors.begin(), instructors.end(),
                                       [id](const StaffName& n) { return n.id == id; });
                };
                if (run && !listed(run->instructorId)) {
                    own = staff.name(run->instructorId);
                }
                people = runs.participants(runId);
            });
    std::vector<Choice> choices;
    for (const StaffName& n : instructors) {
        choices.push_back({n.listName(), n.id});
    }
    // The run's own instructor stays on offer when no longer with the agency, so that saving
    // never puts someone else in that place.
    if (own) {
        choices.push_back({own->listName(), own->id});
    }
    PickLists::fill(cmbInstructorsDetails, choices, QStringLiteral("No instructors found"));
    // A run gone from the store leaves run_ empty, so Save and the participant actions do nothing
    // until another row is chosen.
    run_ = run;
    const QDate today = workspace_.services().clock.today();
    if (run) {
        const int at = PickLists::indexOfId(cmbInstructorsDetails, run->instructorId);
        if (at >= 0) {
            cmbInstructorsDetails->setCurrentIndex(at);
        }
        // The ranges are reset before the dates are set, so a previous run's limits cannot hold
        // the new dates back; blocked signals keep limitDetailPickers from running with a half-set
        // pair.
        const QSignalBlocker a(DTDetailsStart);
        const QSignalBlocker b(DTDetailsCompleted);
        DTDetailsStart->setDateRange(kEarliest, kLatest);
        DTDetailsCompleted->setDateRange(kEarliest, kLatest);
        DTDetailsStart->setDate(pickerDate(run->started, today));
        // An open run shows today in its disabled completion picker, the date completeOrReopen
        // passes when completing.
        DTDetailsCompleted->setDate(run->closed ? pickerDate(run->signedOff, today) : today);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 DTDetailsCompleted, cmdLeftDetailsCompleted, cmdRightDetailsCompleted}) {
            w->setEnabled(run->closed);
        }
        cmdComplete->setText(run->closed ? kReopen : kComplete);
    }
    // Runs even when the run could not be read, so the limits of the previous run are lifted.
    limitDetailPickers();
    // Snapshot of what the controls show now: saveDetails writes a field only if its control
    // differs from this snapshot.
    shownStart_ = DTDetailsStart->date();
    shownCompleted_ = DTDetailsCompleted->date();
    shownInstructor_ = cmbInstructorsDetails->currentIndex();
    showParticipants(people);
}

void frmCourses::limitDetailPickers() {
    // A closed run cannot end before it began: each picker holds the other back.
    const QSignalBlocker a(DTDetailsStart);
    const QSignalBlocker b(DTDetailsCompleted);
    if (run_ && run_->closed) {
        // std::max keeps the start's maximum at or above kEarliest, the lower bound of every
        // picker.
        DTDetailsStart->setMaximumDate(std::max(DTDetailsCompleted->date(), kEarliest));
        DTDetailsCompleted->setMinimumDate(DTDetailsStart->date());
    } else {
        // An open run has no completion date to respect, so both pickers get their full range
        // back.
        DTDetailsStart->setMaximumDate(kLatest);
        DTDetailsCompleted->setMinimumDate(kEarliest);
    }
}

// The two icons are built on the first call and shared by every later one; each row carries the
// participant id as its row id, which findId looks up.
void frmCourses::showParticipants(const std::vector<Participant>& people) {
    static const QIcon info = infoIcon();
    static const QIcon blank = blankIcon();
    std::vector<ReportList::Row> rows;
    rows.reserve(people.size());
    for (const Participant& p : people) {
        ReportList::Row row;
        row.id = p.id;
        row.icon = p.customerId == -1 ? blank : info;
        row.texts = {QString(), p.name, p.signedOff ? kYes : kNo, QString::number(p.id),
                     QString::number(p.customerId)};
        rows.push_back(std::move(row));
    }
    lstStudents->setRows(std::move(rows), ReportList::Fallback::FirstRecord);
}

// Re-reads only the loaded run's participants; on a failed read the list keeps what it showed and
// the message says why.
void frmCourses::refreshParticipants() {
    if (!run_) {
        return;
    }
    std::vector<Participant> people;
    const qint64 id = run_->id;
    if (!attempt(say(), this,
                 QStringLiteral("The participants could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     people = CourseRunStore(db).participants(id);
                 })) {
        return;
    }
    showParticipants(people);
}

// Refreshes the participant list and then the run's row in lstCourses, leaving dates and an
// unsaved instructor choice untouched.
void frmCourses::refreshSelectedCourseRun() {
    refreshParticipants();
    if (run_) {
        refreshRunRow(run_->id);
    }
}

// Replaces one row in place, so the rest of the list and its current row are not rebuilt; a run
// not in the list is skipped without reading.
void frmCourses::refreshRunRow(qint64 runId) {
    const int at = lstCourses->findId(runId);
    if (at < 0) {
        return;
    }
    std::optional<CourseRunRow> row;
    // The row keeps what it showed when it cannot be read; the message says why.
    attempt(say(), this,
            QStringLiteral("The course run could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                row = CourseRunStore(db).row(runId);
            });
    if (row) {
        lstCourses->setRow(at, runRow(*row));
    }
}

// Nothing happens before the page is first built; afterwards the page is re-read when all is asked
// for, when following_ is behind, or when either course table changed, and following_.pass runs
// the rebuild.
void frmCourses::followOtherDesks(const ChangedRows& rows, bool all) {
    if (!listed_) {
        return;
    }
    // Whether a run written elsewhere belongs on the page now (started, completed, another
    // instructor) and what a participant written elsewhere does to its run's counts is the
    // page's own question: the page, a day's or one instructor's runs, is read again, with the
    // run the user is on still selected.
    if (all || following_.behind() || rows.touches(QStringLiteral("Student_Courses")) ||
        rows.touches(QStringLiteral("student_courses_students"))) {
        following_.pass([this] { fillRuns(byDate() ? 1 : 2, lstCourses->currentId()); });
    }
}

// One customer id per participant row, typed-in names giving -1; collected before a change so the
// records can be refreshed afterwards.
std::vector<qint64> frmCourses::participantCustomers() const {
    std::vector<qint64> customers;
    for (int i = 0; i < lstStudents->rowCount(); ++i) {
        customers.push_back(lstStudents->text(i, kCustomerColumn).toLongLong());
    }
    return customers;
}

// Only an open customer record showing one of these customers reloads its course list; -1 entries
// never match, because a record with a negative id returns early.
void frmCourses::refreshCustomerRecord(const std::vector<qint64>& customers) {
    auto* record = workspace_.findAs<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
    if (!record || record->customerId() < 0) {
        return;
    }
    if (std::find(customers.begin(), customers.end(), record->customerId()) != customers.end()) {
        record->refreshCustomerCourseList();
    }
}

// The details tab cannot be entered with an empty list. Returning to the selection tab rebuilds
// the list, keeping the run the details showed selected, so edits made there show in the list.
void frmCourses::tabChanged(int index) {
    const QString key = TabStrip1->tabBar()->tabData(index).toString();
    if (key == kDetails) {
        if (lstCourses->rowCount() == 0) {
            const QSignalBlocker quiet(TabStrip1);
            TabStrip1->setCurrentIndex(0);
        }
        return;
    }
    if (lstCourses->rowCount() > 0) {
        const std::optional<qint64> selected = selectedCourseRun();
        fillRuns(currentMode(), selected.value_or(-1));
    }
}

// Opens the window on one run: date mode on the run's start date, the list rebuilt with that run
// selected, and the details tab when the run was listed. fillRuns sets listed_, so the first show
// does not replace this with today's list.
void frmCourses::gotoCourse(qint64 runId) {
    std::optional<CourseRun> run;
    attempt(say(), this,
            QStringLiteral("The course run could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                run = CourseRunStore(db).find(runId);
            });
    if (!run) {
        if (!isVisible()) {
            // Loaded for a run that is gone: nobody is to see an empty window.
            workspace_.closeWindow(this);
        }
        return;
    }
    {
        const QSignalBlocker a(optSelectBy[1]);
        const QSignalBlocker b(dtDate);
        optSelectBy[1]->setChecked(true);
        tabDate->setVisible(true);
        tabInstructor->setVisible(false);
        // Example: a run with an invalid start number lands on today, where it may not be active;
        // fillRuns then returns false and the selection tab stays.
        dtDate->setDate(pickerDate(run->started, workspace_.services().clock.today()));
    }
    const bool listed = fillRuns(1, runId);
    {
        // A run that is not listed (it ends before it begins) leaves the selection shown.
        const QSignalBlocker quiet(TabStrip1);
        TabStrip1->setCurrentIndex(listed ? 1 : 0);
    }
    workspace_.activate(this);
}

// Builds edited from the run as read and changes only the fields whose control moved since the
// snapshot; save is given both the run as read and the edited run, and reports Gone,
// ChangedElsewhere or success.
void frmCourses::saveDetails() {
    if (!run_) {
        return;
    }
    CourseRun edited = *run_;
    // A control still showing what it showed when the run was read keeps the stored value.
    if (DTDetailsStart->date() != shownStart_) {
        edited.started = Dates::dateNumber(DTDetailsStart->date());
    }
    const qint64 instructor = PickLists::currentId(cmbInstructorsDetails);
    // A negative id from the combo keeps the stored instructor even when the index moved.
    if (cmbInstructorsDetails->currentIndex() != shownInstructor_ && instructor >= 0) {
        edited.instructorId = instructor;
    }
    // An open run's completion picker only shows today, so its value is never written.
    if (run_->closed && DTDetailsCompleted->date() != shownCompleted_) {
        edited.signedOff = Dates::dateNumber(DTDetailsCompleted->date());
    }
    // now is read in the same connection, right after a clash, so the next Save is compared with
    // what is stored at this moment.
    RowUpdate::Result saved;
    std::optional<CourseRun> now;
    if (!attempt(say(), this,
                 QStringLiteral("The course details could not be saved; nothing was changed."),
                 [&] {
                     Db db = workspace_.database().open();
                     saved = CourseRunStore(db).save(*run_, edited);
                     if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
                         now = CourseRunStore(db).find(edited.id);
                     }
                 })) {
        return;
    }
    if (saved.kind == RowUpdate::Result::Kind::Gone) {
        // Saving never makes it again; what was picked stays in the window.
        workspace_.services().messages.warning(
            QStringLiteral("This course no longer exists: it was deleted at another desk. Your "
                           "changes were not saved."),
            {}, this);
        return;
    }
    // Each clashing column's stored value is rewritten for the message: the instructor field
    // becomes the name in the combo, or empty when that instructor is not listed; any other column
    // is read as a date number, with kNotCompleted shown as "not completed".
    if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
        // The stored values as the details show them: days as dates, the instructor by name.
        RowUpdate::Result shown = saved;
        for (int k = 0; k < shown.columns.size(); ++k) {
            const QVariant stored = shown.storedNow[k];
            if (shown.columns[k] == CourseRunStore::kInstructorField) {
                const int at = PickLists::indexOfId(cmbInstructorsDetails, stored.toLongLong());
                shown.storedNow[k] = at >= 0 ? cmbInstructorsDetails->itemText(at) : QString();
            } else {
                const long day = static_cast<long>(stored.toLongLong());
                shown.storedNow[k] = day == Dates::kNotCompleted
                                         ? QStringLiteral("not completed")
                                         : Dates::showDate(day);
            }
        }
        workspace_.services().messages.warning(
            changedElsewhereMessage(QStringLiteral("This course"), shown,
                                    CourseRunStore::fieldCaptions()),
            {}, this);
        // A second Save is on purpose: it is compared with the run as stored now, and the
        // details the user left alone take the other desk's values.
        if (now) {
            run_ = now;
        }
        return;
    }
    // After a save the edited run and the controls become the new baseline, then the list row and
    // any open customer record showing one of the participants follow.
    run_ = edited;
    shownStart_ = DTDetailsStart->date();
    shownCompleted_ = DTDetailsCompleted->date();
    shownInstructor_ = cmbInstructorsDetails->currentIndex();
    refreshRunRow(edited.id);
    refreshCustomerRecord(participantCustomers());
}

// Completing passes today's date number, re-opening asks the store to undo completion; afterwards
// the row is re-read and the details are loaded again, which flips cmdComplete's caption and the
// completion picker, and drops unsaved date or instructor changes.
void frmCourses::completeOrReopen() {
    if (!run_) {
        return;
    }
    const qint64 id = run_->id;
    const bool completing = !run_->closed;
    const long today = Dates::dateNumber(workspace_.services().clock.today());
    bool done = false;
    if (!attempt(say(), this,
                 completing ? QStringLiteral("The course could not be completed.")
                            : QStringLiteral("The course could not be re-opened."),
                 [&] {
                     Db db = workspace_.database().open();
                     CourseRunStore runs(db);
                     done = completing ? runs.complete(id, today).has_value() : runs.reopen(id);
                 })) {
        return;
    }
    // A false result with no exception also ends here without a message.
    if (!done) {
        // The run went meanwhile.
        return;
    }
    // Collected from the participants shown, before the details are loaded again.
    const std::vector<qint64> customers = participantCustomers();
    refreshRunRow(id);
    lstCourses_ItemClick(lstCourses->findId(id));
    refreshCustomerRecord(customers);
}

// Acts only on a press in the Signed Off? column of a real participant row while a run is loaded;
// an open run is refused with a warning, and toggleSignOff returns the new state, or nothing when
// the participant is gone.
void frmCourses::participantPressed(int row, int column) {
    if (column != kSignedOffColumn || row < 0 || row >= lstStudents->rowCount() || !run_ ||
        lstStudents->isSeparator(row)) {
        return;
    }
    Messages& messages = workspace_.services().messages;
    if (!run_->closed) {
        messages.warning(QStringLiteral("You can only sign off students when course is closed"), {},
                         this);
        return;
    }
    const qint64 participant = lstStudents->text(row, kParticipantColumn).toLongLong();
    std::optional<bool> signedOff;
    if (!attempt(messages, this, QStringLiteral("The sign-off could not be changed."), [&] {
            Db db = workspace_.database().open();
            signedOff = CourseRunStore(db).toggleSignOff(participant);
        })) {
        return;
    }
    if (!signedOff) {
        // The participant went meanwhile.
        return;
    }
    // The participant's row, wherever it stands by now.
    const int at = lstStudents->findId(participant);
    ReportList::Row changed = lstStudents->row(at);
    if (at >= 0) {
        changed.texts[kSignedOffColumn] = *signedOff ? kYes : kNo;
        lstStudents->setRow(at, changed);
    }
    // The run's row and the affected customer's record are refreshed after the toggle.
    refreshRunRow(run_->id);
    refreshCustomerRecord({changed.texts[kCustomerColumn].toLongLong()});
}

// Opens the customer record for a participant's customer: typed-in names (-1) do nothing, and a
// customer no longer stored is skipped after the read without opening anything.
void frmCourses::openParticipant(int row) {
    if (row < 0 || row >= lstStudents->rowCount()) {
        return;
    }
    const qint64 customer = lstStudents->text(row, kCustomerColumn).toLongLong();
    if (customer == -1) {
        return;
    }
    bool exists = false;
    if (!attempt(say(), this,
                 QStringLiteral("The customer's record could not be opened."),
                 [&] {
                     Db db = workspace_.database().open();
                     exists = CustomerStore(db).find(customer).has_value();
                 }) ||
        !exists) {
        return;
    }
    // handOff gives the id to the frmCustomers window, which shows that customer.
    if (auto* record = workspace_.handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))) {
        record->showCustomer(customer);
    }
}

// Adds a typed name to the loaded run; a blank or spaces-only name is refused with a warning, and
// any other name is passed as typed, untrimmed.
void frmCourses::addStudent() {
    if (!run_) {
        return;
    }
    Messages& messages = workspace_.services().messages;
    const QString name = txtStudentName->text();
    if (name.trimmed().isEmpty()) {
        messages.warning(QStringLiteral("Please enter a student's name"), {}, this);
        return;
    }
    const qint64 id = run_->id;
    std::optional<qint64> added;
    if (!attempt(messages, this, QStringLiteral("The student could not be added to the course."),
                 [&] {
                     Db db = workspace_.database().open();
                     added = CourseRunStore(db).addByName(id, name);
                 })) {
        return;
    }
    if (!added) {
        // The run went meanwhile.
        return;
    }
    // Only the participants are read again: dates and an instructor chosen but not yet saved
    // stay as they are.
    refreshParticipants();
    refreshRunRow(id);
    // Cleared only after a successful add, so a failed add keeps the typed text for another try.
    txtStudentName->clear();
}

// Removes the list's current participant; both ids are read from the row before the write, since
// refreshParticipants replaces the rows afterwards.
void frmCourses::removeStudent() {
    const int row = lstStudents->currentRow();
    if (row < 0 || !run_) {
        return;
    }
    const qint64 participant = lstStudents->text(row, kParticipantColumn).toLongLong();
    const qint64 customer = lstStudents->text(row, kCustomerColumn).toLongLong();
    if (!attempt(say(), this,
                 QStringLiteral("The student could not be removed from the course."), [&] {
                     Db db = workspace_.database().open();
                     CourseRunStore(db).removeParticipant(participant);
                 })) {
        return;
    }
    refreshParticipants();
    refreshRunRow(run_->id);
    refreshCustomerRecord({customer});
}

// Only the run shown in the details can be deleted, after a yes or no question; the participants'
// customers are read in the same connection before the run is removed, so their records can be
// refreshed afterwards.
void frmCourses::removeCourse() {
    const std::optional<qint64> selected = selectedCourseRun();
    if (lstCourses->rowCount() == 0 || !selected) {
        return;
    }
    Messages& messages = workspace_.services().messages;
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete the selected course?"),
                           {}, Messages::Icon::None, this)) {
        return;
    }
    const qint64 id = *selected;
    bool removed = false;
    std::vector<qint64> customers;
    if (!attempt(messages, this,
                 QStringLiteral("The course could not be deleted; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     CourseRunStore runs(db);
                     for (const Participant& p : runs.participants(id)) {
                         customers.push_back(p.customerId);
                     }
                     removed = runs.removeRun(id);
                 })) {
        return;
    }
    if (!removed) {
        // The run went meanwhile.
        return;
    }
    // The run's row leaves; the rest of the list stays as it is, and the first run left is
    // shown, as a rebuild would show it.
    {
        const QSignalBlocker quiet(lstCourses);
        lstCourses->removeRow(lstCourses->findId(id));
        lstCourses->setCurrentRow(0);
    }
    // Loaded outside the blocker, once, as fillRuns does after a rebuild.
    lstCourses_ItemClick(lstCourses->currentRow());
    // The search window learns that a run has gone from this list.
    notifySearch();
    refreshCustomerRecord(customers);
    messages.information(QStringLiteral("Course successfully deleted"), {}, this);
}

// One add dialog at a time: a second click brings the open one to the front instead of making
// another.
void frmCourses::addCourse() {
    if (addDialog_) {
        addDialog_->show();
        addDialog_->raise();
        addDialog_->activateWindow();
        return;
    }
    addDialog_ = new frmAddCourse(workspace_, *this);
    // Centred on this window, which sits inside the main window's area, rather than on the main
    // window as a dialog places itself.
    addDialog_->adjustSize();
    // The dialog's top-left is this window's centre in screen coordinates minus the dialog's own
    // centre, so the two centres meet.
    addDialog_->move(mapToGlobal(rect().center()) - addDialog_->rect().center());
    addDialog_->show();
}

// Closes the add dialog first; closing_ is set before notifySearch so hasCourseRuns already
// answers false to the search window.
void frmCourses::closeEvent(QCloseEvent* event) {
    if (addDialog_) {
        addDialog_->close();
    }
    closing_ = true;
    event->accept();
    notifySearch();
}

// Enabled only while a window named by kRoster that takes roster hand-offs is open.
void frmCourses::updateAddToRoster() {
    cmdAddToRoster->setEnabled(workspace_.findAs<RosterHandOff>(kRoster) != nullptr);
}

// Records the current selection with the rows: date mode gives the date, instructor mode the shown
// instructor name, the filter kind and both range dates, even when the range is unused.
void frmCourses::exportList() {
    CourseListSelection selection;
    if (byDate()) {
        selection.kind = CourseListSelection::Kind::ActiveOn;
        selection.date = dtDate->date();
    } else {
        selection.kind = chkSelectDate->isChecked()        ? CourseListSelection::Kind::CompletedBetween
                         : chkSelectCompleted->isChecked() ? CourseListSelection::Kind::CompletedOf
                                                           : CourseListSelection::Kind::OfInstructor;
        selection.instructor = cmbInstructors->currentText();
        selection.from = DTPicker1->date();
        selection.to = DTPicker2->date();
    }
    XlsxWorkbook book;
    {
        BusyCursor busy;
        std::vector<CourseListLine> lines;
        lines.reserve(static_cast<size_t>(lstCourses->rowCount()));
        // The six visible columns in their stored order; the hidden agency id is left out.
        for (int row = 0; row < lstCourses->rowCount(); ++row) {
            lines.push_back({lstCourses->text(row, 0), lstCourses->text(row, 1),
                             lstCourses->text(row, 2), lstCourses->text(row, 3),
                             lstCourses->text(row, 4), lstCourses->text(row, 5)});
        }
        CourseWorkbooks::writeCourseList(book, selection, lines);
    }
    WorkbookExport::save(workspace_.services(), this, book);
}

// Puts the loaded run's instructor, if one is chosen, and every participant, by customer id and
// name, into the dive current in the open roster with its default tanks; the instructor is
// whatever the details combo shows, saved or not.
void frmCourses::addAllToRoster() {
    auto* roster = workspace_.findAs<RosterHandOff>(kRoster);
    if (roster == nullptr || !run_) {
        return;
    }
    // A run whose instructor is gone ("No instructors found") puts its participants on alone.
    std::optional<RosterStore::CoursePerson> instructor;
    if (const qint64 staffId = PickLists::currentId(cmbInstructorsDetails); staffId >= 0) {
        instructor = RosterStore::CoursePerson{staffId, cmbInstructorsDetails->currentText()};
    }
    std::vector<RosterStore::CoursePerson> people;
    people.reserve(static_cast<size_t>(lstStudents->rowCount()));
    for (int row = 0; row < lstStudents->rowCount(); ++row) {
        // Typed-in names go on with -1 as their customer id, read from the hidden customer column.
        people.push_back({lstStudents->text(row, 4).toLongLong(), lstStudents->text(row, 1)});
    }
    const qint64 diveId = roster->currentDiveId();
    const double tanks = roster->defaultTanks();
    Messages& messages = workspace_.services().messages;
    RosterStore::CourseGroupResult result;
    if (!attempt(messages, this, QStringLiteral("Nobody was added to the open roster."), [&] {
            Db db = workspace_.database().open();
            result = RosterStore(db).addCourseGroup(diveId, instructor, people, tanks);
        })) {
        return;
    }
    if (!result.tripFound) {
        messages.warning(QStringLiteral("The trip open in the roster no longer exists. Nobody "
                                        "was added."),
                         {}, this);
        return;
    }
    // Full groups are reported, and the roster is still refreshed and the count message follows.
    if (result.groupsFull) {
        messages.information(
            QStringLiteral("You already have 20 groups allocated for this trip, therefore the "
                           "people on this course have not been assigned a group"),
            {}, this);
    }
    // The roster's participant list is refreshed before the outcome message appears.
    roster->popParticipantList(false);
    const QString added = QString::number(result.added) +
                          QStringLiteral(" participants have been added into group ") +
                          QString::number(result.group) +
                          QStringLiteral(" of the currently open roster!");
    // Three outcomes: none already listed, some added and some skipped as already listed, or none
    // added because all were already there.
    if (result.alreadyListed == 0) {
        messages.ok(added, {}, this);
    } else if (result.added > 0) {
        messages.ok(added + QStringLiteral(" \n") + QString::number(result.alreadyListed) +
                        QStringLiteral(" participants were not added because they are already "
                                       "listed in the roster."),
                    {}, this);
    } else {
        messages.ok(QStringLiteral("It seems that this group is already listed in the open "
                                   "roster. Group not added."),
                    {}, this);
    }
}

// The window's messages, passed through following_, which most database reads and writes here use
// to report a failure.
Messages& frmCourses::say() {
    return following_.messages(workspace_.services().messages);
}
