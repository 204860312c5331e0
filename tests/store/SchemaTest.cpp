#include <gtest/gtest.h>

#include <QCollator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "store/Database.h"
#include "store/Db.h"

namespace {

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("vevudivize.mdb"));
        Database::create(path);
    }
    QStringList column(const QString& sql) {
        Db db(path);
        QSqlQuery q = db.query(sql);
        QStringList values;
        while (q.next()) {
            values << q.value(0).toString();
        }
        return values;
    }
    QTemporaryDir dir;
    QString path;
};

// Rows that the program inserts without these columns must read with the values the rules rely
// on: an open course run, an item still out, a roster entry without group or link.
TEST_F(SchemaTest, DefaultsOfRowsInsertedWithoutThoseColumns) {
    struct Case {
        const char* insert;
        const char* read;
        QVariant expected;
    };
    const Case cases[] = {
        {"INSERT INTO Student_Courses (Course_ID) VALUES (1)",
         "SELECT date_signedoff FROM Student_Courses", 99999999},
        {"INSERT INTO Student_Courses (Course_ID) VALUES (1)", "SELECT closed FROM Student_Courses",
         0},
        {"INSERT INTO Equipment_hire (equipment_stock_id) VALUES (1)",
         "SELECT enddate FROM Equipment_hire", -1},
        {"INSERT INTO Equipment_lend (equipment_stock_id) VALUES (1)",
         "SELECT enddate FROM Equipment_lend", -1},
        {"INSERT INTO Equipment_repairs (equipment_stock_id) VALUES (1)",
         "SELECT enddate FROM Equipment_repairs", -1},
        {"INSERT INTO triplist (dive_id, name) VALUES (1, 'A')", "SELECT \"group\" FROM triplist",
         99},
        {"INSERT INTO triplist (dive_id, name) VALUES (1, 'A')", "SELECT diver_id FROM triplist",
         -1},
        {"INSERT INTO triplist (dive_id, name) VALUES (1, 'A')", "SELECT staff_id FROM triplist",
         -1},
        {"INSERT INTO Equipment_Stock (model) VALUES ('X')", "SELECT onhire FROM Equipment_Stock",
         0},
        {"INSERT INTO Equipment_Stock (model) VALUES ('X')", "SELECT onlend FROM Equipment_Stock",
         0},
        {"INSERT INTO Equipment_Stock (model) VALUES ('X')", "SELECT repair FROM Equipment_Stock",
         0},
        {"INSERT INTO Equipment_Stock (model) VALUES ('X')", "SELECT deleted FROM Equipment_Stock",
         0},
        {"INSERT INTO Equipment_Stock (model) VALUES ('X')",
         "SELECT service_due FROM Equipment_Stock", 0},
        {"INSERT INTO triplist_dive_details (triplist_id) VALUES (1)",
         "SELECT air_in FROM triplist_dive_details", 0},
        {"INSERT INTO triplist_dive_details (triplist_id) VALUES (1)",
         "SELECT air_out FROM triplist_dive_details", 0},
    };
    for (const Case& c : cases) {
        QTemporaryDir fresh;
        const QString p = fresh.filePath(QStringLiteral("x.mdb"));
        Database::create(p);
        Db db(p);
        db.exec(QLatin1String(c.insert));
        EXPECT_EQ(db.scalar(QLatin1String(c.read)).toLongLong(), c.expected.toLongLong()) << c.read;
    }
}

TEST_F(SchemaTest, NamesResolveWithoutRegardToCase) {
    Db db(path);
    db.exec(QStringLiteral("INSERT INTO Customers (first_name, last_name) VALUES ('Ana', 'Kim')"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM customers")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ID FROM CUSTOMERS")).toInt(),
              db.scalar(QStringLiteral("SELECT id FROM Customers")).toInt());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM equipment_stock")).toInt(), 0);
}

TEST_F(SchemaTest, TextComparesAndSortsWithoutRegardToCase) {
    Db db(path);
    for (const char* name : {"bravo", "Alpha", "charlie", "ALPHA"}) {
        db.exec(QStringLiteral("INSERT INTO contacts (displayname) VALUES (?)"),
                {QLatin1String(name)});
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM contacts WHERE displayname = 'alpha'"))
                  .toInt(),
              2);
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT count(*) FROM contacts WHERE displayname LIKE 'BRA%'"))
            .toInt(),
        1);
    QStringList order;
    QSqlQuery q = db.query(QStringLiteral("SELECT displayname FROM contacts ORDER BY displayname"));
    while (q.next()) {
        order << q.value(0).toString().toLower();
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("alpha"), QStringLiteral("alpha"),
                                  QStringLiteral("bravo"), QStringLiteral("charlie")}));
}

