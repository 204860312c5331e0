/*
 * Tests the equipment allocation store on both school engines: when a stock item counts as out for
 * a trip date, when a tick is refused or written, how the item tree is listed, and when supply
 * flags are written. Each parameterised test builds a fresh school with one trip on kTripDate and
 * two entries, Ana and Bo, through SchoolRows. It then drives AllocationStore and checks the
 * results by counting triplist_equipment rows or the database's change counter. Failed writes are
 * forced with a trigger that aborts an insert or delete. A last test needs the school server and
 * has two connections allocate the same item at once.
 */
#include <gtest/gtest.h>


#include <QTemporaryDir>

#include "dives/AllocationStore.h"
#include "store/Database.h"
#include "support/TestSchool.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/SchoolRows.h"

namespace {

// The trip every case is about: 15 March 2026.
const QString kTripDate = QStringLiteral("20260315");
// Dates are yyyymmdd numbers, so the day before, the trip day and the day after sit on both sides
// of the "begun by the trip date" boundary.
constexpr long kDayBefore = 20260314;
constexpr long kTripDay = 20260315;
constexpr long kDayAfter = 20260316;

// Members are initialised in declaration order: school, database, db, rows and store, then the
// trip and the entries built through rows. Each one uses those declared above it, so moving a
// member up past one it uses would use it before it exists.
class AllocationStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    // Reads the first column of the first row as an int, so count(*) queries and flag columns can
    // be compared directly.
    int count(const QString& sql, const QVariantList& values = {}) {
        return db.scalar(sql, values).toInt();
    }
    int allocations() { return count(QStringLiteral("SELECT count(*) FROM triplist_equipment")); }
    // A test reads this before and after a call; an unchanged value shows the call wrote nothing.
    int changes() { return static_cast<int>(TestSchool::changes(db)); }
    // "type:model shop flags" of every item the tree lists, flags m(ine) h(eld) o(ut).
    QString listed(qint64 onTrip, qint64 entry) {
        // Each entry reads like "BCD:Drift 07 m--". A null shop id gives an empty field between
        // two spaces, as in "BCD:Drift  ---".
        QStringList out;
        for (const AllocatableItem& i : store.items(onTrip, entry, kTripDate)) {
            QString flags;
            flags += i.mine ? QLatin1Char('m') : QLatin1Char('-');
            flags += i.held ? QLatin1Char('h') : QLatin1Char('-');
            flags += i.out ? QLatin1Char('o') : QLatin1Char('-');
            out << i.typeName + QLatin1Char(':') + i.model + QLatin1Char(' ') + i.shopId +
                       QLatin1Char(' ') + flags;
        }
        return out.join(QStringLiteral(", "));
    }
    // The trigger is always named test_failure and aborts every such event on the table with 'disk
    // full'. It must be dropped with TestSchool::dropTrigger before failOn is called again.
    void failOn(const char* event, const char* table) {
        TestSchool::trigger(db,QStringLiteral("CREATE TRIGGER test_failure BEFORE %1 ON %2 BEGIN "
                               "SELECT RAISE(ABORT, 'disk full'); END")
                    .arg(QLatin1String(event), QLatin1String(table)));
    }

    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    SchoolRows rows{db};
    AllocationStore store{db};
    // The trip is made with no entries of its own, so Ana and Bo, made next, are its only entries.
    qint64 trip = rows.trip({.date = kTripDate, .entries = 0});
    qint64 ana = rows.entry({.trip = trip, .name = QStringLiteral("Ana")});
    qint64 bo = rows.entry({.trip = trip, .name = QStringLiteral("Bo")});
};

// Runs every TEST_P of this fixture once for each school engine.
DIVIZE_ON_BOTH_ENGINES(AllocationStoreTest);

