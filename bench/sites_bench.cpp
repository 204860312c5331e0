// The dive-site and trip-type windows on a large school, each action beside the bare SQL (the
// SQLite C API on a connection of its own) that returns the same rows: showing the site with the
// most logged dives (its lists, description, map, first photo and log list), clicking the trip
// type with the most trips, and handing a site's trips to a replacement when it is deleted. The
// database is the one named by DIVIZE_BENCH_DB (samplegen --size large); a copy is used, upgraded
// as the program's start-up would, and the busiest site is given a map and three photos there
// (the sample school has none), so the file named is never changed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

#include "app/AllFeatures.h"
#include "support/BenchSchool.h"
#include "dives/RosterStore.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinterChooser.h"
#include "shell/EntryRegistry.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "sites/SiteStore.h"
#include "store/Clock.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"
#include "widgets/ReportList.h"

namespace {

// A picture as a school's camera or chart would give it, stored as JPEG.
QByteArray jpeg(QSize size, QColor colour) {
    // Forty overlapping ellipses give the JPEG detail to compress instead of a flat fill. The hue
    // steps by 37 degrees and wraps at 360 (i = 10 gives 370 % 360 = 10). Centres wrap inside the
    // image (i = 20 on a width of 1200 gives 1940 % 1200 = 740).
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 160, 220));
        painter.drawEllipse(QPoint((i * 97) % size.width(), (i * 61) % size.height()), 40 + i,
                            30 + i);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 85, written to the in-memory buffer; the bytes returned are what the site store is
    // handed as map and photos.
    image.save(&buffer, "JPG", 85);
    return bytes;
}

// State shared by every benchmark here, built once. Members initialise in declaration order, so
// messages and clock exist before the school that takes them, and workspace and bare are copied
// out of the school only after it is built.
struct World {
    QtMessages messages{QStringLiteral("bench")};
    SystemClock clock;
    BenchSchool school{messages, clock};
    Workspace* workspace = school.workspace;
    sqlite3* bare = school.bare;
    // Set by the constructor; -1 until then.
    qint64 busiestSite = -1;
    qint64 busiestType = -1;

