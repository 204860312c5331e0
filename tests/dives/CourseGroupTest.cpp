/*
 * Tests RosterStore's course groups: nextFreeGroup as a plain function, and addCourseGroup on both
 * engines, which puts an optional instructor and a list of students on a trip under one new group
 * number. The fixture inserts triplist rows directly with entry(), before any run. It reads the
 * trip back with roster() as pipe-joined rows in id order, so roster().mid(n) skips the n rows
 * inserted by hand. Groups 1 to 20 are real groups, and 99 stands for no group. The cases cover
 * matching people already listed, all groups in use, a missing trip and a run that fails midway.
 */
#include <gtest/gtest.h>

#include "support/TestSchool.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include "dives/RosterStore.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/SchoolRows.h"

namespace {

// Returns the lowest number from 1 up that no real group uses. Numbers outside 1 to 20, such as 0,
// -1 and 99, block nothing, and duplicates count once. For example, {1, 2, 4} gives 3, and {1 to
// 20, 99} gives 21.
TEST(NextFreeGroup, TheFirstGapOrOneAfterTheLast) {
    const struct {
        std::vector<int> groups;
        int expected;
    } cases[] = {
        {{}, 1},
        {{1, 2, 4}, 3},
        {{99}, 1},
        {{99, 99}, 1},
        {{1, 1, 2, 2}, 3},
        {{2, 3}, 1},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 21},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 99}, 21},
        {{0, 1}, 2},    // no real group takes no number
        {{-1, 2}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RosterStore::nextFreeGroup(c.groups), c.expected)
            << ::testing::PrintToString(c.groups);
    }
}

class CourseGroupTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    // The trip is made in SetUp rather than in a member initialiser, so trip reads -1 until then.
    void SetUp() override { trip = rows.trip({.entries = 0}); }
    // Every hand-made entry is a Diver with one tank. The staff id defaults to -1.
    void entry(const QString& name, int group, qint64 staffId = -1) {
        db.insert(QStringLiteral("INSERT INTO triplist (dive_id, name, role, tanks, \"group\", "
                                 "staff_id) VALUES (?, ?, 'Diver', 1, ?, ?)"),
                  {Db::id(trip), name, group, Db::id(staffId)});
    }
    // Every entry of the trip as "name|role|group|tanks|diver|staff", in id order.
    QStringList roster() {
        QStringList all;
        QSqlQuery q = db.query(QStringLiteral("SELECT name, role, \"group\", tanks, diver_id, "
                                              "staff_id FROM triplist WHERE dive_id = ? "
                                              "ORDER BY id"),
                               {Db::id(trip)});
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 6; ++i) {
                row << q.value(i).toString();
            }
            all << row.join(QLatin1Char('|'));
        }
        return all;
    }
    // By default the run brings instructor "Tran, Ivo" with staff id 7. Passing std::nullopt runs
    // without an instructor. The last argument, 2, is the tank count every added row shows.
    RosterStore::CourseGroupResult add(const std::vector<RosterStore::CoursePerson>& people,
                                       std::optional<RosterStore::CoursePerson> instructor = {
                                           {7, QStringLiteral("Tran, Ivo")}}) {
        return store.addCourseGroup(trip, instructor, people, 2);
    }

    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    SchoolRows rows{db};
    RosterStore store{db};
    qint64 trip = -1;
};

DIVIZE_ON_BOTH_ENGINES(CourseGroupTest);

TEST_P(CourseGroupTest, TheInstructorAndEveryParticipantJoinOneNewGroup) {
    entry(QStringLiteral("Early"), 1);
    entry(QStringLiteral("Later"), 2);
    entry(QStringLiteral("Gap"), 4);
    // Groups 1, 2 and 4 are taken, so the run gets group 3. The instructor is added first with
    // role Instructor and staff id 7, then the students with their diver ids. The apostrophe in
    // O'Brien is stored as a backtick.
    const auto result =
        add({{11, QStringLiteral("Ana Kim")}, {-1, QStringLiteral("O'Brien")}});
    EXPECT_TRUE(result.tripFound);
    EXPECT_FALSE(result.groupsFull);
    EXPECT_EQ(result.group, 3);
    EXPECT_EQ(result.added, 3);
    EXPECT_EQ(result.alreadyListed, 0);
    EXPECT_EQ(roster().mid(3), (QStringList{QStringLiteral("Tran, Ivo|Instructor|3|2|-1|7"),
                                            QStringLiteral("Ana Kim|Student|3|2|11|-1"),
                                            QStringLiteral("O`Brien|Student|3|2|-1|-1")}));

    // Twice: everyone is listed already, nothing is added.
    const auto again = add({{11, QStringLiteral("Ana Kim")}, {-1, QStringLiteral("O'Brien")}});
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.alreadyListed, 3);
    EXPECT_EQ(roster().size(), 6);
}