// The state of one item for the trip of 15 March, with the stock flags and the records given.
TEST_P(AllocationStoreTest, AnItemIsOutOnlyThroughAnOpenRecordOfItsFlagBegunByTheTripDate) {
    // An enddate of -1 leaves the record open; any other value closes it on that date.
    enum class Kind { Hire, Lend, Repair };
    struct Record {
        Kind kind;
        long date;
        long enddate = -1;
    };
    // The rule the cases pin down: an item is out only when its flag is set and an open record of
    // that same kind began on or before the trip date. For example, "open hire under the lend flag
    // only" is not out, because the open record is a hire and the hire flag is clear.
    const struct {
        const char* what;
        bool onHire, onLend, repair;
        std::vector<Record> records;
        bool out;
    } cases[] = {
        {"hire open since the day before", true, false, false, {{Kind::Hire, kDayBefore}}, true},
        {"hire open since the trip day", true, false, false, {{Kind::Hire, kTripDay}}, true},
        {"hire open from the day after", true, false, false, {{Kind::Hire, kDayAfter}}, false},
        {"lend open since the day before", false, true, false, {{Kind::Lend, kDayBefore}}, true},
        {"lend open since the trip day", false, true, false, {{Kind::Lend, kTripDay}}, true},
        {"lend open from the day after", false, true, false, {{Kind::Lend, kDayAfter}}, false},
        {"repair open since the day before", false, false, true, {{Kind::Repair, kDayBefore}}, true},
        {"repair open since the trip day", false, false, true, {{Kind::Repair, kTripDay}}, true},
        {"repair open from the day after", false, false, true, {{Kind::Repair, kDayAfter}}, false},
        {"only a closed hire", false, false, false, {{Kind::Hire, 20260101, 20260110}}, false},
        {"a closed hire spanning the trip", false, false, false,
         {{Kind::Hire, 20260301, 20260320}}, false},
        {"an old closed hire and a current one begun after the trip", true, false, false,
         {{Kind::Hire, 20260101, 20260110}, {Kind::Hire, 20260401}}, false},
        {"an old closed lend and a current one begun before the trip", false, true, false,
         {{Kind::Lend, 20260101, 20260110}, {Kind::Lend, 20260301}}, true},
        {"an old closed repair and the item on hire since after the trip", true, false, false,
         {{Kind::Repair, 20260101, 20260110}, {Kind::Hire, 20260401}}, false},
        {"flag set without any open record", true, true, true, {}, false},
        {"open hire but the flag cleared", false, false, false, {{Kind::Hire, kDayBefore}}, false},
        {"open hire under the lend flag only", false, true, false, {{Kind::Hire, kDayBefore}},
         false},
    };
    // Every case adds its own item, named after the case, to the same database. This is why the
    // allocation count is read again before each case.
    for (const auto& c : cases) {
        const qint64 item = rows.stockItem(
            {.model = QString::fromLatin1(c.what), .onHire = c.onHire, .onLend = c.onLend,
             .repair = c.repair});
        for (const Record& r : c.records) {
            switch (r.kind) {
                case Kind::Hire:
                    rows.hire(item, r.date, r.enddate);
                    break;
                case Kind::Lend:
                    rows.lend(item, r.date, r.enddate);
                    break;
                case Kind::Repair:
                    rows.repairRecord(item, r.date, r.enddate);
                    break;
            }
        }
        const std::optional<AllocatableItem> state = store.item(trip, ana, kTripDate, item);
        ASSERT_TRUE(state) << c.what;
        EXPECT_EQ(state->out, c.out) << c.what;
        // With "Hide Out" off, an item is greyed exactly when it is out. With it on, nothing is
        // greyed.
        EXPECT_EQ(state->inert(false), c.out) << c.what;
        EXPECT_FALSE(state->inert(true)) << c.what << ": \"Hide Out\" ignores every record";

        // The store refuses what the tree greys, and takes it when "Hide Out" says so.
        const int before = allocations();
        // Without "Hide Out", an out item gives Out and writes no row, and any other item gives
        // Done with one new row. The second tick, with "Hide Out" on, gives Done in every case.
        // Both paths end at one row, so ticking an item that is already ticked adds nothing.
        EXPECT_EQ(store.setAllocation(ana, item, true, false),
                  c.out ? AllocationStore::Outcome::Out : AllocationStore::Outcome::Done)
            << c.what;
        EXPECT_EQ(allocations(), before + (c.out ? 0 : 1)) << c.what;
        EXPECT_EQ(store.setAllocation(ana, item, true, true), AllocationStore::Outcome::Done)
            << c.what;
        EXPECT_EQ(allocations(), before + 1) << c.what << ": one row, however often ticked";
        // Every item also stands in the full list with the same state.
        bool listedOut = false;
        // items() and item() must agree on the out flag for the same item.
        for (const AllocatableItem& i : store.items(trip, ana, kTripDate)) {
            if (i.itemId == item) {
                listedOut = i.out;
            }
        }
        EXPECT_EQ(listedOut, c.out) << c.what;
    }
}

