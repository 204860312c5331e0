/*
 * Drives the settings window as a user would, through a TestWorld that supplies a workspace, a
 * settings store, scripted file dialogs and scripted message boxes. Each test queues file choices
 * with files.choose or files.cancel, and box answers with messages.answer, before it clicks,
 * because the window takes them at the moment a dialog or box would appear. Afterwards the test
 * reads back the settings, the boxes shown and the database. The first suite covers the General
 * and Database tabs. SchoolServerPanel adds a typing helper and covers the School Server tab.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestSchool.h"
#include "support/TestWorld.h"

namespace {

class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override { world.area().show(); }
    // Opens the window by its form name through the workspace and returns its widget.
    QWidget* open() { return world.workspace().show(QStringLiteral("frmSettings")); }
    void click(QWidget* w, const char* name) {
        // A real left mouse click, so the button's connected slot runs as it would for a user.
        QTest::mouseClick(control<QPushButton>(w, name), Qt::LeftButton);
    }
    TestWorld world;
};

TEST_F(SettingsWindow, EveryNamedControlIsThereWithItsCaption) {
    QWidget* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Settings"));
    // Captions are compared exactly, spacing included.
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"cmdSave", "Save Settings"},
        {"cmdBackgroundImg", "Choose Background Image"},
        {"cmdBGDefault", "Set to Default Background"},
        {"cmdBackupDB", "Backup Database"},
        {"cmdRestore", "Restore Database"},
        {"cmdCompact", "Compact and  Repair Database"},
        {"cmdImportContacts", "Import Contacts"},
        {"cmdClose", "Close"},
        {"cmdTestConnection", "Test Connection"},
        {"cmdUseServer", "Use This Server From Now On"},
        {"cmdUseFile", "Use the School File"},
        {"cmdCopyToServer", "Copy This School to a Server..."},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QPushButton>(w, b.name)->text(), QLatin1String(b.caption)) << b.name;
    }
    auto* tabs = control<QTabWidget>(w, "TabStrip1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Database"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("School Server"));
    auto* units = control<QComboBox>(w, "cmbMeasurement");
    EXPECT_EQ(units->itemText(0), QStringLiteral("Metric (meters)"));
    EXPECT_EQ(units->itemText(1), QStringLiteral("Imperial (feet)"));
    // Called only for the lookup: the check is that a check box of this name exists.
    control<QCheckBox>(w, "chkShowTips");
    EXPECT_TRUE(control<QLineEdit>(w, "txtBackgroundImg")->isReadOnly());
    EXPECT_TRUE(control<QLabel>(w, "lblDBSize")->text().startsWith(QStringLiteral("Current database size: ")));
}

TEST_F(SettingsWindow, OpeningShowsTheStoredValues) {
    const QString picture = world.path(QStringLiteral("reef.png"));
    QImage(10, 10, QImage::Format_RGB32).save(picture, "PNG");
    const QString notAPicture = world.writeFile(QStringLiteral("reef.jpg"), "no picture");
    // Each row gives the stored values, or leaves a value unwritten when it is null, and then what
    // the window must show for it.
    const struct {
        const char* measurement;  // nullptr: never written
        const char* tips;
        QString background;
        int unit;
        bool tipsTicked;
        QString shown;
    } cases[] = {
        {nullptr, nullptr, QString(), 0, true, QStringLiteral("Default Image")},
        {"metric", "0", picture, 0, false, picture},
        {"imperial", "1", notAPicture, 1, true, QStringLiteral("Default Image")},
        {"fathoms", "1", world.path(QStringLiteral("gone.png")), 1, true, QStringLiteral("Default Image")},
    };
    for (const auto& c : cases) {
        // A fresh TestWorld for each row, so stored values from one row cannot reach the next.
        TestWorld each;
        each.area().show();
        if (c.measurement) {
            each.settings().setValue(QStringLiteral("localized"), QStringLiteral("measurement"),
                                     QLatin1String(c.measurement));
        }
        if (c.tips) {
            each.settings().setValue(QStringLiteral("Setup"), QStringLiteral("Show Tips at Startup"),
                                     QLatin1String(c.tips));
        }
        each.settings().setBgImage(c.background);
        QWidget* w = each.workspace().show(QStringLiteral("frmSettings"));
        EXPECT_EQ(control<QComboBox>(w, "cmbMeasurement")->currentIndex(), c.unit);
        EXPECT_EQ(control<QCheckBox>(w, "chkShowTips")->isChecked(), c.tipsTicked);
        EXPECT_EQ(control<QLineEdit>(w, "txtBackgroundImg")->text(), c.shown);
    }
}

TEST_F(SettingsWindow, SaveSettingsWritesUnitsAndTips) {
    QWidget* w = open();
    // Index 1 is the imperial entry, stored as "imperial"; saving shows no message box.
    control<QComboBox>(w, "cmbMeasurement")->setCurrentIndex(1);
    control<QCheckBox>(w, "chkShowTips")->setChecked(false);
    click(w, "cmdSave");
    EXPECT_EQ(world.settings().measurement(), QStringLiteral("imperial"));
    EXPECT_FALSE(world.settings().showTipsAtStartup());
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST_F(SettingsWindow, ABackgroundIsTakenOnlyWhenItIsAPicture) {
    QWidget* w = open();
    // A file with a picture's extension but no picture inside is refused with a message, and the
    // stored image stays empty.
    world.files.choose(world.writeFile(QStringLiteral("x.jpg"), "no picture"));
    click(w, "cmdBackgroundImg");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("The image format was not recognised"));
    EXPECT_EQ(world.settings().bgImage(), QString());
    const QString picture = world.path(QStringLiteral("reef.png"));
    QImage(10, 10, QImage::Format_RGB32).save(picture, "PNG");
    world.files.choose(picture);
    click(w, "cmdBackgroundImg");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Your new background will be displayed the next time you start the "
                             "application"));
    EXPECT_EQ(world.settings().bgImage(), picture);
    EXPECT_EQ(control<QLineEdit>(w, "txtBackgroundImg")->text(), picture);
    // Going back to the default clears the stored image and shows "Default Image" again.
    click(w, "cmdBGDefault");
    EXPECT_EQ(world.settings().bgImage(), QString());
    EXPECT_EQ(control<QLineEdit>(w, "txtBackgroundImg")->text(), QStringLiteral("Default Image"));
}

TEST_F(SettingsWindow, BackupAsksAgainForTheLiveFileAndNamesTheCopy) {
    QWidget* w = open();
    // Two choices are queued: the first is the live file, which is refused with a box before the
    // dialog is shown again, and the second, "friday", gets .mdb added to its name.
    world.files.choose(world.database().path());
    world.files.choose(world.path(QStringLiteral("friday")));
    click(w, "cmdBackupDB");
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_EQ(world.messages.shown()[0].text,
              QStringLiteral("You cannot overwrite the program's database, please choose another "
                             "filename"));
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Database backup successful"));
    EXPECT_EQ(world.messages.last()->title, QStringLiteral("Backup"));
    EXPECT_TRUE(QFile::exists(world.path(QStringLiteral("friday.mdb"))));
    // Filters use the "label|pattern" form.
    EXPECT_EQ(world.files.filters().first(), QStringLiteral("Database Files (*.mdb)|*.mdb"));
}

// The window's dialogs open where the workspace says files live, which for an installed program
// is not the program's folder; the three dialogs are asked for that folder alike.
TEST_F(SettingsWindow, ItsFileDialogsStartInTheWorkspacesFileFolder) {
    // The background, backup and restore dialogs are each cancelled, and the fake records the
    // folder each one started in.
    world.workspace().state().fileFolder = world.path(QStringLiteral("papers"));
    QWidget* w = open();
    world.files.cancel();
    click(w, "cmdBackgroundImg");
    world.files.cancel();
    click(w, "cmdBackupDB");
    world.files.cancel();
    click(w, "cmdRestore");
    // QStringList(3, folder) is three copies of the folder, one for each dialog in click order.
    EXPECT_EQ(world.files.startFolders(), QStringList(3, world.path(QStringLiteral("papers"))));
}

TEST_F(SettingsWindow, RestoreRefusesAWrongFileAndReplacesTheDataOnYes) {
    QWidget* w = open();
    {
        Db db = world.database().open();
        // One customer, a backup, then a second customer: the live file holds 2 and the backup
        // holds 1.
        SchoolRows(db).customer();
    }
    world.files.choose(world.path(QStringLiteral("backup.mdb")));
    click(w, "cmdBackupDB");
    {
        Db db = world.database().open();
        SchoolRows(db).customer();
    }
    // Clears the backup's boxes so that last() and the count below refer only to the restore.
    world.messages.clear();
    world.files.choose(world.writeFile(QStringLiteral("letter.mdb"), "not a database"));
    // A text file is turned away with a warning before any question is asked.
    click(w, "cmdRestore");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("You have selected an incorrect database file"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);

    world.files.choose(world.path(QStringLiteral("backup.mdb")));
    // Answering No leaves the 2 customers; answering Yes below replaces them with the backup's 1.
    world.messages.answer(Messages::Answer::No);
    click(w, "cmdRestore");
    EXPECT_EQ(world.messages.last()->title, QStringLiteral("Restore Database?"));
    {
        Db db = world.workspace().database().open();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Customers")).toInt(), 2);
    }
    world.files.choose(world.path(QStringLiteral("backup.mdb")));
    world.messages.answer(Messages::Answer::Yes);
    click(w, "cmdRestore");
    Db db = world.workspace().database().open();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Customers")).toInt(), 1);
    // No message follows a restore: the last box is the question.
    ASSERT_EQ(world.messages.shown().size(), 3u);
    EXPECT_EQ(world.messages.last()->title, QStringLiteral("Restore Database?"));
}

TEST_F(SettingsWindow, CompactSaysSoAndShowsTheNewSize) {
    QWidget* w = open();
    click(w, "cmdCompact");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Database compression/repair successful"));
    EXPECT_EQ(world.messages.last()->title, QStringLiteral("Compact"));
    // The size label is refreshed after compacting, given in "Mb".
    EXPECT_TRUE(control<QLabel>(w, "lblDBSize")->text().endsWith(QStringLiteral("Mb")));
}

}  // namespace

namespace {

using Answer = Messages::Answer;

class SchoolServerPanel : public SettingsWindow {
protected:
    void type(QWidget* w, const char* name, const QString& text) {
        // Typed as a whole: the test library's key clicks know no letters beyond Latin-1.
        auto* edit = control<QLineEdit>(w, name);
        // Clearing first makes a repeated call replace the text instead of adding to it.
        edit->clear();
        edit->insert(text);
    }
};

TEST_F(SchoolServerPanel, TheChoiceIsKeptQuotedWithoutAPasswordAndTakenBack) {
    QWidget* w = open();
    EXPECT_EQ(control<QLabel>(w, "lblServerNow")->text(),
              QStringLiteral("This desk works on the school file."));
    // Nothing filled in: nothing is kept.
    click(w, "cmdUseServer");
    EXPECT_TRUE(world.settings().schoolServer().isEmpty());

    type(w, "txtServerHost", QStringLiteral("office pc"));
    // A space and an apostrophe in the values test how the kept string quotes each one.
    type(w, "txtServerDatabase", QStringLiteral("Öztürk's school"));
    type(w, "txtServerUser", QStringLiteral("desk"));
    click(w, "cmdUseServer");
    const QString kept = world.settings().schoolServer();
    // Each value stays one value, however it is spelled, and libpq reads it back as typed.
    const QMap<QString, QString> keys = Database::connectionKeys(kept);
    EXPECT_EQ(keys.value(QStringLiteral("host")), QStringLiteral("office pc"));
    EXPECT_EQ(keys.value(QStringLiteral("dbname")), QStringLiteral("Öztürk's school"));
    EXPECT_EQ(keys.value(QStringLiteral("user")), QStringLiteral("desk"));
    // No password key is kept, though a user is.
    EXPECT_FALSE(keys.contains(QStringLiteral("password")));
    EXPECT_TRUE(control<QLabel>(w, "lblServerNow")
                    ->text()
                    .contains(QStringLiteral("From the next start: the school server")));

    // Opened again, the panel shows what is kept; the school file is chosen back.
    world.workspace().closeWindow(w);
    w = open();
    EXPECT_EQ(control<QLineEdit>(w, "txtServerHost")->text(), QStringLiteral("office pc"));
    // Choosing the school file clears the kept server.
    click(w, "cmdUseFile");
    EXPECT_TRUE(world.settings().schoolServer().isEmpty());
}

TEST_F(SchoolServerPanel, TestConnectionSaysWhatTheServerHolds) {
    if (TestSchool::server().isEmpty()) {
        GTEST_SKIP() << "the test command starts the school server";
    }
    // A connection string for a fresh server database that holds no school; its keys fill the
    // panel's fields.
    const QString empty = TestSchool::makeEmptyServerDatabase();
    const QMap<QString, QString> keys = Database::connectionKeys(empty);
    QWidget* w = open();
    type(w, "txtServerHost", keys.value(QStringLiteral("host")));
    type(w, "txtServerPort", keys.value(QStringLiteral("port")));
    type(w, "txtServerUser", keys.value(QStringLiteral("user")));
    type(w, "txtServerDatabase", keys.value(QStringLiteral("dbname")));
    click(w, "cmdTestConnection");
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("holds no school yet")))
        << world.messages.last()->text.toStdString();

    // Copied there, the school is checked, and the desk may move to it.
    world.messages.answer(Answer::Yes);
    world.messages.answer(Answer::Yes);
    click(w, "cmdCopyToServer");
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("copied to the server")))
        << world.messages.last()->text.toStdString();
    EXPECT_TRUE(world.messages.allAnswersUsed());
    // After the copy, the kept server names the same database, so the desk has moved to it.
    EXPECT_EQ(Database::connectionKeys(world.settings().schoolServer())
                  .value(QStringLiteral("dbname")),
              keys.value(QStringLiteral("dbname")));
    click(w, "cmdTestConnection");
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("holds this program's school")));

    // A server that is not there is said in words, with its host.
    type(w, "txtServerHost", QStringLiteral("/nonexistent-socket-folder"));
    click(w, "cmdTestConnection");
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("cannot be reached")));
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("/nonexistent-socket-folder")));
    world.workspace().closeWindow(w);
    // The test's server database is dropped at the end.
    TestSchool::dropServerDatabase(empty);
}

}  // namespace
