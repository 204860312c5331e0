#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "app/CommandLine.h"

namespace {

using Action = CommandLine::Parsed::Action;

TEST(CommandLine, EachArgumentListHasItsOutcome) {
    const QString here = QDir::currentPath();
    const struct {
        QStringList arguments;
        Action action;
        const char* outputSays;
        QString database;
    } cases[] = {
        {{}, Action::Run, "", {}},
        {{"--help"}, Action::Print, "Usage: vevudivize [--database FILE]", {}},
        {{"-h"}, Action::Print, "--database FILE", {}},
        {{"--version"}, Action::Print, "vevudivize 1.0.3", {}},
        {{"-v"}, Action::Print, "1.0.3", {}},
        {{"--database", "/srv/branch/school.mdb"}, Action::Run, "", "/srv/branch/school.mdb"},
        {{"--database=demo.mdb"}, Action::Run, "", here + "/demo.mdb"},
        {{"--database"}, Action::Fail, "--database needs the name of a database file", {}},
        {{"--database="}, Action::Fail, "needs the name", {}},
        {{"--database", "/"}, Action::Fail, "is a folder", {}},
        {{"--bogus"}, Action::Fail, "unknown option '--bogus'", {}},
        {{"-x"}, Action::Fail, "unknown option '-x'", {}},
        {{"school.mdb"}, Action::Fail, "unexpected argument 'school.mdb'", {}},
        // Qt's own options are left for the application object.
        {{"-platform", "offscreen", "-style=fusion", "-reverse"}, Action::Run, "", {}},
        {{"--database", "a.mdb", "--help"}, Action::Print, "Usage", {}},
    };
    for (const auto& c : cases) {
        const CommandLine::Parsed parsed =
            CommandLine::parse(QStringList{QStringLiteral("vevudivize")} + c.arguments);
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(parsed.action, c.action) << what;
        EXPECT_TRUE(parsed.output.contains(QString::fromUtf8(c.outputSays))) << what;
        if (c.action == Action::Run) {
            EXPECT_EQ(parsed.databasePath, c.database) << what;
        }
        if (c.action == Action::Fail) {
            EXPECT_TRUE(parsed.output.contains(QStringLiteral("vevudivize --help"))) << what;
        }
    }
}

// The real program, as a script or a user at a terminal runs it: no window opens for these.
TEST(CommandLine, TheProgramPrintsAndEndsWithTheRightStatus) {
    const struct {
        QStringList arguments;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {{"--help"}, 0, "Usage: vevudivize", ""},
        {{"--version"}, 0, "vevudivize 1.0.3", ""},
        {{"--frobnicate"}, 2, "", "unknown option '--frobnicate'"},
        {{"--database"}, 2, "", "needs the name of a database file"},
    };
    for (const auto& c : cases) {
        QProcess program;
        // No display at all: these must not need one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(DIVIZE_PROGRAM), c.arguments);
        ASSERT_TRUE(program.waitForFinished(20000)) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << c.arguments.join(' ').toStdString();
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.out))) << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
    }
}

}  // namespace