// Text reads as true when it is True or Yes in any case after trimming, or a number other than
// zero. " TRUE " and "2.5" read true; "0.0", "nan", "1 2" and "on" read false.
TEST_P(AllocationStoreTest, HideOutReadsTrueOnlyForTrueYesAndNonZeroNumbers) {
    const struct {
        const char* text;
        bool reads;
    } cases[] = {
        {"True", true},   {"true", true},   {" TRUE ", true}, {"Yes", true},   {"yes", true},
        {"-1", true},     {"1", true},      {"2.5", true},    {"False", false}, {"No", false},
        {"0", false},     {"0.0", false},   {"", false},      {"Tru", false},  {"Yesss", false},
        {"abc", false},   {"nan", false},   {"1 2", false},   {"on", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AllocationStore::readsTrue(QString::fromLatin1(c.text)), c.reads) << c.text;
    }
}

// Ids 1, 2 and 7 are types a new school already has. The expected list shows 1 and 2 as BCD and
// Regulator.
TEST_P(AllocationStoreTest, TheTreeListsTypesByNameAndItemsByModelWithoutDeletedOnes) {
    const qint64 regulator = 2;  // a new school's "Regulator"
    const qint64 bcd = 1;
    const qint64 torch = 7;
    const qint64 hiddenType = rows.equipmentType(QStringLiteral("Ördek"), true);
    const qint64 emptyType = rows.equipmentType(QStringLiteral("Hood"));
    // Regulator gets two "Alpha" items and one "Zeta". The list shows both Alphas, each with its
    // own shop id, ahead of Zeta.
    rows.stockItem({.type = regulator, .model = QStringLiteral("Zeta"), .shopId = "2"});
    rows.stockItem({.type = regulator, .model = QStringLiteral("Alpha"), .shopId = "9"});
    rows.stockItem({.type = regulator, .model = QStringLiteral("Alpha"), .shopId = "10"});
    rows.stockItem({.type = bcd, .model = QStringLiteral("Drift"), .shopId = QVariant()});
    // The type with id 7 and the new "Hood" type own only deleted items, so neither type appears.
    // The hidden type "Ördek" still does.
    rows.stockItem({.type = torch, .model = QStringLiteral("Gone"), .deleted = true});
    rows.stockItem({.type = emptyType, .model = QStringLiteral("Gone too"), .deleted = true});
    rows.stockItem({.type = hiddenType, .model = QStringLiteral("Duck")});
    EXPECT_EQ(listed(trip, ana),
              QStringLiteral("BCD:Drift  ---, Ördek:Duck 07 ---, Regulator:Alpha 9 ---, "
                             "Regulator:Alpha 10 ---, Regulator:Zeta 2 ---"))
        << "types in the user's order, also those the printout hides; none without items";
}

TEST_P(AllocationStoreTest, AnItemHeldByAnotherEntryIsRefusedUntilReleased) {
    // The default stock item is listed as "BCD:Drift 07".
    const qint64 item = rows.stockItem();
    const qint64 other = rows.trip({.date = QStringLiteral("20260316"), .entries = 0});
    const qint64 cy = rows.entry({.trip = other, .name = QStringLiteral("Cy")});
    // This allocation belongs to a trip on another date, so it must not hold the item for Ana's
    // trip.
    rows.allocation(cy, item, other);
    EXPECT_EQ(listed(trip, ana), QStringLiteral("BCD:Drift 07 ---"))
        << "another trip's allocation does not hold it";

    EXPECT_EQ(store.setAllocation(ana, item, true, false), AllocationStore::Outcome::Done);
    EXPECT_EQ(listed(trip, ana), QStringLiteral("BCD:Drift 07 m--"));
    EXPECT_EQ(listed(trip, bo), QStringLiteral("BCD:Drift 07 -h-"));
    // "Hide Out" does not override another entry's hold. Bo can neither take the item nor release
    // it while Ana has it, and both calls give Held.
    for (bool ignoreOut : {false, true}) {
        EXPECT_EQ(store.setAllocation(bo, item, true, ignoreOut), AllocationStore::Outcome::Held);
        EXPECT_EQ(store.setAllocation(bo, item, false, ignoreOut), AllocationStore::Outcome::Held)
            << "Bo cannot release what Ana holds";
    }
    // Bo's refused calls wrote no row. Ana's single row carries the trip's id in dive_id.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM triplist_equipment WHERE triplist_id = ?"),
                    {Db::id(bo)}),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM triplist_equipment WHERE triplist_id = ? "
                                   "AND equipment_id = ? AND dive_id = ?"),
                    {Db::id(ana), Db::id(item), Db::id(trip)}),
              1);

    // Once Ana releases the item, it is free for Bo. After Bo takes it, the flags swap: Bo sees it
    // as his, and Ana sees it as held.
    EXPECT_EQ(store.setAllocation(ana, item, false, false), AllocationStore::Outcome::Done);
    EXPECT_EQ(listed(trip, bo), QStringLiteral("BCD:Drift 07 ---"));
    EXPECT_EQ(store.setAllocation(bo, item, true, false), AllocationStore::Outcome::Done);
    EXPECT_EQ(listed(trip, ana), QStringLiteral("BCD:Drift 07 -h-"));
    EXPECT_EQ(listed(trip, bo), QStringLiteral("BCD:Drift 07 m--"));
}

