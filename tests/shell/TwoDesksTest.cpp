#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include "store/Db.h"
#include "support/SchoolRows.h"
#include "support/TestSchool.h"

namespace {

// Reads the process's output until a line starts with `word`; the rest of that line.
QString lineStarting(QProcess& process, const char* word, int ms = 20000) {
    QByteArray seen;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            seen += line + '\n';
            if (line.startsWith(word)) {
                return QString::fromUtf8(line.mid(qstrlen(word))).trimmed();
            }
        }
        if (process.state() == QProcess::NotRunning && !process.canReadLine()) {
            break;
        }
        process.waitForReadyRead(100);
    }
    ADD_FAILURE() << "no \"" << word << "\" line; the desk said:\n"
                  << seen.toStdString() << process.readAllStandardError().toStdString();
    return {};
}

// Two copies of the program on one school server, each a process of its own with its own
// windows and connection: one saves a customer's new last name in the customer record, and
// the other's open search shows it without anyone searching again.
TEST(TwoDesks, ACustomerSavedAtOneDeskShowsInTheOtherDesksOpenSearch) {
    if (TestSchool::server().isEmpty()) {
        GTEST_SKIP() << "the test command starts the school server";
    }
    TestSchool school(SchoolEngine::Server);
    qint64 customer = 0;
    {
        Db db = school.database().open();
        SchoolRows rows(db);
        rows.customer({.first = QStringLiteral("Ana"), .last = QStringLiteral("Adams")});
        customer = rows.customer({.first = QStringLiteral("Ben"), .last = QStringLiteral("Baker")});
        rows.customer({.first = QStringLiteral("Cy"), .last = QStringLiteral("Carr")});
    }
    school.database().close();
    const QString renamed = QStringLiteral("Öztürk");
    const QStringList arguments{school.where(), QString::number(customer), renamed};

    QProcess watcher;
    watcher.start(QStringLiteral(DIVIZE_DESK), QStringList{QStringLiteral("watch")} + arguments);
    ASSERT_TRUE(watcher.waitForStarted());
    lineStarting(watcher, "ready");

    QProcess saver;
    saver.start(QStringLiteral(DIVIZE_DESK), QStringList{QStringLiteral("save")} + arguments);
    ASSERT_TRUE(saver.waitForStarted());
    const QString savedAt = lineStarting(saver, "saved");
    const QString seenAt = lineStarting(watcher, "seen");
    EXPECT_TRUE(saver.waitForFinished(20000));
    EXPECT_TRUE(watcher.waitForFinished(20000));
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_EQ(watcher.exitCode(), 0);
    // How long the other desk took is the benchmark's to measure; this says it happened.
    EXPECT_FALSE(savedAt.isEmpty());
    EXPECT_FALSE(seenAt.isEmpty());
    Db db = school.database().open();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT last_name FROM Customers WHERE id = ?"),
                        {Db::id(customer)})
                  .toString(),
              renamed);
}

}  // namespace
