/*
 * Exercises CourseRunStore against a fresh school database per engine. Fixtures insert agencies,
 * courses, staff, runs and participants through SchoolRows, and each test then calls one store
 * operation. It checks either what the store reads back or raw rows queried through Db. Runs are
 * labelled through the `names` map so that list order compares as readable strings. Dates are
 * yyyymmdd integers, and an open run carries 99999999 as its completion. The last tests open a
 * second connection to the same school, to write between a read and a save or to add from two
 * desks at once.
 */
#include <gtest/gtest.h>


#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "courses/CourseRunStore.h"
#include "store/Database.h"
#include "support/TestSchool.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/SchoolRows.h"

namespace {

// Each test gets a TestSchool for the engine in GetParam(), one agency, one course named Open
// Water and one staff member, ivo, who is the default instructor of the runs the helpers create.
class CourseRunStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    void SetUp() override {
        agency = rows.agency();
        course = rows.course(agency, QStringLiteral("Open Water"));
        ivo = rows.staff({.first = QStringLiteral("Ivo"), .last = QStringLiteral("Tran")});
    }
    // Inserts a run with neither a completion nor the closed flag, so it is open; an instructor
    // below zero, the default, means ivo.
    qint64 open(long started, qint64 instructor = -1) {
        return rows.run({.course = course,
                         .instructor = instructor < 0 ? ivo : instructor,
                         .started = started});
    }
    // Inserts a closed run whose sign-off date is `completed`; the instructor default works as in
    // open().
    qint64 closed(long started, long completed, qint64 instructor = -1) {
        return rows.run({.course = course,
                         .instructor = instructor < 0 ? ivo : instructor,
                         .started = started,
                         .signedOff = completed,
                         .closed = true});
    }
    // The listed runs by their names in `names`, in the list's order.
    QStringList listed(const std::vector<CourseRunRow>& list) {
        // A run without an entry in `names` shows as "?", so an unexpected run appears in the
        // failure output instead of vanishing.
        QStringList shown;
        for (const CourseRunRow& r : list) {
            shown << names.value(r.id, QStringLiteral("?"));
        }
        return shown;
    }
    // Snapshots a whole table as one string per row, with columns joined by '|' in id order, so a
    // test can assert that an operation left every row as it was.
    QStringList table(const char* name) {
        QStringList all;
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(name) +
                               QStringLiteral(" ORDER BY id"));
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i) {
                row << q.value(i).toString();
            }
            all << row.join(QLatin1Char('|'));
        }
        return all;
    }
    // Members are initialised in declaration order: the school must exist before its database, the
    // database before the connection, and the connection before rows and store, which both take
    // it.
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    // One connection shared by the fixture rows, the raw queries and the store under test, so each
    // write is visible to the next read.
    Db db = database.open();
    SchoolRows rows{db};
    CourseRunStore store{db};
    qint64 agency = -1;
    qint64 course = -1;
    qint64 ivo = -1;
    // The label a test gives each run id, read by listed().
    QHash<qint64, QString> names;
};

DIVIZE_ON_BOTH_ENGINES(CourseRunStoreTest);

