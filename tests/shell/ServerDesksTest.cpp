/*
 * Checks, against a running school server, how the list of connected desks is built and shown. It
 * covers one line per host, a connection count once the same host holds more than one connection,
 * an empty list for a plain file, and how System Info lays out a list it is given.
 */
#include <gtest/gtest.h>

#include <QSysInfo>

#include "shell/frmSystemInfo.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/ProgramState.h"
#include "store/Settings.h"
#include "support/TestSchool.h"

namespace {

// Any number of desks work on one server school; System Info lists those connected now, from
// the server's own list of sessions.
TEST(ServerDesks, EachConnectedDeskIsListedByItsHostName) {
    // Without a server address the test is skipped, not failed.
    if (TestSchool::server().isEmpty()) {
        GTEST_SKIP() << "the test command starts the school server";
    }
    TestSchool school(SchoolEngine::Server);
    const QString host = QSysInfo::machineHostName();
    {
        Db db = school.database().open();
        const QStringList one = school.database().desks();
        ASSERT_EQ(one.size(), 1) << one.join(u'|').toStdString();
        EXPECT_TRUE(one[0].startsWith(host + QStringLiteral(", since "))) << one[0].toStdString();
        EXPECT_FALSE(one[0].contains(QStringLiteral("connections")));

        // A second desk on the same machine.
        Database second(school.where(), Database::Engine::Server);
        Db other = second.open();
        const QStringList two = school.database().desks();
        ASSERT_EQ(two.size(), 1);
        EXPECT_TRUE(two[0].endsWith(QStringLiteral("(2 connections)"))) << two[0].toStdString();
    }
    // A plain file path, with no server behind it, yields no desks at all.
    EXPECT_TRUE(Database(QStringLiteral("/tmp/no.mdb")).desks().isEmpty());

    ProgramState state;
    state.onServer = true;
    state.schoolPlace = QStringLiteral("database school on office-pc");
    Settings settings(QStringLiteral("/nonexistent/settings.ini"));
    // The desk list is handed to describe directly, so this part checks only the wording and
    // layout, with no connection of its own.
    const QString shown = frmSystemInfo::describe(
        state, settings, {QStringLiteral("reception, since 08:01"), QStringLiteral("boat, since 08:30")});
    EXPECT_TRUE(shown.contains(QStringLiteral("Database engine: PostgreSQL school server")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Desks connected now: 2\n  reception, since 08:01\n  "
                                              "boat, since 08:30")))
        << shown.toStdString();
}

}  // namespace
