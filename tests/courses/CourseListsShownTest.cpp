// Course management acts on the run and the participant the user sees highlighted, after sorting,
// moving with the keyboard, and the refreshes its own actions and the customer search make, and
// its details always describe that run.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <map>

#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/ListUse.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"

namespace {

using ListUse::clickHeading;
using ListUse::clickRow;
using ListUse::press;

// The run list's columns.
constexpr int kStarted = 0;
constexpr int kCourseName = 2;
constexpr int kStudents = 5;
// The participant list's.
constexpr int kName = 1;
constexpr int kSignedOff = 2;

long number(const QDate& d) {
    return d.year() * 10000L + d.month() * 100L + d.day();
}

// Three runs active today, listed latest start first: Open Water (one participant), Advanced
// (none) and Rescue (two), by two instructors.
class CourseLists : public ::testing::Test {
public:
    struct RunShown {
        QString course;
        QDate started;
        QString instructor;  // as the details list it
        QStringList participants;
    };

    void SetUp() override {
        world.area().show();
        today = world.clock.today();
        Db d = db();
        SchoolRows rows(d);
        const qint64 agency = rows.agency(QStringLiteral("Reef"));
        ivo = rows.staff({.first = QStringLiteral("Ivo"), .last = QStringLiteral("Tran")});
        const qint64 kim =
            rows.staff({.first = QStringLiteral("Kim"), .last = QStringLiteral("Lee")});
        rows.staffAgency(ivo, agency, QStringLiteral("R-1"));
        rows.staffAgency(kim, agency, QStringLiteral("R-2"));
        rescueCourse = rows.course(agency, QStringLiteral("Rescue"));
        const auto run = [&](qint64 course, qint64 by, int daysAgo) {
            return rows.run(
                {.course = course, .instructor = by, .started = number(today.addDays(-daysAgo))});
        };
        openWater = run(rows.course(agency, QStringLiteral("Open Water")), ivo, 1);
        advanced = run(rows.course(agency, QStringLiteral("Advanced")), kim, 2);
        rescue = run(rescueCourse, ivo, 3);
        rows.participant(openWater, rows.customer(), QStringLiteral("Ana Kim"));
        rows.participant(rescue, -1, QStringLiteral("Bo Walk-in"));
        rows.participant(rescue, -1, QStringLiteral("Cy Lu"));
        eve = rows.customer({.first = QStringLiteral("Eve"), .last = QStringLiteral("Moss")});
        shown = {{openWater,
                  {QStringLiteral("Open Water"),
                   today.addDays(-1),
                   QStringLiteral("Tran, Ivo"),
                   {QStringLiteral("Ana Kim")}}},
                 {advanced,
                  {QStringLiteral("Advanced"), today.addDays(-2), QStringLiteral("Lee, Kim"), {}}},
                 {rescue,
                  {QStringLiteral("Rescue"),
                   today.addDays(-3),
                   QStringLiteral("Tran, Ivo"),
                   {QStringLiteral("Bo Walk-in"), QStringLiteral("Cy Lu")}}}};
    }
    Db db() { return world.database().open(); }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        Db d = db();
        return d.scalar(sql, values);
    }
    // The run a participant of that name was stored on; -1 when none was.
    qint64 runOf(const QString& name) {
        const QVariant run = scalar(QStringLiteral("SELECT student_courses_id FROM "
                                                   "student_courses_students WHERE name = ?"),
                                    {name});
        return run.isValid() ? run.toLongLong() : -1;
    }
    QWidget* openCourses() { return world.workspace().show(QStringLiteral("frmCourses")); }
    QWidget* courses() { return world.workspace().find(QStringLiteral("frmCourses")); }
    ReportList* runs() { return control<ReportList>(courses(), "lstCourses"); }
    ReportList* students() { return control<ReportList>(courses(), "lstStudents"); }
    QTabWidget* tabs() { return control<QTabWidget>(courses(), "TabStrip1"); }
    void click(QWidget* window, const char* name) {
        QTest::mouseClick(control<QPushButton>(window, name), Qt::LeftButton);
    }
    void addByName(const QString& name, bool byEnter) {
        auto* box = control<QLineEdit>(courses(), "txtStudentName");
        box->setText(name);
        if (byEnter) {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            click(courses(), "cmdAddStudent");
        }
    }
    // The search lists every customer with that first row current.
    QWidget* searchAll() {
        QWidget* search = world.workspace().show(QStringLiteral("Student_Search"));
        click(search, "Command1");
        return search;
    }