// The item is allocated first and only then put on hire, with a hire open since the day before.
// Ana still sees it as hers, and it is now also out.
TEST_P(AllocationStoreTest, ATickedItemThatWentOutStaysTickedAndCannotBeReleased) {
    const qint64 item = rows.stockItem();
    rows.allocation(ana, item, trip);
    db.exec(QStringLiteral("UPDATE Equipment_Stock SET onhire = -1 WHERE id = ?"), {Db::id(item)});
    rows.hire(item, kDayBefore);
    EXPECT_EQ(listed(trip, ana), QStringLiteral("BCD:Drift 07 m-o"));
    // Without "Hide Out", releasing an out item is refused and the row stays. With "Hide Out" on,
    // the same release goes through.
    EXPECT_EQ(store.setAllocation(ana, item, false, false), AllocationStore::Outcome::Out);
    EXPECT_EQ(allocations(), 1);
    EXPECT_EQ(store.setAllocation(ana, item, false, true), AllocationStore::Outcome::Done);
    EXPECT_EQ(allocations(), 0);
}

// The id 9999 matches no entry or item. A deleted item is treated as missing both here and by
// store.item(). Releasing an item the entry never held returns Done, and none of these calls
// changes the database.
TEST_P(AllocationStoreTest, GoneEntriesAndItemsAreReportedAndNothingIsWritten) {
    const qint64 item = rows.stockItem();
    const qint64 deleted = rows.stockItem({.model = QStringLiteral("Old"), .deleted = true});
    const int before = changes();
    EXPECT_EQ(store.setAllocation(9999, item, true, false), AllocationStore::Outcome::NoEntry);
    EXPECT_EQ(store.setAllocation(ana, deleted, true, false), AllocationStore::Outcome::NoItem);
    EXPECT_EQ(store.setAllocation(ana, 9999, true, false), AllocationStore::Outcome::NoItem);
    EXPECT_EQ(store.setAllocation(ana, item, false, false), AllocationStore::Outcome::Done)
        << "releasing what the entry does not hold is no error";
    EXPECT_EQ(changes(), before);
    EXPECT_FALSE(store.item(trip, ana, kTripDate, deleted));
}

// The aborted insert throws DbError and leaves no row. Then the trigger is dropped, a row is added
// directly, and an aborted delete must leave that row in place.
TEST_P(AllocationStoreTest, AFailedWriteLeavesNoAllocation) {
    const qint64 item = rows.stockItem();
    failOn("INSERT", "triplist_equipment");
    EXPECT_THROW(store.setAllocation(ana, item, true, false), DbError);
    EXPECT_EQ(allocations(), 0);
    TestSchool::dropTrigger(db, "test_failure");
    rows.allocation(ana, item, trip);
    failOn("DELETE", "triplist_equipment");
    EXPECT_THROW(store.setAllocation(ana, item, false, false), DbError);
    EXPECT_EQ(allocations(), 1);
}