    World() {
        {
            Db db = workspace->database().open();
            // Each dive names up to four sites, so the four columns are stacked into one and
            // counted. A site named twice on one dive counts twice, and empty slots are dropped.
            busiestSite =
                db.scalar(QStringLiteral(
                              "SELECT s FROM (SELECT divesite1 AS s FROM dives UNION ALL SELECT "
                              "divesite2 FROM dives UNION ALL SELECT divesite3 FROM dives UNION "
                              "ALL SELECT divesite4 FROM dives) WHERE s IS NOT NULL GROUP BY s "
                              "ORDER BY count(*) DESC LIMIT 1"))
                    .toLongLong();
            // The trip type carried by the most dives, counted once per dive however many people
            // went.
            busiestType = db.scalar(QStringLiteral("SELECT trip_type FROM dives GROUP BY "
                                                   "trip_type ORDER BY count(*) DESC LIMIT 1"))
                              .toLongLong();
            // The map and photos go in through the program's own store, so the window reads them
            // as it would any saved picture. They are added once here, before any timing, and the
            // Db lives only in this block.
            SiteStore sites(db);
            sites.storeMap(busiestSite, QStringLiteral("/maps/busiest.jpg"),
                           jpeg(QSize(1200, 900), QColor(0x2a, 0x7f, 0xc9)));
            for (int i = 0; i < 3; ++i) {
                sites.addPhoto(busiestSite, QStringLiteral("/photos/%1.jpg").arg(i),
                               jpeg(QSize(1600, 1200), QColor(0x0b, 0x4f, 0x7c)));
            }
        }
        // Read as the program's own connection reads: through a memory map.
        sqlite3_exec(bare, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    }
};

// Created on the first call to world(), which main makes after QApplication exists, and reset by
// main before the application goes.
std::unique_ptr<World> theWorld;

World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

// Runs `sql` on the bare connection with integer parameters and reads every column of every row;
// gives the row count.
int bareRows(const char* sql, std::initializer_list<qint64> parameters = {}) {
    sqlite3_stmt* statement = nullptr;
    // Parameters bind to positions 1, 2, … in the order given, so with {site, doomed} ?1 is the
    // site and ?2 the doomed one. A statement that names ?1 several times binds it once.
    sqlite3_prepare_v2(world().bare, sql, -1, &statement, nullptr);
    int at = 1;
    for (qint64 p : parameters) {
        sqlite3_bind_int64(statement, at++, p);
    }
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            // Blob columns are read as blobs, so photo bytes are fetched as they stand with no
            // conversion to text; every other column is read as text.
            if (sqlite3_column_type(statement, c) == SQLITE_BLOB) {
                benchmark::DoNotOptimize(sqlite3_column_blob(statement, c));
            } else {
                benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
            }
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

// Serves the country and area lists. Country binds as ?1, and area binds as ?2 only when it is not
// null, so passing QByteArray() runs a one-parameter statement. Only the first column is read, and
// SQLITE_TRANSIENT has SQLite copy the bytes.
int bareRows(const char* sql, const QByteArray& country, const QByteArray& area) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(world().bare, sql, -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, country.constData(), static_cast<int>(country.size()),
                      SQLITE_TRANSIENT);
    if (!area.isNull()) {
        sqlite3_bind_text(statement, 2, area.constData(), static_cast<int>(area.size()),
                          SQLITE_TRANSIENT);
    }
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

// Outside the timed span, delivers the events the action posted and the deferred deletions of
// widgets it replaced, so one round's leftovers are neither carried into the next nor counted.
void settle(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

void ShowBusiestSite(benchmark::State& state) {
    Workspace& workspace = *world().workspace;
    // The hand-off is looked up once; each round asks it to show the same site, as a click from
    // another window would.
    auto* sites = workspace.handOff<SiteHandOff>(QStringLiteral("frmDiveSites"));
    for (auto _ : state) {
        sites->showSite(world().busiestSite);
        settle(state);
    }
    // Read after the loop, so it is the log list's row count from the last round, to set beside
    // BareSqlShowSite's count.
    state.counters["rows"] = workspace.find(QStringLiteral("frmDiveSites"))
                                 ->findChild<ReportList*>(QStringLiteral("lstLogs"))
                                 ->rowCount();
}
BENCHMARK(ShowBusiestSite)->Unit(benchmark::kMillisecond);

// A site slot n counts only if the dive has at least n dives, and a nodives outside 1–4 (or NULL)
// is taken as 2. So nodives 3 keeps slots 1–3 and drops 4, while nodives 7 keeps 1 and 2; slot 1
// has no such test. Dives with no one on them fall out through people > 0. Rows come by slot, then
// newest date, with id breaking ties.
const char* const kBareSiteDives =
    "SELECT * FROM (SELECT d.id, d.date, d.time, t.type, 1 AS dive, (SELECT count(*) FROM "
    "triplist l WHERE l.dive_id = d.id) AS people, d.trip_type FROM dives d JOIN trip_types t ON "
    "t.id = d.trip_type WHERE d.divesite1 = ?1 UNION ALL SELECT d.id, d.date, d.time, t.type, 2, "
    "(SELECT count(*) FROM triplist l WHERE l.dive_id = d.id), d.trip_type FROM dives d JOIN "
    "trip_types t ON t.id = d.trip_type WHERE d.divesite2 = ?1 AND (CASE WHEN d.nodives IN (1, 2, "
    "3, 4) THEN d.nodives ELSE 2 END) >= 2 UNION ALL "
    "SELECT d.id, d.date, d.time, t.type, 3, (SELECT count(*) FROM triplist l WHERE l.dive_id = "
    "d.id), d.trip_type FROM dives d JOIN trip_types t ON t.id = d.trip_type WHERE d.divesite3 = "
    "?1 AND (CASE WHEN d.nodives IN (1, 2, 3, 4) THEN d.nodives ELSE 2 END) >= 3 UNION ALL SELECT "
    "d.id, d.date, d.time, t.type, 4, (SELECT count(*) "
    "FROM triplist l WHERE l.dive_id = d.id), d.trip_type FROM dives d JOIN trip_types t ON t.id "
    "= d.trip_type WHERE d.divesite4 = ?1 AND (CASE WHEN d.nodives IN (1, 2, 3, 4) THEN d.nodives "
    "ELSE 2 END) >= 4) WHERE people > 0 "
    "ORDER BY dive, date DESC, id DESC";

void BareSqlShowSite(benchmark::State& state) {
    const qint64 site = world().busiestSite;
    QByteArray country;
    QByteArray area;
    {
        Db db = world().workspace->database().open();
        const Site s = *SiteStore(db).find(site);
        country = s.country.toUtf8();
        area = s.location.toUtf8();
    }
    int rows = 0;
    for (auto _ : state) {
        // Seven statements for what the window loads: the site's row, every country, the areas of
        // its country, the sites in its country and area, the photo list with sizes, the first
        // photo's bytes and the log list.
        bareRows("SELECT * FROM dive_sites WHERE id = ?", {site});
        bareRows("SELECT country FROM dive_sites GROUP BY country ORDER BY country");
        bareRows(
            "SELECT location FROM dive_sites WHERE country = ? GROUP BY location ORDER BY "
            "location",
            country, QByteArray());
        bareRows(
            "SELECT id, name FROM dive_sites WHERE country = ? AND location = ? ORDER BY "
            "name",
            country, area);
        bareRows(
            "SELECT id, length(photo) FROM dive_sites_photos WHERE dive_sites_id = ? ORDER "
            "BY id",
            {site});
        bareRows("SELECT photo FROM dive_sites_photos WHERE dive_sites_id = ? ORDER BY id LIMIT 1",
                 {site});
        // Only the log list's count is kept, to compare with ShowBusiestSite.
        rows = bareRows(kBareSiteDives, {site});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlShowSite)->Unit(benchmark::kMillisecond);

void ClickBusiestTripType(benchmark::State& state) {
    Workspace& workspace = *world().workspace;
    // The row is selected once, outside the loop. Each round re-sends the change signal, so the
    // dive list reloads for the same type without the selection moving.
    QWidget* window = workspace.show(QStringLiteral("frmTripTypes"));
    auto* types = window->findChild<ReportList*>(QStringLiteral("lstTripTypes"));
    const int row = types->findId(world().busiestType);
    types->setCurrentRow(row);
    for (auto _ : state) {
        Q_EMIT types->currentRecordChanged();
        settle(state);
    }
    state.counters["rows"] = window->findChild<ReportList*>(QStringLiteral("lstDives"))->rowCount();
}
BENCHMARK(ClickBusiestTripType)->Unit(benchmark::kMillisecond);

void BareSqlTripsOfType(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        // The inner join on triplist drops dives with no one on them, and grouping by dive makes
        // count(*) the number of people on each.
        rows = bareRows(
            "SELECT d.id, d.date, d.time, count(*) FROM dives d JOIN triplist l ON "
            "l.dive_id = d.id WHERE d.trip_type = ? GROUP BY d.id "
            "ORDER BY d.date DESC, d.id DESC",
            {world().busiestType});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlTripsOfType)->Unit(benchmark::kMillisecond);

// Each round first hands the busiest site's trips to a new site (not timed); the timed deletion
// of that new site hands them all back.
qint64 prepareDoomedSite() {
    Db db = world().workspace->database().open();
    // Gives the new site's id. The move is committed before returning, so the bare connection sees
    // it when it begins its own transaction.
    const qint64 doomed = SiteStore(db).add(QStringLiteral("Bench"), QStringLiteral("Bench"),
                                            QStringLiteral("Doomed"));
    Transaction tx(db);
    // Moves every trip at the busiest site onto the new one, inside the transaction.
    RosterStore(db).replaceSite(world().busiestSite, doomed);
    tx.commit();
    return doomed;
}

int tripsAt(qint64 site) {
    // A dive that names the site in several slots is still one row.
    return bareRows(
        "SELECT id FROM dives WHERE divesite1 = ?1 OR divesite2 = ?1 OR divesite3 = "
        "?1 OR divesite4 = ?1",
        {site});
}

void DeleteSiteWithReplacement(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 doomed = prepareDoomedSite();
        state.ResumeTiming();
        Db db = world().workspace->database().open();
        // Removing the new site with the busiest as its replacement hands the trips back, so each
        // round starts where the last began.
        SiteStore(db).remove(doomed, world().busiestSite);
    }
    // Dives at the busiest site after the last round, to set beside the other delete benchmark's
    // count.
    state.counters["rows"] = tripsAt(world().busiestSite);
}
BENCHMARK(DeleteSiteWithReplacement)->Unit(benchmark::kMillisecond);

void BareSqlDeleteSiteWithReplacement(benchmark::State& state) {
    sqlite3* bare = world().bare;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 doomed = prepareDoomedSite();
        state.ResumeTiming();
        // BEGIN IMMEDIATE takes the write lock at the start, so the five statements run as one
        // write.
        sqlite3_exec(bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const char* sql : {"UPDATE dives SET divesite1 = ?1 WHERE divesite1 = ?2",
                                "UPDATE dives SET divesite2 = ?1 WHERE divesite2 = ?2",
                                "UPDATE dives SET divesite3 = ?1 WHERE divesite3 = ?2",
                                "UPDATE dives SET divesite4 = ?1 WHERE divesite4 = ?2",
                                "DELETE FROM dive_sites WHERE id = ?2"}) {
            // ?1 is the busiest site and ?2 the doomed one. Each site column pointing at the
            // doomed site is set back to the busiest, then the doomed row is deleted.
            bareRows(sql, {world().busiestSite, doomed});
        }
        sqlite3_exec(bare, "COMMIT", nullptr, nullptr, nullptr);
    }
    state.counters["rows"] = tripsAt(world().busiestSite);
}
BENCHMARK(BareSqlDeleteSiteWithReplacement)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, so the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Built here so the copy, the upgrade and the pictures fall before the first benchmark's
    // timing.
    world();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows go before the application does.
    theWorld.reset();
    return 0;
}
