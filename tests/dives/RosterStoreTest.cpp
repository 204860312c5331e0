/*
 * Exercises RosterStore on each SchoolEngine against a fresh TestSchool database, seeding rows
 * through SchoolRows and checking results with SQL on the same connection. The tests cover how a
 * trip's roster is ordered and read, how trips are found by date, time and type, how sites are
 * catalogued, how staff and customers are added, and how single-field edits and removals write.
 * RosterTwoDesks adds a second connection to the same school. It changes or deletes a row between
 * this desk's read and its save, and the saves must then refuse, merge or report the row gone.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include "dives/RosterStore.h"
#include "store/Database.h"
#include "support/TestSchool.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/SchoolRows.h"

namespace {

// Members are built in declaration order. db needs database, which needs school, and rows and
// store share db, so reordering these fields breaks construction.
class RosterStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    // Runs a single-value query on this desk's connection; a value that is not a number reads as
    // 0.
    int count(const QString& sql) { return db.scalar(sql).toInt(); }
    // Tests read this before and after a call; an unchanged value shows the call wrote nothing.
    int changes() { return static_cast<int>(TestSchool::changes(db)); }
    // "name role tanks group mixes" of each entry, in the roster's order.
    QString listed(qint64 trip) {
        QStringList out;
        for (const RosterEntry& e : store.entries(trip)) {
            // The first arg fills %1 and %2 together, the rest fill %3 to %5 in turn, giving for
            // example "Zoe/Fun Diver/2/1/0".
            out << QStringLiteral("%1/%2/%3/%4/%5")
                       .arg(e.name, e.role)
                       .arg(e.tanks)
                       .arg(e.group)
                       .arg(e.gasMixes);
        }
        // An empty roster gives an empty string.
        return out.join(QLatin1Char(' '));
    }
    // Installs a trigger named test_failure that aborts each given event on the table with a 'disk
    // full' error. It must be dropped before the next write of that kind is meant to succeed.
    void failOn(const char* event, const char* table) {
        TestSchool::trigger(db,QStringLiteral("CREATE TRIGGER test_failure BEFORE %1 ON %2 BEGIN "
                               "SELECT RAISE(ABORT, 'disk full'); END")
                    .arg(QLatin1String(event), QLatin1String(table)));
    }
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    // One connection per test, shared by the row builder and the store under test.
    Db db = database.open();
    SchoolRows rows{db};
    RosterStore store{db};
};

DIVIZE_ON_BOTH_ENGINES(RosterStoreTest);

TEST_P(RosterStoreTest, EntriesComeByGroupRoleAndNameWithTheirGasMixesInOneRead) {
    // No default entries, so the roster holds only the rows added below.
    const qint64 trip = rows.trip({.entries = 0});
    // A second trip on another date; its entry and mix must not show in the first trip's listing.
    const qint64 other = rows.trip({.date = QStringLiteral("20260103"), .entries = 0});
    rows.entry({.trip = trip, .name = QStringLiteral("Zoe"), .group = 1});
    const qint64 mixed =
        rows.entry({.trip = trip, .name = QStringLiteral("Öztürk"), .tanks = 3, .group = 1});
    // Ann's tanks and group are stored as Null, not as values.
    rows.entry({.trip = trip,
                .name = QStringLiteral("Ann"),
                .role = QStringLiteral("DM"),
                .tanks = QVariant(),
                .group = QVariant()});
    rows.entry({.trip = trip, .name = QStringLiteral("Bo"), .group = 3});
    // Dee is stored with group 99 explicitly; she should read the same as Ann but not be marked
    // groupEmpty.
    rows.entry({.trip = trip, .name = QStringLiteral("Dee"), .role = QStringLiteral("DM"),
                .group = 99});
    const qint64 elsewhere = rows.entry({.trip = other, .name = QStringLiteral("Cy")});
    // Three mixes for Öztürk on this trip; Cy's one mix on the other trip must not be counted
    // here.
    for (int i = 0; i < 3; ++i) {
        rows.gasMix(mixed, trip);
    }
    rows.gasMix(elsewhere, other);
    // A Null group counts as none, after the entries stored with none, and a Null tank count
    // as 0; names in the locale's order.
    EXPECT_EQ(listed(trip), QStringLiteral("Öztürk/Fun Diver/3/1/3 Zoe/Fun Diver/2/1/0 "
                                           "Bo/Fun Diver/2/3/0 Dee/DM/2/99/0 Ann/DM/0/99/0"));
    QStringList empty;
    // groupEmpty holds only for Ann, whose group is Null. Dee's stored 99 reads as group 99
    // without that mark.
    for (const RosterEntry& e : store.entries(trip)) {
        if (e.groupEmpty) {
            empty << e.name;
        }
    }
    EXPECT_EQ(empty, QStringList{QStringLiteral("Ann")});
    // Cy's roster counts his single mix.
    EXPECT_EQ(listed(other), QStringLiteral("Cy/Fun Diver/2/99/1"));
}

TEST_P(RosterStoreTest, ATripIsFoundByItsTripleAndReadsItsNumberOfDivesAsOneToFour) {
    // Each stored value of the number of dives and what findTrip must read it as. Only 1 to 4 and
    // the text "3" keep their value; everything else reads as 2.
    const struct {
        QVariant stored;
        int read;
    } cases[] = {{1, 1},
                 {4, 4},
                 {3, 3},
                 {0, 2},
                 {5, 2},
                 {7, 2},
                 {-1, 2},
                 {QVariant(), 2},
                 {QStringLiteral("three"), 2},
                 {QStringLiteral("3"), 3},
                 {2.5, 2}};
    int day = 1;
    for (const auto& c : cases) {
        if (GetParam() == SchoolEngine::Server && !serverHolds(c.stored)) {
            continue;  // only an old file's untyped column holds it
        }
        // One trip per case on its own day, e.g. the first case on "20260101" and the second on
        // "20260102". The day-of-month alone tells the trips apart.
        const QString date = QStringLiteral("202601%1").arg(day++, 2, 10, QLatin1Char('0'));
        rows.trip({.date = date, .nodives = c.stored, .entries = 0});
        // Trips are looked up by date, time and type; "AM" and type 1 are what rows.trip stores
        // here.
        const auto trip = store.findTrip(date, QStringLiteral("AM"), 1);
        ASSERT_TRUE(trip.has_value()) << c.stored.toString().toStdString();
        EXPECT_EQ(trip->nodives, c.read) << c.stored.toString().toStdString();
    }
    // Another time or type is another trip.
    EXPECT_FALSE(store.findTrip(QStringLiteral("20260101"), QStringLiteral("PM"), 1));
    EXPECT_FALSE(store.findTrip(QStringLiteral("20260101"), QStringLiteral("AM"), 2));
}

TEST_P(RosterStoreTest, ATripsSitesAreReadWithWhetherTheyAreStillThere) {
    const qint64 reef =
        rows.site(QStringLiteral("Reef"), QStringLiteral("North"), QStringLiteral("Malta"));
    const qint64 gone =
        rows.site(QStringLiteral("Gone"), QStringLiteral("North"), QStringLiteral("Malta"));
    // A trip stores four site ids; -1 means no site for that dive, and reef fills two dives.
    rows.trip({.sites = {reef, gone, -1, reef}, .entries = 0});
    // The deleted site's id stays in the trip, so the read must report it as not found.
    db.exec(QStringLiteral("DELETE FROM dive_sites WHERE id = ?"), {Db::id(gone)});
    const auto trip = store.findTrip(QStringLiteral("20260102"), QStringLiteral("AM"), 1);
    ASSERT_TRUE(trip);
    EXPECT_EQ(trip->sites, (std::array<qint64, 4>{reef, gone, -1, reef}));
    // -1 is also read as not found, and the repeated reef is found each time.
    EXPECT_EQ(trip->siteFound, (std::array<bool, 4>{true, false, false, true}));
}

TEST_P(RosterStoreTest, FindOrCreateMakesOneTripWithTwoDivesAndTheGivenSites) {
    const qint64 reef =
        rows.site(QStringLiteral("Reef"), QStringLiteral("North"), QStringLiteral("Malta"));
    const RosterTrip made = store.findOrCreateTrip(
        QStringLiteral("20261212"), QStringLiteral("Night"), 2, {reef, reef, -1, reef});
    EXPECT_EQ(made.nodives, 2);
    EXPECT_EQ(made.sites, (std::array<qint64, 4>{reef, reef, -1, reef}));
    // The same date, time and type find the trip made above instead of making a second one.
    const RosterTrip again = store.findOrCreateTrip(QStringLiteral("20261212"),
                                                    QStringLiteral("Night"), 2, {-1, -1, -1, -1});
    EXPECT_EQ(again.id, made.id);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM dives")), 1);
}

TEST_P(RosterStoreTest, SavingDetailsWritesOnlyWhatDiffersAndNeverRemakesAGoneTrip) {
    using Kind = RowUpdate::Result::Kind;
    const qint64 a =
        rows.site(QStringLiteral("A"), QStringLiteral("North"), QStringLiteral("Malta"));
    const qint64 b =
        rows.site(QStringLiteral("B"), QStringLiteral("North"), QStringLiteral("Malta"));
    // The number of dives is stored as the text "2", which reads as 2.
    rows.trip({.nodives = QStringLiteral("2"), .sites = {a, a, a, a}, .entries = 0});
    const RosterTrip stored = *store.findTrip(QStringLiteral("20260102"), QStringLiteral("AM"), 1);
    const int before = changes();
    // Saving values equal to what was read writes nothing, even though the stored text differs
    // from the integer saved.
    EXPECT_EQ(store.saveDetails(stored, 2, {a, a, a, a}).kind, Kind::Unchanged);
    EXPECT_EQ(changes(), before) << "saved unchanged, nothing is written";
    EXPECT_EQ(store.saveDetails(stored, 3, {a, b, a, a}).kind, Kind::Written);
    const RosterTrip saved = *store.findTrip(QStringLiteral("20260102"), QStringLiteral("AM"), 1);
    EXPECT_EQ(saved.nodives, 3);
    EXPECT_EQ(saved.sites, (std::array<qint64, 4>{a, b, a, a}));
    // Removes the trip under the store; the save must report Gone and insert no row.
    db.exec(QStringLiteral("DELETE FROM dives"));
    EXPECT_EQ(store.saveDetails(saved, 4, {b, b, b, b}).kind, Kind::Gone);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM dives")), 0);
}

TEST_P(RosterStoreTest, RemovingAnEntryTakesItsDetailsMixesAndAllocationsOrNothing) {
    const qint64 trip = rows.trip({.entries = 0});
    const qint64 entry = rows.entry({.trip = trip});
    const qint64 keep = rows.entry({.trip = trip, .name = QStringLiteral("Bo")});
    // Both entries get a logged dive, a gas mix and an allocation, so each of the four tables
    // starts with two rows.
    for (qint64 e : {entry, keep}) {
        rows.logAnotherDive(e, 1);
        rows.gasMix(e, trip);
        rows.allocation(e, rows.stockItem(), trip);
    }
    const char* const tables[] = {"triplist", "triplist_dive_details", "triplist_gasmixes",
                                  "triplist_equipment"};
    // Row counts of the four tables in order, joined by spaces, e.g. "2 2 2 2".
    auto counts = [&] {
        QStringList out;
        for (const char* t : tables) {
            out << QString::number(
                count(QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)));
        }
        return out.join(QLatin1Char(' '));
    };
    // Deleting the entry row itself fails. The check below passes only if every other delete in
    // the removal is undone with it.
    failOn("DELETE", "triplist");
    EXPECT_THROW(store.removeEntry(entry), DbError);
    EXPECT_EQ(counts(), QStringLiteral("2 2 2 2")) << "a failure midway leaves every row";
    // The trigger must go before the real removal, or it would fail the same way.
    TestSchool::dropTrigger(db, "test_failure");
    store.removeEntry(entry);
    // Only Bo's rows are left in each table, and his roster line is unchanged.
    EXPECT_EQ(counts(), QStringLiteral("1 1 1 1"));
    EXPECT_EQ(listed(trip), QStringLiteral("Bo/Fun Diver/2/99/1"));
}

TEST_P(RosterStoreTest, StaffGoOnUnderTheirTypesTripRoleAndOnlyStaffOnStaffAreOffered) {
    const qint64 trip = rows.trip({.entries = 0});
    const qint64 ivo = rows.staff({.first = QStringLiteral("Ivo"), .last = QStringLiteral("Tran")});
    rows.staff({.first = QStringLiteral("Al"), .last = QStringLiteral("Away"), .onStaff = false});
    rows.staff({.first = QStringLiteral("Éva"), .last = QStringLiteral("Ábel")});
    QStringList names;
    // Staff of type 1 who are on staff are offered as "Last, First" in locale order. Al, who is
    // off staff, is left out.
    for (const Choice& c : store.staffOfType(1)) {
        names << c.text;
    }
    EXPECT_EQ(names.join(QLatin1Char('|')), QStringLiteral("Ábel, Éva|Tran, Ivo"));

    const auto added = store.addStaff(trip, ivo, 1);
    ASSERT_TRUE(added);
    // The new row holds the member's "First Last" as name and the type's trip role "Instructor".
    // It holds the member's id, -1 for no customer and 99 for no group.
    QSqlQuery q = db.query(QStringLiteral("SELECT name, role, tanks, staff_id, diver_id, "
                                          "\"group\" FROM triplist WHERE id = ?"),
                           {Db::id(*added)});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Ivo Tran"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Instructor"));
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_EQ(q.value(3).toLongLong(), ivo);
    EXPECT_EQ(q.value(4).toInt(), -1);
    EXPECT_EQ(q.value(5).toInt(), 99);

    // A staff type without a trip role, and a member no longer stored, add nothing.
    const qint64 shop = db.insert(QStringLiteral("INSERT INTO staff_types (type) VALUES ('Desk')"));
    const qint64 desk = rows.staff({.first = QStringLiteral("Di"), .type = shop});
    EXPECT_FALSE(store.addStaff(trip, desk, 2));
    // An id with no stored staff member also adds nothing.
    EXPECT_FALSE(store.addStaff(trip, 9999, 2));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM triplist")), 1);
}

TEST_P(RosterStoreTest, ACustomerKnownByIdAloneGoesOnUnderTheStoredName) {
    const qint64 trip = rows.trip({.entries = 0});
    const qint64 ana =
        rows.customer({.first = QStringLiteral("Ana"), .last = QStringLiteral("O'Neil")});
    // Only the customer's id is given; the name comes from the customer row.
    const auto added = store.addStoredCustomer(trip, ana, 3, QStringLiteral("Student"));
    ASSERT_TRUE(added);
    const auto entries = store.entries(trip);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QStringLiteral("Ana O'Neil"));
    EXPECT_EQ(entries[0].diverId, ana);
    EXPECT_EQ(entries[0].tanks, 3);
    // An unknown customer id returns nothing and adds no entry.
    EXPECT_FALSE(store.addStoredCustomer(trip, 4242, 3, QStringLiteral("Student")));
    EXPECT_EQ(store.entries(trip).size(), 1u);
}

TEST_P(RosterStoreTest, EditsWriteOnlyAChangedValueAndSayWhenTheEntryIsGone) {
    const qint64 trip = rows.trip({.entries = 0});
    const qint64 entry = rows.entry({.trip = trip, .role = QStringLiteral("Student")});
    int before = changes();
    // Each setter returns true while the entry exists, and writes only when the value differs from
    // what is stored.
    EXPECT_TRUE(store.setRole(entry, QStringLiteral("Student")));
    EXPECT_TRUE(store.setTanks(entry, 2));
    EXPECT_TRUE(store.setGroup(entry, 99));
    EXPECT_EQ(changes(), before);
    // A change of case alone is a change.
    EXPECT_TRUE(store.setRole(entry, QStringLiteral("STUDENT")));
    EXPECT_TRUE(store.setTanks(entry, 12));
    EXPECT_TRUE(store.setGroup(entry, 4));
    // Exactly one write per changed field.
    EXPECT_EQ(changes(), before + 3);
    EXPECT_EQ(listed(trip), QStringLiteral("Ana Kim/STUDENT/12/4/0"));
    // With the entry gone the setters return false.
    db.exec(QStringLiteral("DELETE FROM triplist"));
    EXPECT_FALSE(store.setRole(entry, QStringLiteral("DM")));
    EXPECT_FALSE(store.setGroup(entry, 1));
}

TEST_P(RosterStoreTest, AnEntrysLinksSayWhetherTheRecordsAreStillStored) {
    const qint64 trip = rows.trip({.entries = 0});
    const qint64 ana = rows.customer();
    const qint64 ivo = rows.staff();
    const qint64 customer = rows.entry({.trip = trip, .customer = ana});
    const qint64 staff = rows.entry({.trip = trip, .staffMember = ivo});
    // An entry pointing at customer 777, which is not stored.
    const qint64 lost = rows.entry({.trip = trip, .customer = 777});
    EntryLink l = store.link(customer);
    // A link with no staff member reads -1 as the staff id, and one with no customer reads -1 as
    // the customer id.
    EXPECT_TRUE(l.entryFound && l.customerStored && l.customerId == ana && l.staffId == -1);
    l = store.link(staff);
    EXPECT_TRUE(l.staffStored && l.staffId == ivo && l.customerId == -1);
    l = store.link(lost);
    // The entry is found and keeps the customer id even though no such customer is stored.
    EXPECT_TRUE(l.entryFound && l.customerId == 777 && !l.customerStored);
    // An unknown entry id reads as not found.
    EXPECT_FALSE(store.link(9999).entryFound);
}

TEST_P(RosterStoreTest, TheSiteCatalogueCascadesCountriesAreasAndSitesIgnoringCase) {
    // Clears the school's own sites so the catalogue holds only the four below.
    db.exec(QStringLiteral("DELETE FROM dive_sites"));
    // "malta"/"north" and "Malta"/"North" differ only in case and must fall under one country and
    // one area.
    const qint64 wreck =
        rows.site(QStringLiteral("Wreck"), QStringLiteral("north"), QStringLiteral("malta"));
    const qint64 arch =
        rows.site(QStringLiteral("Arch"), QStringLiteral("North"), QStringLiteral("Malta"));
    rows.site(QStringLiteral("Reef"), QStringLiteral("Süd"), QStringLiteral("Ägypten"));
    rows.site(QStringLiteral("Cave"), QStringLiteral("East"), QStringLiteral("Malta"));
    const SiteCatalogue catalogue = store.siteCatalogue();
    ASSERT_EQ(catalogue.countries().size(), 2);
    // Two countries in locale order, with Ägypten first.
    EXPECT_EQ(catalogue.countries()[0], QStringLiteral("Ägypten"));
    EXPECT_EQ(catalogue.areas(QStringLiteral("MALTA")).size(), 2);
    // Malta's areas, looked up in any case, are East and North, in that order.
    EXPECT_EQ(catalogue.areas(QStringLiteral("Malta"))[0], QStringLiteral("East"));
    const auto sites = catalogue.sites(QStringLiteral("Malta"), QStringLiteral("NORTH"));
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].value, arch);
    // North's sites come in name order: Arch, then Wreck.
    EXPECT_EQ(sites[1].value, wreck);
    ASSERT_TRUE(catalogue.find(wreck));
    EXPECT_FALSE(catalogue.find(9999));
    // firstSite is the first site of the first area of the first country, here Reef.
    EXPECT_EQ(catalogue.find(catalogue.firstSite())->name, QStringLiteral("Reef"));
}

}  // namespace

namespace {

// Another desk, on a connection of its own, writes to a trip or an entry between this desk's
// read and its save.
class RosterTwoDesks : public RosterStoreTest {
protected:
    // A second Database on the same school location and engine, opened as its own connection so
    // its writes come from outside this desk's store.
    Database desk{school.where(), GetParam() == SchoolEngine::Server ? Database::Engine::Server
                                                                     : Database::Engine::File};
    Db other = desk.open();
    // Runs an UPDATE on the other connection; elsewhere("dives", "nodives = 4", pm) runs "UPDATE
    // dives SET nodives = 4 WHERE id = ?" on pm.
    void elsewhere(const char* table, const char* set, qint64 id) {
        other.exec(QStringLiteral("UPDATE %1 SET %2 WHERE id = ?")
                       .arg(QLatin1String(table), QLatin1String(set)),
                   {Db::id(id)});
    }
};

DIVIZE_ON_BOTH_ENGINES(RosterTwoDesks);

TEST_P(RosterTwoDesks, ATripSaveNeverOverwritesWhatAnotherDeskChangedAndMergesTheRest) {
    using Kind = RowUpdate::Result::Kind;
    const qint64 a =
        rows.site(QStringLiteral("A"), QStringLiteral("North"), QStringLiteral("Malta"));
    const qint64 b =
        rows.site(QStringLiteral("B"), QStringLiteral("North"), QStringLiteral("Malta"));
    const qint64 c =
        rows.site(QStringLiteral("C"), QStringLiteral("North"), QStringLiteral("Malta"));
    const qint64 am = rows.trip({.sites = {a, a, -1, -1}, .entries = 0});
    const qint64 pm = rows.trip({.time = QStringLiteral("PM"), .sites = {a, a, -1, -1},
                                 .entries = 0});
    // Stored with no number of dives, which reads as 2.
    rows.trip({.time = QStringLiteral("Night"), .nodives = QVariant(), .entries = 0});
    const auto trip = [this](const char* time) {
        return *store.findTrip(QStringLiteral("20260102"), QLatin1String(time), 1);
    };
    // Formats a trip as "dives:site1,site2,site3,site4" from a fresh read.
    const auto shown = [&trip](const char* time) {
        const RosterTrip t = trip(time);
        return QStringLiteral("%1:%2,%3,%4,%5")
            .arg(t.nodives)
            .arg(t.sites[0])
            .arg(t.sites[1])
            .arg(t.sites[2])
            .arg(t.sites[3]);
    };
    // Snapshot of the AM trip, to show a PM save never touches it.
    const QString amBefore = shown("AM");

    // The same site: refused, named, with what it holds now; nothing written, the other trip
    // left alone.
    RosterTrip read = trip("PM");
    // The other desk sets dive 2's site to c after this desk read it as a.
    other.exec(QStringLiteral("UPDATE dives SET divesite2 = ? WHERE id = ?"),
               {Db::id(c), Db::id(pm)});
    // This desk also changes dive 2's site, to b, so the whole save is refused. The number of
    // dives also stays 2, not the 3 asked for.
    RowUpdate::Result r = store.saveDetails(read, 3, {a, b, -1, -1});
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    EXPECT_EQ(r.columns, QList<int>{2});
    // Column index 2 is dive 2's site in the caption list.
    EXPECT_EQ(RosterStore::tripFieldCaptions()[2], QStringLiteral("Dive 2 Site"));
    ASSERT_EQ(r.storedNow.size(), 1);
    EXPECT_EQ(r.storedNow[0].toLongLong(), c);
    EXPECT_EQ(shown("PM"), QStringLiteral("2:%1,%2,-1,-1").arg(a).arg(c));
    EXPECT_EQ(shown("AM"), amBefore);

    // Another detail changed elsewhere is kept beside this desk's change.
    read = trip("PM");
    elsewhere("dives", "nodives = 4", pm);
    // Only the sites differ from what was read. The other desk's 4 is kept beside them, giving
    // 4:b,c.
    EXPECT_EQ(store.saveDetails(read, 2, {b, c, -1, -1}).kind, Kind::Written);
    EXPECT_EQ(shown("PM"), QStringLiteral("4:%1,%2,-1,-1").arg(b).arg(c));

    // None stored is what the window read as 2 dives: no change elsewhere.
    read = trip("Night");
    // The Null read as 2 is saved as 2, so the Null stays stored rather than becoming 2.
    EXPECT_EQ(store.saveDetails(read, 2, {a, -1, -1, -1}).kind, Kind::Written);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT nodives FROM dives WHERE time = 'Night'"))
                    .isNull());
    read = trip("Night");
    // A real change from the read 2 to 3 is written.
    EXPECT_EQ(store.saveDetails(read, 3, {a, -1, -1, -1}).kind, Kind::Written);
    EXPECT_EQ(shown("Night"), QStringLiteral("3:%1,-1,-1,-1").arg(a));

    // Deleted at the other desk: gone, and never made again.
    read = trip("AM");
    other.exec(QStringLiteral("DELETE FROM dives WHERE id = ?"), {Db::id(am)});
    EXPECT_EQ(store.saveDetails(read, 3, {b, b, -1, -1}).kind, Kind::Gone);
    EXPECT_FALSE(store.findTrip(QStringLiteral("20260102"), QStringLiteral("AM"), 1));
    // Only the PM and Night trips remain; the AM save made no new row.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM dives")), 2);
}

TEST_P(RosterTwoDesks, AnEntrySaveNeverOverwritesWhatAnotherDeskChangedAndMergesTheRest) {
    using Kind = RowUpdate::Result::Kind;
    const qint64 trip = rows.trip({.entries = 0});
    const qint64 ana = rows.entry({.trip = trip, .name = QStringLiteral("Ana"), .group = 1});
    const qint64 ben = rows.entry({.trip = trip, .name = QStringLiteral("Ben"), .group = 1});
    // Stored with no tanks and no group at all: read as 0 and no group.
    const qint64 cy = rows.entry({.trip = trip, .name = QStringLiteral("Cy"), .tanks = QVariant(),
                                  .group = QVariant()});
    // Finds the entry with this id in the trip's current roster, or a default entry if it is not
    // there.
    const auto entry = [this, trip](qint64 id) {
        for (const RosterEntry& e : store.entries(trip)) {
            if (e.id == id) {
                return e;
            }
        }
        return RosterEntry{};
    };

    // The same field: refused, named, with what it holds now; nothing written.
    RosterEntry read = entry(ana);
    // The other desk changes Ana's role after this desk read it; this desk changes role and tanks.
    elsewhere("triplist", "role = 'Instructor'", ana);
    RosterEntry edited = read;
    edited.role = QStringLiteral("Student");
    edited.tanks = 3;
    RowUpdate::Result r = store.saveEntry(read, edited);
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    EXPECT_EQ(r.columns, QList<int>{0});
    EXPECT_EQ(RosterStore::entryFieldCaptions()[0], QStringLiteral("Role"));
    EXPECT_EQ(r.storedNow, QVariantList{QStringLiteral("Instructor")});
    // Nothing of this desk's save is written: Ana's tanks stay 2. Ana sorts after Ben within group
    // 1 because of her new role.
    EXPECT_EQ(listed(trip), QStringLiteral("Ben/Fun Diver/2/1/0 Ana/Instructor/2/1/0 "
                                           "Cy/Fun Diver/0/99/0"));

    // A change of case elsewhere is a change too.
    read = entry(ben);
    // "Fun Diver" to "FUN DIVER" differs only in case but still counts as changed elsewhere.
    elsewhere("triplist", "role = 'FUN DIVER'", ben);
    edited = read;
    edited.role = QStringLiteral("Guide");
    EXPECT_EQ(store.saveEntry(read, edited).kind, Kind::ChangedElsewhere);

    // Another field changed elsewhere is kept beside this desk's change.
    read = entry(ben);
    // The other desk changes Ben's group while this desk changes only his tanks; both are kept.
    elsewhere("triplist", "\"group\" = 2", ben);
    edited = read;
    edited.tanks = 4;
    EXPECT_EQ(store.saveEntry(read, edited).kind, Kind::Written);
    // None stored is what was read: a change of another field is no conflict, and the none
    // is kept.
    read = entry(cy);
    edited = read;
    edited.role = QStringLiteral("DM");
    // Cy's Null tanks and group read as 0 and no group. Saving them back unchanged keeps both Null
    // while the role is written.
    EXPECT_EQ(store.saveEntry(read, edited).kind, Kind::Written);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT count(*) FROM triplist WHERE id = ? AND tanks "
                                         "IS NULL AND \"group\" IS NULL"),
                          {Db::id(cy)})
                    .toInt() == 1);
    edited = entry(cy);
    edited.tanks = 1;
    edited.group = 3;
    // Real values over the Nulls are written, giving Cy/DM/1/3.
    EXPECT_EQ(store.saveEntry(entry(cy), edited).kind, Kind::Written);
    EXPECT_EQ(listed(trip), QStringLiteral("Ana/Instructor/2/1/0 Ben/FUN DIVER/4/2/0 "
                                           "Cy/DM/1/3/0"));

    // Deleted at the other desk: gone, and never made again.
    read = entry(ana);
    other.exec(QStringLiteral("DELETE FROM triplist WHERE id = ?"), {Db::id(ana)});
    edited = read;
    edited.group = 5;
    // Ana's row was deleted elsewhere, so the save reports Gone and does not bring her back.
    EXPECT_EQ(store.saveEntry(read, edited).kind, Kind::Gone);
    EXPECT_EQ(listed(trip), QStringLiteral("Ben/FUN DIVER/4/2/0 Cy/DM/1/3/0"));
}

}  // namespace
