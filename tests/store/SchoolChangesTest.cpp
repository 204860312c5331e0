#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "store/Connection.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/SchoolChanges.h"
#include "store/Schema.h"
#include "support/TestSchool.h"

namespace {

// Runs the event loop until `done` holds or `ms` have passed; whether it held.
bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Lets the event loop run for `ms`, for what must not arrive.
void idle(int ms) {
    waitFor([] { return false; }, ms);
}

// Desk A listens; desk B is a second program on the same school, with a connection of its own.
class SchoolChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (TestSchool::server().isEmpty()) {
            GTEST_SKIP() << "the test command starts the school server";
        }
        school_ = std::make_unique<TestSchool>(SchoolEngine::Server);
        deskB_ = std::make_unique<Database>(school_->where(), Database::Engine::Server);
        changes_ = std::make_unique<SchoolChanges>(school_->database());
        changes_->setRetryInterval(50);
        QObject::connect(changes_.get(), &SchoolChanges::rowsChanged,
                         [this](const ChangedRows& rows) {
                             batches_.push_back(rows);
                             heardAt_.push_back(clock_.elapsed());
                         });
        QObject::connect(changes_.get(), &SchoolChanges::lost, [this] { ++lost_; });
        QObject::connect(changes_.get(), &SchoolChanges::back, [this] { ++back_; });
        clock_.start();
        changes_->start();
        ASSERT_TRUE(waitFor([this] { return changes_->state() == SchoolChanges::State::Listening; }));
        // Three customers both desks know.
        Db b = deskB_->open();
        for (const char* name : {"Ana", "Ben", "Cy"}) {
            ids_ << b.insert(QStringLiteral("INSERT INTO Customers (first_name) VALUES (?)"),
                             {QString::fromLatin1(name)});
        }
        ASSERT_TRUE(waitFor([this] { return heard(QStringLiteral("Customers")).size() == 3; }));
        batches_.clear();
        heardAt_.clear();
    }

    // Every id heard so far for `table`.
    QSet<qint64> heard(const QString& table) const {
        QSet<qint64> all;
        for (const ChangedRows& rows : batches_) {
            all.unite(rows.of(table));
        }
        return all;
    }

    std::unique_ptr<TestSchool> school_;
    std::unique_ptr<Database> deskB_;
    std::unique_ptr<SchoolChanges> changes_;
    std::vector<ChangedRows> batches_;
    std::vector<qint64> heardAt_;
    QElapsedTimer clock_;
    QList<qint64> ids_;
    int lost_ = 0;
    int back_ = 0;
};

// A school made on the server before its tables announced their changes gets the
// announcements when a desk opens it, and is heard from then on.
TEST_F(SchoolChangesTest, ASchoolWithoutAnnouncementsGetsThemWhenItIsOpened) {
    {
        Db b = deskB_->open();
        for (const QString& table : Schema::tableNames()) {
            b.exec(QStringLiteral("DROP TRIGGER divize_announce ON ") + table);
        }
        b.exec(QStringLiteral("UPDATE Customers SET telephone = '1' WHERE id = ?"), {ids_[0]});
    }
    idle(150);
    EXPECT_TRUE(batches_.empty());
    EXPECT_EQ(Database(school_->where(), Database::Engine::Server).check(),
              Database::State::Ready);
    Db b = deskB_->open();
    EXPECT_EQ(b.scalar(QStringLiteral("SELECT count(DISTINCT tgrelid) FROM pg_trigger WHERE "
                                      "tgname = 'divize_announce'"))
                  .toInt(),
              Schema::tableNames().size());
    b.exec(QStringLiteral("UPDATE Customers SET telephone = '2' WHERE id = ?"), {ids_[1]});
    ASSERT_TRUE(waitFor([this] { return !batches_.empty(); }));
    EXPECT_EQ(heard(QStringLiteral("Customers")), QSet<qint64>{ids_[1]});
}

TEST_F(SchoolChangesTest, ACommitAtAnotherDeskNamesExactlyTheRowsItWrote) {
    Db b = deskB_->open();
    qint64 site = 0;
    {
        Transaction tx(b);
        b.exec(QStringLiteral("UPDATE Customers SET telephone = '555' WHERE id = ?"), {ids_[1]});
        b.exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {ids_[2]});
        site = b.insert(QStringLiteral("INSERT INTO dive_sites (name) VALUES ('Reef')"));
        tx.commit();
    }
    ASSERT_TRUE(waitFor([this] { return heard(QStringLiteral("dive_sites")).size() == 1; }));
    idle(150);
    EXPECT_EQ(heard(QStringLiteral("Customers")), (QSet<qint64>{ids_[1], ids_[2]}));
    EXPECT_EQ(heard(QStringLiteral("DIVE_SITES")), QSet<qint64>{site});
    EXPECT_FALSE(heard(QStringLiteral("staff")).size());
}

