/*
 * Tests the customer store and the stores and helpers around it, on each SchoolEngine the
 * parameter supplies. It covers search, matching one customer against a search, deletion that
 * unlinks dive and course rows, insert and update, dive logs, course pick lists and runs, nested
 * transactions, and email export. The fixture builds a fresh TestSchool database per test, opens
 * one Db on it, and gives that same connection to SchoolRows for setting up rows and to
 * CustomerStore for the code under test. The save tests open a second connection to the same
 * database so that a row can be changed between one read and its save.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "courses/CourseCatalogueStore.h"
#include "courses/CourseRunStore.h"
#include "customers/CustomerStore.h"
#include "customers/EmailExport.h"
#include "dives/DiveFormats.h"
#include "dives/DiveLogStore.h"
#include "dives/RosterStore.h"
#include "store/Database.h"
#include "support/TestSchool.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/FullDisk.h"
#include "support/SchoolRows.h"

namespace {

// Members are initialised in declaration order: the school first, then its database, then the open
// Db, then rows and store on that Db. Reordering them would hand rows or store a connection not
// yet opened.
class CustomerStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    // Returns the new customer's id. The email column is left unset unless one is given.
    qint64 add(const QString& first, const QString& last, const QVariant& email = {}) {
        return rows.customer({.first = first, .last = last, .email = email});
    }
    // The matches are sorted and joined with '|' so that comparisons do not depend on the store's
    // result order. No match gives an empty string.
    QString names(const QString& first, const QString& last) {
        QStringList found;
        for (const CustomerRow& r : store.search(first, last)) {
            found << r.firstName + QLatin1Char(' ') + r.lastName;
        }
        found.sort();
        return found.join(QLatin1Char('|'));
    }
    // Reads the single value a query returns as an int. Some tests use it for columns other than
    // counts, such as the -1 written for true.
    int count(const char* sql) { return db.scalar(QLatin1String(sql)).toInt(); }
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    SchoolRows rows{db};
    CustomerStore store{db};
};

DIVIZE_ON_BOTH_ENGINES(CustomerStoreTest);

// The search matches anywhere in each name and ignores case. %, _, *, backquote and double quote
// are matched as plain characters, not as patterns. An apostrophe matches nobody, since no name
// holds one.
TEST_P(CustomerStoreTest, SearchFindsPartsOfNamesAnywhereInAnyCaseAndLiterally) {
    add(QStringLiteral("Joanna"), QStringLiteral("Smith"));
    add(QStringLiteral("Hannah"), QStringLiteral("Goldsmith"));
    add(QStringLiteral("Ann"), QStringLiteral("Smithers"));
    add(QStringLiteral("Brian"), QStringLiteral("O`Neil"));
    add(QStringLiteral("100%"), QStringLiteral("Reef_Diver"));
    add(QStringLiteral("Tom"), QStringLiteral("Quote\"Man"));
    // This row has no last name. It makes 7 customers, of which an empty search lists 6.
    db.exec(QStringLiteral("INSERT INTO Customers (first_name) VALUES ('NoLastName')"));
    const struct {
        const char* first;
        const char* last;
        const char* expected;
    } cases[] = {
        {"ann", "", "Ann Smithers|Hannah Goldsmith|Joanna Smith"},  // start, middle, end
        {"ANN", "SMITH", "Ann Smithers|Hannah Goldsmith|Joanna Smith"},
        {"", "ers", "Ann Smithers"},
        {"jo", "smith", "Joanna Smith"},
        {"", "`", "Brian O`Neil"},
        {"%", "", "100% Reef_Diver"},
        {"", "_", "100% Reef_Diver"},
        {"", "*", ""},
        {"", "\"", "Tom Quote\"Man"},
        {"'", "", ""},
        {"zzz", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(QString::fromUtf8(c.first), QString::fromUtf8(c.last)),
                  QString::fromUtf8(c.expected))
            << c.first << " / " << c.last;
    }
    // Empty boxes list every customer whose names are there.
    EXPECT_EQ(store.search({}, {}).size(), 6u);
    // The list shows the date of birth as dd/mm/yyyy.
    EXPECT_EQ(store.search(QStringLiteral("Joanna"), {}).front().dateOfBirth,
              QStringLiteral("31/01/1980"));
}

// Case and accents are folded across Latin, Greek, Cyrillic and Japanese text. ß matches "SS", a
// final sigma matches "σ", İ matches "i", and half-width kana match full-width ones. Folding is by
// letter only: "mueller" does not find Müller.
TEST_P(CustomerStoreTest, SearchIgnoresCaseAndAccentsInEveryScript) {
    add(QStringLiteral("Ayşe"), QStringLiteral("Öztürk"));
    add(QStringLiteral("Émile"), QStringLiteral("Müller"));
    add(QStringLiteral("João"), QStringLiteral("Gonçalves"));
    add(QStringLiteral("Greta"), QStringLiteral("Straße"));
    add(QStringLiteral("Νίκος"), QStringLiteral("Παπαδόπουλος"));
    add(QStringLiteral("Олег"), QStringLiteral("Смирнов"));
    add(QStringLiteral("Zoë"), QStringLiteral("Øre"));
    add(QStringLiteral("Σίσυφος"), QStringLiteral("İnan"));
    add(QStringLiteral("ｹﾝｼﾞ"), QStringLiteral("山田"));
    const struct {
        const char* first;
        const char* last;
        const char* expected;
    } cases[] = {
        {"", "öz", "Ayşe Öztürk"},
        {"", "OZTURK", "Ayşe Öztürk"},
        {"ayse", "", "Ayşe Öztürk"},
        {"émile", "", "Émile Müller"},
        {"EMILE", "muller", "Émile Müller"},
        {"", "goncalves", "João Gonçalves"},
        {"", "STRASSE", "Greta Straße"},
        {"", "παπαδοπουλος", "Νίκος Παπαδόπουλος"},
        {"", "СМИР", "Олег Смирнов"},
        {"", "mueller", ""},
        {"zoe", "", "Zoë Øre"},
        {"ZOE", "ore", "Zoë Øre"},
        {"ZOË", "ØRE", "Zoë Øre"},
        {"", "inan", "Σίσυφος İnan"},
        {"σισυφος", "", "Σίσυφος İnan"},  // the final sigma as typed
        {"ΣΊΣΥΦΟΣ", "İNAN", "Σίσυφος İnan"},
        {"", "山田", "ｹﾝｼﾞ 山田"},
        {"ケンジ", "", "ｹﾝｼﾞ 山田"},  // half-width kana are the same letters
        {"", "山口", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(QString::fromUtf8(c.first), QString::fromUtf8(c.last)),
                  QString::fromUtf8(c.expected))
            << c.first << " / " << c.last;
    }
}

// searchOne yields the customer only when its id exists and it passes the same name filters as
// search. Empty filters pass any existing customer, and an unknown id gives nothing.
TEST_P(CustomerStoreTest, OneCustomerIsMatchedAgainstTheSearchItWouldBeFoundBy) {
    const qint64 ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    EXPECT_TRUE(store.searchOne(ana, QStringLiteral("an"), {}));
    EXPECT_TRUE(store.searchOne(ana, {}, {}));
    EXPECT_FALSE(store.searchOne(ana, QStringLiteral("ben"), {}));
    EXPECT_FALSE(store.searchOne(ana + 1, {}, {}));
    EXPECT_EQ(store.searchOne(ana, {}, QStringLiteral("KIM"))->lastName, QStringLiteral("Kim"));
}

// Removing a customer deletes only the Customers row. Their roster entries stay, with diver_id set
// to -1 and the name kept. Their course participation stays, with student_id and signedoff set to
// -1. Other customers' rows are untouched.
TEST_P(CustomerStoreTest, DeleteUnlinksRosterAndCourseRowsInsteadOfDeletingThem) {
    const qint64 ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    const qint64 ben = add(QStringLiteral("Ben"), QStringLiteral("Ode"));
    rows.loggedDive({.customer = ana});
    rows.loggedDive({.customer = ana});
    rows.loggedDive({.customer = ben, .name = QStringLiteral("Ben Ode")});
    rows.signedOffRun({.customer = ana});
    store.remove(ana);
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 1);
    // Both of Ana's logged dives remain and still carry her name for display.
    EXPECT_EQ(count("SELECT count(*) FROM triplist WHERE diver_id = -1 AND name = 'Ana Kim'"), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT diver_id FROM triplist WHERE name = 'Ben Ode'"))
                  .toLongLong(),
              ben);
    EXPECT_EQ(count("SELECT student_id FROM student_courses_students"), -1);
    EXPECT_EQ(count("SELECT signedoff FROM student_courses_students"), -1);
}

// The trigger makes the final delete fail after the roster and course rows have been unlinked. The
// exception must surface as DbError, and the store's transaction must restore both links to Ana's
// id.
TEST_P(CustomerStoreTest, ADeleteThatFailsHalfwayChangesNothing) {
    const qint64 ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    rows.loggedDive({.customer = ana});
    rows.signedOffRun({.customer = ana});
    // The last of the three writes fails: the two unlinks before it must be undone.
    TestSchool::trigger(db,QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Customers "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(store.remove(ana), DbError);
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT diver_id FROM triplist")).toLongLong(), ana);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT student_id FROM student_courses_students"))
                  .toLongLong(),
              ana);
}

// This customer covers an apostrophe in a name, a yyyymmdd date of birth, CRLF inside multi-line
// fields, both booleans, and the emergency and hotel fields.
Customer mara() {
    Customer c;
    c.first_name = QStringLiteral("Mara");
    c.last_name = QStringLiteral("D'Souza");
    c.Date_of_Birth = QStringLiteral("19911224");
    c.medical = true;
    c.insurance = false;
    c.comments = QStringLiteral("Ear trouble\r\nat depth");
    c.traininglevel = 3;
    c.address = QStringLiteral("1 Harbour Road\r\nValletta");
    c.country = QStringLiteral("Malta");
    c.email_address = QStringLiteral("mara@example.com");
    c.hotel = QStringLiteral("Blue Lagoon");
    c.room = QStringLiteral("12");
    c.emergencyname = QStringLiteral("Rui");
    c.emergencycountry = QStringLiteral("Portugal");
    return c;
}

// insert returns a positive id and writes every field. find reads them all back, and a new
// customer has no photo.
TEST_P(CustomerStoreTest, InsertWritesEveryFieldAndAnUpdateOnlyWhatChanged) {
    Customer c = mara();
    c.id = store.insert(c);
    ASSERT_GT(c.id, 0);
    std::optional<Customer> read = store.find(c.id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->last_name, QStringLiteral("D'Souza"));
    EXPECT_TRUE(read->medical);
    EXPECT_FALSE(read->insurance);
    EXPECT_EQ(read->traininglevel, 3);
    EXPECT_EQ(read->comments, c.comments);
    EXPECT_EQ(read->emergencycountry, QStringLiteral("Portugal"));
    EXPECT_FALSE(read->hasPhoto);
    // A true boolean is written as -1.
    EXPECT_EQ(count("SELECT medical FROM Customers"), -1);

    // A value the list shows as "Yes" but that is stored as 1 stays 1 when medical is not
    // changed; the room that was changed is written.
    db.exec(QStringLiteral("UPDATE Customers SET medical = 1"));
    Customer stored = *store.find(c.id);
    Customer edited = stored;
    edited.room = QStringLiteral("14");
    // update returns true when the row was found, whether or not anything needed writing.
    EXPECT_TRUE(store.update(stored, edited));
    EXPECT_EQ(store.find(c.id)->room, QStringLiteral("14"));
    EXPECT_EQ(count("SELECT medical FROM Customers"), 1);
    // Nothing changed: nothing written, the row is there.
    EXPECT_TRUE(store.update(edited, edited));
    // An id that no row has makes update return false.
    edited.id = 999;
    EXPECT_FALSE(store.update(stored, edited));
}

// An empty date of birth is written as NULL, not as an empty text, and reads back empty.
TEST_P(CustomerStoreTest, AnUnknownDateOfBirthStaysNull) {
    Customer c = mara();
    c.Date_of_Birth = QString();
    c.id = store.insert(c);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT Date_of_Birth FROM Customers")).isNull());
    EXPECT_TRUE(store.find(c.id)->Date_of_Birth.isEmpty());
}

// The log of performed dives is ordered by date, newest first, and within a date by dive number,
// highest first. Each dive takes its own site from the entry's four site slots in order. A slot of
// -1 gives an empty site.
TEST_P(CustomerStoreTest, DiveLogListsDivedDivesLatestFirstWithEachDivesOwnSite) {
    const qint64 ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    const qint64 blue = rows.site(QStringLiteral("Blue Hole"));
    const qint64 wreck = rows.site(QStringLiteral("Wreck"));
    const qint64 arch = rows.site(QStringLiteral("Arch"));
    const qint64 cave = rows.site(QStringLiteral("Cave"));
    const auto january = rows.loggedDive({.date = QStringLiteral("20260101"),
                                          .tripType = 2,
                                          .sites = {blue, wreck, arch, cave},
                                          .customer = ana,
                                          .timeIn = QStringLiteral("09:00"),
                                          .timeOut = QStringLiteral("09:45")});
    // Dive 1 comes with the entry. These calls add dives 2 to 4, which take the second to fourth
    // site slots.
    rows.logAnotherDive(january.entry, 2);
    rows.logAnotherDive(january.entry, 3);
    rows.logAnotherDive(january.entry, 4);
    const auto march = rows.loggedDive({.date = QStringLiteral("20260301"),
                                        .time = QStringLiteral("PM"),
                                        .tripType = 3,
                                        .sites = {wreck, -1, -1, -1},
                                        .customer = ana});
    rows.logAnotherDive(march.entry, 2);
    // A dive not performed is not in the log.
    db.exec(QStringLiteral("INSERT INTO triplist_dive_details (triplist_id, dive_number, dived) "
                           "VALUES (?, 3, 0)"),
            {Db::id(march.entry)});
    const std::vector<LoggedDive> log = DiveLogStore(db).performedDives(DiveLogStore::Diver::Customer, ana);
    ASSERT_EQ(log.size(), 6u);
    const struct {
        const char* date;
        int number;
        const char* site;
    } expected[] = {
        {"20260301", 2, ""},     {"20260301", 1, "Wreck"}, {"20260101", 4, "Cave"},
        {"20260101", 3, "Arch"}, {"20260101", 2, "Wreck"}, {"20260101", 1, "Blue Hole"},
    };
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].date, QLatin1String(expected[i].date)) << i;
        EXPECT_EQ(log[i].diveNumber, expected[i].number) << i;
        EXPECT_EQ(log[i].site, QString::fromUtf8(expected[i].site)) << i;
    }
    EXPECT_EQ(log[1].tripType, 3);
    // The first dive's depth of 18 and time of AM are not set above, so they come from
    // loggedDive's own values.
    EXPECT_EQ(log[5].maxDepth, QStringLiteral("18"));
    EXPECT_EQ(log[5].time, QStringLiteral("AM"));
}

// Duration is minutes from in to out, wrapping past midnight. For 23:50 to 00:20: 10 minutes to
// midnight plus 20 minutes is 30. An out time earlier than the in time also wraps: 10:50 to 10:05
// is 1440 - 45 = 1395. A blank, malformed or out-of-range time gives 0.
TEST(DiveFormats, CountsMinutesOrZeroWhenATimeIsNoTime) {
    const struct {
        const char* in;
        const char* out;
        const char* shown;
    } cases[] = {
        {"09:00", "09:45", "45 mins"}, {"9:05", "10:00", "55 mins"}, {"23:50", "00:20", "30 mins"},
        {"10:00", "10:00", "0 mins"},  {"  :  ", "10:00", "0 mins"}, {"10:00", "", "0 mins"},
        {"25:00", "26:00", "0 mins"},  {"ab:cd", "10:00", "0 mins"}, {"", "", "0 mins"},
        {"10:50", "10:05", "1395 mins"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DiveFormats::duration(QLatin1String(c.in), QLatin1String(c.out)),
                  QLatin1String(c.shown))
            << c.in << "-" << c.out;
    }
    // Depth gets metres or feet according to the flag.
    EXPECT_EQ(DiveFormats::depth(QStringLiteral("18"), false), QStringLiteral("18 m"));
    EXPECT_EQ(DiveFormats::depth(QStringLiteral("60"), true), QStringLiteral("60 ft"));
}

// Only signed-off participation counts. The courses come newest sign-off first, each with the
// agency, the instructor's full name and the run id.
TEST_P(CustomerStoreTest, CompletedCoursesAreSignedOffOnesLatestFirst) {
    const qint64 ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    const qint64 agency = rows.agency(QStringLiteral("OSA"));
    const qint64 lee = rows.staff({.first = QStringLiteral("Lee"), .last = QStringLiteral("Park")});
    rows.signedOffRun({.customer = ana,
                       .course = rows.course(agency, QStringLiteral("Open Water")),
                       .instructor = lee,
                       .signedOff = 20250105});
    const auto advanced = rows.signedOffRun({.customer = ana,
                                             .course = rows.course(agency, QStringLiteral("Advanced")),
                                             .instructor = lee,
                                             .signedOff = 20250610});
    // A run still open, on which she is not signed off yet.
    const auto open = rows.signedOffRun({.customer = ana, .course = advanced.course,
                                         .instructor = lee, .signedOff = 99999999});
    // Setting signedoff to 0 turns this participation back into one not yet completed, so it drops
    // out of the list.
    db.exec(QStringLiteral("UPDATE student_courses_students SET signedoff = 0 WHERE id = ?"),
            {Db::id(open.participant)});
    const std::vector<CompletedCourse> courses = store.completedCourses(ana);
    ASSERT_EQ(courses.size(), 2u);
    EXPECT_EQ(courses[0].courseName, QStringLiteral("Advanced"));
    EXPECT_EQ(courses[0].dateSignedOff, 20250610);
    EXPECT_EQ(courses[0].instructor, QStringLiteral("Lee Park"));
    EXPECT_EQ(courses[1].agency, QStringLiteral("OSA"));
    EXPECT_EQ(courses[0].runId, advanced.run);
}

// An agency without courses still appears in the agency list. agencyOfCourse yields nothing for an
// unknown course id.
TEST_P(CustomerStoreTest, PickListsOfAgenciesAndTheirCourses) {
    const qint64 osa = rows.agency(QStringLiteral("OSA"));
    const qint64 empty = rows.agency(QStringLiteral("Empty"));
    const qint64 rescue = rows.course(osa, QStringLiteral("Rescue"));
    CourseCatalogueStore catalogue(db);
    EXPECT_EQ(catalogue.agencies(), (std::vector<Choice>{{QStringLiteral("OSA"), osa},
                                                         {QStringLiteral("Empty"), empty}}));
    EXPECT_EQ(catalogue.coursesOfAgency(osa),
              (std::vector<Choice>{{QStringLiteral("Rescue"), rescue}}));
    EXPECT_TRUE(catalogue.coursesOfAgency(empty).empty());
    EXPECT_EQ(catalogue.agencyOfCourse(rescue), osa);
    EXPECT_FALSE(catalogue.agencyOfCourse(rescue + 1));
}

// addCustomer reports AlreadyListed for a second add to the same run, and RunGone for a run that
// no longer exists. The same customer may join different runs.
TEST_P(CustomerStoreTest, AddingToACourseRunRefusesTheSameCustomerTwiceAndARunThatIsGone) {
    using Added = CourseRunStore::Added;
    const qint64 ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    const qint64 first = rows.run({});
    const qint64 second = rows.run({});
    const qint64 gone = rows.run({});
    CourseRunStore runs(db);
    ASSERT_TRUE(runs.removeRun(gone));
    EXPECT_EQ(runs.addCustomer(first, ana, QStringLiteral("Ana Kim")), Added::Added);
    EXPECT_EQ(runs.addCustomer(first, ana, QStringLiteral("Ana Kim")), Added::AlreadyListed);
    EXPECT_EQ(runs.addCustomer(second, ana, QStringLiteral("Ana Kim")), Added::Added);
    // A run deleted meanwhile (at another window) takes nobody.
    EXPECT_EQ(runs.addCustomer(gone, ana, QStringLiteral("Ana Kim")), Added::RunGone);
    // A customer added to a run starts with signedoff 0.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM student_courses_students WHERE "
                                       "student_courses_id = ? AND signedoff = 0"),
                        {Db::id(first)})
                  .toInt(),
              1);
    // Only the two successful adds wrote rows.
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students"), 2);
}

// A store's own transaction joins a Transaction that is already open on the same Db. Leaving the
// outer scope without commit rolls back the writes of both stores, and commit keeps them.
TEST_P(CustomerStoreTest, TransactionsNestSoThatStoresCanJoinACallersTransaction) {
    const qint64 ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    const qint64 run = rows.run({});
    {
        Transaction outer(db);
        EXPECT_EQ(CourseRunStore(db).addCustomer(run, ana, QStringLiteral("Ana Kim")),
                  CourseRunStore::Added::Added);
        RosterStore(db).addCustomer(1, ana, QStringLiteral("Ana Kim"), 2, QStringLiteral("Student"));
        // Not committed: both stores' writes go.
    }
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM triplist"), 0);
    {
        Transaction outer(db);
        CourseRunStore(db).addCustomer(run, ana, QStringLiteral("Ana Kim"));
        outer.commit();
    }
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students"), 1);
}

// Each address is followed by a comma and CRLF. An empty address still gives its ",\r\n" line, and
// an empty list gives no bytes at all.
TEST(EmailExport, OneAddressAndACommaPerLine) {
    EXPECT_EQ(EmailExport::contents({}), QByteArray());
    EXPECT_EQ(
        EmailExport::contents({QStringLiteral("a@x.org"), QString(), QStringLiteral("c@y.org")}),
        QByteArray("a@x.org,\r\n,\r\nc@y.org,\r\n"));
}

// write returns an empty text on success and an error text otherwise. A successful write replaces
// the whole file rather than appending to it.
TEST(EmailExport, ReplacesTheFileAndLeavesItAloneWhenItCannotWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("emails.txt"));
    EXPECT_EQ(EmailExport::write(path, {QStringLiteral("first@x.org"), QStringLiteral("b@x.org")}),
              QString());
    EXPECT_EQ(EmailExport::write(path, {QStringLiteral("second@x.org")}), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second@x.org,\r\n"));
    file.close();
    // A folder in which nothing can be written: the old file stays as it was.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The probe skips the read-only check where the folder stays writable despite its permissions.
    const bool canStillWrite =
        QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    if (!canStillWrite) {
        EXPECT_NE(EmailExport::write(path, {QStringLiteral("third@x.org")}), QString());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("second@x.org,\r\n"));
    }
    // Write permission is restored before the missing-folder case, so that the folder itself can
    // be cleaned up.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_NE(EmailExport::write(dir.filePath(QStringLiteral("no/such/folder/e.txt")), {}),
              QString());
}

// When the disk fills mid-write, the error names the problem and the path instead of a generic
// message. The old file keeps its contents.
TEST(EmailExport, AFullDiskIsSaidInWordsAndTheOldFileStaysWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("emails.txt"));
    ASSERT_EQ(EmailExport::write(path, {QStringLiteral("old@x.org")}), QString());
    QStringList many;
    for (int i = 0; i < 5000; ++i) {
        many << QStringLiteral("diver%1@example.com").arg(i);
    }
    QString error;
    {
        FullDisk full(8192);
        error = EmailExport::write(path, many);
    }
    EXPECT_TRUE(error.contains(QStringLiteral("full"))) << error.toStdString();
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Unknown error")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old@x.org,\r\n"));
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

}  // namespace

namespace {

// Another desk writes to the customer between this desk's read and its save.
TEST_P(CustomerStoreTest, ASaveNeverOverwritesWhatAnotherDeskChangedAndMergesTheRest) {
    using Kind = RowUpdate::Result::Kind;
    // Ben is a second row, used to check that saves touch only Ana's row.
    const qint64 ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    add(QStringLiteral("Ben"), QStringLiteral("Lee"));
    // The other desk: a connection of its own.
    Database desk(school.where(), GetParam() == SchoolEngine::Server ? Database::Engine::Server
                                                                     : Database::Engine::File);
    Db other = desk.open();
    // Writes one column of Ana's row through the other connection. The column name is put into the
    // SQL text and the values are bound.
    const auto elsewhere = [&other, ana](const char* column, const QVariant& value) {
        other.exec(QStringLiteral("UPDATE Customers SET %1 = ? WHERE id = ?")
                       .arg(QLatin1String(column)),
                   {value, Db::id(ana)});
    };
    // Conflicts are reported as indices into fieldCaptions, so the telephone's index is what
    // columns should hold.
    const int telephone = static_cast<int>(CustomerStore::fieldCaptions().indexOf(u"Telephone"));

    Customer stored = *store.find(ana);
    elsewhere("telephone", QStringLiteral("555-1000"));
    Customer edited = stored;
    edited.telephone = QStringLiteral("555-2000");
    edited.hotel = QStringLiteral("Reef Inn");
    // save compares the row as read (stored) with the row as it is now. Telephone was changed both
    // elsewhere and by this save, to different values, so the result is ChangedElsewhere, with the
    // column and its current value. Nothing is written, not even the hotel, which had no conflict.
    RowUpdate::Result r = store.save(stored, edited);
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    EXPECT_EQ(r.columns, QList<int>{telephone});
    EXPECT_EQ(r.storedNow, QVariantList{QStringLiteral("555-1000")});
    EXPECT_EQ(store.find(ana)->telephone, QStringLiteral("555-1000")) << "nothing was written";
    EXPECT_TRUE(store.find(ana)->hotel.isEmpty());

    // Saved again on purpose over what is stored now: written.
    stored = *store.find(ana);
    EXPECT_EQ(store.save(stored, edited).kind, Kind::Written);
    EXPECT_EQ(store.find(ana)->telephone, QStringLiteral("555-2000"));

    // A change elsewhere to a column this save leaves alone is kept; one to the same value as
    // this save's is no conflict.
    stored = *store.find(ana);
    // The email is changed only elsewhere, so this save keeps it. The room is changed both
    // elsewhere and here, but to the same "12", so it is no conflict.
    elsewhere("email_address", QStringLiteral("ana@reef.test"));
    elsewhere("room", QStringLiteral("12"));
    edited = stored;
    edited.room = QStringLiteral("12");
    edited.country = QStringLiteral("Malta");
    EXPECT_EQ(store.save(stored, edited).kind, Kind::Written);
    const Customer merged = *store.find(ana);
    EXPECT_EQ(merged.email_address, QStringLiteral("ana@reef.test"));
    EXPECT_EQ(merged.room, QStringLiteral("12"));
    EXPECT_EQ(merged.country, QStringLiteral("Malta"));
    EXPECT_EQ(store.find(ana + 1)->first_name, QStringLiteral("Ben")) << "the other row is left";

    // Saved unchanged, and saved after another desk deleted it: never made again.
    EXPECT_EQ(store.save(merged, merged).kind, Kind::Unchanged);
    other.exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {Db::id(ana)});
    edited = merged;
    edited.hotel = QStringLiteral("Gone Inn");
    EXPECT_EQ(store.save(merged, edited).kind, Kind::Gone);
    EXPECT_EQ(store.save(merged, merged).kind, Kind::Gone);
    EXPECT_FALSE(store.find(ana));
}

}  // namespace

namespace {

// For a save, NULL and an empty text count as the same value. Swapping one for the other is
// Unchanged and leaves each column as it was stored.
TEST_P(CustomerStoreTest, ANullAndAnEmptyTextAreOneToASaveAndACaseChangeElsewhereIsAChange) {
    using Kind = RowUpdate::Result::Kind;
    const qint64 ana = add(QStringLiteral("Ana"), QStringLiteral("kim"));
    db.exec(QStringLiteral("UPDATE Customers SET hotel = NULL, room = '' WHERE id = ?"),
            {Db::id(ana)});
    Customer stored = *store.find(ana);
    Customer edited = stored;
    edited.hotel = QStringLiteral("");
    edited.room = QString();
    EXPECT_EQ(store.save(stored, edited).kind, Kind::Unchanged);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT hotel FROM Customers WHERE id = ?"),
                          {Db::id(ana)})
                    .isNull());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT room FROM Customers WHERE id = ?"), {Db::id(ana)})
                  .toString(),
              QStringLiteral(""));

    // A field read as Null saves over an empty text written meanwhile: nothing was lost.
    db.exec(QStringLiteral("UPDATE Customers SET hotel = '' WHERE id = ?"), {Db::id(ana)});
    edited.hotel = QStringLiteral("Reef Inn");
    EXPECT_EQ(store.save(stored, edited).kind, Kind::Written);

    // Another desk wrote the last name in capitals: that is a change this save must not undo.
    stored = *store.find(ana);
    // Comparison is case-sensitive: "KIM" over "kim" is a change made elsewhere, and it blocks
    // this save's "Kimm".
    db.exec(QStringLiteral("UPDATE Customers SET last_name = 'KIM' WHERE id = ?"), {Db::id(ana)});
    edited = stored;
    edited.last_name = QStringLiteral("Kimm");
    const RowUpdate::Result r = store.save(stored, edited);
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    EXPECT_EQ(r.storedNow, QVariantList{QStringLiteral("KIM")});
}

}  // namespace
