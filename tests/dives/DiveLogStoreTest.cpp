/*
 * Tests DiveLogStore on each SchoolEngine through one parameterised fixture. The areas covered are
 * reading a trip's dive list, finding the first trip type with people on it, listing log rows,
 * checking and saving per-dive details, reading performed dives and saving trip times. The fixture
 * builds a TestSchool for the engine, opens a Db on it, seeds rows through SchoolRows and hands
 * the same Db to the store, so each test reads back raw table contents on that connection. Failure
 * cases install an aborting trigger, expect a DbError, and then compare whole-table dumps taken
 * beforehand to show that nothing was left behind. The last two tests open a second Database on
 * the same school to play another desk that writes between this desk's read and its save.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "dives/DiveLogStore.h"
#include "dives/UddfExport.h"
#include "store/Database.h"
#include "support/TestSchool.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/SchoolRows.h"

namespace {

// Date and time slot that the tests search for trips made without an explicit .date or .time; the
// results are dereferenced, so a trip must exist under them.
const QString kDay = QStringLiteral("20260102");
const QString kAM = QStringLiteral("AM");

// Each TEST_P gets a fresh school and store for the engine given as the parameter.
class DiveLogStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    // Reads the first column of the first row as an int, which is meant for single count(*)
    // queries.
    int count(const QString& sql) { return db.scalar(sql).toInt(); }
    // A running total of rows changed on this connection; taking it before and after a save shows
    // whether the save wrote anything at all.
    int changes() { return static_cast<int>(TestSchool::changes(db)); }
    // Installs a trigger that aborts every such statement on the table, so the store's next write
    // there throws DbError. The trigger name is fixed, so it must be dropped with
    // TestSchool::dropTrigger before failOn is called again.
    void failOn(const char* event, const char* table) {
        TestSchool::trigger(db,QStringLiteral("CREATE TRIGGER test_failure BEFORE %1 ON %2 BEGIN "
                               "SELECT RAISE(ABORT, 'disk full'); END")
                    .arg(QLatin1String(event), QLatin1String(table)));
    }
    // Every column of a table's rows, as text.
    QString table(const char* name) {
        // Rows are ordered by id so that two dumps of unchanged data compare equal, and NULL is
        // spelled out so it is not confused with an empty string.
        QStringList out;
        QSqlQuery q =
            db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(name) +
                     QStringLiteral(" ORDER BY id"));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) {
                cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }
    // "time_in time_out max_depth air_in air_out dived" of an entry's details of a dive.
    QString details(qint64 entry, int dive) {
        // The depth is stored as a whole number: the file's engine says which kind it holds;
        // the server's column takes nothing else.
        const QString kind = db.onServer() ? QStringLiteral("CASE WHEN max_depth IS NULL THEN "
                                                            "'null' ELSE 'integer' END")
                                           : QStringLiteral("typeof(max_depth)");
        // Selects exactly seven columns, with the depth's kind in fourth place, and the loop below
        // reads all seven.
        QSqlQuery q = db.query(QStringLiteral("SELECT time_in, time_out, max_depth, ") + kind +
                                   QStringLiteral(", air_in, air_out, dived FROM "
                                                  "triplist_dive_details WHERE triplist_id = ? "
                                                  "AND dive_number = ?"),
                               {Db::id(entry), dive});
        // Tests expect "none" to prove that no details row was created for that entry and dive.
        if (!q.next()) {
            return QStringLiteral("none");
        }
        QStringList cells;
        for (int i = 0; i < 7; ++i) {
            cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        }
        return cells.join(QLatin1Char(' '));
    }
    // The dive list as the window offers it: "n:site" with -1 for a dive without a site.
    QString dives(const DiveLogStore::LogTrip& trip) {
        QStringList out;
        for (const DiveLogStore::TripDive& d : trip.dives) {
            // Each dive prints as number, site id and site name, for example "3:-1:" for a dive
            // whose site id is -1 and whose name is empty.
            out << QStringLiteral("%1:%2:%3").arg(d.number).arg(d.siteId).arg(d.site);
        }
        return out.join(QLatin1Char(' '));
    }
    // Builds a ticked dive with both times set and, by default, 18 for depth, 200 for air in and
    // 50 for air out; callers reset optional fields afterwards to leave them out.
    DiveLogStore::DiveDetails performed(const QString& in, const QString& out, int depth = 18,
                                        double airIn = 200, double airOut = 50) {
        // Fields not set here stay as DiveDetails defaults, so a test can drop a time with reset()
        // to mean "not given".
        DiveLogStore::DiveDetails d;
        d.dived = true;
        d.timeIn = in;
        d.timeOut = out;
        d.maxDepth = depth;
        d.airIn = airIn;
        d.airOut = airOut;
        return d;
    }

    // Members are built in declaration order: database refers to school, db opens database, and
    // rows and store both use db, so this order must be kept.
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    SchoolRows rows{db};
    DiveLogStore store{db};
};

DIVIZE_ON_BOTH_ENGINES(DiveLogStoreTest);

TEST_P(DiveLogStoreTest, TheDiveListReadsTheTripsOwnSitesForItsNumberOfDives) {
    const qint64 a = rows.site(QStringLiteral("Blue Hole"));
    const qint64 b = rows.site(QStringLiteral("Öztürk Reef"));
    const qint64 gone = rows.site(QStringLiteral("Gone"));
    // The site is removed after its id is taken, so trips below can point at an id with no row
    // behind it.
    db.exec(QStringLiteral("DELETE FROM dive_sites WHERE id = ?"), {Db::id(gone)});
    struct Case {
        QVariant nodives;
        std::array<qint64, 4> sites;
        QString expected;
    };
    const QString A = QString::number(a);
    const QString B = QString::number(b);
    const Case cases[] = {
        {2, {a, b, a, a}, QStringLiteral("1:%1:Blue Hole 2:%2:Öztürk Reef").arg(A, B)},
        {1, {b, a, a, a}, QStringLiteral("1:%1:Öztürk Reef").arg(B)},
        {4, {a, b, -1, a},
         QStringLiteral("1:%1:Blue Hole 2:%2:Öztürk Reef 3:-1: 4:%1:Blue Hole").arg(A, B)},
        // Numbers of dives stored as typed or not at all read as 2.
        {QStringLiteral("7"), {a, b, a, a}, QStringLiteral("1:%1:Blue Hole 2:%2:Öztürk Reef").arg(A, B)},
        {QVariant(), {a, b, a, a}, QStringLiteral("1:%1:Blue Hole 2:%2:Öztürk Reef").arg(A, B)},
        {QStringLiteral("3"), {a, b, b, a},
         QStringLiteral("1:%1:Blue Hole 2:%2:Öztürk Reef 3:%2:Öztürk Reef").arg(A, B)},
        // A site no longer stored keeps its dive in its place, with its own number.
        {3, {gone, gone, b, a}, QStringLiteral("1:-1: 2:-1: 3:%1:Öztürk Reef").arg(B)},
    };
    // Each case gets its own date, from 20260110 upward, so no two trips share a key and findTrip
    // returns the one just made.
    int day = 10;
    for (const Case& c : cases) {
        const QString date = QStringLiteral("202601%1").arg(day++);
        // Every trip is given two entries, which the check below reads back as trip->entries.
        rows.trip({.date = date, .nodives = c.nodives, .sites = c.sites, .entries = 2});
        const auto trip = store.findTrip(date, kAM, 1);
        ASSERT_TRUE(trip.has_value());
        EXPECT_EQ(dives(*trip), c.expected) << c.nodives.toString().toStdString();
        EXPECT_EQ(trip->entries, 2);
    }
    // No trip was made on this date, so the lookup finds nothing.
    EXPECT_FALSE(store.findTrip(QStringLiteral("20260101"), kAM, 1).has_value());
}

TEST_P(DiveLogStoreTest, TheSearchFindsTheFirstTypeFromTheGivenOneWithPeopleOnItsTrip) {
    const qint64 site = rows.site();
    // Type 1 has a trip with people; type 3 an empty one; type 4 one with people; type 5 a
    // second trip of the same key after an empty first one.
    rows.trip({.tripType = 1, .sites = {site, site, site, site}, .entries = 1});
    // An empty roster here lets the searches show that a type with no people is passed over.
    rows.trip({.tripType = 3, .sites = {site, site, site, site}, .entries = 0});
    const qint64 four = rows.trip({.tripType = 4, .sites = {site, site, site, site}, .entries = 2});
    // Type 5 has two trips of the same key; only the first, which is empty, counts, so type 5 is
    // never found.
    rows.trip({.tripType = 5, .entries = 0});
    rows.trip({.tripType = 5, .entries = 1});
    // Type 2 exists only in the PM slot, so AM searches listing 2 skip it, while the PM search
    // below finds it.
    rows.trip({.time = QStringLiteral("PM"), .tripType = 2, .entries = 1});
    struct Case {
        std::vector<qint64> types;
        qint64 type;  // -1: none found
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 1},
        // A later type is found, an earlier one is not.
        {{2, 3, 4, 5}, 4},
        {{3, 4, 5}, 4},
        // An empty roster has nothing to log; neither has a type's later trip of the same key.
        {{3}, -1},
        {{5}, -1},
        {{2}, -1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        // Types are tried in the order given and the first with people wins; for {2, 3, 4, 5}, 2
        // has no AM trip and 3 is empty, so 4 is returned.
        const auto found = store.firstTripWithEntries(kDay, kAM, c.types);
        EXPECT_EQ(found ? found->tripType : -1, c.type) << c.types.size();
        // For type 4 the returned trip must be the very row inserted, with its two entries and two
        // dives.
        if (found && c.type == 4) {
            EXPECT_EQ(found->trip.id, four);
            EXPECT_EQ(found->trip.entries, 2);
            EXPECT_EQ(found->trip.dives.size(), 2u);
        }
    }
    const auto pm = store.firstTripWithEntries(kDay, QStringLiteral("PM"), {1, 2});
    ASSERT_TRUE(pm.has_value());
    EXPECT_EQ(pm->tripType, 2);
}

TEST_P(DiveLogStoreTest, LogRowsComeByGroupRoleAndNameWithTheirDetailsOfThatDive) {
    const qint64 trip = rows.trip({.entries = 0});
    const qint64 ana = rows.customer();
    const qint64 ivo = rows.staff();
    // Both Zoe and Öztürk are in group 1; Ivo's NULL group reads as 99 in the expected output and
    // lists him last.
    const qint64 zoe = rows.entry({.trip = trip, .name = QStringLiteral("Zoe"), .group = 1});
    const qint64 oz = rows.entry(
        {.trip = trip, .name = QStringLiteral("Öztürk"), .group = 1, .customer = ana});
    const qint64 ivoEntry = rows.entry({.trip = trip,
                                        .name = QStringLiteral("Ivo Tran"),
                                        .role = QStringLiteral("Instructor"),
                                        .group = QVariant(),
                                        .staffMember = ivo});
    rows.logAnotherDive(zoe, 1, QStringLiteral("10:05"), QStringLiteral("10:50"), 18);
    rows.logAnotherDive(zoe, 2, QStringLiteral("12:00"), QStringLiteral("12:30"), 9);
    // A second row of the same dive does not list the entry twice.
    rows.logAnotherDive(zoe, 1, QStringLiteral("11:00"), QStringLiteral("11:10"), 5);
    // Öztürk's row is written directly with dived 0 and a NULL air out, which read as "no" and an
    // empty air out.
    db.exec(QStringLiteral("INSERT INTO triplist_dive_details (triplist_id, dive_number, dived, "
                           "max_depth, air_in, air_out) VALUES (?, 1, 0, 0, 210.5, NULL)"),
            {Db::id(oz)});
    QStringList listed;
    for (const auto& r : store.logRows(trip, 1)) {
        listed << QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9")
                      .arg(r.name)
                      .arg(r.group)
                      .arg(r.diverId)
                      .arg(r.staffId)
                      .arg(r.hasDetails ? (r.dived ? QStringLiteral("yes") : QStringLiteral("no"))
                                        : QStringLiteral("none"))
                      .arg(r.timeIn + QLatin1Char('-') + r.timeOut)
                      .arg(r.maxDepth)
                      .arg(r.airIn)
                      .arg(r.airOut);
    }
    // Ivo has no details row, so hasDetails is false, times are empty, depth reads 0 and both air
    // values are empty; Zoe's air reads 0 because logAnotherDive set none.
    EXPECT_EQ(listed.join(QLatin1Char(' ')),
              QStringLiteral("Öztürk/1/%1/-1/no/-/0/210.5/ Zoe/1/-1/-1/yes/10:05-10:50/18/0/0 "
                             "Ivo Tran/99/-1/%2/none/-/0//")
                  .arg(ana)
                  .arg(ivo));
    const auto one = store.logRow(zoe, 2);
    ASSERT_TRUE(one.has_value());
    // Concatenating the three fields gives "12:00", "12:30" and "9", proving that dive 2's own row
    // was read.
    EXPECT_EQ(one->timeIn + one->timeOut + one->maxDepth, QStringLiteral("12:0012:309"));
    // An id past every inserted entry has no row, so logRow returns nothing.
    EXPECT_FALSE(store.logRow(ivoEntry + 100, 1).has_value());
}

TEST_P(DiveLogStoreTest, SavingDetailsChecksFirstAndStoresNumbers) {
    const qint64 trip = rows.trip({.entries = 0});
    const qint64 entry = rows.entry({.trip = trip});
    using Saved = DiveLogStore::DetailsSaved;
    struct Case {
        const char* what;
        DiveLogStore::DiveDetails details;
        Saved result;
        QString stored;
    };
    // Only time in is given; reset() makes time out absent rather than an empty string.
    DiveLogStore::DiveDetails halfTimes = performed(QStringLiteral("10:05"), QString());
    halfTimes.timeOut.reset();
    // Both times absent and zero values elsewhere, to show that missing times keep what is already
    // stored.
    DiveLogStore::DiveDetails noTimes = performed(QString(), QString(), 0, 0, 0);
    noTimes.timeIn.reset();
    noTimes.timeOut.reset();
    // Cases run in order on the same entry and dive. The refused ones come first and leave "none";
    // "no times" then relies on the times that "performed" stored.
    const Case cases[] = {
        {"reversed", performed(QStringLiteral("10:50"), QStringLiteral("10:05")), Saved::Refused,
         QStringLiteral("none")},
        {"equal", performed(QStringLiteral("10:05"), QStringLiteral("10:05")), Saved::Refused,
         QStringLiteral("none")},
        {"impossible", performed(QStringLiteral("25:70"), QStringLiteral("26:00")),
         Saved::Refused, QStringLiteral("none")},
        {"half typed", performed(QStringLiteral("1 :  "), QStringLiteral("10:50")),
         Saved::Refused, QStringLiteral("none")},
        {"one time only", halfTimes, Saved::Refused, QStringLiteral("none")},
        {"negative air", performed(QStringLiteral("10:05"), QStringLiteral("10:50"), 18, -1),
         Saved::Refused, QStringLiteral("none")},
        {"performed", performed(QStringLiteral("10:05"), QStringLiteral("10:50"), 18, 200, 50.5),
         Saved::Saved, QStringLiteral("10:05 10:50 18 integer 200 50.5 -1")},
        // Without times the stored ones stay.
        {"no times", noTimes, Saved::Saved, QStringLiteral("10:05 10:50 0 integer 0 0 -1")},
        {"last minute", performed(QStringLiteral("00:00"), QStringLiteral("23:59"), 5, 1, 0),
         Saved::Saved, QStringLiteral("00:00 23:59 5 integer 1 0 -1")},
    };
    // A refused save must leave the details exactly as they were before it.
    for (const Case& c : cases) {
        EXPECT_EQ(store.saveDetails(entry, 1, c.details), c.result) << c.what;
        EXPECT_EQ(details(entry, 1), c.stored) << c.what;
    }
    // An id with no entry is reported as EntryGone, and the count below shows no details row was
    // made for it.
    EXPECT_EQ(store.saveDetails(entry + 100, 1, performed(QStringLiteral("10:05"),
                                                          QStringLiteral("10:50"))),
              Saved::EntryGone);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM triplist_dive_details")), 1)
        << "no details row for an entry that is gone";
}

TEST_P(DiveLogStoreTest, UntickingKeepsTimesAndAirAndTheDiveLeavesThePersonsLog) {
    const qint64 ana = rows.customer();
    const qint64 ivo = rows.staff();
    const qint64 trip = rows.trip({.entries = 0});
    const qint64 anaEntry = rows.entry({.trip = trip, .customer = ana});
    const qint64 ivoEntry = rows.entry({.trip = trip, .name = QStringLiteral("Ivo Tran"),
                                        .staffMember = ivo});
    // Both the customer's and the staff member's entries get dive 2 ticked, so each person has one
    // performed dive.
    for (qint64 e : {anaEntry, ivoEntry}) {
        ASSERT_EQ(store.saveDetails(e, 2, performed(QStringLiteral("10:05"), QStringLiteral("10:50"),
                                                    18, 200, 50)),
                  DiveLogStore::DetailsSaved::Saved);
    }
    const auto customerLog = store.performedDives(DiveLogStore::Diver::Customer, ana);
    ASSERT_EQ(customerLog.size(), 1u);
    EXPECT_EQ(customerLog[0].diveNumber, 2);
    // Air comes back as text, written as it was stored.
    EXPECT_EQ(customerLog[0].airIn, QStringLiteral("200"));
    ASSERT_EQ(store.performedDives(DiveLogStore::Diver::Staff, ivo).size(), 1u);

    // Unticking with other values set: depth drops to 0 and dived to 0, while times and air keep
    // 10:05, 10:50, 200 and 50 instead of 01:00, 02:00 and 999.
    DiveLogStore::DiveDetails untick;
    untick.dived = false;
    // Values handed in with an unticked dive are not written either.
    untick.airIn = 999;
    untick.timeIn = QStringLiteral("01:00");
    untick.timeOut = QStringLiteral("02:00");
    ASSERT_EQ(store.saveDetails(anaEntry, 2, untick), DiveLogStore::DetailsSaved::Saved);
    EXPECT_EQ(details(anaEntry, 2), QStringLiteral("10:05 10:50 0 integer 200 50 0"));
    // The unticked dive leaves only Ana's log; Ivo's tick on his own entry is untouched.
    EXPECT_TRUE(store.performedDives(DiveLogStore::Diver::Customer, ana).empty());
    EXPECT_EQ(store.performedDives(DiveLogStore::Diver::Staff, ivo).size(), 1u);
}

// A dive counts as performed by one rule everywhere: any stored truth, as dive logging reads
// it, not only the -1 this program writes (an older file may hold 1).
TEST_P(DiveLogStoreTest, EveryLogReadsPerformedTheSameWay) {
    // Each stored value of dived is checked against every reader: both performed-dive lists,
    // logRows and UDDF export for customer and staff.
    const struct {
        const char* stored;
        bool performed;
    } cases[] = {{"-1", true}, {"1", true}, {"0", false}, {"NULL", false}};
    for (const auto& c : cases) {
        // New people each round, so earlier rounds' dives never count in this one.
        const qint64 ana = rows.customer();
        const qint64 ivo = rows.staff();
        const auto mine = rows.loggedDive({.customer = ana});
        const auto his = rows.loggedDive({.date = QStringLiteral("20260103"),
                                          .staffMember = ivo,
                                          .name = QStringLiteral("Ivo Tran")});
        // dived is set by raw SQL, bypassing the store, so values it would not write itself, like
        // 1 and NULL, are tested too.
        db.exec(QStringLiteral("UPDATE triplist_dive_details SET dived = ") +
                QLatin1String(c.stored) + QStringLiteral(" WHERE id IN (?, ?)"),
                {Db::id(mine.details), Db::id(his.details)});
        const size_t expected = c.performed ? 1 : 0;
        EXPECT_EQ(store.performedDives(DiveLogStore::Diver::Customer, ana).size(), expected)
            << c.stored;
        EXPECT_EQ(store.performedDives(DiveLogStore::Diver::Staff, ivo).size(), expected)
            << c.stored;
        const std::vector<DiveLogStore::LogRow> logged = store.logRows(mine.trip, 1);
        ASSERT_EQ(logged.size(), 1u) << c.stored;
        EXPECT_EQ(logged[0].dived, c.performed) << c.stored;
        // The export's dive count must agree with performedDives: 1 when performed, 0 otherwise.
        EXPECT_EQ(UddfExport::write(db, UddfExport::Whose::Customer, ana, {}).dives,
                  c.performed ? 1 : 0)
            << c.stored;
        EXPECT_EQ(UddfExport::write(db, UddfExport::Whose::Staff, ivo, {}).dives,
                  c.performed ? 1 : 0)
            << c.stored;
    }
}

TEST_P(DiveLogStoreTest, SavingUnchangedWritesNothingAndAFailureLeavesEveryRow) {
    const qint64 trip = rows.trip({.entries = 0});
    const qint64 entry = rows.entry({.trip = trip});
    // 200.3 is the air value that the message below says must compare as stored, so re-saving it
    // counts as unchanged.
    const auto d = performed(QStringLiteral("10:05"), QStringLiteral("10:50"), 18, 200.3, 50);
    ASSERT_EQ(store.saveDetails(entry, 1, d), DiveLogStore::DetailsSaved::Saved);
    int before = changes();
    // Saving identical details a second time must leave the change counter as it was.
    ASSERT_EQ(store.saveDetails(entry, 1, d), DiveLogStore::DetailsSaved::Saved);
    EXPECT_EQ(changes(), before) << "the single-precision air compares as stored";

    DiveLogStore::TripTimes times;
    times.departedBase = QStringLiteral("08:00");
    times.arrived = QStringLiteral("09:00");
    times.visibility = 3;
    // The last two arguments name trip type 1 and dive 2, so arrival and visibility go to the
    // dive-2 columns while departed_base is shared. arrived_base, current2 and Visibility1 stay
    // NULL.
    ASSERT_TRUE(store.saveTripTimes(kDay, kAM, 1, 2, times));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT departed_base || '/' || arrived2 || '/' || "
                                       "Visibility2 || '/' || ifnull(CAST(arrived_base AS TEXT), 'NULL') || "
                                       "'/' || ifnull(CAST(current2 AS TEXT), 'NULL') || '/' || "
                                       "ifnull(CAST(Visibility1 AS TEXT), 'NULL') FROM dives"))
                  .toString(),
              QStringLiteral("08:00/09:00/3/NULL/NULL/NULL"));
    before = changes();
    // Identical trip times are saved without writing a row.
    ASSERT_TRUE(store.saveTripTimes(kDay, kAM, 1, 2, times));
    EXPECT_EQ(changes(), before);
    // No trip exists on this date, so there is nothing to save and the call returns false.
    EXPECT_FALSE(store.saveTripTimes(QStringLiteral("20260103"), kAM, 1, 2, times));

    // Snapshots taken before the failures; each failing save below must leave both tables
    // identical to these.
    const QString dives = table("dives");
    const QString logged = table("triplist_dive_details");
    failOn("UPDATE", "triplist_dive_details");
    EXPECT_THROW(store.saveDetails(entry, 1, performed(QStringLiteral("11:00"),
                                                        QStringLiteral("11:30"))),
                 DbError);
    TestSchool::dropTrigger(db, "test_failure");
    failOn("UPDATE", "dives");
    // A new value is needed here, because unchanged times write nothing and would never reach the
    // trigger.
    times.current = 5;
    EXPECT_THROW(store.saveTripTimes(kDay, kAM, 1, 2, times), DbError);
    TestSchool::dropTrigger(db, "test_failure");
    // Bo has no details row yet, so this save must create one; the abort must undo that too, which
    // the table comparison below checks.
    const qint64 other = rows.entry({.trip = trip, .name = QStringLiteral("Bo")});
    failOn("UPDATE", "triplist_dive_details");
    EXPECT_THROW(store.saveDetails(other, 1, d), DbError) << "the row added first goes too";
    TestSchool::dropTrigger(db, "test_failure");
    EXPECT_EQ(table("dives"), dives);
    EXPECT_EQ(table("triplist_dive_details"), logged);
}

}  // namespace

namespace {

// Another desk, on a connection of its own, writes a trip's times between this desk's read and
// its save.
// Another desk saves a participant's details of the same dive between this desk's read and
// its save.
TEST_P(DiveLogStoreTest, DiveDetailsNeverOverwriteWhatAnotherDeskChangedAndMergeTheRest) {
    using Saved = DiveLogStore::DetailsSaved;
    // Both entries get ticked dive-1 details first, so every later read has stored values to
    // compare against.
    const qint64 trip = rows.trip({.entries = 0});
    const qint64 ana = rows.entry({.trip = trip, .name = QStringLiteral("Ana Kim")});
    const qint64 ben = rows.entry({.trip = trip, .name = QStringLiteral("Ben Ode")});
    for (const qint64 e : {ana, ben}) {
        ASSERT_EQ(store.saveDetails(e, 1, performed(QStringLiteral("10:00"),
                                                    QStringLiteral("10:40"), 18, 200, 50)),
                  Saved::Saved);
    }
    // A second Database on the same school and engine gives an independent connection, and its
    // writes are not made through this fixture's db.
    Database desk(school.where(), GetParam() == SchoolEngine::Server ? Database::Engine::Server
                                                                     : Database::Engine::File);
    Db other = desk.open();
    DiveLogStore elsewhere(other);

    // The same depth changed at both desks: refused, named, with what it holds now.
    DiveLogStore::LogRow read = *store.logRow(ana, 1);
    DiveLogStore::DiveDetails theirs;
    theirs.dived = true;
    theirs.maxDepth = 22;
    // The other desk changes depth after this desk's read; this desk then also changes depth, and
    // adds air out.
    ASSERT_EQ(elsewhere.saveDetails(ana, 1, theirs), Saved::Saved);
    DiveLogStore::DiveDetails mine;
    mine.dived = true;
    mine.maxDepth = 25;
    mine.airOut = 40;
    RowUpdate::Result said;
    // With the read row as the baseline, the clash is reported as ChangedElsewhere. Column 3 is
    // named with its current value "22", and neither 25 nor air out 40 is written.
    EXPECT_EQ(store.saveDetails(ana, 1, mine, &read, &said), Saved::ChangedElsewhere);
    EXPECT_EQ(said.columns, QList<int>{3});
    EXPECT_EQ(said.storedNow, QVariantList{QStringLiteral("22")});
    EXPECT_EQ(details(ana, 1), QStringLiteral("10:00 10:40 22 integer 200 50 -1"));
    // Ben's row, never touched at either desk, keeps its values.
    EXPECT_EQ(details(ben, 1), QStringLiteral("10:00 10:40 18 integer 200 50 -1"));

    // The same value at both desks is no conflict, and a field changed only elsewhere stays.
    read = *store.logRow(ana, 1);
    theirs = {};
    theirs.dived = true;
    theirs.airIn = 210;
    theirs.timeIn = QStringLiteral("09:55");
    theirs.timeOut = QStringLiteral("10:40");
    ASSERT_EQ(elsewhere.saveDetails(ana, 1, theirs), Saved::Saved);
    mine = {};
    mine.dived = true;
    mine.airIn = 210;
    mine.maxDepth = 25;
    // Both desks set air in to 210, so there is no clash. The times written elsewhere stay, and
    // this desk's depth of 25 is written.
    EXPECT_EQ(store.saveDetails(ana, 1, mine, &read, &said), Saved::Saved);
    EXPECT_EQ(details(ana, 1), QStringLiteral("09:55 10:40 25 integer 210 50 -1"));

    // Unticked elsewhere while this desk changes the time: the tick is the other desk's, the
    // time this desk's.
    read = *store.logRow(ana, 1);
    theirs = {};
    theirs.dived = false;
    ASSERT_EQ(elsewhere.saveDetails(ana, 1, theirs), Saved::Saved);
    mine = {};
    mine.dived = true;
    mine.timeIn = QStringLiteral("09:50");
    mine.timeOut = QStringLiteral("10:40");
    // dived differs from the read row, so column 0 is reported with "No". The save is refused: the
    // stored time in stays 09:55, not this desk's 09:50, and depth stays 0.
    EXPECT_EQ(store.saveDetails(ana, 1, mine, &read, &said), Saved::ChangedElsewhere);
    EXPECT_EQ(said.columns, QList<int>{0});
    EXPECT_EQ(said.storedNow, QVariantList{QStringLiteral("No")});
    EXPECT_EQ(details(ana, 1), QStringLiteral("09:55 10:40 0 integer 210 50 0"));

    // Taken off the roster elsewhere: gone, and no details row is made for it.
    read = *store.logRow(ben, 2);
    // The other desk removes Ben's details and then his entry, so this desk's save finds no entry
    // behind its read.
    other.exec(QStringLiteral("DELETE FROM triplist_dive_details WHERE triplist_id = ?"),
               {Db::id(ben)});
    other.exec(QStringLiteral("DELETE FROM triplist WHERE id = ?"), {Db::id(ben)});
    // Reported as EntryGone, and no dive-2 row is created for the removed entry.
    EXPECT_EQ(store.saveDetails(ben, 2, mine, &read, &said), Saved::EntryGone);
    EXPECT_EQ(details(ben, 2), QStringLiteral("none"));
}

TEST_P(DiveLogStoreTest, TripTimesNeverOverwriteWhatAnotherDeskChangedAndMergeTheRest) {
    using Kind = RowUpdate::Result::Kind;
    const qint64 am = rows.trip({.entries = 0});
    const qint64 pm = rows.trip({.time = QStringLiteral("PM"), .entries = 0});
    Database desk(school.where(), GetParam() == SchoolEngine::Server ? Database::Engine::Server
                                                                     : Database::Engine::File);
    Db other = desk.open();
    // Writes straight to the dives row on the other connection, outside any store.
    const auto elsewhere = [&other](const char* set, qint64 id) {
        other.exec(QStringLiteral("UPDATE dives SET %1 WHERE id = ?").arg(QLatin1String(set)),
                   {Db::id(id)});
    };
    // "departed_base/arrived_base/arrived1/current1" of a trip.
    const auto stored = [this](qint64 id) {
        // Missing values read as empty, so an untouched trip prints "///".
        return db
            .scalar(QStringLiteral("SELECT ifnull(departed_base, '') || '/' || "
                                   "ifnull(arrived_base, '') || '/' || ifnull(arrived1, '') || "
                                   "'/' || ifnull(CAST(current1 AS TEXT), '') FROM dives "
                                   "WHERE id = ?"),
                    {Db::id(id)})
            .toString();
    };
    // The column index is looked up by caption, so the checks below do not depend on the position
    // of departed_base.
    const int departedBase =
        static_cast<int>(DiveLogStore::tripTimeCaptions().indexOf(u"Time left base"));

    // The same time: refused, named, with what it holds now; nothing written.
    DiveLogStore::LogTrip read = *store.findTrip(kDay, kAM, 1);
    elsewhere("departed_base = '07:30'", am);
    DiveLogStore::TripTimes edited;
    edited.departedBase = QStringLiteral("08:00");
    edited.arrived = QStringLiteral("09:00");
    // This desk also sets arrival, but the departed_base clash refuses the whole save: only 07:30
    // is stored, and the PM trip stays empty.
    RowUpdate::Result r = store.saveTripTimes(read, 1, edited);
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    EXPECT_EQ(r.columns, QList<int>{departedBase});
    EXPECT_EQ(r.storedNow, QVariantList{QStringLiteral("07:30")});
    EXPECT_EQ(stored(am), QStringLiteral("07:30///"));
    EXPECT_EQ(stored(pm), QStringLiteral("///"));

    // Another time, and a rating, changed elsewhere are kept beside this desk's change.
    read = *store.findTrip(kDay, kAM, 1);
    // The other desk sets arrived_base and current1, neither of which this desk's next save
    // touches.
    elsewhere("arrived_base = '12:00', current1 = 2", am);
    edited = {};
    edited.arrived = QStringLiteral("09:00");
    EXPECT_EQ(store.saveTripTimes(read, 1, edited).kind, Kind::Written);
    // This desk's arrival goes into arrived1 beside the other desk's 12:00 and rating 2.
    EXPECT_EQ(stored(am), QStringLiteral("07:30/12:00/09:00/2"));
    // The same rating changed at both desks is refused.
    edited = {};
    edited.current = 4;
    // The same stale read is used, and current1 has changed since it (to 2), so setting the rating
    // to 4 clashes and nothing is written.
    r = store.saveTripTimes(read, 1, edited);
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    EXPECT_EQ(DiveLogStore::tripTimeCaptions().value(r.columns.value(0)), QStringLiteral("Current"));
    EXPECT_EQ(stored(am), QStringLiteral("07:30/12:00/09:00/2"));

    // Deleted at the other desk: gone, and never made again.
    read = *store.findTrip(kDay, QStringLiteral("PM"), 1);
    // The PM trip is deleted elsewhere after its read; the save reports Gone and the count shows
    // it was not inserted again.
    other.exec(QStringLiteral("DELETE FROM dives WHERE id = ?"), {Db::id(pm)});
    EXPECT_EQ(store.saveTripTimes(read, 1, edited).kind, Kind::Gone);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM dives")), 1);
}

}  // namespace
