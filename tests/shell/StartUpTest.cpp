/*
 * Drives StartUp::run through the ways the program can begin. On the file side these are a
 * missing, foreign, old, newer, damaged, held, unreadable or unlockable database and a second
 * copy. On the server side they are a school that is empty, unreachable, newer, behind a password
 * or belonging to another program. Each test builds a TestWorld whose Messages records every box
 * shown and answers from responses set beforehand, then checks the result, the main window, the
 * boxes and, where it matters, the file's bytes before and after. Much of start-up follows the
 * splash closing on the event loop, so closeSplash comes before checks that depend on the window.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"
#include "shell/StartUp.h"
#include "shell/frmSplash.h"
#include "shell/frmTip.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Connection.h"
#include "support/TestSchool.h"
#include "support/TestWorld.h"
#include "widgets/NavigationBar.h"

namespace {

// Closes the splash and waits up to 10 s for the main window to show. The wait's result is
// dropped, so callers check visibility themselves.
void closeSplash(StartUp& startUp) {
    ASSERT_NE(startUp.splash(), nullptr);
    startUp.splash()->close();
    // The rest of the start-up follows the splash's closing on the event loop; a loaded machine
    // may take a while to get there.
    (void)QTest::qWaitFor([&] { return startUp.mainWindow() && startUp.mainWindow()->isVisible(); },
                          10000);
}

TEST(StartUp, AMissingDatabaseIsCreatedAndTheProgramOpens) {
    TestWorld world;
    QFile::remove(world.database().path());
    // With a splash time of 60000 the splash stays up for the whole test unless something closes
    // it.
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    EXPECT_TRUE(QFile::exists(world.database().path()));
    EXPECT_EQ(startUp.mainWindow()->customerCountText(),
              QStringLiteral("Total number of Customers in database: 0 "));
    // No box at all: creating the missing file is silent.
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_EQ(startUp.mainWindow()->windowTitle(), QStringLiteral("Tidewrangle Vevu Divize"));
}

TEST(StartUp, AFileThatIsNoDatabaseIsLeftAloneAndSaidSo) {
    TestWorld world;
    // 33 bytes repeated 100 times gives 3300 bytes of text, compared whole afterwards to show not
    // one byte changed.
    const QByteArray bytes = QByteArray("Dear diver, this is no database.\n").repeated(100);
    QFile::remove(world.database().path());
    world.writeFile(QStringLiteral("vevudivize.mdb"), bytes);

    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    // The main window only shows once the splash has closed.
    closeSplash(startUp);

    ASSERT_EQ(world.messages.shown().size(), 1u);
    const auto& box = world.messages.shown().front();
    EXPECT_EQ(box.icon, Messages::Icon::Critical);
    EXPECT_TRUE(box.text.contains(world.database().path()));
    EXPECT_TRUE(box.text.contains(QStringLiteral("left exactly as it is")));
    QFile file(world.database().path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    // The program still opens, without a count.
    EXPECT_TRUE(startUp.mainWindow()->isVisible());
    // An empty count text, since there is no usable database to count.
    EXPECT_EQ(startUp.mainWindow()->customerCountText(), QString());
    EXPECT_EQ(startUp.mainWindow()->navigationBar()->count(), 6);
}

TEST(StartUp, AnOldDatabaseIsUpgradedAndKeepsItsData) {
    TestWorld world;
    {
        Db db = world.database().open();
        db.exec(
            QStringLiteral("INSERT INTO Customers (first_name, last_name) VALUES ('Ana', 'Kim')"));
        // Dropping two columns makes the file look like an older schema that start-up must bring
        // up to date.
        db.exec(QStringLiteral("ALTER TABLE Equipment_Stock DROP COLUMN service_due"));
        db.exec(QStringLiteral("ALTER TABLE triplist_dive_details DROP COLUMN air_in"));
    }
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    EXPECT_TRUE(world.messages.shown().empty());
    Db db = world.database().open();
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM Equipment_Stock LIMIT 0"));
    // indexOf gives -1 for a missing column, so 0 or more means the upgrade put it back.
    EXPECT_GE(q.record().indexOf(QStringLiteral("service_due")), 0);
    QSqlQuery d = db.query(QStringLiteral("SELECT * FROM triplist_dive_details LIMIT 0"));
    EXPECT_GE(d.record().indexOf(QStringLiteral("air_in")), 0);
    // A count of 1 shows Ana's row came through the upgrade.
    EXPECT_EQ(startUp.mainWindow()->customerCountText(),
              QStringLiteral("Total number of Customers in database: 1 "));
}

TEST(StartUp, AStartUpMessageCanStayOpenLongPastTheSplashTime) {
    TestWorld world;
    QFile::remove(world.database().path());
    // A non-database file guarantees a box is shown while run is still going.
    world.writeFile(QStringLiteral("vevudivize.mdb"), QByteArray("no database").repeated(200));
    StartUp* running = nullptr;
    bool timeStopped = false;
    bool splashStayed = false;
    // whileShown runs while the box is up, so it samples the splash from inside the question.
    world.messages.whileShown = [&](const Messages::Box&) {
        frmSplash* splash = running ? running->splash() : nullptr;
        // While the user reads, the splash's time stands still, however long they read...
        timeStopped = splash && splash->isHeld() && !splash->timer()->isActive();
        // ...and should its time run out all the same (its end was already due), the close
        // that would follow is refused.
        if (splash) {
            // A close attempted now must be refused; the next line checks that it was.
            splash->close();
        }
        // The main window must still be hidden, proving the refused close did not lead on to it.
        splashStayed = splash && splash->isVisible() && !running->mainWindow()->isVisible();
    };
    // A splash time of 5 would end the splash at once if the open box did not hold it.
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 5);
    // Set before run so the hook can reach this StartUp.
    running = &startUp;
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    EXPECT_TRUE(timeStopped);
    EXPECT_TRUE(splashStayed);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    // Once answered, the splash's time runs on and the program opens; the wait ends as soon as
    // it has, on however busy a machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return startUp.mainWindow()->isVisible(); }, 120000));
}

// Another program holds the database while the program starts.
class HeldDatabase {
public:
    // Opens the file with sqlite directly and leaves an exclusive transaction open with a pending
    // insert, so the program's own opening finds the file locked.
    explicit HeldDatabase(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &engine_);
        sqlite3_exec(engine_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        sqlite3_exec(engine_, "INSERT INTO notes (subject) VALUES ('held')", nullptr, nullptr,
                     nullptr);
    }
    ~HeldDatabase() { release(); }
    // Rolling back means the pending insert never reaches the file. Once called, engine_ is null
    // and the destructor does nothing more.
    void release() {
        if (engine_) {
            sqlite3_exec(engine_, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(engine_);
            engine_ = nullptr;
        }
    }

private:
    sqlite3* engine_ = nullptr;
};

// Whole contents, or empty if the file cannot be opened, for before-and-after comparisons.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(StartUp, ADatabaseInUseIsSaidToBeInUseAndCanBeTriedAgain) {
    // Runs once answering Retry and once answering Cancel, each in its own world.
    for (const bool retry : {true, false}) {
        TestWorld world;
        HeldDatabase other(world.database().path());
        const QByteArray before = fileBytes(world.database().path());
        world.messages.answer(retry ? Messages::Answer::Retry : Messages::Answer::Cancel);
        // On Retry the hold is lifted while the box is up, so the retry finds the file free.
        world.messages.whileShown = [&](const Messages::Box&) {
            if (retry) {
                other.release();
            }
        };
        StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(),
                        60000);
        ASSERT_EQ(startUp.run(), StartUp::Result::Running);
        ASSERT_GE(world.messages.shown().size(), 1u);
        const Messages::Box& box = world.messages.shown().front();
        EXPECT_TRUE(box.text.contains(QStringLiteral("in use by another program")));
        EXPECT_EQ(box.buttons, Messages::Buttons::RetryCancel);
        // A held file is sound, so the box must not suggest damage, moving or restoring it.
        for (const char* never : {"damaged", "move", "Restore", "cannot be opened"}) {
            EXPECT_FALSE(box.text.contains(QLatin1String(never))) << never;
        }
        // Usable after a successful retry, not usable after Cancel.
        EXPECT_EQ(startUp.databaseUsable(), retry);
        // One box in both cases, so the retry succeeded at its first try.
        EXPECT_EQ(world.messages.shown().size(), 1u);
        if (!retry) {
            // After Cancel the hold is rolled back and the file compared, showing the program
            // wrote nothing to it.
            other.release();
            EXPECT_EQ(fileBytes(world.database().path()), before);
        }
    }
}

// A school database of several hundred pages with damage in the middle of its customers table.
void damage(const QString& path) {
    {
        // 2000 rows with 300-character comments hold at least 600000 bytes, so the file spans well
        // over 100 pages.
        Db db(path);
        Transaction tx(db);
        for (int i = 0; i < 2000; ++i) {
            db.exec(QStringLiteral("INSERT INTO Customers (first_name, last_name, comments) VALUES "
                                   "('Ana', 'Kim', ?)"),
                    {QString(QLatin1Char('x')).repeated(300)});
        }
        tx.commit();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Counts the file in pages of 4096 bytes.
    const qint64 pages = file.size() / 4096;
    ASSERT_GT(pages, 100);
    // Overwrites one whole page at the middle, for example page 80 of 160, far from the header
    // page, so only a full check finds it.
    file.seek((pages / 2) * 4096);
    file.write(QByteArray(4096, '\x5a'));
}

TEST(StartUp, DamageBeyondTheFirstPageIsFoundAndTheFileIsNeverWrittenTo) {
    TestWorld world;
    damage(world.database().path());
    const QByteArray before = fileBytes(world.database().path());
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    closeSplash(startUp);
    const Database& database = startUp.mainWindow()->workspace().database();
    // The integrity check completes apart from start-up, so the test waits for it and then for its
    // box.
    database.waitForIntegrityCheck();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !world.messages.shown().empty(); }, 10000));
    ASSERT_FALSE(world.messages.shown().empty());
    const QString said = world.messages.last()->text;
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    for (const char* part : {"damaged", "reading only", "Backup Database", "Compact Database"}) {
        EXPECT_TRUE(said.contains(QLatin1String(part))) << part;
    }
    // A write from any window is refused with that reason, and the file stays as it was.
    Db db = database.open();
    try {
        db.exec(QStringLiteral("INSERT INTO notes (subject) VALUES ('x')"));
        ADD_FAILURE() << "a write to a damaged file was let through";
    } catch (const DbError& e) {
        // Every refused write carries the same text that writesRefused reports.
        EXPECT_EQ(e.text(), database.writesRefused());
    }
    EXPECT_EQ(fileBytes(world.database().path()), before);
}

TEST(StartUp, ADatabaseOfANewerVersionOpensForReadingOnly) {
    TestWorld world;
    {
        Db db(world.database().path());
        // A version higher than this program knows makes the file newer than the program.
        db.exec(QStringLiteral("PRAGMA user_version = 99"));
        // With a column missing, an upgrade would change the file; the byte comparison below shows
        // none ran.
        db.exec(QStringLiteral("ALTER TABLE Equipment_Stock DROP COLUMN service_due"));
    }
    const QByteArray before = fileBytes(world.database().path());
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("newer version")));
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("reading only")));
    // Not even the upgrade wrote to it.
    EXPECT_EQ(fileBytes(world.database().path()), before);
    Db db = startUp.mainWindow()->workspace().database().open();
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO notes (subject) VALUES ('x')")), DbError);
}

TEST(StartUp, AnUpgradedFileRecordsItsSchemaVersion) {
    TestWorld world;
    {
        Db db(world.database().path());
        // Version 0 marks the file as unversioned; after start-up it must carry kSchemaVersion.
        db.exec(QStringLiteral("PRAGMA user_version = 0"));
    }
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    EXPECT_EQ(startUp.mainWindow()->workspace().database().schemaVersion(),
              Database::kSchemaVersion);
}

TEST(StartUp, TheLockIsBesideTheDatabaseWhateverTheTemporaryFolder) {
    TestWorld world;
    QTemporaryDir elsewhere;
    // Saved so it can be put back afterwards; an empty saved value leaves TMPDIR unset.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    StartUp first(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(first.run(), StartUp::Result::Running);
    EXPECT_TRUE(QFile::exists(world.path(QStringLiteral("vevudivize.mdb.lock"))));
    // The lock sits beside the database, so moving the temporary folder must not let a second copy
    // in.
    qputenv("TMPDIR", elsewhere.path().toUtf8());
    StartUp second(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    EXPECT_EQ(second.run(), StartUp::Result::AnotherCopy);
    qunsetenv("TMPDIR");
    // The same StartUp run again with TMPDIR unset still finds the lock.
    EXPECT_EQ(second.run(), StartUp::Result::AnotherCopy);
    if (!oldTmp.isEmpty()) {
        qputenv("TMPDIR", oldTmp);
    }
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST(StartUp, ALockThatCannotBeMadeIsSaidAndNotSilent) {
    TestWorld world;
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    // A lock in a folder that does not exist cannot be made, so start-up stops with a box naming
    // the lock file and no window.
    startUp.setDatabasePath(world.path(QStringLiteral("no/such/folder/vevudivize.mdb")));
    EXPECT_EQ(startUp.run(), StartUp::Result::CannotStart);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("vevudivize.mdb.lock")));
    EXPECT_EQ(startUp.mainWindow(), nullptr);
}

TEST(StartUp, AFileThisAccountMayNotReadIsSaidToBeAMatterOfPermissions) {
    // The superuser reads any file regardless of permissions, so the case cannot be made.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may read every file";
    }
    TestWorld world;
    // Leaving only WriteOwner takes away the owner's read permission.
    QFile::setPermissions(world.database().path(), QFileDevice::WriteOwner);
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("permissions")));
    EXPECT_FALSE(world.messages.last()->text.contains(QStringLiteral("damaged")));
    EXPECT_FALSE(world.messages.last()->text.contains(QStringLiteral("move")));
    // Gives the owner read and write again once the checks are done.
    QFile::setPermissions(world.database().path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(StartUp, TheTipOfTheDayFollowsTheSplashWhenTheSettingSaysSo) {
    const struct {
        // The first case writes nothing, which must behave like "1": tips show.
        const char* stored;  // nullptr: never written
        bool shown;
    } cases[] = {{nullptr, true}, {"1", true}, {"0", false}};
    for (const auto& c : cases) {
        TestWorld world;
        if (c.stored) {
            world.settings().setValue(QStringLiteral("Setup"),
                                      QStringLiteral("Show Tips at Startup"),
                                      QLatin1String(c.stored));
        }
        StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(),
                        60000);
        ASSERT_EQ(startUp.run(), StartUp::Result::Running);
        // No tip exists before the splash closes.
        EXPECT_EQ(startUp.tip(), nullptr);
        closeSplash(startUp);
        EXPECT_TRUE(startUp.mainWindow()->isVisible());
        EXPECT_EQ(startUp.tip() != nullptr, c.shown) << (c.stored ? c.stored : "absent");
    }
}

TEST(StartUp, ASecondCopyEndsWithoutAWindow) {
    TestWorld world;
    StartUp first(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(first.run(), StartUp::Result::Running);
    StartUp second(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    EXPECT_EQ(second.run(), StartUp::Result::AnotherCopy);
    EXPECT_EQ(second.mainWindow(), nullptr);
    EXPECT_EQ(second.splash(), nullptr);
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST(Splash, ClosesOnAClickAKeyOrItsTimer) {
    {
        frmSplash splash(60000);
        QSignalSpy closed(&splash, &frmSplash::closed);
        splash.show();
        // A click on the product name closes the splash and emits closed once.
        QTest::mouseClick(splash.findChild<QWidget*>(QStringLiteral("lblProductName")),
                          Qt::LeftButton);
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(splash.isVisible());
    }
    {
        frmSplash splash(60000);
        QSignalSpy closed(&splash, &frmSplash::closed);
        splash.show();
        QTest::keyClick(&splash, Qt::Key_Space);
        EXPECT_EQ(closed.count(), 1);
    }
    {
        // A 5 ms timer; closed.wait allows up to 2000 ms for it to fire.
        frmSplash splash(5);
        QSignalSpy closed(&splash, &frmSplash::closed);
        splash.show();
        EXPECT_TRUE(closed.wait(2000));
        EXPECT_EQ(closed.count(), 1);
    }
}

}  // namespace

namespace {

// The real program, started while this test holds its folder's lock, ends at once and quietly.
TEST(SecondCopy, TheProgramEndsAtOnceWhenAnotherCopyHoldsItsFolder) {
    // DIVIZE_PROGRAM is the path of the built program.
    const QString program = QStringLiteral(DIVIZE_PROGRAM);
    // Takes the lock for the database beside the program, before the program itself starts.
    SingleInstance first(QFileInfo(program).absolutePath() + QStringLiteral("/vevudivize.mdb"));
    ASSERT_EQ(first.acquire(), SingleInstance::Result::Acquired);
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Qt's offscreen platform lets the program run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForStarted(10000));
    // A copy that did not notice the other would stay on its splash screen for seconds.
    const bool ended = second.waitForFinished(5000);
    if (!ended) {
        // Kills a copy that hung, so the test does not leave it running.
        second.kill();
        second.waitForFinished();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // Quietly means nothing printed on standard output.
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
}

}  // namespace

namespace {

// Starting on a school server, as `vevudivize --server` does.
class StartUpOnServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (TestSchool::server().isEmpty()) {
            // TearDown still runs after a skip, which is why it checks that a database was made.
            GTEST_SKIP() << "the test command starts the school server";
        }
        // Each test gets a fresh, empty database on the server.
        server = TestSchool::makeEmptyServerDatabase();
    }
    void TearDown() override {
        if (!server.isEmpty()) {
            TestSchool::dropServerDatabase(server);
        }
    }
    TestWorld world;
    QString server;
};

TEST_F(StartUpOnServer, AnEmptyServerDatabaseIsOfferedASchoolAndTheProgramOpensOnIt) {
    // Yes answers the offer to make a school in the empty database.
    world.messages.answer(Messages::Answer::Yes);
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    startUp.setServer(server);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.shown().front().text.contains(QStringLiteral("holds no school")));
    EXPECT_EQ(startUp.mainWindow()->customerCountText(),
              QStringLiteral("Total number of Customers in database: 0 "));
    const ProgramState& state = startUp.mainWindow()->workspace().state();
    EXPECT_TRUE(state.onServer);
    EXPECT_TRUE(state.schoolPlace.contains(QStringLiteral("database divize_empty_")))
        << state.schoolPlace.toStdString();
    // No lock file: any number of desks open a server school.
    EXPECT_FALSE(QFile::exists(world.database().path() + QStringLiteral(".lock")));
    Db db = startUp.mainWindow()->workspace().database().open();
    // More than 200 countries shows the new school was filled with its starting data.
    EXPECT_GT(db.scalar(QStringLiteral("SELECT count(*) FROM countries")).toInt(), 200);
}

TEST_F(StartUpOnServer, AServerThatCannotBeReachedOffersTryAgainTheFileOrQuit) {
    // libpq takes a host starting with / as a socket folder; one that does not exist makes the
    // server unreachable at once.
    const QString away = QStringLiteral("host=/nonexistent-socket-folder dbname=school");
    {
        // Quit ends the program, having made nothing.
        world.messages.answer(Messages::Answer::Abort);
        StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(),
                        60000);
        startUp.setServer(away);
        EXPECT_EQ(startUp.run(), StartUp::Result::Declined);
        ASSERT_EQ(world.messages.shown().size(), 1u);
        const Messages::Box& box = world.messages.shown().front();
        EXPECT_EQ(box.buttons, Messages::Buttons::TryAgainUseFileQuit);
        EXPECT_TRUE(box.text.contains(QStringLiteral("cannot be reached")));
        EXPECT_TRUE(box.text.contains(QStringLiteral("/nonexistent-socket-folder")));
        EXPECT_EQ(startUp.mainWindow(), nullptr);
    }
    // Clears the recorded boxes so the second part counts only its own.
    world.messages.clear();
    {
        // Try Again asks again; the school file then opens instead.
        world.messages.answer(Messages::Answer::Retry);
        world.messages.answer(Messages::Answer::Ignore);
        StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(),
                        60000);
        startUp.setServer(away);
        ASSERT_EQ(startUp.run(), StartUp::Result::Running);
        EXPECT_EQ(world.messages.shown().size(), 2u);
        EXPECT_FALSE(startUp.mainWindow()->workspace().state().onServer);
    }
}

TEST_F(StartUpOnServer, ASchoolOfANewerVersionIsOpenedForReadingOnly) {
    Database::createOnServer(server);
    {
        Db db(std::make_shared<Connection>(Connection::Server{server}));
        // One above kSchemaVersion makes the school newer than this program.
        db.exec(QStringLiteral("UPDATE divize_school SET schema_version = ?"),
                {Database::kSchemaVersion + 1});
    }
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    startUp.setServer(server);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.shown().front().text.contains(
        QStringLiteral("written by a newer version of this program")));
    Db db = startUp.mainWindow()->workspace().database().open();
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO notes (subject) VALUES ('x')")), DbError);
}

TEST_F(StartUpOnServer, APasswordIsAskedForUntilItIsRightAndKeptNowhere) {
    {
        Db admin(std::make_shared<Connection>(Connection::Server{TestSchool::server()}));
        // The role outlives each test database, so it is made only when missing.
        if (!admin.scalar(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = "
                                         "'divize_password'"))
                 .isValid()) {
            admin.exec(QStringLiteral("CREATE ROLE divize_password LOGIN PASSWORD 'Tide Öztürk'"));
        }
        const QString name = Database::connectionKeys(server).value(QStringLiteral("dbname"));
        // Owning the database and its public schema lets the role make the school there.
        admin.exec(QStringLiteral("ALTER DATABASE %1 OWNER TO divize_password").arg(name));
        admin.exec(QStringLiteral("ALTER SCHEMA public OWNER TO divize_password"));
    }
    const QString asDesk = server + QStringLiteral(" user=divize_password");
    // The first password fails and the second is right. Two questions are expected, the second
    // carrying the server's reason.
    world.messages.typePassword(QStringLiteral("wrong"));
    world.messages.typePassword(QStringLiteral("Tide Öztürk"));
    world.messages.answer(Messages::Answer::Yes);  // make the school there
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    startUp.setServer(asDesk);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    ASSERT_EQ(world.messages.passwordQuestions.size(), 2);
    EXPECT_TRUE(world.messages.passwordQuestions[0].contains(QStringLiteral("divize_password")));
    EXPECT_TRUE(world.messages.passwordQuestions[1].contains(
        QStringLiteral("password authentication failed")));
    const ProgramState& state = startUp.mainWindow()->workspace().state();
    EXPECT_TRUE(state.onServer);
    EXPECT_FALSE(state.schoolPlace.contains(QStringLiteral("Tide")));
    EXPECT_TRUE(world.settings().schoolServer().isEmpty());
    QFile written(world.settings().filePath());
    // A settings file that was never written holds nothing to check.
    if (written.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(written.readAll().contains("Tide"));
    }
    Db db = startUp.mainWindow()->workspace().database().open();
    EXPECT_GT(db.scalar(QStringLiteral("SELECT count(*) FROM countries")).toInt(), 200);
}

TEST_F(StartUpOnServer, ADatabaseOfAnotherProgramIsRefusedByNameAndLeftAlone) {
    {
        Db db(std::make_shared<Connection>(Connection::Server{server}));
        // A table of its own makes this another program's database.
        db.exec(QStringLiteral("CREATE TABLE invoices (id integer)"));
    }
    world.messages.answer(Messages::Answer::Abort);
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    startUp.setServer(server);
    EXPECT_EQ(startUp.run(), StartUp::Result::Declined);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.shown().front().text.contains(QStringLiteral("invoices")));
    Db db(std::make_shared<Connection>(Connection::Server{server}));
    // Still exactly one table: the program neither added nor removed anything.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = "
                                       "current_schema()"))
                  .toInt(),
              1);
}

}  // namespace
