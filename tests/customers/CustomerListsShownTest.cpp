// The customer search and the customer record act on the customer, course or dive the user sees
// highlighted, after heading sorts, the keyboard and the refreshes other windows ask for.

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <array>
#include <functional>
#include <map>

#include "dives/RosterFeature.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/ListUse.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "support/TripViewFakes.h"
#include "widgets/ReportList.h"

namespace {

using ListUse::clickHeading;
using ListUse::clickRow;
using ListUse::press;

// The search list's columns.
constexpr int kLast = 0;
constexpr int kFirst = 1;
constexpr int kBorn = 2;

// Four customers; the search lists them all.
class SearchList : public ::testing::Test {
public:
    // The four customers' first names, last names and birth keys each sort in a different order,
    // so every heading sort puts a different customer at either end. names maps each id to "First
    // Last" as the record shows it.
    void SetUp() override {
        world.area().show();
        Db db = world.database().open();
        SchoolRows rows(db);
        rows.site(QStringLiteral("Blue Hole"), QStringLiteral("North Reef"),
                  QStringLiteral("Malta"));
        const auto customer = [&](const char* first, const char* last, const char* born) {
            const qint64 id = rows.customer({.first = QLatin1String(first),
                                             .last = QLatin1String(last),
                                             .born = QString::fromLatin1(born)});
            names[id] = QLatin1String(first) + QLatin1Char(' ') + QLatin1String(last);
            return id;
        };
        ana = customer("Ana", "Kim", "19900304");
        ben = customer("Ben", "Ode", "19800101");
        cleo = customer("Cleo", "Zed", "19750615");
        dan = customer("Dan", "Ash", "20010228");
    }
    // Opens a connection for this one query and returns the single value it yields.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        return db.scalar(sql, values);
    }
    QWidget* search() { return world.workspace().find(QStringLiteral("Student_Search")); }
    ReportList* list() { return control<ReportList>(search(), "searchList"); }
    void click(QWidget* window, const char* name) {
        QTest::mouseClick(control<QPushButton>(window, name), Qt::LeftButton);
    }
    // Another window changed a customer: the search brings that one row up to date.
    void changedElsewhere(qint64 customer, const QString& sql) {
        {
            // The inner block ends the connection's lifetime before the search is told to re-read
            // the row.
            Db db = world.database().open();
            db.exec(sql, {Db::id(customer)});
        }
        world.workspace()
            .findAs<CustomerSearchHandOff>(QStringLiteral("Student_Search"))
            ->refreshCustomer(customer);
    }

    TestWorld world;
    qint64 ana = -1;
    qint64 ben = -1;
    qint64 cleo = -1;
    qint64 dan = -1;
    std::map<qint64, QString> names;
};

// A named sequence of list actions and the "First Last" of the customer it should leave current.
// The name also becomes the test's name.
struct CustomerMove {
    const char* name;
    std::function<void(SearchList&)> move;
    const char* customer;  // first and last name
};

// Lets gtest print a case by its name.
void PrintTo(const CustomerMove& move, std::ostream* os) {
    *os << move.name;
}

