// Dive logging on a large school, each action beside the bare SQL (the SQLite C API on a
// connection of its own) that returns the same rows: loading a trip through a search of every
// trip type (">" onto a day whose only logged trip is of the last type), picking a dive of the
// fullest trip, "Save Details" on it, "Show Log For Selected Dive" from a customer's dive log,
// and the dive log of the staff member with the most logged dives. The database is the one named
// by DIVIZE_BENCH_DB; a copy is used, upgraded as the program's start-up would.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

#include "dives/DiveLoggingFeature.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "support/BenchSchool.h"
#include "widgets/ReportList.h"

namespace {

struct Trip {
    qint64 id = -1;
    QString date;
    QString time;
    qint64 type = -1;
};

// Steps the query once and reads columns 0 to 3 as id, date, time and trip type, so each query
// passed here must select them in that order. Only the first row is read, and the query stays on
// it: BareSqlShowDiveFromLog reads column 4 of the same row afterwards.
Trip readTrip(QSqlQuery& q) {
    q.next();
    return {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toLongLong()};
}

// Built once, on the first call to world(), which main makes before any benchmark runs. The set-up
// queries and the database copy are therefore never timed, and every benchmark shares these
// fixtures.
struct World {
    AnswerYes messages;
    SystemClock clock;
    BenchSchool school{messages, clock};
    Workspace* workspace = school.workspace;
    sqlite3* bare = school.bare;
    // The trip with the most triplist entries. PickDive, SaveDetails and their bare counterparts
    // all work on it.
    Trip fullest;
    // A trip of the last trip type with people on it, on a date and time when no earlier type
    // has one: a search from the first type goes through every type.
    Trip lastType;
    // Trip type ids in listorder. showDay starts its searches at front(), and lastType is searched
    // for with back().
    std::vector<qint64> types;
    qint64 logger = -1;  // the customer with the most logged dives
    qint64 busiest = -1;  // the staff member with the most logged dives

