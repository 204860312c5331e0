// The store actions a desk waits for, on the school file and on the school server, each beside
// the bare engine returning the same rows (timed by the clock on the wall: the server works in
// a process of its own): SQLite's C API on a connection of its own, and libpq's
// PQexecParams with the same statement. The file is a copy of DIVIZE_BENCH_DB (samplegen --size
// large); the server is DIVIZE_BENCH_SERVER, a libpq connection to a database that is empty (the
// school is copied into it first, and the copy is timed) or holds the copy of an earlier run.
//   Argument 0: the school file; 1: the school server.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QDateTime>
#include <QSqlQuery>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <random>
#include <thread>

#include "customers/CustomerStore.h"
#include "dives/DiveLogStore.h"
#include "dives/RosterStore.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Dialect.h"
#include "store/SchemaUpgrade.h"
#include "store/RowUpdate.h"
#include "store/SchoolChanges.h"
#include "store/SchoolCopy.h"
#include "store/TextMatch.h"

namespace {

// Holds the state shared by every benchmark: the writable copy of the school file, the optional
// server database, one bare connection per engine, and the ids and name part that the queries look
// up. It is built once, before any benchmark runs.
struct World {
    // The copy lives in this temporary directory, so it is removed when World is destroyed.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("vevudivize.mdb"));
    QString server = qEnvironmentVariable("DIVIZE_BENCH_SERVER");
    // The store's handle on the file copy, used by the store-path benchmarks when the argument is
    // 0.
    std::unique_ptr<Database> file;
    std::unique_ptr<Database> school;  // on the server
    // The raw SQLite connection, opened on the same copy after the top-up, so both paths read the
    // same rows.
    sqlite3* bareFile = nullptr;
    PGconn* bareServer = nullptr;
    // Chosen as the customer with the most dived entries; topUp then brings that customer to at
    // least 200.
    qint64 customer = -1;  // 200 logged dives
    qint64 staff = -1;     // the most logged dives
    qint64 fullest = -1;   // the trip with the most people
    // The three-letter prefix of last names whose customer count is nearest 1000: a prefix held by
    // 980 customers (distance 20) wins over one held by 1050 (distance 50).
    QString part;          // the start of about a thousand last names
    // Stays -1 unless this run copied the school to an empty server; CopyLargeSchoolToServer skips
    // on -1.
    double copySeconds = -1;

