#include <gtest/gtest.h>

#include "platform/Attempt.h"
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
    Db admin(std::make_shared<Connection>(Connection::Server{school.where()}));
    const auto cutOff = [&admin](Db& db) {
        const QVariant pid = db.scalar(QStringLiteral("SELECT pg_backend_pid()"));
        admin.exec(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer))"), {pid});
    };
    {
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
            db.exec(QStringLiteral("INSERT INTO Customers (first_name) VALUES ('Cy')"));
            tx.commit();
            ADD_FAILURE() << "the statement after the cut went through";
        } catch (const DbError& e) {
            said = describe(e);
        }
    }
    EXPECT_TRUE(said.contains(QStringLiteral("connection to the school server was lost")))
        << said.toStdString();
    Db db = database.open();
    QStringList names;
    db.each(QStringLiteral("SELECT first_name FROM Customers ORDER BY id"), {},
            [&names](const RowView& r) { names << r.text(0); });
    EXPECT_EQ(names, QStringList{QStringLiteral("Ana")});
    db.exec(QStringLiteral("INSERT INTO Customers (first_name) VALUES ('Dee')"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Customers")).toInt(), 2);
}

}  // namespace
