/*
 * Exercises StaffStore, and one DiveLogStore query, against a test school database on each engine
 * DIVIZE_ON_BOTH_ENGINES instantiates. Each test builds rows with SchoolRows through the same Db
 * handle the store uses. It then checks the store's orderings, its insert, find and update round
 * trip, its deletion rules and its agency and qualification lists, reading the tables directly
 * where the store's own answer is not enough. The fixture members depend on being initialised in
 * declaration order: the school, its database, a handle opened on it, and then the row builder and
 * store sharing that handle.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "dives/DiveLogStore.h"
#include "staff/StaffStore.h"
#include "store/Database.h"
#include "support/TestSchool.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/SchoolRows.h"

namespace {

class StaffStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    // The defaults make an on-staff member of type 1.
    qint64 member(const char* first, const char* last, qint64 type = 1, bool onStaff = true) {
        return rows.staff({.first = QString::fromUtf8(first),
                           .last = QString::fromUtf8(last),
                           .type = type,
                           .onStaff = onStaff});
    }
    // Returns the first column of the first row as an int, which serves both for counts and for
    // single stored values.
    int count(const char* sql) { return db.scalar(QLatin1String(sql)).toInt(); }
    // Joins each row's columns with '|' and orders rows by id, so snapshots taken before and after
    // an operation compare exactly.
    QStringList table(const char* name) {
        QStringList all;
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(name) +
                               QStringLiteral(" ORDER BY id"));
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < q.record().count(); ++i) {
                row << q.value(i).toString();
            }
            all << row.join(QLatin1Char('|'));
        }
        return all;
    }
    // Reduces members to their list names, "Last, First", which is the form the expected lists
    // use.
    static QStringList listNames(const std::vector<StaffName>& names) {
        QStringList list;
        for (const StaffName& n : names) {
            list << n.listName();
        }
        return list;
    }
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    SchoolRows rows{db};
    StaffStore store{db};
};

DIVIZE_ON_BOTH_ENGINES(StaffStoreTest);

TEST_P(StaffStoreTest, MembersOfARoleComeOnStaffFirstThenByLastName) {
    // The inserted row below gives no OnStaff value, and it is expected among the off-staff
    // members: Aaron, then Adams, then Pym.
    member("Zoe", "Pym", 1, false);
    member("Ali", "Öztürk");
    member("Bo", "Adams", 1, false);
    member("Cy", "oates");
    member("Di", "Zed");
    member("Ed", "Other", 2);
    db.exec(
        QStringLiteral("INSERT INTO staff (first_name, last_name, type) VALUES "
                       "('Nul', 'Aaron', 1)"));
    // On-staff members come first. Lower-case "oates" and "Öztürk" sort together before "Zed", so
    // case does not affect the order and Ö sorts next to O. Ed Other, of type 2, is left out.
    EXPECT_EQ(listNames(store.membersOfRole(1)),
              (QStringList{"oates, Cy", "Öztürk, Ali", "Zed, Di", "Aaron, Nul", "Adams, Bo",
                           "Pym, Zoe"}));
    EXPECT_EQ(listNames(store.membersOfRole(3)), QStringList());
    // The first staff type is Instructor with id 1, and the store offers five types in all.
    EXPECT_EQ(store.staffTypes().front(), (Choice{QStringLiteral("Instructor"), 1}));
    EXPECT_EQ(store.staffTypes().size(), 5u);
}

TEST_P(StaffStoreTest, AMemberIsAddedReadAndSavedWithOnlyWhatChanged) {
    StaffMember m;
    m.first_name = QStringLiteral("Mara");
    // The quote, percent and underscore must come back unchanged.
    m.last_name = QStringLiteral("D'Souza 100%_");
    m.OnStaff = true;
    m.type = 2;
    // The CRLF line break in the address must survive the round trip.
    m.address = QStringLiteral("1 Quay\r\nValletta");
    m.country = QStringLiteral("Atlantis");
    const qint64 id = store.insert(m);
    std::optional<StaffMember> read = store.find(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->last_name, m.last_name);
    EXPECT_TRUE(read->date_of_birth.isEmpty());
    EXPECT_EQ(read->address, m.address);
    EXPECT_TRUE(read->OnStaff);
    EXPECT_FALSE(read->medical);
    EXPECT_FALSE(read->hasPhoto);
    // An empty date of birth is stored as Null, not as an empty string.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT date_of_birth FROM staff")).isNull());
    // A true flag is stored as -1.
    EXPECT_EQ(count("SELECT OnStaff FROM staff"), -1);

    // A flag stored as 1 stays 1, and an unknown date of birth stays Null, when not changed.
    db.exec(QStringLiteral("UPDATE staff SET medical = 1"));
    read = store.find(id);
    StaffMember edited = *read;
    edited.telephone = QStringLiteral("+356 2100");
    EXPECT_TRUE(store.update(*read, edited));
    EXPECT_EQ(count("SELECT medical FROM staff"), 1);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT date_of_birth FROM staff")).isNull());
    EXPECT_EQ(store.find(id)->telephone, QStringLiteral("+356 2100"));

    // A photo stored with its file name makes hasPhoto true, and photo returns the same bytes.
    EXPECT_TRUE(store.storePhoto(id, QStringLiteral("/tmp/p.jpg"), QByteArray("bytes")));
    EXPECT_TRUE(store.find(id)->hasPhoto);
    EXPECT_EQ(store.photo(id), QByteArray("bytes"));
    // Once the row is gone, update and storePhoto both return false instead of creating anything.
    db.exec(QStringLiteral("DELETE FROM staff"));
    EXPECT_FALSE(store.update(*read, edited));
    EXPECT_FALSE(store.storePhoto(id, QString(), QByteArray("x")));
}

TEST_P(StaffStoreTest, AnInstructorOfACourseRunIsNotDeleted) {
    const qint64 ivo = member("Ivo", "Tran");
    rows.run({.instructor = ivo});
    rows.staffAgency(ivo, rows.agency(), QStringLiteral("1"));
    // Snapshots both tables, so the refusal below can be shown to have changed no row.
    const QStringList before = table("staff") + table("staff_agencies");
    EXPECT_TRUE(store.instructsCourseRuns(ivo));
    // A member who instructs a course run is refused with Removal::Instructor.
    EXPECT_EQ(store.remove(ivo), StaffStore::Removal::Instructor);
    EXPECT_EQ(table("staff") + table("staff_agencies"), before);
}

TEST_P(StaffStoreTest, DeletingAMemberUnlinksTheRosterAndDropsAgenciesAndQualifications) {
    const qint64 ivo = member("Ivo", "Tran");
    const qint64 kim = member("Kim", "Lee");
    const qint64 agency = rows.agency();
    const qint64 course = rows.course(agency);
    // Both members get the same agency, course and a logged dive, so the test can check that only
    // ivo's rows are affected.
    for (qint64 m : {ivo, kim}) {
        rows.staffAgency(m, agency, QStringLiteral("N-%1").arg(m));
        rows.qualification(m, course);
        rows.loggedDive({.staffMember = m, .name = QStringLiteral("Name %1").arg(m)});
    }
    EXPECT_FALSE(store.instructsCourseRuns(ivo));
    EXPECT_EQ(store.remove(ivo), StaffStore::Removal::Removed);
    EXPECT_FALSE(store.find(ivo));
    EXPECT_TRUE(store.find(kim));
    // The roster keeps both rows: ivo's staff_id becomes -1, and kim's keeps kim's id.
    EXPECT_EQ(count("SELECT count(*) FROM triplist"), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT staff_id FROM triplist WHERE name = ?"),
                        {QStringLiteral("Name %1").arg(ivo)})
                  .toLongLong(),
              -1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT staff_id FROM triplist WHERE name = ?"),
                        {QStringLiteral("Name %1").arg(kim)})
                  .toLongLong(),
              kim);
    // One agency row and one qualification row remain, kim's.
    EXPECT_EQ(count("SELECT count(*) FROM staff_agencies"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM staff_qualifications"), 1);
    // Removing the same id again reports Removal::Missing.
    EXPECT_EQ(store.remove(ivo), StaffStore::Removal::Missing);
}

TEST_P(StaffStoreTest, ADeletionFailingMidwayLeavesEveryRow) {
    const qint64 ivo = member("Ivo", "Tran");
    rows.staffAgency(ivo, rows.agency(), QStringLiteral("1"));
    rows.qualification(ivo, rows.course(rows.agency(QStringLiteral("Other"))));
    rows.loggedDive({.staffMember = ivo});
    const QStringList before = table("staff") + table("staff_agencies") +
                               table("staff_qualifications") + table("triplist");
    // The trigger aborts any delete on staff. Whatever the removal changed in the other tables
    // before that point must not remain.
    TestSchool::trigger(db,
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON staff "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(store.remove(ivo), DbError);
    EXPECT_EQ(table("staff") + table("staff_agencies") + table("staff_qualifications") +
                  table("triplist"),
              before);
}

TEST_P(StaffStoreTest, AnAgencyTwiceIsRefusedAQualificationTwiceIsNot) {
    const qint64 ivo = member("Ivo", "Tran");
    const qint64 reef = rows.agency(QStringLiteral("Reef"));
    const qint64 deep = rows.agency(QStringLiteral("Deep"));
    const qint64 owd = rows.course(reef, QStringLiteral("Open Water"));

    // The number holds a quote, percent and underscore, which must be stored verbatim.
    const std::optional<qint64> first = store.addAgency(ivo, reef, QStringLiteral("R-'7%_"));
    ASSERT_TRUE(first);
    // The same agency a second time for the same member gives no id. Another agency, or the same
    // agency for another member, is accepted.
    EXPECT_FALSE(store.addAgency(ivo, reef, QStringLiteral("other")));
    EXPECT_TRUE(store.addAgency(ivo, deep, QStringLiteral("D-1")));
    EXPECT_TRUE(store.addAgency(member("Kim", "Lee"), reef, QStringLiteral("K")));
    const std::vector<StaffAgency> agencies = store.agencies(ivo);
    ASSERT_EQ(agencies.size(), 2u);
    EXPECT_EQ(agencies[0].agency, QStringLiteral("Reef"));
    EXPECT_EQ(agencies[0].agencyNo, QStringLiteral("R-'7%_"));
    EXPECT_EQ(store.agencyNumber(*first), QStringLiteral("R-'7%_"));
    // An empty number can be saved and reads back empty, which is different from having no value
    // at all.
    EXPECT_TRUE(store.setAgencyNumber(*first, QString()));
    EXPECT_EQ(store.agencyNumber(*first), QString());
    store.removeAgency(*first);
    // After removeAgency, agencyNumber has no value and setAgencyNumber returns false.
    EXPECT_FALSE(store.agencyNumber(*first));
    EXPECT_FALSE(store.setAgencyNumber(*first, QStringLiteral("x")));
    EXPECT_EQ(store.agencies(ivo).size(), 1u);

    // The same course twice is accepted, and each copy gets its own id.
    const qint64 q1 = store.addQualification(ivo, owd);
    const qint64 q2 = store.addQualification(ivo, owd);
    EXPECT_NE(q1, q2);
    std::vector<StaffQualification> list = store.qualifications(ivo);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].agency, QStringLiteral("Reef"));
    EXPECT_EQ(list[0].course, QStringLiteral("Open Water"));
    // Removing by id takes away only q1, leaving q2.
    store.removeQualification(q1);
    list = store.qualifications(ivo);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, q2);
}

TEST_P(StaffStoreTest, TheDiveLogHoldsTheMembersDivedDivesWithTheirSites) {
    const qint64 ivo = member("Ivo", "Tran");
    const qint64 blue = rows.site(QStringLiteral("Blue Hole"));
    const qint64 wreck = rows.site(QStringLiteral("Wreck"));
    const SchoolRows::Dive early = rows.loggedDive(
        {.date = QStringLiteral("20250101"), .sites = {blue, wreck, -1, -1}, .staffMember = ivo});
    // Dive number 2 of the same entry is expected to show the second site, Wreck.
    rows.logAnotherDive(early.entry, 2, QStringLiteral("11:00"), QStringLiteral("11:30"), 12);
    // A dive number no trip has a site column for gives an empty site, not a failure.
    rows.logAnotherDive(early.entry, 7);
    // The undived dive and the customer's dive do not appear in the result.
    rows.loggedDive({.date = QStringLiteral("20260301"), .staffMember = ivo, .dived = false});
    rows.loggedDive({.date = QStringLiteral("20260302"), .customer = rows.customer()});
    rows.loggedDive({.date = QStringLiteral("20250601"), .staffMember = ivo, .diveNumber = 3});
    const std::vector<LoggedDive> log = DiveLogStore(db).performedDives(DiveLogStore::Diver::Staff, ivo);
    QStringList shown;
    for (const LoggedDive& d : log) {
        shown << d.date + QLatin1Char('/') + QString::number(d.diveNumber) + QLatin1Char('/') +
                     d.site;
    }
    // Dives come newest date first and, within a date, by dive number descending, e.g. 20250101
    // gives 7, then 2, then 1.
    EXPECT_EQ(shown, (QStringList{"20250601/3/", "20250101/7/", "20250101/2/Wreck",
                                  "20250101/1/Blue Hole"}));
}

TEST_P(StaffStoreTest, InstructorListsFollowTheAgencyRows) {
    const qint64 reef = rows.agency(QStringLiteral("Reef"));
    const qint64 deep = rows.agency(QStringLiteral("Deep"));
    const qint64 zed = member("Al", "Zed");
    const qint64 abe = member("Bo", "Abe");
    const qint64 off = member("Cy", "Off", 1, false);
    // This member has no agency row and is expected in none of the lists.
    member("No", "Agency");
    rows.staffAgency(zed, reef, QStringLiteral("1"));
    rows.staffAgency(zed, deep, QStringLiteral("2"));
    rows.staffAgency(abe, reef, QStringLiteral("3"));
    rows.staffAgency(off, reef, QStringLiteral("4"));
    // Instructors come in the order their first agency rows were added, Zed, Abe, Off, not by
    // name. Off is included although not on staff.
    EXPECT_EQ(listNames(store.instructors()), (QStringList{"Zed, Al", "Abe, Bo", "Off, Cy"}));
    EXPECT_EQ(listNames(store.instructorsOfAgency(reef)),
              (QStringList{"Zed, Al", "Abe, Bo", "Off, Cy"}));
    EXPECT_EQ(listNames(store.instructorsOfAgency(deep)), QStringList{"Zed, Al"});
    // The on-staff variant drops Off and orders by last name, Abe before Zed.
    EXPECT_EQ(listNames(store.onStaffInstructorsOfAgency(reef)),
              (QStringList{"Abe, Bo", "Zed, Al"}));
}

}  // namespace