    // The list has `run` current and highlighted, and the details describe it, with these
    // participants besides the run's own.
    void expectShows(qint64 run, const QStringList& added, const char* when) {
        SCOPED_TRACE(when);
        const RunShown& r = shown.at(run);
        ASSERT_EQ(runs()->currentId(), run);
        EXPECT_EQ(ListUse::highlighted(runs()), QList<int>{runs()->currentRow()});
        EXPECT_EQ(runs()->text(runs()->currentRow(), kCourseName), r.course);
        EXPECT_EQ(dynamic_cast<CourseHandOff*>(courses())->selectedCourseRun(), run);
        EXPECT_EQ(control<QDateEdit>(courses(), "DTDetailsStart")->date(), r.started);
        EXPECT_EQ(control<QComboBox>(courses(), "cmbInstructorsDetails")->currentText(),
                  r.instructor);
        QStringList names = r.participants + added;
        names.sort();
        EXPECT_EQ(ListUse::column(students(), kName), names);
        EXPECT_EQ(runs()->text(runs()->currentRow(), kStudents), QString::number(names.size()));
    }

    TestWorld world;
    QDate today;
    qint64 openWater = -1;
    qint64 advanced = -1;
    qint64 rescue = -1;
    qint64 eve = -1;
    qint64 ivo = -1;
    qint64 rescueCourse = -1;
    std::map<qint64, RunShown> shown;
};

// What the user does to the run list before acting, and the run it leaves current.
struct RunMove {
    const char* name;
    std::function<void(ReportList*)> move;
    const char* course;
};

class CourseListsMoved : public CourseLists, public ::testing::WithParamInterface<RunMove> {
public:
    qint64 target() {
        for (const auto& [id, r] : shown) {
            if (r.course == QLatin1String(GetParam().course)) {
                return id;
            }
        }
        return -1;
    }
};

void PrintTo(const RunMove& move, std::ostream* os) {
    *os << move.name;
}

const RunMove kRunMoves[] = {
    // Chosen first, then the list sorted under it: Advanced moves from the second row to the
    // first, and the second row is Open Water's.
    {"ClickThenHeading",
     [](ReportList* l) {
         clickRow(l, ListUse::rowOf(l, kCourseName, QStringLiteral("Advanced")));
         clickHeading(l, kCourseName);
     },
     "Advanced"},
    {"HeadingThenClick",
     [](ReportList* l) {
         clickHeading(l, kCourseName);
         clickRow(l, ListUse::rowOf(l, kCourseName, QStringLiteral("Open Water")));
     },
     "Open Water"},
    // Adding a participant moves the run's row in a list sorted by the number of students.
    {"SortedByStudentsThenClick",
     [](ReportList* l) {
         clickHeading(l, kStudents);
         clickRow(l, 1);
     },
     "Open Water"},
    {"SortedByStudentsReversedThenEndAndUp",
     [](ReportList* l) {
         clickHeading(l, kStudents);
         clickHeading(l, kStudents);
         press(l, {Qt::Key_End, Qt::Key_Up});
     },
     "Open Water"},
    {"SortedByStartThenHomeAndDown",
     [](ReportList* l) {
         clickHeading(l, kStarted);
         press(l, {Qt::Key_Home, Qt::Key_Down});
     },
     "Advanced"},
    {"SortedByCourseThenALetter",
     [](ReportList* l) {
         clickHeading(l, kCourseName);
         clickRow(l, 0, kCourseName);
         QTest::keyClicks(l, "r");
     },
     "Rescue"},
    {"KeyboardOnly",
     [](ReportList* l) {
         press(l, {Qt::Key_Down, Qt::Key_Down});
     },
     "Rescue"},
};

INSTANTIATE_TEST_SUITE_P(Moves, CourseListsMoved, ::testing::ValuesIn(kRunMoves),
                         [](const ::testing::TestParamInfo<RunMove>& param) {
                             return std::string(param.param.name);
                         });

