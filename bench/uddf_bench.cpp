// The UDDF export of the staff member with the most logged dives on a large school, beside the
// bare SQL (the SQLite C API on a connection of its own) that reads the same rows. The database
// is the one named by DIVIZE_BENCH_DB (samplegen --size large); a copy is used.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "dives/UddfExport.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/SchemaUpgrade.h"

namespace {

// Built once by world(): the file copy, the upgrade, a kept Database, the busiest staff member and
// a read-only bare connection. dir is declared before path, so the directory exists when path is
// formed.
struct World {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("vevudivize.mdb"));
    std::unique_ptr<Database> database;
    sqlite3* bare = nullptr;
    qint64 busiest = -1;

    World() {
        const QString source = qEnvironmentVariable("DIVIZE_BENCH_DB");
        if (source.isEmpty() || !QFile::copy(source, path)) {
            std::fprintf(stderr, "Set DIVIZE_BENCH_DB to a school database (samplegen --size large).\n");
            std::exit(2);
        }
        // Owner read and write make the copy writable whatever permissions it came with. The
        // upgrade then runs on a temporary Database before the kept one opens.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        SchemaUpgrade::run(Database(path));
        database = std::make_unique<Database>(path);
        Db db = database->open();
        // Counts, per staff member, the dive-detail rows marked as dived; a staff_id of 0 or below
        // is left out.
        busiest = db.scalar(QStringLiteral(
                                "SELECT l.staff_id FROM triplist l JOIN triplist_dive_details t "
                                "ON t.triplist_id = l.id WHERE l.staff_id > 0 AND t.dived <> 0 "
                                "GROUP BY l.staff_id ORDER BY count(*) DESC LIMIT 1"))
                      .toLongLong();
        // Read-only, since this connection is used only for the bare reads.
        sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    }
    ~World() { sqlite3_close(bare); }
};

World& world() {
    // A function-local static, built on the first call from main and destroyed at exit, when its
    // destructor closes the bare connection.
    static World w;
    return w;
}

void ExportBusiestInstructor(benchmark::State& state) {
    World& w = world();
    UddfExport::Options options;
    // Fixed once before the loop, so every round exports with the same time.
    options.now = QDateTime::currentDateTime();
    int dives = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        Db db = w.database->open();
        const UddfExport::Result r =
            UddfExport::write(db, UddfExport::Whose::Staff, w.busiest, options);
        // The counters show the last round's dive count and document size.
        dives = r.dives;
        bytes = r.document.size();
    }
    state.counters["dives"] = dives;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ExportBusiestInstructor)->Unit(benchmark::kMillisecond);

int readAll(const char* sql, qint64 id) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(world().bare, sql, -1, &s, nullptr);
    // Only parameter 1 is bound; both statements take the staff id there.
    sqlite3_bind_int64(s, 1, id);
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        }
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

void BareSqlSameRows(benchmark::State& state) {
    const qint64 id = world().busiest;
    int rows = 0;
    for (auto _ : state) {
        // One row per dive the staff member logged. The site comes from the slot the dive number
        // names: dive_number 3 reads divesite3, and any other number gives no site while the left
        // join keeps the row. The gas mix is the lowest-id mix of that trip entry.
        rows = readAll("SELECT d.id, d.date, d.time, t.dive_number, t.time_in, t.time_out, "
                       "t.max_depth, t.air_in, t.air_out, l.id, s.id, s.name, s.location, "
                       "s.country, s.gps, g.o2mix, g.n2mix, g.hemix, t.id FROM triplist l "
                       "JOIN triplist_dive_details t ON t.triplist_id = l.id "
                       "JOIN dives d ON d.id = l.dive_id LEFT JOIN dive_sites s ON s.id = CASE "
                       "t.dive_number WHEN 1 THEN d.divesite1 WHEN 2 THEN d.divesite2 WHEN 3 "
                       "THEN d.divesite3 WHEN 4 THEN d.divesite4 END LEFT JOIN triplist_gasmixes "
                       "g ON g.id = (SELECT min(id) FROM triplist_gasmixes WHERE triplist_id = "
                       "l.id) WHERE l.staff_id = ? AND t.dived <> 0",
                       id);
        // The others on the same dive and in the same group (groups 1 to 20), with customer or
        // staff names joined where present. Its rows are read but not counted.
        readAll("SELECT me.id, other.name, c.id, c.first_name, c.last_name, s.id, s.first_name, "
                "s.last_name FROM triplist me JOIN triplist other ON other.dive_id = me.dive_id "
                "AND other.\"group\" = me.\"group\" AND other.id <> me.id LEFT JOIN Customers c "
                "ON c.id = other.diver_id LEFT JOIN staff s ON s.id = other.staff_id WHERE "
                "me.staff_id = ? AND me.\"group\" BETWEEN 1 AND 20 ORDER BY other.id",
                id);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlSameRows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    world();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
