// The trip roster on a large school, each action beside the bare SQL (the SQLite C API on a
// connection of its own) that returns the same rows: showing the fullest trip after a change of
// date (">"), "Add To Open Roster" from the customer search to the refreshed list, removing an
// entry, and opening the roster on a trip from a customer's dive log ("Show Roster For Selected
// Dive"). The database is the one named by DIVIZE_BENCH_DB (samplegen --size large); a copy is
// used, upgraded as the program's start-up would, so the file named is never changed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

#include "app/AllFeatures.h"
#include "support/BenchSchool.h"
#include "dives/RosterStore.h"
#include "platform/Messages.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtPrinterChooser.h"
#include "shell/EntryRegistry.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Database.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"
#include "widgets/ReportList.h"

namespace {

// Answers every question with Yes, as the user removing an entry does.
struct Trip {
    qint64 id = -1;
    QString date;
    QString time;
    qint64 type = -1;
};

struct World {
    AnswerYes messages;
    SystemClock clock;
    BenchSchool school{messages, clock};
    Workspace* workspace = school.workspace;
    sqlite3* bare = school.bare;
    Trip fullest;
    qint64 logger = -1;  // the customer with the most logged dives

    World() {
        {
            Db db = workspace->database().open();
            QSqlQuery q = db.query(QStringLiteral(
                "SELECT d.id, d.date, d.time, d.trip_type FROM dives d JOIN (SELECT dive_id, "
                "count(*) AS n FROM triplist GROUP BY dive_id ORDER BY n DESC LIMIT 1) f "
                "ON f.dive_id = d.id"));
            q.next();
            fullest = {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                       q.value(3).toLongLong()};
            logger = db.scalar(QStringLiteral(
                                   "SELECT l.diver_id FROM triplist l JOIN triplist_dive_details t "
                                   "ON t.triplist_id = l.id WHERE l.diver_id > -1 AND t.dived <> 0 "
                                   "GROUP BY l.diver_id ORDER BY count(*) DESC LIMIT 1"))
                         .toLongLong();
        }
        // Read as the program's own connection reads: through a memory map.
        sqlite3_exec(bare, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    }
};

std::unique_ptr<World> theWorld;

World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

RosterHandOff* roster() {
    return world().workspace->handOff<RosterHandOff>(QStringLiteral("frmTripList"));
}

QWidget* rosterWindow() {
    return world().workspace->find(QStringLiteral("frmTripList"));
}

ReportList* participants() {
    return rosterWindow()->findChild<ReportList*>(QStringLiteral("lstParticipants"));
}

// The entries the roster lists (its separators between groups not counted).
int entriesShown() {
    return rosterWindow()->findChild<QLineEdit*>(QStringLiteral("txtTotalNo"))->text().toInt();
}

void click(QWidget* window, const char* name) {
    window->findChild<QPushButton*>(QLatin1String(name))->click();
}

void settle(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

// Runs `sql` on the bare connection with the parameters (texts or integers) and reads every
// column of every row; gives the row count.
int bareRows(const char* sql, const QVariantList& parameters = {}) {
    return world().school.bareRows(sql, parameters);
}

// What showing a trip reads: the trip with its sites, the site catalogue, the entries with
// their gas-mix counts. Gives the entries.
const char* const kBareTrip =
    "SELECT d.id, d.nodives, d.divesite1, d.divesite2, d.divesite3, d.divesite4, "
    "s1.id IS NOT NULL, s2.id IS NOT NULL, s3.id IS NOT NULL, s4.id IS NOT NULL, d.oxygen, "
    "d.firstaid, d.food, d.drink FROM dives d LEFT JOIN dive_sites s1 ON s1.id = d.divesite1 "
    "LEFT JOIN dive_sites s2 ON s2.id = d.divesite2 LEFT JOIN dive_sites s3 ON s3.id = "
    "d.divesite3 LEFT JOIN dive_sites s4 ON s4.id = d.divesite4 WHERE d.date = ? AND d.time = ? "
    "AND d.trip_type = ? ORDER BY d.id LIMIT 1";
const char* const kBareCatalogue =
    "SELECT id, name, location, country FROM dive_sites ORDER BY country, location, name";
const char* const kBareEntries =
    "SELECT l.id, l.name, l.role, l.tanks, l.\"group\", l.diver_id, l.staff_id, m.n FROM "
    "triplist l LEFT JOIN (SELECT x.triplist_id, count(*) AS n FROM triplist_gasmixes x JOIN "
    "triplist y ON y.id = x.triplist_id WHERE y.dive_id = ?1 GROUP BY x.triplist_id) m ON "
    "m.triplist_id = l.id WHERE l.dive_id = ?1 ORDER BY l.\"group\", l.role, l.name";

int bareShowTrip(const Trip& t) {
    bareRows(kBareTrip, {t.date, t.time, t.type});
    bareRows(kBareCatalogue);
    return bareRows(kBareEntries, {t.id});
}

// The three reads of showing a trip, one by one through the store.
void StoreReadsOfATrip(benchmark::State& state) {
    const Trip& t = world().fullest;
    const int part = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Db db = world().workspace->database().open();
        RosterStore store(db);
        if (part == 0) {
            benchmark::DoNotOptimize(store.findTrip(t.date, t.time, t.type));
        } else if (part == 1) {
            benchmark::DoNotOptimize(store.siteCatalogue());
        } else {
            benchmark::DoNotOptimize(store.entries(t.id));
        }
    }
}
BENCHMARK(StoreReadsOfATrip)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

QString dayBefore(const QString& dateKey) {
    return Dates::dateKey(Dates::fromDateKey(dateKey).addDays(-1));
}

void ShowFullestTripAfterDateChange(benchmark::State& state) {
    const Trip& t = world().fullest;
    for (auto _ : state) {
        state.PauseTiming();
        roster()->showTrip(dayBefore(t.date), t.time, t.type);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        click(rosterWindow(), "cmdRight");
        settle(state);
    }
    state.counters["rows"] = entriesShown();
}
BENCHMARK(ShowFullestTripAfterDateChange)->Unit(benchmark::kMillisecond);

void BareSqlShowFullestTrip(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        rows = bareShowTrip(world().fullest);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlShowFullestTrip)->Unit(benchmark::kMillisecond);

// Removes what an iteration added, outside the timing, so that every round meets the same list.
void removeAddedEntries(qint64 above) {
    Db db = world().workspace->database().open();
    db.exec(QStringLiteral("DELETE FROM triplist WHERE id > ?"), {Db::id(above)});
}

qint64 lastEntry() {
    Db db = world().workspace->database().open();
    return db.scalar(QStringLiteral("SELECT max(id) FROM triplist")).toLongLong();
}

void AddToOpenRoster(benchmark::State& state) {
    const Trip& t = world().fullest;
    roster()->showTrip(t.date, t.time, t.type);
    QWidget* search = world().workspace->show(QStringLiteral("Student_Search"));
    search->findChild<QLineEdit*>(QStringLiteral("last_name"))->setText(QStringLiteral("a"));
    click(search, "Command1");
    const qint64 above = lastEntry();
    int rows = 0;
    for (auto _ : state) {
        click(search, "cmdAddRoster");
        settle(state);
        state.PauseTiming();
        rows = entriesShown();
        removeAddedEntries(above);
        roster()->popParticipantList(false);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(AddToOpenRoster)->Unit(benchmark::kMillisecond);

void BareSqlAddToRoster(benchmark::State& state) {
    const Trip& t = world().fullest;
    const qint64 above = lastEntry();
    int rows = 0;
    for (auto _ : state) {
        bareRows(
            "INSERT INTO triplist (dive_id, diver_id, name, tanks, role) VALUES "
            "(?, 1, 'Ana Kim', 2, 'Student')",
            {t.id});
        rows = bareRows(kBareEntries, {t.id});
        state.PauseTiming();
        removeAddedEntries(above);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlAddToRoster)->Unit(benchmark::kMillisecond);

void RemoveEntry(benchmark::State& state) {
    const Trip& t = world().fullest;
    roster()->showTrip(t.date, t.time, t.type);
    for (auto _ : state) {
        state.PauseTiming();
        qint64 added = -1;
        {
            Db db = world().workspace->database().open();
            RosterStore store(db);
            added =
                store.addPerson(t.id, QStringLiteral("Walk In"), QStringLiteral("Passenger"), 1);
            db.exec(QStringLiteral("INSERT INTO triplist_gasmixes (triplist_id, dive_id, o2mix) "
                                   "VALUES (?, ?, 32)"),
                    {Db::id(added), Db::id(t.id)});
        }
        roster()->popParticipantList(false);
        participants()->setCurrentRow(participants()->findId(added));
        state.ResumeTiming();
        click(rosterWindow(), "cmdDelete");
        settle(state);
    }
    state.counters["rows"] = entriesShown();
}
BENCHMARK(RemoveEntry)->Unit(benchmark::kMillisecond);

void BareSqlRemoveEntry(benchmark::State& state) {
    const Trip& t = world().fullest;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Db db = world().workspace->database().open();
        const qint64 added = RosterStore(db).addPerson(t.id, QStringLiteral("Walk In"),
                                                       QStringLiteral("Passenger"), 1);
        state.ResumeTiming();
        sqlite3_exec(world().bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const char* sql : {"DELETE FROM triplist_dive_details WHERE triplist_id = ?",
                                "DELETE FROM triplist_gasmixes WHERE triplist_id = ?",
                                "DELETE FROM triplist_equipment WHERE triplist_id = ?",
                                "DELETE FROM triplist WHERE id = ?"}) {
            bareRows(sql, {added});
        }
        sqlite3_exec(world().bare, "COMMIT", nullptr, nullptr, nullptr);
        rows = bareRows(kBareEntries, {t.id});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlRemoveEntry)->Unit(benchmark::kMillisecond);

// The customer's log rows alternate, so that every click shows another trip.
void ShowTripFromCustomerLog(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    ws.handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))->showCustomer(world().logger);
    QWidget* record = ws.find(QStringLiteral("frmCustomers"));
    auto* log = record->findChild<ReportList*>(QStringLiteral("lstLog"));
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        log->setCurrentRow(row);
        row = (row + 1) % std::min(log->rowCount(), 10);
        state.ResumeTiming();
        click(record, "cmdShowRoster");
        settle(state);
    }
    // The rows of the first log row's trip, as the bare SQL reads them.
    log->setCurrentRow(0);
    click(record, "cmdShowRoster");
    state.counters["rows"] = entriesShown();
}
BENCHMARK(ShowTripFromCustomerLog)->Unit(benchmark::kMillisecond);

void BareSqlShowTripFromLog(benchmark::State& state) {
    // The customer's latest trip, as the first log row names it.
    Trip t;
    {
        Db db = world().workspace->database().open();
        QSqlQuery q = db.query(
            QStringLiteral("SELECT d.id, d.date, d.time, d.trip_type FROM triplist l JOIN dives d "
                           "ON d.id = l.dive_id JOIN triplist_dive_details t ON t.triplist_id = "
                           "l.id WHERE l.diver_id = ? AND t.dived <> 0 "
                           "ORDER BY d.date DESC, t.dive_number DESC LIMIT 1"),
            {Db::id(world().logger)});
        q.next();
        t = {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
             q.value(3).toLongLong()};
    }
    int rows = 0;
    for (auto _ : state) {
        rows = bareShowTrip(t);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlShowTripFromLog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    world();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows go before the application does.
    theWorld.reset();
    return 0;
}
