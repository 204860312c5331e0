#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include "customers/CustomerStore.h"
#include "customers/EmailExport.h"
#include "store/Database.h"
#include "store/Db.h"
#include "support/QtPrinters.h"

namespace {

class CustomerStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Database::create(database.path()); }
    long add(const QString& first, const QString& last, const QVariant& email = {}) {
        Db db = database.open();
        return static_cast<long>(db.insert(
            QStringLiteral("INSERT INTO Customers (first_name, last_name, email_address, "
                           "Date_of_Birth, country) VALUES (?, ?, ?, '19800131', 'Malta')"),
            {first, last, email}));
    }
    QString names(const QString& first, const QString& last) {
        QStringList found;
        for (const CustomerRow& r : store.search(first, last)) {
            found << r.firstName + QLatin1Char(' ') + r.lastName;
        }
        return found.join(QLatin1Char('|'));
    }
    QTemporaryDir dir;
    Database database{dir.filePath(QStringLiteral("vevudivize.mdb"))};
    CustomerStore store{database};
};

TEST_F(CustomerStoreTest, SearchFindsPartsOfNamesAnywhereInAnyCase) {
    add(QStringLiteral("Joanna"), QStringLiteral("Smith"));
    add(QStringLiteral("Hannah"), QStringLiteral("Goldsmith"));
    add(QStringLiteral("Ann"), QStringLiteral("Smithers"));
    add(QStringLiteral("Brian"), QStringLiteral("O`Neil"));
    add(QStringLiteral("100%"), QStringLiteral("Reef_Diver"));
    add(QStringLiteral("Tom"), QStringLiteral("Quote\"Man"));
    {
        Db db = database.open();
        db.exec(QStringLiteral("INSERT INTO Customers (first_name) VALUES ('NoLastName')"));
    }
    const struct {
        const char* first;
        const char* last;
        const char* expected;
    } cases[] = {
        {"ann", "", "Joanna Smith|Hannah Goldsmith|Ann Smithers"},  // middle, end, start
        {"ANN", "SMITH", "Joanna Smith|Hannah Goldsmith|Ann Smithers"},
        {"", "smith", "Joanna Smith|Hannah Goldsmith|Ann Smithers"},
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
    EXPECT_EQ(store.search(QStringLiteral("Joanna"), {}).front().dateOfBirth,
              QStringLiteral("31/01/1980"));
}

TEST_F(CustomerStoreTest, DeleteUnlinksRosterAndCourseRowsInsteadOfDeletingThem) {
    const long ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    const long ben = add(QStringLiteral("Ben"), QStringLiteral("Ode"));
    {
        Db db = database.open();
        db.exec(QStringLiteral("INSERT INTO triplist (dive_id, diver_id, name) VALUES "
                               "(1, ?, 'Ana Kim'), (2, ?, 'Ana Kim'), (1, ?, 'Ben Ode')"),
                {QVariant::fromValue(qlonglong(ana)), QVariant::fromValue(qlonglong(ana)),
                 QVariant::fromValue(qlonglong(ben))});
        db.exec(QStringLiteral("INSERT INTO student_courses_students (student_courses_id, "
                               "student_id, name, signedoff) VALUES (7, ?, 'Ana Kim', -1)"),
                {QVariant::fromValue(qlonglong(ana))});
    }
    store.remove(ana);
    Db db = database.open();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Customers")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM triplist WHERE diver_id = -1 AND "
                                       "name = 'Ana Kim'"))
                  .toInt(),
              2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT diver_id FROM triplist WHERE name = 'Ben Ode'"))
                  .toLongLong(),
              ben);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT student_id FROM student_courses_students")).toInt(),
              -1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT signedoff FROM student_courses_students")).toInt(),
              -1);
}