// setSupply returns true for an existing trip and false for a missing one. It writes only when the
// stored flag actually changes, and it stores a set flag as -1.
TEST_P(AllocationStoreTest, SuppliesAreWrittenOnlyWhenTheyChange) {
    using Supply = AllocationStore::Supply;
    const struct {
        Supply supply;
        const char* column;
    } supplies[] = {{Supply::Oxygen, "oxygen"},
                    {Supply::FirstAid, "firstaid"},
                    {Supply::Food, "food"},
                    {Supply::Drink, "drink"}};
    for (const auto& s : supplies) {
        const QString read =
            QStringLiteral("SELECT %1 FROM dives WHERE id = ?").arg(QLatin1String(s.column));
        int before = changes();
        EXPECT_TRUE(store.setSupply(trip, s.supply, false));
        EXPECT_EQ(changes(), before) << s.column << ": already off";
        EXPECT_TRUE(store.setSupply(trip, s.supply, true));
        EXPECT_EQ(count(read, {Db::id(trip)}), -1) << s.column;
        before = changes();
        EXPECT_TRUE(store.setSupply(trip, s.supply, true));
        EXPECT_EQ(changes(), before) << s.column << ": already on";
        EXPECT_FALSE(store.setSupply(9999, s.supply, true)) << s.column;
        EXPECT_EQ(changes(), before) << s.column;
    }
    // Four flags of -1 each add up to -4, which shows that every supply was set.
    EXPECT_EQ(count(QStringLiteral("SELECT oxygen + firstaid + food + drink FROM dives WHERE id = "
                                   "?"),
                    {Db::id(trip)}),
              -4);
    // A flag an older file stores as 1 reads as set and is not rewritten.
    db.exec(QStringLiteral("UPDATE dives SET food = 1 WHERE id = ?"), {Db::id(trip)});
    const int before = changes();
    EXPECT_TRUE(store.setSupply(trip, Supply::Food, true));
    EXPECT_EQ(changes(), before);
}

}  // namespace

namespace {

// Two desks give the same item to two people of one trip at the same moment, many times over:
// one gets it, the other is told another entry holds it.
TEST(ContendedAllocation, OfTwoDesksAllocatingTheSameItemAtOnceOneWins) {
    // Without a configured school server the test is skipped, not failed.
    if (TestSchool::server().isEmpty()) {
        GTEST_SKIP() << "the test command starts the school server";
    }
    TestSchool school(SchoolEngine::Server);
    Db db = school.database().open();
    SchoolRows rows(db);
    constexpr int kRounds = 30;
    struct Round {
        qint64 item;
        std::array<qint64, 2> entries;
    };
    std::vector<Round> rounds;
    // Each round gets its own trip, dated 20260301 up to 20260330 with a zero-padded day, and its
    // own item. Rounds therefore never compete with each other.
    for (int i = 0; i < kRounds; ++i) {
        const qint64 trip = rows.trip({.date = QStringLiteral("202603%1").arg(i + 1, 2, 10,
                                                                              QLatin1Char('0')),
                                       .entries = 0});
        rounds.push_back({rows.stockItem(),
                          {rows.entry({.trip = trip, .name = QStringLiteral("Ana")}),
                           rows.entry({.trip = trip, .name = QStringLiteral("Ben")})}});
    }
    // The results are read as outcomes[desk][round]. Each desk allocates for its own entry,
    // entries[which], on its own connection.
    const auto outcomes = twoDesksAtOnce<AllocationStore::Outcome>(
        school.where(), kRounds, [&rounds](Db& desk, int which, int round) {
            const Round& r = rounds[static_cast<size_t>(round)];
            return AllocationStore(desk).setAllocation(r.entries[static_cast<size_t>(which)],
                                                       r.item, true, false);
        });
    using Outcome = AllocationStore::Outcome;
    for (int i = 0; i < kRounds; ++i) {
        const Outcome a = outcomes[0][static_cast<size_t>(i)];
        const Outcome b = outcomes[1][static_cast<size_t>(i)];
        // In each round exactly one desk wins and the other is told Held. Only one allocation row
        // exists for the item.
        EXPECT_TRUE((a == Outcome::Done && b == Outcome::Held) ||
                    (b == Outcome::Done && a == Outcome::Held))
            << "round " << i;
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM triplist_equipment WHERE "
                                           "equipment_id = ?"),
                            {Db::id(rounds[static_cast<size_t>(i)].item)})
                      .toInt(),
                  1)
            << "round " << i;
    }
}

}  // namespace
