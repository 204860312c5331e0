/*
 * Checks CourseRunStore's completed-courses query and its instructor list on each database engine
 * the fixture is parameterised with. The fixture builds one agency with two courses and three
 * staff members. completed() adds a closed run signed off on a given day, with one signed-off
 * participant. Queries take integer yyyyMMdd keys for both ends of the range, an optional
 * instructor id and an order. students() reduces the result to participant names in the order
 * returned, so each expectation also checks the sort.
 */
#include <gtest/gtest.h>

#include "support/TestSchool.h"

#include <QTemporaryDir>

#include "courses/CourseRunStore.h"
#include "store/Database.h"
#include "store/Db.h"
#include "support/SchoolRows.h"

namespace {

class CoursesCompletedTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    void SetUp() override {
        reef = rows.agency(QStringLiteral("Reef"));
        openWater = rows.course(reef, QStringLiteral("Open Water"));
        rescue = rows.course(reef, QStringLiteral("Rescue"));
        ivo = rows.staff({.first = QStringLiteral("Ivo"), .last = QStringLiteral("Tran")});
        ana = rows.staff({.first = QStringLiteral("Ana"), .last = QStringLiteral("Öztürk")});
        zoe = rows.staff({.first = QStringLiteral("Zoe"), .last = QStringLiteral("Zander")});
    }
    // A closed run completed on `day` with one signed-off participant.
    qint64 completed(long day, const QString& student, qint64 instructor = -1,
                     qint64 course = -1) {
        // A negative instructor or course falls back to the first staff member and the first
        // course. The start key is fixed, so only the sign-off day decides whether a run falls in
        // a range.
        const qint64 run = rows.run({.course = course < 0 ? openWater : course,
                                     .instructor = instructor < 0 ? ivo : instructor,
                                     .started = 20000101,
                                     .signedOff = day,
                                     .closed = true});
        // The participant is added signed off (true), which is what makes the run's line count.
        rows.participant(run, -1, student, true);
        return run;
    }
    QStringList students(long from, long to, std::optional<qint64> instructor = std::nullopt,
                         CompletedOrder order = CompletedOrder::Date) {
        QStringList names;
        for (const CompletedCourseLine& c : store.coursesCompleted(from, to, instructor, order)) {
            names << c.studentName;
        }
        return names;
    }

    // Members initialise in declaration order: the school for this engine, its database, one
    // connection, then the row builder and the store sharing that connection.
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    SchoolRows rows{db};
    CourseRunStore store{db};
    qint64 reef = -1;
    qint64 openWater = -1;
    qint64 rescue = -1;
    qint64 ivo = -1;
    qint64 ana = -1;
    qint64 zoe = -1;
};

DIVIZE_ON_BOTH_ENGINES(CoursesCompletedTest);

// Both ends of a range are inclusive and compared as date keys. Ranges across a year end or the
// leap day therefore work, and a start after the end finds nothing.
TEST_P(CoursesCompletedTest, BothChosenDaysAreInsideTheRangeAcrossMonthAndYearEnds) {
    // A leap year: the range from 31 January to 1 March takes in 29 February.
    completed(20240130, QStringLiteral("day before"));
    completed(20240131, QStringLiteral("first day"));
    completed(20240229, QStringLiteral("leap day"));
    completed(20240301, QStringLiteral("last day"));
    completed(20240302, QStringLiteral("day after"));
    completed(20231231, QStringLiteral("old year"));
    completed(20240101, QStringLiteral("new year"));

    const struct {
        long from;
        long to;
        QStringList expected;
    } cases[] = {
        {20240131, 20240301,
         {QStringLiteral("first day"), QStringLiteral("leap day"), QStringLiteral("last day")}},
        {20231231, 20240101, {QStringLiteral("old year"), QStringLiteral("new year")}},
        {20240229, 20240229, {QStringLiteral("leap day")}},
        {20240301, 20240131, {}},  // "Display From" after "Display To"
        {20240303, 20241231, {}},
    };
    // The streamed range names the failing case.
    for (const auto& c : cases) {
        EXPECT_EQ(students(c.from, c.to), c.expected) << c.from << "-" << c.to;
    }
}

