// The courses-completed report and the course exports on a large school, each beside the bare SQL
// (the SQLite C API on a connection of its own, with the program's collation) that returns the
// same rows: the report query for the default month and for the whole span under each order and
// for the busiest instructor; filling the printed grid for the whole span; both workbooks at
// their largest, written to a file; moving the largest run onto the fullest trip. The database
// is the one named by DIVIZE_BENCH_DB (samplegen --size large); a copy is used, upgraded as the
// program's start-up would, so the file is never changed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "app/AllFeatures.h"
#include "support/BenchSchool.h"
#include "courses/CourseRunStore.h"
#include "courses/CourseWorkbooks.h"
#include "courses/frmCoursesCompleted.h"
#include "courses/frmPrintCoursesCompleted.h"
#include "dives/RosterStore.h"
#include "platform/Messages.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtPrinterChooser.h"
#include "platform/XlsxWorkbook.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Database.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"
#include "store/TextMatch.h"

namespace {

// Like the other benches' World, with one addition. Its constructor registers TextMatch's
// functions on the bare connection, which gives the bare SQL below the divize_locale collation.
struct World {
    AnswerYes messages;
    SystemClock clock;
    BenchSchool school{messages, clock};
    Workspace* workspace = school.workspace;
    sqlite3* bare = school.bare;

