// Start-up's store work on a real school database: opening a connection, checking the file,
// counting customers and the schema upgrade's column checks. The database is the one named by
// DIVIZE_BENCH_DB (make one with samplegen --size large); a copy is used, so the file is never
// changed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "store/Database.h"
#include "store/Db.h"
#include "store/Procedures.h"
#include "store/SchemaUpgrade.h"

namespace {

QString benchDatabase() {
    static QTemporaryDir dir;
    static const QString copy = [] {
        const QString source = qEnvironmentVariable("DIVIZE_BENCH_DB");
        const QString target = dir.filePath(QStringLiteral("vevudivize.mdb"));
        if (source.isEmpty() || !QFile::copy(source, target)) {
            std::fprintf(stderr,
                         "Set DIVIZE_BENCH_DB to a school database (samplegen --size large).\n");
            std::exit(2);
        }
        return target;
    }();
    return copy;
}

// What every operation paid before the connection was kept for the program's life.
void OpenAndCloseConnection(benchmark::State& state) {
    const QString path = benchDatabase();
    for (auto _ : state) {
        Db db(path);
        benchmark::DoNotOptimize(db.handle().isOpen());
    }
}
BENCHMARK(OpenAndCloseConnection);

// What an operation pays now: borrowing the kept connection.
void BorrowKeptConnection(benchmark::State& state) {
    const Database database(benchDatabase());
    for (auto _ : state) {
        Db db = database.open();
        benchmark::DoNotOptimize(db.handle().isOpen());
    }
}
BENCHMARK(BorrowKeptConnection);

void CheckDatabaseFile(benchmark::State& state) {
    const Database database(benchDatabase());
    for (auto _ : state) {
        benchmark::DoNotOptimize(database.check());
    }
}
BENCHMARK(CheckDatabaseFile);

void CountCustomers(benchmark::State& state) {
    const Database database(benchDatabase());
    for (auto _ : state) {
        Db db = database.open();
        benchmark::DoNotOptimize(Procedures::countCustomers(db));
    }
}
BENCHMARK(CountCustomers);

void SchemaUpgradeOnAnUpToDateFile(benchmark::State& state) {
    const Database database(benchDatabase());
    for (auto _ : state) {
        benchmark::DoNotOptimize(SchemaUpgrade::run(database));
    }
}
BENCHMARK(SchemaUpgradeOnAnUpToDateFile);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchDatabase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