TEST_F(SchemaTest, ReferenceColumnsAreIndexed) {
    const char* columns[][2] = {
        {"triplist", "dive_id"},
        {"triplist", "diver_id"},
        {"triplist", "staff_id"},
        {"triplist_dive_details", "triplist_id"},
        {"triplist_equipment", "equipment_id"},
        {"triplist_gasmixes", "triplist_id"},
        {"student_courses_students", "student_courses_id"},
        {"student_courses_students", "student_id"},
        {"Student_Courses", "Instructor_ID"},
        {"staff_agencies", "staff_id"},
        {"staff_qualifications", "staff_id"},
        {"courses", "agency"},
        {"Equipment_Stock", "equipment_type"},
        {"Equipment_hire", "equipment_stock_id"},
        {"Equipment_lend", "equipment_stock_id"},
        {"Equipment_repairs", "equipment_stock_id"},
        {"dive_sites_photos", "dive_sites_id"},
        {"dives", "date"},
        {"dives", "divesite1"},
    };
    Db db(path);
    for (const auto& tc : columns) {
        // The column leads at least one index of its table.
        const int found =
            db.scalar(QStringLiteral("SELECT count(*) FROM pragma_index_list(?) AS l "
                                     "JOIN pragma_index_info(l.name) AS i "
                                     "WHERE i.seqno = 0 AND i.name = ? COLLATE NOCASE"),
                      {QLatin1String(tc[0]), QLatin1String(tc[1])})
                .toInt();
        EXPECT_GE(found, 1) << tc[0] << "." << tc[1];
    }
}

TEST_F(SchemaTest, TripRolesAndStaffTypesComeWithTheFile) {
    EXPECT_EQ(column(QStringLiteral("SELECT role FROM trip_roles ORDER BY id")),
              (QStringList{QStringLiteral("Student"), QStringLiteral("Fun Diver"),
                           QStringLiteral("DM"), QStringLiteral("Instructor"),
                           QStringLiteral("Passenger"), QStringLiteral("Crew")}));
    EXPECT_EQ(column(QStringLiteral("SELECT s.type || '=' || r.role FROM staff_types s "
                                    "JOIN trip_roles r ON r.id = s.trip_role ORDER BY s.id")),
              (QStringList{QStringLiteral("Instructor=Instructor"), QStringLiteral("Divemaster=DM"),
                           QStringLiteral("Boat Captain=Crew"), QStringLiteral("Crew=Crew"),
                           QStringLiteral("Shop Staff=Crew")}));
    EXPECT_FALSE(column(QStringLiteral("SELECT type FROM trip_types")).isEmpty());
    EXPECT_FALSE(column(QStringLiteral("SELECT type FROM Equipment_type")).isEmpty());
}

TEST_F(SchemaTest, EmergencyRowsCarryNoUnverifiedNumbers) {
    EXPECT_EQ(column(QStringLiteral("SELECT type FROM emergency ORDER BY id")),
              (QStringList{QStringLiteral("radio"), QStringLiteral("hyperbaric"),
                           QStringLiteral("Other")}));
    const QStringList areas = column(QStringLiteral("SELECT name FROM emergency_dan"));
    EXPECT_GE(areas.size(), 4);
    const QStringList texts =
        column(QStringLiteral("SELECT text FROM emergency_dan UNION ALL "
                              "SELECT text FROM emergency"));
    const QRegularExpression digits(QStringLiteral("\\d"));
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains(digits)) << text.toStdString();
        EXPECT_FALSE(text.isEmpty());
    }
    for (const QString& text : column(QStringLiteral("SELECT text FROM emergency_dan"))) {
        EXPECT_TRUE(text.contains(QStringLiteral("published list"))) << text.toStdString();
    }
}

TEST_F(SchemaTest, CountriesAreTheWorldsCountriesSorted) {
    const QStringList countries =
        column(QStringLiteral("SELECT country FROM countries ORDER BY id"));
    EXPECT_GT(countries.size(), 200);
    // The common short names people know, not the locale library's internal spellings.
    for (const char* expected :
         {"Australia", "Egypt", "Indonesia", "Mexico", "Philippines", "Thailand", "United Kingdom",
          "United States", "Isle of Man", "Saint Vincent and the Grenadines", "Bolivia",
          "South Korea", "Côte d'Ivoire", "Åland Islands"}) {
        EXPECT_TRUE(countries.contains(QString::fromUtf8(expected))) << expected;
    }
    for (const char* notACountry :
         {"World", "Europe", "Latin America", "European Union", "Congo Kinshasa", "Isle Of Man",
          "Saint Vincent And Grenadines", "Outlying Oceania", "Bolivia, Plurinational State of"}) {
        EXPECT_FALSE(countries.contains(QString::fromUtf8(notACountry))) << notACountry;
    }
    EXPECT_EQ(QSet<QString>(countries.begin(), countries.end()).size(), countries.size());
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedKingdom));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (qsizetype i = 1; i < countries.size(); ++i) {
        EXPECT_LE(collator.compare(countries[i - 1], countries[i]), 0)
            << countries[i - 1].toStdString() << " before " << countries[i].toStdString();
    }
}

}  // namespace
