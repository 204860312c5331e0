// Course management on a large school, each action beside the bare SQL (the SQLite C API on a
// connection of its own) that returns the same rows: the runs of the busiest day, the busiest
// instructor's runs under each filter, the details of the run with the most participants, adding
// a customer from the search, removing a run, and "Show Selected Course in Course Manager". The
// database is the one named by DIVIZE_BENCH_DB (samplegen --size large); a copy is used, upgraded
// as the program's start-up would, so the file is never changed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "app/AllFeatures.h"
#include "support/BenchSchool.h"
#include "platform/Messages.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtPrinterChooser.h"
#include "shell/EntryRegistry.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"
#include "widgets/ReportList.h"

namespace {

struct World {
    AnswerYes messages;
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

void exec(const std::string& sql) {
    sqlite3_exec(world().bare, sql.c_str(), nullptr, nullptr, nullptr);
}

// Runs `sql` on the bare connection with its integer parameters and reads every column of every
// row; gives the row count.
int bareRows(const char* sql, std::initializer_list<qint64> parameters = {}) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(world().bare, sql, -1, &statement, nullptr);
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

qint64 bareScalar(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(world().bare, sql.c_str(), -1, &statement, nullptr);
    const qint64 value =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
}

// The run of the first row a run-list statement gives; -1 when it gives none.
qint64 firstRun(const std::string& sql, std::initializer_list<qint64> parameters) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(world().bare, sql.c_str(), -1, &statement, nullptr);
    int at = 1;
    for (qint64 p : parameters) {
        sqlite3_bind_int64(statement, at++, p);
    }
    const qint64 id =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 1) : -1;
    sqlite3_finalize(statement);
    return id;
}

// The run list's statement as the bare SQL runs it: the rows of the list, the counts through the
// participants' index.
const std::string kRunList =
    "SELECT a.id, sc.id, sc.Date_Started, sc.date_signedoff, sc.closed, c.name, a.name, "
    "st.first_name, st.last_name, "
    "(SELECT count(*) FROM student_courses_students p WHERE p.student_courses_id = sc.id), "
    "(SELECT count(*) FROM student_courses_students p WHERE p.student_courses_id = sc.id AND "
    "p.signedoff <> 0) FROM Student_Courses sc JOIN courses c ON c.id = sc.Course_ID "
    "JOIN agencies a ON a.id = c.agency JOIN staff st ON st.id = sc.Instructor_ID ";

// The day on which the most runs are active.
qint64 busiestDay() {
    static const qint64 day = bareScalar(
        "SELECT d FROM (SELECT DISTINCT Date_Started AS d FROM Student_Courses) ORDER BY "
        "(SELECT count(*) FROM Student_Courses WHERE Date_Started <= d AND date_signedoff >= d) "
        "DESC LIMIT 1");
    return day;
}
qint64 busiestInstructor() {
    static const qint64 id = bareScalar(
        "SELECT Instructor_ID FROM Student_Courses GROUP BY Instructor_ID ORDER BY count(*) DESC "
        "LIMIT 1");
    return id;
}
qint64 largestRun() {
    static const qint64 id = bareScalar(
        "SELECT student_courses_id FROM student_courses_students GROUP BY student_courses_id "
        "ORDER BY count(*) DESC LIMIT 1");
    return id;
}

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// What the program's event loop does between two user actions; not part of the timed action.
void settle(benchmark::State& state) {
    state.PauseTiming();
    settle();
    state.ResumeTiming();
}

template <class T>
T* child(QWidget* window, const char* name) {
    return window->findChild<T*>(QLatin1String(name));
}

QWidget* courses() {
    return world().workspace->show(QStringLiteral("frmCourses"));
}
CourseHandOff* courseHandOff() {
    return dynamic_cast<CourseHandOff*>(courses());
}
int listed() {
    return child<ReportList>(courses(), "lstCourses")->rowCount();
}

void DateModeBusiestDay(benchmark::State& state) {
    // The run list of the busiest day, as a click on "<" or ">" rebuilds it.
    courseHandOff()->gotoCourse(bareScalar("SELECT id FROM Student_Courses WHERE Date_Started = " +
                                           std::to_string(busiestDay()) + " LIMIT 1"));
    for (auto _ : state) {
        courseHandOff()->updatePage(1);
        settle(state);
    }
    state.counters["rows"] = listed();
}
BENCHMARK(DateModeBusiestDay)->Unit(benchmark::kMillisecond);

// The details of a run as a click on its row reads them: the instructors of its agency, the run
// and its participants.
void bareDetails(qint64 run) {
    bareRows(
        "SELECT st.id, st.first_name, st.last_name FROM staff st WHERE EXISTS (SELECT 1 "
        "FROM staff_agencies sa WHERE sa.staff_id = st.id AND sa.agency_id = (SELECT "
        "c.agency FROM Student_Courses sc JOIN courses c ON c.id = sc.Course_ID WHERE "
        "sc.id = ?1))",
        {run});
    bareRows("SELECT * FROM Student_Courses WHERE id = ?1", {run});
    bareRows("SELECT * FROM student_courses_students WHERE student_courses_id = ?1 ORDER BY name",
             {run});
}

