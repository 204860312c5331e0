/*
 * GoogleTest tests that drive the customer search and customer record windows through a TestWorld
 * workspace. They cover captions, searching, sorting, following another desk's writes, handing
 * customers to a roster or course, saving, locking, conflicts, photos, the dive log and its UDDF
 * export, and the e-mail export from the main window. The CustomerWindows fixture seeds rows
 * through SchoolRows, opens windows by registered name and reads the database directly to check
 * what was written. Dialog answers and chosen files are scripted beforehand through world.messages
 * and world.files, and each test then checks the messages that were shown.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "shell/HandOffs.h"
#include "shell/MainWindow.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "store/SchoolChanges.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "widgets/NavigationBar.h"
#include "widgets/ReportList.h"

namespace {

// Stands in for the trip roster: what the search hands to it is kept.
class FakeRoster : public QWidget, public RosterHandOff {
public:
    // The object name equals the key registered in SetUp, so the workspace's find and close reach
    // this fake under "frmTripList".
    FakeRoster() { setObjectName(QStringLiteral("frmTripList")); }
    // These fixed answers reappear in the triplist row written by the add-to-roster test: dive 77,
    // 3 tanks and the "Fun Diver" role.
    qint64 currentDiveId() const override { return 77; }
    double defaultTanks() const override { return 3; }
    QString defaultRole() const override { return QStringLiteral("Fun Diver"); }
    // Each call appends its flag, so a test can check both how many refreshes happened and with
    // which argument, e.g. one call with false gives {false}.
    void popParticipantList(bool blnLeaveGroup) override { refreshed << blnLeaveGroup; }
    void showTrip(const QString&, const QString&, qint64) override {}
    QList<bool> refreshed;
};

// Stands in for course management, with or without a course run listed.
class FakeCourses : public QWidget, public CourseHandOff {
public:
    FakeCourses() { setObjectName(QStringLiteral("frmCourses")); }
    // Availability is read from the public field on every call, so a test changes it by assigning
    // runs and then asking the search window to update.
    bool hasCourseRuns() const override { return runs; }
    std::optional<qint64> selectedCourseRun() const override {
        // With runs false the selection is empty; otherwise it is whatever runId holds, which
        // stays -1 until a test stores a real run id.
        return runs ? std::optional<qint64>(runId) : std::nullopt;
    }
    // Counted so a test can tell that a successful add refreshes the course window once and a
    // refused duplicate leaves the count unchanged.
    void refreshSelectedCourseRun() override { ++refreshes; }
    void updatePage(int) override {}
    bool byDate() const override { return true; }
    void gotoCourse(qint64) override {}
    bool runs = true;
    qint64 runId = -1;
    int refreshes = 0;
};

// Fixture shared by the window tests: one TestWorld per test, with fake roster and course windows
// and helpers to seed customers, run searches and reach the record window.
class CustomerWindows : public ::testing::Test {
protected:
    // The factories are registered under the real window names, so every show or handOff for
    // "frmTripList" or "frmCourses" in a test builds the fakes above.
    void SetUp() override {
        world.area().show();
        world.workspace().registerWindow(QStringLiteral("frmTripList"),
                                         [](Workspace&) -> QWidget* { return new FakeRoster; });
        world.workspace().registerWindow(QStringLiteral("frmCourses"),
                                         [](Workspace&) -> QWidget* { return new FakeCourses; });
    }
    qint64 add(const char* first, const char* last, const char* born = "19800131",
               const char* country = "Malta") {
        Db db = world.database().open();
        return SchoolRows(db).customer(
            {.first = QString::fromUtf8(first),
             .last = QString::fromUtf8(last),
             .born = born ? QVariant(QString::fromLatin1(born)) : QVariant(),
             .country = QString::fromUtf8(country),
             .email = QString(QString::fromUtf8(first).toLower() + QStringLiteral("@example.com"))});
    }
    // Runs a single-value query and converts it to int; the tests pass count(*) queries to check
    // how many rows a window wrote or removed.
    int count(const char* sql) {
        Db db = world.database().open();
        return db.scalar(QLatin1String(sql)).toInt();
    }
    QWidget* openSearch() { return world.workspace().show(QStringLiteral("Student_Search")); }
    // Both boxes are cleared before typing so text from an earlier search cannot stay behind; with
    // both left empty the search lists every customer, as the sorting test relies on.
    void search(QWidget* window, const QString& first = {}, const QString& last = {}) {
        auto* firstBox = control<QLineEdit>(window, "first_name");
        auto* lastBox = control<QLineEdit>(window, "last_name");
        firstBox->clear();
        lastBox->clear();
        QTest::keyClicks(firstBox, first);
        QTest::keyClicks(lastBox, last);
        QTest::mouseClick(control<QPushButton>(window, "Command1"), Qt::LeftButton);
    }
    // A negative id asks the hand-off for the new-customer form, any other id for that stored
    // customer; the window is then looked up by name because the hand-off only exposes the
    // interface.
    QWidget* openRecord(qint64 id) {
        auto* record =
            world.workspace().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
        id < 0 ? record->showNewCustomer() : record->showCustomer(id);
        return world.workspace().find(QStringLiteral("frmCustomers"));
    }
    QWidget* record() { return world.workspace().find(QStringLiteral("frmCustomers")); }
    // Returns -2 when no record window is open, which keeps that case apart from the -1 an unsaved
    // new customer reports.
    qint64 recordId() {
        auto* r = dynamic_cast<CustomerRecordHandOff*>(record());
        return r ? r->customerId() : -2;
    }
    void click(QWidget* window, const char* button) {
        QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
    }
    // The whole row as stored, every column.
    QVariantList storedRow(qint64 id) {
        Db db = world.database().open();
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM Customers WHERE id = ?"), {Db::id(id)});
        QVariantList values;
        if (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) {
                values << q.value(i);
            }
        }
        return values;
    }
    // Collects one column's texts in display order, so comparing the result checks the sort order
    // as well as the contents.
    static QStringList column(const ReportList* list, int c) {
        QStringList texts;
        for (int i = 0; i < list->rowCount(); ++i) {
            texts << list->text(i, c);
        }
        return texts;
    }
    TestWorld world;
};

// Checks each named control by its type, its caption or its maximum length; opening a new record
// as well as the search puts both windows in the workspace for the lookups.
TEST_F(CustomerWindows, EveryNamedControlIsThereWithItsCaption) {
    const struct {
        const char* window;
        const char* name;
        const char* caption;
    } controls[] = {
        {"Student_Search", "Command1", "Search"},
        {"Student_Search", "cmdAddRoster", "Add To Open Roster"},
        {"Student_Search", "cmdAddCourse", "Add to Open Course"},
        {"Student_Search", "btnViewStudent", "View Selected Customer's Details"},
        {"Student_Search", "btnClose", "Close"},
        {"frmCustomers", "cmdUploadPhoto", "Upload Photo"},
        {"frmCustomers", "cmdPrintLog", "Print Dive Logs"},
        {"frmCustomers", "cmdShowRoster", "Show Roster For Selected Dive"},
        {"frmCustomers", "cmdShowLog", "Show Log For Selected Dive"},
        {"frmCustomers", "cmdExportUddf", "Export Dive Log (UDDF)..."},
        {"frmCustomers", "btnShowCourse", "Show Selected Course in Course Manager"},
        {"frmCustomers", "cmdPrint", "Print Details"},
        {"frmCustomers", "cmdSave", "Save Changes"},
        {"frmCustomers", "cmdDeleteCustomer", "Delete Customer"},
        {"frmCustomers", "cmdClose", "Close"},
    };
    openSearch();
    openRecord(-1);
    for (const auto& c : controls) {
        // Each entry names the window it belongs to, so a control is looked for only in that
        // window.
        QWidget* window = world.workspace().find(QLatin1String(c.window));
        EXPECT_EQ(control<QPushButton>(window, c.name)->text(), QLatin1String(c.caption)) << c.name;
    }
    QWidget* search = world.workspace().find(QStringLiteral("Student_Search"));
    EXPECT_EQ(control<QLineEdit>(search, "first_name")->maxLength(), 100);
    EXPECT_EQ(control<QLineEdit>(search, "last_name")->maxLength(), 100);
    // Looked up without any comparison; only the lookup of the list under that name and type is
    // exercised.
    control<ReportList>(search, "searchList");
    const struct {
        const char* name;
        int maxLength;
    } boxes[] = {{"txtFirstName", 50},     {"txtLastName", 100},          {"txtTelephone", 50},
                 {"txtEmail", 100},        {"txtHotel", 100},             {"txtRoom", 100},
                 {"txtEmergencyName", 100}, {"txtEmergencyTelephone", 50}, {"txtEmergencyEmail", 100}};
    // The record's first name allows 50 characters while the last name allows 100, so the lengths
    // are checked box by box.
    for (const auto& b : boxes) {
        EXPECT_EQ(control<QLineEdit>(record(), b.name)->maxLength(), b.maxLength) << b.name;
    }
    for (const char* name : {"cmbInsurance", "cmbMedical", "cmbAgencyLevel", "cmbTrainingLevel",
                             "cmbCountry", "cmbEmergencyCountry"}) {
        control<QComboBox>(record(), name);
    }
    for (const char* name : {"txtComments", "txtAddress", "txtEmergencyAddress"}) {
        control<QPlainTextEdit>(record(), name);
    }
    control<QDateEdit>(record(), "DTPicker1");
    control<QLabel>(record(), "lblID");
    control<QLabel>(record(), "imgPhoto");
    EXPECT_EQ(control<QCheckBox>(record(), "chkLocked")->text(), QStringLiteral("Locked Text:"));
    auto* tabs = control<QTabWidget>(record(), "TabStrip1");
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i) {
        captions << tabs->tabText(i);
    }
    // The tab order is fixed: later tests address "Dive Log" as index 3 and "Courses Completed" as
    // index 4.
    EXPECT_EQ(captions, (QStringList{"Details", "Contact", "Emergency Contact", "Dive Log",
                                     "Courses Completed"}));
}

// Searches by part of a first name, checks the columns shown for matches, lists everyone after
// clearing, and finds an accented last name from a plain one.
TEST_F(CustomerWindows, SearchListsMatchesWithTheirDatesAndCountries) {
    add("Joanna", "Smith", "19800131", "Malta");
    add("Hannah", "Goldsmith", "19751202", "Egypt");
    add("Pete", "Brown", "20010704", "Fiji");
    add("Ayşe", "Öztürk", nullptr, "Türkiye");
    QWidget* window = openSearch();
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Customer Search"));
    auto* list = control<ReportList>(window, "searchList");
    // "ANN" matches Joanna and Hannah regardless of case but neither Pete nor Ayşe, giving two
    // rows; the first customer added has id 1 and the second id 2.
    search(window, QStringLiteral("ANN"));
    ASSERT_EQ(list->rowCount(), 2);
    // findId turns an id into its row index, so these checks do not depend on the order the
    // matches come back in.
    const int smith = list->findId(1);
    EXPECT_EQ(list->text(smith, 0), QStringLiteral("Smith"));
    // The stored birth date 19800131 is shown day first as 31/01/1980.
    EXPECT_EQ(list->text(smith, 2), QStringLiteral("31/01/1980"));
    EXPECT_EQ(list->text(list->findId(2), 3), QStringLiteral("Egypt"));

    // Ctrl+A then Delete empties the first-name box; Return in the last-name box runs the search
    // without the button, so all four customers come back.
    QTest::keyClick(control<QLineEdit>(window, "first_name"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control<QLineEdit>(window, "first_name"), Qt::Key_Delete);
    QTest::keyClick(control<QLineEdit>(window, "last_name"), Qt::Key_Return);
    EXPECT_EQ(list->rowCount(), 4);
    // A name with accents is found without them, and an unknown birth date shows empty.
    search(window, {}, QStringLiteral("ozt"));
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->text(0, 0), QStringLiteral("Öztürk"));
    EXPECT_EQ(list->text(0, 2), QString());
}

// Another desk's writes reach an open search as announcements: only the rows named are read
// again, in their sorted place, and the customer the user is on stays current.
TEST_F(CustomerWindows, SearchFollowsTheRowsAnotherDeskWroteAndKeepsTheCurrentCustomer) {
    const qint64 adams = add("Ana", "Adams");
    const qint64 baker = add("Ben", "Baker");
    const qint64 cole = add("Cy", "Carr");
    const qint64 diaz = add("Dee", "Diaz");
    const qint64 other = add("Eve", "Young");
    QWidget* window = openSearch();
    // A last name containing "a" matches Adams, Baker, Carr and Diaz; Young has none and stays
    // out.
    search(window, {}, QStringLiteral("a"));
    auto* list = control<ReportList>(window, "searchList");
    // Sorting by last name before the changes lets the checks below see that re-read and new rows
    // land in their sorted place.
    list->clickHeading(0);
    list->setCurrentId(cole);
    ASSERT_EQ(column(list, 0), (QStringList{"Adams", "Baker", "Carr", "Diaz"}));
    qint64 abbot = 0;
    {
        Db db = world.database().open();
        // These writes go straight to the database with no announcement, so the list shows nothing
        // of them until the signal below.
        db.exec(QStringLiteral("UPDATE Customers SET first_name = 'Bea' WHERE id = ?"), {baker});
        db.exec(QStringLiteral("UPDATE Customers SET first_name = 'Zed' WHERE id = ?"), {adams});
        db.exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {diaz});
        db.exec(QStringLiteral("UPDATE Customers SET last_name = 'Yoakam' WHERE id = ?"), {other});
        abbot = SchoolRows(db).customer({.first = QStringLiteral("Al"),
                                         .last = QStringLiteral("Abbot")});
    }
    // The half-typed name parts are not what the list was searched with.
    QTest::keyClicks(control<QLineEdit>(window, "last_name"), QStringLiteral("q"));
    // Only the ids under "customers" are read again: Baker becomes Bea, Diaz leaves, and Abbot and
    // the renamed Yoakam now match "a" and join in last-name order. Adams is named only under
    // other tables, so its row keeps Ana although the database holds Zed.
    ChangedRows rows;
    rows.byTable[QStringLiteral("customers")] = {baker, diaz, abbot, other, 424242};
    rows.byTable[QStringLiteral("staff")] = {adams};
    rows.byTable[QStringLiteral("no_such_table")] = {adams};
    Q_EMIT world.workspace().changes().rowsChanged(rows);
    EXPECT_EQ(column(list, 0), (QStringList{"Abbot", "Adams", "Baker", "Carr", "Yoakam"}));
    EXPECT_EQ(column(list, 1), (QStringList{"Al", "Ana", "Bea", "Cy", "Eve"}));
    // Carr stays the current row although rows were added above it and removed below it.
    EXPECT_EQ(list->currentId(), cole);
    EXPECT_EQ(control<QLineEdit>(window, "last_name")->text(), QStringLiteral("aq"));

    // When the server answers again after it was lost, the whole search is read again: what
    // was announced meanwhile went unheard.
    Q_EMIT world.workspace().changes().back();
    // The whole search runs again with its original "a", not the box's "aq", so Adams now shows
    // Zed while the rows stay ordered by last name.
    EXPECT_EQ(column(list, 1), (QStringList{"Al", "Zed", "Bea", "Cy", "Eve"}));
    EXPECT_EQ(list->currentId(), cole);
    EXPECT_EQ(control<QLineEdit>(window, "last_name")->text(), QStringLiteral("aq"));
}

// Sorts by name and then by birth date, showing that dates order as dates and that a missing date
// stays at the bottom in both directions.
TEST_F(CustomerWindows, HeadingClicksSortDatesAsDatesAndASecondClickReverses) {
    add("Ann", "Zed", "19900315");
    add("Bob", "Adams", "19851201");
    add("Cy", "Moss", "20000101");
    add("Di", "Null", nullptr);
    QWidget* window = openSearch();
    search(window);
    auto* list = control<ReportList>(window, "searchList");
    list->clickHeading(0);
    // Ascending last names give Adams, Moss, Null, Zed.
    EXPECT_EQ(column(list, 0), (QStringList{"Adams", "Moss", "Null", "Zed"}));
    list->clickHeading(2);
    // As text "01/01/2000" would sort first, but as dates 1985, 1990 and 2000 follow in order,
    // with the empty date after them.
    EXPECT_EQ(column(list, 2), (QStringList{"01/12/1985", "15/03/1990", "01/01/2000", ""}));
    list->clickHeading(2);
    // The second click on the same heading reverses the dates, while the empty date still comes
    // last.
    EXPECT_EQ(column(list, 2), (QStringList{"01/01/2000", "15/03/1990", "01/12/1985", ""}));
    EXPECT_EQ(list->sortOrder(), Qt::DescendingOrder);
}

TEST_F(CustomerWindows, ADraggedRowOffersTheCustomer) {
    const qint64 id = add("Ana", "Kim");
    QWidget* window = openSearch();
    search(window);
    // The drag text is "C" followed by the customer id, e.g. id 1 gives "C1".
    EXPECT_EQ(control<ReportList>(window, "searchList")->dragText(0),
              QStringLiteral("C") + QString::number(id));
}

// Viewing opens the record on the selected customer and records that customer in the workspace
// state; a double click swaps customers and a deleted customer opens nothing.
TEST_F(CustomerWindows, ViewingOpensTheRecordOnTheSelectedCustomer) {
    const qint64 ana = add("Ana", "Kim");
    const qint64 ben = add("Ben", "Ode");
    QWidget* window = openSearch();
    search(window);
    auto* list = control<ReportList>(window, "searchList");
    list->setCurrentRow(list->findId(ana));
    click(window, "btnViewStudent");
    ASSERT_NE(record(), nullptr);
    EXPECT_EQ(recordId(), ana);
    EXPECT_EQ(record()->windowTitle(), QStringLiteral(" Viewing Details for Ana Kim"));
    // Viewing also sets the workspace's current customer id and full name.
    EXPECT_EQ(world.workspace().state().CurrentCustomerId, ana);
    EXPECT_EQ(world.workspace().state().CurrentCustomerName, QStringLiteral("Ana Kim"));
    // A double click opens the other one in the same window, afresh.
    control<QCheckBox>(record(), "chkLocked")->click();
    // A single click at the row's centre selects it before the double click at the same point
    // opens it.
    const QPoint at = list->visualRect(list->model()->index(list->findId(ben), 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(recordId(), ben);
    EXPECT_EQ(control<QLineEdit>(record(), "txtFirstName")->text(), QStringLiteral("Ben"));
    EXPECT_TRUE(control<QCheckBox>(record(), "chkLocked")->isChecked());
    EXPECT_NE(world.workspace().find(QStringLiteral("Student_Search")), nullptr);
    // A customer deleted meanwhile opens nothing.
    {
        Db db = world.database().open();
        db.exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {Db::id(ana)});
    }
    // Ana's row is still listed after the delete, but viewing it leaves Ben's record in place.
    list->setCurrentRow(list->findId(ana));
    click(window, "btnViewStudent");
    EXPECT_EQ(recordId(), ben);
}

// The roster button follows whether a roster window is open, and clicking it writes a triplist row
// built from the roster's defaults.
TEST_F(CustomerWindows, AddToOpenRosterFollowsTheRosterOpeningAndClosing) {
    add("Ana", "Kim");
    QWidget* window = openSearch();
    search(window);
    auto* button = control<QPushButton>(window, "cmdAddRoster");
    // No roster window is open yet, so the button starts disabled.
    EXPECT_FALSE(button->isEnabled());
    QWidget* roster = world.workspace().show(QStringLiteral("frmTripList"));
    // Switching between the windows inside the main window sends no application event; the
    // button follows the workspace's announcement.
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    Db db = world.database().open();
    QSqlQuery q = db.query(
        QStringLiteral("SELECT dive_id, name, tanks, role, \"group\", staff_id FROM triplist"));
    ASSERT_TRUE(q.next());
    // The dive id, tank count and role come from FakeRoster's answers; the group and staff columns
    // are checked against the values the add writes.
    EXPECT_EQ(q.value(0).toInt(), 77);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Ana Kim"));
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Fun Diver"));
    EXPECT_EQ(q.value(4).toInt(), 99);
    EXPECT_EQ(q.value(5).toInt(), -1);
    // One refresh with false follows the add.
    EXPECT_EQ(dynamic_cast<FakeRoster*>(roster)->refreshed, (QList<bool>{false}));
    world.workspace().close(QStringLiteral("frmTripList"));
    EXPECT_FALSE(button->isEnabled());
    // A search opened while the roster is open starts enabled.
    world.workspace().close(QStringLiteral("Student_Search"));
    world.workspace().show(QStringLiteral("frmTripList"));
    EXPECT_TRUE(control<QPushButton>(openSearch(), "cmdAddRoster")->isEnabled());
}

// The course button follows whether the course window lists a run, refuses an empty list or a
// customer already on the course, and otherwise adds once.
TEST_F(CustomerWindows, AddToOpenCourseIsEnabledOnlyWhileARunIsListedAndRefusesATwin) {
    add("Ana", "Kim");
    QWidget* window = openSearch();
    auto* button = control<QPushButton>(window, "cmdAddCourse");
    // Disabled before the course window opens, although the fake reports runs by default.
    EXPECT_FALSE(button->isEnabled());
    auto* courses = dynamic_cast<FakeCourses*>(world.workspace().show(QStringLiteral("frmCourses")));
    {
        Db db = world.database().open();
        // A real run is created so the add has a stored run id to link to.
        courses->runId = SchoolRows(db).run({});
    }
    EXPECT_TRUE(button->isEnabled());
    courses->runs = false;
    // The search does not watch the fake's field; updateAddToCourse makes it ask hasCourseRuns
    // again.
    dynamic_cast<CustomerSearchHandOff*>(window)->updateAddToCourse();
    EXPECT_FALSE(button->isEnabled());
    courses->runs = true;
    dynamic_cast<CustomerSearchHandOff*>(window)->updateAddToCourse();
    EXPECT_TRUE(button->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton);  // the list is still empty
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Error: No course was selected in the Course Management window"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);

    search(window);
    // After the search lists Ana the click adds her, says so as information and refreshes the
    // course window once.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Customer 'Ana Kim' has been added to the open course."));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    EXPECT_EQ(courses->refreshes, 1);
    // The second click is refused: still one student_courses_students row and no further refresh.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("This customer is already listed for the selected course."));
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students"), 1);
    EXPECT_EQ(courses->refreshes, 1);
    world.workspace().close(QStringLiteral("frmCourses"));
    // Closing the course window disables the button again.
    EXPECT_FALSE(button->isEnabled());
}

// A new record starts with defaults and refuses save without both names; once saved it shows its
// id and allows every tab.
TEST_F(CustomerWindows, ANewRecordCannotBeSavedWithoutNamesNorShowItsLogAndCourses) {
    QWidget* r = openRecord(-1);
    EXPECT_EQ(r->windowTitle(), QStringLiteral(" Adding New Customer"));
    // The help topic is 16 while adding and 15 once the customer is stored.
    EXPECT_EQ(r->property("helpTopic").toInt(), 16);
    EXPECT_EQ(control<QLabel>(r, "lblID")->text(), QStringLiteral("None"));
    EXPECT_EQ(control<QDateEdit>(r, "DTPicker1")->date(), world.clock.today());
    EXPECT_FALSE(control<QCheckBox>(r, "chkLocked")->isChecked());
    EXPECT_FALSE(control<QPushButton>(r, "cmdDeleteCustomer")->isEnabled());
    EXPECT_EQ(control<QComboBox>(r, "cmbInsurance")->currentText(), QStringLiteral("No"));
    EXPECT_EQ(control<QComboBox>(r, "cmbAgencyLevel")->currentText(), QStringLiteral("none"));
    EXPECT_EQ(control<QComboBox>(r, "cmbTrainingLevel")->currentText(), QStringLiteral("none"));

    auto* tabs = control<QTabWidget>(r, "TabStrip1");
    // The Dive Log and Courses tabs are refused for an unsaved customer, and the current tab stays
    // where it was: 0 here, then 1 below.
    for (int tab : {3, 4}) {
        tabs->setCurrentIndex(tab);
        EXPECT_EQ(tabs->currentIndex(), 0) << tab;
    }
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(4);
    EXPECT_EQ(tabs->currentIndex(), 1);

    QTest::keyClicks(control<QLineEdit>(r, "txtFirstName"), QStringLiteral("Ana"));
    // Three spaces count as no last name, so the save is refused and nothing is stored.
    QTest::keyClicks(control<QLineEdit>(r, "txtLastName"), QStringLiteral("   "));
    click(r, "cmdSave");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Please make sure you have entered a first and last name!"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 0);

    // The box is cleared first so that "Kim" does not follow the earlier spaces.
    control<QLineEdit>(r, "txtLastName")->clear();
    QTest::keyClicks(control<QLineEdit>(r, "txtLastName"), QStringLiteral("Kim"));
    click(r, "cmdSave");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Customer added successfully"));
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 1);
    // After the first save the form turns into the stored customer: both id fields, the title, the
    // delete button, the tabs and the workspace state all follow.
    EXPECT_GT(recordId(), 0);
    EXPECT_EQ(control<QLabel>(r, "lblID")->text(), QString::number(recordId()));
    EXPECT_EQ(control<QLineEdit>(r, "txtID")->text(), QString::number(recordId()));
    EXPECT_EQ(r->windowTitle(), QStringLiteral(" Viewing Details for Ana Kim"));
    EXPECT_EQ(r->property("helpTopic").toInt(), 15);
    EXPECT_TRUE(control<QPushButton>(r, "cmdDeleteCustomer")->isEnabled());
    tabs->setCurrentIndex(3);
    EXPECT_EQ(tabs->currentIndex(), 3);
    EXPECT_EQ(world.workspace().state().CurrentCustomerId, recordId());
}

// Saving in the record updates only that customer's row in an open search: new matches join, edits
// show, and non-matches leave.
TEST_F(CustomerWindows, AChangeToOneRecordChangesOnlyItsRowInTheOpenSearch) {
    const qint64 ana = add("Ana", "Kim");
    add("Anders", "Berg");
    add("Bea", "Cole");
    QWidget* window = openSearch();
    search(window, QStringLiteral("an"));
    auto* list = control<ReportList>(window, "searchList");
    ASSERT_EQ(list->rowCount(), 2);
    // Rows added behind the list's back stay out: a change refreshes its own row only.
    add("Anna", "Quiet");

    // A saved new customer who matches the search joins the list; one who does not, does not.
    QWidget* r = openRecord(-1);
    QTest::keyClicks(control<QLineEdit>(r, "txtFirstName"), QStringLiteral("Danae"));
    QTest::keyClicks(control<QLineEdit>(r, "txtLastName"), QStringLiteral("Rhodes"));
    click(r, "cmdSave");
    EXPECT_EQ(list->rowCount(), 3);
    EXPECT_GE(list->findId(recordId()), 0);
    openRecord(-1);
    QTest::keyClicks(control<QLineEdit>(record(), "txtFirstName"), QStringLiteral("Zoe"));
    QTest::keyClicks(control<QLineEdit>(record(), "txtLastName"), QStringLiteral("Yu"));
    click(record(), "cmdSave");
    EXPECT_EQ(list->rowCount(), 3);

    // An edited customer changes, and leaves when she no longer matches.
    r = openRecord(ana);
    // Unlocking comes first because a stored record opens locked.
    control<QCheckBox>(r, "chkLocked")->click();
    control<QLineEdit>(r, "txtLastName")->setText(QStringLiteral("Kimura"));
    click(r, "cmdSave");
    // The edited last name shows in the same row without a new search.
    EXPECT_EQ(list->text(list->findId(ana), 0), QStringLiteral("Kimura"));
    // "Bo" no longer contains "an", so Ana's row leaves and two rows remain.
    control<QLineEdit>(r, "txtFirstName")->setText(QStringLiteral("Bo"));
    click(r, "cmdSave");
    EXPECT_EQ(list->findId(ana), -1);
    EXPECT_EQ(list->rowCount(), 2);
    // Closing changes nothing more.
    click(r, "cmdClose");
    EXPECT_EQ(list->rowCount(), 2);
}

// A stored customer opens locked except hotel and room; unlocking opens the rest for editing, and
// a save writes the edits while leaving untouched fields as stored.
TEST_F(CustomerWindows, AStoredRecordOpensLockedExceptHotelAndRoom) {
    const qint64 id = add("Ana", "Kim");
    QWidget* r = openRecord(id);
    EXPECT_TRUE(control<QCheckBox>(r, "chkLocked")->isChecked());
    EXPECT_TRUE(control<QLineEdit>(r, "txtFirstName")->isReadOnly());
    EXPECT_TRUE(control<QPlainTextEdit>(r, "txtAddress")->isReadOnly());
    EXPECT_FALSE(control<QComboBox>(r, "cmbCountry")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(r, "cmdUploadPhoto")->isEnabled());
    // Hotel and room stay editable even while the record is locked.
    EXPECT_FALSE(control<QLineEdit>(r, "txtHotel")->isReadOnly());
    EXPECT_FALSE(control<QLineEdit>(r, "txtRoom")->isReadOnly());
    EXPECT_EQ(control<QComboBox>(r, "cmbCountry")->currentText(), QStringLiteral("Malta"));
    EXPECT_EQ(control<QDateEdit>(r, "DTPicker1")->date(), QDate(1980, 1, 31));

    control<QCheckBox>(r, "chkLocked")->click();
    EXPECT_FALSE(control<QLineEdit>(r, "txtFirstName")->isReadOnly());
    EXPECT_TRUE(control<QPushButton>(r, "cmdUploadPhoto")->isEnabled());
    control<QLineEdit>(r, "txtFirstName")->setText(QStringLiteral("Anna"));
    control<QComboBox>(r, "cmbMedical")->setCurrentText(QStringLiteral("Yes"));
    control<QLineEdit>(r, "txtHotel")->setText(QStringLiteral("Reef Inn"));
    click(r, "cmdSave");
    // A successful save of an existing customer shows no message at all, unlike adding a new one.
    EXPECT_TRUE(world.messages.shown().empty());
    Db db = world.database().open();
    QSqlQuery q = db.query(
        QStringLiteral("SELECT first_name, medical, hotel, country, Date_of_Birth FROM Customers"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Anna"));
    // The "Yes" chosen in the medical box is stored as -1.
    EXPECT_EQ(q.value(1).toInt(), -1);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Reef Inn"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Malta"));
    // The untouched birth date is written back in its stored YYYYMMDD form.
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("19800131"));
}

// Stored values the form might not reproduce on its own, such as null, empty, pre-1900 or invalid
// dates, a lowercase or unlisted country, and CRLF, trailing or LF-only line breaks, must survive
// an unchanged save exactly.
TEST_F(CustomerWindows, SavingAnUnchangedRecordChangesNoStoredValue) {
    const struct {
        const char* what;
        QVariant born;
        const char* country;
        const char* address;
    } cases[] = {
        {"unknown date", QVariant(), "Malta", "1 Harbour Road\r\nValletta"},
        {"empty date", QStringLiteral(""), "Malta", ""},
        {"date before 1900", QStringLiteral("18850704"), "Malta", "a\r\nb\r\n"},
        {"date that is no date", QStringLiteral("19801340"), "malta", "line\nfeed only"},
        {"unlisted country", QStringLiteral("19800131"), "Atlantis", "x"},
    };
    for (const auto& c : cases) {
        qint64 id = -1;
        {
            Db db = world.database().open();
            id = SchoolRows(db).customer({.born = c.born,
                                          .country = QString::fromUtf8(c.country),
                                          .address = QString::fromUtf8(c.address)});
            // Comments, medical and training level are written directly, so they reach the row
            // without passing through the form.
            db.exec(QStringLiteral("UPDATE Customers SET comments = ?, medical = 1, "
                                   "traininglevel = 4711 WHERE id = ?"),
                    {QStringLiteral("one\r\ntwo"), Db::id(id)});
        }
        // The snapshot is taken before the record opens, so a write caused by opening or by saving
        // shows up as a difference.
        const QVariantList before = storedRow(id);
        QWidget* r = openRecord(id);
        control<QCheckBox>(r, "chkLocked")->click();
        click(r, "cmdSave");
        EXPECT_EQ(storedRow(id), before) << c.what;
        EXPECT_TRUE(world.messages.shown().empty()) << c.what;
    }
}

// Sets the earliest date, 1 January 1880, saves it as 18800101, then clears the date and checks
// that the next save stores NULL.
TEST_F(CustomerWindows, ADateOfBirthCanBeClearedAndGoesBackTo1880) {
    const qint64 id = add("Ana", "Kim");
    QWidget* r = openRecord(id);
    control<QCheckBox>(r, "chkLocked")->click();
    auto* picker = control<QDateEdit>(r, "DTPicker1");
    picker->setDate(QDate(1880, 1, 1));
    EXPECT_EQ(picker->date(), QDate(1880, 1, 1));
    click(r, "cmdSave");
    // Index 3 of the stored row is the birth date.
    EXPECT_EQ(storedRow(id)[3].toString(), QStringLiteral("18800101"));
    QTest::mouseClick(control<QToolButton>(r, "cmdClearBirthDate"), Qt::LeftButton);
    // The clear button leaves the picker's text empty.
    EXPECT_EQ(picker->text().trimmed(), QString());
    click(r, "cmdSave");
    EXPECT_TRUE(storedRow(id)[3].isNull());
}

// Deleting asks first; declining keeps the customer, and confirming deletes it, keeps the linked
// dive and course rows with -1 ids, closes the record and empties the search.
TEST_F(CustomerWindows, DeletingAsksThenUnlinksAndClosesAndLeavesTheSearch) {
    const qint64 id = add("Ana", "Kim");
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        // A logged dive and a signed-off run are linked so the delete has rows to unlink.
        rows.loggedDive({.customer = id});
        rows.signedOffRun({.customer = id});
    }
    QWidget* window = openSearch();
    search(window);
    QWidget* r = openRecord(id);
    // The queued No answers the first question, so nothing is deleted.
    world.messages.answer(Messages::Answer::No);
    click(r, "cmdDeleteCustomer");
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 1);

    world.messages.answer(Messages::Answer::Yes);
    click(r, "cmdDeleteCustomer");
    const auto& shown = world.messages.shown();
    // Three messages: the declined question, the confirmed question and the confirmation.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, QStringLiteral("Are you sure you wish to delete this customer?"));
    EXPECT_EQ(shown[1].title, QStringLiteral("Delete Customer?"));
    EXPECT_EQ(shown[2].text, QStringLiteral("Customer Successfully Deleted"));
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 0);
    // The triplist row survives with -1 as its diver id and keeps the customer's name.
    EXPECT_EQ(count("SELECT count(*) FROM triplist WHERE diver_id = -1 AND name = 'Ana Kim'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students WHERE student_id = -1"), 1);
    EXPECT_EQ(record(), nullptr);
    EXPECT_EQ(control<ReportList>(window, "searchList")->rowCount(), 0);
}

// An unsaved record asks before closing and before switching to another customer; a stored,
// unchanged record closes at once.
TEST_F(CustomerWindows, ClosingAnUnsavedRecordAsksFirst) {
    QWidget* r = openRecord(-1);
    world.messages.answer(Messages::Answer::No);
    click(r, "cmdClose");
    // Declining keeps the same window open.
    EXPECT_EQ(record(), r);
    // Another customer chosen meanwhile asks the same question first.
    world.messages.answer(Messages::Answer::No);
    dynamic_cast<CustomerRecordHandOff*>(r)->showCustomer(add("Ben", "Ode"));
    // Declining the question about switching keeps the unsaved new form, whose id is still -1.
    EXPECT_EQ(recordId(), -1);
    world.messages.answer(Messages::Answer::Yes);
    click(r, "cmdClose");
    EXPECT_EQ(record(), nullptr);
    EXPECT_EQ(
        world.messages.last()->text,
        QStringLiteral("Are you sure you wish to close the window without saving your changes?"));
    // A saved record closes without a question.
    QWidget* saved = openRecord(add("Ana", "Kim"));
    // Counting messages before the click shows that closing a saved record asks nothing.
    const size_t before = world.messages.shown().size();
    click(saved, "cmdClose");
    EXPECT_EQ(world.messages.shown().size(), before);
    EXPECT_EQ(record(), nullptr);
}

// Saves a solid-colour image of the given size and format under the test folder and returns its
// path.
QString savePicture(TestWorld& world, const char* name, QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = world.path(QLatin1String(name));
    image.save(path, format);
    return path;
}

// Each upload is fitted into the photo frame, centred, and its path stored; a file that is no
// picture is refused and the earlier picture stays.
TEST_F(CustomerWindows, PhotosAreFittedToTheFrameAndStored) {
    const qint64 id = add("Ana", "Kim");
    QWidget* r = openRecord(id);
    control<QCheckBox>(r, "chkLocked")->click();
    auto* photo = control<QLabel>(r, "imgPhoto");

    const struct {
        const char* file;
        QSize size;
        // At 15 twips per pixel the frame is 145 high and 121 wide: 600x800 gives height 145 and
        // width 108.75, rounded to 109; 800x400 gives width 121 and height 60.5, rounded to 61.
        QSize shown;  // 2175 twips high for a portrait, 1815 wide otherwise
    } cases[] = {
        {"portrait.jpg", QSize(600, 800), QSize(109, 145)},
        {"square.jpg", QSize(500, 500), QSize(121, 121)},
        {"landscape.jpg", QSize(800, 400), QSize(121, 61)},
    };
    for (const auto& c : cases) {
        const QString path = savePicture(world, c.file, c.size, "JPG");
        world.files.choose(path);
        click(r, "cmdUploadPhoto");
        EXPECT_EQ(photo->size(), c.shown) << c.file;
        const QRect frame = control<QWidget>(r, "fraPhoto")->rect();
        // Within one pixel, because fitted sizes are rounded.
        EXPECT_NEAR(photo->geometry().center().x(), frame.center().x(), 1) << c.file;
        EXPECT_NEAR(photo->geometry().center().y(), frame.center().y(), 1) << c.file;
        Db db = world.database().open();
        // The filename column holds the path of the last file chosen; each case overwrites it.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT filename FROM Customers")).toString(), path);
    }
    // The filter is a description and a pattern list joined by a vertical bar.
    EXPECT_EQ(world.files.filters().first(),
              QStringLiteral("Image files (*.jpg, *.gif)|*.jpg;*.gif"));
    EXPECT_TRUE(world.messages.shown().empty());

    // A file that is no picture is refused and the picture shown stays.
    const QSize before = photo->size();
    world.files.choose(world.writeFile(QStringLiteral("notes.jpg"), "just some text"));
    click(r, "cmdUploadPhoto");
    EXPECT_EQ(
        world.messages.last()->text,
        QStringLiteral("Error uploading image, please check that the image is not corrupted"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    // The refused file leaves the shown size and the stored filename from the landscape picture.
    EXPECT_EQ(photo->size(), before);
    Db db = world.database().open();
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT filename FROM Customers"))
                    .toString()
                    .endsWith(QStringLiteral("landscape.jpg")));
}

// A file over 20 MB is refused before it is read; a large valid picture is shown fitted and stored
// byte for byte.
TEST_F(CustomerWindows, AHugeFileIsRefusedUnreadAndALargePhotoIsStoredAsChosen) {
    const qint64 id = add("Ana", "Kim");
    QWidget* r = openRecord(id);
    control<QCheckBox>(r, "chkLocked")->click();
    // 21 MB: refused before a byte of it is read (the file is sparse, so it reads as zeros).
    QFile huge(world.path(QStringLiteral("huge.jpg")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("\xff\xd8\xff\xe0");
    // 21 × 1024 × 1024 = 22,020,096 bytes, above the limit named in the message; only four bytes
    // were ever written.
    ASSERT_TRUE(huge.resize(21LL * 1024 * 1024));
    huge.close();
    world.files.choose(huge.fileName());
    click(r, "cmdUploadPhoto");
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("larger than 20 MB")));
    // The refused file leaves the photo column empty.
    EXPECT_EQ(count("SELECT count(*) FROM Customers WHERE photo IS NOT NULL"), 0);

    // A valid photo of 12 megapixels is shown fitted, and stored byte for byte as the file is.
    const QString big = savePicture(world, "big.jpg", QSize(4000, 3000), "JPG");
    world.files.choose(big);
    const size_t before = world.messages.shown().size();
    click(r, "cmdUploadPhoto");
    EXPECT_EQ(world.messages.shown().size(), before);
    // 4000x3000 is wider than high, so the width is 121 and the height 3000 × 121 / 4000 = 90.75,
    // rounded to 91.
    EXPECT_EQ(control<QLabel>(r, "imgPhoto")->size(), QSize(121, 91));
    QFile chosen(big);
    ASSERT_TRUE(chosen.open(QIODevice::ReadOnly));
    Db db = world.database().open();
    // The stored bytes equal the file's, so the upload stores the file itself rather than the
    // scaled picture.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT photo FROM Customers")).toByteArray(),
              chosen.readAll());
}

// A photo already stored shows as soon as the record opens.
TEST_F(CustomerWindows, AStoredPhotoShowsWhenTheRecordOpens) {
    const qint64 id = add("Ana", "Kim");
    const QString path = savePicture(world, "p.jpg", QSize(300, 400), "JPG");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    {
        Db db = world.database().open();
        db.exec(QStringLiteral("UPDATE Customers SET photo = ?, filename = ?"),
                {file.readAll(), path});
    }
    QWidget* r = openRecord(id);
    // 300x400 is portrait, so its height fills the 145-pixel frame.
    EXPECT_EQ(control<QLabel>(r, "imgPhoto")->height(), 145);
    EXPECT_FALSE(control<QLabel>(r, "imgPhoto")->pixmap().isNull());
}

// A new customer cannot take a photo; the file dialog is never opened.
TEST_F(CustomerWindows, UploadingBeforeTheFirstSaveIsRefused) {
    QWidget* r = openRecord(-1);
    click(r, "cmdUploadPhoto");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Please save changes before uploading a customer photo"));
    EXPECT_EQ(world.files.asked(), 0);
}

// The dive log row shows the stored depth with a foot suffix when the measurement setting is
// imperial, and a blank time in gives "0 mins".
TEST_F(CustomerWindows, TheDiveLogShowsDurationsAndDepthsInTheUnitsSet) {
    const qint64 id = add("Ana", "Kim");
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        rows.loggedDive({.tripType = 2,
                         .sites = {rows.site(QStringLiteral("Blue Hole")), -1, -1, -1},
                         .customer = id,
                         .timeIn = QStringLiteral("  :  "),
                         .timeOut = QStringLiteral("10:00"),
                         .maxDepth = 60});
    }
    world.settings().setMeasurement(QStringLiteral("imperial"));
    QWidget* r = openRecord(id);
    auto* log = control<ReportList>(r, "lstLog");
    ASSERT_EQ(log->rowCount(), 1);
    EXPECT_EQ(log->row(0).texts,
              (QStringList{QStringLiteral("02/01/2026"), QStringLiteral("1"), QStringLiteral("AM"),
                           QStringLiteral("Blue Hole"), QStringLiteral("0 mins"),
                           QStringLiteral("60 ft"), QStringLiteral("2")}));
}

// Export is disabled with no dives. Cancelling shows nothing, a bare name gains ".uddf" and
// reports the dive count, and a missing folder is reported without writing.
TEST_F(CustomerWindows, TheDiveLogGoesToAUddfFileTheUserNames) {
    const qint64 empty = add("Bo", "Lund");
    QWidget* r = openRecord(empty);
    EXPECT_FALSE(control<QPushButton>(r, "cmdExportUddf")->isEnabled());
    const qint64 id = add("Ana", "Kim");
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        const auto dive = rows.loggedDive({.customer = id});
        rows.logAnotherDive(dive.entry, 2, QStringLiteral("11:00"), QStringLiteral("11:30"), 12);
    }
    r = openRecord(id);
    auto* button = control<QPushButton>(r, "cmdExportUddf");
    ASSERT_TRUE(button->isEnabled());

    // Cancelling the file dialog writes nothing and shows no message.
    world.files.cancel();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(world.messages.shown().empty());

    // A name without a suffix gets ".uddf".
    world.files.choose(world.path(QStringLiteral("ana")));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(world.files.filters().last(), QStringLiteral("UDDF files (*.uddf)|*.uddf"));
    const QString file = world.path(QStringLiteral("ana.uddf"));
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    // Two dives are counted: the one logged by loggedDive and the one added by logAnotherDive.
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("The dive log of Ana Kim was exported to ") + file +
                  QStringLiteral(": 2 dives."));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("<uddf"));

    // A folder that is not there: said in words, nothing written.
    world.files.choose(world.path(QStringLiteral("gone/ana.uddf")));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("does not exist")));
    EXPECT_FALSE(QFile::exists(world.path(QStringLiteral("gone/ana.uddf"))));
}

// Builds a full MainWindow on the world's services and fills its navigation bar, so the e-mail
// export can be started from an entry, the bar or an action.
class EmailExportFromMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        main = std::make_unique<MainWindow>(world.services, world.settings(), world.folder(),
                                            TestWorld::entries());
        main->fillNavigationBar();
    }
    // A file that cannot be opened reads as "<missing>", which keeps a missing export apart from
    // an empty one.
    QByteArray exported() {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    TestWorld world;
    std::unique_ptr<MainWindow> main;
    QString path = world.path(QStringLiteral("emails.txt"));
};

// The export is started three ways and always writes one line per customer; a cancelled dialog
// writes nothing.
TEST_F(EmailExportFromMainWindow, WritesEveryAddressAndSaysWhere) {
    world.files.cancel();
    main->openEntry(QStringLiteral("Emails"));
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(world.files.filters().first(), QStringLiteral("Text Files (*.txt)|*.txt"));

    world.files.choose(path);
    main->navigationBar()->click(QStringLiteral("Emails"));
    // With no customers the file is written empty and success is still reported.
    EXPECT_EQ(exported(), QByteArray());
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Emails successfully exported to ") + path);
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);

    {
        Db db = world.database().open();
        db.exec(
            QStringLiteral("INSERT INTO Customers (first_name, email_address) VALUES "
                           "('A', 'a@x.org'), ('B', NULL), ('C', 'c@y.org')"));
    }
    // Run twice to show the export replaces the file rather than appending. Each address is
    // followed by a comma and CRLF, and the customer with no address gives an empty line.
    for (int i = 0; i < 2; ++i) {
        world.files.choose(path);
        main->action(QStringLiteral("Emails"))->trigger();
        EXPECT_EQ(exported(), QByteArray("a@x.org,\r\n,\r\nc@y.org,\r\n"));
    }
}

// The message starts with what was not done, then a blank line and the path, and names the path
// only once.
TEST_F(EmailExportFromMainWindow, AFileThatCannotBeWrittenIsSaidClearly) {
    const QString unwritable = world.path(QStringLiteral("no/such/folder/emails.txt"));
    world.files.choose(unwritable);
    main->openEntry(QStringLiteral("Emails"));
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    // What was not done, then why, naming the file once.
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The e-mail addresses could not be exported.\n\n") + unwritable))
        << world.messages.last()->text.toStdString();
    EXPECT_EQ(world.messages.last()->text.count(unwritable), 1);
}

// "Add" replaces the customer shown in the record window with an empty new-customer form; "Search"
// opens the search window.
TEST_F(EmailExportFromMainWindow, AddCustomerOpensAnEmptyRecord) {
    main->show();
    Db db = world.database().open();
    const qint64 ana = SchoolRows(db).customer();
    main->workspace().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))->showCustomer(ana);
    main->openEntry(QStringLiteral("Add"));
    QWidget* record = main->workspace().find(QStringLiteral("frmCustomers"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(dynamic_cast<CustomerRecordHandOff*>(record)->customerId(), -1);
    EXPECT_EQ(record->windowTitle(), QStringLiteral(" Adding New Customer"));
    EXPECT_EQ(control<QLineEdit>(record, "txtFirstName")->text(), QString());
    main->openEntry(QStringLiteral("Search"));
    EXPECT_NE(main->workspace().find(QStringLiteral("Student_Search")), nullptr);
}

}  // namespace

namespace {

// Another desk (here a connection of its own to the same school) writes to the customer
// while the record is open at this one.
TEST_F(CustomerWindows, ASaveNamesWhatAnotherDeskChangedAndKeepsWhatWasTyped) {
    const qint64 ana = add("Ana", "Kim");
    add("Ben", "Ode");
    QWidget* w = openRecord(ana);
    control<QCheckBox>(w, "chkLocked")->click();
    // A Database of its own on the same file gives a second connection, standing for the other
    // desk.
    Database desk(world.database().path());
    {
        Db other = desk.open();
        other.exec(QStringLiteral("UPDATE Customers SET telephone = '555-1000', hotel = 'Sea "
                                  "View' WHERE id = ?"),
                   {Db::id(ana)});
    }
    auto* telephone = control<QLineEdit>(w, "txtTelephone");
    telephone->clear();
    QTest::keyClicks(telephone, QStringLiteral("555-2000"));
    auto* room = control<QLineEdit>(w, "txtRoom");
    QTest::keyClicks(room, QStringLiteral("12"));
    click(w, "cmdSave");
    const QString said = world.messages.last()->text;
    // Only Telephone is named: it was changed at both desks, while the hotel was changed only at
    // the other one and the room only here.
    EXPECT_TRUE(said.startsWith(QStringLiteral("This customer was changed at another desk since "
                                               "you opened it: Telephone. Your changes were not "
                                               "saved.")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Telephone: 555-1000"))) << said.toStdString();
    Db db = world.database().open();
    const auto column = [&db, ana](const char* name) {
        return db.scalar(QStringLiteral("SELECT %1 FROM Customers WHERE id = ?")
                             .arg(QLatin1String(name)),
                         {Db::id(ana)})
            .toString();
    };
    EXPECT_EQ(column("telephone"), QStringLiteral("555-1000"));
    EXPECT_TRUE(column("room").isEmpty()) << "nothing of the save was written";
    EXPECT_EQ(telephone->text(), QStringLiteral("555-2000")) << "what was typed stays";

    // Saved again on purpose: the typed values go in, the other desk's hotel stays.
    click(w, "cmdSave");
    EXPECT_EQ(column("telephone"), QStringLiteral("555-2000"));
    EXPECT_EQ(column("room"), QStringLiteral("12"));
    EXPECT_EQ(column("hotel"), QStringLiteral("Sea View"));

    // Deleted at the other desk: saving says so and never makes the customer again.
    {
        Db other = desk.open();
        other.exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {Db::id(ana)});
    }
    QTest::keyClicks(room, QStringLiteral("3"));
    click(w, "cmdSave");
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("This customer no longer exists")));
    // Only Ben is left, so the save did not insert Ana again.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Customers")).toInt(), 1);
}

}  // namespace