TEST_P(CourseRunStoreTest, ARunIsActiveFromItsStartToItsCompletion) {
    // Runs are inserted out of start order, so the expected lists test the store's ordering and
    // not insertion order.
    names[open(20260110)] = QStringLiteral("open from 10th");
    names[closed(20260105, 20260112)] = QStringLiteral("5th to 12th");
    names[open(20260115)] = QStringLiteral("open from 15th");
    names[closed(20260101, 20260108)] = QStringLiteral("1st to 8th");
    // A run is active from its start through its completion day, both ends included. The
    // 1st-to-8th run is listed on 20260101 and 20260108 but not on 20260109, and open runs stay
    // listed through 20991231. Within a day, runs come latest start first: on 20260105 the run
    // started on the 5th precedes the one started on the 1st.
    const struct {
        long day;
        QStringList runs;
    } cases[] = {
        {20251231, {}},
        {20260101, {"1st to 8th"}},
        {20260105, {"5th to 12th", "1st to 8th"}},
        {20260108, {"5th to 12th", "1st to 8th"}},
        {20260109, {"5th to 12th"}},
        {20260110, {"open from 10th", "5th to 12th"}},
        {20260112, {"open from 10th", "5th to 12th"}},
        {20260113, {"open from 10th"}},
        {20260115, {"open from 15th", "open from 10th"}},
        {20991231, {"open from 15th", "open from 10th"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listed(store.activeOn(c.day)), c.runs) << c.day;
    }
}

TEST_P(CourseRunStoreTest, AnInstructorsRunsUnderEachFilter) {
    // A second instructor whose run must never appear in ivo's lists.
    const qint64 kim = rows.staff({.first = QStringLiteral("Kim")});
    names[open(20260301)] = QStringLiteral("open");
    names[closed(20260101, 20260201)] = QStringLiteral("done 1 Feb");
    names[closed(20260102, 20260110)] = QStringLiteral("done 10 Jan");
    // Kim's completion on 20260115 falls inside several of the ranges below, so it would show if
    // the instructor were not filtered on.
    names[closed(20260103, 20260115, kim)] = QStringLiteral("Kim's");
    using F = CourseRunStore::Filter;
    // All lists every run latest start first (the open run from 1 March, then the runs started 2
    // and 1 January) and ignores from and to. Completed drops open runs and orders by completion
    // date, latest first. CompletedBetween keeps completions from `from` to `to` inclusive: a
    // one-day range on 20260110 or 20260201 still finds its run, and 20260111 to 20260131 finds
    // none.
    const struct {
        F filter;
        long from;
        long to;
        QStringList runs;
    } cases[] = {
        {F::All, 0, 0, {"open", "done 10 Jan", "done 1 Feb"}},
        {F::Completed, 0, 0, {"done 1 Feb", "done 10 Jan"}},
        {F::CompletedBetween, 20260110, 20260201, {"done 1 Feb", "done 10 Jan"}},
        {F::CompletedBetween, 20260110, 20260110, {"done 10 Jan"}},
        {F::CompletedBetween, 20260201, 20260201, {"done 1 Feb"}},
        {F::CompletedBetween, 20260111, 20260131, {}},
        {F::CompletedBetween, 20260111, 20261231, {"done 1 Feb"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listed(store.ofInstructor(ivo, c.filter, c.from, c.to)), c.runs)
            << static_cast<int>(c.filter) << " " << c.from << "-" << c.to;
    }
    // No run has instructor -1, so the list is empty.
    EXPECT_EQ(listed(store.ofInstructor(-1, F::All)), QStringList());
}

TEST_P(CourseRunStoreTest, TheListCountsEveryoneOfAnOpenRunAndTheSignedOffOfAClosedOne) {
    // Two of the three participants are signed off; one is linked to a customer, the other two are
    // entered by name with customer -1.
    const qint64 three = closed(20260101, 20260105);
    rows.participant(three, rows.customer(), QStringLiteral("Ana Kim"), true);
    rows.participant(three, -1, QStringLiteral("Bo"), true);
    rows.participant(three, -1, QStringLiteral("Cy"));
    const qint64 empty = closed(20260101, 20260105);
    const qint64 emptyOpen = open(20260101);
    // A closed run counts only its signed-off participants and an open one counts everyone, so
    // three shows 2 while closed and 3 once reopened. The reopen case comes last because it
    // changes the run for the rest of the loop.
    const struct {
        const char* what;
        qint64 run;
        bool reopen;
        int shown;
    } cases[] = {
        {"two of three signed off", three, false, 2},
        {"closed without participants", empty, false, 0},
        {"open without participants", emptyOpen, false, 0},
        {"the three re-opened", three, true, 3},
    };
    for (const auto& c : cases) {
        if (c.reopen) {
            // Asserting the reopen keeps a failed reopen from showing up as a wrong count.
            ASSERT_TRUE(store.reopen(c.run));
        }
        const std::optional<CourseRunRow> row = store.row(c.run);
        ASSERT_TRUE(row) << c.what;
        EXPECT_EQ(row->shownCount(), c.shown) << c.what;
        EXPECT_EQ(row->courseName, QStringLiteral("Open Water")) << c.what;
        EXPECT_EQ(row->agencyId, agency) << c.what;
        // instructorName() puts the first name before the last.
        EXPECT_EQ(row->instructorName(), QStringLiteral("Ivo Tran")) << c.what;
    }
    // An id with no row yields an empty optional.
    EXPECT_FALSE(store.row(4711));
}

TEST_P(CourseRunStoreTest, CompletingAndReopeningLeaveTheSignOffs) {
    const qint64 run = open(20260101);
    const qint64 ana = rows.participant(run, rows.customer(), QStringLiteral("Ana Kim"), true);
    const qint64 bo = rows.participant(run, -1, QStringLiteral("Bo"));
    // Snapshot of every participant row, compared after complete and after reopen to show that
    // neither touches the sign-offs.
    const QStringList signOffs = table("student_courses_students");
    // complete() returns the completion date it stored; the start here is earlier, so the
    // requested date is kept.
    EXPECT_EQ(store.complete(run, 20260120), 20260120L);
    std::optional<CourseRun> read = store.find(run);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->closed);
    EXPECT_EQ(read->signedOff, 20260120L);
    EXPECT_EQ(read->agencyId, agency);
    EXPECT_EQ(table("student_courses_students"), signOffs);
    EXPECT_TRUE(store.reopen(run));
    read = store.find(run);
    EXPECT_FALSE(read->closed);
    // Reopening writes the open marker back as the completion date.
    EXPECT_EQ(read->signedOff, 99999999L);
    EXPECT_EQ(table("student_courses_students"), signOffs);
    // toggleSignOff returns the new state: ana was signed off and becomes No, bo was not and
    // becomes Yes, on a run that is open again.
    EXPECT_EQ(store.toggleSignOff(ana), false);
    EXPECT_EQ(store.toggleSignOff(bo), true);
    // A sign-off never set counts as No and becomes Yes.
    db.exec(QStringLiteral("UPDATE student_courses_students SET signedoff = NULL WHERE id = ?"),
            {Db::id(ana)});
    EXPECT_EQ(store.toggleSignOff(ana), true);
    // The Yes is stored as -1.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT signedoff FROM student_courses_students WHERE "
                                       "id = ?"),
                        {Db::id(ana)})
                  .toInt(),
              -1);
    // For an id with no row, each of these three calls reports failure.
    EXPECT_FALSE(store.toggleSignOff(4711));
    EXPECT_FALSE(store.complete(4711, 20260120));
    EXPECT_FALSE(store.reopen(4711));
}