// Names match without regard to case, also outside ASCII, and an apostrophe matches a backtick.
// "%" and "_" match only themselves, so "100%_sure" does not match "100x-sure". Ann, given twice,
// is added once. The result is 2 added, 100x-sure and Ann, and 4 already listed.
TEST_P(CourseGroupTest, NamesAreFoundExactlyAsListedButForCaseAndApostrophes) {
    entry(QStringLiteral("O'Brien"), 99);         // typed by hand with an apostrophe
    entry(QStringLiteral("ÖZTÜRK, ZEYNEP"), 99);  // another case, another script
    entry(QStringLiteral("100%_sure"), 99);
    const auto result = add({{-1, QStringLiteral("O`Brien")},
                             {-1, QStringLiteral("öztürk, zeynep")},
                             {-1, QStringLiteral("100%_sure")},
                             {-1, QStringLiteral("100x-sure")},
                             {-1, QStringLiteral("Ann")},
                             {-1, QStringLiteral("Ann")}},  // twice in the run
                            std::nullopt);
    EXPECT_EQ(result.group, 1);  // 99 blocks no number
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.alreadyListed, 4);
    EXPECT_EQ(roster().mid(3), (QStringList{QStringLiteral("100x-sure|Student|1|2|-1|-1"),
                                            QStringLiteral("Ann|Student|1|2|-1|-1")}));
}

// The listed instructor is matched by staff id 7 although the names differ. Without an instructor
// only Cy is added, leaving three entries: Ivo T., Ben and Cy.
TEST_P(CourseGroupTest, AListedInstructorIsFoundByStaffIdAndNoInstructorIsSkipped) {
    entry(QStringLiteral("Ivo T."), 99, 7);
    auto result = add({{-1, QStringLiteral("Ben")}});
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.alreadyListed, 1);

    // A run without an instructor: no one is looked up or added for them.
    result = add({{-1, QStringLiteral("Cy")}}, std::nullopt);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.alreadyListed, 0);
    EXPECT_EQ(roster().size(), 3);
}

TEST_P(CourseGroupTest, NineteenGroupsInUseLeaveTheTwentiethForTheRun) {
    for (int group = 1; group <= 19; ++group) {
        entry(QStringLiteral("Diver %1").arg(group), group);
    }
    const auto result = add({{-1, QStringLiteral("Ben")}});
    EXPECT_FALSE(result.groupsFull);
    EXPECT_EQ(result.group, 20);
    EXPECT_EQ(roster().last(), QStringLiteral("Ben|Student|20|2|-1|-1"));
}

// When all twenty groups are in use, the people are still added, under 99, and groupsFull is set.
TEST_P(CourseGroupTest, TwentyGroupsInUseLeaveThePeopleWithoutAGroup) {
    for (int group = 1; group <= 20; ++group) {
        entry(QStringLiteral("Diver %1").arg(group), group);
    }
    const auto result = add({{-1, QStringLiteral("Ben")}});
    EXPECT_TRUE(result.groupsFull);
    EXPECT_EQ(result.group, 99);
    EXPECT_EQ(roster().last(), QStringLiteral("Ben|Student|99|2|-1|-1"));
}

// With the trip gone, nothing is added and tripFound is false.
TEST_P(CourseGroupTest, ATripGoneAddsNothing) {
    db.exec(QStringLiteral("DELETE FROM dives WHERE id = ?"), {Db::id(trip)});
    const auto result = add({{-1, QStringLiteral("Ben")}});
    EXPECT_FALSE(result.tripFound);
    EXPECT_EQ(result.added, 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM triplist")).toInt(), 0);
}

// The trigger refuses Cy only. Ben, inserted before Cy, must be rolled back too, so the roster
// stays empty.
TEST_P(CourseGroupTest, AFailureMidwayAddsNobody) {
    TestSchool::trigger(db,QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON triplist "
                           "WHEN NEW.name = 'Cy' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(add({{-1, QStringLiteral("Ben")}, {-1, QStringLiteral("Cy")}}), DbError);
    EXPECT_EQ(roster(), QStringList());
}

}  // namespace