    World() {
        const QString source = qEnvironmentVariable("DIVIZE_BENCH_DB");
        // QFile::copy fails if the target already exists or the source cannot be read. Both cases
        // end the program with exit code 2.
        if (source.isEmpty() || !QFile::copy(source, path)) {
            std::fprintf(stderr,
                         "Set DIVIZE_BENCH_DB to a school database (samplegen --size large).\n");
            std::exit(2);
        }
        // Makes the copy readable and writable by its owner before the upgrade and the top-up
        // write to it.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The schema is upgraded before any store or bare statement reads the copy.
        SchemaUpgrade::run(Database(path));
        file = std::make_unique<Database>(path);
        Db db = file->open();
        // The customer is chosen before the top-up, and the staff member and trip after it. The
        // staff member therefore cannot be affected by the added rows, which carry no staff id.
        customer = db.scalar(QStringLiteral(
                                 "SELECT l.diver_id FROM triplist l JOIN triplist_dive_details t "
                                 "ON t.triplist_id = l.id WHERE l.diver_id > 0 AND t.dived <> 0 "
                                 "GROUP BY l.diver_id ORDER BY count(*) DESC LIMIT 1"))
                       .toLongLong();
        topUp(db, customer);
        staff = db.scalar(QStringLiteral(
                              "SELECT l.staff_id FROM triplist l JOIN triplist_dive_details t "
                              "ON t.triplist_id = l.id WHERE l.staff_id > 0 AND t.dived <> 0 "
                              "GROUP BY l.staff_id ORDER BY count(*) DESC LIMIT 1"))
                    .toLongLong();
        // The trip (dive_id) with the most roster entries; LargestRoster and BareLargestRoster
        // list it.
        fullest = db.scalar(QStringLiteral("SELECT dive_id FROM triplist GROUP BY dive_id "
                                           "ORDER BY count(*) DESC LIMIT 1"))
                      .toLongLong();
        part = db.scalar(QStringLiteral("SELECT substr(last_name, 1, 3) AS p FROM Customers "
                                        "GROUP BY p ORDER BY abs(count(*) - 1000) LIMIT 1"))
                   .toString();
        // Opened read-write, without create, on the upgraded copy.
        sqlite3_open_v2(path.toUtf8().constData(), &bareFile, SQLITE_OPEN_READWRITE, nullptr);
        // SQLite functions and collations belong to one connection. Registering them here lets
        // kSearchPart (divize_contains) and kRoster (divize_locale) run on this bare connection.
        TextMatch::registerFunctions(bareFile);
        // Without a server, the server handles stay null and every argument-1 benchmark is skipped
        // through onServer.
        if (server.isEmpty()) {
            return;
        }
        school = std::make_unique<Database>(server, Database::Engine::Server);
        // Only an empty server gets the copy, so the copy is timed only in that run. A server that
        // already holds a school is used as it is.
        if (school->check() == Database::State::Empty) {
            QElapsedTimer timer;
            timer.start();
            const QString problem = SchoolCopy::fileToServer(path, server);
            // Milliseconds from QElapsedTimer turned into seconds for the counter.
            copySeconds = static_cast<double>(timer.elapsed()) / 1000.0;
            if (!problem.isEmpty()) {
                std::fprintf(stderr, "The copy to the server failed: %s\n",
                             problem.toLocal8Bit().constData());
                std::exit(2);
            }
        }
        // The bare libpq connection is given each statement of Dialect::serverSession first; the
        // results are discarded.
        bareServer = PQconnectdb(server.toUtf8().constData());
        for (const QString& sql : Dialect::serverSession()) {
            PQclear(PQexec(bareServer, sql.toUtf8().constData()));
        }
    }
    ~World() {
        sqlite3_close(bareFile);
        PQfinish(bareServer);
    }