TEST_F(CustomerStoreTest, InsertAndUpdateWriteEveryField) {
    Customer c;
    c.first_name = QStringLiteral("Mara");
    c.last_name = QStringLiteral("D'Souza");
    c.Date_of_Birth = QStringLiteral("19911224");
    c.medical = true;
    c.insurance = false;
    c.comments = QStringLiteral("Ear trouble\nat depth");
    c.traininglevel = 3;
    c.address = QStringLiteral("1 Harbour Road\nValletta");
    c.country = QStringLiteral("Malta");
    c.email_address = QStringLiteral("mara@example.com");
    c.hotel = QStringLiteral("Blue Lagoon");
    c.room = QStringLiteral("12");
    c.emergencyname = QStringLiteral("Rui");
    c.emergencycountry = QStringLiteral("Portugal");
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
    {
        Db db = database.open();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT medical FROM Customers")).toInt(), -1);
    }
    c.room = QStringLiteral("14");
    EXPECT_TRUE(store.update(c));
    EXPECT_EQ(store.find(c.id)->room, QStringLiteral("14"));
    c.id = 999;
    EXPECT_FALSE(store.update(c));
}

TEST_F(CustomerStoreTest, DiveLogListsDivedDivesLatestFirstWithTheirSites) {
    const long ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    Db db = database.open();
    db.exec(
        QStringLiteral("INSERT INTO dive_sites (id, name) VALUES (5, 'Blue Hole'), (6, 'Wreck')"));
    db.exec(
        QStringLiteral("INSERT INTO dives (id, date, time, trip_type, nodives, divesite1, "
                       "divesite2) VALUES (1, '20260101', 'AM', 2, 2, 5, 6), "
                       "(2, '20260301', 'PM', 3, 2, 6, NULL)"));
    db.exec(QStringLiteral("INSERT INTO triplist (id, dive_id, diver_id, name) VALUES "
                           "(10, 1, ?, 'Ana Kim'), (11, 2, ?, 'Ana Kim')"),
            {QVariant::fromValue(qlonglong(ana)), QVariant::fromValue(qlonglong(ana))});
    db.exec(QStringLiteral(
        "INSERT INTO triplist_dive_details (triplist_id, dive_number, dived, time_in, time_out, "
        "max_depth) VALUES (10, 1, -1, '09:00', '09:45', 18), (10, 2, -1, '11:00', '11:40', 12), "
        "(11, 1, -1, '14:00', '14:30', 30), (11, 2, -1, '  :  ', '15:00', 9), "
        "(11, 3, 0, '16:00', '16:30', 5)"));
    const std::vector<LoggedDive> log = store.diveLog(ana);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].date, QStringLiteral("20260301"));
    EXPECT_EQ(log[0].diveNumber, 2);
    EXPECT_EQ(log[0].site, QString());
    EXPECT_EQ(log[1].site, QStringLiteral("Wreck"));
    EXPECT_EQ(log[1].tripType, 3);
    EXPECT_EQ(log[2].site, QStringLiteral("Wreck"));
    EXPECT_EQ(log[3].site, QStringLiteral("Blue Hole"));
    EXPECT_EQ(log[3].maxDepth, QStringLiteral("18"));
    EXPECT_EQ(log[3].time, QStringLiteral("AM"));
}

TEST(DiveDuration, CountsMinutesOrZeroWhenATimeIsNoTime) {
    const struct {
        const char* in;
        const char* out;
        const char* shown;
    } cases[] = {
        {"09:00", "09:45", "45 mins"}, {"9:05", "10:00", "55 mins"}, {"23:50", "00:20", "30 mins"},
        {"10:00", "10:00", "0 mins"},  {"  :  ", "10:00", "0 mins"}, {"10:00", "", "0 mins"},
        {"25:00", "26:00", "0 mins"},  {"ab:cd", "10:00", "0 mins"}, {"", "", "0 mins"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CustomerStore::duration(QLatin1String(c.in), QLatin1String(c.out)),
                  QLatin1String(c.shown))
            << c.in << "-" << c.out;
    }
    EXPECT_EQ(CustomerStore::depth(QStringLiteral("18"), false), QStringLiteral("18 m"));
    EXPECT_EQ(CustomerStore::depth(QStringLiteral("60"), true), QStringLiteral("60 ft"));
}

