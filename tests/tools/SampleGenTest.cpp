/*
 * Checks the sample-school generator and its command line. A demo school, generated once for the
 * suite with seed 1 on a fixed day, feeds the read-only tests. A row digest shows that the same
 * seed and day reproduce it and another seed does not; SQL rules count rows that break references
 * or invariants; and row counts must fall in set ranges. Tests that write use their own scratch
 * folder, to check that an existing file is left alone and that a wrong command line makes no
 * file.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include "samplegen/SampleCli.h"
#include "samplegen/SampleGenerator.h"
#include "store/Db.h"
#include "store/DbError.h"

namespace {

using samplegen::SampleOptions;
using samplegen::SampleSize;

// Fixed, so the generated dates and the rules' 20240315 cut-offs agree.
const QDate kToday(2024, 3, 15);

// Demo options for a seed, with today pinned so that runs on different days give the same school.
SampleOptions demo(std::uint64_t seed) {
    SampleOptions options;
    options.size = SampleSize::Demo;
    options.seed = seed;
    options.today = kToday;
    return options;
}

// Every row of the tables a school is made of, in id order, folded into one hash.
QByteArray digest(const QString& path) {
    const QStringList tables = {
        QStringLiteral("Customers"),
        QStringLiteral("staff"),
        QStringLiteral("Student_Courses"),
        QStringLiteral("student_courses_students"),
        QStringLiteral("dives"),
        QStringLiteral("triplist"),
        QStringLiteral("triplist_dive_details"),
        QStringLiteral("Equipment_Stock"),
        QStringLiteral("Equipment_hire"),
        QStringLiteral("notes"),
    };
    Db db(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& table : tables) {
        // Ordering by id makes the hash independent of the order in which rows are stored.
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table));
        while (q.next()) {
            // Every column of the row goes in as text, in the table's column order.
            for (int i = 0; i < q.record().count(); ++i) {
                hash.addData(q.value(i).toString().toUtf8());
                // The field and row separators keep boundaries in the hash: without them, fields
                // "ab","c" and "a","bc" would fold to the same bytes.
                hash.addData(QByteArrayView("\x1f"));
            }
            hash.addData(QByteArrayView("\x1e"));
        }
    }
    return hash.result();
}

// Empty when the file can't be opened.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the command line with its output and errors caught in strings. The tests expect status 0 on
// success, 1 when the target file exists and 2 for a wrong command line.
int run(const QStringList& arguments, QString* output = nullptr, QString* errors = nullptr) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = samplegen::runCommandLine(arguments, outStream, errStream);
    if (output) {
        *output = out;
    }
    if (errors) {
        *errors = err;
    }
    return status;
}

class SampleGenTest : public ::testing::Test {
protected:
    // One demo school shared by the tests that only read it.
    static void SetUpTestSuite() {
        // Allocated here and deleted in TearDownTestSuite, so the folder and the shared school go
        // when the suite ends.
        dir_ = new QTemporaryDir;
        school_ = dir_->filePath(QStringLiteral("school.mdb"));
        // Seed 1 on the pinned day; the other tests compare against this file.
        samplegen::generateSample(school_, demo(1));
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    // Opens a new connection to the shared school for each query and returns the first value as a
    // number.
    static qint64 count(const QString& sql) {
        Db db(school_);
        return db.scalar(sql).toLongLong();
    }

    static QTemporaryDir* dir_;
    static QString school_;
    // A fresh folder for each test, for the files that test makes itself.
    QTemporaryDir scratch_;
};

QTemporaryDir* SampleGenTest::dir_ = nullptr;
QString SampleGenTest::school_;

TEST_F(SampleGenTest, TheSameSeedAndDayGiveTheSameSchool) {
    const QString again = scratch_.filePath(QStringLiteral("again.mdb"));
    const QString other = scratch_.filePath(QStringLiteral("other.mdb"));
    QString printed;
    // No --seed is given, so the file matches the shared school only if the command line's default
    // seed generates what seed 1 does.
    ASSERT_EQ(run({QStringLiteral("--size"), QStringLiteral("demo"), QStringLiteral("--today"),
                   kToday.toString(Qt::ISODate), again},
                  &printed),
              0);
    // The printed summary names the tables it filled.
    EXPECT_TRUE(printed.contains(QStringLiteral("triplist_dive_details")));
    // Made through the library rather than the command line, with only the seed changed.
    samplegen::generateSample(other, demo(2));

    const QByteArray first = digest(school_);
    EXPECT_EQ(digest(again), first);
    // Seed 2 on the same day must change at least one row.
    EXPECT_NE(digest(other), first);
}

TEST_F(SampleGenTest, EveryReferenceLeadsToARow) {
    struct Rule {
        const char* what;
        const char* violations;  // counts the rows that break the rule
    };
    // Each query counts offending rows, so every rule passes at 0. Here -1 stands for no linked
    // customer or staff, for an open hire, loan or repair, and for a closed run; group 99 is no
    // group; 99999999 marks an open run's sign-off; and 20240315 is kToday. Boolean comparisons
    // add up as 0 or 1, and '%''%' is a LIKE pattern holding one escaped apostrophe.
    const Rule rules[] = {
        {"roster entries belong to trips",
         "SELECT count(*) FROM triplist WHERE dive_id NOT IN (SELECT id FROM dives)"},
        {"linked customers exist",
         "SELECT count(*) FROM triplist WHERE diver_id <> -1 AND diver_id NOT IN "
         "(SELECT id FROM Customers)"},
        {"linked staff exist",
         "SELECT count(*) FROM triplist WHERE staff_id <> -1 AND staff_id NOT IN "
         "(SELECT id FROM staff)"},
        {"a customer is on one trip at a time",
         "SELECT count(*) FROM (SELECT 1 FROM triplist t JOIN dives d ON d.id = t.dive_id "
         "WHERE t.diver_id <> -1 GROUP BY t.diver_id, d.date, d.time HAVING count(*) > 1)"},
        {"roles are trip roles",
         "SELECT count(*) FROM triplist WHERE role NOT IN (SELECT role FROM trip_roles)"},
        {"groups are 1 to 20 or none",
         "SELECT count(*) FROM triplist WHERE NOT (\"group\" BETWEEN 1 AND 20 OR \"group\" = 99)"},
        {"logged dives belong to roster entries",
         "SELECT count(*) FROM triplist_dive_details WHERE triplist_id NOT IN "
         "(SELECT id FROM triplist)"},
        {"logged dives are dives of the trip",
         "SELECT count(*) FROM triplist_dive_details l JOIN triplist t ON t.id = l.triplist_id "
         "JOIN dives d ON d.id = t.dive_id WHERE l.dive_number NOT BETWEEN 1 AND d.nodives"},
        {"one log per entry and dive",
         "SELECT count(*) FROM (SELECT 1 FROM triplist_dive_details "
         "GROUP BY triplist_id, dive_number HAVING count(*) > 1)"},
        {"times out come after times in",
         "SELECT count(*) FROM triplist_dive_details WHERE time_in GLOB '[0-2][0-9]:[0-5][0-9]' "
         "AND time_out <= time_in"},
        {"logged trips are in the past",
         "SELECT count(*) FROM triplist_dive_details l JOIN triplist t ON t.id = l.triplist_id "
         "JOIN dives d ON d.id = t.dive_id WHERE d.date >= '20240315'"},
        {"trips have a time of day and a date key",
         "SELECT count(*) FROM dives WHERE time NOT IN ('AM', 'PM', 'Night') "
         "OR length(date) <> 8 OR nodives NOT BETWEEN 1 AND 4"},
        {"trip sites exist",
         "SELECT count(*) FROM dives WHERE divesite1 NOT IN (SELECT id FROM dive_sites) "
         "OR divesite4 NOT IN (SELECT id FROM dive_sites)"},
        {"gas mixes add up to 100",
         "SELECT count(*) FROM triplist_gasmixes g LEFT JOIN triplist t ON t.id = g.triplist_id "
         "WHERE t.id IS NULL OR t.dive_id <> g.dive_id OR round(o2mix + n2mix + hemix) <> 100"},
        {"allocations name an item of the entry's trip",
         "SELECT count(*) FROM triplist_equipment e LEFT JOIN triplist t ON t.id = e.triplist_id "
         "WHERE t.id IS NULL OR t.dive_id <> e.dive_id "
         "OR e.equipment_id NOT IN (SELECT id FROM Equipment_Stock)"},
        {"an item goes to one person per trip",
         "SELECT count(*) FROM (SELECT 1 FROM triplist_equipment "
         "GROUP BY dive_id, equipment_id HAVING count(*) > 1)"},
        {"items have at most one state",
         "SELECT count(*) FROM Equipment_Stock WHERE (onhire <> 0) + (onlend <> 0) + (repair <> 0) "
         "> 1"},
        {"items on hire have an open hire and only they",
         "SELECT count(*) FROM Equipment_Stock s WHERE (s.onhire <> 0) <> EXISTS (SELECT 1 FROM "
         "Equipment_hire h WHERE h.equipment_stock_id = s.id AND h.enddate = -1)"},
        {"items lent out have an open loan and only they",
         "SELECT count(*) FROM Equipment_Stock s WHERE (s.onlend <> 0) <> EXISTS (SELECT 1 FROM "
         "Equipment_lend h WHERE h.equipment_stock_id = s.id AND h.enddate = -1)"},
        {"items in repair have an open repair and only they",
         "SELECT count(*) FROM Equipment_Stock s WHERE (s.repair <> 0) <> EXISTS (SELECT 1 FROM "
         "Equipment_repairs h WHERE h.equipment_stock_id = s.id AND h.enddate = -1)"},
        {"closed hires end after they start",
         "SELECT count(*) FROM Equipment_hire WHERE enddate <> -1 AND enddate < date"},
        {"course runs have an existing course and instructor",
         "SELECT count(*) FROM Student_Courses WHERE Course_ID NOT IN (SELECT id FROM courses) "
         "OR Instructor_ID NOT IN (SELECT id FROM staff)"},
        {"instructors belong to the course's agency",
         "SELECT count(*) FROM Student_Courses r JOIN courses c ON c.id = r.Course_ID "
         "WHERE NOT EXISTS (SELECT 1 FROM staff_agencies a WHERE a.staff_id = r.Instructor_ID "
         "AND a.agency_id = c.agency)"},
        {"open runs carry the marker, closed runs a sign-off date",
         "SELECT count(*) FROM Student_Courses WHERE NOT ((closed = 0 AND date_signedoff = "
         "99999999) OR (closed = -1 AND date_signedoff BETWEEN Date_Started AND 20240315))"},
        {"participants are signed off in closed runs only",
         "SELECT count(*) FROM student_courses_students p JOIN Student_Courses r "
         "ON r.id = p.student_courses_id WHERE p.signedoff <> 0 AND r.closed = 0"},
        {"participants belong to runs and customers",
         "SELECT count(*) FROM student_courses_students WHERE student_courses_id NOT IN "
         "(SELECT id FROM Student_Courses) OR (student_id <> -1 AND student_id NOT IN "
         "(SELECT id FROM Customers))"},
        {"training levels are courses",
         "SELECT count(*) FROM Customers WHERE traininglevel <> -1 AND traininglevel NOT IN "
         "(SELECT id FROM courses)"},
        {"countries come from the country list",
         "SELECT count(*) FROM Customers WHERE country NOT IN (SELECT country FROM countries)"},
        {"typed names hold no apostrophe",
         "SELECT (SELECT count(*) FROM Customers WHERE first_name LIKE '%''%' OR last_name LIKE "
         "'%''%') + (SELECT count(*) FROM triplist WHERE name LIKE '%''%')"},
        {"staff have a staff type",
         "SELECT count(*) FROM staff WHERE type NOT IN (SELECT id FROM staff_types)"},
    };
    // SCOPED_TRACE puts the rule's description into any failure, so a nonzero count names the rule
    // it broke.
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.what);
        EXPECT_EQ(count(QString::fromUtf8(rule.violations)), 0);
    }
}

TEST_F(SampleGenTest, ADemoSchoolIsASmallBusySeason) {
    struct Range {
        const char* sql;
        qint64 low;
        qint64 high;
    };
    // The bounds are inclusive. Each query is checked against both ends, and the trace names the
    // query whose count missed.
    const Range ranges[] = {
        {"SELECT count(*) FROM Customers", 250, 400},
        {"SELECT count(*) FROM staff", 6, 12},
        {"SELECT count(*) FROM dives", 180, 350},
        {"SELECT count(*) FROM triplist", 1500, 3500},
        {"SELECT count(*) FROM triplist_dive_details", 2000, 7000},
        {"SELECT count(*) FROM dive_sites", 12, 20},
        {"SELECT count(*) FROM Equipment_Stock", 50, 100},
        {"SELECT count(*) FROM notes", 100, 200},
        {"SELECT count(*) FROM contacts", 30, 60},
        {"SELECT count(*) FROM agencies WHERE show = -1", 3, 4},
        {"SELECT count(*) FROM agencies WHERE show = 0", 1, 1},
        // Most runs are completed; the latest are still open.
        {"SELECT count(*) FROM Student_Courses WHERE closed = -1", 30, 200},
        {"SELECT count(*) FROM Student_Courses WHERE closed = 0", 1, 20},
        // Walk-ins and staff on the rosters, a few items out today.
        {"SELECT count(*) FROM triplist WHERE diver_id = -1 AND staff_id = -1", 1, 100},
        {"SELECT count(*) FROM triplist WHERE staff_id <> -1", 200, 1000},
        {"SELECT count(*) FROM Equipment_hire WHERE enddate = -1", 1, 20},
        {"SELECT count(*) FROM Equipment_Stock WHERE deleted = -1", 1, 10},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.sql);
        const qint64 rows = count(QString::fromUtf8(range.sql));
        EXPECT_GE(rows, range.low);
        EXPECT_LE(rows, range.high);
    }
    // The file is an ordinary rollback-journal database, as every connection expects.
    Db db(school_);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
              QStringLiteral("delete"));
}

TEST_F(SampleGenTest, AnExistingFileIsNeverTouched) {
    // The file takes the program's own database name, and holds bytes standing for a school's
    // data.
    const QString path = scratch_.filePath(QStringLiteral("vevudivize.mdb"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the school's own data");
    }
    QString errors;
    // Both ways in must refuse: the command line with status 1 and a message about the file
    // existing, and the library call with DbError.
    EXPECT_EQ(run({QStringLiteral("--size"), QStringLiteral("demo"), path}, nullptr, &errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("exists")));
    EXPECT_THROW(samplegen::generateSample(path, demo(1)), DbError);

    // The contents are compared byte for byte. The listing that follows includes hidden files, so
    // a leftover journal or temporary file would be counted as well.
    EXPECT_EQ(readAll(path), QByteArray("the school's own data"));
    // Nothing half-made is left beside it either.
    EXPECT_EQ(QDir(scratch_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(SampleGenTest, AWrongCommandLineMakesNothing) {
    const QString path = scratch_.filePath(QStringLiteral("new.mdb"));
    // One fault in each: no --size, an unknown size, no target path, a non-numeric seed, an
    // impossible date and an unknown option.
    const QStringList wrong[] = {
        {path},
        {QStringLiteral("--size"), QStringLiteral("huge"), path},
        {QStringLiteral("--size"), QStringLiteral("demo")},
        {QStringLiteral("--size"), QStringLiteral("demo"), QStringLiteral("--seed"),
         QStringLiteral("many"), path},
        {QStringLiteral("--size"), QStringLiteral("demo"), QStringLiteral("--today"),
         QStringLiteral("2024-13-40"), path},
        {QStringLiteral("--size"), QStringLiteral("demo"), QStringLiteral("--colour"),
         QStringLiteral("blue"), path},
    };
    for (const QStringList& arguments : wrong) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        // Each case must give status 2 and leave the scratch folder empty, so not even a partial
        // file carries over into the next case.
        EXPECT_EQ(run(arguments), 2);
        EXPECT_TRUE(QDir(scratch_.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

}  // namespace