    // The queries run in this order because the lastType query binds types.back(), so types must
    // be filled first.
    World() {
        Db db = workspace->database().open();
        // The derived table counts entries per dive_id and keeps the largest count. The join adds
        // that dive's date, time and type, and on a tie LIMIT 1 keeps one of the tied trips.
        QSqlQuery q = db.query(QStringLiteral(
            "SELECT d.id, d.date, d.time, d.trip_type FROM dives d JOIN (SELECT dive_id, "
            "count(*) AS n FROM triplist GROUP BY dive_id ORDER BY n DESC LIMIT 1) f "
            "ON f.dive_id = d.id"));
        fullest = readTrip(q);
        QSqlQuery t = db.query(QStringLiteral("SELECT id FROM trip_types ORDER BY listorder"));
        while (t.next()) {
            types.push_back(t.value(0).toLongLong());
        }
        // Takes the latest trip of the last type that has entries and shares its date and time
        // with no entry-bearing trip of another type. A search on that date and time that starts
        // at the first type therefore passes every type before it finds a trip.
        QSqlQuery last = db.query(
            QStringLiteral("SELECT d.id, d.date, d.time, d.trip_type FROM dives d WHERE "
                           "d.trip_type = ? AND EXISTS (SELECT 1 FROM triplist l WHERE "
                           "l.dive_id = d.id) AND NOT EXISTS (SELECT 1 FROM dives e JOIN "
                           "triplist m ON m.dive_id = e.id WHERE e.date = d.date AND e.time = "
                           "d.time AND e.trip_type <> d.trip_type) ORDER BY d.date DESC LIMIT 1"),
            {Db::id(types.back())});
        lastType = readTrip(last);
        // The customer whose triplist entries have the most dive detail rows with dived set. Its
        // dives are counted per detail row, not per trip.
        logger = db.scalar(QStringLiteral(
                               "SELECT l.diver_id FROM triplist l JOIN triplist_dive_details t "
                               "ON t.triplist_id = l.id WHERE l.diver_id > -1 AND t.dived <> 0 "
                               "GROUP BY l.diver_id ORDER BY count(*) DESC LIMIT 1"))
                     .toLongLong();
        // The same count as for logger, grouped by staff_id, gives the staff member with the most
        // logged dives.
        busiest = db.scalar(QStringLiteral(
                                "SELECT l.staff_id FROM triplist l JOIN triplist_dive_details t "
                                "ON t.triplist_id = l.id WHERE l.staff_id > -1 AND t.dived <> 0 "
                                "GROUP BY l.staff_id ORDER BY count(*) DESC LIMIT 1"))
                      .toLongLong();
        // Read as the program's own connection reads: through a memory map.
        sqlite3_exec(bare, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    }
};

std::unique_ptr<World> theWorld;

// Creates the fixtures lazily. main resets theWorld before the QApplication goes, so the windows
// it owns are destroyed first.
World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

// Reaches the dive logging window through its hand-off, by name. The helpers below read the
// widgets of the same window through find().
DiveLogHandOff* logging() {
    return world().workspace->handOff<DiveLogHandOff>(QStringLiteral("frmDiveLogging"));
}

QWidget* loggingWindow() {
    return world().workspace->find(QStringLiteral("frmDiveLogging"));
}

ReportList* logList() {
    return loggingWindow()->findChild<ReportList*>(QStringLiteral("lstLogs"));
}

QComboBox* diveList() {
    return loggingWindow()->findChild<QComboBox*>(QStringLiteral("cmbDive"));
}

// The entries the log list shows (its separators not counted).
int entriesShown() {
    // Skips the rows the list marks as separators, so a trip with 30 entries shown in three groups
    // still counts 30.
    int n = 0;
    for (int i = 0; i < logList()->rowCount(); ++i) {
        n += logList()->isSeparator(i) ? 0 : 1;
    }
    return n;
}

// Finds the button by its object name and clicks it synchronously. Whatever the click posts waits
// for settle().
void click(QWidget* window, const char* name) {
    window->findChild<QPushButton*>(QLatin1String(name))->click();
}

// Delivers posted events and then deferred deletions outside the timed span, so the next round
// starts with an empty queue.
void settle(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

// Delegates to the shared school's bare connection, which binds the QVariant parameters in order.
int bareRows(const char* sql, const QVariantList& parameters = {}) {
    return world().school.bareRows(sql, parameters);
}

// A trip with its entries and the names of its sites.
const char* const kBareTrip =
    "SELECT d.id, d.nodives, (SELECT count(*) FROM triplist l WHERE l.dive_id = d.id), s1.name, "
    "s2.name, s3.name, s4.name, d.departed_base, d.arrived_base, d.arrived1, d.departed1, "
    "d.current1, d.Visibility1, d.trip_type FROM dives d LEFT JOIN dive_sites s1 ON s1.id = "
    "d.divesite1 LEFT JOIN dive_sites s2 ON s2.id = d.divesite2 LEFT JOIN dive_sites s3 ON "
    "s3.id = d.divesite3 LEFT JOIN dive_sites s4 ON s4.id = d.divesite4 ";
// The lookup of the one trip at a given date, time and type, with its entry count and site names.
const QByteArray kBareOneTrip =
    QByteArray(kBareTrip) + "WHERE d.date = ? AND d.time = ? AND d.trip_type = ? LIMIT 1";
// Every trip at a date and time, whatever its type; this is the bare counterpart of a search
// across all types.
const QByteArray kBareTripsOfTheDay = QByteArray(kBareTrip) + "WHERE d.date = ? AND d.time = ?";
// The entries of a trip with their details of one dive.
const char* const kBareLogRows =
    "SELECT l.id, l.name, l.\"group\", l.diver_id, l.staff_id, t.dived, t.time_in, t.time_out, "
    "t.max_depth, t.air_in, t.air_out FROM triplist l LEFT JOIN triplist_dive_details t ON "
    "t.triplist_id = l.id AND t.dive_number = ?2 WHERE l.dive_id = ?1 "
    "ORDER BY l.\"group\", l.role, l.name";

// Runs the two reads that showing a dive needs: the trip row, then its entries with the details of
// one dive. It returns the entry count. kBareLogRows binds ?1 to t.id and ?2 to dive, matching the
// list's order.
int bareShowDive(const Trip& t, int dive) {
    bareRows(kBareOneTrip.constData(), {t.date, t.time, t.type});
    return bareRows(kBareLogRows, {t.id, dive});
}

// Shifts the trip's date by the given days through the date key, then shows dive 1 of the first
// type. With days = -1 it opens the day before.
void showDay(const Trip& t, int days) {
    auto* log = logging();
    log->showDive(Dates::dateKey(Dates::fromDateKey(t.date).addDays(days)), t.time,
                  world().types.front(), 1);
}

// Each round opens the day before on the first type, untimed. It then times only the ">" click and
// the work it does before control returns.
void LoadTripSearchingEveryType(benchmark::State& state) {
    const Trip& t = world().lastType;
    for (auto _ : state) {
        state.PauseTiming();
        // The day before, on the first type: ">" then searches every type.
        showDay(t, -1);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        click(loggingWindow(), "cmdRight");
        settle(state);
    }
    state.counters["rows"] = entriesShown();
}
BENCHMARK(LoadTripSearchingEveryType)->Unit(benchmark::kMillisecond);

// The day's trips across all types, then the entries of the lastType trip for dive 1.
void BareSqlLoadTripSearchingEveryType(benchmark::State& state) {
    const Trip& t = world().lastType;
    int rows = 0;
    for (auto _ : state) {
        bareRows(kBareTripsOfTheDay.constData(), {t.date, t.time});
        rows = bareRows(kBareLogRows, {t.id, 1});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlLoadTripSearchingEveryType)->Unit(benchmark::kMillisecond);

// Cycles the dive combo through its items; with four items the index goes 1, 2, 3, 0, 1 and so on.
// setCurrentIndex is untimed, and activated is emitted by hand because Qt sends it only for user
// choices.
void PickDive(benchmark::State& state) {
    const Trip& t = world().fullest;
    logging()->showDive(t.date, t.time, t.type, 1);
    QComboBox* dives = diveList();
    int at = 0;
    for (auto _ : state) {
        state.PauseTiming();
        at = (at + 1) % dives->count();
        dives->setCurrentIndex(at);
        state.ResumeTiming();
        Q_EMIT dives->activated(at);
        settle(state);
    }
    state.counters["rows"] = entriesShown();
}
BENCHMARK(PickDive)->Unit(benchmark::kMillisecond);

// Always reads dive 2 of the fullest trip, the first index PickDive moves to.
void BareSqlPickDive(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        rows = bareShowDive(world().fullest, 2);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlPickDive)->Unit(benchmark::kMillisecond);

// Fills the detail fields outside the timed span, so the timed part is the cmdSave click and the
// work it does.
void SaveDetails(benchmark::State& state) {
    const Trip& t = world().fullest;
    logging()->showDive(t.date, t.time, t.type, 1);
    QWidget* w = loggingWindow();
    auto* depth = w->findChild<QLineEdit*>(QStringLiteral("txtMaxDepth"));
    auto* in = w->findChild<QLineEdit*>(QStringLiteral("txtTimeIn"));
    auto* out = w->findChild<QLineEdit*>(QStringLiteral("txtTimeOut"));
    // The stored depth cycles through 10 to 29: n = 0 gives 10, n = 19 gives 29 and n = 20 gives
    // 10 again.
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round stores another depth, so that every save writes.
        logList()->setCurrentRow(0);
        in->setText(QStringLiteral("10:05"));
        out->setText(QStringLiteral("10:50"));
        depth->setText(QString::number(10 + (n++ % 20)));
        w->findChild<QCheckBox*>(QStringLiteral("chkDived"))->setChecked(true);
        state.ResumeTiming();
        click(w, "cmdSave");
        settle(state);
    }
    // Each round saves exactly one entry, so the count is fixed.
    state.counters["rows"] = 1;
}
BENCHMARK(SaveDetails)->Unit(benchmark::kMillisecond);

// The first entry of the fullest trip has its dive 1 read, updated and read back inside one write
// transaction. BEGIN IMMEDIATE takes the write lock at the start, as the save must.
void BareSqlSaveDetails(benchmark::State& state) {
    const Trip& t = world().fullest;
    Db db = world().workspace->database().open();
    const qint64 entry = db.scalar(QStringLiteral("SELECT min(id) FROM triplist WHERE dive_id = ?"),
                                   {Db::id(t.id)})
                             .toLongLong();
    int n = 0;
    int rows = 0;
    for (auto _ : state) {
        sqlite3_exec(world().bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bareRows("SELECT id, dived, time_in, time_out, max_depth, air_in, air_out FROM "
                 "triplist_dive_details WHERE triplist_id = ? AND dive_number = 1 LIMIT 1",
                 {entry});
        // An UPDATE steps to completion without yielding rows, so this call counts zero.
        bareRows("UPDATE triplist_dive_details SET max_depth = ? WHERE triplist_id = ? AND "
                 "dive_number = 1",
                 {10 + (n++ % 20), entry});
        rows = bareRows("SELECT l.id, l.name, t.dived, t.time_in, t.time_out, t.max_depth, "
                        "t.air_in, t.air_out FROM triplist l LEFT JOIN triplist_dive_details t "
                        "ON t.triplist_id = l.id AND t.dive_number = 1 WHERE l.id = ?",
                        {entry});
        sqlite3_exec(world().bare, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlSaveDetails)->Unit(benchmark::kMillisecond);

// The customer's log rows alternate, so that every click shows another trip.
void ShowDiveFromCustomerLog(benchmark::State& state) {
    // Opens the record of the customer with the most logged dives. The cmdShowLog button of that
    // record window drives the logging window.
    Workspace& ws = *world().workspace;
    ws.handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))->showCustomer(world().logger);
    QWidget* record = ws.find(QStringLiteral("frmCustomers"));
    auto* log = record->findChild<ReportList*>(QStringLiteral("lstLog"));
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        log->setCurrentRow(row);
        // The row is advanced after it is selected, so the first click uses row 0. It then cycles
        // over at most the first ten rows; with three rows it goes 0, 1, 2, 0.
        row = (row + 1) % std::min(log->rowCount(), 10);
        state.ResumeTiming();
        click(record, "cmdShowLog");
        settle(state);
    }
    // After the loop the first log row is shown once more, so the reported count belongs to one
    // fixed trip.
    log->setCurrentRow(0);
    click(record, "cmdShowLog");
    state.counters["rows"] = entriesShown();
}
BENCHMARK(ShowDiveFromCustomerLog)->Unit(benchmark::kMillisecond);

// Chooses the customer's newest logged dive by date and dive number, both descending. The scoped
// connection is closed before the timed loop begins.
void BareSqlShowDiveFromLog(benchmark::State& state) {
    Trip t;
    int dive = 1;
    {
        Db db = world().workspace->database().open();
        QSqlQuery q = db.query(
            QStringLiteral("SELECT d.id, d.date, d.time, d.trip_type, t.dive_number FROM triplist "
                           "l JOIN dives d ON d.id = l.dive_id JOIN triplist_dive_details t ON "
                           "t.triplist_id = l.id WHERE l.diver_id = ? AND t.dived <> 0 "
                           "ORDER BY d.date DESC, t.dive_number DESC LIMIT 1"),
            {Db::id(world().logger)});
        t = readTrip(q);
        // Reads the dive number from the row on which readTrip left the query.
        dive = q.value(4).toInt();
    }
    int rows = 0;
    for (auto _ : state) {
        rows = bareShowDive(t, dive);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlShowDiveFromLog)->Unit(benchmark::kMillisecond);

void StaffDiveListOfTheBusiestInstructor(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    auto* staff = ws.handOff<StaffHandOff>(QStringLiteral("frmStaff"));
    QWidget* w = ws.find(QStringLiteral("frmStaff"));
    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("TabStrip1"));
    // Stays 0 when no tab has that label.
    int logTab = 0;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == QStringLiteral("Dive Log")) {
            logTab = i;
        }
    }
    for (auto _ : state) {
        // Each round resets to the first tab and shows the staff member again, untimed. The timed
        // part is the switch to the log tab and the loading it starts.
        state.PauseTiming();
        tabs->setCurrentIndex(0);
        staff->showStaffMember(world().busiest);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        tabs->setCurrentIndex(logTab);
        settle(state);
    }
    state.counters["rows"] = w->findChild<ReportList*>(QStringLiteral("lstLog"))->rowCount();
}
BENCHMARK(StaffDiveListOfTheBusiestInstructor)->Unit(benchmark::kMillisecond);

// The bare counterpart binds the busiest staff member's id and counts their logged dive rows, each
// with its dive details and site name.
void BareSqlStaffDiveList(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(
            "SELECT d.trip_type, d.id, d.date, d.time, t.dive_number, t.max_depth, t.time_in, "
            "t.time_out, s.name, t.air_in, t.air_out FROM triplist l JOIN triplist_dive_details "
            "t ON l.id = t.triplist_id JOIN dives d ON l.dive_id = d.id LEFT JOIN dive_sites s "
            "ON s.id = CASE t.dive_number WHEN 1 THEN d.divesite1 WHEN 2 THEN d.divesite2 WHEN 3 "
            "THEN d.divesite3 WHEN 4 THEN d.divesite4 END WHERE l.staff_id = ? AND t.dived <> 0 "
            "ORDER BY d.date DESC, t.dive_number DESC",
            {world().busiest});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlStaffDiveList)->Unit(benchmark::kMillisecond);

}  // namespace

// The offscreen platform is chosen before QApplication is built. The fixtures and the dive logging
// window are created before any benchmark runs, so neither is timed.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    world();
    openDiveLogging(*world().workspace);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows go before the application does.
    theWorld.reset();
    return 0;
}