void BareSqlBusiestDay(benchmark::State& state) {
    const std::string sql = kRunList +
                            "WHERE sc.Date_Started <= ?1 AND sc.date_signedoff >= ?1 "
                            "ORDER BY +sc.Date_Started DESC, sc.id DESC";
    const qint64 first = bareScalar(
        "SELECT id FROM Student_Courses WHERE Date_Started <= " + std::to_string(busiestDay()) +
        " AND date_signedoff >= " + std::to_string(busiestDay()) +
        " ORDER BY Date_Started DESC, id DESC LIMIT 1");
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(sql.c_str(), {busiestDay()});
        bareDetails(first);
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlBusiestDay)->Unit(benchmark::kMillisecond);

// Instructor mode for the busiest instructor: 0 every run, 1 the completed ones, 2 those
// completed in 2020.
void InstructorMode(benchmark::State& state) {
    QWidget* w = courses();
    child<QRadioButton>(w, "optSelectBy(2)")->click();
    auto* instructors = child<QComboBox>(w, "cmbInstructors");
    const int at = instructors->findData(QVariant::fromValue(qlonglong(busiestInstructor())));
    instructors->setCurrentIndex(at);
    auto* completed = child<QCheckBox>(w, "chkSelectCompleted");
    auto* between = child<QCheckBox>(w, "chkSelectDate");
    completed->setChecked(state.range(0) == 1);
    between->setChecked(state.range(0) == 2);
    // The range: the year 2020, in the middle of the sample school's ten years.
    child<QDateEdit>(w, "DTPicker1")->setDate(QDate(2020, 1, 1));
    child<QDateEdit>(w, "DTPicker2")->setDate(QDate(2020, 12, 31));
    for (auto _ : state) {
        courseHandOff()->updatePage(2);
        settle(state);
    }
    state.counters["rows"] = listed();
    completed->setChecked(false);
    between->setChecked(false);
    child<QRadioButton>(w, "optSelectBy(1)")->click();
}
BENCHMARK(InstructorMode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BareSqlInstructorMode(benchmark::State& state) {
    const char* tails[] = {
        "WHERE sc.Instructor_ID = ?1 ORDER BY sc.Date_Started DESC, sc.id DESC",
        "WHERE sc.Instructor_ID = ?1 AND sc.closed <> 0 ORDER BY sc.date_signedoff DESC, "
        "sc.id DESC",
        "WHERE sc.Instructor_ID = ?1 AND sc.closed <> 0 AND sc.date_signedoff <= ?2 AND "
        "sc.date_signedoff >= ?3 ORDER BY sc.date_signedoff DESC, sc.id DESC"};
    const std::string sql = kRunList + tails[state.range(0)];
    const qint64 to = 20201231;
    const qint64 from = 20200101;
    const qint64 first = firstRun(sql, {busiestInstructor(), to, from});
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(sql.c_str(), {busiestInstructor(), to, from});
        if (first >= 0) {
            bareDetails(first);
        }
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlInstructorMode)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void LargestRunDetails(benchmark::State& state) {
    auto* handOff = courseHandOff();
    handOff->gotoCourse(largestRun());
    auto* list = child<ReportList>(courses(), "lstCourses");
    auto* w = qobject_cast<QWidget*>(courses());
    const int row = list->currentRow();
    for (auto _ : state) {
        // A click on the run's row.
        Q_EMIT list->currentRecordChanged();
        settle(state);
    }
    state.counters["participants"] = child<ReportList>(w, "lstStudents")->rowCount();
}
BENCHMARK(LargestRunDetails)->Unit(benchmark::kMillisecond);

void BareSqlLargestRunDetails(benchmark::State& state) {
    for (auto _ : state) {
        bareDetails(largestRun());
    }
    state.counters["participants"] = bareRows(
        "SELECT id FROM student_courses_students WHERE student_courses_id = ?1", {largestRun()});
}
BENCHMARK(BareSqlLargestRunDetails)->Unit(benchmark::kMillisecond);

void AddCustomerFromSearch(benchmark::State& state) {
    courseHandOff()->gotoCourse(largestRun());
    QWidget* search = world().workspace->show(QStringLiteral("Student_Search"));
    child<QLineEdit>(search, "last_name")->setText(QStringLiteral("a"));
    child<QPushButton>(search, "Command1")->click();
    child<ReportList>(search, "searchList")->setCurrentRow(0);
    auto* add = child<QPushButton>(search, "cmdAddCourse");
    // What each click adds goes again, so that every click adds.
    const std::string added =
        "DELETE FROM student_courses_students WHERE id > " +
        std::to_string(bareScalar("SELECT max(id) FROM student_courses_students"));
    for (auto _ : state) {
        add->click();
        state.PauseTiming();
        exec(added);
        settle();
        state.ResumeTiming();
    }
    world().workspace->close(QStringLiteral("Student_Search"));
}
BENCHMARK(AddCustomerFromSearch)->Unit(benchmark::kMillisecond);

void BareSqlAddCustomer(benchmark::State& state) {
    const std::string run = std::to_string(largestRun());
    const std::string added =
        "DELETE FROM student_courses_students WHERE id > " +
        std::to_string(bareScalar("SELECT max(id) FROM student_courses_students"));
    for (auto _ : state) {
        bareRows(
            "SELECT id FROM student_courses_students WHERE student_courses_id = ?1 AND "
            "student_id = 1",
            {largestRun()});
        exec(
            "INSERT INTO student_courses_students (student_courses_id, student_id, signedoff, "
            "name) VALUES (" +
            run + ", 1, 0, 'x')");
        bareRows(
            "SELECT * FROM student_courses_students WHERE student_courses_id = ?1 ORDER BY "
            "name",
            {largestRun()});
        bareRows((kRunList + "WHERE sc.id = ?1").c_str(), {largestRun()});
        state.PauseTiming();
        exec(added);
        state.ResumeTiming();
    }
}
BENCHMARK(BareSqlAddCustomer)->Unit(benchmark::kMillisecond);

// The largest run is kept aside once and put back before each removal.
void keepLargestRun() {
    static const bool kept = [] {
        const std::string run = std::to_string(largestRun());
        exec("CREATE TABLE keep_run AS SELECT * FROM Student_Courses WHERE id = " + run +
             "; CREATE TABLE keep_people AS SELECT * FROM student_courses_students WHERE "
             "student_courses_id = " +
             run);
        return true;
    }();
    (void)kept;
}
void putRunBack() {
    exec(
        "BEGIN; INSERT OR IGNORE INTO Student_Courses SELECT * FROM keep_run; INSERT OR IGNORE "
        "INTO student_courses_students SELECT * FROM keep_people; COMMIT;");
}

void RemoveRun(benchmark::State& state) {
    keepLargestRun();
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        putRunBack();
        courseHandOff()->gotoCourse(largestRun());
        auto* w = courses();
        rows = child<ReportList>(w, "lstCourses")->rowCount();
        auto* remove = child<QPushButton>(w, "cmdRemoveCourse");
        settle();
        state.ResumeTiming();
        remove->click();
        settle(state);
    }
    putRunBack();
    state.counters["rows"] = rows;
}
BENCHMARK(RemoveRun)->Unit(benchmark::kMillisecond);