TEST_P(CourseRunStoreTest, ARunStartingLaterIsCompletedOnItsStart) {
    const qint64 run = open(20260301);
    // The requested completion 20260120 lies before the start 20260301, so the start is stored
    // instead. The run is then active on that single day.
    EXPECT_EQ(store.complete(run, 20260120), 20260301L);
    EXPECT_EQ(store.activeOn(20260301).size(), 1u);
    // A start that is no date does not hold the completion back.
    const qint64 odd = open(20261340);
    EXPECT_EQ(store.complete(odd, 20260120), 20260120L);
}

TEST_P(CourseRunStoreTest, SavingDetailsWritesOnlyWhatChangedAndAnOpenRunKeepsItsMarker) {
    const qint64 kim = rows.staff({.first = QStringLiteral("Kim")});
    const qint64 run = open(20261340);  // a stored start that is no date
    // `stored` is what a form would have read and `edited` what it would save; saveDetails works
    // from the difference between the two.
    const CourseRun stored = *store.find(run);
    CourseRun edited = stored;
    edited.signedOff = 20260101;
    // On an open run the completion edit is dropped and the marker stays. The odd start survives
    // because it did not differ and so was not written.
    EXPECT_TRUE(store.saveDetails(stored, edited));
    EXPECT_EQ(store.find(run)->signedOff, 99999999L);
    EXPECT_EQ(store.find(run)->started, 20261340L);
    edited.instructorId = kim;
    // Only the instructor differs now, and it is written.
    EXPECT_TRUE(store.saveDetails(stored, edited));
    EXPECT_EQ(store.find(run)->instructorId, kim);
    EXPECT_EQ(store.find(run)->started, 20261340L);

    const qint64 done = closed(20260101, 20260110);
    const CourseRun closedRun = *store.find(done);
    CourseRun moved = closedRun;
    moved.started = 20260102;
    moved.signedOff = 20260111;
    // A closed run takes both moved dates.
    EXPECT_TRUE(store.saveDetails(closedRun, moved));
    EXPECT_EQ(store.find(done)->started, 20260102L);
    EXPECT_EQ(store.find(done)->signedOff, 20260111L);
    // With every run deleted, saveDetails reports failure whether or not anything differs.
    db.exec(QStringLiteral("DELETE FROM Student_Courses"));
    EXPECT_FALSE(store.saveDetails(closedRun, moved));
    EXPECT_FALSE(store.saveDetails(closedRun, closedRun));
}