// Participants added by name, from the search and with the tabs switched between land on the
// run chosen, and the details go on describing it while its row moves and the list is rebuilt.
TEST_P(CourseListsMoved, EveryActionLandsOnTheRunShownAndTheDetailsFollowIt) {
    openCourses();
    ASSERT_EQ(runs()->rowCount(), 3);
    const qint64 run = target();
    GetParam().move(runs());
    expectShows(run, {}, "after the move");

    tabs()->setCurrentIndex(1);
    addByName(QStringLiteral("Zoe"), true);
    EXPECT_EQ(runOf(QStringLiteral("Zoe")), run);
    expectShows(run, {QStringLiteral("Zoe")}, "after a student added with Enter");
    addByName(QStringLiteral("Yan"), false);
    EXPECT_EQ(runOf(QStringLiteral("Yan")), run);
    expectShows(run, {QStringLiteral("Zoe"), QStringLiteral("Yan")},
                "after a student added with the button");

    // The search adds to the run shown, and course management shows it there.
    QWidget* search = searchAll();
    ListUse::clickRow(
        control<ReportList>(search, "searchList"),
        ListUse::rowOf(control<ReportList>(search, "searchList"), 0, QStringLiteral("Moss")));
    click(search, "cmdAddCourse");
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Customer 'Eve Moss' has been added to the open course."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT student_courses_id FROM student_courses_students "
                                    "WHERE student_id = ?"),
                     {Db::id(eve)})
                  .toLongLong(),
              run);
    world.workspace().activate(courses());
    const QStringList added{QStringLiteral("Zoe"), QStringLiteral("Yan"),
                            QStringLiteral("Eve Moss")};
    expectShows(run, added, "after a customer added from the search");

    // Back on the selection the list is read again; the run stays the one shown.
    tabs()->setCurrentIndex(0);
    expectShows(run, added, "after the list was rebuilt");
    tabs()->setCurrentIndex(1);
    click(courses(), "cmdComplete");
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(id) FROM Student_Courses WHERE closed"))
                  .toString(),
              QString::number(run));
    EXPECT_EQ(control<QPushButton>(courses(), "cmdComplete")->text(),
              QStringLiteral("Re-Open Course"));
    EXPECT_EQ(runs()->currentId(), run);
}

TEST_P(CourseListsMoved, RemovingARunRemovesTheOneShown) {
    openCourses();
    const qint64 run = target();
    GetParam().move(runs());
    world.messages.answer(Messages::Answer::Yes);
    click(courses(), "cmdRemoveCourse");
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT count(*) FROM Student_Courses WHERE id = ?"), {Db::id(run)})
            .toInt(),
        0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Student_Courses")).toInt(), 2);
    EXPECT_EQ(runs()->findId(run), -1);
    // Whichever run is current now, the details describe that one.
    ASSERT_TRUE(runs()->hasCurrent());
    expectShows(runs()->currentId(), {}, "after the removal");
}

// Participants: the list stands in name order (it is not sorted by a heading); removing acts on
// the participant the user moved to, also after the list was filled again around them.
TEST_F(CourseLists, RemovingAParticipantRemovesTheOneShown) {
    const struct {
        const char* what;
        std::function<void(CourseLists&)> move;
        const char* removed;
    } cases[] = {
        {"End, then Up",
         [](CourseLists& t) {
             press(t.students(), {Qt::Key_End, Qt::Key_Up});
         },
         "Cy Lu"},
        {"Home, then Down",
         [](CourseLists& t) {
             press(t.students(), {Qt::Key_Home, Qt::Key_Down});
         },
         "Bo Walk-in"},
        {"a click", [](CourseLists& t) { clickRow(t.students(), 3); }, "Dee Ray"},
        {"heading clicks, then a click",
         [](CourseLists& t) {
             clickHeading(t.students(), kName);
             clickHeading(t.students(), kSignedOff);
             clickRow(t.students(), 2);
         },
         "Cy Lu"},
        {"a student added by name before it",
         [](CourseLists& t) {
             clickRow(t.students(), 2);
             t.addByName(QStringLiteral("Al"), false);
         },
         "Cy Lu"},
        {"a customer added from the search before it",
         [](CourseLists& t) {
             press(t.students(), Qt::Key_End);
             QWidget* search = t.searchAll();
             auto* found = control<ReportList>(search, "searchList");
             clickRow(found, ListUse::rowOf(found, 0, QStringLiteral("Kim")));
             t.click(search, "cmdAddCourse");
             t.world.workspace().activate(t.courses());
         },
         "Dee Ray"},
    };
    openCourses();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        qint64 run = -1;
        {
            Db d = db();
            SchoolRows rows(d);
            run = rows.run({.course = rescueCourse, .instructor = ivo, .started = number(today)});
            for (const char* name : {"Cy Lu", "Ana Kim", "Dee Ray", "Bo Walk-in"}) {
                rows.participant(run, -1, QLatin1String(name));
            }
        }
        dynamic_cast<CourseHandOff*>(courses())->gotoCourse(run);
        ASSERT_EQ(runs()->currentId(), run);
        c.move(*this);
        const QString name = QLatin1String(c.removed);
        ASSERT_EQ(ListUse::current(students(), kName), name);
        const int before = scalar(QStringLiteral("SELECT count(*) FROM student_courses_students "
                                                 "WHERE student_courses_id = ?"),
                                  {Db::id(run)})
                               .toInt();
        click(courses(), "cmdDeleteSelected");
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM student_courses_students WHERE "
                                        "student_courses_id = ? AND name = ?"),
                         {Db::id(run), name})
                      .toInt(),
                  0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM student_courses_students WHERE "
                                        "student_courses_id = ?"),
                         {Db::id(run)})
                      .toInt(),
                  before - 1);
        EXPECT_FALSE(ListUse::column(students(), kName).contains(name));
        EXPECT_EQ(runs()->text(runs()->currentRow(), kStudents), QString::number(before - 1));
    }
}

