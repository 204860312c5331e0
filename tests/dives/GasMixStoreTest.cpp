/*
 * Tests GasMixStore on each SchoolEngine the suite is instantiated for. It covers the static check
 * of a mix's three percentages, adding rows for roster entries in order, removing them by row id,
 * and a failing insert that throws DbError and leaves no row. Every test shares the fixture's one
 * Db handle, its trip and the entry "Ana".
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "dives/GasMixStore.h"
#include "dives/RosterStore.h"
#include "store/Database.h"
#include "support/TestSchool.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/SchoolRows.h"

namespace {

class GasMixStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    // Counts rows of every entry and trip alike, so a zero proves nothing at all was written.
    int mixRows() { return db.scalar(QStringLiteral("SELECT count(*) FROM triplist_gasmixes")).toInt(); }
    // Renders each mix as o2/n2/he through GasMixStore::percent, in the order entryMixes returns
    // them, joined by spaces; a mix of 20.5, 79.5 and 0 reads "20.5/79.5/0".
    QString mixesOf(qint64 entry) {
        QStringList out;
        for (const GasMix& m : store.entryMixes(entry)) {
            out << GasMixStore::percent(m.o2) + QLatin1Char('/') + GasMixStore::percent(m.n2) +
                       QLatin1Char('/') + GasMixStore::percent(m.he);
        }
        return out.join(QLatin1Char(' '));
    }
    // Members are initialised in declaration order, so the school must come before its database,
    // the Db before rows and store, and the trip before the entry that names it.
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    SchoolRows rows{db};
    GasMixStore store{db};
    qint64 trip = rows.trip({.entries = 0});
    qint64 ana = rows.entry({.trip = trip, .name = QStringLiteral("Ana")});
};

DIVIZE_ON_BOTH_ENGINES(GasMixStoreTest);

// The first failing check wins: 101, -5, 200 reports O2 though all three are out of range. The sum
// is rounded before it is compared: 32.4 + 67.4 = 99.8 passes, while 32.6 + 68 = 100.6 fails. A
// nitrogen of -0.5 still fails its range check.
TEST(GasMixRules, TheFourChecksComeInOrderAndTheSumIsRounded) {
    using P = GasMixStore::Problem;
    const struct {
        double o2, n2, he;
        P problem;
    } cases[] = {
        {32, 68, 0, P::None},      {21, 35, 44, P::None},     {21, 35, 40, P::Sum},
        {101, -5, 200, P::O2},     {-1, 101, 0, P::O2},       {50, 101, -1, P::N2},
        {50, -0.5, 50, P::N2},     {50, 50, -1, P::He},       {0, 0, 101, P::He},
        {100, 0, 0, P::None},      {0, 100, 0, P::None},      {0, 0, 100, P::None},
        {32.4, 67.4, 0, P::None},  {32.6, 68, 0, P::Sum},     {0, 0, 0, P::Sum},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GasMixStore::check(c.o2, c.n2, c.he), c.problem)
            << c.o2 << " " << c.n2 << " " << c.he;
    }
}

TEST_P(GasMixStoreTest, MixesAreAddedForTheEntryInOrderAndEachRowCountsOnTheRoster) {
    const qint64 bo = rows.entry({.trip = trip, .name = QStringLiteral("Bo")});
    ASSERT_TRUE(store.add(ana, trip, 32, 68, 0));
    ASSERT_TRUE(store.add(ana, trip, 21, 35, 44));
    ASSERT_TRUE(store.add(ana, trip, 32, 68, 0));
    ASSERT_TRUE(store.add(bo, trip, 20.5, 79.5, 0));
    EXPECT_EQ(mixesOf(ana), QStringLiteral("32/68/0 21/35/44 32/68/0"));
    EXPECT_EQ(mixesOf(bo), QStringLiteral("20.5/79.5/0"));
    // The dive_id column holds the trip id, so the rows of both entries count here, the repeated
    // mix included.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM triplist_gasmixes WHERE dive_id = ?"),
                        {Db::id(trip)})
                  .toInt(),
              4);
    // The roster counts rows per entry, so Ana's repeated mix counts twice.
    for (const RosterEntry& e : RosterStore(db).entries(trip)) {
        EXPECT_EQ(e.gasMixes, e.id == ana ? 3 : 1) << e.name.toStdString();
    }
}

TEST_P(GasMixStoreTest, RemovingTakesThatRowOnlyAndAGoneEntryGetsNoMix) {
    const qint64 first = *store.add(ana, trip, 32, 68, 0);
    store.add(ana, trip, 36, 64, 0);
    EXPECT_TRUE(store.remove(first));
    EXPECT_FALSE(store.remove(first)) << "already gone";
    EXPECT_EQ(mixesOf(ana), QStringLiteral("36/64/0"));
    // An entry id with no row gets a false result rather than an exception, and nothing is
    // written.
    EXPECT_FALSE(store.add(9999, trip, 32, 68, 0));
    EXPECT_EQ(mixRows(), 1);
}

TEST_P(GasMixStoreTest, AFailedAddLeavesNoRow) {
    // The trigger aborts every insert, so the failure comes from the database itself.
    TestSchool::trigger(db,QStringLiteral("CREATE TRIGGER test_failure BEFORE INSERT ON triplist_gasmixes BEGIN "
                           "SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(store.add(ana, trip, 32, 68, 0), DbError);
    EXPECT_EQ(mixRows(), 0);
}

}  // namespace