const CustomerMove kCustomerMoves[] = {
    {"SortedByFirstNameThenEnd",
     [](SearchList& t) {
         // First names sort Ana, Ben, Cleo, Dan, so End lands on Dan.
         clickHeading(t.list(), kFirst);
         press(t.list(), Qt::Key_End);
     },
     "Dan Ash"},
    {"SortedByLastNameReversedThenHomeAndDown",
     [](SearchList& t) {
         // Two clicks sort last names descending (Zed, Ode, Kim, Ash); Home then Down lands on
         // Ode.
         clickHeading(t.list(), kLast);
         clickHeading(t.list(), kLast);
         press(t.list(), {Qt::Key_Home, Qt::Key_Down});
     },
     "Ben Ode"},
    {"SortedByBirthThenHome",
     [](SearchList& t) {
         // The earliest birth key, 19750615, sorts first.
         clickHeading(t.list(), kBorn);
         press(t.list(), Qt::Key_Home);
     },
     "Cleo Zed"},
    {"ClickThenHeading",
     [](SearchList& t) {
         // The clicked customer stays current when the sort then moves its row.
         clickRow(t.list(), ListUse::rowOf(t.list(), kFirst, QStringLiteral("Ana")));
         clickHeading(t.list(), kBorn);
     },
     "Ana Kim"},
    {"Letter",
     [](SearchList& t) {
         clickRow(t.list(), 0, kLast);
         // After a click in the last-name column, typing z moves to the only last name starting
         // with Z.
         QTest::keyClicks(t.list(), "z");
     },
     "Cleo Zed"},
    // Another window renames Ben, whose row moves past Cleo's in the sorted list.
    {"AnotherRowRefreshed",
     [](SearchList& t) {
         clickHeading(t.list(), kFirst);
         // Home, Down, Down on first names (Ana, Ben, Cleo, Dan) lands on Cleo.
         press(t.list(), {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down});
         t.changedElsewhere(t.ben, QStringLiteral("UPDATE Customers SET first_name = 'Zak' "
                                                  "WHERE id = ?"));
         // names follows the rename so target() and the record checks still match.
         t.names[t.ben] = QStringLiteral("Zak Ode");
         ASSERT_EQ(ListUse::column(t.list(), kFirst), (QStringList{"Ana", "Cleo", "Dan", "Zak"}));
     },
     "Cleo Zed"},
    {"ANeighbourRemovedElsewhere",
     [](SearchList& t) {
         clickHeading(t.list(), kFirst);
         press(t.list(), {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down});
         // The deleted row sat above the current one, so Cleo's row index drops but Cleo must stay
         // current.
         t.changedElsewhere(t.ben, QStringLiteral("DELETE FROM Customers WHERE id = ?"));
         t.names.erase(t.ben);
         ASSERT_EQ(t.list()->rowCount(), 3);
     },
     "Cleo Zed"},
};

class SearchListMoved : public SearchList, public ::testing::WithParamInterface<CustomerMove> {
public:
    // Returns the id whose name matches the case's customer, or -1 when none does.
    qint64 target() const {
        for (const auto& [id, name] : names) {
            if (name == QLatin1String(GetParam().customer)) {
                return id;
            }
        }
        return -1;
    }
};

// The case name becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Moves, SearchListMoved, ::testing::ValuesIn(kCustomerMoves),
                         [](const ::testing::TestParamInfo<CustomerMove>& param) {
                             return std::string(param.param.name);
                         });

// "View Selected Customer's Details", a double click and "Add To Open Roster" all take the
// customer highlighted.
TEST_P(SearchListMoved, EveryActionTakesTheCustomerShown) {
    // A roster is opened first so "Add To Open Roster" has a dive to add to; its current dive id
    // is kept for the checks.
    openTripRoster(world.workspace());
    const qint64 trip =
        dynamic_cast<RosterHandOff*>(world.workspace().find(QStringLiteral("frmTripList")))
            ->currentDiveId();
    ASSERT_GE(trip, 0);
    world.workspace().show(QStringLiteral("Student_Search"));
    // Command1 fills the list with all four customers before the move.
    click(search(), "Command1");
    ASSERT_EQ(list()->rowCount(), 4);
    GetParam().move(*this);
    const qint64 id = target();
    ASSERT_EQ(list()->currentId(), id);
    // The move must leave exactly one highlighted row, and it must be the current one.
    EXPECT_EQ(ListUse::highlighted(list()), QList<int>{list()->currentRow()});

    click(search(), "btnViewStudent");
    // The record is reached through its hand-off interface and must hold the same id and show the
    // same name.
    auto* record = world.workspace().findAs<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->customerId(), id);
    QWidget* shown = world.workspace().find(QStringLiteral("frmCustomers"));
    EXPECT_EQ(control<QLineEdit>(shown, "txtFirstName")->text() + QLatin1Char(' ') +
                  control<QLineEdit>(shown, "txtLastName")->text(),
              names.at(id));

    world.workspace().activate(search());
    click(search(), "cmdAddRoster");
    // group_concat over the trip's rows equals this one id only if exactly one diver, this
    // customer, was added.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(diver_id) FROM triplist WHERE dive_id "
                                    "= ?"),
                     {Db::id(trip)})
                  .toString(),
              QString::number(id));
    EXPECT_EQ(scalar(QStringLiteral("SELECT name FROM triplist WHERE dive_id = ?"), {Db::id(trip)})
                  .toString(),
              names.at(id));
    // Adding to the roster must not move the list's current row.
    EXPECT_EQ(list()->currentId(), id);

    // A double click opens the row it was made on, which the press made current.
    world.workspace().activate(search());
    // The double click targets a row other than the current one: row 1 when row 0 is current,
    // otherwise row 0.
    const int other = list()->currentRow() == 0 ? 1 : 0;
    const qint64 otherId = list()->id(other);
    const QPoint at = list()->visualRect(list()->model()->index(other, kFirst)).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(list()->currentId(), otherId);
    EXPECT_EQ(record->customerId(), otherId);
}

