#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "samplegen/SampleGenerator.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Schema.h"
#include "store/SchoolCopy.h"
#include "support/SchoolRows.h"
#include "support/TestSchool.h"

namespace {

// A small school with the values a copy can get wrong: every byte value in a photo, texts with
// tabs, line breaks, backslashes and letters of other scripts, Nulls, fractions, large ids.
class SchoolCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (TestSchool::server().isEmpty()) {
            GTEST_SKIP() << "the test command starts the school server";
        }
        file = dir.filePath(QStringLiteral("school.mdb"));
        samplegen::SampleOptions options;
        options.size = samplegen::SampleSize::Demo;
        options.seed = 11;
        options.today = QDate(2024, 3, 15);
        samplegen::generateSample(file, options);
        Db db(file);
        SchoolRows rows(db);
        QByteArray every;
        for (int b = 0; b < 256; ++b) {
            every += static_cast<char>(b);
        }
        rows.sitePhoto(rows.site(QStringLiteral("Blue Hole")), every);
        db.exec(QStringLiteral("INSERT INTO Customers (id, first_name, last_name, comments) "
                               "VALUES (9000000000, ?, ?, ?)"),
                {QStringLiteral("Ayşe"), QStringLiteral("Öztürk"),
                 QStringLiteral("tab\there\nline\\back\r\n\"quoted\" 'single' \\N")});
        db.exec(QStringLiteral("UPDATE triplist_dive_details SET air_in = 199.75 WHERE id = "
                               "(SELECT min(id) FROM triplist_dive_details)"));
        server = TestSchool::makeEmptyServerDatabase();
    }
    void TearDown() override {
        SchoolCopy::afterTable = nullptr;
        if (!server.isEmpty()) {
            TestSchool::dropServerDatabase(server);
        }
    }
    std::vector<SchoolCopy::TableSum> sums(const QString& where, bool onServer) {
        std::vector<SchoolCopy::TableSum> all;
        for (const QString& table : Schema::tableNames()) {
            all.push_back(SchoolCopy::sumOf(where, onServer, table));
        }
        return all;
    }
    QByteArray bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int serverTables() {
        Db db(std::make_shared<Connection>(Connection::Server{server}));
        return db.scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = "
                                        "current_schema()"))
            .toInt();
    }

    QTemporaryDir dir;
    QString file;
    QString server;
};

TEST_F(SchoolCopyTest, ASchoolGoesToTheServerAndBackWithEveryTableTheSame) {
    const QByteArray before = bytes(file);
    const auto inFile = sums(file, false);
    ASSERT_EQ(SchoolCopy::fileToServer(file, server), QString());
    EXPECT_EQ(bytes(file), before) << "the file is only read";
    EXPECT_EQ(sums(server, true), inFile);
    {
        // Every table of the copy announces its changes to the other desks.
        Db db(std::make_shared<Connection>(Connection::Server{server}));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(DISTINCT tgrelid) FROM pg_trigger WHERE "
                                           "tgname = 'divize_announce'"))
                      .toInt(),
                  Schema::tableNames().size());
    }

    // The copy is a school the program opens, and numbers new rows after the copied ids.
    Database onServer(server, Database::Engine::Server);
    EXPECT_EQ(onServer.check(), Database::State::Ready);
    EXPECT_EQ(onServer.schemaVersion(), Database::kSchemaVersion);
    Db db = onServer.open();
    EXPECT_EQ(db.insert(QStringLiteral("INSERT INTO Customers (first_name) VALUES (?)"),
                        {QStringLiteral("Next")}),
              9000000001);

    // And back: a school file made from the server holds the same as the server.
    db.exec(QStringLiteral("DELETE FROM Customers WHERE first_name = 'Next'"));
    const QString back = dir.filePath(QStringLiteral("back.mdb"));
    ASSERT_EQ(SchoolCopy::serverToFile(server, back), QString());
    EXPECT_EQ(sums(back, false), inFile);
    EXPECT_EQ(Database(back).check(), Database::State::Ready);
    EXPECT_EQ(Database::integrityFinding(back), QString());
}