TEST_F(CourseLists, AHeadingClickLeavesTheParticipantsInNameOrder) {
    {
        Db d = db();
        SchoolRows(d).participant(rescue, -1, QStringLiteral("Al Zed"), true);
    }
    openCourses();
    runs()->setCurrentId(rescue);
    tabs()->setCurrentIndex(1);
    const QStringList order{"Al Zed", "Bo Walk-in", "Cy Lu"};
    ASSERT_EQ(ListUse::column(students(), kName), order);
    press(students(), Qt::Key_End);
    for (int c : {kName, kSignedOff, kSignedOff}) {
        clickHeading(students(), c);
        EXPECT_EQ(ListUse::column(students(), kName), order) << "heading " << c;
        EXPECT_EQ(ListUse::current(students(), kName), QStringLiteral("Cy Lu"));
    }
}

// The search's "Add to Open Course" adds the customer highlighted in the search, after a sort,
// the keyboard and a refresh of another customer's row, to the run highlighted in course
// management.
TEST_F(CourseLists, TheSearchAddsTheCustomerShownToTheRunShown) {
    qint64 ben = -1;
    qint64 cleo = -1;
    {
        Db d = db();
        SchoolRows rows(d);
        ben = rows.customer({.first = QStringLiteral("Ben"), .last = QStringLiteral("Ode")});
        cleo = rows.customer({.first = QStringLiteral("Cleo"), .last = QStringLiteral("Zed")});
        rows.customer({.first = QStringLiteral("Dan"), .last = QStringLiteral("Ash")});
    }
    openCourses();
    clickHeading(runs(), kStudents);  // Advanced, Open Water, Rescue
    press(runs(), {Qt::Key_End, Qt::Key_Up});
    ASSERT_EQ(runs()->currentId(), openWater);

    QWidget* search = searchAll();
    auto* found = control<ReportList>(search, "searchList");
    clickHeading(found, 1);  // by first name: Ana, Ben, Cleo, Dan, Eve
    press(found, {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down});
    ASSERT_EQ(found->currentId(), cleo);
    // Ben is renamed elsewhere and his row moves to its sorted place, past Cleo's.
    {
        Db d = db();
        d.exec(QStringLiteral("UPDATE Customers SET first_name = 'Zak' WHERE id = ?"),
               {Db::id(ben)});
    }
    world.workspace()
        .findAs<CustomerSearchHandOff>(QStringLiteral("Student_Search"))
        ->refreshCustomer(ben);
    ASSERT_EQ(ListUse::column(found, 1), (QStringList{"Ana", "Cleo", "Dan", "Eve", "Zak"}));
    EXPECT_EQ(found->currentId(), cleo);
    click(search, "cmdAddCourse");
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Customer 'Cleo Zed' has been added to the open course."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT student_courses_id FROM student_courses_students "
                                    "WHERE student_id = ?"),
                     {Db::id(cleo)})
                  .toLongLong(),
              openWater);
    EXPECT_EQ(ListUse::column(students(), kName), (QStringList{"Ana Kim", "Cleo Zed"}));
    EXPECT_EQ(runs()->currentId(), openWater);

    // The next customer down goes to the same run.
    press(found, Qt::Key_Down);
    click(search, "cmdAddCourse");
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Customer 'Dan Ash' has been added to the open course."));
    EXPECT_EQ(runOf(QStringLiteral("Dan Ash")), openWater);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM student_courses_students WHERE "
                                    "student_courses_id <> ?"),
                     {Db::id(openWater)})
                  .toInt(),
              2);
}

}  // namespace