// A year-wide range leaves out an unsigned participant, a re-opened run that still has a sign-off
// day, and an open run.
TEST_P(CoursesCompletedTest, OnlySignedOffParticipantsOfClosedRuns) {
    const qint64 run = completed(20240110, QStringLiteral("signed"));
    rows.participant(run, -1, QStringLiteral("not signed"), false);
    // A run re-opened after its completion keeps its date and sign-offs but is not completed.
    const qint64 reopened = rows.run({.course = openWater,
                                      .instructor = ivo,
                                      .started = 20240101,
                                      .signedOff = 20240111,
                                      .closed = false});
    rows.participant(reopened, -1, QStringLiteral("reopened"), true);
    // An open run carries the not-completed marker, inside no range of real days.
    const qint64 open = rows.run({.course = openWater, .instructor = ivo, .started = 20240101});
    rows.participant(open, -1, QStringLiteral("open"), true);

    EXPECT_EQ(students(20240101, 20241231), QStringList{QStringLiteral("signed")});
}

// Five runs over three days, three instructors and two courses exercise each order's tie-breakers.
// Filtering by one instructor keeps that instructor's lines in date order, with the tie on one day
// broken by participant name.
TEST_P(CoursesCompletedTest, OneInstructorAndTheThreeOrders) {
    completed(20240105, QStringLiteral("Ben"), zoe, openWater);
    completed(20240105, QStringLiteral("Cy"), ana, rescue);
    completed(20240103, QStringLiteral("Dan"), ivo, rescue);
    completed(20240107, QStringLiteral("Eve"), ana, openWater);
    completed(20240105, QStringLiteral("Al"), ana, rescue);

    EXPECT_EQ(students(20240101, 20240131, ana),
              (QStringList{QStringLiteral("Al"), QStringLiteral("Cy"), QStringLiteral("Eve")}));
    // rows.staff() adds a new staff member with no runs, whose filter returns nothing.
    EXPECT_EQ(students(20240101, 20240131, rows.staff()), QStringList());

    const struct {
        CompletedOrder order;
        QStringList expected;
    } cases[] = {
        // By date, then instructor's last name (Öztürk in the locale's place, before Tran and
        // Zander), course and participant.
        {CompletedOrder::Date,
         {QStringLiteral("Dan"), QStringLiteral("Al"), QStringLiteral("Cy"), QStringLiteral("Ben"),
          QStringLiteral("Eve")}},
        // By instructor's last name, then date, course and participant.
        {CompletedOrder::Instructor,
         {QStringLiteral("Al"), QStringLiteral("Cy"), QStringLiteral("Eve"), QStringLiteral("Dan"),
          QStringLiteral("Ben")}},
        // By course, then date, instructor and participant.
        {CompletedOrder::Course,
         {QStringLiteral("Ben"), QStringLiteral("Eve"), QStringLiteral("Dan"), QStringLiteral("Al"),
          QStringLiteral("Cy")}},
    };
    for (const auto& c : cases) {
        // The order is streamed as its integer value to name the failing case.
        EXPECT_EQ(students(20240101, 20240131, std::nullopt, c.order), c.expected)
            << static_cast<int>(c.order);
    }
}

// A line carries the sign-off key as stored and the course, agency and student names.
// instructorName() joins first and last name with a space.
TEST_P(CoursesCompletedTest, ALineCarriesTheRunsNames) {
    completed(20240105, QStringLiteral("O'Brien"), ana, rescue);
    const auto lines = store.coursesCompleted(20240105, 20240105, std::nullopt, CompletedOrder::Date);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].signedOff, 20240105);
    EXPECT_EQ(lines[0].instructorName(), QStringLiteral("Ana Öztürk"));
    EXPECT_EQ(lines[0].courseName, QStringLiteral("Rescue"));
    EXPECT_EQ(lines[0].agencyName, QStringLiteral("Reef"));
    EXPECT_EQ(lines[0].studentName, QStringLiteral("O'Brien"));
}

// Each staff member appears once as an id paired with "Last, First", sorted by last name with the
// umlauted name before T and Z.
TEST_P(CoursesCompletedTest, EveryStaffMemberIsAnInstructorChoiceByLastName) {
    const auto choices = store.reportInstructors();
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0], std::make_pair(ana, QStringLiteral("Öztürk, Ana")));
    EXPECT_EQ(choices[1], std::make_pair(ivo, QStringLiteral("Tran, Ivo")));
    EXPECT_EQ(choices[2], std::make_pair(zoe, QStringLiteral("Zander, Zoe")));
}

}  // namespace
