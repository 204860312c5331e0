/*
 * Drives the agency and course-name catalogue windows through their widgets against a test
 * database, checking captions, add and edit modes, the rows stored and the messages shown. Each
 * test seeds rows through SchoolRows in a block of its own, then opens windows by menu key through
 * the workspace and clicks, types and chooses with QTest. Messages shown, and the Yes/No answers
 * scripted ahead of them, are read from world.messages. Course management is replaced by
 * FakeCourses, registered in SetUp under "frmCourses", so tests can see which refreshes the
 * catalogue asked of it. Tests close a window and open it again to start it afresh.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include "shell/HandOffs.h"
#include "shell/MainWindow.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"

namespace {

// Stands in for course management: what the catalogue asks of it is kept.
class FakeCourses : public QWidget, public CourseHandOff {
public:
    // The object name matches the key registered in SetUp, so the workspace finds this widget as
    // course management.
    FakeCourses() { setObjectName(QStringLiteral("frmCourses")); }
    bool hasCourseRuns() const override { return false; }
    std::optional<qint64> selectedCourseRun() const override { return std::nullopt; }
    void refreshSelectedCourseRun() override {}
    // Records each search type asked for, in order; the refresh test expects exactly one entry, 2,
    // after a course name is deleted while dateMode is false.
    void updatePage(int intSearchType) override { pages << intSearchType; }
    bool byDate() const override { return dateMode; }
    void gotoCourse(qint64) override {}
    // Returned by byDate; tests switch it off before acting to see which page refresh follows.
    bool dateMode = true;
    QList<int> pages;
};

// Collects every item text in list order, empty ones included, so tests can compare a combo's
// whole contents and order at once.
QStringList entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
    }
    return texts;
}

class CatalogueWindows : public ::testing::Test {
protected:
    // Registers the fake before any test runs, so that show, find and handOff for "frmCourses" all
    // yield a FakeCourses; the refresh test relies on this when it casts the shown widget.
    void SetUp() override {
        world.area().show();
        world.workspace().registerWindow(QStringLiteral("frmCourses"),
                                         [](Workspace&) -> QWidget* { return new FakeCourses; });
    }
    // Each call opens a fresh Db handle; tests keep it in a block so it is released before the
    // windows work on the data.
    Db db() { return world.database().open(); }
    // Returns the first column of the first result row as an int, which suits "SELECT count(*)"
    // and single-value queries.
    int count(const QString& sql, const QVariantList& values = {}) {
        Db d = db();
        return d.scalar(sql, values).toInt();
    }
    int count(const char* sql) { return count(QLatin1String(sql)); }
    // Runs the menu entry's opener, then looks the window up by object name: "frmAgencies" for
    // "agencyedit" and "frmEditCourses" for any other key, so a refused opening yields nullptr.
    QWidget* open(const char* key) {
        TestWorld::entries().entry(QLatin1String(key))->opener(world.workspace());
        return world.workspace().find(QLatin1String(key) == QLatin1String("agencyedit")
                                          ? QStringLiteral("frmAgencies")
                                          : QStringLiteral("frmEditCourses"));
    }
    void click(QWidget* window, const char* name) {
        QTest::mouseClick(control<QPushButton>(window, name), Qt::LeftButton);
    }
    // Chooses an entry as the user does, with the signal a click sends.
    void choose(QWidget* window, const char* combo, const QString& text) {
        auto* box = control<QComboBox>(window, combo);
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
    }
    // Clears first so the typed text replaces what is shown; keyClicks sends real key events, so
    // editing signals and maxLength apply as they do for a user.
    void type(QWidget* window, const char* box, const QString& text) {
        auto* edit = control<QLineEdit>(window, box);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QStringList texts() { return world.messages.texts(); }
    TestWorld world;
};

// Checks every button caption, both window titles, the presence of the named lists and labels, and
// the length limits of the name boxes.
TEST_F(CatalogueWindows, EveryNamedControlIsThereWithItsCaption) {
    {
        Db d = db();
        SchoolRows(d).agency();
    }
    QWidget* agencies = open("agencyedit");
    QWidget* courses = open("courseedit");
    const struct {
        QWidget* window;
        const char* name;
        const char* caption;
    } buttons[] = {
        {agencies, "cmdAdd", "Add New Agency"},   {agencies, "cmdSave", "Save Changes"},
        {agencies, "cmdDelete", "Delete Agency"}, {agencies, "cmdClose", "Close"},
        {courses, "cmdSave", "Save Name"},        {courses, "cmdCancel", "Cancel"},
        {courses, "cmdAdd", "Add New Course"},    {courses, "cmdDelete", "Delete Selected Course"},
        {courses, "cmdClose", "Close"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QPushButton>(b.window, b.name)->text(), QLatin1String(b.caption))
            << b.name;
    }
    EXPECT_EQ(agencies->windowTitle(), QStringLiteral(" Edit Agencies"));
    EXPECT_EQ(courses->windowTitle(), QStringLiteral(" Edit Courses"));
    control<QComboBox>(agencies, "cmbAgencies");
    control<QCheckBox>(agencies, "chkShow");
    EXPECT_EQ(control<QLineEdit>(agencies, "txtName")->maxLength(), 50);
    EXPECT_EQ(control<QLineEdit>(agencies, "txtFullName")->maxLength(), 100);
    control<QComboBox>(courses, "cmbAgencies");
    control<QComboBox>(courses, "cmbCourses");
    control<QLabel>(courses, "lblAgency");
    EXPECT_EQ(control<QLineEdit>(courses, "txtName")->maxLength(), 100);
    // The Cancel button exists but stays hidden until add mode.
    EXPECT_FALSE(control<QPushButton>(courses, "cmdCancel")->isVisibleTo(courses));
}

// With no agency at all, opening the agency window explains that one is needed and leaves only Add
// usable.
TEST_F(CatalogueWindows, TheFirstAgencyOfAnEmptySchoolIsMadeInAddMode) {
    QWidget* w = open("agencyedit");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(texts(),
              QStringList{QStringLiteral(
                  "You must have at least one agency listed, please create a new agency")});
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    EXPECT_FALSE(control<QPushButton>(w, "cmdSave")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdDelete")->isEnabled());

    click(w, "cmdAdd");
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Add New Agency"));
    EXPECT_FALSE(control<QComboBox>(w, "cmbAgencies")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdDelete")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdAdd")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "cmdSave")->isEnabled());
    // The quote, percent sign, underscore and non-ASCII letter must all be stored and listed
    // exactly as typed.
    type(w, "txtName", QStringLiteral("Öcean '100%_'"));
    type(w, "txtFullName", QStringLiteral("Ocean \"Divers\" Union"));
    control<QCheckBox>(w, "chkShow")->click();
    click(w, "cmdSave");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Agency successfully saved"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Edit Agencies"));
    EXPECT_TRUE(control<QComboBox>(w, "cmbAgencies")->isEnabled());
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbAgencies")), QStringList{"Öcean '100%_'"});
    {
        Db d = db();
        QSqlQuery q = d.query(QStringLiteral("SELECT name, fullname, show FROM agencies"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Öcean '100%_'"));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("Ocean \"Divers\" Union"));
        // The shown flag, checked by the click above, is stored as -1 for true.
        EXPECT_EQ(q.value(2).toInt(), -1);
    }
    // Empty names are accepted, as before.
    click(w, "cmdAdd");
    click(w, "cmdSave");
    // The empty name is saved as a second row and, sorted by name, is listed before the first.
    EXPECT_EQ(count("SELECT count(*) FROM agencies"), 2);
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbAgencies")), (QStringList{"", "Öcean '100%_'"}));
}

// Saving without changes must leave the row untouched, an edit must keep the agency's list entry,
// and a row deleted meanwhile must not be saved.
TEST_F(CatalogueWindows, AnEditedAgencyKeepsItsEntryWithTheNewNameAndUnchangedSavesChangeNothing) {
    {
        Db d = db();
        SchoolRows rows(d);
        rows.agency(QStringLiteral("Alpha"));
        rows.agency(QStringLiteral("Beta"));
        // Storing show as 1 and fullname as NULL lets the checks below see whether a save rewrote
        // fields that were not changed.
        d.exec(QStringLiteral("UPDATE agencies SET show = 1, fullname = NULL WHERE name = 'Beta'"));
    }
    QWidget* w = open("agencyedit");
    EXPECT_TRUE(world.messages.shown().empty());
    auto* list = control<QComboBox>(w, "cmbAgencies");
    EXPECT_EQ(list->currentText(), QStringLiteral("Alpha"));
    EXPECT_EQ(control<QLineEdit>(w, "txtFullName")->text(), QStringLiteral("Alpha International"));
    choose(w, "cmbAgencies", QStringLiteral("Beta"));
    EXPECT_TRUE(control<QCheckBox>(w, "chkShow")->isChecked());
    Db d = db();
    // Reads the agency's row, found by LIKE so it follows the rename to "Zeta"; the fourth field
    // is 1 when fullname is NULL.
    const auto row = [&d] {
        QSqlQuery q =
            d.query(QStringLiteral("SELECT name, fullname, show, fullname IS NULL FROM "
                                   "agencies WHERE name LIKE '%eta'"));
        q.next();
        return QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString()};
    };
    const QStringList before = row();
    click(w, "cmdSave");
    EXPECT_EQ(row(), before);
    // While a new agency is typed, the listed one can be neither chosen nor deleted.
    click(w, "cmdAdd");
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdDelete")->isEnabled());
    // Closing the window leaves add mode, so the reopened window edits the listed agency again.
    world.workspace().close(QStringLiteral("frmAgencies"));
    w = open("agencyedit");
    list = control<QComboBox>(w, "cmbAgencies");
    choose(w, "cmbAgencies", QStringLiteral("Beta"));
    type(w, "txtName", QStringLiteral("Zeta"));
    click(w, "cmdSave");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Agency successfully saved"));
    EXPECT_EQ(entries(list), (QStringList{"Alpha", "Zeta"}));
    EXPECT_EQ(list->currentText(), QStringLiteral("Zeta"));
    // Only the name changed: fullname is still NULL and show is still 1.
    EXPECT_EQ(row(), (QStringList{"Zeta", "", "1", "1"}));
    // An agency deleted meanwhile is not saved.
    d.exec(QStringLiteral("DELETE FROM agencies WHERE name = 'Zeta'"));
    click(w, "cmdSave");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("There was an error saving"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
}

// Covers deleting agencies: the last one is refused outright, No keeps it, an agency with runs is
// refused, and an unused one goes together with its course names and qualifications.
TEST_F(CatalogueWindows, DeletingAnAgency) {
    qint64 used = -1;
    {
        Db d = db();
        SchoolRows rows(d);
        used = rows.agency(QStringLiteral("Alpha"));
        // The run gives Alpha's course a history that later blocks deleting Alpha.
        rows.run({.course = rows.course(used)});
    }
    QWidget* w = open("agencyedit");
    // The last agency is refused before anything is asked (no answer is scripted).
    click(w, "cmdDelete");
    EXPECT_EQ(texts(), QStringList{"You must have at least one agency set up"});
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);

    qint64 spare = -1;
    {
        Db d = db();
        SchoolRows rows(d);
        spare = rows.agency(QStringLiteral("Beta"));
        rows.qualification(rows.staff(), rows.course(spare, QStringLiteral("Nitrox")));
    }
    w = world.workspace().find(QStringLiteral("frmAgencies"));
    // The window is closed and reopened so its list also holds the newly seeded Beta.
    world.workspace().close(QStringLiteral("frmAgencies"));
    w = open("agencyedit");
    world.messages.clear();
    world.messages.answer(Messages::Answer::No);
    click(w, "cmdDelete");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to delete this agency?\nDeleting this agency "
                             "will delete any course names created under this agency"));
    EXPECT_EQ(count("SELECT count(*) FROM agencies"), 2);

    // Alpha is still selected, being first by name, and its run makes the deletion fail after the
    // question is answered.
    world.messages.answer(Messages::Answer::Yes);
    click(w, "cmdDelete");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("This agency has courses with students associtated with it and "
                             "therefore cannot be deleted.\nTry setting this agency's 'show' "
                             "setting to No so as it won't appear in any lists but still obtain "
                             "histroical data."));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    EXPECT_EQ(count("SELECT count(*) FROM agencies"), 2);

    choose(w, "cmbAgencies", QStringLiteral("Beta"));
    world.messages.answer(Messages::Answer::Yes);
    click(w, "cmdDelete");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Agency successfully deleted"));
    EXPECT_EQ(count("SELECT count(*) FROM agencies"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM courses WHERE name = 'Nitrox'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM staff_qualifications"), 0);
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbAgencies")), QStringList{"Alpha"});
    // Both the No and the two Yes answers were consumed by questions.
    EXPECT_TRUE(world.messages.allAnswersUsed());
}

// The course window is not opened at all when no agency exists.
TEST_F(CatalogueWindows, TheCourseWindowDoesNotOpenWithoutAnAgency) {
    EXPECT_EQ(open("courseedit"), nullptr);
    EXPECT_EQ(texts(), QStringList{"You must have at least one agency set up first"});
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
}

// A hidden agency stays listed in both catalogue windows, sorted by name, but the staff window's
// agency lists offer only shown ones.
TEST_F(CatalogueWindows, AHiddenAgencyIsListedInBothCatalogueWindowsButNotOfferedToStaff) {
    {
        Db d = db();
        SchoolRows rows(d);
        rows.agency(QStringLiteral("Shown"));
        // The false argument seeds the agency as hidden.
        rows.agency(QStringLiteral("Hidden"), false);
        rows.staff();
    }
    EXPECT_EQ(entries(control<QComboBox>(open("agencyedit"), "cmbAgencies")),
              (QStringList{"Hidden", "Shown"}));
    EXPECT_EQ(entries(control<QComboBox>(open("courseedit"), "cmbAgencies")),
              (QStringList{"Hidden", "Shown"}));
    QWidget* staff = world.workspace().show(QStringLiteral("frmStaff"));
    EXPECT_EQ(entries(control<QComboBox>(staff, "cmbQualAgency")), QStringList{"Shown"});
    EXPECT_EQ(entries(control<QComboBox>(staff, "cmbInstAgencies")), QStringList{"Shown"});
}

// Shows the placeholder entry for an agency without course names, the list of another agency
// sorted by name, and add mode entered and cancelled without storing anything.
TEST_F(CatalogueWindows, AnAgencyWithoutCoursesShowsThePlaceholderAndAddModeCanBeCancelled) {
    {
        Db d = db();
        SchoolRows rows(d);
        rows.agency(QStringLiteral("Empty"));
        const qint64 reef = rows.agency(QStringLiteral("Reef"));
        rows.course(reef, QStringLiteral("Rescue"));
        rows.course(reef, QStringLiteral("Advanced"));
    }
    QWidget* w = open("courseedit");
    auto* courses = control<QComboBox>(w, "cmbCourses");
    auto* name = control<QLineEdit>(w, "txtName");
    // Empty is first by name, so the window opens on it and the label shows its long name.
    EXPECT_EQ(control<QLabel>(w, "lblAgency")->text(), QStringLiteral("Empty International"));
    EXPECT_EQ(entries(courses), QStringList{"No courses for this agency"});
    // The placeholder entry carries -1 as its data, so no real course id is selected.
    EXPECT_EQ(courses->currentData().toLongLong(), -1);
    EXPECT_EQ(name->text(), QStringLiteral("No course selected"));
    EXPECT_FALSE(name->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdDelete")->isEnabled());

    choose(w, "cmbAgencies", QStringLiteral("Reef"));
    EXPECT_EQ(entries(courses), (QStringList{"Advanced", "Rescue"}));
    EXPECT_EQ(name->text(), QStringLiteral("Advanced"));
    EXPECT_TRUE(name->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "cmdDelete")->isEnabled());

    click(w, "cmdAdd");
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Add New Course"));
    EXPECT_FALSE(courses->isEnabled());
    // Add mode empties the course list and the name box and disables the list.
    EXPECT_EQ(courses->count(), 0);
    EXPECT_EQ(name->text(), QString());
    EXPECT_TRUE(name->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdAdd")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdDelete")->isEnabled());
    EXPECT_TRUE(control<QPushButton>(w, "cmdCancel")->isVisibleTo(w));
    // In add mode another agency changes only its long name.
    choose(w, "cmbAgencies", QStringLiteral("Empty"));
    EXPECT_EQ(control<QLabel>(w, "lblAgency")->text(), QStringLiteral("Empty International"));
    EXPECT_EQ(courses->count(), 0);

    // Cancel restores edit mode for the agency chosen last, here Empty, so the placeholder
    // returns; neither course row was touched.
    click(w, "cmdCancel");
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Edit Courses"));
    EXPECT_TRUE(courses->isEnabled());
    EXPECT_EQ(entries(courses), QStringList{"No courses for this agency"});
    EXPECT_TRUE(control<QPushButton>(w, "cmdAdd")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdCancel")->isVisibleTo(w));
    EXPECT_EQ(count("SELECT count(*) FROM courses"), 2);
}

// Table-driven checks of Save Name, both in add mode and when renaming the selected course of
// Reef.
TEST_F(CatalogueWindows, SaveName) {
    qint64 reef = -1;
    {
        Db d = db();
        SchoolRows rows(d);
        reef = rows.agency(QStringLiteral("Reef"));
        rows.course(reef, QStringLiteral("Open Water"));
        rows.course(rows.agency(QStringLiteral("Zulu")), QStringLiteral("Nitrox"));
    }
    QWidget* w = open("courseedit");
    auto* name = control<QLineEdit>(w, "txtName");
    // A null message in the table below stands for this refusal.
    const QString taken = QStringLiteral(
        "There is already course for Reef with this name, please enter a "
        "different name.");
    const struct {
        const char* what;
        bool add;
        const char* typed;
        const char* message;  // the last message shown
        const char* shown;    // what the box shows afterwards
        int courses;          // course names of Reef afterwards
    } cases[] = {
        {"blank", true, "   ", "You must enter a course name", "   ", 1},
        {"other case", true, "OPEN WATER", nullptr, "OPEN WATER", 1},
        {"unchanged", false, "Open Water", nullptr, "Open Water", 1},
        {"other agency's name", true, "Nitrox", "New course created successfully", "Nitrox", 2},
        {"apostrophe", true, "Diver's Day", "New course created successfully", "Diver`s Day", 3},
        {"the apostrophe twice", true, "diver's day", nullptr, "diver`s day", 3},
    };
    // Worked example, "apostrophe": "Diver's Day" is saved as "Diver`s Day", shown with the
    // backtick, and Reef goes from 2 course names to 3; "diver's day" then becomes "diver`s day"
    // and is refused as a duplicate regardless of letter case.
    for (const auto& c : cases) {
        world.messages.clear();
        choose(w, "cmbAgencies", QStringLiteral("Reef"));
        if (c.add) {
            click(w, "cmdAdd");
        }
        name->setText(QString::fromUtf8(c.typed));
        click(w, "cmdSave");
        ASSERT_FALSE(world.messages.shown().empty()) << c.what;
        EXPECT_EQ(world.messages.last()->text, c.message ? QString::fromUtf8(c.message) : taken)
            << c.what;
        EXPECT_EQ(name->text(), QString::fromUtf8(c.shown)) << c.what;
        EXPECT_EQ(
            count(QStringLiteral("SELECT count(*) FROM courses WHERE agency = ?"), {Db::id(reef)}),
            c.courses)
            << c.what;
        // A refused save leaves add mode on, which disables the course list; cancelling lets the
        // next case start in edit mode.
        if (!control<QComboBox>(w, "cmbCourses")->isEnabled()) {
            click(w, "cmdCancel");
        }
    }
    EXPECT_EQ(count("SELECT count(*) FROM courses WHERE name = 'Diver`s Day'"), 1);
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbCourses")),
              (QStringList{"Diver`s Day", "Nitrox", "Open Water"}));
}

// Renaming the selected course name asks first; No keeps the old name and Yes stores and lists the
// new one.
TEST_F(CatalogueWindows, RenamingAsksFirst) {
    {
        Db d = db();
        SchoolRows rows(d);
        rows.course(rows.agency(), QStringLiteral("Open Water"));
    }
    QWidget* w = open("courseedit");
    control<QLineEdit>(w, "txtName")->setText(QStringLiteral("Open Water Diver"));
    world.messages.answer(Messages::Answer::No);
    click(w, "cmdSave");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to save the new course name?"));
    EXPECT_EQ(count("SELECT count(*) FROM courses WHERE name = 'Open Water'"), 1);
    world.messages.answer(Messages::Answer::Yes);
    click(w, "cmdSave");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Course name updated successfully"));
    EXPECT_EQ(count("SELECT count(*) FROM courses WHERE name = 'Open Water Diver'"), 1);
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbCourses")), QStringList{"Open Water Diver"});
}

// Each case rebuilds one agency with one course name and two runs, one of them with a participant,
// then scripts the answers given to the deletion questions.
TEST_F(CatalogueWindows, DeletingACourseName) {
    const struct {
        const char* what;
        bool participants;
        QList<Messages::Answer> answers;
        bool deleted;
    } cases[] = {
        {"No at the first question", true, {Messages::Answer::No}, false},
        {"No at the second question", true, {Messages::Answer::Yes, Messages::Answer::No}, false},
        {"Yes at the second question", true, {Messages::Answer::Yes, Messages::Answer::Yes}, true},
        {"empty runs only: one question", false, {Messages::Answer::Yes}, true},
    };
    for (const auto& c : cases) {
        qint64 course = -1;
        {
            Db d = db();
            SchoolRows rows(d);
            // Clears earlier agencies so the reopened window starts on this case's agency.
            d.exec(QStringLiteral("DELETE FROM agencies"));
            course = rows.course(rows.agency(), QStringLiteral("Open Water"));
            const qint64 run = rows.run({.course = course});
            rows.run({.course = course});
            if (c.participants) {
                rows.participant(run, -1, QStringLiteral("Ana Kim"));
            }
        }
        // Closed first so the window opened next reads this case's rows.
        world.workspace().close(QStringLiteral("frmEditCourses"));
        QWidget* w = open("courseedit");
        world.messages.clear();
        for (Messages::Answer a : c.answers) {
            world.messages.answer(a);
        }
        click(w, "cmdDelete");
        EXPECT_TRUE(world.messages.allAnswersUsed()) << c.what;
        EXPECT_EQ(world.messages.shown()[0].text,
                  QStringLiteral("Are you sure you wish to delete this course?"))
            << c.what;
        // A second question appears only when the course has participants; with empty runs one Yes
        // deletes.
        if (c.answers.size() > 1) {
            EXPECT_EQ(world.messages.shown()[1].text,
                      QStringLiteral("This course has been run a number of times, deleting it "
                                     "will remove all references to this course being run.\nAre "
                                     "you sure you still wish to delete it?"))
                << c.what;
        }
        // Counts the course's runs: both stay when the deletion is declined, none when it goes
        // ahead.
        const int left = count(QStringLiteral("SELECT count(*) FROM Student_Courses WHERE "
                                              "Course_ID = ?"),
                               {Db::id(course)});
        EXPECT_EQ(left, c.deleted ? 0 : 2) << c.what;
        if (c.deleted) {
            EXPECT_EQ(world.messages.last()->text, QStringLiteral("Course successfully deleted"))
                << c.what;
            EXPECT_EQ(entries(control<QComboBox>(w, "cmbCourses")),
                      QStringList{"No courses for this agency"})
                << c.what;
        }
    }
}

// Deleting a course name refreshes the open customer record and course management before the
// success message is shown.
TEST_F(CatalogueWindows, ADeletedCourseNameRefreshesTheCustomerRecordAndCourseManagement) {
    qint64 ana = -1;
    {
        Db d = db();
        SchoolRows rows(d);
        ana = rows.customer();
        const qint64 course = rows.course(rows.agency(), QStringLiteral("Open Water"));
        // A signed-off run puts one row in the customer's course list, which must vanish after the
        // deletion.
        rows.signedOffRun({.customer = ana, .course = course});
    }
    auto* record = world.workspace().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
    record->showCustomer(ana);
    auto* courseList =
        control<ReportList>(world.workspace().find(QStringLiteral("frmCustomers")), "courseList");
    ASSERT_EQ(courseList->rowCount(), 1);
    auto* courses =
        dynamic_cast<FakeCourses*>(world.workspace().show(QStringLiteral("frmCourses")));
    courses->dateMode = false;

    QWidget* w = open("courseedit");
    world.messages.answer(Messages::Answer::Yes);
    world.messages.answer(Messages::Answer::Yes);
    // While the last message is up, both windows already show what is left.
    world.messages.whileShown = [&](const Messages::Box& box) {
        if (box.text == QStringLiteral("Course successfully deleted")) {
            EXPECT_EQ(courseList->rowCount(), 0);
            EXPECT_EQ(courses->pages, QList<int>{2});
        }
    };
    click(w, "cmdDelete");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Course successfully deleted"));
    EXPECT_EQ(courseList->rowCount(), 0);
    EXPECT_EQ(courses->pages, QList<int>{2});
    // Cleared so the callback, which refers to this test's locals, is not run after the test.
    world.messages.whileShown = nullptr;
}

// The menu entries are enabled before any agency exists; once one does, each entry opens its
// window under the expected object name.
TEST_F(CatalogueWindows, TheMenuEntriesOpenTheWindows) {
    MainWindow main(world.services, world.settings(), world.folder(), TestWorld::entries());
    for (const char* key : {"agencyedit", "courseedit", "Staff"}) {
        EXPECT_TRUE(main.action(QLatin1String(key))->isEnabled()) << key;
    }
    {
        Db d = db();
        SchoolRows(d).agency();
    }
    main.openEntry(QStringLiteral("courseedit"));
    main.openEntry(QStringLiteral("agencyedit"));
    main.openEntry(QStringLiteral("Staff"));
    for (const char* name : {"frmEditCourses", "frmAgencies", "frmStaff"}) {
        EXPECT_NE(main.workspace().find(QLatin1String(name)), nullptr) << name;
    }
}

}  // namespace
