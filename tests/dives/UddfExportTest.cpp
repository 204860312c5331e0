#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <map>

#include "dives/UddfExport.h"
#include "store/Database.h"
#include "store/Db.h"
#include "support/SchoolRows.h"

namespace {

QString made(const QString& path) {
    Database::create(path);
    return path;
}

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

// The document read back: element paths with their texts, in order, and the attributes.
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
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                r.texts.emplace(path.join(QLatin1Char('/')) + QStringLiteral("@") +
                                    a.name().toString(),
                                a.value().toString());
            }
        } else if (xml.isEndElement()) {
            path.removeLast();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            r.texts.emplace(path.join(QLatin1Char('/')), xml.text().toString());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return r;
}

const QString kDive = QStringLiteral("uddf/profiledata/repetitiongroup/dive");

class UddfExportTest : public ::testing::Test {
protected:
    // A customer with three dives on two trips: a nitrox dive with its buddy, a night dive that
    // ends after midnight, and one logged without times or air.
    void SetUp() override {
        SchoolRows rows(db);
        customer = rows.customer({.first = QStringLiteral("Ana"), .last = QStringLiteral("Kim")});
        const qint64 reef = rows.site(QStringLiteral("Blue Hole"));
        db.exec(QStringLiteral("UPDATE dive_sites SET gps = '-8.2739, 115.5945', "
                               "location = 'Amed', country = 'Indonesia' WHERE id = ?"),
                {Db::id(reef)});
        const qint64 wreck = rows.site(QStringLiteral("Liberty Wreck"));
        db.exec(QStringLiteral("UPDATE dive_sites SET gps = 'near the jetty' WHERE id = ?"),
                {Db::id(wreck)});
        const auto morning = rows.loggedDive({.date = QStringLiteral("20260102"),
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
        // Her buddy in group 3, and someone in another group who is not.
        db.exec(QStringLiteral("INSERT INTO triplist (dive_id, name, \"group\") VALUES "
                               "(?, 'Zoë O''Brien & Co', 3), (?, 'Lee Park', 4)"),
                {Db::id(morning.trip), Db::id(morning.trip)});
        db.exec(QStringLiteral("INSERT INTO triplist_gasmixes (triplist_id, dive_id, o2mix, "
                               "n2mix, hemix) VALUES (?, ?, 32, 68, 0)"),
                {Db::id(morning.entry), Db::id(morning.trip)});
        const qint64 second = rows.logAnotherDive(morning.entry, 2, {}, {}, QVariant());
        Q_UNUSED(second);
        rows.loggedDive({.date = QStringLiteral("20260103"),
                         .time = QStringLiteral("Night"),
                         .sites = {wreck, -1, -1, -1},
                         .customer = customer,
                         .timeIn = QStringLiteral("23:40"),
                         .timeOut = QStringLiteral("00:25"),
                         .maxDepth = 60});
    }
    UddfExport::Result write(bool imperial) {
        UddfExport::Options o;
        o.imperial = imperial;
        o.now = QDateTime(QDate(2026, 12, 13), QTime(9, 30));
        o.version = QStringLiteral("1.0.3");
        return UddfExport::write(db, UddfExport::Whose::Customer, customer, o);
    }
    QTemporaryDir dir;
    Database database{made(dir.filePath(QStringLiteral("vevudivize.mdb")))};
    Db db = database.open();
    qint64 customer = -1;
};

TEST_F(UddfExportTest, ACustomersLogIsValidAndReadsBackInSiUnits) {
    const struct {
        bool imperial;
        double depthOfFirst;  // metres
        double airIn;         // pascal
    } cases[] = {{false, 18, 200 * 100000.0}, {true, 18 * 0.3048, 200 * 6894.757293168}};
    for (const auto& c : cases) {
        const UddfExport::Result result = write(c.imperial);
        EXPECT_EQ(result.dives, 3);
        EXPECT_EQ(schemaProblems(result.document, dir.path()), QString()) << c.imperial;
        const ReadBack r = readBack(result.document);
        EXPECT_EQ(r.all(QStringLiteral("uddf/diver/owner/personal/firstname")),
                  QStringList{QStringLiteral("Ana")});
        EXPECT_EQ(r.all(kDive + QStringLiteral("/informationbeforedive/datetime")),
                  (QStringList{"2026-01-02T10:05:00", "2026-01-02T00:00:00",
                               "2026-01-03T23:40:00"}));
        // Durations in seconds: 45 minutes, none known (the schema's "no number", never zero),
        // and 45 minutes past midnight.
        EXPECT_EQ(r.all(kDive + QStringLiteral("/informationafterdive/diveduration")),
                  (QStringList{"2700", "NaN", "2700"}));
        const QStringList depths = r.all(kDive + QStringLiteral("/informationafterdive/greatestdepth"));
        ASSERT_EQ(depths.size(), 3);
        EXPECT_NEAR(depths[0].toDouble(), c.depthOfFirst, 1e-6);
        EXPECT_EQ(depths[1], QStringLiteral("NaN"));
        EXPECT_NEAR(depths[2].toDouble(), c.imperial ? 60 * 0.3048 : 60, 1e-6);
        const QStringList begin = r.all(kDive + QStringLiteral("/tankdata/tankpressurebegin"));
        EXPECT_NEAR(begin[0].toDouble(), c.airIn, 1e-3);
        EXPECT_EQ(begin[1], QStringLiteral("NaN"));
        EXPECT_EQ(r.all(kDive + QStringLiteral("/tankdata/tankpressureend")).size(), 1);
        EXPECT_EQ(r.all(kDive + QStringLiteral("/informationbeforedive/divenumberofday")),
                  (QStringList{"1", "2", "1"}));
    }
}

TEST_F(UddfExportTest, GasSitesAndBuddiesAreDefinedOnceAndReferredTo) {
    const ReadBack r = readBack(write(false).document);
    // The nitrox mix of the first trip, and air for the night dive.
    EXPECT_EQ(r.all(QStringLiteral("uddf/gasdefinitions/mix/name")),
              (QStringList{"air", "EAN32"}));
    EXPECT_EQ(r.all(QStringLiteral("uddf/gasdefinitions/mix/o2")), (QStringList{"0.21", "0.32"}));
    EXPECT_EQ(r.all(kDive + QStringLiteral("/tankdata/link@ref")),
              (QStringList{"mix-32-0", "mix-32-0", "air"}));
    // The site with its place; a GPS text that is no position gives none.
    EXPECT_EQ(r.all(QStringLiteral("uddf/divesite/site/name")),
              (QStringList{"Blue Hole", "Liberty Wreck"}));
    EXPECT_EQ(r.all(QStringLiteral("uddf/divesite/site/geography/latitude")),
              QStringList{QStringLiteral("-8.2739")});
    EXPECT_EQ(r.all(QStringLiteral("uddf/divesite/site/geography/address/country")),
              (QStringList{"Indonesia", "Malta"}));
    // Only her group's buddy, with quotes and ampersands read back as typed.
    EXPECT_EQ(r.all(QStringLiteral("uddf/diver/buddy/personal/firstname")),
              QStringList{QStringLiteral("Zoë O'Brien &")});
    EXPECT_EQ(r.all(QStringLiteral("uddf/diver/buddy/personal/lastname")),
              QStringList{QStringLiteral("Co")});
    const QStringList links = r.all(kDive + QStringLiteral("/informationbeforedive/link@ref"));
    EXPECT_EQ(links, (QStringList{"site-1", "buddy-1", "site-2", "buddy-1", "site-2"}));
}

TEST_F(UddfExportTest, AStaffMembersAgencyNumbersAreCertifications) {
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

TEST_F(UddfExportTest, NoLoggedDiveMakesNoDocument) {
    SchoolRows rows(db);
    const qint64 nobody = rows.customer({.first = QStringLiteral("Bo")});
    EXPECT_EQ(UddfExport::write(db, UddfExport::Whose::Customer, nobody, {}).dives, 0);
}

TEST(UddfGps, PositionsAreReadFromTheUsualWaysOfWritingThem) {
    const struct {
        const char* text;
        bool position;
        double latitude;
        double longitude;
    } cases[] = {
        {"-8.2739, 115.5945", true, -8.2739, 115.5945},
        {"8°16'26\"S 115°35'40\"E", true, -(8 + 16 / 60.0 + 26 / 3600.0),
         115 + 35 / 60.0 + 40 / 3600.0},
        {"115°35'40\"E, 8°16'26\"S", true, -(8 + 16 / 60.0 + 26 / 3600.0),
         115 + 35 / 60.0 + 40 / 3600.0},
        {"N 35°54.5' W 5°20.1'", true, 35 + 54.5 / 60.0, -(5 + 20.1 / 60.0)},
        {"36.5 -4.25", true, 36.5, -4.25},
        {"near the jetty", false, 0, 0},
        {"", false, 0, 0},
        {"95.0, 10.0", false, 0, 0},
        {"8°16'S 115°35'S", false, 0, 0},
        {"8°16'S 115°35'E and more", false, 0, 0},
    };
    for (const auto& c : cases) {
        const std::optional<UddfExport::Position> p = UddfExport::parseGps(QString::fromUtf8(c.text));
        EXPECT_EQ(p.has_value(), c.position) << c.text;
        if (p && c.position) {
            EXPECT_NEAR(p->latitude, c.latitude, 1e-9) << c.text;
            EXPECT_NEAR(p->longitude, c.longitude, 1e-9) << c.text;
        }
    }
}

}  // namespace