TEST_P(CourseRunStoreTest, ParticipantsAreListedByNameAndStoredAsTyped) {
    const qint64 run = open(20260101);
    // Quotes, a percent sign and an underscore, which have meaning in SQL strings and LIKE
    // patterns, must come back exactly as typed.
    const QString typed = QStringLiteral("O'Brien \"Bob\" 100%_");
    ASSERT_TRUE(store.addByName(run, typed));
    store.addByName(run, QStringLiteral("zoe"));
    store.addByName(run, QStringLiteral("Ömer"));
    store.addByName(run, QStringLiteral("Ann"));
    EXPECT_EQ(store.addCustomer(run, rows.customer(), QStringLiteral("Ana Kim")),
              CourseRunStore::Added::Added);
    QStringList shown;
    for (const Participant& p : store.participants(run)) {
        shown << p.name;
    }
    // Participants are sorted by name in a collated order rather than by code point: "Ömer"
    // precedes "zoe" although 'z' comes before 'Ö' in Unicode.
    EXPECT_EQ(shown, (QStringList{"Ana Kim", "Ann", typed, "Ömer", "zoe"}));
    // A participant added through addCustomer carries that customer's id; one added by name
    // carries -1.
    EXPECT_EQ(store.participants(run)[0].customerId, 1);
    EXPECT_EQ(store.participants(run)[1].customerId, -1);
    // A run gone meanwhile takes nobody.
    EXPECT_FALSE(store.addByName(4711, QStringLiteral("Nobody")));
    // The refused add leaves no row under the missing run id.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM student_courses_students WHERE "
                                       "student_courses_id = 4711"))
                  .toInt(),
              0);
    // Index 1 of the sorted list is Ann.
    const qint64 ann = store.participants(run)[1].id;
    EXPECT_TRUE(store.removeParticipant(ann));
    // Removing an already removed participant reports false.
    EXPECT_FALSE(store.removeParticipant(ann));
    EXPECT_EQ(store.participants(run).size(), 4u);
}

TEST_P(CourseRunStoreTest, RemovingARunTakesItsParticipantsOnly) {
    // A second run shows that the removal spares other runs and their participants.
    const qint64 run = open(20260101);
    const qint64 other = open(20260102);
    rows.participant(run, -1, QStringLiteral("A"));
    rows.participant(run, -1, QStringLiteral("B"));
    rows.participant(other, -1, QStringLiteral("C"));
    EXPECT_TRUE(store.removeRun(run));
    EXPECT_FALSE(store.find(run));
    EXPECT_TRUE(store.find(other));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM student_courses_students")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT name FROM student_courses_students")).toString(),
              QStringLiteral("C"));
    // Removing a run that no longer exists reports false.
    EXPECT_FALSE(store.removeRun(run));
    EXPECT_EQ(store.participants(other).size(), 1u);
}

