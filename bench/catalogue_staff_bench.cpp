// The catalogue and staff windows on a large school, each action beside the bare SQL (the SQLite
// C API on a connection of its own) that returns the same rows: the agency list, an agency's
// course names, opening the staff window on the member with the longest dive log and showing
// that log, adding a qualification, saving that member, and deleting the most-run course name. The
// database is the one named by DIVIZE_BENCH_DB (samplegen --size large); a copy is used, upgraded
// as the program's start-up would, so the file is never changed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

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

// Holds everything the benchmarks share, built once. Members are built in declaration order, so
// `messages` and `clock` exist before `school` is built from them. `workspace` and `bare` are
// copied out of `school` only after it is complete.
struct World {
    AnswerYes messages;
    SystemClock clock;
    BenchSchool school{messages, clock};
    Workspace* workspace = school.workspace;
    sqlite3* bare = school.bare;

};

// The single World, created on the first world() call. main resets it by hand so that it is
// destroyed before the QApplication.
std::unique_ptr<World> theWorld;

// Creates the World on first use and hands back the same one after that. main calls it once before
// any benchmark runs, so the school's set-up falls outside every measurement.
World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

// Runs `sql` on the bare connection and reads every column of every row; gives the row count.
int bareRows(const char* sql, qint64 parameter = -1) {
    // A length of -1 makes SQLite read the statement up to its terminating NUL.
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(world().bare, sql, -1, &statement, nullptr);
    // A negative `parameter` means nothing is bound, so callers whose SQL has no `?` leave the
    // default in place.
    if (parameter >= 0) {
        sqlite3_bind_int64(statement, 1, parameter);
    }
    int rows = 0;
    // Stepping stops at the first result that is not a row, so SQLITE_DONE and an error both end
    // the loop.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            // Asking for each column as text makes SQLite produce every value. The read is then
            // part of the timing, as it is for a window that shows the rows.
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
        }
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

// Gives column 0 of the first row as an integer, or -1 when the statement yields no row. A single
// aggregate such as count(*) always yields a row.
qint64 bareScalar(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(world().bare, sql, -1, &statement, nullptr);
    const qint64 value =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
}

// The member with the most logged dives, and the agency with the most course names.
qint64 busiestMember() {
    // A function-local static is filled on the first call only. Every later call, in any
    // benchmark, gets the cached id without querying again. Only rows with `staff_id > 0` and a
    // nonzero `dived` are counted. On a tie in the count, the member is whichever one SQLite puts
    // first.
    static const qint64 id = bareScalar(
        "SELECT l.staff_id FROM triplist l JOIN triplist_dive_details t ON t.triplist_id = l.id "
        "WHERE l.staff_id > 0 AND t.dived <> 0 GROUP BY l.staff_id ORDER BY count(*) DESC LIMIT 1");
    return id;
}
qint64 agencyWithMostCourses() {
    // Cached the same way as busiestMember. The agency is the one with the most rows in `courses`.
    static const qint64 id =
        bareScalar("SELECT agency FROM courses GROUP BY agency ORDER BY count(*) DESC LIMIT 1");
    return id;
}

