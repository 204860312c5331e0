/*
 * Checks how the command line is read and how the built program acts on it. The first test runs a
 * table of argument lists through CommandLine::parse, each with its expected action, a fragment of
 * the output and, for a run, the database path. The second checks that server connections are kept
 * as given and apart from a copy target. The third starts the program as a child process without a
 * display and checks its exit status and both output streams.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "app/CommandLine.h"

namespace {

using Action = CommandLine::Parsed::Action;

TEST(CommandLine, EachArgumentListHasItsOutcome) {
    // Relative database names are expected to be resolved against the current folder, so
    // "--database=demo.mdb" gives here + "/demo.mdb", while an absolute path is kept as given.
    const QString here = QDir::currentPath();
    const struct {
        QStringList arguments;
        Action action;
        const char* outputSays;
        QString database;
    } cases[] = {
        {{}, Action::Run, "", {}},
        {{"--help"}, Action::Print, "Usage: vevudivize [--database FILE | --server CONNECTION]",
         {}},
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
        // A school server: a connection string or URI, read by libpq's own rules.
        {{"--server", "postgresql://office-pc/school"}, Action::Run, "", {}},
        {{"--server=service=school"}, Action::Run, "", {}},
        {{"--server", "host='office pc' dbname='Öztürk\\'s school'"}, Action::Run, "", {}},
        {{"--server"}, Action::Fail, "--server needs a server connection", {}},
        {{"--server", "colour=blue"}, Action::Fail, "the connection cannot be read", {}},
        {{"--server", "host='office"}, Action::Fail, "the connection cannot be read", {}},
        {{"--server", "dbname=a", "--database", "a.mdb"}, Action::Fail, "give one", {}},
        {{"--copy-to-server", "dbname=a", "--database", "a.mdb"}, Action::Run, "",
         here + "/a.mdb"},
        {{"--copy-to-server", "dbname=a", "--server", "dbname=b"}, Action::Fail,
         "copies a school file", {}},
    };
    for (const auto& c : cases) {
        // parse gets the list as a process receives it: the program name first, then the case's
        // arguments.
        const CommandLine::Parsed parsed =
            CommandLine::parse(QStringList{QStringLiteral("vevudivize")} + c.arguments);
        const std::string what = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(parsed.action, c.action) << what;
        // The output only has to contain the fragment, so "-v" passes with "1.0.3" anywhere in its
        // text.
        EXPECT_TRUE(parsed.output.contains(QString::fromUtf8(c.outputSays))) << what;
        // Only a run is checked for a path; the server cases expect it empty, while
        // --copy-to-server still resolves its school file.
        if (c.action == Action::Run) {
            EXPECT_EQ(parsed.databasePath, c.database) << what;
        }
        if (c.action == Action::Fail) {
            EXPECT_TRUE(parsed.output.contains(QStringLiteral("vevudivize --help"))) << what;
        }
    }
}

TEST(CommandLine, TheServerConnectionIsKeptAsGiven) {
    const auto parsed = [](const QStringList& a) {
        return CommandLine::parse(QStringList{QStringLiteral("vevudivize")} + a);
    };
    EXPECT_EQ(parsed({"--server=service=school"}).server, QStringLiteral("service=school"));
    EXPECT_EQ(parsed({"--server", "postgresql://office-pc/school"}).server,
              QStringLiteral("postgresql://office-pc/school"));
    // A copy target lands in copyToServer alone and server stays empty, so the two settings are
    // not mixed.
    const CommandLine::Parsed copy = parsed({"--copy-to-server", "dbname=school"});
    EXPECT_EQ(copy.copyToServer, QStringLiteral("dbname=school"));
    EXPECT_TRUE(copy.server.isEmpty());
}

// The real program, as a script or a user at a terminal runs it: no window opens for these.
TEST(CommandLine, TheProgramPrintsAndEndsWithTheRightStatus) {
    // Printing ends with status 0 and failures with 2; out must appear on standard output and err
    // on standard error.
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
        // Only these two variables are removed; the rest of the system environment reaches the
        // program unchanged.
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(DIVIZE_PROGRAM), c.arguments);
        // waitForFinished gives up after 20000 ms; the assertion then stops this test rather than
        // reading from a program still running.
        ASSERT_TRUE(program.waitForFinished(20000)) << c.arguments.join(' ').toStdString();
        // NormalExit tells a crash apart from an exit, so the code checked next is one the program
        // chose.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << c.arguments.join(' ').toStdString();
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.out))) << out.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.err))) << err.toStdString();
    }
}

}  // namespace
