/*
 * Checks CourseCatalogueStore directly, with each SchoolEngine value the fixture is given: agency
 * and course-name lists, agencies saved with only their changed fields, duplicate course names
 * across letter cases, and deletions with what they take along. Rows are seeded through SchoolRows
 * on the same Db the store works on. everything() takes a snapshot of six tables, so tests can
 * show that refused or failing deletions leave every row as it was. Triggers that abort a delete
 * make a deletion fail midway, which must throw DbError and leave no partial change.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "courses/CourseCatalogueStore.h"
#include "store/Database.h"
#include "support/TestSchool.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/SchoolRows.h"

namespace {

class CourseCatalogueStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    int count(const QString& sql, const QVariantList& values = {}) {
        return db.scalar(sql, values).toInt();
    }
    int count(const char* sql) { return count(QLatin1String(sql)); }
    // Every row of the catalogue and of what hangs on it, for "nothing changed" checks.
    QStringList everything() {
        QStringList all;
        for (const char* table :
             {"agencies", "courses", "Student_Courses", "student_courses_students",
              "staff_qualifications", "staff_agencies"}) {
            QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(table) +
                                   QStringLiteral(" ORDER BY id"));
            while (q.next()) {
                QStringList row{QLatin1String(table)};
                for (int i = 0; i < q.record().count(); ++i) {
                    row << q.value(i).toString();
                }
                all << row.join(QLatin1Char('|'));
            }
        }
        return all;
    }
    static QStringList texts(const std::vector<Choice>& choices) {
        QStringList list;
        for (const Choice& c : choices) {
            list << c.text;
        }
        return list;
    }
    // Members are initialised in declaration order: the school, then its database, the open Db,
    // and the row helper and store that both use that Db.
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    SchoolRows rows{db};
    CourseCatalogueStore store{db};
};

DIVIZE_ON_BOTH_ENGINES(CourseCatalogueStoreTest);

// agenciesByName sorts regardless of letter case and includes hidden agencies; shownAgencies keeps
// table order and leaves hidden ones out.
TEST_P(CourseCatalogueStoreTest, AgenciesAreListedByNameInTheUsersOrderAndHiddenOnesOnlyThere) {
    rows.agency(QStringLiteral("zeta"));
    rows.agency(QStringLiteral("Öcean"), false);
    rows.agency(QStringLiteral("Alpha"));
    rows.agency(QStringLiteral("beta"));
    EXPECT_EQ(texts(store.agenciesByName()), (QStringList{"Alpha", "beta", "Öcean", "zeta"}));
    // Lists that offer an agency for new work leave the hidden one out, in table order.
    EXPECT_EQ(texts(store.shownAgencies()), (QStringList{"zeta", "Alpha", "beta"}));
    // A truth value written by another program as 1 counts as shown too.
    db.exec(QStringLiteral("UPDATE agencies SET show = 1 WHERE name = 'Öcean'"));
    // All four agencies now count as shown, so both -1 and 1 are read as true.
    EXPECT_EQ(store.shownAgencies().size(), 4u);
}

// addAgency takes -1 as the id and returns the new one; updateAgency compares the row read earlier
// with the edited copy and writes only fields that differ.
TEST_P(CourseCatalogueStoreTest, AnAgencyIsAddedReadAndSavedWithOnlyWhatChanged) {
    const qint64 id = store.addAgency({-1, QStringLiteral("O'Reef 100%_"), QString(), true});
    std::optional<Agency> read = store.agency(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, QStringLiteral("O'Reef 100%_"));
    EXPECT_TRUE(read->show);
    // A true flag written by the store is stored as -1.
    EXPECT_EQ(count("SELECT show FROM agencies"), -1);
    // A show flag stored as 1 stays 1 when the flag was not changed.
    db.exec(QStringLiteral("UPDATE agencies SET show = 1"));
    read = store.agency(id);
    Agency edited = *read;
    edited.fullname = QStringLiteral("Reef Ünion");
    EXPECT_TRUE(store.updateAgency(*read, edited));
    // Only fullname changed, so the show value of 1 was not rewritten as -1.
    EXPECT_EQ(count("SELECT show FROM agencies"), 1);
    EXPECT_EQ(store.agency(id)->fullname, QStringLiteral("Reef Ünion"));
    edited.show = false;
    EXPECT_TRUE(store.updateAgency(*read, edited));
    EXPECT_EQ(count("SELECT show FROM agencies"), 0);
    // A vanished agency is not saved.
    db.exec(QStringLiteral("DELETE FROM agencies"));
    // Once the row is gone, updateAgency returns false, whether or not anything changed.
    EXPECT_FALSE(store.updateAgency(*read, edited));
    EXPECT_FALSE(store.updateAgency(*read, *read));
    EXPECT_FALSE(store.agency(id));
}

// An agency with a run, even an empty one, is refused as InUse with nothing changed; otherwise it
// goes with its course names and their qualifications.
TEST_P(CourseCatalogueStoreTest, DeletingAnAgency) {
    const struct {
        const char* what;
        bool usedByRun;
        CourseCatalogueStore::AgencyRemoval expected;
    } cases[] = {
        {"used by a run", true, CourseCatalogueStore::AgencyRemoval::InUse},
        {"with course names, qualifications and staff numbers", false,
         CourseCatalogueStore::AgencyRemoval::Removed},
    };
    for (const auto& c : cases) {
        // Emptying these tables makes each case start from the same rows.
        db.exec(QStringLiteral("DELETE FROM agencies"));
        db.exec(QStringLiteral("DELETE FROM courses"));
        db.exec(QStringLiteral("DELETE FROM Student_Courses"));
        db.exec(QStringLiteral("DELETE FROM staff_qualifications"));
        db.exec(QStringLiteral("DELETE FROM staff_agencies"));
        const qint64 going = rows.agency(QStringLiteral("Going"));
        const qint64 staying = rows.agency(QStringLiteral("Staying"));
        const qint64 owd = rows.course(going, QStringLiteral("Open Water"));
        const qint64 aow = rows.course(going, QStringLiteral("Advanced"));
        const qint64 other = rows.course(staying, QStringLiteral("Open Water"));
        const qint64 ivo = rows.staff();
        rows.qualification(ivo, owd);
        rows.qualification(ivo, aow);
        rows.qualification(ivo, other);
        rows.staffAgency(ivo, going, QStringLiteral("G-1"));
        rows.staffAgency(ivo, staying, QStringLiteral("S-1"));
        // A run of the other agency's course must survive in both cases.
        rows.run({.course = other, .instructor = ivo});
        if (c.usedByRun) {
            // A run without participants is enough to keep the agency's history.
            rows.run({.course = aow, .instructor = ivo});
        }
        const QStringList before = everything();
        EXPECT_EQ(store.removeAgency(going), c.expected) << c.what;
        if (c.expected != CourseCatalogueStore::AgencyRemoval::Removed) {
            EXPECT_EQ(everything(), before) << c.what;
            continue;
        }
        EXPECT_FALSE(store.agency(going)) << c.what;
        EXPECT_EQ(count("SELECT count(*) FROM courses"), 1) << c.what;
        // The single remaining qualification is the one naming the staying agency's course; count
        // reads that course_id.
        EXPECT_EQ(count("SELECT course_id FROM staff_qualifications"), other) << c.what;
        EXPECT_EQ(count("SELECT count(*) FROM staff_qualifications"), 1) << c.what;
        // The staff's numbers at the deleted agency stay, as no list shows them.
        EXPECT_EQ(count("SELECT count(*) FROM staff_agencies"), 2) << c.what;
        EXPECT_EQ(count("SELECT count(*) FROM Student_Courses"), 1) << c.what;
    }
    // An agency that is gone already is said to be missing, and nothing changes.
    const QStringList before = everything();
    // 4711 is an id no agency has, so the result is Missing.
    EXPECT_EQ(store.removeAgency(4711), CourseCatalogueStore::AgencyRemoval::Missing);
    EXPECT_EQ(everything(), before);
}

// The trigger makes the agencies delete abort; any course or qualification deleted before it must
// be back afterwards.
TEST_P(CourseCatalogueStoreTest, AnAgencyDeletionFailingMidwayLeavesEveryRow) {
    const qint64 agency = rows.agency();
    const qint64 course = rows.course(agency);
    rows.qualification(rows.staff(), course);
    rows.agency(QStringLiteral("Other"));
    const QStringList before = everything();
    TestSchool::trigger(db,
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON agencies "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(store.removeAgency(agency), DbError);
    EXPECT_EQ(everything(), before);
}

// courseNameTaken compares within one agency, ignoring letter case, including non-ASCII case such
// as ß against SS, but counting spaces, accents, apostrophe versus backtick, and taking % and _
// literally rather than as wildcards.
TEST_P(CourseCatalogueStoreTest, ACourseNameIsTakenWhenTheAgencyHasItInAnyLetterCase) {
    const qint64 reef = rows.agency(QStringLiteral("Reef"));
    const qint64 other = rows.agency(QStringLiteral("Other"));
    rows.course(reef, QStringLiteral("Open Water"));
    rows.course(reef, QStringLiteral("Öztürk Straße Special"));
    rows.course(reef, QStringLiteral("Diver`s First"));
    rows.course(reef, QStringLiteral("Émile's"));
    const struct {
        qint64 agency;
        const char* name;
        bool taken;
    } cases[] = {
        {reef, "Open Water", true},
        {reef, "OPEN WATER", true},
        {reef, "open water ", false},
        {reef, "ÖZTÜRK STRASSE SPECIAL", true},
        {reef, "diver`s first", true},
        {reef, "Diver's First", false},  // the caller puts the backtick in first
        {reef, "Emile's", false},        // accents count in a duplicate check
        {reef, "%", false},
        {reef, "Open_Water", false},
        {other, "Open Water", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.courseNameTaken(c.agency, QString::fromUtf8(c.name)), c.taken) << c.name;
    }
}

// courseNamesByName sorts regardless of letter case, while coursesOfAgency keeps the order the
// names were added in.
TEST_P(CourseCatalogueStoreTest, CourseNamesAreAddedRenamedAndListedByName) {
    const qint64 reef = rows.agency();
    const qint64 b = store.addCourseName(reef, QStringLiteral("bravo"));
    store.addCourseName(reef, QStringLiteral("Alpha"));
    store.addCourseName(reef, QStringLiteral("Ärger 50%_\"x\""));
    EXPECT_EQ(texts(store.courseNamesByName(reef)),
              (QStringList{"Alpha", "Ärger 50%_\"x\"", "bravo"}));
    EXPECT_EQ(texts(store.coursesOfAgency(reef)),
              (QStringList{"bravo", "Alpha", "Ärger 50%_\"x\""}));
    EXPECT_TRUE(store.renameCourse(b, QStringLiteral("Charlie")));
    EXPECT_EQ(store.courseNamesByName(reef).back().text, QStringLiteral("Charlie"));
    // renameCourse returns false for an id with no course name.
    EXPECT_FALSE(store.renameCourse(4711, QStringLiteral("x")));
    EXPECT_EQ(store.agencyOfCourse(b), reef);
}

// For each case, deleting a course name removes its runs and their participants, leaves a kept
// course's run and participant alone, and keeps the qualification rows.
TEST_P(CourseCatalogueStoreTest, DeletingACourseName) {
    // A course name with runs, and another of the same agency whose runs must stay.
    const qint64 agency = rows.agency();
    const qint64 ivo = rows.staff();
    const struct {
        const char* what;
        int participants;
    } cases[] = {
        {"runs with participants", 2},
        // Empty runs go too: left behind they would name no course and block deleting their
        // instructor.
        {"empty runs only", 0},
        {"no runs", -1},
    };
    for (const auto& c : cases) {
        // The case text doubles as a distinct course name, since all cases share one agency and
        // one staff member.
        const qint64 course = rows.course(agency, QString::fromLatin1(c.what));
        const qint64 kept = rows.course(agency, QStringLiteral("Kept ") + QLatin1String(c.what));
        rows.qualification(ivo, course);
        const qint64 keptRun = rows.run({.course = kept, .instructor = ivo});
        rows.participant(keptRun, -1, QStringLiteral("Stays"));
        // -1 participants means no runs at all; otherwise an open run gets the participants and a
        // closed run stays empty.
        if (c.participants >= 0) {
            const qint64 first = rows.run({.course = course, .instructor = ivo});
            rows.run({.course = course, .instructor = ivo, .closed = true});
            for (int i = 0; i < c.participants; ++i) {
                rows.participant(first, -1, QStringLiteral("P%1").arg(i));
            }
        }
        // std::max maps the no-runs case to 0, so participantsOfCourse must report 0 when nothing
        // was run.
        EXPECT_EQ(store.participantsOfCourse(course), std::max(0, c.participants)) << c.what;
        const int qualifications = count("SELECT count(*) FROM staff_qualifications");
        EXPECT_TRUE(store.removeCourseName(course)) << c.what;
        EXPECT_FALSE(store.agencyOfCourse(course)) << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Student_Courses WHERE Course_ID = ?"),
                        {Db::id(course)}),
                  0)
            << c.what;
        // Participants named P0 and P1 went with the deleted runs.
        EXPECT_EQ(count("SELECT count(*) FROM student_courses_students WHERE substr(name, 1, 1) = 'P'"), 0)
            << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM student_courses_students WHERE "
                                       "student_courses_id = ?"),
                        {Db::id(keptRun)}),
                  1)
            << c.what;
        // The qualification rows that name it stay: no list shows them.
        EXPECT_EQ(count("SELECT count(*) FROM staff_qualifications"), qualifications) << c.what;
    }
    // Removing an id that has no course name returns false.
    EXPECT_FALSE(store.removeCourseName(4711));
}

// The trigger aborts the delete of the course row, so the run and participant already reached must
// be restored as well.
TEST_P(CourseCatalogueStoreTest, ACourseNameDeletionFailingMidwayLeavesEveryRow) {
    const qint64 course = rows.course(rows.agency());
    const qint64 run = rows.run({.course = course});
    rows.participant(run, rows.customer(), QStringLiteral("Ana Kim"));
    const QStringList before = everything();
    TestSchool::trigger(db,
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON courses "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(store.removeCourseName(course), DbError);
    EXPECT_EQ(everything(), before);
}

}  // namespace