TEST_P(CourseRunStoreTest, ARunRemovalFailingMidwayLeavesEveryRow) {
    const qint64 run = open(20260101);
    rows.participant(run, -1, QStringLiteral("A"));
    rows.participant(run, rows.customer(), QStringLiteral("Ana Kim"), true);
    // Both tables are captured before the trigger exists, to be compared after the failed removal.
    const QStringList before = table("Student_Courses") + table("student_courses_students");
    // The trigger aborts every delete on the runs table, so removeRun fails on the run's own row.
    TestSchool::trigger(db,
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Student_Courses "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The failure surfaces as a thrown DbError, not as a false return.
    EXPECT_THROW(store.removeRun(run), DbError);
    // Every run and participant row matches the snapshot taken before the attempt.
    EXPECT_EQ(table("Student_Courses") + table("student_courses_students"), before);
}

TEST_P(CourseRunStoreTest, ANewRunIsOpen) {
    // create() takes course, instructor and start date and returns the new run's id.
    const qint64 run = store.create(course, ivo, 20260105);
    const std::optional<CourseRun> read = store.find(run);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->closed);
    EXPECT_EQ(read->signedOff, 99999999L);
    EXPECT_EQ(read->started, 20260105L);
    EXPECT_EQ(read->instructorId, ivo);
    EXPECT_EQ(read->courseId, course);
}

}  // namespace

namespace {

// Two desks add the same customer to the same run at the same moment, many times over: the
// customer is listed once, and one desk is told so.
TEST(ContendedRuns, OfTwoDesksAddingTheSameCustomerAtOnceOneAddsAndOneFindsThemListed) {
    // Needs the server engine; without a configured server the test is skipped, not failed.
    if (TestSchool::server().isEmpty()) {
        GTEST_SKIP() << "the test command starts the school server";
    }
    TestSchool school(SchoolEngine::Server);
    Db db = school.database().open();
    SchoolRows rows(db);
    const qint64 customer = rows.customer();
    // Each of the thirty rounds uses its own run, so every round starts from a run with no
    // participants.
    constexpr int kRounds = 30;
    std::vector<qint64> runs;
    for (int i = 0; i < kRounds; ++i) {
        // Every run gets a fresh agency and course and no instructor (-1).
        runs.push_back(CourseRunStore(db).create(rows.course(rows.agency()), -1, 20260301 + i));
    }
    // twoDesksAtOnce calls the callback from two connections at once for each round and returns
    // each desk's results indexed [desk][round]. The unnamed int argument is not used here.
    const auto outcomes = twoDesksAtOnce<CourseRunStore::Added>(
        school.where(), kRounds, [&runs, customer](Db& desk, int, int round) {
            return CourseRunStore(desk).addCustomer(runs[static_cast<size_t>(round)], customer,
                                                    QStringLiteral("Ana Kim"));
        });
    using Added = CourseRunStore::Added;
    for (int i = 0; i < kRounds; ++i) {
        const Added a = outcomes[0][static_cast<size_t>(i)];
        const Added b = outcomes[1][static_cast<size_t>(i)];
        // Exactly one desk adds and the other is told the customer is already listed; two adds or
        // two refusals both fail the round.
        EXPECT_TRUE((a == Added::Added && b == Added::AlreadyListed) ||
                    (b == Added::Added && a == Added::AlreadyListed))
            << "round " << i;
        // The run holds a single participant row, so no duplicate got in.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM student_courses_students WHERE "
                                           "student_courses_id = ?"),
                            {Db::id(runs[static_cast<size_t>(i)])})
                      .toInt(),
                  1)
            << "round " << i;
    }
}

}  // namespace