// One customer with three completed courses and three logged dives; the roster, dive logging
// and course management that the record leads to.
class CustomerRecordLists : public ::testing::Test {
public:
    // Registers roster and dive-log windows that record what they are asked to show. Then adds one
    // customer with three signed-off courses with a staff member of the agency as instructor, and
    // three logged dives at different sites, times and trip types.
    void SetUp() override {
        world.area().show();
        world.workspace().registerWindow(QStringLiteral("frmTripList"),
                                         [](Workspace&) -> QWidget* { return new StandInRoster; });
        world.workspace().registerWindow(QStringLiteral("frmDiveLogging"),
                                         [](Workspace&) -> QWidget* { return new StandInDiveLog; });
        Db db = world.database().open();
        SchoolRows rows(db);
        ana = rows.customer();
        const qint64 agency = rows.agency(QStringLiteral("Reef"));
        const qint64 ivo = rows.staff();
        rows.staffAgency(ivo, agency, QStringLiteral("R-1"));
        const auto course = [&](const char* name, long started, long signedOff) {
            const qint64 run =
                rows.signedOffRun({.customer = ana,
                                   .course = rows.course(agency, QLatin1String(name)),
                                   .instructor = ivo,
                                   .started = started,
                                   .signedOff = signedOff})
                    .run;
            // Each run's id and start key are kept to match against course management.
            courses[QLatin1String(name)] = {run, started};
        };
        course("Open Water", 20240301, 20240320);
        course("Advanced", 20250105, 20250120);
        course("Rescue", 20250601, 20250615);
        const qint64 reef = rows.site(QStringLiteral("Blue Hole"));
        const qint64 wreck = rows.site(QStringLiteral("Wreck"));
        const qint64 cave = rows.site(QStringLiteral("Cave"));
        const auto dive = [&](const char* date, const char* time, qint64 type, qint64 site,
                              int number, int depth) {
            // Only the slot for this dive number holds a site and -1 fills the others, so number
            // must be 1 to 4.
            std::array<qint64, 4> sites{-1, -1, -1, -1};
            sites[static_cast<size_t>(number - 1)] = site;
            rows.loggedDive({.date = QLatin1String(date),
                             .time = QLatin1String(time),
                             .tripType = type,
                             .sites = sites,
                             .customer = ana,
                             .diveNumber = number,
                             .maxDepth = depth});
        };
        // Depths 18, 30 and 9 sort differently as numbers than as text, which the depth cases rely
        // on.
        dive("20260102", "AM", 1, reef, 1, 18);
        dive("20260210", "PM", 2, wreck, 2, 30);
        dive("20251224", "Night", 3, cave, 1, 9);
    }
    QWidget* record() { return world.workspace().find(QStringLiteral("frmCustomers")); }
    void showAna() {
        world.workspace()
            .handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))
            ->showCustomer(ana);
    }
    // Selects the tab whose caption matches and leaves the current tab when none does.
    void showTab(const QString& caption) {
        auto* tabs = control<QTabWidget>(record(), "TabStrip1");
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == caption) {
                tabs->setCurrentIndex(i);
            }
        }
    }
    void click(QWidget* window, const char* name) {
        QTest::mouseClick(control<QPushButton>(window, name), Qt::LeftButton);
    }

    TestWorld world;
    qint64 ana = -1;
    struct Run {
        qint64 id;
        long started;
    };
    std::map<QString, Run> courses;
};