    World() {
        // The constructor body runs after all members are built, so `bare` is already set here.
        TextMatch::registerFunctions(bare);
    }
};

std::unique_ptr<World> theWorld;

World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

// The parameters are bound in order to ?1, ?2 and so on. A value beyond the statement's last
// parameter gets SQLITE_RANGE from sqlite3_bind_int64 and has no effect. This lets the report
// query always pass three values when its SQL may use two.
int bareRows(const std::string& sql, std::initializer_list<qint64> parameters = {}) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(world().bare, sql.c_str(), -1, &statement, nullptr);
    int at = 1;
    for (qint64 p : parameters) {
        sqlite3_bind_int64(statement, at++, p);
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

// Gives column 0 of the first row, or -1 when there is no row.
qint64 bareScalar(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(world().bare, sql.c_str(), -1, &statement, nullptr);
    const qint64 value =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
}

// Runs posted events, then deferred deletions, with the clock paused, as between two user actions.
void settle(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

// The last day a run was completed on: the school's "today" for the default month.
QDate lastCompletion() {
    // The latest sign-off date among closed runs, converted from the stored date number and cached
    // after the first call.
    static const QDate day = Dates::fromDateNumber(static_cast<long>(bareScalar(
        "SELECT max(date_signedoff) FROM Student_Courses WHERE closed <> 0")));
    return day;
}
qint64 busiestInstructor() {
    static const qint64 id = bareScalar(
        "SELECT Instructor_ID FROM Student_Courses GROUP BY Instructor_ID ORDER BY count(*) DESC "
        "LIMIT 1");
    return id;
}
// Like the two before it, cached on first call. This is the run with the most rows in
// student_courses_students.
qint64 largestRun() {
    static const qint64 id = bareScalar(
        "SELECT student_courses_id FROM student_courses_students GROUP BY student_courses_id "
        "ORDER BY count(*) DESC LIMIT 1");
    return id;
}
qint64 fullestTrip() {
    static const qint64 id = bareScalar(
        "SELECT dive_id FROM triplist GROUP BY dive_id ORDER BY count(*) DESC LIMIT 1");
    return id;
}

// The report's cases: 0 the default month by date; 1, 2, 3 the whole span by date, instructor
// and course; 4 the busiest instructor's whole span by date.
struct ReportCase {
    QDate from;
    QDate to;
    int order;
    bool oneInstructor;
};
// Gives one case for each benchmark argument. For example, which = 3 gives the whole span with
// order 2, and which = 0 gives one month back from lastCompletion() up to that day, with order 0.
ReportCase reportCase(int which) {
    const QDate earliest(1990, 1, 1);
    const QDate latest(2099, 12, 31);
    switch (which) {
        case 0:
            return {lastCompletion().addMonths(-1), lastCompletion(), 0, false};
        case 4:
            return {earliest, latest, 0, true};
        default:
            return {earliest, latest, which - 1, false};
    }
}

// Sets the window's dates, grouping and instructor to the case's values and returns the window.
// The instructor combo gets the busiest instructor's index for case 4, and index 0 otherwise.
frmCoursesCompleted* report(const ReportCase& c) {
    auto* w = qobject_cast<frmCoursesCompleted*>(
        world().workspace->show(QStringLiteral("frmCoursesCompleted")));
    w->findChild<QDateEdit*>(QStringLiteral("calendar1"))->setDate(c.from);
    w->findChild<QDateEdit*>(QStringLiteral("calendar2"))->setDate(c.to);
    w->findChild<QComboBox*>(QStringLiteral("cmbGroupBy"))->setCurrentIndex(c.order);
    auto* instructor = w->findChild<QComboBox*>(QStringLiteral("Instructor"));
    instructor->setCurrentIndex(
        c.oneInstructor ? instructor->findData(QVariant::fromValue<qint64>(busiestInstructor())) : 0);
    return w;
}

void ReportQuery(benchmark::State& state) {
    frmCoursesCompleted* w = report(reportCase(static_cast<int>(state.range(0))));
    size_t rows = 0;
    for (auto _ : state) {
        // The timed work is building the report lines for the window's current settings. Their
        // size is what the counter shows.
        rows = w->reportLines()->size();
        settle(state);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(ReportQuery)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BareSqlReportQuery(benchmark::State& state) {
    const ReportCase c = reportCase(static_cast<int>(state.range(0)));
    // Indexed by ReportCase::order and holding the same three orders. Each ends with p.id, so rows
    // that tie on every name and date still come out in a fixed order.
    const char* orders[] = {
        "ORDER BY sc.date_signedoff, st.last_name COLLATE divize_locale, c.name COLLATE "
        "divize_locale, p.name COLLATE divize_locale, p.id",
        "ORDER BY st.last_name COLLATE divize_locale, sc.date_signedoff, c.name COLLATE "
        "divize_locale, p.name COLLATE divize_locale, p.id",
        "ORDER BY c.name COLLATE divize_locale, sc.date_signedoff, st.last_name COLLATE "
        "divize_locale, p.name COLLATE divize_locale, p.id"};
    const std::string sql =
        std::string("SELECT sc.date_signedoff, st.first_name, st.last_name, c.name, a.name, "
                    "p.name FROM Student_Courses sc JOIN student_courses_students p ON "
                    "p.student_courses_id = sc.id JOIN courses c ON c.id = sc.Course_ID JOIN "
                    "agencies a ON a.id = c.agency JOIN staff st ON st.id = sc.Instructor_ID "
                    "WHERE sc.date_signedoff >= ?1 AND sc.date_signedoff <= ?2 AND sc.closed <> 0 "
                    "AND p.signedoff <> 0 ") +
        (c.oneInstructor ? "AND sc.Instructor_ID = ?3 " : "") + orders[c.order];
    int rows = 0;
    for (auto _ : state) {
        // The dates are passed as date numbers, so they compare with the stored date_signedoff
        // values. The third value is ignored when the SQL has no ?3.
        rows = bareRows(sql, {Dates::dateNumber(c.from), Dates::dateNumber(c.to),
                              busiestInstructor()});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlReportQuery)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

std::vector<CompletedCourseLine> wholeSpan() {
    // Queried once through CourseRunStore on a connection opened from the workspace's database.
    // The bounds are 0 and 99999998, with no instructor and date order. Each call returns a copy
    // of the cached lines.
    static const std::vector<CompletedCourseLine> lines = [] {
        Db db = world().workspace->database().open();
        return CourseRunStore(db).coursesCompleted(0, 99999998, std::nullopt,
                                                   CompletedOrder::Date);
    }();
    return lines;
}

// Filling the printed grid for the whole span (the query is measured above).
void PrintedGridFill(benchmark::State& state) {
    // The lines are copied once, outside the timing. One print form is reused, so each iteration
    // times only fillGrid on the same lines.
    const auto lines = wholeSpan();
    frmPrintCoursesCompleted printing(*world().workspace);
    for (auto _ : state) {
        printing.fillGrid(lines);
        benchmark::DoNotOptimize(printing.grid().rows());
    }
    state.counters["rows"] = static_cast<double>(lines.size());
}
BENCHMARK(PrintedGridFill)->Unit(benchmark::kMillisecond);

// The courses-completed workbook of the whole span, laid out and written to a file.
void CompletedWorkbook(benchmark::State& state) {
    const auto lines = wholeSpan();
    const QString path = world().school.dir.filePath(QStringLiteral("completed.xlsx"));
    for (auto _ : state) {
        // A new workbook each iteration, so every timed pass lays out and writes the whole file
        // from an empty book.
        XlsxWorkbook book;
        CourseWorkbooks::writeCoursesCompleted(book, QStringLiteral("Courses From: x To: y"), lines);
        // save gives an empty string when it succeeds. Any text stops the benchmark with an error.
        if (!book.save(path).isEmpty()) {
            state.SkipWithError("not saved");
        }
    }
    state.counters["rows"] = static_cast<double>(lines.size());
    // The size of the file the last iteration wrote.
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(CompletedWorkbook)->Unit(benchmark::kMillisecond);

// The course list at its largest, the busiest instructor's every run, as the list shows it.
void CourseListWorkbook(benchmark::State& state) {
    std::vector<CourseListLine> lines;
    {
        Db db = world().workspace->database().open();
        for (const CourseRunRow& r : CourseRunStore(db).ofInstructor(
                 busiestInstructor(), CourseRunStore::Filter::All)) {
            lines.push_back({Dates::showDate(r.started),
                             r.closed ? Dates::showDate(r.signedOff) : QStringLiteral("Still Active"),
                             r.courseName, r.agencyName, r.instructorName(),
                             QString::number(r.shownCount())});
        }
    }
    const QString path = world().school.dir.filePath(QStringLiteral("runs.xlsx"));
    for (auto _ : state) {
        XlsxWorkbook book;
        // The designated initializers give the selection's kind and instructor label. Any other
        // selection fields keep their defaults.
        CourseWorkbooks::writeCourseList(book,
                                         {.kind = CourseListSelection::Kind::OfInstructor,
                                          .instructor = QStringLiteral("Busiest")},
                                         lines);
        if (!book.save(path).isEmpty()) {
            state.SkipWithError("not saved");
        }
    }
    state.counters["rows"] = static_cast<double>(lines.size());
}
BENCHMARK(CourseListWorkbook)->Unit(benchmark::kMillisecond);

void BareSqlCourseList(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(
            "SELECT a.id, sc.id, sc.Date_Started, sc.date_signedoff, sc.closed, c.name, a.name, "
            "st.first_name, st.last_name, (SELECT count(*) FROM student_courses_students p WHERE "
            "p.student_courses_id = sc.id), (SELECT count(*) FROM student_courses_students p "
            "WHERE p.student_courses_id = sc.id AND p.signedoff <> 0) FROM Student_Courses sc "
            "JOIN courses c ON c.id = sc.Course_ID JOIN agencies a ON a.id = c.agency JOIN staff "
            "st ON st.id = sc.Instructor_ID WHERE sc.Instructor_ID = ?1 ORDER BY "
            "sc.Date_Started DESC, sc.id DESC",
            {busiestInstructor()});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlCourseList)->Unit(benchmark::kMillisecond);

// The largest run onto the fullest trip, as "Add All To Open Roster" stores it; every
// iteration is undone outside the timing.
void TransferToRoster(benchmark::State& state) {
    // The largest run's participants are read once, before the loop, and become the people moved
    // onto the trip.
    std::vector<RosterStore::CoursePerson> people;
    {
        Db db = world().workspace->database().open();
        for (const Participant& p : CourseRunStore(db).participants(largestRun())) {
            people.push_back({p.customerId, p.name});
        }
    }
    int added = 0;
    for (auto _ : state) {
        Db db = world().workspace->database().open();
        // Each iteration works inside its own transaction on a fresh Db. The rollback, with the
        // clock paused, leaves the trip as it was for the next iteration.
        db.begin();
        // The instructor person {1, "Instructor"} goes in with the participants. `added` keeps the
        // count from the last iteration.
        added = RosterStore(db)
                    .addCourseGroup(fullestTrip(), RosterStore::CoursePerson{1, QStringLiteral("Instructor")},
                                    people, 2)
                    .added;
        state.PauseTiming();
        db.rollback();
        state.ResumeTiming();
    }
    state.counters["added"] = added;
}
BENCHMARK(TransferToRoster)->Unit(benchmark::kMillisecond);

void BareSqlTransfer(benchmark::State& state) {
    int people = static_cast<int>(bareScalar(
        "SELECT count(*) FROM student_courses_students WHERE student_courses_id = " +
        std::to_string(largestRun())));
    for (auto _ : state) {
        // Mirrors TransferToRoster. The whole iteration runs in a transaction that is rolled back
        // with the clock paused.
        sqlite3_exec(world().bare, "BEGIN", nullptr, nullptr, nullptr);
        bareRows("SELECT t.id, t.\"group\", t.staff_id, t.name FROM dives d LEFT JOIN triplist t "
                 "ON t.dive_id = d.id WHERE d.id = ?1",
                 {fullestTrip()});
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(world().bare,
                           "INSERT INTO triplist (dive_id, diver_id, name, tanks, role, \"group\") "
                           "VALUES (?1, -1, ?2, 2, 'Student', 1)",
                           -1, &insert, nullptr);
        // The loop runs `people + 1` times, one row per participant plus one more, matching the
        // instructor row the store adds. For example, 12 participants give 13 inserts.
        for (int i = 0; i <= people; ++i) {
            const std::string name = "Person " + std::to_string(i);
            sqlite3_bind_int64(insert, 1, fullestTrip());
            // SQLITE_TRANSIENT makes SQLite copy the text, because `name` is destroyed at the end
            // of each pass.
            sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            // The reset lets the same prepared insert run again with new bindings, rather than
            // being prepared once per row.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        state.PauseTiming();
        sqlite3_exec(world().bare, "ROLLBACK", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    // The same `people + 1` as the loop inserted.
    state.counters["added"] = people + 1;
}
BENCHMARK(BareSqlTransfer)->Unit(benchmark::kMillisecond);

}  // namespace

// This main sets no platform and does not call world() itself. The World is built on the first
// world() call made by a benchmark.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows held by the World are destroyed while the QApplication still exists.
    theWorld.reset();
    return 0;
}
