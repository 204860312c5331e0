#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

#include "customers/Student_Search.h"
#include "customers/frmCustomers.h"
#include "platform/ReportList.h"
#include "shell/HandOffs.h"
#include "shell/MainWindow.h"
#include "shell/NavigationBar.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/TestWorld.h"

namespace {

// Stands in for the trip roster: what the search hands to it is kept.
class FakeRoster : public QWidget, public RosterHandOff {
    Q_OBJECT
public:
    explicit FakeRoster(Workspace&) { setObjectName(QStringLiteral("frmTripList")); }
    long currentDiveId() const override { return 77; }
    double defaultTanks() const override { return 3; }
    QString defaultRole() const override { return QStringLiteral("Fun Diver"); }
    void popParticipantList(bool blnLeaveGroup) override { refreshed << blnLeaveGroup; }
    QList<bool> refreshed;
};

// Stands in for course management with one course run listed.
class FakeCourses : public QWidget, public CourseHandOff {
    Q_OBJECT
public:
    explicit FakeCourses(Workspace&) { setObjectName(QStringLiteral("frmCourses")); }
    bool hasCourseRuns() const override { return true; }
    std::optional<long> selectedCourseRun() const override { return 5; }
    void refreshSelectedCourseRun() override { ++refreshes; }
    int refreshes = 0;
};

class CustomerWindows : public ::testing::Test {
protected:
    void SetUp() override { world.area().show(); }
    long add(const char* first, const char* last, const char* born = "19800131",
             const char* country = "Malta") {
        Db db = world.database().open();
        return static_cast<long>(db.insert(
            QStringLiteral("INSERT INTO Customers (first_name, last_name, Date_of_Birth, country, "
                           "email_address) VALUES (?, ?, ?, ?, ?)"),
            {QString::fromLatin1(first), QString::fromLatin1(last), QString::fromLatin1(born),
             QString::fromLatin1(country),
             QString(QString::fromLatin1(first).toLower() + QStringLiteral("@example.com"))}));
    }
    int count(const char* sql) {
        Db db = world.database().open();
        return db.scalar(QLatin1String(sql)).toInt();
    }
    Student_Search* openSearch() { return world.workspace().show<Student_Search>(); }
    frmCustomers* openRecord(long id, const QString& name = {}) {
        world.workspace().state().CurrentCustomerId = id;
        world.workspace().state().CurrentCustomerName = name;
        return world.workspace().show<frmCustomers>();
    }
    static QStringList column(const ReportList* list, int c) {
        QStringList texts;
        for (int i = 0; i < list->rowCount(); ++i) {
            texts << list->text(i, c);
        }
        return texts;
    }
    TestWorld world;
};

TEST_F(CustomerWindows, SearchListsMatchesWithTheirDatesAndCountries) {
    add("Joanna", "Smith", "19800131", "Malta");
    add("Hannah", "Goldsmith", "19751202", "Egypt");
    add("Pete", "Brown", "20010704", "Fiji");
    Student_Search* search = openSearch();
    EXPECT_EQ(search->windowTitle(), QStringLiteral(" Customer Search"));
    QTest::keyClicks(search->first_name, QStringLiteral("ANN"));
    QTest::mouseClick(search->Command1, Qt::LeftButton);
    ASSERT_EQ(search->searchList->rowCount(), 2);
    EXPECT_EQ(search->searchList->text(0, 0), QStringLiteral("Smith"));
    EXPECT_EQ(search->searchList->text(0, 2), QStringLiteral("31/01/1980"));
    EXPECT_EQ(search->searchList->text(1, 3), QStringLiteral("Egypt"));
    EXPECT_GT(search->searchList->id(0), 0);

    search->first_name->clear();
    QTest::keyClick(search->last_name, Qt::Key_Return);
    EXPECT_EQ(search->searchList->rowCount(), 3);
}

TEST_F(CustomerWindows, HeadingClicksSortAndASecondClickReverses) {
    add("Ann", "Zed", "19900315");
    add("Bob", "Adams", "19851201");
    add("Cy", "Moss", "20000101");
    Student_Search* search = openSearch();
    search->search();
    search->searchList->clickHeading(0);
    EXPECT_EQ(
        column(search->searchList, 0),
        (QStringList{QStringLiteral("Adams"), QStringLiteral("Moss"), QStringLiteral("Zed")}));
    search->searchList->clickHeading(2);
    // Dates sort by their day-first text.
    EXPECT_EQ(column(search->searchList, 2),
              (QStringList{QStringLiteral("01/01/2000"), QStringLiteral("01/12/1985"),
                           QStringLiteral("15/03/1990")}));
    search->searchList->clickHeading(2);
    EXPECT_EQ(column(search->searchList, 2),
              (QStringList{QStringLiteral("15/03/1990"), QStringLiteral("01/12/1985"),
                           QStringLiteral("01/01/2000")}));
    EXPECT_EQ(search->searchList->sortOrder(), Qt::DescendingOrder);
}

TEST_F(CustomerWindows, PickingARowMakesItTheCurrentCustomerAndADragOffersIt) {
    const long id = add("Ana", "Kim");
    Student_Search* search = openSearch();
    search->search();
    EXPECT_EQ(world.workspace().state().CurrentCustomerId, -1);
    Q_EMIT search->searchList->rowClicked(0);
    EXPECT_EQ(world.workspace().state().CurrentCustomerId, id);
    EXPECT_EQ(world.workspace().state().CurrentCustomerName, QStringLiteral("Ana Kim"));
    EXPECT_EQ(search->searchList->dragText(0), QStringLiteral("C") + QString::number(id));
}

TEST_F(CustomerWindows, ViewingOpensTheRecordAfresh) {
    const long ana = add("Ana", "Kim");
    const long ben = add("Ben", "Ode");
    Student_Search* search = openSearch();
    search->search();
    search->searchList->selectRow(0);
    QTest::mouseClick(search->btnViewStudent, Qt::LeftButton);
    frmCustomers* first = world.workspace().find<frmCustomers>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->customerId(), ana);
    EXPECT_EQ(first->windowTitle(), QStringLiteral(" Viewing Details for Ana Kim"));
    search->searchList->selectRow(1);
    Q_EMIT search->searchList->rowDoubleClicked(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmCustomers* second = world.workspace().find<frmCustomers>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->customerId(), ben);
    EXPECT_NE(world.workspace().find<Student_Search>(), nullptr);
}