TEST_F(SchoolCopyTest, ACopyThatDiffersIsRefusedNamingTheTableAndLeavesTheServerEmpty) {
    SchoolCopy::afterTable = [](Db& db, const QString& table) {
        if (table == QLatin1String("triplist")) {
            db.exec(QStringLiteral("UPDATE triplist SET name = name || '.' WHERE id = "
                                   "(SELECT max(id) FROM triplist)"));
        }
    };
    const QByteArray before = bytes(file);
    const QString problem = SchoolCopy::fileToServer(file, server);
    EXPECT_TRUE(problem.contains(QStringLiteral("triplist"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("Nothing was kept"))) << problem.toStdString();
    EXPECT_EQ(serverTables(), 0);
    EXPECT_EQ(bytes(file), before);

    // A missing row is told by count.
    SchoolCopy::afterTable = [](Db& db, const QString& table) {
        if (table == QLatin1String("notes")) {
            db.exec(QStringLiteral("DELETE FROM notes WHERE id = (SELECT min(id) FROM notes)"));
        }
    };
    const QString counted = SchoolCopy::fileToServer(file, server);
    EXPECT_TRUE(counted.contains(QStringLiteral("notes"))) << counted.toStdString();
    EXPECT_TRUE(counted.contains(QStringLiteral("rows in the file"))) << counted.toStdString();
    EXPECT_EQ(serverTables(), 0);
}

// A desk that dies halfway (the program killed, the cable pulled) leaves the server as the
// server sees it then: a connection gone in the middle of a transaction.
TEST_F(SchoolCopyTest, ACopyCutOffHalfwayLeavesTheServerEmptyAndTheFileAsItWas) {
    const QByteArray before = bytes(file);
    Db admin(std::make_shared<Connection>(Connection::Server{server}));
    SchoolCopy::afterTable = [&admin](Db& db, const QString& table) {
        if (table == QLatin1String("dives")) {
            const QVariant pid = db.scalar(QStringLiteral("SELECT pg_backend_pid()"));
            admin.exec(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer))"), {pid});
        }
    };
    const QString problem = SchoolCopy::fileToServer(file, server);
    EXPECT_TRUE(problem.contains(QStringLiteral("Nothing was copied"))) << problem.toStdString();
    EXPECT_EQ(serverTables(), 0);
    EXPECT_EQ(bytes(file), before);
    // The way stays open: the next copy is made whole.
    SchoolCopy::afterTable = nullptr;
    EXPECT_EQ(SchoolCopy::fileToServer(file, server), QString());
}

TEST_F(SchoolCopyTest, WhatCannotBeCopiedIsRefusedBeforeAnythingIsKept) {
    // A value an old file holds in a number column, which the server's column cannot.
    {
        Db db(file);
        db.exec(QStringLiteral("UPDATE dives SET nodives = 'three' WHERE id = "
                               "(SELECT min(id) FROM dives)"));
    }
    QString problem = SchoolCopy::fileToServer(file, server);
    EXPECT_TRUE(problem.contains(QStringLiteral("dives")) &&
                problem.contains(QStringLiteral("nodives")) &&
                problem.contains(QStringLiteral("\"three\"")))
        << problem.toStdString();
    EXPECT_EQ(serverTables(), 0);

    // A server database that holds another program's tables.
    {
        Db db(std::make_shared<Connection>(Connection::Server{server}));
        db.exec(QStringLiteral("CREATE TABLE invoices (id integer)"));
    }
    problem = SchoolCopy::fileToServer(file, server);
    EXPECT_TRUE(problem.contains(QStringLiteral("not empty"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("invoices"))) << problem.toStdString();

    // A damaged file is refused before the copy starts.
    const QString damaged = dir.filePath(QStringLiteral("damaged.mdb"));
    QByteArray data = bytes(file);
    for (qsizetype i = 8192; i < data.size(); i += 4096) {
        data[i + 100] = static_cast<char>(0xA5);  // into the middle of many pages
    }
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(data);
    out.close();
    const QString spare = TestSchool::makeEmptyServerDatabase();
    problem = SchoolCopy::fileToServer(damaged, spare);
    TestSchool::dropServerDatabase(spare);
    EXPECT_TRUE(problem.contains(QStringLiteral("integrity"))) << problem.toStdString();

    // A server that cannot be reached.
    problem = SchoolCopy::fileToServer(file, QStringLiteral("host=/nonexistent dbname=x"));
    EXPECT_TRUE(problem.contains(QStringLiteral("cannot be reached"))) << problem.toStdString();
}

}  // namespace