// What the program's event loop does between two user actions; not part of the timed action.
void settle() {
    // Delivers events that earlier steps posted, such as deferred updates.
    QCoreApplication::sendPostedEvents();
    // A plain sendPostedEvents call does not run deferred deletions. This second call, naming
    // QEvent::DeferredDelete, destroys objects queued with deleteLater, so closed windows are
    // really gone before the next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// The same work with the clock paused, for use inside a timed loop.
void settle(benchmark::State& state) {
    state.PauseTiming();
    settle();
    state.ResumeTiming();
}

// findChild searches all descendants and gives a match by object name, or nullptr when there is
// none. The names used here must match the windows' object names exactly.
template <class T>
T* child(QWidget* window, const char* name) {
    return window->findChild<T*>(QLatin1String(name));
}

// Only the opener call is timed. Reading the list, closing the window and settling happen with the
// clock paused. This leaves the window closed again, so every iteration opens it fresh.
void OpenAgencies(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    // The entry is looked up once by its key, outside the loop.
    const EntryRegistry::Entry* entry = world().school.entries.entry(QStringLiteral("agencyedit"));
    int listed = 0;
    for (auto _ : state) {
        entry->opener(ws);
        state.PauseTiming();
        listed = child<QComboBox>(ws.find(QStringLiteral("frmAgencies")), "cmbAgencies")->count();
        ws.close(QStringLiteral("frmAgencies"));
        settle();
        state.ResumeTiming();
    }
    // `listed` keeps the count from the last iteration, which is the same list each time.
    state.counters["rows"] = listed;
}
BENCHMARK(OpenAgencies)->Unit(benchmark::kMillisecond);

// Only the ordered list query sets `rows`. The single-agency read beside it is timed but not
// counted.
void BareSqlAgencies(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows("SELECT id, name FROM agencies ORDER BY name");
        bareRows("SELECT id, name, fullname, show FROM agencies WHERE id = 1");
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlAgencies)->Unit(benchmark::kMillisecond);

// The window is opened and the agency selected once, outside the loop. Each iteration then re-runs
// only the reaction to choosing that agency.
void ChooseAgencyForCourseNames(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    world().school.entries.entry(QStringLiteral("courseedit"))->opener(ws);
    QWidget* window = ws.find(QStringLiteral("frmEditCourses"));
    auto* agencies = child<QComboBox>(window, "cmbAgencies");
    // findData gives -1 when the agency id is not among the combo's item data.
    const int at = agencies->findData(QVariant::fromValue(qlonglong(agencyWithMostCourses())));
    agencies->setCurrentIndex(at);
    for (auto _ : state) {
        // setCurrentIndex does not emit `activated`, which Qt sends only for a user's choice. The
        // signal is therefore emitted by hand to run the window's handler.
        Q_EMIT agencies->activated(at);
        settle(state);
    }
    // The course-name count is read once, after the loop, from the list the last activation
    // filled. The window is then closed for the benchmarks that follow.
    state.counters["rows"] = child<QComboBox>(window, "cmbCourses")->count();
    ws.close(QStringLiteral("frmEditCourses"));
}
BENCHMARK(ChooseAgencyForCourseNames)->Unit(benchmark::kMillisecond);

// Both queries are bound to the cached agency id. The counting query behind it runs only on the
// very first call in the program.
void BareSqlCourseNames(benchmark::State& state) {
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows("SELECT id, name FROM courses WHERE agency = ? ORDER BY name",
                        agencyWithMostCourses());
        bareRows("SELECT id, name, fullname, show FROM agencies WHERE id = ?",
                 agencyWithMostCourses());
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlCourseNames)->Unit(benchmark::kMillisecond);

// The member is shown through the staff window's hand-off. The window is then found by its name
// and returned, so callers can reach its children.
QWidget* showMember(Workspace& ws, qint64 id) {
    ws.handOff<StaffHandOff>(QStringLiteral("frmStaff"))->showStaffMember(id);
    return ws.find(QStringLiteral("frmStaff"));
}

// Opening the staff window on the member with the longest dive log: the record on the Details
// tab; the log is read when its tab is shown.
void OpenStaffOnLongestLog(benchmark::State& state) {
    // The window is closed and settled with the clock paused at the end of each iteration. Each
    // timed showMember therefore starts with no staff window open.
    Workspace& ws = *world().workspace;
    for (auto _ : state) {
        showMember(ws, busiestMember());
        state.PauseTiming();
        ws.close(QStringLiteral("frmStaff"));
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenStaffOnLongestLog)->Unit(benchmark::kMillisecond);

void ShowLongestLogMemberInOpenStaff(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    // This first call opens the window outside the timing. The loop measures showing the member
    // again in a window that is already open. The window stays open for the benchmarks after this
    // one.
    showMember(ws, busiestMember());
    for (auto _ : state) {
        showMember(ws, busiestMember());
        settle(state);
    }
}
BENCHMARK(ShowLongestLogMemberInOpenStaff)->Unit(benchmark::kMillisecond);

void BareSqlStaffRecord(benchmark::State& state) {
    const qint64 id = busiestMember();
    for (auto _ : state) {
        // Five reads per iteration: the member's row, the members of the same type in list order,
        // the qualifications with agency and course names, the agency numbers, and the agencies
        // with `show = -1`.
        bareRows("SELECT * FROM staff WHERE id = ?", id);
        bareRows(
            "SELECT id, first_name, last_name FROM staff WHERE type = "
            "(SELECT type FROM staff WHERE id = ?) ORDER BY OnStaff, last_name",
            id);
        bareRows(
            "SELECT q.id, a.name, c.name FROM staff_qualifications q JOIN courses c ON c.id = "
            "q.course_id JOIN agencies a ON a.id = c.agency WHERE q.staff_id = ?",
            id);
        bareRows(
            "SELECT sa.id, a.name, sa.agency_no FROM staff_agencies sa JOIN agencies a ON "
            "a.id = sa.agency_id WHERE sa.staff_id = ?",
            id);
        bareRows("SELECT id, name FROM agencies WHERE show = -1");
    }
}
BENCHMARK(BareSqlStaffRecord)->Unit(benchmark::kMillisecond);

// A click on the "Dive Log" tab of that member.
void ShowLongestDiveLogTab(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    QWidget* staff = showMember(ws, busiestMember());
    auto* tabs = child<QTabWidget>(staff, "TabStrip1");
    for (auto _ : state) {
        // With the clock paused, the Details tab is selected and the member shown again, then the
        // events are settled. Per the note above, the log is read when its tab is shown, so each
        // timed switch reads it anew.
        state.PauseTiming();
        tabs->setCurrentIndex(0);
        showMember(ws, busiestMember());
        settle();
        state.ResumeTiming();
        // The timed step is only the change to tab index 6 and the work that change sets off.
        tabs->setCurrentIndex(6);
        settle(state);
    }
    // After the loop, the dive count is read from the log list. The tab is then set back to 0, so
    // later benchmarks find the window on its first tab.
    state.counters["dives"] = child<ReportList>(staff, "lstLog")->rowCount();
    tabs->setCurrentIndex(0);
}
BENCHMARK(ShowLongestDiveLogTab)->Unit(benchmark::kMillisecond);

void BareSqlLongestDiveLog(benchmark::State& state) {
    const qint64 id = busiestMember();
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(
            "SELECT d.trip_type, d.id, d.date, d.time, t.dive_number, t.max_depth, t.time_in, "
            "t.time_out, s.name FROM triplist l JOIN triplist_dive_details t ON l.id = "
            "t.triplist_id JOIN dives d ON l.dive_id = d.id LEFT JOIN dive_sites s ON s.id = CASE "
            "t.dive_number WHEN 1 THEN d.divesite1 WHEN 2 THEN d.divesite2 WHEN 3 THEN "
            "d.divesite3 WHEN 4 THEN d.divesite4 END WHERE l.staff_id = ? AND t.dived <> 0 "
            "ORDER BY d.date DESC, t.dive_number DESC",
            id);
    }
    state.counters["dives"] = rows;
}
BENCHMARK(BareSqlLongestDiveLog)->Unit(benchmark::kMillisecond);

void AddQualification(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    QWidget* staff = showMember(ws, busiestMember());
    auto* add = child<QPushButton>(staff, "Command1");
    auto* remove = child<QPushButton>(staff, "cmdDelQual");
    auto* list = child<ReportList>(staff, "lstQualifications");
    for (auto _ : state) {
        // Only the add click is timed. The removal below runs with the clock paused.
        add->click();
        state.PauseTiming();
        // The one just added goes again, so that every iteration adds to the same list.
        list->setCurrentRow(list->rowCount() - 1);
        remove->click();
        settle();
        state.ResumeTiming();
    }
    // The last added row has already been removed when this is read, so one is added back. For
    // example, a list of 5 rows grows to 6 on the add and returns to 5, and the counter shows 6.
    state.counters["rows"] = list->rowCount() + 1;
}
BENCHMARK(AddQualification)->Unit(benchmark::kMillisecond);

void BareSqlAddQualification(benchmark::State& state) {
    const qint64 id = busiestMember();
    for (auto _ : state) {
        // The insert always uses course_id 1 for the cached member. It is built as text and run
        // with sqlite3_exec, then the qualification list is read back as in the window.
        sqlite3_exec(world().bare,
                     ("INSERT INTO staff_qualifications (staff_id, course_id) VALUES (" +
                      std::to_string(id) + ", 1)")
                         .c_str(),
                     nullptr, nullptr, nullptr);
        bareRows(
            "SELECT q.id, a.name, c.name FROM staff_qualifications q JOIN courses c ON c.id = "
            "q.course_id JOIN agencies a ON a.id = c.agency WHERE q.staff_id = ?",
            id);
        state.PauseTiming();
        // The row with the highest id is taken to be the one just inserted. Deleting it, with the
        // clock paused, returns the table to its earlier rows.
        sqlite3_exec(world().bare,
                     "DELETE FROM staff_qualifications WHERE id = (SELECT max(id) FROM "
                     "staff_qualifications)",
                     nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BareSqlAddQualification)->Unit(benchmark::kMillisecond);

void SaveMember(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    QWidget* staff = showMember(ws, busiestMember());
    auto* lock = child<QCheckBox>(staff, "chkLocked");
    auto* phone = child<QLineEdit>(staff, "txtTelephone");
    auto* save = child<QPushButton>(staff, "cmdSave");
    int n = 0;
    for (auto _ : state) {
        // With the clock paused, chkLocked is unchecked and a new number is written. For example,
        // the third iteration sets "+356 3", so every save has a changed field to write.
        state.PauseTiming();
        lock->setChecked(false);
        phone->setText(QStringLiteral("+356 %1").arg(++n));
        state.ResumeTiming();
        // Only the click and the work it does directly are timed. Posted events are settled with
        // the clock paused.
        save->click();
        settle(state);
    }
}
BENCHMARK(SaveMember)->Unit(benchmark::kMillisecond);

void BareSqlSaveMember(benchmark::State& state) {
    const std::string id = std::to_string(busiestMember());
    int n = 0;
    for (auto _ : state) {
        // The telephone is set to the iteration number, which differs each time. The list read
        // afterwards uses `type = 1` as written, not the member's own type.
        sqlite3_exec(
            world().bare,
            ("UPDATE staff SET telephone = '" + std::to_string(++n) + "' WHERE id = " + id).c_str(),
            nullptr, nullptr, nullptr);
        bareRows(
            "SELECT id, first_name, last_name FROM staff WHERE type = 1 ORDER BY OnStaff, "
            "last_name");
    }
}
BENCHMARK(BareSqlSaveMember)->Unit(benchmark::kMillisecond);

// The most-run course name is kept aside once, and put back before each deletion.
qint64 mostRunCourse() {
    // The lambda runs on the first call only. It picks the course with the most runs, then copies
    // that course's row, its runs, and the people of those runs into three keep_ tables in the
    // database copy.
    static const qint64 id = [] {
        const qint64 course = bareScalar(
            "SELECT Course_ID FROM Student_Courses GROUP BY Course_ID "
            "ORDER BY count(*) DESC LIMIT 1");
        const std::string c = std::to_string(course);
        sqlite3_exec(
            world().bare,
            ("CREATE TABLE keep_course AS SELECT * FROM courses WHERE id = " + c +
             "; CREATE TABLE keep_runs AS SELECT * FROM Student_Courses WHERE Course_ID = " + c +
             "; CREATE TABLE keep_people AS SELECT * FROM student_courses_students WHERE "
             "student_courses_id IN (SELECT id FROM keep_runs);")
                .c_str(),
            nullptr, nullptr, nullptr);
        return course;
    }();
    return id;
}

void putCourseBack() {
    // INSERT OR IGNORE skips rows that are still present, so calling this before anything was
    // deleted adds no duplicates. The course goes in before its runs, and the runs before their
    // people, all in one transaction.
    sqlite3_exec(world().bare,
                 "BEGIN; INSERT OR IGNORE INTO courses SELECT * FROM keep_course; "
                 "INSERT OR IGNORE INTO Student_Courses SELECT * FROM keep_runs; "
                 "INSERT OR IGNORE INTO student_courses_students SELECT * FROM keep_people; "
                 "COMMIT;",
                 nullptr, nullptr, nullptr);
}

void DeleteMostRunCourseName(benchmark::State& state) {
    Workspace& ws = *world().workspace;
    // The course and its agency are fixed before the loop. The agency is needed to choose the
    // course's agency in the window.
    const qint64 course = mostRunCourse();
    const qint64 agency =
        bareScalar(("SELECT agency FROM courses WHERE id = " + std::to_string(course)).c_str());
    int runs = 0;
    for (auto _ : state) {
        // Everything up to ResumeTiming is set-up with the clock paused. It restores the course
        // and closes and reopens the window so it lists the restored course. It then selects the
        // agency and the course, emitting `activated` by hand because setCurrentIndex does not.
        state.PauseTiming();
        putCourseBack();
        // `runs` is the number of kept runs, the same in every iteration. It records how much each
        // delete removes.
        runs = static_cast<int>(bareScalar("SELECT count(*) FROM keep_runs"));
        ws.close(QStringLiteral("frmEditCourses"));
        settle();
        world().school.entries.entry(QStringLiteral("courseedit"))->opener(ws);
        QWidget* window = ws.find(QStringLiteral("frmEditCourses"));
        auto* agencies = child<QComboBox>(window, "cmbAgencies");
        const int at = agencies->findData(QVariant::fromValue(qlonglong(agency)));
        agencies->setCurrentIndex(at);
        Q_EMIT agencies->activated(at);
        auto* courses = child<QComboBox>(window, "cmbCourses");
        const int c = courses->findData(QVariant::fromValue(qlonglong(course)));
        courses->setCurrentIndex(c);
        Q_EMIT courses->activated(c);
        auto* remove = child<QPushButton>(window, "cmdDelete");
        state.ResumeTiming();
        // Only the delete click and its direct work are timed.
        remove->click();
        settle(state);
    }
    state.counters["runs"] = runs;
    // Restored once more, so benchmarks that run later see the course.
    putCourseBack();
}
BENCHMARK(DeleteMostRunCourseName)->Unit(benchmark::kMillisecond);

void BareSqlDeleteMostRunCourseName(benchmark::State& state) {
    const std::string c = std::to_string(mostRunCourse());
    for (auto _ : state) {
        state.PauseTiming();
        putCourseBack();
        state.ResumeTiming();
        // The rows go in the order people, then runs, then the course: each row is deleted before
        // the row it refers to. All three deletes run in one transaction, as one timed exec.
        sqlite3_exec(world().bare,
                     ("BEGIN; DELETE FROM student_courses_students WHERE student_courses_id IN "
                      "(SELECT id FROM Student_Courses WHERE Course_ID = " +
                      c + "); DELETE FROM Student_Courses WHERE Course_ID = " + c +
                      "; DELETE FROM courses WHERE id = " + c + "; COMMIT;")
                         .c_str(),
                     nullptr, nullptr, nullptr);
    }
    putCourseBack();
}
BENCHMARK(BareSqlDeleteMostRunCourseName)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is chosen before the QApplication is built, because the platform
    // plugin is loaded when the application is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the shared school before any benchmark starts, so no measurement includes it.
    world();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows go before the application does.
    theWorld.reset();
    return 0;
}