// "Show Selected Course in Course Manager" and a double click show the course highlighted, also
// after course management had the list filled again.
TEST_F(CustomerRecordLists, TheCourseShownInCourseManagementIsTheOneHighlighted) {
    const struct {
        const char* what;
        std::function<void(CustomerRecordLists&, ReportList*)> move;
        const char* course;
    } cases[] = {
        {"sorted by name, then End",
         [](CustomerRecordLists&, ReportList* l) {
             clickHeading(l, 0);
             // Names sort Advanced, Open Water, Rescue, so End lands on Rescue.
             press(l, Qt::Key_End);
         },
         "Rescue"},
        {"sorted by date signed off, reversed, then Home and Down",
         [](CustomerRecordLists&, ReportList* l) {
             clickHeading(l, 3);
             clickHeading(l, 3);
             // Newest first gives Rescue, Advanced, Open Water, so Home then Down lands on
             // Advanced.
             press(l, {Qt::Key_Home, Qt::Key_Down});
         },
         "Advanced"},
        // Listed newest first, Open Water moves from the last row to the first.
        {"a click, then a heading",
         [](CustomerRecordLists&, ReportList* l) {
             clickRow(l, ListUse::rowOf(l, 0, QStringLiteral("Open Water")), 0);
             clickHeading(l, 3);
             ASSERT_EQ(l->currentRow(), 0);
         },
         "Open Water"},
        // Course management signs a course off again on another day and the record fills its
        // list again: that row moves past the one chosen.
        {"filled again after a change elsewhere",
         [](CustomerRecordLists& t, ReportList* l) {
             clickHeading(l, 3);  // Open Water, Advanced, Rescue
             press(l, {Qt::Key_Home, Qt::Key_Down});
             {
                 Db db = t.world.database().open();
                 db.exec(QStringLiteral("UPDATE Student_Courses SET date_signedoff = 20230101 "
                                        "WHERE id = ?"),
                         {Db::id(t.courses.at(QStringLiteral("Rescue")).id)});
             }
             dynamic_cast<CustomerRecordHandOff*>(t.record())->refreshCustomerCourseList();
             ASSERT_EQ(ListUse::column(l, 0), (QStringList{"Rescue", "Open Water", "Advanced"}));
         },
         "Advanced"},
    };
    // Each case closes both windows first so no earlier sort or selection carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.workspace().close(QStringLiteral("frmCourses"));
        world.workspace().close(QStringLiteral("frmCustomers"));
        showAna();
        showTab(QStringLiteral("Courses Completed"));
        auto* l = control<ReportList>(record(), "courseList");
        ASSERT_EQ(l->rowCount(), 3);
        c.move(*this, l);
        const Run run = courses.at(QLatin1String(c.course));
        ASSERT_EQ(l->currentId(), run.id);
        EXPECT_EQ(ListUse::highlighted(l), QList<int>{l->currentRow()});
        click(record(), "btnShowCourse");
        QWidget* management = world.workspace().find(QStringLiteral("frmCourses"));
        ASSERT_NE(management, nullptr);
        EXPECT_EQ(control<ReportList>(management, "lstCourses")->currentId(), run.id);
        // The start date edit must show the run's yyyyMMdd start key as a date.
        EXPECT_EQ(control<QDateEdit>(management, "DTDetailsStart")->date(),
                  QDate::fromString(QString::number(run.started), QStringLiteral("yyyyMMdd")));

        // A double click on the row shows the same course.
        world.workspace().close(QStringLiteral("frmCourses"));
        world.workspace().activate(record());
        const QPoint at = l->visualRect(l->model()->index(l->currentRow(), 0)).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        management = world.workspace().find(QStringLiteral("frmCourses"));
        ASSERT_NE(management, nullptr);
        EXPECT_EQ(control<ReportList>(management, "lstCourses")->currentId(), run.id);
    }
}