    // The customer gets 200 logged dives when the sample gave fewer.
    static void topUp(Db& db, qint64 id) {
        // Counts this customer's dived entries. The loop below adds entries until the count
        // reaches 200, and adds none if it already has 200 or more.
        int logged = db.scalar(QStringLiteral("SELECT count(*) FROM triplist l JOIN "
                                              "triplist_dive_details t ON t.triplist_id = l.id "
                                              "WHERE l.diver_id = ? AND t.dived <> 0"),
                               {Db::id(id)})
                         .toInt();
        // All inserts go in one transaction and are committed together at the end.
        Transaction tx(db);
        // Each pass adds one roster entry on trip 1, 2, 3 and so on, with up to two dived dives
        // under it. Starting from 195 logged dives, trips 1 to 3 are used: 2 + 2 + 1 = 5 dives.
        for (qlonglong trip = 1; logged < 200; ++trip) {
            const qint64 entry = db.insert(
                QStringLiteral("INSERT INTO triplist (dive_id, diver_id, name) VALUES (?, ?, 'x')"),
                {trip, Db::id(id)});
            for (int dive = 1; dive <= 2 && logged < 200; ++dive, ++logged) {
                db.exec(QStringLiteral("INSERT INTO triplist_dive_details (triplist_id, "
                                       "dive_number, dived, time_in, time_out, max_depth) "
                                       "VALUES (?, ?, -1, '09:00', '09:50', 18)"),
                        {entry, dive});
            }
        }
        tx.commit();
    }
};

// A function-local static, built on first call and destroyed after main returns. main calls it
// before running the benchmarks, so the setup is never inside a timed loop.
World& world() {
    static World w;
    return w;
}

// True when the benchmark's argument is 1 (the server). If no server is named, the state is also
// marked skipped.
bool onServer(benchmark::State& state) {
    if (state.range(0) == 1 && world().server.isEmpty()) {
        state.SkipWithError("DIVIZE_BENCH_SERVER names no school server");
    }
    return state.range(0) == 1;
}

// Picks the store's Database for the benchmark's argument: the server school for 1, the file copy
// for 0.
const Database& databaseFor(benchmark::State& state) {
    return onServer(state) ? *world().school : *world().file;
}

// Runs `sql` (the file's dialect, one whole-number or text value per place) on the bare engine
// and touches every cell of every row; gives the row count.
int bareRows(bool server, const QString& sql, const QVariantList& values) {
    // On the server, the statement is rewritten by Dialect::serverStatement. Every value is sent
    // as text, with no parameter types, so the server infers them.
    if (server) {
        const QByteArray text = Dialect::serverStatement(sql);
        std::vector<QByteArray> data;
        std::vector<const char*> pointers;
        for (const QVariant& v : values) {
            data.push_back(v.toString().toUtf8());
        }
        // The pointers are collected only after data is complete, so no later push_back can move
        // the byte arrays they point into. data outlives the PQexecParams call.
        for (const QByteArray& d : data) {
            pointers.push_back(d.constData());
        }
        PGresult* r = PQexecParams(world().bareServer, text.constData(),
                                   static_cast<int>(pointers.size()), nullptr, pointers.data(),
                                   nullptr, nullptr, 0);
        // PQntuples gives 0 for a failed result, so a failed statement reads as zero rows.
        const int rows = PQntuples(r);
        for (int i = 0; i < rows; ++i) {
            for (int c = 0; c < PQnfields(r); ++c) {
                benchmark::DoNotOptimize(PQgetvalue(r, i, c));
            }
        }
        PQclear(r);
        return rows;
    }
    sqlite3_stmt* s = nullptr;
    const QByteArray text = sql.toUtf8();
    // On the file, statements run as written, because the constants are in the file's dialect.
    sqlite3_prepare_v2(world().bareFile, text.constData(), -1, &s, nullptr);
    for (int i = 0; i < values.size(); ++i) {
        // QString values bind as text with SQLITE_TRANSIENT, because t is destroyed at the end of
        // the block. Every other value binds as a 64-bit integer.
        if (values[i].typeId() == QMetaType::QString) {
            const QByteArray t = values[i].toString().toUtf8();
            sqlite3_bind_text(s, i + 1, t.constData(), static_cast<int>(t.size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(s, i + 1, values[i].toLongLong());
        }
    }
    int rows = 0;
    // Stepping stops at the first result that is not a row, so SQLITE_DONE and an error both end
    // the count.
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            // sqlite3_column_text makes SQLite produce each cell's text, so the cost of reading
            // the rows is part of the timing.
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        }
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

const QString kSearchAll = QStringLiteral(
    "SELECT id, first_name, last_name, Date_of_Birth, country FROM Customers WHERE first_name IS "
    "NOT NULL AND last_name IS NOT NULL");
const QString kSearchPart = QStringLiteral(
    "SELECT id, first_name, last_name, Date_of_Birth, country FROM Customers WHERE first_name IS "
    "NOT NULL AND divize_contains(last_name, ?)");
// ?1 appears twice, so one parameter serves both the gas-mix count and the entry filter. A missing
// group becomes 99 with e = 1. Among rows with g = 99, an entry truly in group 99 (e = 0)
// therefore sorts before the entries without a group.
const QString kRoster = QStringLiteral(
    "SELECT l.id, ifnull(l.name, ''), ifnull(l.role, ''), ifnull(l.tanks, 0), "
    "ifnull(l.\"group\", 99) AS g, ifnull(l.diver_id, -1), ifnull(l.staff_id, -1), "
    "ifnull(m.n, 0), l.\"group\" IS NULL AS e FROM triplist l "
    "LEFT JOIN (SELECT x.triplist_id, count(*) AS n FROM triplist_gasmixes x "
    "JOIN triplist y ON y.id = x.triplist_id WHERE y.dive_id = ?1 "
    "GROUP BY x.triplist_id) m ON m.triplist_id = l.id WHERE l.dive_id = ?1 "
    "ORDER BY g, e, l.role COLLATE divize_locale, l.name COLLATE divize_locale, l.id");
// The column name is pasted into the SQL, so only fixed column names are passed. The CASE picks
// the trip's site for dive numbers 1 to 4; any other number matches no site and, through the LEFT
// JOIN, gives a null name.
QString diveLog(const char* column) {
    return QStringLiteral(
               "SELECT d.trip_type, d.id, d.date, d.time, t.dive_number, t.max_depth, t.time_in, "
               "t.time_out, s.name, t.air_in, t.air_out FROM triplist l "
               "JOIN triplist_dive_details t ON l.id = t.triplist_id "
               "JOIN dives d ON l.dive_id = d.id "
               "LEFT JOIN dive_sites s ON s.id = CASE t.dive_number WHEN 1 THEN d.divesite1 "
               "WHEN 2 THEN d.divesite2 WHEN 3 THEN d.divesite3 WHEN 4 THEN d.divesite4 END "
               "WHERE ") +
           QLatin1String(column) +
           QStringLiteral(" = ? AND t.dived <> 0 ORDER BY d.date DESC, t.dive_number DESC");
}

// The search as the search window lists it: each row's cells straight from the engine.
size_t listed(Db& db, const QString& lastPart) {
    // Each row is counted from inside CustomerStore's callback. Every field is touched, so the
    // store's cost of building each row is timed.
    size_t rows = 0;
    CustomerStore(db).search({}, lastPart, [&rows](const CustomerMatch& m) {
        benchmark::DoNotOptimize(m.id());
        benchmark::DoNotOptimize(m.firstName().data());
        benchmark::DoNotOptimize(m.lastName().data());
        benchmark::DoNotOptimize(m.dateOfBirth().data());
        benchmark::DoNotOptimize(m.country().data());
        ++rows;
    });
    return rows;
}

// The timed loop does nothing worth measuring. The figure reported is the copy time measured once
// while World was built, and it runs a single iteration.
void CopyLargeSchoolToServer(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(world().file.get());
    }
    if (world().server.isEmpty() || world().copySeconds < 0) {
        state.SkipWithError("the school was not copied in this run");
        return;
    }
    state.counters["seconds"] = world().copySeconds;
}
BENCHMARK(CopyLargeSchoolToServer)->Iterations(1);

void SearchAll(benchmark::State& state) {
    // The store benchmarks open a Db inside each iteration, so the time includes opening. The bare
    // benchmarks reuse their already-open connection.
    const Database& database = databaseFor(state);
    size_t rows = 0;
    for (auto _ : state) {
        Db db = database.open();
        rows = listed(db, {});
    }
    state.counters["rows"] = static_cast<double>(rows);
}
// UseRealTime gives wall-clock time; CPU time would miss the server's work in its own process.
BENCHMARK(SearchAll)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BareSearchAll(benchmark::State& state) {
    const bool server = onServer(state);
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(server, kSearchAll, {});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSearchAll)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void SearchAboutAThousand(benchmark::State& state) {
    const Database& database = databaseFor(state);
    size_t rows = 0;
    for (auto _ : state) {
        Db db = database.open();
        rows = listed(db, world().part);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(SearchAboutAThousand)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BareSearchAboutAThousand(benchmark::State& state) {
    const bool server = onServer(state);
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(server, kSearchPart, {world().part});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSearchAboutAThousand)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void LargestRoster(benchmark::State& state) {
    const Database& database = databaseFor(state);
    size_t rows = 0;
    for (auto _ : state) {
        Db db = database.open();
        // Counts what RosterStore returns for the trip with the most entries; BareLargestRoster
        // runs kRoster on the same trip.
        rows = RosterStore(db).entries(world().fullest).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(LargestRoster)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BareLargestRoster(benchmark::State& state) {
    const bool server = onServer(state);
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(server, kRoster, {Db::id(world().fullest)});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareLargestRoster)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void CustomerLogOf200Dives(benchmark::State& state) {
    const Database& database = databaseFor(state);
    size_t rows = 0;
    for (auto _ : state) {
        Db db = database.open();
        rows = DiveLogStore(db)
                   .performedDives(DiveLogStore::Diver::Customer, world().customer)
                   .size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(CustomerLogOf200Dives)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BareCustomerLogOf200Dives(benchmark::State& state) {
    const bool server = onServer(state);
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(server, diveLog("l.diver_id"), {Db::id(world().customer)});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareCustomerLogOf200Dives)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void StaffLog(benchmark::State& state) {
    const Database& database = databaseFor(state);
    size_t rows = 0;
    for (auto _ : state) {
        Db db = database.open();
        rows = DiveLogStore(db).performedDives(DiveLogStore::Diver::Staff, world().staff).size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(StaffLog)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BareStaffLog(benchmark::State& state) {
    const bool server = onServer(state);
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(server, diveLog("l.staff_id"), {Db::id(world().staff)});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareStaffLog)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Saving a customer's record with one field changed (the telephone, back and forth).
void SaveOneCustomer(benchmark::State& state) {
    const Database& database = databaseFor(state);
    Db db = database.open();
    // Dereferences the customer found at setup.
    Customer stored = *CustomerStore(db).find(world().customer);
    int n = 0;
    for (auto _ : state) {
        Customer edited = stored;
        // A different number every iteration, so each update really changes the row.
        edited.telephone = QStringLiteral("555-%1").arg(++n);
        CustomerStore(db).update(stored, edited);
        // The saved row becomes the next iteration's "stored", so each update starts from what the
        // database now holds.
        stored = edited;
    }
}
BENCHMARK(SaveOneCustomer)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BareSaveOneCustomer(benchmark::State& state) {
    const bool server = onServer(state);
    int n = 0;
    for (auto _ : state) {
        // The bare update uses the prefix "556-", unlike the store's "555-". It is a single
        // statement that returns no rows.
        bareRows(server, QStringLiteral("UPDATE Customers SET telephone = ? WHERE id = ?"),
                 {QStringLiteral("556-%1").arg(++n), Db::id(world().customer)});
    }
}
BENCHMARK(BareSaveOneCustomer)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- Several desks at once (the school server only) -----------------------------------------

const QString kOneCustomer = QStringLiteral(
    "SELECT id, first_name, last_name, Date_of_Birth, country FROM Customers WHERE id = ? AND "
    "first_name IS NOT NULL AND last_name IS NOT NULL");

// Runs the event loop until `done` holds (or 10 s pass); whether it held.
bool runUntil(const std::function<bool()>& done) {
    // processEvents waits at most 20 ms each time, so done() is checked again at least that often
    // until 10000 ms have passed. The final check reports whether the wait ended because done()
    // held.
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return done();
}

// From a change committed at another desk until this desk has read the changed customer's row
// again for its open search: the announcement, its batch and the single-row read. Changes come
// a little more than the quiet time apart, as a desk's do, so none waits for the batch before.
void FollowAnotherDesk(benchmark::State& state) {
    if (!onServer(state)) {
        return;
    }
    // A second Database on the same server plays the other desk. Its changes are made on a
    // connection of its own, not through world().school.
    Database other(world().server, Database::Engine::Server);
    SchoolChanges changes(*world().school);
    bool refreshed = false;
    // Each Customers id in a batch is read again through searchOne. refreshed ends up true when
    // that read finds the row; this is what ends an iteration's wait.
    QObject::connect(&changes, &SchoolChanges::rowsChanged, [&refreshed](const ChangedRows& rows) {
        for (const qint64 id : rows.of(QStringLiteral("Customers"))) {
            Db db = world().school->open();
            refreshed = CustomerStore(db).searchOne(id, {}, {}).has_value();
        }
    });
    changes.start();
    // Changes made before the listener is Listening would not be heard, so the timed loop waits
    // for that state first.
    if (!runUntil([&] { return changes.state() == SchoolChanges::State::Listening; })) {
        state.SkipWithError("the desk does not hear the server");
        return;
    }
    Db desk = other.open();
    int n = 0;
    for (auto _ : state) {
        refreshed = false;
        // Manual time runs from just before the other desk's UPDATE until the refreshed row has
        // been read.
        const auto started = std::chrono::steady_clock::now();
        desk.exec(QStringLiteral("UPDATE Customers SET telephone = ? WHERE id = ?"),
                  {QStringLiteral("557-%1").arg(++n), Db::id(world().customer)});
        if (!runUntil([&] { return refreshed; })) {
            state.SkipWithError("the change was never heard");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        // The pause is kQuietMs plus 10 ms. It is outside the manual timing and keeps the next
        // change out of this change's batch.
        std::this_thread::sleep_for(std::chrono::milliseconds(SchoolChanges::kQuietMs + 10));
    }
}
BENCHMARK(FollowAnotherDesk)->Arg(1)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with libpq alone: the UPDATE on one connection, the other waiting on its socket for
// the notification, then reading the row.
void BareFollowAnotherDesk(benchmark::State& state) {
    if (!onServer(state)) {
        return;
    }
    const QByteArray server = world().server.toUtf8();
    PGconn* writer = PQconnectdb(server.constData());
    PGconn* listener = PQconnectdb(server.constData());
    // Only the listener subscribes; the writer's UPDATE produces the notification it waits for.
    PQclear(PQexec(listener, "LISTEN divize_change"));
    const QByteArray update = Dialect::serverStatement(
        QStringLiteral("UPDATE Customers SET telephone = ? WHERE id = ?"));
    const QByteArray select = Dialect::serverStatement(kOneCustomer);
    const QByteArray customer = QByteArray::number(world().customer);
    int n = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const QByteArray telephone = "558-" + QByteArray::number(++n);
        const char* values[] = {telephone.constData(), customer.constData()};
        PQclear(PQexecParams(writer, update.constData(), 2, nullptr, values, nullptr, nullptr, 0));
        QByteArray heard;
        // Polls the listener's socket for up to 10 s at a time and drains every pending
        // notification. From the last notification it takes the second space-separated word of the
        // payload as the id. It loops until a notification yields a non-empty word.
        while (heard.isEmpty()) {
            pollfd wait{PQsocket(listener), POLLIN, 0};
            ::poll(&wait, 1, 10000);
            PQconsumeInput(listener);
            while (PGnotify* note = PQnotifies(listener)) {
                heard = QByteArray(note->extra).split(' ').value(1);
                PQfreemem(note);
            }
        }
        const char* id[] = {heard.constData()};
        // The row is read on the listener connection with the id taken from the notification, not
        // with the known customer id.
        PGresult* r = PQexecParams(listener, select.constData(), 1, nullptr, id, nullptr, nullptr, 0);
        benchmark::DoNotOptimize(PQgetvalue(r, 0, 2));
        PQclear(r);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(SchoolChanges::kQuietMs + 10));
    }
    PQfinish(writer);
    PQfinish(listener);
}
BENCHMARK(BareFollowAnotherDesk)->Arg(1)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// What one announced row costs the desk that hears it: the search's single-row read.
void RefreshOneRow(benchmark::State& state) {
    const Database& database = databaseFor(state);
    for (auto _ : state) {
        Db db = database.open();
        benchmark::DoNotOptimize(CustomerStore(db).searchOne(world().customer, {}, {}));
    }
}
BENCHMARK(RefreshOneRow)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BareRefreshOneRow(benchmark::State& state) {
    const bool server = onServer(state);
    for (auto _ : state) {
        bareRows(server, kOneCustomer, {Db::id(world().customer)});
    }
}
BENCHMARK(BareRefreshOneRow)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Three desks make 10,000 changes between them as fast as they can: a record window's save of
// one of four fields of 30 customers (read, then saved through the shared check) or a new
// note. Afterwards every customer field must hold the last change made to it: the saves that
// went through form one chain from the first value to the last, each built on the one before;
// a save refused must have met a real change; and nothing else may fail.
void ThreeDesksSoak(benchmark::State& state) {
    if (!onServer(state)) {
        return;
    }
    // Desk d takes changes d, d + 3, d + 6 and so on. Of the 10000 changes, desk 0 makes 3334 and
    // desks 1 and 2 make 3333 each.
    constexpr int kDesks = 3;
    constexpr int kChanges = 10000;
    const QStringList columns{QStringLiteral("telephone"), QStringLiteral("email_address"),
                              QStringLiteral("hotel"), QStringLiteral("room")};
    QList<qint64> customers;
    {
        Db db = world().school->open();
        db.each(QStringLiteral("SELECT id FROM Customers ORDER BY id LIMIT 30"), {},
                [&customers](const RowView& r) { customers << r.integer(0); });
    }
    // One save that went through: the customer, the column index, the value the desk read before
    // saving, and the value it wrote.
    struct Saved {
        qint64 customer;
        int column;
        QString before;
        QString after;
    };
    // Each thread writes only its own Desk, so the tallies need no locking. They are read only
    // after every thread has joined.
    struct Desk {
        std::vector<Saved> saved;
        int notes = 0;
        int conflicts = 0;
        int falseConflicts = 0;
        int errors = 0;
        QString firstError;
    };
    std::array<Desk, kDesks> desks;
    // The current time in milliseconds makes every value and note of this run distinct from those
    // of earlier runs. Within the run, each value is distinct too, because it carries the desk and
    // the change number.
    const QString run = QString::number(QDateTime::currentMSecsSinceEpoch());
    // The value each of the 30 × 4 cells held before the soak, with NULL read as an empty string.
    // Each chain starts from this value.
    std::map<std::pair<qint64, int>, QString> first;
    {
        Db db = world().school->open();
        for (const qint64 c : customers) {
            for (int k = 0; k < columns.size(); ++k) {
                first[{c, k}] = db.scalar(QStringLiteral("SELECT ifnull(") + columns[k] +
                                              QStringLiteral(", '') FROM Customers WHERE id = ?"),
                                          {Db::id(c)})
                                    .toString();
            }
        }
    }
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int d = 0; d < kDesks; ++d) {
            threads.emplace_back([&, d] {
                // Each thread has its own Database on the server and opens a Db for every change.
                Database school(world().server, Database::Engine::Server);
                Desk& desk = desks[static_cast<size_t>(d)];
                // Seeded with d + 1, so each desk's sequence of choices is the same on every run.
                std::mt19937 pick(static_cast<unsigned>(d + 1));
                for (int i = d; i < kChanges; i += kDesks) {
                    const QString value = QStringLiteral("%1-d%2-%3").arg(run).arg(d).arg(i);
                    try {
                        Db db = school.open();
                        // About one change in five is a new note. The others pick a random
                        // customer and column.
                        if (pick() % 5 == 0) {
                            db.insert(QStringLiteral("INSERT INTO notes (subject) VALUES (?)"),
                                      {QString(QStringLiteral("soak-") + value)});
                            ++desk.notes;
                            continue;
                        }
                        const qint64 c = customers[static_cast<int>(pick() % customers.size())];
                        const int k = static_cast<int>(pick() % columns.size());
                        // All four columns are read as "before", with NULL as a null QString. Only
                        // column k differs in "after".
                        QVariantList before;
                        QSqlQuery q = db.query(QStringLiteral("SELECT ") +
                                                   columns.join(QStringLiteral(", ")) +
                                                   QStringLiteral(" FROM Customers WHERE id = ?"),
                                               {Db::id(c)});
                        q.next();
                        for (int j = 0; j < columns.size(); ++j) {
                            before << (Db::isNull(q.value(j)) ? QString() : q.value(j).toString());
                        }
                        QVariantList after = before;
                        after[k] = value;
                        const RowUpdate::Result result = RowUpdate::write(
                            db, "Customers", c, columns, before, after);
                        if (result.kind == RowUpdate::Result::Kind::Written) {
                            desk.saved.push_back({c, k, before[k].toString(), value});
                        } else if (result.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
                            ++desk.conflicts;
                            // A refusal counts as false unless the refused columns are exactly {k}
                            // and the first stored value differs from what this desk read. Any
                            // result that is neither written nor changed elsewhere also counts as
                            // false.
                            if (result.columns != QList<int>{k} ||
                                RowUpdate::same(result.storedNow.value(0), before[k])) {
                                ++desk.falseConflicts;
                            }
                        } else {
                            ++desk.falseConflicts;
                        }
                    } catch (const DbError& e) {
                        // Every DbError is counted; the text of only the first one is kept.
                        if (desk.errors++ == 0) {
                            desk.firstError = e.text();
                        }
                    }
                }
            });
        }
        for (std::thread& t : threads) {
            t.join();
        }
    }
    // Walk each field's chain of saves from its first value.
    std::map<std::pair<qint64, int>, std::map<QString, QString>> next;
    int saves = 0;
    int broken = 0;
    for (const Desk& desk : desks) {
        for (const Saved& s : desk.saved) {
            // For each cell, links maps a value to the value a save replaced it with.
            auto& links = next[{s.customer, s.column}];
            // Two saves built on the same value would be a change overwritten unseen.
            broken += links.count(s.before) ? 1 : 0;
            links[s.before] = s.after;
            ++saves;
        }
    }
    Db db = world().school->open();
    int lost = 0;
    for (const auto& [cell, value] : first) {
        QString at = value;
        const auto links = next.find(cell);
        size_t steps = 0;
        if (links != next.end()) {
            // Follows the links from the first value. With a → b and b → c, the walk reaches c in
            // 2 steps.
            for (auto link = links->second.find(at); link != links->second.end();
                 link = links->second.find(at)) {
                at = link->second;
                ++steps;
            }
        }
        const QString stored = db.scalar(QStringLiteral("SELECT ifnull(") + columns[cell.second] +
                                             QStringLiteral(", '') FROM Customers WHERE id = ?"),
                                         {Db::id(cell.first)})
                                   .toString();
        // A cell is lost if its stored value is not the end of its chain. It is also lost if the
        // walk did not use every save made to it: with saves a → b and x → y, the walk from a
        // stops at b after 1 step, and 1 ≠ 2.
        if (stored != at || (links != next.end() && steps != links->second.size())) {
            ++lost;
        }
    }
    int notes = 0;
    int errors = 0;
    int conflicts = 0;
    int falseConflicts = 0;
    QString firstError;
    for (const Desk& desk : desks) {
        notes += desk.notes;
        errors += desk.errors;
        conflicts += desk.conflicts;
        falseConflicts += desk.falseConflicts;
        if (firstError.isEmpty()) {
            firstError = desk.firstError;
        }
    }
    // Counts this run's notes: subjects that start with "soak-" followed by exactly the run
    // string. The run's length is passed as the substr length.
    const int notesStored =
        db.scalar(QStringLiteral("SELECT count(*) FROM notes WHERE substr(subject, 1, 5) = "
                                 "'soak-' AND substr(subject, 6, CAST(? AS integer)) = ?"),
                  {run.size(), run})
            .toInt();
    state.counters["saves"] = saves;
    state.counters["notes"] = notes;
    state.counters["conflicts"] = conflicts;
    state.counters["false_conflicts"] = falseConflicts;
    state.counters["errors"] = errors;
    // One figure adds lost cells, overwritten saves and the difference between notes stored and
    // notes counted.
    state.counters["lost"] = lost + broken + (notesStored - notes);
    // The soak's checks: any error, false conflict, lost or overwritten change, or note count
    // mismatch marks the benchmark as failed, with a summary.
    if (errors > 0 || falseConflicts > 0 || lost + broken > 0 || notesStored != notes) {
        const std::string why = QStringLiteral("%1 errors (first: %2), %3 false conflicts, %4 "
                                               "lost, %5 notes of %6 stored")
                                    .arg(errors)
                                    .arg(firstError)
                                    .arg(falseConflicts)
                                    .arg(lost + broken)
                                    .arg(notesStored)
                                    .arg(notes)
                                    .toStdString();
        state.SkipWithError(why.c_str());
    }
}
BENCHMARK(ThreeDesksSoak)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The Qt application object must exist before World is built and before SchoolChanges runs its
    // event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    world();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
