#include <gtest/gtest.h>

#include "support/TestSchool.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <array>
#include <cmath>
#include <map>

#include "dives/UddfExport.h"
#include "store/Database.h"
#include "store/Db.h"
#include "support/QtPrinters.h"
#include "support/SchoolRows.h"

namespace {

// Runs the schema's own validator on a document; gives what it said when it refused.
QString schemaProblems(const QByteArray& document, const QString& folder) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty()) {
        return QStringLiteral("xmllint is missing (scripts/install-deps.sh installs it)");
    }
    const QString file = folder + QStringLiteral("/check.uddf");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(document) != document.size()) {
        return QStringLiteral("cannot write ") + file;
    }
    out.close();
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"),
                         QStringLiteral(DIVIZE_SOURCE_DIR "/tests/dives/uddf_3.2.3.xsd"), file});
    lint.waitForFinished(30000);
    return lint.exitCode() == 0 ? QString()
                                : QString::fromUtf8(lint.readAllStandardError());
}

// The document read back: element paths with their texts (an empty text for an element that
// holds nothing), in order, and the attributes.
struct ReadBack {
    std::multimap<QString, QString> texts;  // "dive/informationafterdive/greatestdepth" -> text
    QStringList all(const QString& path) const {
        QStringList values;
        const auto range = texts.equal_range(path);
        for (auto it = range.first; it != range.second; ++it) {
            values << it->second;
        }
        return values;
    }
};

ReadBack readBack(const QByteArray& document) {
    ReadBack r;
    QXmlStreamReader xml(document);
    QStringList path;
    bool holdsSomething = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            holdsSomething = false;
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                r.texts.emplace(path.join(QLatin1Char('/')) + QStringLiteral("@") +
                                    a.name().toString(),
                                a.value().toString());
            }
        } else if (xml.isEndElement()) {
            if (!holdsSomething) {
                r.texts.emplace(path.join(QLatin1Char('/')), QString());
            }
            path.removeLast();
            holdsSomething = true;
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            r.texts.emplace(path.join(QLatin1Char('/')), xml.text().toString());
            holdsSomething = true;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return r;
}

const QString kDive = QStringLiteral("uddf/profiledata/repetitiongroup/dive");

// The dives that could not be written, as "date key/dive number".
QStringList leftOut(const UddfExport::Result& result) {
    QStringList out;
    for (const UddfExport::LeftOut& d : result.leftOut) {
        out << d.date + QLatin1Char('/') + QString::number(d.number);
    }
    return out;
}

class UddfExportTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    // Ana's log: a morning trip whose first dive is logged in full with its buddies and whose
    // second dive was ticked without times or depth, and a night dive that ends after midnight.
    void SetUp() override {
        SchoolRows rows(db);
        customer = rows.customer({.first = QStringLiteral("Ana"), .last = QStringLiteral("Kim")});
        const qint64 reef = rows.site(QStringLiteral("Blue Hole"));
        db.exec(QStringLiteral("UPDATE dive_sites SET gps = '16.3251 N, 86.5380 W', "
                               "location = 'Utila', country = 'Honduras' WHERE id = ?"),
                {Db::id(reef)});
        const qint64 wreck = rows.site(QStringLiteral("Liberty Wreck"));
        db.exec(QStringLiteral("UPDATE dive_sites SET gps = 'near the jetty' WHERE id = ?"),
                {Db::id(wreck)});
        morning = rows.loggedDive({.date = QStringLiteral("20260102"),
                                   .sites = {reef, wreck, -1, -1},
                                   .customer = customer,
                                   .timeIn = QStringLiteral("10:05"),
                                   .timeOut = QStringLiteral("10:50"),
                                   .maxDepth = 18});
        db.exec(QStringLiteral("UPDATE triplist SET \"group\" = 3 WHERE id = ?"),
                {Db::id(morning.entry)});
        db.exec(QStringLiteral("UPDATE triplist_dive_details SET air_in = 200, air_out = 50.5 "
                               "WHERE id = ?"),
                {Db::id(morning.details)});
        // Her group 3: a customer and a staff member whose names have more than two words, a
        // walk-in known only by the name typed, a customer since deleted, and Ana herself put on
        // the roster twice; group 4 is not hers.
        wouter = rows.customer({.first = QStringLiteral("Wouter"),
                                .last = QStringLiteral("van den Berg")});
        const qint64 jan =
            rows.staff({.first = QStringLiteral("Jan"), .last = QStringLiteral("de Vries")});
        db.exec(QStringLiteral("INSERT INTO triplist (dive_id, name, \"group\", diver_id, "
                               "staff_id) VALUES "
                               "(?, 'Wouter van den Berg', 3, ?, -1), "
                               "(?, 'Jan de Vries', 3, -1, ?), "
                               "(?, 'Zoë O''Brien & Co', 3, -1, -1), "
                               "(?, 'Old Friend', 3, 9999, -1), "
                               "(?, 'Ana Kim', 3, ?, -1), "
                               "(?, 'Lee Park', 4, -1, -1)"),
                {Db::id(morning.trip), Db::id(wouter), Db::id(morning.trip), Db::id(jan),
                 Db::id(morning.trip), Db::id(morning.trip), Db::id(morning.trip),
                 Db::id(customer), Db::id(morning.trip)});
        db.exec(QStringLiteral("INSERT INTO triplist_gasmixes (triplist_id, dive_id, o2mix, "
                               "n2mix, hemix) VALUES (?, ?, 32, 68, 0)"),
                {Db::id(morning.entry), Db::id(morning.trip)});
        rows.logAnotherDive(morning.entry, 2, {}, {}, QVariant());
        night = rows.loggedDive({.date = QStringLiteral("20260103"),
                                 .time = QStringLiteral("Night"),
                                 .sites = {wreck, -1, -1, -1},
                                 .customer = customer,
                                 .timeIn = QStringLiteral("23:40"),
                                 .timeOut = QStringLiteral("00:25"),
                                 .maxDepth = 60});
        db.exec(QStringLiteral("UPDATE triplist_dive_details SET air_in = 210, air_out = 70 "
                               "WHERE id = ?"),
                {Db::id(night.details)});
        // Wouter again, under another shown name: still the one buddy.
        db.exec(QStringLiteral("UPDATE triplist SET \"group\" = 5 WHERE id = ?"),
                {Db::id(night.entry)});
        db.exec(QStringLiteral("INSERT INTO triplist (dive_id, name, \"group\", diver_id) "
                               "VALUES (?, 'Wouter vd Berg', 5, ?)"),
                {Db::id(night.trip), Db::id(wouter)});
    }
    UddfExport::Result write(bool imperial, qint64 person = -1) {
        UddfExport::Options o;
        o.imperial = imperial;
        o.now = QDateTime(QDate(2026, 12, 13), QTime(9, 30));
        o.version = QStringLiteral("1.0.3");
        return UddfExport::write(db, UddfExport::Whose::Customer, person < 0 ? customer : person,
                                 o);
    }
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    qint64 customer = -1;
    qint64 wouter = -1;
    SchoolRows::Dive morning{};
    SchoolRows::Dive night{};
};

DIVIZE_ON_BOTH_ENGINES(UddfExportTest);

