/*
 * Builds a MainWindow over a TestWorld and checks the shell: the navigation bar's groups and
 * items, the menus and their shortcuts, which entries are enabled, help, the customer count in the
 * status bar, the quit question, how child windows open, and the background picture. The fixture
 * constructs the window from the world's services, settings, folder and entry registry, then fills
 * the navigation bar, right-justifies help and sets a size. Tests that need painting or key focus
 * show the window first. Each entry uses one key for its action and its navigation item, which the
 * tests use to check the menus against the bar. Message boxes and file dialogs are answered
 * through the world.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "shell/EntryRegistry.h"
#include "shell/MainWindow.h"
#include "shell/MdiBackground.h"
#include "shell/Workspace.h"
#include "shell/frmAbout.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/TestWorld.h"
#include "widgets/NavigationBar.h"

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TestWorld::entries() is the registry with the features' openers, unlike the empty
        // registry used in MainWindowEntries below.
        main = std::make_unique<MainWindow>(world.services, world.settings(), world.folder(),
                                            TestWorld::entries());
        main->fillNavigationBar();
        main->rightJustifyHelp();
        main->resize(1024, 700);
    }
    TestWorld world;
    std::unique_ptr<MainWindow> main;
};

TEST_F(MainWindowTest, NavigationBarHoldsTheGroupsAndItemsInOrder) {
    NavigationBar* bar = main->navigationBar();
    EXPECT_EQ(bar->objectName(), QStringLiteral("vbalListBar1"));
    // Keys and captions differ for two groups: "Info" shows "Information", and "Configuration"
    // shows "Settings".
    EXPECT_EQ(bar->groupKeys(),
              (QStringList{QStringLiteral("Info"), QStringLiteral("Customers"),
                           QStringLiteral("Dives"), QStringLiteral("Courses"),
                           QStringLiteral("Equipment"), QStringLiteral("Configuration")}));
    const QStringList captions{QStringLiteral("Information"), QStringLiteral("Customers"),
                               QStringLiteral("Dives"),       QStringLiteral("Courses"),
                               QStringLiteral("Equipment"),   QStringLiteral("Settings")};
    // Group captions are read by position, in the same order as the keys above.
    for (int i = 0; i < bar->count(); ++i) {
        EXPECT_EQ(bar->itemText(i), captions[i]);
    }
    EXPECT_EQ(bar->itemKeys(QStringLiteral("Info")),
              (QStringList{QStringLiteral("Diary"), QStringLiteral("Notes"),
                           QStringLiteral("Contacts"), QStringLiteral("DiveSites"),
                           QStringLiteral("Staff"), QStringLiteral("Emergency")}));
    EXPECT_EQ(
        bar->itemKeys(QStringLiteral("Customers")),
        (QStringList{QStringLiteral("Search"), QStringLiteral("Add"), QStringLiteral("Emails")}));
    EXPECT_EQ(bar->itemKeys(QStringLiteral("Dives")),
              (QStringList{QStringLiteral("TripList"), QStringLiteral("DiveLogging"),
                           QStringLiteral("TripTypes")}));
    EXPECT_EQ(bar->itemKeys(QStringLiteral("Courses")),
              (QStringList{QStringLiteral("coursemgmt"), QStringLiteral("courseedit"),
                           QStringLiteral("agencyedit"), QStringLiteral("coursescompleted")}));
    EXPECT_EQ(bar->itemKeys(QStringLiteral("Equipment")),
              (QStringList{QStringLiteral("View"), QStringLiteral("Types")}));
    EXPECT_EQ(bar->itemKeys(QStringLiteral("Configuration")),
              (QStringList{QStringLiteral("settings"), QStringLiteral("Help")}));

    // A sample of items checked for exact caption, tooltip and an icon.
    const struct {
        const char* key;
        const char* caption;
        const char* toolTip;
    } items[] = {
        {"Emails", "Export Email List", "Export list of emails to text file"},
        {"coursescompleted", "Courses Completed", "Report of Courses Completed by Instructor"},
        {"Types", "Equipment Types", "View and edit the types of equipmewnt you have"},
        {"Help", "Help", "Help for the program"},
    };
    for (const auto& i : items) {
        QListWidgetItem* item = bar->item(QLatin1String(i.key));
        ASSERT_NE(item, nullptr) << i.key;
        EXPECT_EQ(item->text(), QLatin1String(i.caption));
        EXPECT_EQ(item->toolTip(), QLatin1String(i.toolTip));
        EXPECT_FALSE(item->icon().isNull()) << i.key;
    }
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndShortcuts) {
    const struct {
        const char* key;
        const char* caption;
        const char* shortcut;
    } entries[] = {
        {"Exit", "E&xit", "Ctrl+X"},
        {"Diary", "&Diary", "Ctrl+D"},
        {"Notes", "&Notes", "Ctrl+N"},
        {"Contacts", "C&ontacts", "Ctrl+O"},
        {"DiveSites", "Di&ve Sites", "Ctrl+V"},
        {"Staff", "&Staff", "Ctrl+S"},
        {"Emergency", "&Emergency Plan", "Ctrl+E"},
        {"settings", "Settings", "F5"},
        {"Search", "&Search Customers", "F3"},
        {"Add", "&Add New Customer", "Ctrl+A"},
        {"Emails", "&Export Email Addresses", "Ctrl+M"},
        {"TripList", "Trip &Roster", "Ctrl+R"},
        {"DiveLogging", "Dive &Logging", "Ctrl+L"},
        {"TripTypes", "Tr&ip Types", "Ctrl+I"},
        {"coursemgmt", "&Course Management", "Ctrl+C"},
        {"courseedit", "Edit &Training Courses", "Ctrl+T"},
        {"agencyedit", "Edit A&gencies", "Ctrl+G"},
        {"coursescompleted", "Re&port of Courses Completed", "Ctrl+P"},
        {"View", "View Equi&pment", "Ctrl+Q"},
        {"Types", "Equipment T&ypes", "Ctrl+Y"},
        {"Help", "&Help", "F1"},
        {"About", "&About", "F12"},
    };
    for (const auto& e : entries) {
        QAction* action = main->action(QLatin1String(e.key));
        ASSERT_NE(action, nullptr) << e.key;
        EXPECT_EQ(action->text(), QLatin1String(e.caption));
        EXPECT_EQ(action->shortcut().toString(), QLatin1String(e.shortcut)) << e.key;
    }
    QStringList titles;
    // Top-level menu titles in order; Help is not among them but sits as a tool button in the menu
    // bar's top-right corner after rightJustifyHelp in SetUp.
    for (QAction* a : main->menuBar()->actions()) {
        titles << a->text();
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Tools"),
                                   QStringLiteral("&Customers"), QStringLiteral("&Dives"),
                                   QStringLiteral("&Courses"), QStringLiteral("&Equipment"),
                                   QStringLiteral("&Window")}));
    auto* help = qobject_cast<QToolButton*>(main->menuBar()->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), QStringLiteral("Help"));
}

TEST(MainWindowEntries, EntriesWithoutTheirWindowsStayVisibleAndDisabled) {
    // A program in which no feature has registered yet: only the shell's own entries open.
    TestWorld world;
    // An empty registry has no openers, so every entry it lists must stay visible and be enabled
    // only if it is Exit, Help or About.
    const EntryRegistry bare;
    MainWindow main(world.services, world.settings(), world.folder(), bare);
    main.fillNavigationBar();
    for (const EntryRegistry::Entry& e : bare.entries()) {
        const bool shells = e.key == QLatin1String("Exit") || e.key == QLatin1String("Help") ||
                            e.key == QLatin1String("About");
        EXPECT_EQ(main.action(e.key)->isEnabled(), shells) << e.key.toStdString();
        EXPECT_TRUE(main.action(e.key)->isVisible()) << e.key.toStdString();
        // Entries without a group have a menu action but no navigation item, so only grouped ones
        // are looked up on the bar.
        if (!e.group.isEmpty()) {
            EXPECT_NE(main.navigationBar()->item(e.key), nullptr) << e.key.toStdString();
            EXPECT_EQ(main.navigationBar()->isItemEnabled(e.key), shells) << e.key.toStdString();
        }
    }
    // A click on a disabled item does nothing.
    main.navigationBar()->click(QStringLiteral("Diary"));
    main.openEntry(QStringLiteral("Diary"));
    EXPECT_TRUE(main.documentArea()->subWindowList().isEmpty());
}

TEST_F(MainWindowTest, EveryEntryAFeatureServesIsEnabled) {
    for (const EntryRegistry::Entry& e : TestWorld::entries().entries()) {
        // An entry is enabled exactly when a feature has registered an opener for it or it is one
        // of the three shell entries.
        const bool served = TestWorld::entries().hasOpener(e.key) ||
                            e.key == QLatin1String("Exit") || e.key == QLatin1String("Help") ||
                            e.key == QLatin1String("About");
        EXPECT_EQ(main->action(e.key)->isEnabled(), served) << e.key.toStdString();
    }
    // These keys must be served by the test registry.
    for (const char* key : {"Search", "Add", "Emails", "Help", "About", "View", "Types"}) {
        EXPECT_TRUE(main->action(QLatin1String(key))->isEnabled()) << key;
    }
}

TEST_F(MainWindowTest, HelpOpensTheContentsAndF1TheActiveWindowsTopic) {
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    frmAbout* about = main->workspace().show<frmAbout>();
    // Gives the About window help topic 15 so the F1 key below can show which window it followed.
    about->setProperty("helpTopic", 15);
    // The navigation item and the menu item open the help at its contents, whatever is open.
    main->navigationBar()->click(QStringLiteral("Help"));
    main->action(QStringLiteral("Help"))->trigger();
    EXPECT_EQ(main->action(QStringLiteral("Help"))->shortcut().toString(), QStringLiteral("F1"));
    // The F1 key follows the window in front.
    QTest::keyClick(about, Qt::Key_F1);
    main->workspace().close<frmAbout>();
    // Flushes deferred deletion so the closed window is really gone before the next F1.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::keyClick(main.get(), Qt::Key_F1);
    // Bar click and menu item give 0, F1 with About in front gives 15, and F1 once it is gone
    // gives 0.
    EXPECT_EQ(world.desktop.helpTopics, (QList<int>{0, 0, 15, 0}));
}

TEST_F(MainWindowTest, EveryNavigationItemHasItsMenuItemAndNoShortcutIsTwice) {
    QStringList navigationKeys;
    for (const QString& group : main->navigationBar()->groupKeys()) {
        navigationKeys << main->navigationBar()->itemKeys(group);
    }
    // 6 + 3 + 3 + 4 + 2 + 2 = 20 items across the six groups.
    EXPECT_EQ(navigationKeys.size(), 20);
    for (const QString& key : navigationKeys) {
        QAction* item = main->action(key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        EXPECT_EQ(item->isEnabled(), main->navigationBar()->isItemEnabled(key))
            << key.toStdString();
    }
    QSet<QString> seen;
    // Every registered entry needs a shortcut, and no two may share one.
    for (const EntryRegistry::Entry& e : TestWorld::entries().entries()) {
        const QString shortcut = main->action(e.key)->shortcut().toString();
        ASSERT_FALSE(shortcut.isEmpty()) << e.key.toStdString();
        EXPECT_FALSE(seen.contains(shortcut)) << shortcut.toStdString();
        seen.insert(shortcut);
    }
}

TEST_F(MainWindowTest, StatusBarCountsTheCustomers) {
    // A fresh database has no customers; the text ends with a space.
    main->refreshCustomerCount();
    EXPECT_EQ(main->customerCountText(),
              QStringLiteral("Total number of Customers in database: 0 "));
    {
        Db db = world.database().open();
        db.exec(QStringLiteral(
            "INSERT INTO Customers (first_name, last_name) VALUES ('A','B'), ('C','D')"));
    }
    // Refreshing through the workspace updates the main window's text too.
    main->workspace().refreshCustomerCount();
    EXPECT_EQ(main->customerCountText(),
              QStringLiteral("Total number of Customers in database: 2 "));
}

TEST_F(MainWindowTest, AfterARestoreTheStatusBarCountsTheRestoredCustomers) {
    main->show();
    // A backup of three customers, and a school that has moved on to one.
    const QString backup = world.path(QStringLiteral("three.mdb"));
    {
        Db db = world.database().open();
        db.exec(QStringLiteral("INSERT INTO Customers (first_name, last_name) VALUES "
                               "('A','B'), ('C','D'), ('E','F')"));
    }
    // The copy taken while the file holds three customers is the backup; the live file is then cut
    // down to one.
    QFile::copy(world.database().path(), backup);
    {
        Db db = world.database().open();
        db.exec(QStringLiteral("DELETE FROM Customers WHERE first_name <> 'A'"));
    }
    main->refreshCustomerCount();
    ASSERT_EQ(main->customerCountText(),
              QStringLiteral("Total number of Customers in database: 1 "));
    main->openEntry(QStringLiteral("settings"));
    QWidget* settings = main->workspace().find(QStringLiteral("frmSettings"));
    ASSERT_NE(settings, nullptr);
    world.files.choose(backup);
    world.messages.answer(Messages::Answer::Yes);
    // A restore answered Yes in the settings window; the status bar must show 3 without the test
    // refreshing it.
    QTest::mouseClick(control<QPushButton>(settings, "cmdRestore"), Qt::LeftButton);
    EXPECT_EQ(main->customerCountText(),
              QStringLiteral("Total number of Customers in database: 3 "));
}

TEST_F(MainWindowTest, AnUnreachableDatabaseLeavesTheCountAsItWas) {
    // With the file gone the count text is empty, and refreshing must not create a new file in its
    // place.
    QFile::remove(world.database().path());
    main->refreshCustomerCount();
    EXPECT_EQ(main->customerCountText(), QString());
    EXPECT_FALSE(QFile::exists(world.database().path()));
}

TEST_F(MainWindowTest, QuitAnsweredNoKeepsEveryWindowOpen) {
    main->show();
    main->workspace().show<frmAbout>();
    QSignalSpy quit(main.get(), &MainWindow::quitRequested);

    // One No answers Exit and the other answers close(); each asks the same question,
    // quitRequested never fires, and the About window stays open.
    world.messages.answer(Messages::Answer::No);
    main->action(QStringLiteral("Exit"))->trigger();
    world.messages.answer(Messages::Answer::No);
    EXPECT_FALSE(main->close());

    EXPECT_EQ(quit.count(), 0);
    EXPECT_TRUE(main->isVisible());
    EXPECT_NE(main->workspace().find<frmAbout>(), nullptr);
    ASSERT_EQ(world.messages.shown().size(), 2u);
    for (const auto& box : world.messages.shown()) {
        EXPECT_EQ(box.text, QStringLiteral("Are you sure you wish to quit the program?"));
        EXPECT_EQ(box.title, QStringLiteral("Quit Program?"));
        EXPECT_EQ(box.buttons, Messages::Buttons::YesNo);
    }
}

TEST_F(MainWindowTest, OneYesEndsTheProgramWhateverRecordIsOpen) {
    // Ending the program closes the main window once more (the application closes its windows
    // as it quits): that close must not ask a second time.
    const struct {
        const char* what;
        bool recordOpen;
        bool byCloseBox;
    } cases[] = {{"Exit, nothing open", false, false},
                 {"Exit, a new customer not saved", true, false},
                 {"close box, nothing open", false, true},
                 {"close box, a new customer not saved", true, true}};
    for (const auto& c : cases) {
        // Calling SetUp again gives each case a new main window over the same world; the boxes are
        // cleared so each case counts only its own.
        SetUp();
        main->show();
        if (c.recordOpen) {
            // Its own question belongs to its "Close", never to the program's end.
            main->openEntry(QStringLiteral("Add"));
        }
        QSignalSpy quit(main.get(), &MainWindow::quitRequested);
        world.messages.clear();
        world.messages.answer(Messages::Answer::Yes);
        if (c.byCloseBox) {
            EXPECT_TRUE(main->close()) << c.what;
        } else {
            main->action(QStringLiteral("Exit"))->trigger();
        }
        // One Yes emits quitRequested once; the application's later close returns true without
        // asking or emitting again, so one box is shown in all.
        EXPECT_EQ(quit.count(), 1) << c.what;
        // The application's own closing of its windows, as it quits.
        EXPECT_TRUE(main->close()) << c.what;
        EXPECT_EQ(quit.count(), 1) << c.what;
        ASSERT_EQ(world.messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(world.messages.last()->text,
                  QStringLiteral("Are you sure you wish to quit the program?"));
    }
}

TEST_F(MainWindowTest, TheCloseBoxAsksEveryTimeUntilAnsweredYes) {
    main->show();
    QSignalSpy quit(main.get(), &MainWindow::quitRequested);
    // Each No refuses the close and asks again next time; the third close, answered Yes, gives
    // three boxes and one signal.
    for (int i = 0; i < 2; ++i) {
        world.messages.answer(Messages::Answer::No);
        EXPECT_FALSE(main->close());
    }
    world.messages.answer(Messages::Answer::Yes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(world.messages.shown().size(), 3u);
}

TEST_F(MainWindowTest, AWindowIsOpenedOnceAndBroughtToTheFront) {
    Workspace& workspace = main->workspace();
    main->show();
    frmAbout* first = workspace.show<frmAbout>();
    // A second show returns the same widget, with one sub-window, and that sub-window is active.
    frmAbout* second = workspace.show<frmAbout>();
    EXPECT_EQ(first, second);
    EXPECT_EQ(main->documentArea()->subWindowList().size(), 1);
    EXPECT_EQ(main->documentArea()->activeSubWindow()->widget(), first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("About Tidewrangle Vevu Divize"));
    EXPECT_EQ(control<QLabel>(first, "lblVersion")->text(), QStringLiteral("Version 1.0.3"));
    // OK closes it; the next show makes a new one.
    QTest::mouseClick(control<QPushButton>(first, "cmdOK"), Qt::LeftButton);
    // Flushing deferred deletion is needed before find returns null for the window that OK closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(workspace.find<frmAbout>(), nullptr);
    EXPECT_NE(workspace.show<frmAbout>(), nullptr);
}

TEST_F(MainWindowTest, ChildWindowsOpenInTheMiddleOfTheDocumentArea) {
    main->show();
    frmAbout* about = main->workspace().show<frmAbout>();
    // The sub-window frame is the widget's parent; its centre must lie within a pixel of the
    // viewport's centre, allowing for integer halving of odd sizes.
    QWidget* frame = about->parentWidget();
    const QSize area = main->documentArea()->viewport()->size();
    EXPECT_NEAR(frame->x() + frame->width() / 2, area.width() / 2, 1);
    EXPECT_NEAR(frame->y() + frame->height() / 2, area.height() / 2, 1);
}

// A picture of one colour, used as a small or large background.
QImage solid(const QSize& size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(Background, SmallPicturesStretchLargeOnesAreCutAndOthersGiveTheBuiltInPicture) {
    TestWorld world;
    const QString small = world.path(QStringLiteral("small.png"));
    solid(QSize(100, 50), Qt::red).save(small);
    const QString large = world.path(QStringLiteral("large.png"));
    QImage big = solid(QSize(1300, 200), Qt::green);
    big.setPixelColor(0, 0, Qt::yellow);
    big.save(large);
    const QString notAPicture = world.writeFile(QStringLiteral("notes.png"), "not a picture");

    const QSize area(900, 600);
    const QSize window(1000, 650);
    // The 100-by-50 picture is stretched over the whole 900-by-600 area, so even the bottom-right
    // pixel is red.
    const QImage stretched = MdiBackground::compose(area, window, small);
    EXPECT_EQ(stretched.size(), area);
    EXPECT_EQ(stretched.pixelColor(899, 599), QColor(Qt::red));

    // At 1300 by 200, wider than the area, the picture keeps its natural size from the top left
    // and is cut at 900 wide; (899,100) falls inside it, and (10,300) falls below its 200 rows.
    const QImage cut = MdiBackground::compose(area, window, large);
    EXPECT_EQ(cut.size(), area);
    EXPECT_EQ(cut.pixelColor(0, 0), QColor(Qt::yellow));  // natural size, from the top left
    EXPECT_EQ(cut.pixelColor(899, 100), QColor(Qt::green));
    EXPECT_NE(cut.pixelColor(10, 300), QColor(Qt::green));  // below the picture

    // An empty path, a file that is not a picture and a missing file each give exactly the
    // built-in picture for the area.
    const QImage builtIn = MdiBackground::builtIn(area);
    for (const QString& path :
         {QString(), notAPicture, world.path(QStringLiteral("missing.jpg"))}) {
        EXPECT_EQ(MdiBackground::compose(area, window, path), builtIn) << path.toStdString();
    }
}

TEST_F(MainWindowTest, TheBackgroundIsPaintedAtTheFirstResizeOnly) {
    main->setFirstResizePending(true);
    main->show();
    // Waits up to ten seconds for the first paint; after it the pending flag is false, and a later
    // resize keeps the same picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->documentArea()->picture().isNull(); }, 10000));
    const QImage first = main->documentArea()->picture();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(main->firstResizePending());
    main->resize(1200, 800);
    QTest::qWait(20);
    EXPECT_EQ(main->documentArea()->picture(), first);
}

TEST_F(MainWindowTest, WindowMenuListsTheOpenWindows) {
    main->show();
    main->workspace().show<frmAbout>();
    QMenu* menu = main->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    ASSERT_NE(menu, nullptr);
    // Emitting aboutToShow fills the menu as opening it would: one action for each open window,
    // with the active one checked.
    Q_EMIT menu->aboutToShow();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("About Tidewrangle Vevu Divize"));
    EXPECT_TRUE(menu->actions().first()->isChecked());
}

}  // namespace
