#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>

#include "shell/MainWindow.h"
#include "widgets/NavigationBar.h"
#include "shell/SingleInstance.h"
#include "shell/StartUp.h"
#include "shell/frmSplash.h"
#include "shell/frmTip.h"
#include "store/Db.h"
#include "support/TestWorld.h"

namespace {

void closeSplash(StartUp& startUp) {
    ASSERT_NE(startUp.splash(), nullptr);
    startUp.splash()->close();
    // The rest of the start-up follows the splash's closing on the event loop.
    QTest::qWait(10);
}

TEST(StartUp, AMissingDatabaseIsCreatedAndTheProgramOpens) {
    TestWorld world;
    QFile::remove(world.database().path());
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    EXPECT_TRUE(QFile::exists(world.database().path()));
    EXPECT_EQ(startUp.mainWindow()->customerCountText(),
              QStringLiteral("Total number of Customers in database: 0 "));
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_EQ(startUp.mainWindow()->windowTitle(), QStringLiteral("Tidewrangle Vevu Divize"));
}

TEST(StartUp, AFileThatIsNoDatabaseIsLeftAloneAndSaidSo) {
    TestWorld world;
    const QByteArray bytes = QByteArray("Dear diver, this is no database.\n").repeated(100);
    QFile::remove(world.database().path());
    world.writeFile(QStringLiteral("vevudivize.mdb"), bytes);

    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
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
    EXPECT_EQ(startUp.mainWindow()->customerCountText(), QString());
    EXPECT_EQ(startUp.mainWindow()->navigationBar()->count(), 6);
}

TEST(StartUp, AnOldDatabaseIsUpgradedAndKeepsItsData) {
    TestWorld world;
    {
        Db db = world.database().open();
        db.exec(
            QStringLiteral("INSERT INTO Customers (first_name, last_name) VALUES ('Ana', 'Kim')"));
        db.exec(QStringLiteral("ALTER TABLE Equipment_Stock DROP COLUMN service_due"));
        db.exec(QStringLiteral("ALTER TABLE triplist_dive_details DROP COLUMN air_in"));
    }
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    EXPECT_TRUE(world.messages.shown().empty());
    Db db = world.database().open();
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM Equipment_Stock LIMIT 0"));
    EXPECT_GE(q.record().indexOf(QStringLiteral("service_due")), 0);
    QSqlQuery d = db.query(QStringLiteral("SELECT * FROM triplist_dive_details LIMIT 0"));
    EXPECT_GE(d.record().indexOf(QStringLiteral("air_in")), 0);
    EXPECT_EQ(startUp.mainWindow()->customerCountText(),
              QStringLiteral("Total number of Customers in database: 1 "));
}

TEST(StartUp, TheTipOfTheDayFollowsTheSplashWhenTheSettingSaysSo) {
    const struct {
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
        StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
        ASSERT_EQ(startUp.run(), StartUp::Result::Running);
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
    StartUp second(world.services, world.settings(), world.folder(), TestWorld::entries(),
                   60000);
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
    const QString program = QStringLiteral(DIVIZE_PROGRAM);
    SingleInstance first(QFileInfo(program).absolutePath());
    ASSERT_TRUE(first.acquire());
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForStarted(10000));
    // A copy that did not notice the other would stay on its splash screen for seconds.
    const bool ended = second.waitForFinished(5000);
    if (!ended) {
        second.kill();
        second.waitForFinished();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
}

}  // namespace