TEST_F(CustomerStoreTest, CompletedCoursesAreSignedOffOnesLatestFirst) {
    const long ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    Db db = database.open();
    db.exec(QStringLiteral("INSERT INTO agencies (id, name) VALUES (1, 'OSA')"));
    db.exec(
        QStringLiteral("INSERT INTO courses (id, name, agency) VALUES (1, 'Open Water', 1), "
                       "(2, 'Advanced', 1)"));
    db.exec(
        QStringLiteral("INSERT INTO staff (id, first_name, last_name) VALUES (4, 'Lee', 'Park')"));
    db.exec(
        QStringLiteral("INSERT INTO Student_Courses (id, Course_ID, Instructor_ID, "
                       "date_signedoff, closed) VALUES (1, 1, 4, 20250105, -1), "
                       "(2, 2, 4, 20250610, -1), (3, 2, 4, 99999999, 0)"));
    db.exec(QStringLiteral("INSERT INTO student_courses_students (student_courses_id, student_id, "
                           "name, signedoff) VALUES (1, ?, 'Ana Kim', -1), (2, ?, 'Ana Kim', -1), "
                           "(3, ?, 'Ana Kim', 0)"),
            {QVariant::fromValue(qlonglong(ana)), QVariant::fromValue(qlonglong(ana)),
             QVariant::fromValue(qlonglong(ana))});
    const std::vector<CompletedCourse> courses = store.completedCourses(ana);
    ASSERT_EQ(courses.size(), 2u);
    EXPECT_EQ(courses[0].courseName, QStringLiteral("Advanced"));
    EXPECT_EQ(courses[0].dateSignedOff, 20250610);
    EXPECT_EQ(courses[0].instructor, QStringLiteral("Lee Park"));
    EXPECT_EQ(courses[1].agency, QStringLiteral("OSA"));
}

TEST_F(CustomerStoreTest, PickListsOfAgenciesAndTheirCourses) {
    {
        Db db = database.open();
        db.exec(QStringLiteral("INSERT INTO agencies (id, name) VALUES (1, 'OSA'), (2, 'Empty')"));
        db.exec(QStringLiteral("INSERT INTO courses (id, name, agency) VALUES (9, 'Rescue', 1)"));
    }
    EXPECT_EQ(store.agencies(), (std::vector<Choice>{{QStringLiteral("none"), -1},
                                                     {QStringLiteral("OSA"), 1},
                                                     {QStringLiteral("Empty"), 2}}));
    EXPECT_EQ(store.coursesOfAgency(1), (std::vector<Choice>{{QStringLiteral("Rescue"), 9}}));
    EXPECT_EQ(store.coursesOfAgency(2), (std::vector<Choice>{{QStringLiteral("none"), -1}}));
    EXPECT_EQ(store.agencyOfCourse(9), 1);
    EXPECT_FALSE(store.agencyOfCourse(10));
}

TEST_F(CustomerStoreTest, AddingToACourseRunRefusesTheSameCustomerTwice) {
    const long ana = add(QStringLiteral("Ana"), QStringLiteral("Kim"));
    EXPECT_TRUE(store.addToCourse(3, ana, QStringLiteral("Ana Kim")));
    EXPECT_FALSE(store.addToCourse(3, ana, QStringLiteral("Ana Kim")));
    EXPECT_TRUE(store.addToCourse(4, ana, QStringLiteral("Ana Kim")));
    Db db = database.open();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM student_courses_students WHERE "
                                       "student_courses_id = 3 AND signedoff = 0"))
                  .toInt(),
              1);
}

TEST(EmailExport, OneAddressAndACommaPerLine) {
    EXPECT_EQ(EmailExport::contents({}), QByteArray());
    EXPECT_EQ(
        EmailExport::contents({QStringLiteral("a@x.org"), QString(), QStringLiteral("c@y.org")}),
        QByteArray("a@x.org,\r\n,\r\nc@y.org,\r\n"));
}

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
    const bool canStillWrite =
        QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    if (!canStillWrite) {
        EXPECT_NE(EmailExport::write(path, {QStringLiteral("third@x.org")}), QString());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("second@x.org,\r\n"));
    }
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_NE(EmailExport::write(dir.filePath(QStringLiteral("no/such/folder/e.txt")), {}),
              QString());
}

}  // namespace