TEST_F(SchoolChangesTest, ARolledBackChangeAnnouncesNothing) {
    Db b = deskB_->open();
    {
        Transaction tx(b);
        b.exec(QStringLiteral("UPDATE Customers SET telephone = '1' WHERE id = ?"), {ids_[0]});
        b.insert(QStringLiteral("INSERT INTO Customers (first_name) VALUES ('Dee')"));
        // Left without commit: rolled back.
    }
    b.exec(QStringLiteral("UPDATE Customers SET telephone = '2' WHERE id = ?"), {ids_[2]});
    ASSERT_TRUE(waitFor([this] { return !heard(QStringLiteral("Customers")).isEmpty(); }));
    idle(150);
    EXPECT_EQ(heard(QStringLiteral("Customers")), QSet<qint64>{ids_[2]});
}

TEST_F(SchoolChangesTest, ThisDesksOwnWritesAreNotAnnouncedToIt) {
    Db a = school_->database().open();
    a.exec(QStringLiteral("UPDATE Customers SET telephone = '1' WHERE id = ?"), {ids_[0]});
    deskB_->open().exec(QStringLiteral("UPDATE Customers SET telephone = '2' WHERE id = ?"),
                        {ids_[1]});
    ASSERT_TRUE(waitFor([this] { return !heard(QStringLiteral("Customers")).isEmpty(); }));
    idle(150);
    EXPECT_EQ(heard(QStringLiteral("Customers")), QSet<qint64>{ids_[1]});
}

TEST_F(SchoolChangesTest, AnnouncementsThatNameNoKnownRowAreIgnored) {
    Db b = deskB_->open();
    for (const char* payload : {"nosuch 5", "customers", "customers x", "customers -3",
                                "customers 0", "customers 4 5", "customers +6", " customers 8",
                                "pg_class 9", "customers 99999999999999999999", ""}) {
        b.exec(QStringLiteral("SELECT pg_notify('divize_change', ?)"),
               {QString::fromLatin1(payload)});
    }
    b.exec(QStringLiteral("SELECT pg_notify('divize_change', 'customers 7')"));
    b.exec(QStringLiteral("SELECT pg_notify('another_channel', 'customers 11')"));
    ASSERT_TRUE(waitFor([this] { return !batches_.empty(); }));
    idle(150);
    ASSERT_EQ(batches_.size(), 1u);
    EXPECT_EQ(batches_[0].byTable.keys(), QStringList{QStringLiteral("customers")});
    EXPECT_EQ(heard(QStringLiteral("Customers")), QSet<qint64>{7});
}

TEST_F(SchoolChangesTest, AFloodIsPassedOnInBatchesAtMostOnePerQuietTime) {
    // Many commits, each on its own, while the listening desk keeps reading.
    std::thread writer([this] {
        Database desk(school_->where(), Database::Engine::Server);
        Db b = desk.open();
        for (int i = 0; i < 300; ++i) {
            b.exec(QStringLiteral("UPDATE Customers SET room = ? WHERE id = ?"),
                   {QString::number(i), ids_[i % 3]});
            b.exec(QStringLiteral("INSERT INTO notes (subject) VALUES (?)"), {QString::number(i)});
        }
    });
    QSet<qint64> notes;
    const bool all = waitFor([&] {
        notes = heard(QStringLiteral("notes"));
        return notes.size() == 300;
    }, 20000);
    writer.join();
    ASSERT_TRUE(all) << notes.size();
    EXPECT_EQ(heard(QStringLiteral("Customers")), (QSet<qint64>{ids_[0], ids_[1], ids_[2]}));
    for (size_t i = 1; i < heardAt_.size(); ++i) {
        // The clock here is the test's own; timer slack lets a batch come a little early.
        EXPECT_GE(heardAt_[i] - heardAt_[i - 1], SchoolChanges::kQuietMs - 15) << i;
    }
}

TEST_F(SchoolChangesTest, AServerThatGoesAwayIsSaidOnceRefusesWritesAndIsFollowedAgainWhenBack) {
    Db admin(std::make_shared<Connection>(Connection::Server{school_->where()}));
    Db a = school_->database().open();
    // Every other session on this school ends, as when the server stops.
    admin.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                              "datname = current_database() AND pid <> pg_backend_pid()"));
    ASSERT_TRUE(waitFor([this] { return lost_ == 1; }));
    try {
        Db again = school_->database().open();
        again.exec(QStringLiteral("UPDATE Customers SET telephone = '9' WHERE id = ?"), {ids_[0]});
        ADD_FAILURE() << "a write went through while the server was away";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), SchoolChanges::awayReason());
    }
    ASSERT_TRUE(waitFor([this] { return back_ == 1; }));
    EXPECT_EQ(lost_, 1);
    EXPECT_EQ(changes_->state(), SchoolChanges::State::Listening);
    // Writes go through again, on a fresh connection, and the other desk is heard again.
    Db fresh = school_->database().open();
    fresh.exec(QStringLiteral("UPDATE Customers SET telephone = '9' WHERE id = ?"), {ids_[0]});
    deskB_->close();
    deskB_->open().exec(QStringLiteral("UPDATE Customers SET telephone = '8' WHERE id = ?"),
                        {ids_[1]});
    ASSERT_TRUE(waitFor([this] { return heard(QStringLiteral("Customers")).contains(ids_[1]); }));
    EXPECT_EQ(admin.scalar(QStringLiteral("SELECT telephone FROM Customers WHERE id = ?"),
                           {ids_[0]}).toString(),
              QStringLiteral("9"));
}

}  // namespace
