/*
 * Drives the course management window, its add-course dialog and the windows that hand off to it
 * (customer record, student search, course name editor, main menu) through a TestWorld. The world
 * has a fixed clock, scripted message answers and a shared school database. Tests click named
 * controls, then check what the widgets show and what the tables hold, usually reading through
 * fresh connections. Date arrows and typed dates rebuild the run list only after a settle timer
 * goes quiet, so helpers shorten that timer and wait it out after each arrow click. Several tests
 * write through another connection behind the window's back to check how rebuilds, saves and
 * removals react.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "shell/HandOffs.h"
#include "shell/MainWindow.h"
#include "shell/Workspace.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/SchoolChanges.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"

namespace {

// Every item text of a combo, in combo order.
QStringList entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
    }
    return texts;
}

// Column `c` of every row of a report list, top to bottom.
QStringList column(const ReportList* list, int c) {
    QStringList texts;
    for (int i = 0; i < list->rowCount(); ++i) {
        texts << list->text(i, c);
    }
    return texts;
}

// The fixed clock's today, as the fixtures store it.
long number(const QDate& d) {
    // For example, 12 March 2025 gives 2025*10000 + 3*100 + 12 = 20250312.
    return d.year() * 10000L + d.month() * 100L + d.day();
}

// Shows the workspace area, then seeds agency Reef with one course and one instructor linked to
// it, the least the window needs to list and create runs.
class CourseWindows : public ::testing::Test {
protected:
    void SetUp() override {
        world.area().show();
        // Expected dates are built from this fixed date, not from the system clock.
        today = world.clock.today();
        Db d = db();
        SchoolRows rows(d);
        agency = rows.agency(QStringLiteral("Reef"));
        course = rows.course(agency, QStringLiteral("Open Water"));
        ivo = rows.staff({.first = QStringLiteral("Ivo"), .last = QStringLiteral("Tran")});
        // The link to the agency is what puts ivo in the instructor combos.
        rows.staffAgency(ivo, agency, QStringLiteral("R-1"));
    }
    Db db() { return world.database().open(); }
    int count(const QString& sql, const QVariantList& values = {}) {
        Db d = db();
        return d.scalar(sql, values).toInt();
    }
    int count(const char* sql) { return count(QLatin1String(sql)); }
    // Open by default, not closed and carrying 99999999 as completion; a `by` below zero means
    // ivo.
    qint64 run(long started, bool closed = false, long completed = 99999999, qint64 by = -1) {
        Db d = db();
        return SchoolRows(d).run({.course = course,
                                  .instructor = by < 0 ? ivo : by,
                                  .started = started,
                                  .signedOff = completed,
                                  .closed = closed});
    }
    qint64 participant(qint64 runId, qint64 customer, const QString& name, bool signedOff = false) {
        Db d = db();
        return SchoolRows(d).participant(runId, customer, name, signedOff);
    }
    qint64 customer(const char* first, const char* last) {
        Db d = db();
        return SchoolRows(d).customer(
            {.first = QString::fromUtf8(first), .last = QString::fromUtf8(last)});
    }
    // Opens or raises the course window and cuts its settle timer to kSettle ms, so tests wait far
    // less than a user's pause.
    QWidget* openCourses() {
        QWidget* w = world.workspace().show(QStringLiteral("frmCourses"));
        // A date settles after a pause of the user's; the tests pause briefly.
        if (auto* timer = w->findChild<QTimer*>(QStringLiteral("dateSettle"))) {
            timer->setInterval(kSettle);
        }
        return w;
    }
    // Waits as a user would between two clicks on the date arrows, so that the next one is a
    // click of its own and not the holding of the button.
    void settle(QWidget* window) {
        auto* timer = window->findChild<QTimer*>(QStringLiteral("dateSettle"));
        if (!timer) {
            return;  // a dialog's arrows
        }
        EXPECT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }, 5000));
    }
    // Settle interval in milliseconds, set by openCourses().
    static constexpr int kSettle = 20;
    QWidget* courses() { return world.workspace().find(QStringLiteral("frmCourses")); }
    // The course window seen through its hand-off interface; null while the window is not open.
    CourseHandOff* handOff() { return dynamic_cast<CourseHandOff*>(courses()); }
    void click(QWidget* window, const char* name) {
        QTest::mouseClick(control<QPushButton>(window, name), Qt::LeftButton);
        // Every name starting cmdLeft or cmdRight is a date arrow, including the detail pickers'
        // and the add dialog's. The wait keeps consecutive clicks from reading as one held button.
        if (QByteArray(name).startsWith("cmdLeft") || QByteArray(name).startsWith("cmdRight")) {
            settle(window);
        }
    }
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so it is
    // emitted here to trigger the window's reaction.
    void choose(QWidget* window, const char* combo, const QString& text) {
        auto* box = control<QComboBox>(window, combo);
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
    }
    // A press on a cell of a list, as the mouse gives it.
    void press(ReportList* list, int row, int col, int x = -1) {
        // The cell's rectangle in viewport coordinates; a given x is an offset from its left edge,
        // used to hit the icon at the start of a cell instead of its centre.
        QRect cell = list->visualRect(list->model()->index(row, col));
        QPoint at = cell.center();
        if (x >= 0) {
            at.setX(cell.left() + x);
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    QTabWidget* tabs(QWidget* w) { return control<QTabWidget>(w, "TabStrip1"); }
    ReportList* runs(QWidget* w) { return control<ReportList>(w, "lstCourses"); }
    ReportList* students(QWidget* w) { return control<ReportList>(w, "lstStudents"); }
    // The add dialog is a child of the course window, found by object name; null while none is
    // open.
    QDialog* addDialog(QWidget* w) {
        return w->findChild<QDialog*>(QStringLiteral("frmAddCourse"));
    }
    TestWorld world;
    QDate today;
    qint64 agency = -1;
    qint64 course = -1;
    qint64 ivo = -1;
};

TEST_F(CourseWindows, EveryNamedControlIsThereWithItsCaption) {
    QWidget* w = openCourses();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Course Management"));
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"cmdClose", "Close"},
        {"cmdLeft", "<"},
        {"cmdRight", ">"},
        {"cmdLeft1", "<"},
        {"cmdRight1", ">"},
        {"cmdLeft2", "<"},
        {"cmdRight2", ">"},
        {"cmdAddCourse", "Add New Course"},
        {"cmdRemoveCourse", "Remove Selected Course"},
        {"cmdExportList", "Export List"},
        {"cmdLeftDetailsStart", "<"},
        {"cmdRightDetailsStart", ">"},
        {"cmdLeftDetailsCompleted", "<"},
        {"cmdRightDetailsCompleted", ">"},
        {"cmdComplete", "Complete Course"},
        {"cmdSave", "Save Details"},
        {"cmdAddToRoster", "Add All To Open Roster"},
        {"cmdDeleteSelected", "Remove Selected"},
        {"cmdAddStudent", "Add New Student"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QPushButton>(w, b.name)->text(), QLatin1String(b.caption)) << b.name;
    }
    EXPECT_EQ(control<QRadioButton>(w, "optSelectBy(1)")->text(), QStringLiteral("Date"));
    EXPECT_EQ(control<QRadioButton>(w, "optSelectBy(2)")->text(), QStringLiteral("Instructor"));
    EXPECT_TRUE(control<QRadioButton>(w, "optSelectBy(1)")->isChecked());
    EXPECT_EQ(control<QGroupBox>(w, "tabDate")->title(), QStringLiteral("Selection Options"));
    EXPECT_EQ(control<QCheckBox>(w, "chkSelectCompleted")->text(),
              QStringLiteral("Show Only Completed Courses"));
    EXPECT_EQ(control<QCheckBox>(w, "chkSelectDate")->text(),
              QStringLiteral("Show Only Completed Between Selected Dates"));
    // All five date pickers share one display format.
    for (const char* name :
         {"dtDate", "DTPicker1", "DTPicker2", "DTDetailsStart", "DTDetailsCompleted"}) {
        EXPECT_EQ(control<QDateEdit>(w, name)->displayFormat(), QStringLiteral("dd MMM yyyy"))
            << name;
    }
    control<QComboBox>(w, "cmbInstructors");
    control<QComboBox>(w, "cmbInstructorsDetails");
    EXPECT_EQ(control<QLineEdit>(w, "txtStudentName")->maxLength(), 100);
    QStringList headings;
    for (int i = 0; i < runs(w)->model()->columnCount(); ++i) {
        headings << runs(w)->model()->headerData(i, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headings, (QStringList{"Date Started", "Date Completed", "Course Name", "Agency",
                                     "Instructor", "No. Students", "agencyid"}));
    EXPECT_EQ(tabs(w)->tabText(0), QStringLiteral("Course Selection"));
    EXPECT_EQ(tabs(w)->tabText(1), QStringLiteral("Course Details"));
    // The export is always there; the roster transfer only while a roster is open.
    EXPECT_TRUE(control<QPushButton>(w, "cmdExportList")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdAddToRoster")->isEnabled());

    // The dialog opens from the add button; its start date defaults to the clock's today.
    click(w, "cmdAddCourse");
    QDialog* add = addDialog(w);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->windowTitle(), QStringLiteral(" Create New Course"));
    EXPECT_EQ(control<QPushButton>(add, "cmdAdd")->text(), QStringLiteral("Create Course"));
    EXPECT_EQ(control<QPushButton>(add, "cmdCancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(control<QPushButton>(add, "cmdLeftStart")->text(), QStringLiteral("<"));
    EXPECT_EQ(control<QPushButton>(add, "cmdRightStart")->text(), QStringLiteral(">"));
    for (const char* name : {"cmbAgency", "cmbCourse", "cmbInstructor"}) {
        control<QComboBox>(add, name);
    }
    EXPECT_EQ(control<QDateEdit>(add, "DTStart")->date(), today);
}

TEST_F(CourseWindows, TheDetailsTabIsRefusedWhileNoRunIsListed) {
    QWidget* w = openCourses();
    // No run exists yet, so the list is empty and the details tab bounces back to the selection
    // tab.
    EXPECT_EQ(runs(w)->rowCount(), 0);
    tabs(w)->setCurrentIndex(1);
    EXPECT_EQ(tabs(w)->currentIndex(), 0);
    // A run inserted after the window opened is listed only once the list rebuilds; one arrow
    // forward and one back return to today with a rebuilt list.
    run(number(today));
    click(w, "cmdRight");
    click(w, "cmdLeft");
    ASSERT_EQ(runs(w)->rowCount(), 1);
    tabs(w)->setCurrentIndex(1);
    EXPECT_EQ(tabs(w)->currentIndex(), 1);
}

TEST_F(CourseWindows, DateModeListsTheRunsOfTheDayLatestStartFirst) {
    const QDate d = today;
    // One run closed before today, one open since two days ago and one starting tomorrow; only the
    // open one is active today.
    run(number(d.addDays(-3)), true, number(d.addDays(-1)));
    run(number(d.addDays(-2)));
    run(number(d.addDays(1)));
    QWidget* w = openCourses();
    EXPECT_EQ(control<QDateEdit>(w, "dtDate")->date(), today);
    EXPECT_EQ(column(runs(w), 0),
              QStringList{d.addDays(-2).toString(QStringLiteral("dd/MM/yyyy"))});
    EXPECT_EQ(column(runs(w), 1), QStringList{"Still Active"});
    EXPECT_EQ(column(runs(w), 2), QStringList{"Open Water"});
    EXPECT_EQ(column(runs(w), 4), QStringList{"Ivo Tran"});
    // Yesterday lists both earlier runs, the one started two days ago first because it started
    // later.
    click(w, "cmdLeft");
    EXPECT_EQ(column(runs(w), 1),
              (QStringList{"Still Active", d.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))}));
    // Two steps forward is tomorrow: the open run and the run starting then, latest start first.
    click(w, "cmdRight");
    click(w, "cmdRight");
    EXPECT_EQ(runs(w)->rowCount(), 2);
    EXPECT_EQ(column(runs(w), 0).first(), d.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
}

// Runs and participants written at another desk reach the open page: it shows what it would
// show read afresh, with the run the user is on still selected.
TEST_F(CourseWindows, ThePageFollowsRunsAndParticipantsAnotherDeskWroteAndKeepsTheRun) {
    const QDate d = today;
    const qint64 first = run(number(d.addDays(-5)));
    const qint64 second = run(number(d.addDays(-3)));
    const qint64 third = run(number(d.addDays(-2)));
    QWidget* w = openCourses();
    ReportList* list = runs(w);
    // The user is on the middle run, which must stay selected through the refresh.
    list->setCurrentId(second);
    ASSERT_EQ(list->rowCount(), 3);
    // Another desk completes the first run yesterday, starts a fourth and adds to the second.
    {
        Db other = db();
        other.exec(QStringLiteral("UPDATE Student_Courses SET closed = -1, date_signedoff = ? "
                                  "WHERE id = ?"),
                   {QVariant::fromValue<qlonglong>(number(d.addDays(-1))), first});
    }
    const qint64 fourth = run(number(d.addDays(-1)));
    const qint64 joined = participant(second, customer("Ana", "Kim"), QStringLiteral("Ana Kim"));
    // A change note naming only the staff table does not re-read the list: the fourth run, already
    // stored, stays unlisted.
    ChangedRows rows;
    rows.byTable[QStringLiteral("staff")] = {third};
    Q_EMIT world.workspace().changes().rowsChanged(rows);
    EXPECT_EQ(list->rowCount(), 3);

    // Naming the run and participant tables re-reads the list: the first run, now completed
    // yesterday, leaves today's list and the fourth joins, for three rows again.
    rows.byTable[QStringLiteral("student_courses")] = {first, fourth};
    rows.byTable[QStringLiteral("student_courses_students")] = {joined};
    Q_EMIT world.workspace().changes().rowsChanged(rows);
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_LT(list->findId(first), 0);
    EXPECT_GE(list->findId(fourth), 0);
    EXPECT_EQ(list->currentId(), second);
    // The count column of the still open second run now includes the new participant.
    EXPECT_EQ(list->text(list->findId(second), 5), QStringLiteral("1"));
    EXPECT_EQ(students(w)->rowCount(), 1);
}

TEST_F(CourseWindows, InstructorModeAndItsRangeButtons) {
    Db d = db();
    SchoolRows rows(d);
    const qint64 kim = rows.staff({.first = QStringLiteral("Kim"), .last = QStringLiteral("Lee")});
    rows.staffAgency(kim, agency, QStringLiteral("K"));
    // A staff member with no agency link, who must not be offered.
    rows.staff({.first = QStringLiteral("No"), .last = QStringLiteral("Agency")});
    run(20250101, true, 20250110, kim);
    run(20250201, false, 99999999, kim);
    QWidget* w = openCourses();
    control<QRadioButton>(w, "optSelectBy(2)")->click();
    // byDate() on the hand-off follows the radio buttons.
    EXPECT_FALSE(handOff()->byDate());
    EXPECT_TRUE(control<QGroupBox>(w, "tabInstructor")->isVisible());
    EXPECT_FALSE(control<QGroupBox>(w, "tabDate")->isVisible());
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbInstructors")),
              (QStringList{"Tran, Ivo", "Lee, Kim"}));
    // Until an instructor is chosen nothing is listed.
    EXPECT_EQ(runs(w)->rowCount(), 0);
    choose(w, "cmbInstructors", QStringLiteral("Lee, Kim"));
    EXPECT_EQ(runs(w)->rowCount(), 2);
    // Only completed runs remain: the closed one, shown by its completion date.
    control<QCheckBox>(w, "chkSelectCompleted")->click();
    EXPECT_EQ(column(runs(w), 1), QStringList{"10/01/2025"});

    auto* start = control<QDateEdit>(w, "DTPicker1");
    auto* end = control<QDateEdit>(w, "DTPicker2");
    // The range defaults to the month up to today. It stays disabled, arrows included, until its
    // checkbox is ticked, and ticking it disables the completed-only box.
    EXPECT_EQ(end->date(), today);
    EXPECT_EQ(start->date(), today.addMonths(-1));
    EXPECT_FALSE(start->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdRight1")->isEnabled());
    control<QCheckBox>(w, "chkSelectDate")->click();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "cmdLeft2")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(w, "chkSelectCompleted")->isEnabled());
    EXPECT_EQ(runs(w)->rowCount(), 0);
    // A one-day range on 10 January 2025 finds the run completed that day; each date change is
    // waited out before the next.
    start->setDate(QDate(2025, 1, 10));
    settle(w);
    end->setDate(QDate(2025, 1, 10));
    settle(w);
    EXPECT_EQ(column(runs(w), 1), QStringList{"10/01/2025"});
    // At equal dates the start cannot pass the end, nor the end the start.
    click(w, "cmdRight1");
    EXPECT_EQ(start->date(), QDate(2025, 1, 10));
    click(w, "cmdLeft2");
    EXPECT_EQ(end->date(), QDate(2025, 1, 10));
    // A typed start after the end is refused and the picker keeps its date.
    start->setDate(QDate(2025, 2, 1));
    settle(w);
    EXPECT_EQ(start->date(), QDate(2025, 1, 10));
    // Moving the end to the 11th first lets the start follow. The range 11 to 11 January then
    // holds no completion, and one step back brings the run back.
    click(w, "cmdRight2");
    click(w, "cmdRight1");
    EXPECT_EQ(start->date(), QDate(2025, 1, 11));
    EXPECT_EQ(runs(w)->rowCount(), 0);
    click(w, "cmdLeft1");
    EXPECT_EQ(runs(w)->rowCount(), 1);
    // Unticking re-enables the completed-only box and disables the range arrows again.
    control<QCheckBox>(w, "chkSelectDate")->click();
    EXPECT_TRUE(control<QCheckBox>(w, "chkSelectCompleted")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdLeft1")->isEnabled());

    control<QRadioButton>(w, "optSelectBy(1)")->click();
    EXPECT_TRUE(handOff()->byDate());
    EXPECT_TRUE(control<QGroupBox>(w, "tabDate")->isVisible());
}

TEST_F(CourseWindows, TheDetailsShowTheRunAndItsParticipants) {
    const qint64 r = run(20250101, true, 20250110);
    const qint64 ana = customer("Ana", "Kim");
    participant(r, ana, QStringLiteral("Ana Kim"), true);
    participant(r, -1, QStringLiteral("Bo Walk-in"));
    // gotoCourse opens the window if needed and lands on the details tab, with the list's date
    // moved to the run's start so the run is listed and selected.
    world.workspace().handOff<CourseHandOff>(QStringLiteral("frmCourses"))->gotoCourse(r);
    QWidget* w = courses();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(tabs(w)->currentIndex(), 1);
    EXPECT_EQ(control<QDateEdit>(w, "dtDate")->date(), QDate(2025, 1, 1));
    EXPECT_EQ(control<QDateEdit>(w, "DTDetailsStart")->date(), QDate(2025, 1, 1));
    EXPECT_EQ(control<QDateEdit>(w, "DTDetailsCompleted")->date(), QDate(2025, 1, 10));
    // A closed run's completion date is editable, and the complete button offers to reopen.
    EXPECT_TRUE(control<QDateEdit>(w, "DTDetailsCompleted")->isEnabled());
    EXPECT_EQ(control<QPushButton>(w, "cmdComplete")->text(), QStringLiteral("Re-Open Course"));
    EXPECT_EQ(control<QComboBox>(w, "cmbInstructorsDetails")->currentText(),
              QStringLiteral("Tran, Ivo"));
    EXPECT_EQ(column(students(w), 1), (QStringList{"Ana Kim", "Bo Walk-in"}));
    // Sign-off shows as Yes or No; the count column counts only the signed-off participant because
    // the run is closed.
    EXPECT_EQ(column(students(w), 2), (QStringList{"Yes", "No"}));
    EXPECT_EQ(column(runs(w), 5), QStringList{"1"});
    // The first row, linked to a customer, carries an icon.
    EXPECT_FALSE(students(w)->icon(0).isNull());
}

TEST_F(CourseWindows, SigningOffWarnsOnAnOpenRunAndTogglesOnAClosedOne) {
    const qint64 r = run(number(today));
    const qint64 ana = customer("Ana", "Kim");
    participant(r, ana, QStringLiteral("Ana Kim"));
    QWidget* w = openCourses();
    tabs(w)->setCurrentIndex(1);
    // Column 2 of the students list is the sign-off; pressing it on an open run only warns.
    press(students(w), 0, 2);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("You can only sign off students when course is closed"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    // signedoff is still 0, which shows as No.
    EXPECT_EQ(count("SELECT signedoff FROM student_courses_students"), 0);

    // The customer record follows the sign-off.
    auto* record = world.workspace().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
    // The customer record lists only courses the customer is signed off on, so it starts empty.
    record->showCustomer(ana);
    auto* courseList =
        control<ReportList>(world.workspace().find(QStringLiteral("frmCustomers")), "courseList");
    EXPECT_EQ(courseList->rowCount(), 0);

    world.workspace().activate(w);
    // Completing stores today's date, which then shows in the run's completion column.
    click(w, "cmdComplete");
    EXPECT_EQ(control<QPushButton>(w, "cmdComplete")->text(), QStringLiteral("Re-Open Course"));
    EXPECT_EQ(column(runs(w), 1), QStringList{today.toString(QStringLiteral("dd/MM/yyyy"))});
    // The number of messages before the press; a toggle on a closed run must add none.
    const size_t shown = world.messages.shown().size();
    press(students(w), 0, 2);
    EXPECT_EQ(world.messages.shown().size(), shown);
    EXPECT_EQ(column(students(w), 2), QStringList{"Yes"});
    // Yes is stored as -1, and the record window, still open, picks the course up with its
    // completion date.
    EXPECT_EQ(count("SELECT signedoff FROM student_courses_students"), -1);
    EXPECT_EQ(column(runs(w), 5), QStringList{"1"});
    ASSERT_EQ(courseList->rowCount(), 1);
    EXPECT_EQ(courseList->text(0, 3), today.toString(QStringLiteral("dd/MM/yyyy")));

    // Re-opened, the customer's course reads "Still Active"; the sign-off stays.
    click(w, "cmdComplete");
    EXPECT_EQ(control<QPushButton>(w, "cmdComplete")->text(), QStringLiteral("Complete Course"));
    EXPECT_FALSE(control<QDateEdit>(w, "DTDetailsCompleted")->isEnabled());
    EXPECT_EQ(count("SELECT signedoff FROM student_courses_students"), -1);
    EXPECT_EQ(courseList->text(0, 3), QStringLiteral("Still Active"));
    // Completed once more, the sign-off is toggled back to No: the count drops to 0 and the course
    // leaves the customer's list.
    click(w, "cmdComplete");
    press(students(w), 0, 2);
    EXPECT_EQ(column(students(w), 2), QStringList{"No"});
    EXPECT_EQ(column(runs(w), 5), QStringList{"0"});
    EXPECT_EQ(courseList->rowCount(), 0);
}

TEST_F(CourseWindows, TheParticipantIconOpensTheCustomerOnlyForALinkedOne) {
    const qint64 r = run(number(today));
    const qint64 ana = customer("Ana", "Kim");
    const qint64 ben = customer("Ben", "Ode");
    participant(r, ana, QStringLiteral("Ana Kim"));
    participant(r, -1, QStringLiteral("Bo Walk-in"));
    QWidget* w = openCourses();
    tabs(w)->setCurrentIndex(1);
    // Six pixels into the first column hits the row's icon; the walk-in row has no customer, so no
    // record opens.
    press(students(w), 1, 0, 6);
    EXPECT_EQ(world.workspace().find(QStringLiteral("frmCustomers")), nullptr);
    // An open record showing another customer is opened afresh on the participant.
    world.workspace()
        .handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))
        ->showCustomer(ben);
    world.workspace().activate(w);
    // The open record switches from ben to ana, and the workspace's current customer follows.
    press(students(w), 0, 0, 6);
    auto* record = dynamic_cast<CustomerRecordHandOff*>(
        world.workspace().find(QStringLiteral("frmCustomers")));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->customerId(), ana);
    EXPECT_EQ(world.workspace().state().CurrentCustomerId, ana);
    // A customer deleted meanwhile opens nothing.
    world.workspace().close(QStringLiteral("frmCustomers"));
    {
        Db d = db();
        d.exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {Db::id(ana)});
    }
    // With the customer row gone the press opens no record.
    press(students(w), 0, 0, 6);
    EXPECT_EQ(world.workspace().find(QStringLiteral("frmCustomers")), nullptr);
}

TEST_F(CourseWindows, StudentsAreAddedByNameAndRemovedKeepingUnsavedDetails) {
    const qint64 r = run(number(today.addDays(-5)));
    participant(r, -1, QStringLiteral("Zed"));
    QWidget* w = openCourses();
    tabs(w)->setCurrentIndex(1);
    auto* start = control<QDateEdit>(w, "DTDetailsStart");
    // The start moves a day back without being saved, to check that adding and removing
    // participants do not reload it.
    click(w, "cmdLeftDetailsStart");
    EXPECT_EQ(start->date(), today.addDays(-6));
    auto* name = control<QLineEdit>(w, "txtStudentName");
    // Names made only of spaces are refused as empty.
    QTest::keyClicks(name, QStringLiteral("   "));
    click(w, "cmdAddStudent");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Please enter a student's name"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    // An accepted name is stored as typed, as a participant with no customer who is not signed
    // off, and the box is cleared.
    name->setText(QStringLiteral("O'Brien 100%"));
    click(w, "cmdAddStudent");
    EXPECT_EQ(name->text(), QString());
    // The list is ordered by name, so the new participant comes before Zed.
    EXPECT_EQ(column(students(w), 1), (QStringList{"O'Brien 100%", "Zed"}));
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students WHERE name = 'O''Brien 100%' "
                    "AND student_id = -1 AND signedoff = 0"),
              1);
    EXPECT_EQ(column(runs(w), 5), QStringList{"2"});
    // The date typed but not saved is still there, and is saved with the details.
    EXPECT_EQ(start->date(), today.addDays(-6));
    // Row 1 is Zed.
    students(w)->setCurrentRow(1);
    click(w, "cmdDeleteSelected");
    EXPECT_EQ(column(students(w), 1), QStringList{"O'Brien 100%"});
    EXPECT_EQ(column(runs(w), 5), QStringList{"1"});
    EXPECT_EQ(start->date(), today.addDays(-6));
    // Save Details writes the picked start, so the edit survived both list changes.
    click(w, "cmdSave");
    EXPECT_EQ(
        count(QStringLiteral("SELECT Date_Started FROM Student_Courses WHERE id = ?"), {Db::id(r)}),
        number(today.addDays(-6)));
}

TEST_F(CourseWindows, AnInstructorNoLongerOfTheAgencySurvivesSaveDetails) {
    qint64 gone = -1;
    {
        Db d = db();
        // A staff member with no agency link.
        gone =
            SchoolRows(d).staff({.first = QStringLiteral("Old"), .last = QStringLiteral("Hand")});
    }
    const qint64 r = run(20250101, true, 20250110, gone);
    world.workspace().handOff<CourseHandOff>(QStringLiteral("frmCourses"))->gotoCourse(r);
    QWidget* w = courses();
    auto* instructors = control<QComboBox>(w, "cmbInstructorsDetails");
    // The combo offers the agency's instructors and appends the run's own instructor when he is
    // not among them, so he can stay selected.
    EXPECT_EQ(entries(instructors), (QStringList{"Tran, Ivo", "Hand, Old"}));
    EXPECT_EQ(instructors->currentText(), QStringLiteral("Hand, Old"));
    // Moving the completion a day forward gives the save something to write; instructor and start
    // go back unchanged.
    click(w, "cmdRightDetailsCompleted");
    click(w, "cmdSave");
    Db d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT Instructor_ID, date_signedoff, Date_Started FROM "
                                         "Student_Courses WHERE id = ?"),
                          {Db::id(r)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), gone);
    EXPECT_EQ(q.value(1).toLongLong(), 20250111);
    EXPECT_EQ(q.value(2).toLongLong(), 20250101);
}

TEST_F(CourseWindows, TheDetailPickersKeepAClosedRunFromEndingBeforeItBegins) {
    const qint64 r = run(20250105, true, 20250106);
    world.workspace().handOff<CourseHandOff>(QStringLiteral("frmCourses"))->gotoCourse(r);
    QWidget* w = courses();
    auto* start = control<QDateEdit>(w, "DTDetailsStart");
    auto* done = control<QDateEdit>(w, "DTDetailsCompleted");
    // The run starts on the 5th and ends on the 6th: the start can reach the 6th but not pass it,
    // and the completion cannot go back before it.
    click(w, "cmdRightDetailsStart");
    EXPECT_EQ(start->date(), QDate(2025, 1, 6));
    click(w, "cmdRightDetailsStart");
    EXPECT_EQ(start->date(), QDate(2025, 1, 6));
    click(w, "cmdLeftDetailsCompleted");
    EXPECT_EQ(done->date(), QDate(2025, 1, 6));
    // Typing into the pickers is held back the same way.
    done->setDate(QDate(2025, 1, 1));
    EXPECT_EQ(done->date(), QDate(2025, 1, 6));
    // The save writes the start the arrows reached.
    click(w, "cmdSave");
    EXPECT_EQ(
        count(QStringLiteral("SELECT Date_Started FROM Student_Courses WHERE id = ?"), {Db::id(r)}),
        20250106);
}

TEST_F(CourseWindows, ARunStartingLaterIsCompletedOnItsStartAndStaysListed) {
    const qint64 r = run(number(today.addDays(10)));
    world.workspace().handOff<CourseHandOff>(QStringLiteral("frmCourses"))->gotoCourse(r);
    QWidget* w = courses();
    EXPECT_EQ(tabs(w)->currentIndex(), 1);
    // The run starts ten days from today, so completing it stores the start as its completion.
    click(w, "cmdComplete");
    EXPECT_EQ(count(QStringLiteral("SELECT date_signedoff FROM Student_Courses WHERE id = ?"),
                    {Db::id(r)}),
              number(today.addDays(10)));
    // Going to it again finds it listed on its start day, so the details tab stays and the run is
    // selected.
    handOff()->gotoCourse(r);
    EXPECT_EQ(tabs(w)->currentIndex(), 1);
    EXPECT_EQ(runs(w)->id(runs(w)->currentRow()), r);
    // A run stored ending before it began is not listed: the selection stays in view.
    const qint64 odd = run(20250110, true, 20250101);
    // This run is not listed on its start day, so gotoCourse stays on the selection tab.
    handOff()->gotoCourse(odd);
    EXPECT_EQ(tabs(w)->currentIndex(), 0);
}

TEST_F(CourseWindows, AStoredDateThatIsNoDateShowsSplitAndSavesUnchanged) {
    // Neither stored value is a valid date.
    const qint64 r = run(20261340, true, 20261399);
    world.workspace().handOff<CourseHandOff>(QStringLiteral("frmCourses"))->gotoCourse(r);
    QWidget* w = courses();
    ASSERT_NE(w, nullptr);
    // Instructor mode lists the run, with each value's digits split into day, month and year as
    // stored.
    control<QRadioButton>(w, "optSelectBy(2)")->click();
    ASSERT_EQ(runs(w)->rowCount(), 1);
    EXPECT_EQ(column(runs(w), 0), QStringList{"40/13/2026"});
    EXPECT_EQ(column(runs(w), 1), QStringList{"99/13/2026"});
    tabs(w)->setCurrentIndex(1);
    // The picker cannot show the stored start and falls back to today.
    EXPECT_EQ(control<QDateEdit>(w, "DTDetailsStart")->date(), today);
    // Saving without touching anything leaves both stored values as they were.
    click(w, "cmdSave");
    Db d = db();
    QSqlQuery q =
        d.query(QStringLiteral("SELECT Date_Started, date_signedoff FROM Student_Courses"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), 20261340);
    EXPECT_EQ(q.value(1).toLongLong(), 20261399);
}

TEST_F(CourseWindows, RemovingARunAsksAndTakesItsRowOnly) {
    const qint64 first = run(number(today.addDays(-1)));
    const qint64 second = run(number(today.addDays(-2)));
    participant(first, -1, QStringLiteral("A"));
    QWidget* w = openCourses();
    ASSERT_EQ(runs(w)->rowCount(), 2);
    // The scripted answer No to the confirmation leaves both runs.
    world.messages.answer(Messages::Answer::No);
    click(w, "cmdRemoveCourse");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to delete the selected course?"));
    EXPECT_EQ(runs(w)->rowCount(), 2);
    world.messages.answer(Messages::Answer::Yes);
    // With Yes, the selected first run, on top as the latest start, is deleted with its
    // participant, and the selection moves to the remaining run.
    click(w, "cmdRemoveCourse");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Course successfully deleted"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    EXPECT_EQ(runs(w)->rowCount(), 1);
    EXPECT_EQ(runs(w)->id(0), second);
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students"), 0);
    EXPECT_EQ(handOff()->selectedCourseRun(), second);
}

TEST_F(CourseWindows, AddToOpenCourseFollowsTheListAndTheWindowClosing) {
    const qint64 ana = customer("Ana", "Kim");
    QWidget* search = world.workspace().show(QStringLiteral("Student_Search"));
    auto* button = control<QPushButton>(search, "cmdAddCourse");
    QWidget* w = openCourses();
    // The search's add-to-course button follows whether the course window has a run selected, and
    // none exists yet.
    EXPECT_FALSE(button->isEnabled());
    const qint64 r = run(number(today));
    // The new run starts today and so is not listed yesterday; the button turns on once today's
    // list shows it.
    click(w, "cmdLeft");
    EXPECT_FALSE(button->isEnabled());
    click(w, "cmdRight");
    EXPECT_TRUE(button->isEnabled());

    // A customer added from the search joins the participants and the count.
    QTest::mouseClick(control<QPushButton>(search, "Command1"), Qt::LeftButton);
    click(search, "cmdAddCourse");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Customer 'Ana Kim' has been added to the open course."));
    EXPECT_EQ(column(students(w), 1), QStringList{"Ana Kim"});
    // Column 4 of the students list holds the linked customer's id.
    EXPECT_EQ(column(students(w), 4), QStringList{QString::number(ana)});
    EXPECT_EQ(column(runs(w), 5), QStringList{"1"});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM student_courses_students WHERE "
                                   "student_courses_id = ?"),
                    {Db::id(r)}),
              1);

    // Closing the course window turns the search's button off.
    click(w, "cmdClose");
    EXPECT_EQ(courses(), nullptr);
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(CourseWindows, AHeldArrowOrATypedDateRebuildsTheListOnceTheDateSettles) {
    // One run per day: each day's list shows a different latest run.
    for (int d = 0; d <= 6; ++d) {
        run(number(today.addDays(d)), true, number(today.addDays(d)));
    }
    QWidget* w = openCourses();
    // Each list rebuild shows up as one model reset.
    QSignalSpy rebuilt(runs(w)->model(), &QAbstractItemModel::modelReset);
    // Five ticks of a held ">", each well inside the pause that ends a burst.
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(control<QPushButton>(w, "cmdRight"), Qt::LeftButton);
    }
    // During the burst at most the first tick has rebuilt the list.
    EXPECT_LE(rebuilt.count(), 1);
    settle(w);
    EXPECT_EQ(rebuilt.count(), 2);  // the first tick at once, then the settled day
    EXPECT_EQ(column(runs(w), 0),
              QStringList{today.addDays(5).toString(QStringLiteral("dd/MM/yyyy"))});
    // The selection follows the rebuilt list to its top row.
    EXPECT_EQ(handOff()->selectedCourseRun(), runs(w)->id(0));

    // A date typed digit by digit passes through dates on its way; only the one it settles on
    // is listed.
    rebuilt.clear();
    auto* picker = control<QDateEdit>(w, "dtDate");
    for (int d : {2, 3, 4}) {
        // Each setDate restarts the settle timer, as a typed digit would.
        picker->setDate(today.addDays(d));
    }
    settle(w);
    // Again one rebuild on the first change and one on the settled date, today plus 4.
    EXPECT_EQ(rebuilt.count(), 2);
    EXPECT_EQ(column(runs(w), 0),
              QStringList{today.addDays(4).toString(QStringLiteral("dd/MM/yyyy"))});
}

TEST_F(CourseWindows, AddToOpenCourseRefusesARunDeletedMeanwhile) {
    customer("Ana", "Kim");
    // doomed starts today and kept yesterday; both are open and listed today, with doomed on top.
    const qint64 kept = run(number(today.addDays(-1)));
    const qint64 doomed = run(number(today));
    QWidget* search = world.workspace().show(QStringLiteral("Student_Search"));
    QWidget* w = openCourses();
    ASSERT_EQ(handOff()->selectedCourseRun(), doomed);  // latest start first
    {
        // Deleted at another window, behind this one's back.
        Db d = db();
        d.exec(QStringLiteral("DELETE FROM Student_Courses WHERE id = ?"), {Db::id(doomed)});
    }
    QTest::mouseClick(control<QPushButton>(search, "Command1"), Qt::LeftButton);
    // The add finds the run gone, warns and writes no participant.
    click(search, "cmdAddCourse");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("The selected course is no longer in the database; the customer was "
                             "not added."));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students"), 0);
    // The list shows what is stored again, and the next add goes to the run shown.
    EXPECT_EQ(runs(w)->rowCount(), 1);
    EXPECT_EQ(handOff()->selectedCourseRun(), kept);
    // The refused add re-read the list, so this add goes to kept.
    click(search, "cmdAddCourse");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM student_courses_students WHERE "
                                   "student_courses_id = ?"),
                    {Db::id(kept)}),
              1);
}

TEST_F(CourseWindows, ShowSelectedCourseLandsOnThatRunsDetails) {
    const qint64 ana = customer("Ana", "Kim");
    const qint64 early = run(20240301, true, 20240320);
    participant(early, ana, QStringLiteral("Ana Kim"), true);
    const qint64 later = run(20250301, true, 20250320);
    // Both runs are closed with ana signed off, so the customer record lists two courses.
    participant(later, ana, QStringLiteral("Ana Kim"), true);
    auto* record = world.workspace().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
    record->showCustomer(ana);
    QWidget* r = world.workspace().find(QStringLiteral("frmCustomers"));
    auto* list = control<ReportList>(r, "courseList");
    ASSERT_EQ(list->rowCount(), 2);
    auto* show = control<QPushButton>(r, "btnShowCourse");
    EXPECT_TRUE(show->isEnabled());
    list->setCurrentRow(list->findId(early));
    // Show Selected Course opens the course window on the run's details, with the list's date
    // moved to its start so the run is selected.
    QTest::mouseClick(show, Qt::LeftButton);
    QWidget* w = courses();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(tabs(w)->currentIndex(), 1);
    EXPECT_EQ(runs(w)->id(runs(w)->currentRow()), early);
    EXPECT_EQ(control<QDateEdit>(w, "dtDate")->date(), QDate(2024, 3, 1));
    EXPECT_EQ(control<QDateEdit>(w, "DTDetailsStart")->date(), QDate(2024, 3, 1));

    // A double click on the other row does the same.
    const QPoint at = list->visualRect(list->model()->index(list->findId(later), 0)).center();
    // The single click selects the row that the double click then opens.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(runs(w)->id(runs(w)->currentRow()), later);
    EXPECT_EQ(control<QDateEdit>(w, "dtDate")->date(), QDate(2025, 3, 1));

    // A run that is gone opens nothing, and leaves no hidden window behind.
    world.workspace().close(QStringLiteral("frmCourses"));
    {
        Db d = db();
        d.exec(QStringLiteral("DELETE FROM Student_Courses WHERE id = ?"), {Db::id(early)});
    }
    list->setCurrentRow(list->findId(early));
    // The gone run opens no window, shown or hidden.
    QTest::mouseClick(show, Qt::LeftButton);
    EXPECT_EQ(courses(), nullptr);
}

TEST_F(CourseWindows, AnEmptyCustomerCourseListShowsNothing) {
    const qint64 ana = customer("Ana", "Kim");
    world.workspace()
        .handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))
        ->showCustomer(ana);
    QWidget* r = world.workspace().find(QStringLiteral("frmCustomers"));
    // With no course listed, the button opens no window.
    QTest::mouseClick(control<QPushButton>(r, "btnShowCourse"), Qt::LeftButton);
    EXPECT_EQ(courses(), nullptr);
}

TEST_F(CourseWindows, ANewCourseIsCreatedAndShown) {
    Db d = db();
    SchoolRows rows(d);
    // A second Reef course, to check the course combo's sort order.
    rows.course(agency, QStringLiteral("Advanced"));
    // An instructor linked to Reef but not on staff must not be offered.
    rows.staff({.first = QStringLiteral("Off"), .last = QStringLiteral("Duty"), .onStaff = false});
    d.exec(QStringLiteral("INSERT INTO staff_agencies (staff_id, agency_id, agency_no) "
                          "SELECT id, ?, 'x' FROM staff WHERE first_name = 'Off'"),
           {Db::id(agency)});
    // An agency with no courses or instructors, plus a hidden agency that must not be offered.
    const qint64 bare = rows.agency(QStringLiteral("Bare"));
    rows.agency(QStringLiteral("Hidden"), false);
    QWidget* w = openCourses();
    // Away from the middle of the main window.
    w->parentWidget()->move(0, 0);
    click(w, "cmdAddCourse");
    QDialog* add = addDialog(w);
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(add->isModal());
    // Centred on course management, not on the main window.
    EXPECT_LE((add->geometry().center() - w->mapToGlobal(w->rect().center())).manhattanLength(),
              4);
    // One at a time.
    click(w, "cmdAddCourse");
    EXPECT_EQ(w->findChildren<QDialog*>(QStringLiteral("frmAddCourse")).size(), 1);
    EXPECT_EQ(entries(control<QComboBox>(add, "cmbAgency")), (QStringList{"Reef", "Bare"}));
    EXPECT_EQ(entries(control<QComboBox>(add, "cmbCourse")),
              (QStringList{"Advanced", "Open Water"}));
    EXPECT_EQ(entries(control<QComboBox>(add, "cmbInstructor")), QStringList{"Tran, Ivo"});

    // An agency with nothing to offer shows one placeholder per combo and refuses the add.
    choose(add, "cmbAgency", QStringLiteral("Bare"));
    EXPECT_EQ(entries(control<QComboBox>(add, "cmbCourse")),
              QStringList{"No courses for this agency"});
    EXPECT_EQ(entries(control<QComboBox>(add, "cmbInstructor")),
              QStringList{"No instructors for this agency"});
    click(add, "cmdAdd");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Please make sure you have selected a course name"));
    // Bare gets a course and is chosen again to reload the combos; still without an instructor,
    // the add is refused with the same message and no run is written.
    rows.course(bare, QStringLiteral("Only Course"));
    choose(add, "cmbAgency", QStringLiteral("Bare"));
    click(add, "cmdAdd");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Please make sure you have selected a course name"));
    EXPECT_EQ(count("SELECT count(*) FROM Student_Courses"), 0);

    choose(add, "cmbAgency", QStringLiteral("Reef"));
    choose(add, "cmbCourse", QStringLiteral("Open Water"));
    // Two steps forward and one back leave the start at tomorrow.
    click(add, "cmdRightStart");
    click(add, "cmdRightStart");
    click(add, "cmdLeftStart");
    click(add, "cmdAdd");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("New course created"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    // The dialog is deleted later, so posted deletions are processed before checking that it is
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(addDialog(w), nullptr);
    ASSERT_EQ(count("SELECT count(*) FROM Student_Courses"), 1);
    QSqlQuery q =
        d.query(QStringLiteral("SELECT Course_ID, Instructor_ID, Date_Started, "
                               "date_signedoff, closed, id FROM Student_Courses"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), course);
    EXPECT_EQ(q.value(1).toLongLong(), ivo);
    EXPECT_EQ(q.value(2).toLongLong(), number(today.addDays(1)));
    // The new run is open, with the 99999999 marker and closed 0.
    EXPECT_EQ(q.value(3).toLongLong(), 99999999);
    EXPECT_EQ(q.value(4).toInt(), 0);
    // The window moves to the new run's details, its list date on the start day.
    EXPECT_EQ(tabs(w)->currentIndex(), 1);
    EXPECT_EQ(control<QDateEdit>(w, "dtDate")->date(), today.addDays(1));
    EXPECT_EQ(runs(w)->id(runs(w)->currentRow()), q.value(5).toLongLong());
}

TEST_F(CourseWindows, WithNoAgencyShownTheDialogShowsBothPlaceholdersAndClosesWithItsOwner) {
    {
        Db d = db();
        // Hiding every agency leaves the dialog's agency combo empty.
        d.exec(QStringLiteral("UPDATE agencies SET show = 0"));
    }
    QWidget* w = openCourses();
    click(w, "cmdAddCourse");
    QDialog* add = addDialog(w);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(control<QComboBox>(add, "cmbAgency")->count(), 0);
    EXPECT_EQ(entries(control<QComboBox>(add, "cmbCourse")),
              QStringList{"No courses for this agency"});
    EXPECT_EQ(entries(control<QComboBox>(add, "cmbInstructor")),
              QStringList{"No instructors for this agency"});
    click(add, "cmdAdd");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Please make sure you have selected a course name"));
    // QPointer turns null once the dialog is deleted; the check passes if it is gone or at least
    // hidden after the window closes.
    QPointer<QDialog> kept(add);
    click(w, "cmdClose");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull() || !kept->isVisible());
}

TEST_F(CourseWindows, ADeletedCourseNameTakesItsRunsOutOfTheListAndTheSearchButtonOff) {
    const qint64 r = run(number(today));
    participant(r, -1, QStringLiteral("Ana Kim"));
    QWidget* search = world.workspace().show(QStringLiteral("Student_Search"));
    auto* button = control<QPushButton>(search, "cmdAddCourse");
    QWidget* w = openCourses();
    ASSERT_EQ(runs(w)->rowCount(), 1);
    EXPECT_TRUE(button->isEnabled());
    QWidget* names = world.workspace().show(QStringLiteral("frmEditCourses"));
    // The course name editor asks two questions before deleting, and both are answered Yes in
    // advance.
    world.messages.answer(Messages::Answer::Yes);
    world.messages.answer(Messages::Answer::Yes);
    click(names, "cmdDelete");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Course successfully deleted"));
    // The deleted name's run leaves the list, its participants leave the details, and the search's
    // add button turns off.
    EXPECT_EQ(runs(w)->rowCount(), 0);
    EXPECT_EQ(students(w)->rowCount(), 0);
    EXPECT_FALSE(button->isEnabled());
    tabs(w)->setCurrentIndex(1);
    EXPECT_EQ(tabs(w)->currentIndex(), 0);
}

TEST_F(CourseWindows, ARunOrParticipantGoneMeanwhileStopsSilently) {
    const qint64 r = run(number(today), true, number(today));
    participant(r, -1, QStringLiteral("Ana Kim"));
    QWidget* w = openCourses();
    ASSERT_EQ(runs(w)->rowCount(), 1);
    {
        // Participant and run rows are deleted behind the window, which still shows them.
        Db d = db();
        d.exec(QStringLiteral("DELETE FROM student_courses_students"));
        d.exec(QStringLiteral("DELETE FROM Student_Courses"));
    }
    world.messages.clear();
    world.messages.answer(Messages::Answer::Yes);
    click(w, "cmdRemoveCourse");
    // Only the question was asked: nothing claims a deletion that did not happen.
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to delete the selected course?"));

    world.messages.clear();
    tabs(w)->setCurrentIndex(1);
    // The details still list the deleted participant; pressing its sign-off changes nothing and
    // says nothing.
    ASSERT_EQ(students(w)->rowCount(), 1);
    press(students(w), 0, 2);
    EXPECT_EQ(column(students(w), 2), QStringList{"No"});
    // A changed start gives the save something to refuse.
    click(w, "cmdLeftDetailsStart");
    // Saved details are the one thing said: what was picked was not stored anywhere.
    click(w, "cmdSave");
    ASSERT_EQ(world.messages.texts(),
              QStringList{QStringLiteral("This course no longer exists: it was deleted at another "
                                         "desk. Your changes were not saved.")});
    world.messages.clear();
    // Complete, add and remove on the gone run say nothing and write no row.
    click(w, "cmdComplete");
    control<QLineEdit>(w, "txtStudentName")->setText(QStringLiteral("Bo"));
    click(w, "cmdAddStudent");
    students(w)->setCurrentRow(0);
    click(w, "cmdDeleteSelected");
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_EQ(count("SELECT count(*) FROM Student_Courses"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students"), 0);
}

TEST_F(CourseWindows, ADatabaseFailureSaysWhatWasNotDoneAndKeepsEveryRow) {
    const qint64 r = run(number(today));
    participant(r, -1, QStringLiteral("Ana Kim"));
    QWidget* w = openCourses();
    tabs(w)->setCurrentIndex(1);
    {
        Db d = db();
        // The triggers abort every participant insert and every run delete.
        d.exec(QStringLiteral("CREATE TRIGGER refuse_add BEFORE INSERT ON "
                              "student_courses_students BEGIN SELECT RAISE(ABORT, 'disk full'); "
                              "END"));
        d.exec(QStringLiteral("CREATE TRIGGER refuse_run BEFORE DELETE ON Student_Courses "
                              "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    auto* name = control<QLineEdit>(w, "txtStudentName");
    name->setText(QStringLiteral("Bo"));
    click(w, "cmdAddStudent");
    // A critical message opens with what was not done; the typed name stays for another try, and
    // the list is unchanged.
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The student could not be added to the course.")));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    // What was typed stays to try again.
    EXPECT_EQ(name->text(), QStringLiteral("Bo"));
    EXPECT_EQ(column(students(w), 1), QStringList{"Ana Kim"});

    tabs(w)->setCurrentIndex(0);
    world.messages.answer(Messages::Answer::Yes);
    // The refused delete keeps the run listed and both its rows stored.
    click(w, "cmdRemoveCourse");
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The course could not be deleted; nothing was changed.")));
    EXPECT_EQ(runs(w)->rowCount(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Student_Courses"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students"), 1);
}

TEST_F(CourseWindows, TheCourseManagementEntryOpensTheWindow) {
    // A main window built on the world's services and the test menu entries, whose course
    // management entry must be enabled and open the window.
    MainWindow main(world.services, world.settings(), world.folder(), TestWorld::entries());
    EXPECT_TRUE(main.action(QStringLiteral("coursemgmt"))->isEnabled());
    main.openEntry(QStringLiteral("coursemgmt"));
    EXPECT_NE(main.workspace().find(QStringLiteral("frmCourses")), nullptr);
}

}  // namespace

namespace {

// Another desk (a connection of its own to the same school) writes to the run while its
// details are open here.
TEST_F(CourseWindows, SavingDetailsOverAnotherDesksChangeNamesItAndKeepsWhatWasPicked) {
    const qint64 r = run(20250105, true, 20250110);
    const qint64 other = run(20250201, true, 20250210);
    world.workspace().handOff<CourseHandOff>(QStringLiteral("frmCourses"))->gotoCourse(r);
    QWidget* w = courses();
    auto* start = control<QDateEdit>(w, "DTDetailsStart");
    // A second Database on the same path stands for the other desk.
    Database desk(world.database().path());
    {
        Db d = desk.open();
        // The other desk moves both dates of the run this window has open.
        d.exec(QStringLiteral("UPDATE Student_Courses SET Date_Started = 20250103, "
                              "date_signedoff = 20250112 WHERE id = ?"),
               {Db::id(r)});
    }
    // This desk moves the start from the 5th it read to the 6th.
    click(w, "cmdRightDetailsStart");
    EXPECT_EQ(start->date(), QDate(2025, 1, 6));
    world.messages.clear();
    // The start changed at both desks, so the save is refused, and the message names the column
    // with its stored value in dd/MM/yyyy.
    click(w, "cmdSave");
    ASSERT_FALSE(world.messages.shown().empty());
    const QString said = world.messages.last()->text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("This course was changed at another desk since "
                                               "you opened it: Date Started. Your changes were "
                                               "not saved.")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Date Started: 03/01/2025"))) << said.toStdString();
    const auto stored = [this](const char* column, qint64 id) {
        return count(QStringLiteral("SELECT %1 FROM Student_Courses WHERE id = ?")
                         .arg(QLatin1String(column)),
                     {Db::id(id)});
    };
    EXPECT_EQ(stored("Date_Started", r), 20250103);
    EXPECT_EQ(start->date(), QDate(2025, 1, 6)) << "what was picked stays";

    // Saved again on purpose: the picked start goes in, the other desk's completion stays.
    click(w, "cmdSave");
    // The second save goes through: only this desk's start is written, the other desk's completion
    // stands and the other run is untouched.
    EXPECT_EQ(stored("Date_Started", r), 20250106);
    EXPECT_EQ(stored("date_signedoff", r), 20250112);
    EXPECT_EQ(stored("Date_Started", other), 20250201);

    // Deleted at the other desk: said, and never made again.
    {
        Db d = desk.open();
        d.exec(QStringLiteral("DELETE FROM Student_Courses WHERE id = ?"), {Db::id(r)});
    }
    click(w, "cmdRightDetailsStart");
    world.messages.clear();
    // A save on the deleted run is refused with its own message, and the run is not inserted
    // again.
    click(w, "cmdSave");
    ASSERT_FALSE(world.messages.shown().empty());
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("This course no longer exists: it was deleted at another desk. "
                             "Your changes were not saved."));
    EXPECT_EQ(count("SELECT count(*) FROM Student_Courses"), 1);
}

}  // namespace
