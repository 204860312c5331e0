/*
 * Tests TripTypeStore against a school database on each engine the parameter names, covering name
 * cleaning and checking, appending, moving, removal and the trip listing. Each test starts from a
 * fixture whose members are built in declaration order: the school, its database, an open Db, and
 * a SchoolRows helper and the store that both work on that same Db. Most tests reset the types
 * with typesAre and then compare order(), a "name:listorder" string, before and after each call.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include "dives/TripTypeStore.h"
#include "store/Database.h"
#include "support/TestSchool.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/SchoolRows.h"

namespace {

// Members depend on the ones declared above them, so reordering the fields would use a database
// before it is opened.
class TripTypeStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    // Starts from the types given, in that order, instead of the file's own.
    void typesAre(std::initializer_list<const char*> names) {
        // Clearing the table first makes listorder start at 1, and ids holds the new ids in the
        // order given, so ids[0] is the first name.
        db.exec(QStringLiteral("DELETE FROM trip_types"));
        qint64 order = 1;
        for (const char* name : names) {
            ids << rows.tripType(QString::fromUtf8(name), order++);
        }
    }
    // "name:listorder" in the user's order.
    QString order() {
        // The string uses each type's stored listorder, so gaps left by a deletion show up in it.
        QStringList list;
        for (const TripType& t : store.types()) {
            list << t.type + QLatin1Char(':') + QString::number(t.listorder);
        }
        return list.join(QLatin1Char(' '));
    }
    int count(const char* sql) { return db.scalar(QLatin1String(sql)).toInt(); }
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    SchoolRows rows{db};
    TripTypeStore store{db};
    QList<qint64> ids;
};

DIVIZE_ON_BOTH_ENGINES(TripTypeStoreTest);

// cleanName trims the ends and turns an apostrophe into a backtick; the cases show that checkName
// matches names across case, including "STRASSE" against "Straße", but not across accents.
TEST_P(TripTypeStoreTest, NamesAreTrimmedGiveBackticksAndMustBeNewAndLongEnough) {
    EXPECT_EQ(TripTypeStore::cleanName(QStringLiteral("  Captain's Charter ")),
              QStringLiteral("Captain`s Charter"));
    typesAre({"Boat Dive", "Öztürk Tours", "Straße"});
    const struct {
        const char* name;
        TripTypeStore::NameProblem problem;
    } cases[] = {
        {"", TripTypeStore::NameProblem::TooShort},
        {"ab", TripTypeStore::NameProblem::TooShort},
        {"   ", TripTypeStore::NameProblem::TooShort},
        {"abc", TripTypeStore::NameProblem::None},
        {"Boat Dive", TripTypeStore::NameProblem::Taken},
        {"BOAT DIVE", TripTypeStore::NameProblem::Taken},
        {"ÖZTÜRK TOURS", TripTypeStore::NameProblem::Taken},
        {"STRASSE", TripTypeStore::NameProblem::Taken},
        // Accents make another name.
        {"Ozturk Tours", TripTypeStore::NameProblem::None},
        {"Boat Dives", TripTypeStore::NameProblem::None},
    };
    for (const auto& c : cases) {
        // Each name is cleaned before it is checked, so "   " trims to nothing and is TooShort,
        // while three letters are enough.
        EXPECT_EQ(store.checkName(TripTypeStore::cleanName(QString::fromUtf8(c.name))), c.problem)
            << c.name;
    }
}

TEST_P(TripTypeStoreTest, AddingAppendsAfterTheHighestPlaceAndTheFirstTypeGetsOne) {
    db.exec(QStringLiteral("DELETE FROM trip_types"));
    store.add(QStringLiteral("Boat Dive"));
    EXPECT_EQ(order(), QStringLiteral("Boat Dive:1"));
    // Wreck is inserted directly at 5, so Reef gets 6, the highest place plus one, not the count
    // of types plus one (3).
    rows.tripType(QStringLiteral("Wreck"), 5);
    const qint64 id = store.add(QStringLiteral("Reef"));
    EXPECT_EQ(order(), QStringLiteral("Boat Dive:1 Wreck:5 Reef:6"));
    EXPECT_EQ(store.types().back().id, id);
}

TEST_P(TripTypeStoreTest, MovingSwapsNeighboursAndNumbersTheOrderAgain) {
    typesAre({"A", "B", "C"});
    // The result is C's zero-based place after the move, here 1; moving the first type up, the
    // last one down, or an unknown id gives nullopt and changes nothing.
    EXPECT_EQ(store.move(ids[2], true), 1);
    EXPECT_EQ(order(), QStringLiteral("A:1 C:2 B:3"));
    EXPECT_EQ(store.move(ids[0], true), std::nullopt);
    EXPECT_EQ(store.move(ids[1], false), std::nullopt);
    EXPECT_EQ(order(), QStringLiteral("A:1 C:2 B:3"));
    EXPECT_EQ(store.move(ids[0], false), 1);
    EXPECT_EQ(order(), QStringLiteral("C:1 A:2 B:3"));
    EXPECT_EQ(store.move(12345, true), std::nullopt);
}

TEST_P(TripTypeStoreTest, AGapLeftByADeletionNeverStopsAMove) {
    // Once B (2) is gone, C keeps 3: a move by stored number would look for 2 and do nothing.
    typesAre({"A", "B", "C"});
    EXPECT_EQ(store.remove(ids[1]), TripTypeStore::Removal::Deleted);
    EXPECT_EQ(order(), QStringLiteral("A:1 C:3"));
    // With A:1 C:3, moving C up still swaps the neighbours and renumbers them to 1 and 2,
    // returning place 0.
    EXPECT_EQ(store.move(ids[2], true), 0);
    EXPECT_EQ(order(), QStringLiteral("C:1 A:2"));
    EXPECT_EQ(store.move(ids[2], false), 1);
    EXPECT_EQ(order(), QStringLiteral("A:1 C:2"));
}

TEST_P(TripTypeStoreTest, ATypeGoesWithItsEmptyTripsButNotWithTripsThatHavePeople) {
    typesAre({"A", "B", "C"});
    rows.trip({.date = QStringLiteral("20260101"), .tripType = ids[0], .entries = 2});
    rows.trip({.date = QStringLiteral("20260102"), .tripType = ids[0], .entries = 0});
    rows.trip({.date = QStringLiteral("20260103"), .tripType = ids[1], .entries = 0});
    rows.trip({.date = QStringLiteral("20260104"), .tripType = ids[1], .entries = 0});
    rows.trip({.date = QStringLiteral("20260105"), .tripType = ids[2], .entries = 1});

    // A has a trip with people, so it stays and no dive row goes; B's two empty trips are deleted
    // with it (5 rows become 3) and C keeps 3, since removal does not renumber.
    EXPECT_EQ(store.remove(ids[0]), TripTypeStore::Removal::HasTrips);
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 5);
    EXPECT_EQ(store.remove(ids[1]), TripTypeStore::Removal::Deleted);
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM dives WHERE trip_type NOT IN (SELECT id FROM "
                    "trip_types)"),
              0);
    EXPECT_EQ(order(), QStringLiteral("A:1 C:3"));
    EXPECT_EQ(store.remove(ids[1]), TripTypeStore::Removal::Missing);

    // Deleting every triplist row leaves A's trip empty, so A can go; C is then the only type and
    // is refused as LastType.
    db.exec(QStringLiteral("DELETE FROM triplist"));
    EXPECT_EQ(store.remove(ids[0]), TripTypeStore::Removal::Deleted);
    EXPECT_EQ(store.remove(ids[2]), TripTypeStore::Removal::LastType);
    EXPECT_EQ(order(), QStringLiteral("C:3"));
}

TEST_P(TripTypeStoreTest, AFailureMidwayThroughADeletionOrAMoveChangesNothing) {
    typesAre({"A", "B", "C"});
    rows.trip({.tripType = ids[1], .entries = 0});
    // The trigger refuses the type's deletion, so DbError is thrown and B's empty trip, deleted as
    // part of the same removal, is still there.
    TestSchool::trigger(db,
        QStringLiteral("CREATE TRIGGER no_deleting BEFORE DELETE ON trip_types BEGIN "
                       "SELECT RAISE(ABORT, 'refused by test'); END"));
    EXPECT_THROW(store.remove(ids[1]), DbError);
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 1);
    EXPECT_EQ(order(), QStringLiteral("A:1 B:2 C:3"));

    // Only an update writing listorder 3, which moving B down needs, is refused; any update the
    // move made before that is undone.
    TestSchool::trigger(db,
        QStringLiteral("CREATE TRIGGER no_second BEFORE UPDATE ON trip_types "
                       "WHEN NEW.listorder = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(store.move(ids[1], false), DbError);
    EXPECT_EQ(order(), QStringLiteral("A:1 B:2 C:3"));
}

// Only trips with people are listed, newest date first, each with its entry count; the trip given
// no time reads back as "AM".
TEST_P(TripTypeStoreTest, TheTripsOfATypeAreThoseWithPeopleNewestFirstWithTheirCounts) {
    typesAre({"A", "B"});
    const qint64 older =
        rows.trip({.date = QStringLiteral("20250301"), .tripType = ids[0], .entries = 3});
    rows.trip({.date = QStringLiteral("20260101"), .tripType = ids[0], .entries = 0});
    const qint64 newer = rows.trip({.date = QStringLiteral("20251224"),
                                    .time = QStringLiteral("Night"),
                                    .tripType = ids[0],
                                    .entries = 1});
    rows.trip({.date = QStringLiteral("20251225"), .tripType = ids[1], .entries = 2});
    EXPECT_EQ(
        store.trips(ids[0]),
        (std::vector<TripOfType>{{newer, QStringLiteral("20251224"), QStringLiteral("Night"), 1},
                                 {older, QStringLiteral("20250301"), QStringLiteral("AM"), 3}}));
}

}  // namespace
