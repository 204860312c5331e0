// The customer windows on a large school, each action beside the bare SQL (the SQLite C API on a
// connection of its own) that returns the same rows: a search that lists about a thousand
// customers, one that lists all of them, closing a record while everyone is listed, and opening
// the record of a customer with a long dive log (with the connections it opens). The database is
// the one named by DIVIZE_BENCH_DB (samplegen --size large); a copy is used, upgraded as the
// program's start-up would, so the file is never changed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "app/AllFeatures.h"
#include "support/BenchSchool.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinterChooser.h"
#include "shell/EntryRegistry.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"
#include "widgets/ReportList.h"

namespace {

struct World {
    QtMessages messages{QStringLiteral("bench")};
    SystemClock clock;
    BenchSchool school{messages, clock};
    Workspace* workspace = school.workspace;
    sqlite3* bare = school.bare;

};

std::unique_ptr<World> theWorld;

World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

// Runs `sql` on the bare connection and reads every column of every row; gives the row count.
int bareRows(const char* sql, const QByteArray& parameter = {}) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(world().bare, sql, -1, &statement, nullptr);
    if (!parameter.isNull()) {
        sqlite3_bind_text(statement, 1, parameter.constData(), static_cast<int>(parameter.size()),
                          SQLITE_TRANSIENT);
    }
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

// The first letters of a last name that about a thousand customers share.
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
qint64 customerWithLongLog() {
    static const qint64 id = [] {
        Db db = world().workspace->database().open();
        const qint64 customer =
            db.scalar(QStringLiteral("SELECT l.diver_id FROM triplist l JOIN triplist_dive_details "
                                     "t ON t.triplist_id = l.id WHERE l.diver_id > 0 AND "
                                     "t.dived <> 0 GROUP BY l.diver_id ORDER BY count(*) DESC "
                                     "LIMIT 1"))
                .toLongLong();
        int logged = db.scalar(QStringLiteral("SELECT count(*) FROM triplist l JOIN "
                                              "triplist_dive_details t ON t.triplist_id = l.id "
                                              "WHERE l.diver_id = ? AND t.dived <> 0"),
                               {Db::id(customer)})
                         .toInt();
        Transaction tx(db);
        for (qlonglong trip = 1; logged < 200; ++trip) {
            const qint64 entry = db.insert(
                QStringLiteral("INSERT INTO triplist (dive_id, diver_id, name) VALUES (?, ?, 'x')"),
                {trip, Db::id(customer)});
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

// What the program's event loop does between two user actions; not part of the timed action.
void settle(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

QWidget* searchWindow(const QString& last) {
    QWidget* search = world().workspace->show(QStringLiteral("Student_Search"));
    search->findChild<QLineEdit*>(QStringLiteral("first_name"))->clear();
    search->findChild<QLineEdit*>(QStringLiteral("last_name"))->setText(last);
    return search;
}

int listed(QWidget* search) {
    return search->findChild<ReportList*>(QStringLiteral("searchList"))->rowCount();
}

void SearchAboutAThousand(benchmark::State& state) {
    QWidget* search = searchWindow(partForAboutAThousand());
    auto* button = search->findChild<QPushButton*>(QStringLiteral("Command1"));
    for (auto _ : state) {
        button->click();
        settle(state);
    }
    state.counters["rows"] = listed(search);
}
BENCHMARK(SearchAboutAThousand)->Unit(benchmark::kMillisecond);

void BareSqlAboutAThousand(benchmark::State& state) {
    const QByteArray pattern = QByteArray("%") + partForAboutAThousand().toUtf8() + "%";
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows("SELECT id, first_name, last_name, Date_of_Birth, country FROM Customers "
                        "WHERE first_name IS NOT NULL AND last_name LIKE ?",
                        pattern);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlAboutAThousand)->Unit(benchmark::kMillisecond);

void SearchAll(benchmark::State& state) {
    QWidget* search = searchWindow({});
    auto* button = search->findChild<QPushButton*>(QStringLiteral("Command1"));
    for (auto _ : state) {
        button->click();
        settle(state);
    }
    state.counters["rows"] = listed(search);
}
BENCHMARK(SearchAll)->Unit(benchmark::kMillisecond);

void BareSqlAll(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows("SELECT id, first_name, last_name, Date_of_Birth, country FROM Customers "
                        "WHERE first_name IS NOT NULL AND last_name IS NOT NULL");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlAll)->Unit(benchmark::kMillisecond);

void SortAllByDateOfBirth(benchmark::State& state) {
    QWidget* search = searchWindow({});
    search->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    auto* list = search->findChild<ReportList*>(QStringLiteral("searchList"));
    for (auto _ : state) {
        list->clickHeading(2);
        settle(state);
    }
}
BENCHMARK(SortAllByDateOfBirth)->Unit(benchmark::kMillisecond);

// The list of every customer, sorted by last name with a customer in the middle current: each
// heading click turns the order round, and the current customer goes with its row.
void SortAllByLastNameKeepingTheCurrentCustomer(benchmark::State& state) {
    QWidget* search = searchWindow({});
    search->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    auto* list = search->findChild<ReportList*>(QStringLiteral("searchList"));
    list->setCurrentRow(list->rowCount() / 2);
    const qint64 current = list->currentId();
    list->clickHeading(0);  // the sort keys are made once, at the first sort by the column
    for (auto _ : state) {
        list->clickHeading(0);
        settle(state);
    }
    if (list->currentId() != current) {
        state.SkipWithError("the current customer did not stay current");
    }
    state.counters["rows"] = list->rowCount();
}
BENCHMARK(SortAllByLastNameKeepingTheCurrentCustomer)->Unit(benchmark::kMillisecond);

// The same rows in the same order, sorted by the engine.
void BareSqlAllByLastName(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows("SELECT id, first_name, last_name, Date_of_Birth, country FROM Customers "
                        "WHERE first_name IS NOT NULL AND last_name IS NOT NULL "
                        "ORDER BY last_name");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlAllByLastName)->Unit(benchmark::kMillisecond);

// Everyone listed, sorted by last name, with a customer in the middle current.
ReportList* everyoneByLastName(QWidget* search) {
    search->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    auto* list = search->findChild<ReportList*>(QStringLiteral("searchList"));
    list->clickHeading(0);
    list->setCurrentRow(list->rowCount() / 2);
    return list;
}

// A customer saved while everyone is listed, sorted by last name: the one row is read again and
// moves to its new place (its last name alternates between the two ends of the alphabet), while
// another customer stays current.
void RefreshOneRowWhileAllListedAndSorted(benchmark::State& state) {
    Workspace& workspace = *world().workspace;
    QWidget* search = searchWindow({});
    ReportList* list = everyoneByLastName(search);
    const qint64 current = list->currentId();
    const qint64 changed = list->id(list->rowCount() / 3);
    auto* handOff = dynamic_cast<CustomerSearchHandOff*>(search);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Db db = workspace.database().open();
            db.exec(QStringLiteral("UPDATE Customers SET last_name = ? WHERE id = ?"),
                    {(n++ % 2) ? QStringLiteral("Aaberg") : QStringLiteral("Zywicki"),
                     Db::id(changed)});
        }
        state.ResumeTiming();
        handOff->refreshCustomer(changed);
        settle(state);
    }
    if (list->currentId() != current) {
        state.SkipWithError("the current customer did not stay current");
    }
    state.counters["rows"] = list->rowCount();
}
BENCHMARK(RefreshOneRowWhileAllListedAndSorted)->Unit(benchmark::kMillisecond);

// The widget's part of it alone: one row of the sorted list of everyone changes and moves.
void SetRowWhileAllListedAndSorted(benchmark::State& state) {
    ReportList* list = everyoneByLastName(searchWindow({}));
    const qint64 current = list->currentId();
    ReportList::Row row = list->row(list->rowCount() / 3);
    int n = 0;
    for (auto _ : state) {
        row.texts[0] = (n++ % 2) ? QStringLiteral("Aaberg") : QStringLiteral("Zywicki");
        list->setRow(list->findId(row.id), row);
        settle(state);
    }
    if (list->currentId() != current) {
        state.SkipWithError("the current customer did not stay current");
    }
    state.counters["rows"] = list->rowCount();
}
BENCHMARK(SetRowWhileAllListedAndSorted)->Unit(benchmark::kMillisecond);

// What the engine does for the refresh: the one customer matched against the search.
void BareSqlOneRow(benchmark::State& state) {
    const QByteArray id = QByteArray::number(customerWithLongLog());
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows("SELECT id, first_name, last_name, Date_of_Birth, country FROM Customers "
                        "WHERE id = ? AND first_name IS NOT NULL AND last_name IS NOT NULL",
                        id);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlOneRow)->Unit(benchmark::kMillisecond);

void CloseRecordWhileAllListed(benchmark::State& state) {
    Workspace& workspace = *world().workspace;
    QWidget* search = searchWindow({});
    search->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    const qint64 id = customerWithLongLog();
    for (auto _ : state) {
        state.PauseTiming();
        workspace.handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))->showCustomer(id);
        state.ResumeTiming();
        workspace.close(QStringLiteral("frmCustomers"));
        settle(state);
    }
    state.counters["rows"] = listed(search);
}
BENCHMARK(CloseRecordWhileAllListed)->Unit(benchmark::kMillisecond);

void OpenRecordWithLongDiveLog(benchmark::State& state) {
    Workspace& workspace = *world().workspace;
    const qint64 id = customerWithLongLog();
    int dives = 0;
    quint64 connections = 0;
    for (auto _ : state) {
        const quint64 before = Connection::openedSoFar();
        workspace.handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))->showCustomer(id);
        connections = Connection::openedSoFar() - before;
        state.PauseTiming();
        dives = workspace.find(QStringLiteral("frmCustomers"))
                    ->findChild<ReportList*>(QStringLiteral("lstLog"))
                    ->rowCount();
        workspace.close(QStringLiteral("frmCustomers"));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["dives"] = dives;
    state.counters["connections"] = static_cast<double>(connections);
}
BENCHMARK(OpenRecordWithLongDiveLog)->Unit(benchmark::kMillisecond);