// "Show Roster For Selected Dive" and "Show Log For Selected Dive" take the dive highlighted.
TEST_F(CustomerRecordLists, TheDiveShownInTheRosterAndTheLogIsTheOneHighlighted) {
    const struct {
        const char* what;
        std::function<void(ReportList*)> move;
        const char* trip;  // date key|time|trip type
        int number;
    } cases[] = {
        {"sorted by site, then End",
         [](ReportList* l) {
             clickHeading(l, 3);
             // Sites sort Blue Hole, Cave, Wreck, so End lands on the wreck dive.
             press(l, Qt::Key_End);
         },
         "20260210|PM|2", 2},
        {"sorted by depth, reversed, then Home and Down",
         [](ReportList* l) {
             clickHeading(l, 5);
             clickHeading(l, 5);
             // Depths descending are 30, 18, 9, so Home then Down lands on the 18 m dive.
             press(l, {Qt::Key_Home, Qt::Key_Down});
         },
         "20260102|AM|1", 1},
        // Depths sort as numbers, whatever unit follows them: 9 m before 18 m.
        {"sorted by depth, then Home",
         [](ReportList* l) {
             clickHeading(l, 5);
             press(l, Qt::Key_Home);
         },
         "20251224|Night|3", 1},
        {"sorted by date, then Home",
         [](ReportList* l) {
             clickHeading(l, 0);
             press(l, Qt::Key_Home);
         },
         "20251224|Night|3", 1},
        {"a click, then a heading",
         [](ReportList* l) {
             clickRow(l, ListUse::rowOf(l, 3, QStringLiteral("Cave")), 3);
             clickHeading(l, 5);
             // Two heading clicks re-sort, but the clicked cave dive stays current.
             clickHeading(l, 5);
         },
         "20251224|Night|3", 1},
        {"a letter",
         [](ReportList* l) {
             clickRow(l, 0, 3);
             // After a click in the site column, typing w moves to the site starting with W.
             QTest::keyClicks(l, "w");
         },
         "20260210|PM|2", 2},
    };
    // The record is opened once, so each case starts from the sort and row the previous case left.
    showAna();
    showTab(QStringLiteral("Dive Log"));
    auto* l = control<ReportList>(record(), "lstLog");
    ASSERT_EQ(l->rowCount(), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.workspace().activate(record());
        c.move(l);
        EXPECT_EQ(ListUse::highlighted(l), QList<int>{l->currentRow()});
        click(record(), "cmdShowRoster");
        auto* roster =
            dynamic_cast<StandInRoster*>(world.workspace().find(QStringLiteral("frmTripList")));
        ASSERT_NE(roster, nullptr);
        // shown.last() is the latest trip key the roster was asked to show.
        EXPECT_EQ(roster->shown.last(), QLatin1String(c.trip));
        world.workspace().activate(record());
        click(record(), "cmdShowLog");
        auto* log =
            dynamic_cast<StandInDiveLog*>(world.workspace().find(QStringLiteral("frmDiveLogging")));
        ASSERT_NE(log, nullptr);
        // The log receives the trip key with the dive number appended, so dives on the same trip
        // are told apart.
        EXPECT_EQ(log->shown.last(),
                  QLatin1String(c.trip) + QLatin1Char('|') + QString::number(c.number));
    }
}

}  // namespace