// The same stored numbers are bar and metres in a metric school and psi and feet in an imperial
// one; the file holds pascal and metres either way.
TEST_P(UddfExportTest, PressuresAndDepthsAreWrittenInSiUnitsFromEitherSchool) {
    const struct {
        bool imperial;
        double airIn;
        double airOut;
        int depth;
        QStringList begin;   // the morning dive's, then the night dive's (210 and 70 stored)
        QStringList end;
        QStringList depths;  // the night dive's 60 stored
    } cases[] = {
        {false, 200, 50.5, 18, {"20000000", "21000000"}, {"5050000", "7000000"}, {"18", "60"}},
        {true, 3000, 725, 60, {"20684271.88", "1447899.032"}, {"4998699.038", "482633.0105"},
         {"18.288", "18.288"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imperial ? "imperial" : "metric");
        db.exec(QStringLiteral("UPDATE triplist_dive_details SET air_in = ?, air_out = ?, "
                               "max_depth = ? WHERE id = ?"),
                {c.airIn, c.airOut, c.depth, Db::id(morning.details)});
        const UddfExport::Result result = write(c.imperial);
        EXPECT_EQ(schemaProblems(result.document, dir.path()), QString());
        const ReadBack r = readBack(result.document);
        EXPECT_EQ(r.all(kDive + QStringLiteral("/tankdata/tankpressurebegin")), c.begin);
        EXPECT_EQ(r.all(kDive + QStringLiteral("/tankdata/tankpressureend")), c.end);
        EXPECT_EQ(r.all(kDive + QStringLiteral("/informationafterdive/greatestdepth")), c.depths);
        // Durations in seconds: 45 minutes, and 45 minutes on past midnight.
        EXPECT_EQ(r.all(kDive + QStringLiteral("/informationafterdive/diveduration")),
                  (QStringList{"2700", "2700"}));
    }
}

TEST_P(UddfExportTest, GasSitesAndBuddiesAreDefinedOnceAndReferredTo) {
    const UddfExport::Result result = write(false);
    EXPECT_EQ(schemaProblems(result.document, dir.path()), QString());
    EXPECT_EQ(result.dives, 2);
    EXPECT_EQ(leftOut(result), QStringList{QStringLiteral("20260102/2")});
    const ReadBack r = readBack(result.document);
    EXPECT_EQ(r.all(QStringLiteral("uddf/diver/owner/personal/firstname")),
              QStringList{QStringLiteral("Ana")});
    // The nitrox mix of the morning, and air at night.
    EXPECT_EQ(r.all(QStringLiteral("uddf/gasdefinitions/mix/name")),
              (QStringList{"air", "EAN32"}));
    EXPECT_EQ(r.all(QStringLiteral("uddf/gasdefinitions/mix/o2")), (QStringList{"0.21", "0.32"}));
    EXPECT_EQ(r.all(kDive + QStringLiteral("/tankdata/link@ref")),
              (QStringList{"mix-32-0", "air"}));
    // Each site with its place; the position as the school types it, and none from a text
    // that is no position.
    EXPECT_EQ(r.all(QStringLiteral("uddf/divesite/site/name")),
              (QStringList{"Blue Hole", "Liberty Wreck"}));
    EXPECT_EQ(r.all(QStringLiteral("uddf/divesite/site/geography/location")),
              (QStringList{"Utila", "North Reef"}));
    EXPECT_EQ(r.all(QStringLiteral("uddf/divesite/site/geography/latitude")),
              QStringList{QStringLiteral("16.3251")});
    EXPECT_EQ(r.all(QStringLiteral("uddf/divesite/site/geography/longitude")),
              QStringList{QStringLiteral("-86.538")});
    EXPECT_EQ(r.all(QStringLiteral("uddf/divesite/site/geography/address/country")),
              (QStringList{"Honduras", "Malta"}));
    // Her buddies by their stored names, each once; the walk-in and the deleted customer by the
    // name on the roster, with quotes and ampersands read back as typed.
    EXPECT_EQ(r.all(QStringLiteral("uddf/diver/buddy/personal/firstname")),
              (QStringList{"Wouter", "Jan", "Zoë O'Brien & Co", "Old Friend"}));
    EXPECT_EQ(r.all(QStringLiteral("uddf/diver/buddy/personal/lastname")),
              (QStringList{"van den Berg", "de Vries", "", ""}));
    const QStringList links = r.all(kDive + QStringLiteral("/informationbeforedive/link@ref"));
    EXPECT_EQ(links, (QStringList{"site-1", "buddy-1", "buddy-2", "buddy-3", "buddy-4",
                                  "site-2", "buddy-1"}));
}

// Eli's log holds dives that lack a value the file must give for every dive (a time in or out,
// a depth, a date) and dives without air; two trips on one day were entered afternoon first.
class UddfUnknownValues : public UddfExportTest {
protected:
    void SetUp() override {
        UddfExportTest::SetUp();
        SchoolRows rows(db);
        eli = rows.customer({.first = QStringLiteral("Eli"), .last = QStringLiteral("Moss")});
        const qint64 shoal = rows.site(QStringLiteral("Shoal"));
        const qint64 cave = rows.site(QStringLiteral("Cave"));
        const auto afternoon = rows.loggedDive({.date = QStringLiteral("20260105"),
                                                .time = QStringLiteral("PM"),
                                                .sites = {shoal, -1, -1, -1},
                                                .customer = eli,
                                                .timeIn = QStringLiteral("14:10"),
                                                .timeOut = QStringLiteral("14:55"),
                                                .maxDepth = 12});
        air(afternoon.details, 200, 60);
        const auto early = rows.loggedDive({.date = QStringLiteral("20260105"),
                                            .sites = {shoal, shoal, cave, cave},
                                            .customer = eli,
                                            .timeIn = QStringLiteral("09:00"),
                                            .timeOut = QStringLiteral("09:40"),
                                            .maxDepth = 20});
        air(early.details, 0, 50);
        air(rows.logAnotherDive(early.entry, 2, QStringLiteral("11:30"),
                                QStringLiteral("12:10"), 15),
            190, 0);
        rows.logAnotherDive(early.entry, 3, {}, {}, 10);
        rows.logAnotherDive(early.entry, 4, QStringLiteral("13:00"), {}, 8);
        const auto next = rows.loggedDive({.date = QStringLiteral("20260106"),
                                           .sites = {cave, cave, -1, -1},
                                           .customer = eli,
                                           .timeIn = QStringLiteral("08:00"),
                                           .timeOut = QStringLiteral("08:45"),
                                           .maxDepth = 0});
        rows.logAnotherDive(next.entry, 2, QStringLiteral("  :  "), QStringLiteral("  :  "), 9);
        rows.loggedDive({.date = QString(), .sites = {cave, -1, -1, -1}, .customer = eli});
        // Two morning trips of one day, the later one entered first.
        rows.loggedDive({.date = QStringLiteral("20260107"),
                         .tripType = 2,
                         .sites = {shoal, -1, -1, -1},
                         .customer = eli,
                         .timeIn = QStringLiteral("10:30"),
                         .timeOut = QStringLiteral("11:10"),
                         .maxDepth = 14});
        rows.loggedDive({.date = QStringLiteral("20260107"),
                         .sites = {shoal, -1, -1, -1},
                         .customer = eli,
                         .timeIn = QStringLiteral("7:30"),
                         .timeOut = QStringLiteral("8:10"),
                         .maxDepth = 9});
    }
    void air(qint64 details, double in, double out) {
        db.exec(QStringLiteral("UPDATE triplist_dive_details SET air_in = ?, air_out = ? "
                               "WHERE id = ?"),
                {in, out, Db::id(details)});
    }
    qint64 eli = -1;
};

DIVIZE_ON_BOTH_ENGINES(UddfUnknownValues);

TEST_P(UddfUnknownValues, AValueNotLoggedIsLeftOutNeverWrittenAsNaNOrMidnight) {
    const UddfExport::Result result = write(false, eli);
    EXPECT_EQ(schemaProblems(result.document, dir.path()), QString());
    EXPECT_EQ(result.dives, 5);
    // Without a time in, a time out, a depth or a date the file cannot hold a dive; these are
    // named instead, in the order of the log.
    EXPECT_EQ(leftOut(result), (QStringList{"/1", "20260105/3", "20260105/4", "20260106/1",
                                            "20260106/2"}));
    EXPECT_FALSE(result.document.contains("NaN"));
    EXPECT_FALSE(result.document.contains("T00:00:00"));
    const ReadBack r = readBack(result.document);
    // A day's trips in the order they were dived, whichever was entered first.
    EXPECT_EQ(r.all(kDive + QStringLiteral("/informationbeforedive/datetime")),
              (QStringList{"2026-01-05T09:00:00", "2026-01-05T11:30:00", "2026-01-05T14:10:00",
                           "2026-01-07T07:30:00", "2026-01-07T10:30:00"}));
    // The afternoon dive is the fifth of its day: the morning's third and fourth were dived,
    // though they cannot be written.
    EXPECT_EQ(r.all(kDive + QStringLiteral("/informationbeforedive/divenumberofday")),
              (QStringList{"1", "2", "5", "1", "2"}));
    EXPECT_EQ(r.all(kDive + QStringLiteral("/informationafterdive/greatestdepth")),
              (QStringList{"20", "15", "12", "9", "14"}));
    EXPECT_EQ(r.all(kDive + QStringLiteral("/informationafterdive/diveduration")),
              (QStringList{"2400", "2400", "2700", "2400", "2400"}));
    // Only an end pressure at nine: no tank at all, as a tank needs its start pressure; no end
    // pressure at half past eleven.
    EXPECT_EQ(r.all(kDive + QStringLiteral("/tankdata/tankpressurebegin")),
              (QStringList{"19000000", "20000000"}));
    EXPECT_EQ(r.all(kDive + QStringLiteral("/tankdata/tankpressureend")),
              QStringList{QStringLiteral("6000000")});
    // Only the site a written dive refers to.
    EXPECT_EQ(r.all(QStringLiteral("uddf/divesite/site/name")), QStringList{"Shoal"});
}

TEST_P(UddfExportTest, AStaffMembersAgencyNumbersAreCertifications) {
    SchoolRows rows(db);
    const qint64 ivo = rows.staff({.first = QStringLiteral("Ivo"), .last = QStringLiteral("Ćirić")});
    rows.staffAgency(ivo, rows.agency(QStringLiteral("Reef Academy")), QStringLiteral("RA-7<8>"));
    rows.staffAgency(ivo, rows.agency(QStringLiteral("Tide & Co")), QString());
    rows.loggedDive({.customer = -1, .staffMember = ivo, .name = QStringLiteral("Ivo Ćirić")});
    UddfExport::Options o;
    o.now = QDateTime(QDate(2026, 12, 13), QTime(9, 30));
    const UddfExport::Result result = UddfExport::write(db, UddfExport::Whose::Staff, ivo, o);
    EXPECT_EQ(result.dives, 1);
    EXPECT_EQ(schemaProblems(result.document, dir.path()), QString());
    const ReadBack r = readBack(result.document);
    EXPECT_EQ(r.all(QStringLiteral("uddf/diver/owner/personal/lastname")),
              QStringList{QStringLiteral("Ćirić")});
    const QString certification = QStringLiteral("uddf/diver/owner/education/certification");
    EXPECT_EQ(r.all(certification + QStringLiteral("/organization")),
              (QStringList{"Reef Academy", "Tide & Co"}));
    EXPECT_EQ(r.all(certification + QStringLiteral("/certificatenumber")),
              QStringList{QStringLiteral("RA-7<8>")});
    EXPECT_EQ(r.all(certification + QStringLiteral("/level")),
              (QStringList{"Instructor", "Instructor"}));
}

TEST_P(UddfExportTest, EachDiveOfAFourDiveTripRefersToItsOwnSite) {
    SchoolRows rows(db);
    const qint64 diver = rows.customer({.first = QStringLiteral("Eli")});
    const std::array<qint64, 4> sites{rows.site(QStringLiteral("One")),
                                      rows.site(QStringLiteral("Two")),
                                      rows.site(QStringLiteral("Three")),
                                      rows.site(QStringLiteral("Four"))};
    const auto first = rows.loggedDive({.sites = sites, .customer = diver});
    db.exec(QStringLiteral("UPDATE dives SET nodives = 4 WHERE id = ?"), {Db::id(first.trip)});
    for (int n = 2; n <= 4; ++n) {
        rows.logAnotherDive(first.entry, n, QStringLiteral("12:00"), QStringLiteral("12:30"), 10);
    }
    const UddfExport::Result result = UddfExport::write(db, UddfExport::Whose::Customer, diver, {});
    ASSERT_EQ(result.dives, 4);
    const ReadBack r = readBack(result.document);
    QMap<QString, QString> names;  // site id -> name, in the order the sites are defined
    const QStringList ids = r.all(QStringLiteral("uddf/divesite/site@id"));
    const QStringList defined = r.all(QStringLiteral("uddf/divesite/site/name"));
    ASSERT_EQ(ids.size(), defined.size());
    for (int i = 0; i < ids.size(); ++i) {
        names[ids[i]] = defined[i];
    }
    QStringList visited;
    for (const QString& link : r.all(kDive + QStringLiteral("/informationbeforedive/link@ref"))) {
        if (names.contains(link)) {
            visited << names[link];
        }
    }
    EXPECT_EQ(visited, (QStringList{"One", "Two", "Three", "Four"}));
}

TEST_P(UddfExportTest, NoLoggedDiveMakesNoDocument) {
    SchoolRows rows(db);
    const qint64 nobody = rows.customer({.first = QStringLiteral("Bo")});
    EXPECT_EQ(UddfExport::write(db, UddfExport::Whose::Customer, nobody, {}).dives, 0);
}

}  // namespace