TEST_F(CustomerWindows, AddToOpenRosterNeedsTheRosterAndHandsTheCustomerToIt) {
    add("Ana", "Kim");
    Student_Search* search = openSearch();
    search->search();
    EXPECT_FALSE(search->cmdAddRoster->isEnabled());
    auto* roster = world.workspace().show<FakeRoster>();
    world.workspace().activate(search);
    QTest::qWait(1);
    search->updateAddToCourse();
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(search, &activate);
    ASSERT_TRUE(search->cmdAddRoster->isEnabled());
    QTest::mouseClick(search->cmdAddRoster, Qt::LeftButton);
    Db db = world.database().open();
    QSqlQuery q = db.query(
        QStringLiteral("SELECT dive_id, name, tanks, role, \"group\", staff_id FROM triplist"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 77);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Ana Kim"));
    EXPECT_EQ(q.value(2).toInt(), 3);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Fun Diver"));
    EXPECT_EQ(q.value(4).toInt(), 99);
    EXPECT_EQ(q.value(5).toInt(), -1);
    EXPECT_EQ(roster->refreshed, (QList<bool>{false}));
}

TEST_F(CustomerWindows, AddToOpenCourseRefusesACustomerAlreadyOnTheRun) {
    add("Ana", "Kim");
    Student_Search* search = openSearch();
    EXPECT_FALSE(search->cmdAddCourse->isEnabled());
    auto* courses = world.workspace().show<FakeCourses>();
    search->updateAddToCourse();
    EXPECT_TRUE(search->cmdAddCourse->isEnabled());

    QTest::mouseClick(search->cmdAddCourse, Qt::LeftButton);  // the list is still empty
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Error: No course was selected in the Course Management window"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);

    search->search();
    QTest::mouseClick(search->cmdAddCourse, Qt::LeftButton);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Customer 'Ana Kim' has been added to the open course."));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    EXPECT_EQ(courses->refreshes, 1);
    QTest::mouseClick(search->cmdAddCourse, Qt::LeftButton);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("This customer is already listed for the selected course."));
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students WHERE student_courses_id = 5"),
              1);
    EXPECT_EQ(courses->refreshes, 1);
}