void BareSqlRemoveRun(benchmark::State& state) {
    keepLargestRun();
    const std::string run = std::to_string(largestRun());
    for (auto _ : state) {
        state.PauseTiming();
        putRunBack();
        state.ResumeTiming();
        exec("BEGIN; DELETE FROM student_courses_students WHERE student_courses_id = " + run +
             "; DELETE FROM Student_Courses WHERE id = " + run + "; COMMIT;");
    }
    putRunBack();
}
BENCHMARK(BareSqlRemoveRun)->Unit(benchmark::kMillisecond);

// From the record of a customer signed off on the largest run, course management not yet open.
void ShowSelectedCourse(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    const qint64 customer =
        bareScalar("SELECT student_id FROM student_courses_students WHERE student_courses_id = " +
                   std::to_string(largestRun()) + " AND student_id > 0 AND signedoff <> 0 LIMIT 1");
    ws.handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))->showCustomer(customer);
    QWidget* record = ws.find(QStringLiteral("frmCustomers"));
    auto* list = child<ReportList>(record, "courseList");
    list->setCurrentRow(list->findId(largestRun()));
    auto* show = child<QPushButton>(record, "btnShowCourse");
    int participants = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ws.close(QStringLiteral("frmCourses"));
        settle();
        state.ResumeTiming();
        show->click();
        state.PauseTiming();
        participants = child<ReportList>(courses(), "lstStudents")->rowCount();
        settle();
        state.ResumeTiming();
    }
    state.counters["participants"] = participants;
}
BENCHMARK(ShowSelectedCourse)->Unit(benchmark::kMillisecond);

// What "Show Selected Course in Course Manager" reads: the run, the runs of its start day, and
// its details.
void BareSqlShowSelectedCourse(benchmark::State& state) {
    const std::string list = kRunList +
                             "WHERE sc.Date_Started <= ?1 AND sc.date_signedoff >= ?1 "
                             "ORDER BY +sc.Date_Started DESC, sc.id DESC";
    const qint64 day = bareScalar("SELECT Date_Started FROM Student_Courses WHERE id = " +
                                  std::to_string(largestRun()));
    int rows = 0;
    for (auto _ : state) {
        bareRows("SELECT * FROM Student_Courses WHERE id = ?1", {largestRun()});
        rows = bareRows(list.c_str(), {day});
        bareDetails(largestRun());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlShowSelectedCourse)->Unit(benchmark::kMillisecond);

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
