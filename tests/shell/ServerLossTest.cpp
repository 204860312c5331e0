/*
 * Exercises a desk losing its school server by ending its server-side session from a separate
 * admin connection with pg_terminate_backend. The first test cuts a transaction half-way and
 * checks three things: none of it stays, the DbError reads as a lost connection, and the next open
 * connects again. The second runs a whole MainWindow whose SchoolChanges is listening and ends
 * every other session on the database. It then follows the status label through the loss and the
 * return, while the open search keeps its rows and later picks up a new customer.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/Attempt.h"
#include "shell/MainWindow.h"
#include "shell/Workspace.h"
#include "store/SchoolChanges.h"
#include "support/Controls.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/TestSchool.h"

namespace {

// The school server goes away under a desk: what was being written is not kept half-way, the
// desk is told in words, and its next action connects again.
TEST(ServerLoss, AnActionCutOffIsNotKeptAndTheNextOneConnectsAgain) {
    if (TestSchool::server().isEmpty()) {
        GTEST_SKIP() << "the test command starts the school server";
    }
    TestSchool school(SchoolEngine::Server);
    Database& database = school.database();
    // A connection apart from the desk's own, so it can end the desk's session from outside while
    // the desk still holds it.
    Db admin(std::make_shared<Connection>(Connection::Server{school.where()}));
    const auto cutOff = [&admin](Db& db) {
        // pg_backend_pid, asked on the desk's connection, names the server process to end. The
        // admin then terminates it, so the desk's next statement fails.
        const QVariant pid = db.scalar(QStringLiteral("SELECT pg_backend_pid()"));
        admin.exec(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer))"), {pid});
    };
    {
        // Ana is committed before any cut, so she must survive it.
        Db db = database.open();
        db.exec(QStringLiteral("INSERT INTO Customers (first_name) VALUES ('Ana')"));
    }
    QString said;
    {
        Db db = database.open();
        try {
            Transaction tx(db);
            db.exec(QStringLiteral("INSERT INTO Customers (first_name) VALUES ('Ben')"));
            cutOff(db);
            // This runs on a connection whose server process is gone and is expected to throw.
            // Ben's insert is then never committed.
            db.exec(QStringLiteral("INSERT INTO Customers (first_name) VALUES ('Cy')"));
            tx.commit();
            ADD_FAILURE() << "the statement after the cut went through";
        } catch (const DbError& e) {
            // describe turns the error into the words a desk would show.
            said = describe(e);
        }
    }
    EXPECT_TRUE(said.contains(QStringLiteral("connection to the school server was lost")))
        << said.toStdString();
    // A fresh open after the loss must connect again. Its list holds only Ana, since the cut
    // transaction never committed.
    Db db = database.open();
    QStringList names;
    db.each(QStringLiteral("SELECT first_name FROM Customers ORDER BY id"), {},
            [&names](const RowView& r) { names << r.text(0); });
    EXPECT_EQ(names, QStringList{QStringLiteral("Ana")});
    db.exec(QStringLiteral("INSERT INTO Customers (first_name) VALUES ('Dee')"));
    // Ana plus Dee makes 2, which shows the reconnected desk can write again.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Customers")).toInt(), 2);
}

}  // namespace

namespace {

// The desk whose server goes away says so once in the status bar, keeps its windows and their
// lists, refuses writes with the reason, and when the server is back says so and reads its
// lists again.
TEST(ServerLoss, TheStatusBarSaysOnceThatTheServerIsAwayAndWhenItIsBack) {
    if (TestSchool::server().isEmpty()) {
        GTEST_SKIP() << "the test command starts the school server";
    }
    TestSchool school(SchoolEngine::Server);
    {
        Db db = school.database().open();
        db.exec(QStringLiteral("INSERT INTO Customers (first_name, last_name) VALUES ('Ana', "
                               "'Adams'), ('Ben', 'Baker')"));
    }
    TestWorld world;
    MainWindow main(world.services, world.settings(), world.folder(), TestWorld::entries(),
                    school.where(), Database::Engine::Server);
    // Fills the count text before the loss, so it can be shown to keep its value of 2 afterwards.
    main.refreshCustomerCount();
    SchoolChanges& changes = main.workspace().changes();
    // A short retry interval lets reconnection happen well inside the waits below.
    changes.setRetryInterval(50);
    int lost = 0;
    // Counting the lost signal proves the loss is announced once, not on every retry.
    QObject::connect(&changes, &SchoolChanges::lost, [&lost] { ++lost; });
    changes.start();
    // The cut must come after listening has begun, or there would be no listening session to lose.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return changes.state() == SchoolChanges::State::Listening; }, 10000));
    QWidget* search = main.workspace().show(QStringLiteral("Student_Search"));
    // Running the search before the cut puts its rows in the list, so they can be checked to stay.
    QTest::mouseClick(control<QPushButton>(search, "Command1"), Qt::LeftButton);
    auto* label = control<QLabel>(&main, "lblServerState");
    EXPECT_TRUE(label->isHidden());

    Db admin(std::make_shared<Connection>(Connection::Server{school.where()}));
    // Ends every session on this database except the admin's own, which includes the listener's.
    admin.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                              "datname = current_database() AND pid <> pg_backend_pid()"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lost == 1; }, 10000));
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("The school server does not answer: nothing can be "
                                            "saved until it is back."));
    // Lists and the count keep what they showed before the loss rather than clearing.
    EXPECT_EQ(control<ReportList>(search, "searchList")->rowCount(), 2);
    EXPECT_EQ(main.customerCountText(),
              QStringLiteral("Total number of Customers in database: 2 "));

    // The retries bring the listener back by themselves; lost stays at 1 the whole time.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return changes.state() == SchoolChanges::State::Listening; }, 10000));
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(label->text(), QStringLiteral("The school server answers again."));
    admin.exec(QStringLiteral("INSERT INTO Customers (first_name, last_name) VALUES ('Cy', "
                              "'Carr')"));
    // Announced and heard: the open search takes the new customer in.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return control<ReportList>(search, "searchList")->rowCount() == 3; }, 10000));
}

}  // namespace
