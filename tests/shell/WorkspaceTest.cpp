/*
 * Tests Workspace, which holds the program state, knows the database beside the program folder and
 * manages windows in a QMdiArea, found by type or by a registered object name. Windows can be
 * loaded hidden and shown later, or handed to another feature by name through a factory that runs
 * once. Each opening and closing is announced by name. Modal dialogs are kept as top-level windows
 * rather than sub-windows and are forgotten once deleted. The last test checks that BusyCursor
 * restores the cursor when its scope ends, also when an exception leaves it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiSubWindow>
#include <stdexcept>

#include "platform/BusyCursor.h"
#include "shell/Workspace.h"
#include "shell/frmAbout.h"
#include "support/TestWorld.h"

namespace {

// The database is vevudivize.mdb in the program folder, and the current customer starts at -1,
// meaning none chosen.
TEST(Workspace, KnowsTheProgramFolderAndTheDatabaseBesideIt) {
    TestWorld world;
    Workspace& workspace = world.workspace();
    EXPECT_EQ(workspace.state().programFolder, world.folder());
    EXPECT_EQ(workspace.state().databasePath, world.path(QStringLiteral("vevudivize.mdb")));
    EXPECT_EQ(workspace.database().path(), workspace.state().databasePath);
    EXPECT_EQ(workspace.state().CurrentCustomerId, -1);
}

// File dialogs that the program's folder would start open there for a copied program or the
// build tree, but never in an installed program's bin folder.
TEST(Workspace, FileDialogsStartInTheProgramFolderUnlessTheProgramIsInstalled) {
    // Three program folders: prefix/bin beside a prefix/share/vevudivize folder, which looks
    // installed; copied/bin with no such share folder; and the world's own folder. Of these, only
    // the first leaves fileFolder empty.
    TestWorld world;
    QMdiArea area;
    const QString prefix = world.path(QStringLiteral("prefix"));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
    ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share/vevudivize")));
    const QString copied = world.path(QStringLiteral("copied/bin"));
    ASSERT_TRUE(QDir().mkpath(copied));
    const QString database = world.path(QStringLiteral("school.mdb"));

    // Both workspaces share the area, services, settings and database path; only the program
    // folder differs between them.
    Workspace installed(area, world.services, world.settings(), prefix + QStringLiteral("/bin"),
                        database);
    EXPECT_EQ(installed.state().fileFolder, QString());
    Workspace copy(area, world.services, world.settings(), copied, database);
    EXPECT_EQ(copy.state().fileFolder, copied);
    EXPECT_EQ(world.workspace().state().fileFolder, world.folder());
}

TEST(Workspace, LoadHiddenPreparesAWindowThatShowLaterBringsUp) {
    TestWorld world;
    world.area().show();
    Workspace& workspace = world.workspace();
    EXPECT_EQ(workspace.find<frmAbout>(), nullptr);
    // loadHidden creates the window without showing it; a second call returns the same window
    // instead of a new one, and show then brings up that one as the active sub-window.
    frmAbout* hidden = workspace.loadHidden<frmAbout>();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(workspace.find<frmAbout>(), hidden);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(workspace.loadHidden<frmAbout>(), hidden);
    EXPECT_EQ(workspace.show<frmAbout>(), hidden);
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_EQ(world.area().activeSubWindow()->widget(), hidden);
}

TEST(Workspace, ClosingForgetsTheWindow) {
    TestWorld world;
    world.area().show();
    Workspace& workspace = world.workspace();
    workspace.show<frmAbout>();
    EXPECT_TRUE(workspace.close<frmAbout>());
    // Closing only schedules deletion; the deferred-delete events are delivered here so the window
    // is really gone before find and the sub-window list are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(workspace.find<frmAbout>(), nullptr);
    EXPECT_TRUE(world.area().subWindowList().isEmpty());
    // Closing what is not open is no failure.
    EXPECT_TRUE(workspace.close<frmAbout>());
}

// A window of another feature, reached only by its object name.
class Pager : public QWidget {
public:
    // Records each page number it is given, so the test can see a call made through the pointer
    // the workspace handed over.
    virtual void page(int n) { pages << n; }
    QList<int> pages;
};

// The factory counts its calls: the second hand-off returns the window made by the first, so made
// stays 1, and the window is not shown. Names without a factory give null from both handOff and
// show.
TEST(Workspace, AWindowIsHandedOverByNameLoadedHiddenWhenClosed) {
    TestWorld world;
    world.area().show();
    Workspace& workspace = world.workspace();
    int made = 0;
    workspace.registerWindow(QStringLiteral("frmPager"), [&made](Workspace&) -> QWidget* {
        ++made;
        auto* w = new Pager;
        w->setObjectName(QStringLiteral("frmPager"));
        return w;
    });
    EXPECT_EQ(workspace.findAs<Pager>(QStringLiteral("frmPager")), nullptr);
    Pager* pager = workspace.handOff<Pager>(QStringLiteral("frmPager"));
    ASSERT_NE(pager, nullptr);
    EXPECT_FALSE(pager->isVisible());
    pager->page(3);
    EXPECT_EQ(workspace.handOff<Pager>(QStringLiteral("frmPager")), pager);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(workspace.findAs<Pager>(QStringLiteral("frmPager")), pager);
    // A window no feature registered is not there to hand anything to.
    EXPECT_EQ(workspace.handOff<Pager>(QStringLiteral("frmNothing")), nullptr);
    EXPECT_EQ(workspace.show(QStringLiteral("frmNothing")), nullptr);
}

TEST(Workspace, OpeningAndClosingAreAnnouncedByName) {
    TestWorld world;
    world.area().show();
    Workspace& workspace = world.workspace();
    QStringList heard;
    // Openings are recorded with a leading + and closings with a leading -, so order and count can
    // be compared as one list.
    QObject::connect(&workspace, &Workspace::windowOpened,
                     [&heard](const QString& name) { heard << QStringLiteral("+") + name; });
    QObject::connect(&workspace, &Workspace::windowClosed,
                     [&heard](const QString& name) { heard << QStringLiteral("-") + name; });
    // Four calls but only one + and one - are expected: loading and then showing the same window
    // is one opening, and closing it twice is one closing.
    workspace.loadHidden<frmAbout>();
    workspace.show<frmAbout>();
    workspace.close<frmAbout>();
    workspace.close<frmAbout>();
    EXPECT_EQ(heard, (QStringList{"+frmAbout", "-frmAbout"}));
}

// A modal dialog reached by name stays a dialog, since a sub-window cannot be modal.
TEST(Workspace, AModalDialogHandedOverByNameIsADialogForgottenWhenDestroyed) {
    TestWorld world;
    world.area().show();
    Workspace& workspace = world.workspace();
    QStringList heard;
    QObject::connect(&workspace, &Workspace::windowOpened,
                     [&heard](const QString& name) { heard << QStringLiteral("+") + name; });
    QObject::connect(&workspace, &Workspace::windowClosed,
                     [&heard](const QString& name) { heard << QStringLiteral("-") + name; });
    // The factory returns a dialog that deletes itself on close and is application-modal; it stays
    // a top-level window, so the MDI area gets no sub-window for it.
    workspace.registerWindow(QStringLiteral("frmAsk"), [](Workspace&) -> QWidget* {
        auto* d = new QDialog;
        d->setObjectName(QStringLiteral("frmAsk"));
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->setWindowModality(Qt::ApplicationModal);
        return d;
    });
    auto* dialog = workspace.handOff<QDialog>(QStringLiteral("frmAsk"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(world.area().subWindowList().isEmpty());
    EXPECT_EQ(workspace.find(QStringLiteral("frmAsk")), dialog);
    dialog->show();
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    // With WA_DeleteOnClose, reject hides the dialog and schedules its deletion; once the deferred
    // delete runs, the workspace no longer finds it and has announced the closing.
    dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(workspace.find(QStringLiteral("frmAsk")), nullptr);
    EXPECT_EQ(heard, (QStringList{"+frmAsk", "-frmAsk"}));
    // The next hand-off makes a new one.
    EXPECT_NE(workspace.handOff<QDialog>(QStringLiteral("frmAsk")), nullptr);
}

// Two worlds side by side: a customer set in one world's state must not be seen in the other's.
TEST(Workspace, EachTestHasItsOwnProgramState) {
    TestWorld a;
    TestWorld b;
    a.workspace().state().CurrentCustomerId = 42;
    EXPECT_EQ(b.workspace().state().CurrentCustomerId, -1);
}

// BusyCursor pushes the wait cursor as the application's override cursor for its lifetime; the
// override is checked absent before, after a normal end of scope, and after an exception unwinds
// the scope.
TEST(BusyCursor, ShowsTheHourglassForItsScopeEvenWhenLeftByAnException) {
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The exception is thrown while busy is alive, so its destructor runs during unwinding and
    // must pop the override before the catch is reached.
    try {
        BusyCursor busy;
        throw std::runtime_error("failed halfway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