namespace {

// Another desk, on a connection of its own, writes to a run between this desk's read and its
// save.
TEST_P(CourseRunStoreTest, ASaveNeverOverwritesWhatAnotherDeskChangedAndMergesTheRest) {
    using Kind = RowUpdate::Result::Kind;
    // Two more instructors give the saves changes that differ from the stored ivo.
    const qint64 kim = rows.staff({.first = QStringLiteral("Kim")});
    const qint64 lou = rows.staff({.first = QStringLiteral("Lou")});
    const qint64 first = closed(20260101, 20260110);
    const qint64 second = closed(20260201, 20260210);
    const qint64 third = open(20260301);
    // A second Database on the same school and engine stands for the other desk; its writes go
    // through its own connection, bypassing the store.
    Database desk(school.where(), GetParam() == SchoolEngine::Server ? Database::Engine::Server
                                                                     : Database::Engine::File);
    Db other = desk.open();
    // Runs a raw SET clause against one run at the other desk.
    const auto elsewhere = [&other](const char* set, qint64 id) {
        other.exec(QStringLiteral("UPDATE Student_Courses SET %1 WHERE id = ?")
                       .arg(QLatin1String(set)),
                   {Db::id(id)});
    };
    // Each run as "start-completed-instructor".
    const auto runs = [this, &first, &second, &third] {
        QStringList all;
        for (const qint64 id : {first, second, third}) {
            const std::optional<CourseRun> r = store.find(id);
            all << (r ? QStringLiteral("%1-%2-%3")
                            .arg(r->started)
                            .arg(r->signedOff)
                            .arg(r->instructorId == ivo ? QStringLiteral("Ivo")
                                                        : QString::number(r->instructorId))
                      : QStringLiteral("gone"));
        }
        return all;
    };
    // RowUpdate results name columns by their index in fieldCaptions(), so the expected indexes
    // are looked up by caption.
    const int started = static_cast<int>(CourseRunStore::fieldCaptions().indexOf(u"Date Started"));
    const int completed =
        static_cast<int>(CourseRunStore::fieldCaptions().indexOf(u"Date Completed"));

    // The same detail: refused and named with what it holds now; nothing of the save written.
    CourseRun read = *store.find(second);
    elsewhere("Date_Started = 20260203", second);
    CourseRun edited = read;
    edited.started = 20260205;
    edited.instructorId = kim;
    // The conflict is judged against `read`, the values this desk started from: the start changed
    // underneath and is also changed here.
    RowUpdate::Result r = store.save(read, edited);
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    EXPECT_EQ(r.columns, QList<int>{started});
    ASSERT_EQ(r.storedNow.size(), 1);
    EXPECT_EQ(r.storedNow[0].toLongLong(), 20260203);
    // The second run shows the other desk's start and still ivo, so the instructor edit was
    // dropped along with the conflicting start.
    EXPECT_EQ(runs(), (QStringList{QStringLiteral("20260101-20260110-Ivo"),
                                   QStringLiteral("20260203-20260210-Ivo"),
                                   QStringLiteral("20260301-99999999-Ivo")}));

    // Another detail changed elsewhere is kept beside this desk's change.
    read = *store.find(first);
    elsewhere("date_signedoff = 20260111", first);
    edited = read;
    edited.instructorId = lou;
    // The other desk changed only the completion and this desk only the instructor, so the save
    // goes through and both changes stand.
    EXPECT_EQ(store.save(read, edited).kind, Kind::Written);
    // Reopened elsewhere while this desk moves the completion date: refused.
    read = *store.find(first);
    // Reopening elsewhere rewrites the completion to the open marker, which collides with this
    // desk's new completion date.
    elsewhere("closed = 0, date_signedoff = 99999999", first);
    edited = read;
    edited.signedOff = 20260115;
    r = store.save(read, edited);
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    EXPECT_EQ(r.columns, QList<int>{completed});
    // The first run keeps lou from the merged save and the marker from the reopen; the refused
    // 20260115 was not written.
    EXPECT_EQ(runs(), (QStringList{QStringLiteral("20260101-99999999-%1").arg(lou),
                                   QStringLiteral("20260203-20260210-Ivo"),
                                   QStringLiteral("20260301-99999999-Ivo")}));

    // Deleted at the other desk: gone, and never made again.
    read = *store.find(third);
    other.exec(QStringLiteral("DELETE FROM Student_Courses WHERE id = ?"), {Db::id(third)});
    edited = read;
    edited.started = 20260302;
    // A save against a deleted run reports Gone whether or not anything was edited.
    EXPECT_EQ(store.save(read, edited).kind, Kind::Gone);
    EXPECT_EQ(store.save(read, read).kind, Kind::Gone);
    EXPECT_EQ(runs().last(), QStringLiteral("gone"));
    // Only two runs remain, so neither save inserted the third again.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Student_Courses")).toInt(), 2);
}

}  // namespace