TEST_F(CustomerWindows, ANewRecordCannotBeSavedWithoutNamesNorShowItsLogAndCourses) {
    frmCustomers* record = openRecord(-1);
    EXPECT_EQ(record->windowTitle(), QStringLiteral(" Adding New Customer"));
    EXPECT_EQ(record->property("helpTopic").toInt(), 16);
    EXPECT_EQ(record->lblID->text(), QStringLiteral("None"));
    EXPECT_EQ(record->DTPicker1->date(), world.clock.today());
    EXPECT_FALSE(record->chkLocked->isChecked());
    EXPECT_FALSE(record->cmdDeleteCustomer->isEnabled());
    EXPECT_EQ(record->cmbInsurance->currentText(), QStringLiteral("No"));
    EXPECT_EQ(record->cmbAgencyLevel->currentText(), QStringLiteral("none"));
    EXPECT_EQ(record->cmbTrainingLevel->currentText(), QStringLiteral("none"));

    for (int tab : {3, 4}) {
        record->TabStrip1->setCurrentIndex(tab);
        EXPECT_EQ(record->TabStrip1->currentIndex(), 0) << tab;
    }
    record->TabStrip1->setCurrentIndex(1);
    record->TabStrip1->setCurrentIndex(4);
    EXPECT_EQ(record->TabStrip1->currentIndex(), 1);

    QTest::keyClicks(record->txtFirstName, QStringLiteral("Ana"));
    QTest::mouseClick(record->cmdSave, Qt::LeftButton);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Please make sure you have entered a first and last name!"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 0);

    QTest::keyClicks(record->txtLastName, QStringLiteral("Kim"));
    QTest::mouseClick(record->cmdSave, Qt::LeftButton);
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Customer added successfully"));
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 1);
    EXPECT_GT(record->customerId(), 0);
    EXPECT_EQ(record->lblID->text(), QString::number(record->customerId()));
    EXPECT_EQ(record->windowTitle(), QStringLiteral(" Viewing Details for Ana Kim"));
    EXPECT_EQ(record->property("helpTopic").toInt(), 15);
    EXPECT_TRUE(record->cmdDeleteCustomer->isEnabled());
    record->TabStrip1->setCurrentIndex(3);
    EXPECT_EQ(record->TabStrip1->currentIndex(), 3);
    EXPECT_EQ(world.workspace().state().CurrentCustomerId, record->customerId());
}

TEST_F(CustomerWindows, SavingRefreshesAnOpenSearch) {
    Student_Search* search = openSearch();
    search->search();
    EXPECT_EQ(search->searchList->rowCount(), 0);
    frmCustomers* record = openRecord(-1);
    record->txtFirstName->setText(QStringLiteral("Ana"));
    record->txtLastName->setText(QStringLiteral("Kim"));
    record->cmdSave->click();
    EXPECT_EQ(search->searchList->rowCount(), 1);
}