// The record window already open shows another customer: what "View" does from the search.
void ShowAnotherCustomerInTheOpenRecord(benchmark::State& state) {
    Workspace& workspace = *world().workspace;
    const qint64 id = customerWithLongLog();
    auto* record = workspace.handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
    record->showCustomer(id);
    for (auto _ : state) {
        record->showCustomer(id);
        settle(state);
    }
}
BENCHMARK(ShowAnotherCustomerInTheOpenRecord)->Unit(benchmark::kMillisecond);

void BareSqlOpenRecord(benchmark::State& state) {
    const QByteArray id = QByteArray::number(customerWithLongLog());
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows("SELECT * FROM Customers WHERE id = ?", id);
        bareRows("SELECT id, name FROM agencies ORDER BY id");
        bareRows("SELECT country FROM countries ORDER BY id");
        bareRows(
            "SELECT sc.id, c.name, a.name, sc.date_signedoff, st.first_name, st.last_name "
            "FROM student_courses_students p JOIN Student_Courses sc ON p.student_courses_id = "
            "sc.id JOIN courses c ON c.id = sc.Course_ID JOIN agencies a ON a.id = c.agency "
            "JOIN staff st ON st.id = sc.Instructor_ID WHERE p.student_id = ? AND p.signedoff = "
            "-1 ORDER BY sc.date_signedoff DESC",
            id);
        rows += bareRows(
            "SELECT d.trip_type, d.id, d.date, d.time, t.dive_number, t.max_depth, t.time_in, "
            "t.time_out, s.name FROM triplist l JOIN triplist_dive_details t ON l.id = "
            "t.triplist_id JOIN dives d ON l.dive_id = d.id LEFT JOIN dive_sites s ON s.id = CASE "
            "t.dive_number WHEN 1 THEN d.divesite1 WHEN 2 THEN d.divesite2 WHEN 3 THEN "
            "d.divesite3 WHEN 4 THEN d.divesite4 END WHERE l.diver_id = ? AND t.dived <> 0 "
            "ORDER BY d.date DESC, t.dive_number DESC",
            id);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlOpenRecord)->Unit(benchmark::kMillisecond);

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
