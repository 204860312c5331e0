// The roster, equipment and dive-log printouts on a large school, each query beside the bare SQL
// (the SQLite C API on a connection of its own, with the program's collation) that returns the
// same rows: the fullest trip's roster entries, its allocations with their stock items and its
// gas mixes, the shown equipment types, and the logs of the customer and the staff member with
// the longest logs. Then each printout's grid fill as the user's one action (reading included),
// and the longest log rendered to a PDF file in pages a second. The database is the one named by
// DIVIZE_BENCH_DB (samplegen --size large); a copy is used, so the file is never changed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <string>

#include "dives/AllocationStore.h"
#include "dives/DiveLogStore.h"
#include "dives/GasMixStore.h"
#include "dives/PrintoutGrids.h"
#include "dives/RosterStore.h"
#include "dives/frmPrintLog.h"
#include "dives/frmTriplistPrintEquipment.h"
#include "dives/frmTriplistPrintRoster.h"
#include "equipment/EquipmentStore.h"
#include "printing/GridDocument.h"
#include "printing/PainterCanvas.h"
#include "store/Clock.h"
#include "store/Db.h"
#include "store/TextMatch.h"
#include "support/BenchSchool.h"

namespace {

// The constructor adds TextMatch's functions to the bare connection. Without them the bare SQL's
// COLLATE divize_locale would not be known to SQLite.
struct World {
    AnswerYes messages;
    SystemClock clock;
    BenchSchool school{messages, clock};
    Workspace* workspace = school.workspace;
    sqlite3* bare = school.bare;

