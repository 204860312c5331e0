// The dive sites window shows, in the roster and in dive logging, the dive the user sees
// highlighted in the site's log, after heading sorts, the keyboard and a reload of the site.

#include <functional>

#include "SiteWorld.h"
#include "support/ListUse.h"
#include "widgets/ReportList.h"

namespace {

using ListUse::clickHeading;
using ListUse::clickRow;
using ListUse::press;

// The log list's columns.
constexpr int kDate = 1;
// Column indexes into lstLogs, used for heading clicks and for finding a row by its shown date.
constexpr int kDiveNumber = 4;
constexpr int kParticipants = 5;

class SiteLists : public SiteWorld {};

// Three trips give four dives at Blue Hole. 1 Dec has dive 1 (2 people), 5 Nov has dives 2 and 3
// (5 people), and 20 Dec has dive 1 (1 person).
TEST_F(SiteLists, TheDiveShownElsewhereIsTheOneHighlighted) {
    const qint64 reef = site("Blue Hole");
    const qint64 other = site("Wreck");
    const auto trip = [&](const char* date, const char* time, qint64 type,
                          std::array<qint64, 4> sites, int dives, int people) {
        Db db = world.database().open();
        SchoolRows(db).trip({.date = QLatin1String(date),
                             .time = QLatin1String(time),
                             .tripType = type,
                             .nodives = dives,
                             .sites = sites,
                             .entries = people});
    };
    trip("20261201", "AM", 1, {reef, other, -1, -1}, 2, 2);
    trip("20261105", "PM", 2, {other, reef, reef, -1}, 3, 5);
    trip("20261220", "Night", 3, {reef, -1, -1, -1}, 1, 1);

    // Each case moves the highlight its own way and names the trip key and dive number that Show
    // Roster and Show Log must then pass on.
    const struct {
        const char* what;
        std::function<void(ReportList*)> move;
        const char* trip;  // date key|time|trip type
        int number;
    } cases[] = {
        {"sorted by participants, then Home",
         [](ReportList* l) {
             // The ascending participant sort puts the one-person Night trip first, so Home lands
             // on it.
             clickHeading(l, kParticipants);
             press(l, Qt::Key_Home);
         },
         "20261220|Night|3", 1},
        {"sorted by dive number, reversed, then Home and Down",
         [](ReportList* l) {
             // Two clicks sort dive numbers descending (3, 2, 1, 1). Home then Down lands on dive
             // 2 of 5 Nov.
             clickHeading(l, kDiveNumber);
             clickHeading(l, kDiveNumber);
             press(l, {Qt::Key_Home, Qt::Key_Down});
         },
         "20261105|PM|2", 2},
        {"a click, then a heading",
         [](ReportList* l) {
             clickRow(l, ListUse::rowOf(l, kDate, QStringLiteral("01/12/2026")), kDate);
             clickHeading(l, kDate);
             clickHeading(l, kDate);
         },
         "20261201|AM|1", 1},
        // Another window shows the site again after a trip to it was made: the log is read
        // again, and the new trip is listed before the one chosen.
        {"the site shown again with a new trip",
         [&](ReportList* l) {
             clickHeading(l, kDate);
             clickRow(l, ListUse::rowOf(l, kDate, QStringLiteral("01/12/2026")), kDate);
             // A new 10 Nov trip is stored and the site is shown again. The log is read again, and
             // the 1 Dec row chosen before stays the one passed on.
             trip("20261110", "AM", 1, {reef, -1, -1, -1}, 1, 3);
             ws().handOff<SiteHandOff>(QStringLiteral("frmDiveSites"))->showSite(reef);
             ASSERT_EQ(ListUse::column(l, kDate).indexOf(QStringLiteral("10/11/2026")),
                       ListUse::column(l, kDate).indexOf(QStringLiteral("01/12/2026")) - 1);
         },
         "20261201|AM|1", 1},
    };
    ws().handOff<SiteHandOff>(QStringLiteral("frmDiveSites"))->showSite(reef);
    auto* l = control<ReportList>(sites(), "lstLogs");
    ASSERT_EQ(l->rowCount(), 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Activated again each round because the previous round brought the roster and log windows
        // forward.
        ws().activate(sites());
        c.move(l);
        // Exactly one row, the current one, must be highlighted.
        EXPECT_EQ(ListUse::highlighted(l), QList<int>{l->currentRow()});
        click(sites(), "cmdShowRoster");
        auto* roster = dynamic_cast<StandInRoster*>(ws().find(QStringLiteral("frmTripList")));
        ASSERT_NE(roster, nullptr);
        EXPECT_EQ(roster->shown.last(), QLatin1String(c.trip));
        ws().activate(sites());
        click(sites(), "cmdShowLog");
        auto* log = dynamic_cast<StandInDiveLog*>(ws().find(QStringLiteral("frmDiveLogging")));
        ASSERT_NE(log, nullptr);
        // The log gets the roster's date|time|type key with the dive number appended.
        EXPECT_EQ(log->shown.last(),
                  QLatin1String(c.trip) + QLatin1Char('|') + QString::number(c.number));
    }
}

}  // namespace
