#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <stdexcept>

#include "platform/BusyCursor.h"
#include "shell/Workspace.h"
#include "shell/frmAbout.h"
#include "support/TestWorld.h"

namespace {

TEST(Workspace, KnowsTheProgramFolderAndTheDatabaseBesideIt) {
    TestWorld world;
    Workspace& workspace = world.workspace();
    EXPECT_EQ(workspace.state().programFolder, world.folder());
    EXPECT_EQ(workspace.state().databasePath, world.path(QStringLiteral("vevudivize.mdb")));
    EXPECT_EQ(workspace.database().path(), workspace.state().databasePath);
    EXPECT_EQ(workspace.state().CurrentCustomerId, -1);
}

TEST(Workspace, LoadHiddenPreparesAWindowThatShowLaterBringsUp) {
    TestWorld world;
    world.area().show();
    Workspace& workspace = world.workspace();
    EXPECT_EQ(workspace.find<frmAbout>(), nullptr);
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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(workspace.find<frmAbout>(), nullptr);
    EXPECT_TRUE(world.area().subWindowList().isEmpty());
    // Closing what is not open is no failure.
    EXPECT_TRUE(workspace.close<frmAbout>());
}

TEST(Workspace, EachTestHasItsOwnProgramState) {
    TestWorld a;
    TestWorld b;
    a.workspace().state().CurrentCustomerId = 42;
    EXPECT_EQ(b.workspace().state().CurrentCustomerId, -1);
}

TEST(BusyCursor, ShowsTheHourglassForItsScopeEvenWhenLeftByAnException) {
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        BusyCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        BusyCursor busy;
        throw std::runtime_error("failed halfway");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
