/*
 * Tests SiteStore directly against a database on both engines. It covers the log of dives at a
 * site, the ordered country, area and site lists, deleting a site onto a replacement, partial
 * saves and conflict detection, and photo and map storage. Each test gets a TestSchool for the
 * engine parameter and one Db opened on it. SchoolRows seeds rows and SiteStore reads and writes
 * through that same Db. The members are initialised in declaration order, so school, database, db,
 * rows and store must stay in that order.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "sites/SiteStore.h"
#include "store/Database.h"
#include "support/TestSchool.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/SchoolRows.h"

namespace {

class SiteStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    // Seeds a site with the given name and default area and country, and returns the new row's id.
    qint64 site(const char* name, const char* area = "North Reef", const char* country = "Malta") {
        return rows.site(QString::fromUtf8(name), QString::fromUtf8(area),
                         QString::fromUtf8(country));
    }
    // Keeps only each choice's text, in the order given, so list orders can be compared directly.
    static QStringList names(const std::vector<Choice>& choices) {
        QStringList list;
        for (const Choice& c : choices) {
            list << c.text;
        }
        return list;
    }
    // Every column of every row of a table, for comparing before and after.
    QList<QVariantList> table(const char* name) {
        QList<QVariantList> all;
        // Sorting by id makes before and after snapshots comparable row by row.
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(name) +
                               QStringLiteral(" ORDER BY id"));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i) {
                row << q.value(i);
            }
            all << row;
        }
        return all;
    }
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    SchoolRows rows{db};
    SiteStore store{db};
};

DIVIZE_ON_BOTH_ENGINES(SiteStoreTest);

// Each trip lists the dive numbers expected at site s. A site column beyond the trip's number of
// dives is not dived, and a trip with no entries lists nothing. A number of dives outside 1–4,
// null or text counts as 2. For example, 20260101 has 7 dives and s in columns 2 and 3, so it
// lists dive 2 only.
TEST_P(SiteStoreTest, TheLogListsEachDiveAtTheSiteUpToTheTripsNumberOfDives) {
    const qint64 s = site("Blue Hole");
    const qint64 x = site("Elsewhere");
    const struct {
        const char* date;
        QVariant nodives;
        std::array<qint64, 4> sites;
        int entries;
        std::vector<int> listed;  // the dive numbers at the site that the list shows
    } trips[] = {
        {"20260105", 2, {s, x, -1, -1}, 3, {1}},
        {"20260110", 3, {x, x, s, -1}, 2, {3}},
        // Dive 3 of a trip of two dives was never dived.
        {"20260112", 2, {x, x, s, -1}, 4, {}},
        // A trip nobody was put on.
        {"20260120", 2, {s, s, -1, -1}, 0, {}},
        // A stored number of dives outside 1 to 4, or none, counts as 2.
        {"20260101", 7, {x, s, s, -1}, 1, {2}},
        {"20260103", QVariant(), {x, s, -1, -1}, 1, {2}},
        {"20260107", QStringLiteral("two"), {s, -1, -1, -1}, 1, {1}},
        {"20260111", 0, {x, x, s, -1}, 1, {}},
        {"20260108", 4, {x, x, x, s}, 2, {4}},
        {"20260109", 1, {s, s, -1, -1}, 1, {1}},
    };
    std::vector<SiteDive> expected;
    size_t held = 0;
    for (const auto& t : trips) {
        if (GetParam() == SchoolEngine::Server && !serverHolds(t.nodives)) {
            continue;  // only an old file's untyped column holds it
        }
        // The expected row count is checked before the rows, so a missing or extra dive shows up
        // plainly.
        held += t.listed.size();
        const qint64 trip = rows.trip({.date = QLatin1String(t.date),
                                       .tripType = 2,
                                       .nodives = t.nodives,
                                       .sites = t.sites,
                                       .entries = t.entries});
        for (int dive : t.listed) {
            expected.push_back({trip, QLatin1String(t.date), QStringLiteral("AM"),
                                QStringLiteral("Shore Dive"), dive, t.entries, 2});
        }
    }
    // By dive number, newest trip first within each.
    std::stable_sort(expected.begin(), expected.end(), [](const SiteDive& a, const SiteDive& b) {
        return a.diveNumber != b.diveNumber ? a.diveNumber < b.diveNumber : a.date > b.date;
    });
    const std::vector<SiteDive> listed = store.dives(s);
    ASSERT_EQ(listed.size(), held);
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed.front().date, QStringLiteral("20260109"));
    // A site with no trips gives an empty list.
    EXPECT_TRUE(store.dives(site("Unvisited")).empty());
}

// The row inserted with only a name has no country and comes first. Malta and MALTA count once, as
// do Türkiye and TÜRKIYE. Which spelling comes back is not fixed, so only lower case is compared.
TEST_P(SiteStoreTest, CountriesAreasAndSitesComeInTheUsersOrderWithApostrophesAndAnyCase) {
    site("Reef`s End", "Bay of St. Paul's", "Côte d'Ivoire");
    site("Ansa", "Bay of St. Paul's", "Côte d'Ivoire");
    site("Zebra Wall", "Cirkewwa", "Malta");
    site("arch", "Cirkewwa", "MALTA");
    site("Blue Hole", "Dwejra", "Malta");
    site("Öz Reef", "Kaş", "Türkiye");
    site("Kale", "KAŞ", "TÜRKIYE");
    db.exec(QStringLiteral("INSERT INTO dive_sites (name) VALUES ('Nowhere')"));

    const QStringList countries = store.countries();
    ASSERT_EQ(countries.size(), 4);
    EXPECT_EQ(countries[0], QString());
    EXPECT_EQ(countries[1], QStringLiteral("Côte d'Ivoire"));
    EXPECT_EQ(countries[2].toLower(), QStringLiteral("malta"));
    EXPECT_EQ(countries[3].toLower(), QStringLiteral("türkiye"));
    EXPECT_EQ(store.areas(QStringLiteral("Côte d'Ivoire")),
              QStringList{QStringLiteral("Bay of St. Paul's")});
    EXPECT_EQ(
        names(store.sites(QStringLiteral("Côte d'Ivoire"), QStringLiteral("Bay of St. Paul's"))),
        (QStringList{QStringLiteral("Ansa"), QStringLiteral("Reef`s End")}));
    EXPECT_EQ(store.areas(QStringLiteral("malta")),
              (QStringList{QStringLiteral("Cirkewwa"), QStringLiteral("Dwejra")}));
    EXPECT_EQ(names(store.sites(QStringLiteral("Malta"), QStringLiteral("cirkewwa"))),
              (QStringList{QStringLiteral("arch"), QStringLiteral("Zebra Wall")}));
    // Kaş and KAŞ are one area holding both Turkish sites.
    EXPECT_EQ(store.areas(QStringLiteral("Türkiye")).size(), 1);
    EXPECT_EQ(store.sites(QStringLiteral("türkiye"), QStringLiteral("kaş")).size(), 2u);
    // A site without country or area is still reached.
    EXPECT_EQ(names(store.sites(QString(), QString())), QStringList{QStringLiteral("Nowhere")});
}

// Passing a site id leaves it out of every list. Leaving out Fiji's only site drops Fiji and its
// area, and leaving out Arch leaves Dwejra with Blue Hole.
TEST_P(SiteStoreTest, TheListsLeaveOutTheSiteBeingDeleted) {
    const qint64 only = site("Only One", "Lonely Bay", "Fiji");
    site("Blue Hole", "Dwejra", "Malta");
    const qint64 arch = site("Arch", "Dwejra", "Malta");
    EXPECT_EQ(store.countries(only), QStringList{QStringLiteral("Malta")});
    EXPECT_TRUE(store.areas(QStringLiteral("Fiji"), only).isEmpty());
    EXPECT_EQ(names(store.sites(QStringLiteral("Malta"), QStringLiteral("Dwejra"), arch)),
              QStringList{QStringLiteral("Blue Hole")});
}

// Sites 1–4 are Filler, 5 is Doomed and 6 is Keeper. The trip {5,6} becomes "6 6 - -" and {6,1,5}
// becomes "6 1 6 -". The trip on sites 1–4 is left alone, and columns seeded with -1 read back as
// null.
TEST_P(SiteStoreTest, DeletingHandsEveryTripToTheReplacementInAllFourColumns) {
    for (int i = 0; i < 4; ++i) {
        site("Filler");
    }
    const qint64 five = site("Doomed");
    ASSERT_EQ(five, 5);
    const qint64 keep = site("Keeper");
    const qint64 first = rows.trip({.sites = {five, keep, -1, -1}});
    const qint64 third = rows.trip({.nodives = 2, .sites = {keep, 1, five, -1}});
    const qint64 other = rows.trip({.sites = {1, 2, 3, 4}});
    const qint64 photo = rows.sitePhoto(five, "bytes");

    EXPECT_TRUE(store.remove(five, keep));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM dives WHERE divesite1 = 5 OR "
                                       "divesite2 = 5 OR divesite3 = 5 OR divesite4 = 5"))
                  .toInt(),
              0);
    const auto sites = [this](qint64 trip) {
        QSqlQuery q = db.query(QStringLiteral("SELECT divesite1, divesite2, divesite3, divesite4 "
                                              "FROM dives WHERE id = ?"),
                               {Db::id(trip)});
        q.next();
        QStringList ids;
        for (int i = 0; i < 4; ++i) {
            ids << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
        }
        return ids.join(QLatin1Char(' '));
    };
    ASSERT_EQ(keep, 6);
    EXPECT_EQ(sites(first), QStringLiteral("6 6 - -"));
    EXPECT_EQ(sites(third), QStringLiteral("6 1 6 -"));
    EXPECT_EQ(sites(other), QStringLiteral("1 2 3 4"));
    // The removed id is no longer found.
    EXPECT_FALSE(store.find(five));
    // The photographs of the site stay where they are.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT dive_sites_id FROM dive_sites_photos WHERE id = ?"),
                        {Db::id(photo)})
                  .toLongLong(),
              five);
    // Gone already: said so, and nothing else changes.
    EXPECT_FALSE(store.remove(five, keep));
}

// The trigger aborts the delete from dive_sites. remove throws DbError, and both tables match
// their snapshots, so the dives already handed to keep are undone with it.
TEST_P(SiteStoreTest, AFailureMidwayThroughADeletionChangesNothing) {
    const qint64 doomed = site("Doomed");
    const qint64 keep = site("Keeper");
    rows.trip({.sites = {doomed, doomed, doomed, doomed}});
    rows.trip({.sites = {keep, doomed, -1, -1}});
    TestSchool::trigger(db,
        QStringLiteral("CREATE TRIGGER no_deleting BEFORE DELETE ON dive_sites BEGIN "
                       "SELECT RAISE(ABORT, 'refused by test'); END"));
    const auto dives = table("dives");
    const auto sites = table("dive_sites");
    EXPECT_THROW(store.remove(doomed, keep), DbError);
    EXPECT_EQ(table("dives"), dives);
    EXPECT_EQ(table("dive_sites"), sites);
}

// Saving a row unchanged writes nothing. Editing gps and ave_vis leaves the text max_depth,
// difficulty 7, the CRLF comments and the null ave_depth as stored. Once the row is gone, update
// returns false.
TEST_P(SiteStoreTest, SavingWritesOnlyTheFieldsThatChanged) {
    const qint64 id = site("Blue Hole");
    // A value the window cannot show is kept as it is: an old file may hold text there.
    const QVariant depth = GetParam() == SchoolEngine::Server ? QVariant(18.5)
                                                              : QVariant(QStringLiteral("18m"));
    db.exec(QStringLiteral("UPDATE dive_sites SET comments = ?, difficulty = 7, max_depth = ? "
                           "WHERE id = ?"),
            {QStringLiteral("Line one\r\nLine two"), depth, Db::id(id)});
    const Site stored = *store.find(id);
    EXPECT_TRUE(stored.ave_depth.isNull());
    const auto before = table("dive_sites");
    EXPECT_TRUE(store.update(stored, stored));
    EXPECT_EQ(table("dive_sites"), before);

    Site edited = stored;
    edited.gps = QStringLiteral("35.9 N, 14.3 E");
    edited.ave_vis = 20;
    EXPECT_TRUE(store.update(stored, edited));
    const Site now = *store.find(id);
    EXPECT_EQ(now.gps, edited.gps);
    EXPECT_EQ(now.ave_vis.toInt(), 20);
    EXPECT_TRUE(now.ave_depth.isNull());
    EXPECT_EQ(now.max_depth, depth);
    EXPECT_EQ(now.difficulty.toInt(), 7);
    EXPECT_EQ(now.comments, QStringLiteral("Line one\r\nLine two"));

    db.exec(QStringLiteral("DELETE FROM dive_sites"));
    EXPECT_FALSE(store.update(now, edited));
}

// The photo seeded with an empty QByteArray and the row inserted with "" both report no bytes. The
// other site's photo is not listed, and deleting one leaves three.
TEST_P(SiteStoreTest, PhotosSayWhichHoldAPictureWithoutReadingThem) {
    const qint64 s = site("Blue Hole");
    const qint64 a = rows.sitePhoto(s, "one");
    const qint64 b = rows.sitePhoto(s, QByteArray());
    db.exec(QStringLiteral("INSERT INTO dive_sites_photos (dive_sites_id, photo) VALUES (?, ?)"),
            {Db::id(s), QByteArray("")});
    const qint64 c = store.addPhoto(s, QStringLiteral("/p/c.png"), "three");
    rows.sitePhoto(site("Other"), "other");
    const std::vector<SitePhoto> photos = store.photos(s);
    ASSERT_EQ(photos.size(), 4u);
    EXPECT_EQ(photos[0], (SitePhoto{a, true}));
    EXPECT_EQ(photos[1], (SitePhoto{b, false}));
    EXPECT_FALSE(photos[2].hasBytes);
    EXPECT_EQ(photos[3], (SitePhoto{c, true}));
    EXPECT_EQ(store.photo(c).bytes, QByteArray("three"));
    EXPECT_EQ(store.photo(c).fileName, QStringLiteral("/p/c.png"));
    store.deletePhoto(b);
    EXPECT_EQ(store.photos(s).size(), 3u);

    // A site starts without a map, and storing one sets hasMap and the map's file name.
    EXPECT_FALSE(store.find(s)->hasMap);
    store.storeMap(s, QStringLiteral("/maps/m.gif"), "map");
    EXPECT_TRUE(store.find(s)->hasMap);
    EXPECT_EQ(store.map(s).bytes, QByteArray("map"));
    EXPECT_EQ(store.find(s)->mapfilename, QStringLiteral("/maps/m.gif"));
}

}  // namespace

namespace {

// The row is changed behind the store after stored was read. A save that also changes comments is
// refused as ChangedElsewhere, naming Comments only, and none of it is written. The second save
// still passes the old snapshot, but its comments and difficulty now match the row, so neither
// counts as a conflict.
TEST_P(SiteStoreTest, ASaveNeverOverwritesWhatAnotherDeskChanged) {
    using Kind = RowUpdate::Result::Kind;
    const qint64 id = site("Blue Hole");
    site("Arch");
    const Site stored = *store.find(id);
    db.exec(QStringLiteral("UPDATE dive_sites SET comments = 'Strong current', difficulty = 4 "
                           "WHERE id = ?"),
            {Db::id(id)});
    Site edited = stored;
    edited.comments = QStringLiteral("Calm");
    edited.gps = QStringLiteral("35.9 N, 14.3 E");
    const RowUpdate::Result r = store.save(stored, edited);
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    ASSERT_EQ(r.columns.size(), 1);
    // r.columns holds indexes into fieldCaptions.
    EXPECT_EQ(SiteStore::fieldCaptions()[r.columns[0]], QStringLiteral("Comments"));
    EXPECT_TRUE(store.find(id)->gps.isEmpty()) << "nothing of the save was written";
    edited = *store.find(id);
    edited.gps = QStringLiteral("35.9 N, 14.3 E");
    EXPECT_EQ(store.save(stored, edited).kind, Kind::Written)
        << "a field changed elsewhere that this save leaves alone is no conflict";
    EXPECT_EQ(store.find(id)->difficulty.toInt(), 4);
}

}  // namespace