    World() { TextMatch::registerFunctions(bare); }
};

std::unique_ptr<World> theWorld;

// Built on first use and reset in main before QApplication goes.
World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

// Runs the SQL on the school's bare connection with its parameters and gives the row count.
int bareRows(const std::string& sql, const QVariantList& parameters = {}) {
    return world().school.bareRows(sql.c_str(), parameters);
}

// Gives the first column of the first row as an integer, or -1 when the query returns no row.
qint64 bareScalar(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(world().bare, sql.c_str(), -1, &statement, nullptr);
    const qint64 value =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
}

// The trip with the most people on its roster.
qint64 fullestTrip() {
    // A static local, so the query runs once, on the first call. Ties go to the lowest dive_id.
    static const qint64 id = bareScalar(
        "SELECT dive_id FROM triplist GROUP BY dive_id ORDER BY count(*) DESC, dive_id LIMIT 1");
    return id;
}
// The trip with the most items allocated: the fullest equipment list.
qint64 fullestEquipmentTrip() {
    // Counts allocation rows across all roster entries of each trip. Ties go to the lowest
    // dive_id.
    static const qint64 id = bareScalar(
        "SELECT l.dive_id FROM triplist_equipment a JOIN triplist l ON l.id = a.triplist_id "
        "GROUP BY l.dive_id ORDER BY count(*) DESC, l.dive_id LIMIT 1");
    return id;
}
// The customer (0) or staff member (1) with the most performed dives.
qint64 longestLog(int staff) {
    // Both statics are filled on the first call, whichever person is asked for. Only rows marked
    // as dived are counted. An id of 0 or below in the chosen column is left out.
    static const qint64 customer = bareScalar(
        "SELECT l.diver_id FROM triplist l JOIN triplist_dive_details t ON t.triplist_id = l.id "
        "WHERE t.dived <> 0 AND l.diver_id > 0 GROUP BY l.diver_id ORDER BY count(*) DESC "
        "LIMIT 1");
    static const qint64 member = bareScalar(
        "SELECT l.staff_id FROM triplist l JOIN triplist_dive_details t ON t.triplist_id = l.id "
        "WHERE t.dived <> 0 AND l.staff_id > 0 GROUP BY l.staff_id ORDER BY count(*) DESC "
        "LIMIT 1");
    return staff != 0 ? member : customer;
}

// Only diveId comes from the data. The other fields are fixed values that fill the printout's
// heading.
TripPrint tripPrint(qint64 diveId) {
    TripPrint trip;
    trip.diveId = diveId;
    trip.date = QDate(2024, 3, 5);
    trip.time = QStringLiteral("AM");
    trip.tripType = QStringLiteral("Boat");
    trip.dives = 2;
    trip.gasTotal = 1;
    trip.sites = {QStringLiteral("Blue Hole"), QStringLiteral("Wreck"), {}, {}};
    return trip;
}

// ---- The queries beside their bare SQL ------------------------------------------------------

void RosterEntries(benchmark::State& state) {
    // The connection is opened once. A new store on it is built in each iteration, so the store's
    // construction is timed as well.
    Db db = world().workspace->database().open();
    size_t rows = 0;
    for (auto _ : state) {
        rows = RosterStore(db).entries(fullestTrip()).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(RosterEntries)->Unit(benchmark::kMillisecond);
void BareSqlRosterEntries(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        // ?1 appears twice and binds one value to both. The inner query counts the gas mixes of
        // each roster entry of this trip. ifnull turns a missing group into 99, so those entries
        // sort after every group numbered below 99.
        rows = bareRows(
            "SELECT l.id, l.name, l.role, l.tanks, ifnull(l.\"group\", 99) AS g, l.diver_id, "
            "l.staff_id, m.n FROM triplist l LEFT JOIN (SELECT x.triplist_id, count(*) AS n FROM "
            "triplist_gasmixes x JOIN triplist y ON y.id = x.triplist_id WHERE y.dive_id = ?1 "
            "GROUP BY x.triplist_id) m ON m.triplist_id = l.id WHERE l.dive_id = ?1 ORDER BY g, "
            "l.role COLLATE divize_locale, l.name COLLATE divize_locale, l.id",
            {fullestTrip()});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlRosterEntries)->Unit(benchmark::kMillisecond);

void TripAllocations(benchmark::State& state) {
    Db db = world().workspace->database().open();
    size_t rows = 0;
    for (auto _ : state) {
        rows = AllocationStore(db).tripAllocations(fullestEquipmentTrip()).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(TripAllocations)->Unit(benchmark::kMillisecond);
void BareSqlTripAllocations(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        // Each allocation is joined to its stock item and limited to this trip through its roster
        // entry.
        rows = bareRows(
            "SELECT a.id, a.triplist_id, a.equipment_id, s.equipment_type, s.model, s.shop_id "
            "FROM triplist_equipment a JOIN triplist l ON l.id = a.triplist_id JOIN "
            "Equipment_Stock s ON s.id = a.equipment_id WHERE l.dive_id = ? ORDER BY "
            "a.triplist_id, a.id",
            {fullestEquipmentTrip()});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlTripAllocations)->Unit(benchmark::kMillisecond);

void TripGasMixes(benchmark::State& state) {
    Db db = world().workspace->database().open();
    size_t rows = 0;
    for (auto _ : state) {
        rows = GasMixStore(db).tripMixes(fullestEquipmentTrip()).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(TripGasMixes)->Unit(benchmark::kMillisecond);
void BareSqlTripGasMixes(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        // The gas mixes are filtered on their own dive_id and joined to the roster only for the
        // diver's name.
        rows = bareRows(
            "SELECT l.name, m.o2mix, m.n2mix, m.hemix FROM triplist_gasmixes m JOIN triplist l ON "
            "l.id = m.triplist_id WHERE m.dive_id = ? ORDER BY l.name COLLATE divize_locale, "
            "m.o2mix, m.id",
            {fullestEquipmentTrip()});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlTripGasMixes)->Unit(benchmark::kMillisecond);

void PrintedTypes(benchmark::State& state) {
    Db db = world().workspace->database().open();
    size_t rows = 0;
    for (auto _ : state) {
        rows = EquipmentStore(db).printedTypes().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(PrintedTypes)->Unit(benchmark::kMillisecond);
void BareSqlPrintedTypes(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        // Only types not hidden are listed, in column order, with id as the tie-breaker.
        rows = bareRows(
            "SELECT id, type, colorder, hidden FROM Equipment_type WHERE hidden = 0 ORDER BY "
            "colorder, id");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlPrintedTypes)->Unit(benchmark::kMillisecond);

// 0: the customer with the longest log; 1: the staff member.
void PerformedDives(benchmark::State& state) {
    Db db = world().workspace->database().open();
    // Argument 0 reads the customer's log and 1 the staff member's. The id comes from the same
    // cached query the bare version uses.
    const auto who = state.range(0) != 0 ? DiveLogStore::Diver::Staff
                                         : DiveLogStore::Diver::Customer;
    const qint64 id = longestLog(static_cast<int>(state.range(0)));
    size_t rows = 0;
    for (auto _ : state) {
        rows = DiveLogStore(db).performedDives(who, id).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(PerformedDives)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
void BareSqlPerformedDives(benchmark::State& state) {
    // The argument chooses which roster column holds the person's id. The CASE picks the site
    // column that matches the dive number, so dive 2 reads divesite2. A number outside 1 to 4
    // gives NULL and a log row with no site name.
    const std::string column = state.range(0) != 0 ? "l.staff_id" : "l.diver_id";
    const std::string sql =
        "SELECT d.trip_type, d.id, d.date, d.time, t.dive_number, t.max_depth, t.time_in, "
        "t.time_out, s.name, t.air_in, t.air_out FROM triplist l JOIN triplist_dive_details t "
        "ON l.id = t.triplist_id JOIN dives d ON l.dive_id = d.id LEFT JOIN dive_sites s ON "
        "s.id = CASE t.dive_number WHEN 1 THEN d.divesite1 WHEN 2 THEN d.divesite2 WHEN 3 THEN "
        "d.divesite3 WHEN 4 THEN d.divesite4 END WHERE " +
        column + " = ? AND t.dived <> 0 ORDER BY d.date DESC, t.dive_number DESC";
    const qint64 id = longestLog(static_cast<int>(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(sql, {id});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlPerformedDives)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// ---- Each printout's grid, as the user's one action (reading included) ----------------------

void RosterGridFill(benchmark::State& state) {
    // Each iteration reads the trip and fills the grid again. A failed read marks the benchmark as
    // errored.
    frmTriplistPrintRoster printing(*world().workspace);
    const TripPrint trip = tripPrint(fullestTrip());
    for (auto _ : state) {
        if (!printing.fillGrid(trip)) {
            state.SkipWithError("not read");
        }
        benchmark::DoNotOptimize(printing.grid().rows());
    }
    state.counters["rows"] = printing.grid().rows();
}
BENCHMARK(RosterGridFill)->Unit(benchmark::kMillisecond);

// The equipment list with its gas sheet.
void EquipmentGridFill(benchmark::State& state) {
    // The rows counter is the equipment grid's. gas_rows and columns are read from the same last
    // fill.
    frmTriplistPrintEquipment printing(*world().workspace);
    const TripPrint trip = tripPrint(fullestEquipmentTrip());
    for (auto _ : state) {
        if (!printing.fillGrids(trip, true)) {
            state.SkipWithError("not read");
        }
        benchmark::DoNotOptimize(printing.grid().rows());
    }
    state.counters["rows"] = printing.grid().rows();
    state.counters["gas_rows"] = printing.gasGrid().rows();
    state.counters["columns"] = printing.grid().cols();
}
BENCHMARK(EquipmentGridFill)->Unit(benchmark::kMillisecond);

// 0: the customer with the longest log; 1: the staff member.
void LogGridFill(benchmark::State& state) {
    // The names are fixed and only label the printout. The last field is true for the customer's
    // log.
    frmPrintLog printing(*world().workspace);
    const DiveLogOwner owner{longestLog(static_cast<int>(state.range(0))), QStringLiteral("Ana"),
                             QStringLiteral("Kim"), state.range(0) == 0};
    int dives = 0;
    for (auto _ : state) {
        // fillGrid returns an optional count; an empty result is shown as -1 in the counter.
        dives = printing.fillGrid(owner).value_or(-1);
        benchmark::DoNotOptimize(printing.grid().rows());
    }
    state.counters["rows"] = dives;
}
BENCHMARK(LogGridFill)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The longest log's grid alone, from rows read beforehand: what the printout adds to its query.
void LogGridFromRows(benchmark::State& state) {
    // The rows are read once, before the loop, so only building the grid from them is timed.
    std::vector<LoggedDive> dives;
    {
        Db db = world().workspace->database().open();
        dives = DiveLogStore(db).performedDives(DiveLogStore::Diver::Staff, longestLog(1));
    }
    QFont bold = QApplication::font();
    bold.setBold(true);
    for (auto _ : state) {
        const ReportGrid grid = PrintoutGrids::diveLog(dives, false, bold, 15);
        benchmark::DoNotOptimize(grid.rows());
    }
    state.counters["rows"] = static_cast<double>(dives.size());
}
BENCHMARK(LogGridFromRows)->Unit(benchmark::kMillisecond);

// The pages of a PDF file, counted by their page objects.
int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // Counts "/Type /Page" followed by any character but 's'. That leaves out the "/Type /Pages"
    // node that groups the pages. A file that cannot be opened gives 0.
    return static_cast<int>(QString::fromLatin1(file.readAll())
                                .count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// The staff member's log, the longest of all, drawn into a PDF file page for page.
void LongestLogPdf(benchmark::State& state) {
    // The grid and the document are built once. Each iteration only draws into a new printer that
    // writes over the same file in the school's directory.
    frmPrintLog printing(*world().workspace);
    const DiveLogOwner owner{longestLog(1), QStringLiteral("Ana"), QStringLiteral("Kim"), false};
    printing.fillGrid(owner);
    const Printout printout =
        gridDocument({frmPrintLog::run(printing.grid(), owner)}, world().messages);
    const QString path = world().school.dir.filePath(QStringLiteral("log.pdf"));
    for (auto _ : state) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        PainterCanvas canvas(pdf);
        printout(canvas, {});
    }
    // The pages are counted from the file the last iteration left behind, and the rate multiplies
    // them by the number of iterations.
    const int pages = pdfPages(path);
    state.counters["pages"] = pages;
    state.counters["pages_per_second"] = benchmark::Counter(
        static_cast<double>(pages) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(LongestLogPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The World holds the school's windows, so it is dropped before QApplication.
    theWorld.reset();
    return 0;
}
