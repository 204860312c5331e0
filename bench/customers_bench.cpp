// The customer windows on a large school: a search that lists about a thousand customers, one
// that lists all of them, and opening the record of a customer with a long dive log, each from
// the database to the filled window. The database is the one named by DIVIZE_BENCH_DB
// (samplegen --size large); a copy is used, so the file is never changed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <cstdio>

#include "customers/CustomerStore.h"
#include "customers/Student_Search.h"
#include "customers/frmCustomers.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinterChooser.h"
#include "widgets/ReportList.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/Settings.h"

namespace {

struct World {
    QTemporaryDir dir;
    QtMessages messages{QStringLiteral("bench")};
    QtFileDialogs files;
    QtPrinterChooser printers;
    QtDesktop desktop;
    SystemClock clock;
    Services services{messages, files, printers, desktop, clock};
    std::unique_ptr<Settings> settings;
    QMdiArea area;
    Workspace* workspace = nullptr;

    World() {
        const QString source = qEnvironmentVariable("DIVIZE_BENCH_DB");
        if (source.isEmpty() ||
            !QFile::copy(source, dir.filePath(QStringLiteral("vevudivize.mdb")))) {
            std::fprintf(stderr,
                         "Set DIVIZE_BENCH_DB to a school database (samplegen --size large).\n");
            std::exit(2);
        }
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini")));
        area.resize(1200, 800);
        workspace = new Workspace(area, services, *settings, dir.path());
    }
};

std::unique_ptr<World> theWorld;

World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

// The two letters of a last name that about a thousand customers share.
QString partForAboutAThousand() {
    static const QString part = [] {
        Db db = world().workspace->database().open();
        return db
            .scalar(QStringLiteral("SELECT substr(last_name, 1, 3) AS p FROM Customers "
                                   "GROUP BY p ORDER BY abs(count(*) - 1000) LIMIT 1"))
            .toString();
    }();
    return part;
}

// A customer with 200 logged dives: the most travelled customer of the copy, given more dives
// on trips of the school's first hundred days when the sample has fewer.
long customerWithLongLog() {
    static const long id = [] {
        Db db = world().workspace->database().open();
        const long customer = static_cast<long>(
            db.scalar(
                  QStringLiteral("SELECT l.diver_id FROM triplist l JOIN triplist_dive_details t "
                                 "ON t.triplist_id = l.id WHERE l.diver_id > 0 AND t.dived = -1 "
                                 "GROUP BY l.diver_id ORDER BY count(*) DESC LIMIT 1"))
                .toLongLong());
        const QVariant key = QVariant::fromValue(static_cast<qlonglong>(customer));
        int logged = db.scalar(QStringLiteral("SELECT count(*) FROM triplist l JOIN "
                                              "triplist_dive_details t ON t.triplist_id = l.id "
                                              "WHERE l.diver_id = ? AND t.dived = -1"),
                               {key})
                         .toInt();
        Transaction tx(db);
        for (qlonglong trip = 1; logged < 200; ++trip) {
            const qint64 entry = db.insert(
                QStringLiteral("INSERT INTO triplist (dive_id, diver_id, name) VALUES (?, ?, 'x')"),
                {trip, key});
            for (int dive = 1; dive <= 2 && logged < 200; ++dive, ++logged) {
                db.exec(
                    QStringLiteral("INSERT INTO triplist_dive_details (triplist_id, dive_number, "
                                   "dived, time_in, time_out, max_depth) "
                                   "VALUES (?, ?, -1, '09:00', '09:50', 18)"),
                    {entry, dive});
            }
        }
        tx.commit();
        return customer;
    }();
    return id;
}

void SearchAboutAThousand(benchmark::State& state) {
    Student_Search* search = world().workspace->show<Student_Search>();
    search->last_name->setText(partForAboutAThousand());
    for (auto _ : state) {
        search->search();
    }
    state.counters["rows"] = search->searchList->rowCount();
}
BENCHMARK(SearchAboutAThousand)->Unit(benchmark::kMillisecond);

void StoreSearchAll(benchmark::State& state) {
    const CustomerStore store(world().workspace->database());
    size_t rows = 0;
    for (auto _ : state) {
        rows = store.search({}, {}).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(StoreSearchAll)->Unit(benchmark::kMillisecond);

void SearchAll(benchmark::State& state) {
    Student_Search* search = world().workspace->show<Student_Search>();
    search->first_name->clear();
    search->last_name->clear();
    for (auto _ : state) {
        search->search();
    }
    state.counters["rows"] = search->searchList->rowCount();
}
BENCHMARK(SearchAll)->Unit(benchmark::kMillisecond);

void SortAllByDateOfBirth(benchmark::State& state) {
    Student_Search* search = world().workspace->show<Student_Search>();
    search->first_name->clear();
    search->last_name->clear();
    search->search();
    for (auto _ : state) {
        search->searchList->clickHeading(2);
    }
}
BENCHMARK(SortAllByDateOfBirth)->Unit(benchmark::kMillisecond);

void OpenRecordWithLongDiveLog(benchmark::State& state) {
    Workspace& workspace = *world().workspace;
    const long id = customerWithLongLog();
    int dives = 0;
    for (auto _ : state) {
        workspace.state().CurrentCustomerId = id;
        frmCustomers* record = workspace.show<frmCustomers>();
        dives = record->lstLog->rowCount();
        state.PauseTiming();
        workspace.close<frmCustomers>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["dives"] = dives;
}
BENCHMARK(OpenRecordWithLongDiveLog)->Unit(benchmark::kMillisecond);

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