TEST_F(CustomerWindows, AStoredRecordOpensLockedExceptHotelAndRoom) {
    const long id = add("Ana", "Kim");
    frmCustomers* record = openRecord(id, QStringLiteral("Ana Kim"));
    EXPECT_TRUE(record->chkLocked->isChecked());
    EXPECT_TRUE(record->txtFirstName->isReadOnly());
    EXPECT_TRUE(record->txtAddress->isReadOnly());
    EXPECT_FALSE(record->cmbCountry->isEnabled());
    EXPECT_FALSE(record->cmdUploadPhoto->isEnabled());
    EXPECT_FALSE(record->txtHotel->isReadOnly());
    EXPECT_FALSE(record->txtRoom->isReadOnly());
    EXPECT_EQ(record->cmbCountry->currentText(), QStringLiteral("Malta"));
    EXPECT_EQ(record->DTPicker1->date(), QDate(1980, 1, 31));

    record->chkLocked->click();
    EXPECT_FALSE(record->txtFirstName->isReadOnly());
    EXPECT_TRUE(record->cmdUploadPhoto->isEnabled());
    record->txtFirstName->setText(QStringLiteral("Anna"));
    record->cmbMedical->setCurrentText(QStringLiteral("Yes"));
    record->txtHotel->setText(QStringLiteral("Reef Inn"));
    record->cmdSave->click();
    EXPECT_TRUE(world.messages.shown().empty());
    Db db = world.database().open();
    QSqlQuery q = db.query(
        QStringLiteral("SELECT first_name, medical, hotel, country, Date_of_Birth FROM Customers"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Anna"));
    EXPECT_EQ(q.value(1).toInt(), -1);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Reef Inn"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("Malta"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("19800131"));
}

TEST_F(CustomerWindows, ACountryTheListDoesNotOfferIsKeptOnSave) {
    const long id = add("Ana", "Kim", "19800131", "Atlantis");
    frmCustomers* record = openRecord(id, QStringLiteral("Ana Kim"));
    EXPECT_EQ(record->cmbCountry->currentText(), QStringLiteral("Atlantis"));
    record->cmdSave->click();
    Db db = world.database().open();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT country FROM Customers")).toString(),
              QStringLiteral("Atlantis"));
}

TEST_F(CustomerWindows, DeletingAsksThenUnlinksAndCloses) {
    const long id = add("Ana", "Kim");
    {
        Db db = world.database().open();
        db.exec(QStringLiteral(
                    "INSERT INTO triplist (dive_id, diver_id, name) VALUES (1, ?, 'Ana Kim')"),
                {QVariant::fromValue(qlonglong(id))});
        db.exec(
            QStringLiteral("INSERT INTO student_courses_students (student_courses_id, student_id, "
                           "name) VALUES (2, ?, 'Ana Kim')"),
            {QVariant::fromValue(qlonglong(id))});
    }
    frmCustomers* record = openRecord(id, QStringLiteral("Ana Kim"));
    world.messages.answer(Messages::Answer::No);
    record->cmdDeleteCustomer->click();
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 1);

    world.messages.answer(Messages::Answer::Yes);
    record->cmdDeleteCustomer->click();
    const auto& shown = world.messages.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, QStringLiteral("Are you sure you wish to delete this customer?"));
    EXPECT_EQ(shown[1].title, QStringLiteral("Delete Customer?"));
    EXPECT_EQ(shown[2].text, QStringLiteral("Customer Successfully Deleted"));
    EXPECT_EQ(count("SELECT count(*) FROM Customers"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM triplist WHERE diver_id = -1 AND name = 'Ana Kim'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM student_courses_students WHERE student_id = -1"), 1);
    EXPECT_EQ(world.workspace().find<frmCustomers>(), nullptr);
}

TEST_F(CustomerWindows, ClosingAnUnsavedRecordAsksFirst) {
    frmCustomers* record = openRecord(-1);
    world.messages.answer(Messages::Answer::No);
    record->cmdClose->click();
    EXPECT_EQ(world.workspace().find<frmCustomers>(), record);
    world.messages.answer(Messages::Answer::Yes);
    record->cmdClose->click();
    EXPECT_EQ(world.workspace().find<frmCustomers>(), nullptr);
    EXPECT_EQ(
        world.messages.last()->text,
        QStringLiteral("Are you sure you wish to close the window without saving your changes?"));
    // A saved record closes without a question.
    frmCustomers* saved = openRecord(add("Ana", "Kim"), QStringLiteral("Ana Kim"));
    const size_t before = world.messages.shown().size();
    saved->cmdClose->click();
    EXPECT_EQ(world.messages.shown().size(), before);
    EXPECT_EQ(world.workspace().find<frmCustomers>(), nullptr);
}

QString savePicture(TestWorld& world, const char* name, QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = world.path(QLatin1String(name));
    image.save(path, format);
    return path;
}

TEST_F(CustomerWindows, PhotosAreFittedToTheFrameAndStored) {
    const long id = add("Ana", "Kim");
    frmCustomers* record = openRecord(id, QStringLiteral("Ana Kim"));
    record->chkLocked->click();

    const struct {
        const char* file;
        QSize size;
        QSize shown;  // 2175 twips high for a portrait, 1815 wide otherwise
    } cases[] = {
        {"portrait.jpg", QSize(600, 800), QSize(109, 145)},
        {"square.jpg", QSize(500, 500), QSize(121, 121)},
        {"landscape.jpg", QSize(800, 400), QSize(121, 61)},
    };
    for (const auto& c : cases) {
        const QString path = savePicture(world, c.file, c.size, "JPG");
        world.files.choose(path);
        record->cmdUploadPhoto->click();
        EXPECT_EQ(record->imgPhoto->size(), c.shown) << c.file;
        const QRect frame = record->fraPhoto->rect();
        EXPECT_NEAR(record->imgPhoto->geometry().center().x(), frame.center().x(), 1) << c.file;
        EXPECT_NEAR(record->imgPhoto->geometry().center().y(), frame.center().y(), 1) << c.file;
        Db db = world.database().open();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT filename FROM Customers")).toString(), path);
    }
    EXPECT_EQ(world.files.filters().first(),
              QStringLiteral("Image files (*.jpg, *.gif)|*.jpg;*.gif"));
    EXPECT_TRUE(world.messages.shown().empty());

    // A file that is no picture is refused and the picture shown stays.
    const QSize before = record->imgPhoto->size();
    world.files.choose(world.writeFile(QStringLiteral("notes.jpg"), "just some text"));
    record->cmdUploadPhoto->click();
    EXPECT_EQ(
        world.messages.last()->text,
        QStringLiteral("Error uploading image, please check that the image is not corrupted"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    EXPECT_EQ(record->imgPhoto->size(), before);
    Db db = world.database().open();
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT filename FROM Customers"))
                    .toString()
                    .endsWith(QStringLiteral("landscape.jpg")));
}

TEST_F(CustomerWindows, AStoredPhotoShowsWhenTheRecordOpens) {
    const long id = add("Ana", "Kim");
    QImage image(QSize(300, 400), QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = world.path(QStringLiteral("p.jpg"));
    image.save(path, "JPG");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    {
        Db db = world.database().open();
        db.exec(QStringLiteral("UPDATE Customers SET photo = ?, filename = ?"),
                {file.readAll(), path});
    }
    frmCustomers* record = openRecord(id, QStringLiteral("Ana Kim"));
    EXPECT_EQ(record->imgPhoto->height(), 145);
    EXPECT_FALSE(record->imgPhoto->pixmap().isNull());
}

TEST_F(CustomerWindows, UploadingBeforeTheFirstSaveIsRefused) {
    frmCustomers* record = openRecord(-1);
    record->cmdUploadPhoto->click();
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Please save changes before uploading a customer photo"));
    EXPECT_EQ(world.files.asked(), 0);
}

TEST_F(CustomerWindows, TheDiveLogShowsDurationsAndDepthsInTheUnitsSet) {
    const long id = add("Ana", "Kim");
    {
        Db db = world.database().open();
        db.exec(QStringLiteral("INSERT INTO dive_sites (id, name) VALUES (5, 'Blue Hole')"));
        db.exec(
            QStringLiteral("INSERT INTO dives (id, date, time, trip_type, divesite1) VALUES "
                           "(1, '20260102', 'AM', 2, 5)"));
        db.exec(QStringLiteral("INSERT INTO triplist (id, dive_id, diver_id) VALUES (10, 1, ?)"),
                {QVariant::fromValue(qlonglong(id))});
        db.exec(QStringLiteral(
            "INSERT INTO triplist_dive_details (triplist_id, dive_number, dived, "
            "time_in, time_out, max_depth) VALUES (10, 1, -1, '  :  ', '10:00', 60)"));
    }
    world.settings().setMeasurement(QStringLiteral("imperial"));
    frmCustomers* record = openRecord(id, QStringLiteral("Ana Kim"));
    ASSERT_EQ(record->lstLog->rowCount(), 1);
    EXPECT_EQ(record->lstLog->row(0).texts,
              (QStringList{QStringLiteral("02/01/2026"), QStringLiteral("1"), QStringLiteral("AM"),
                           QStringLiteral("Blue Hole"), QStringLiteral("0 mins"),
                           QStringLiteral("60 ft"), QStringLiteral("2")}));
}

class EmailExportFromMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        main = std::make_unique<MainWindow>(world.services, world.settings(), world.folder());
        main->fillNavigationBar();
    }
    QByteArray exported() {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    TestWorld world;
    std::unique_ptr<MainWindow> main;
    QString path = world.path(QStringLiteral("emails.txt"));
};

TEST_F(EmailExportFromMainWindow, WritesEveryAddressAndSaysWhere) {
    world.files.cancel();
    main->openEntry(QStringLiteral("Emails"));
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(world.files.filters().first(), QStringLiteral("Text Files (*.txt)|*.txt"));

    world.files.choose(path);
    main->navigationBar()->click(QStringLiteral("Emails"));
    EXPECT_EQ(exported(), QByteArray());
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Emails successfully exported to ") + path);
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);

    {
        Db db = world.database().open();
        db.exec(
            QStringLiteral("INSERT INTO Customers (first_name, email_address) VALUES "
                           "('A', 'a@x.org'), ('B', NULL), ('C', 'c@y.org')"));
    }
    for (int i = 0; i < 2; ++i) {
        world.files.choose(path);
        main->action(QStringLiteral("Emails"))->trigger();
        EXPECT_EQ(exported(), QByteArray("a@x.org,\r\n,\r\nc@y.org,\r\n"));
    }
}

TEST_F(EmailExportFromMainWindow, AFileThatCannotBeWrittenIsSaidClearly) {
    world.files.choose(world.path(QStringLiteral("no/such/folder/emails.txt")));
    main->openEntry(QStringLiteral("Emails"));
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The e-mail addresses could not be exported to ")));
}

TEST_F(EmailExportFromMainWindow, AddCustomerOpensAnEmptyRecord) {
    main->show();
    main->workspace().state().CurrentCustomerId = 12;
    main->openEntry(QStringLiteral("Add"));
    frmCustomers* record = main->workspace().find<frmCustomers>();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->customerId(), -1);
    EXPECT_EQ(record->windowTitle(), QStringLiteral(" Adding New Customer"));
    main->openEntry(QStringLiteral("Search"));
    EXPECT_NE(main->workspace().find<Student_Search>(), nullptr);
}

}  // namespace

#include "CustomerWindowsTest.moc"
