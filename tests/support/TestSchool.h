#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <QTemporaryDir>
#include <array>
#include <barrier>
#include <functional>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "store/Database.h"
#include "store/Db.h"

class Db;

// The engines a store test runs on: the school file always, the school server when the test
// command has started one (DIVIZE_TEST_SERVER holds its connection string).
enum class SchoolEngine { File, Server };

// A fresh school of its own for one test, on the engine the test runs on. On the server it is
// a new database copied from a school made once per test program, dropped when the test ends.
class TestSchool {
public:
    explicit TestSchool(SchoolEngine engine);
    ~TestSchool();
    TestSchool(const TestSchool&) = delete;
    TestSchool& operator=(const TestSchool&) = delete;

    Database& database() { return *database_; }
    SchoolEngine engine() const { return engine_; }
    // The file's path, or the server connection string of this test's database.
    const QString& where() const { return where_; }

    // Every statement of `event` (INSERT, UPDATE, DELETE) on `table` fails from now on, as a
    // full disk or a lost lock would make it.
    static void failOn(Db& db, const char* event, const char* table);
    // Makes a trigger written in the file's form ("CREATE TRIGGER name BEFORE|AFTER event ON
    // table [WHEN condition] BEGIN SELECT RAISE(ABORT, 'message'); END") on either engine.
    static void trigger(Db& db, const QString& fileTrigger);
    static void dropTrigger(Db& db, const char* name);
    // How many rows the connection's statements have inserted, changed or deleted so far (on
    // the server from the first call on).
    static qint64 changes(Db& db);

    // The test server's connection string, empty when the test command started none.
    static QString server();
    // A connection string for `database` on the test server.
    static QString serverDatabase(const QString& database);
    // Makes an empty database on the test server and gives its connection string; dropped by
    // dropServerDatabase.
    static QString makeEmptyServerDatabase();
    static void dropServerDatabase(const QString& connection);

private:
    SchoolEngine engine_;
    QTemporaryDir dir_;
    QString where_;
    QString serverName_;
    std::unique_ptr<Database> database_;
};

// Two desks, each on a connection of its own made and used on its own thread, do `act` for the
// same round at the same moment, round after round, on the server school at `where`. Gives
// each desk's outcomes in round order.
template <typename Outcome>
std::array<std::vector<Outcome>, 2> twoDesksAtOnce(
    const QString& where, int rounds, const std::function<Outcome(Db& desk, int which, int round)>& act) {
    std::barrier start(2);
    std::array<std::vector<Outcome>, 2> outcomes;
    const auto desk = [&](int which) {
        Database database(where, Database::Engine::Server);
        Db mine = database.open();
        for (int round = 0; round < rounds; ++round) {
            start.arrive_and_wait();
            outcomes[static_cast<size_t>(which)].push_back(act(mine, which, round));
        }
    };
    std::thread first(desk, 0);
    std::thread second(desk, 1);
    first.join();
    second.join();
    return outcomes;
}

// The engines for INSTANTIATE_TEST_SUITE_P.
std::vector<SchoolEngine> schoolEngines();
// The engine's name in the test's name: "File" or "Server".
std::string engineName(const ::testing::TestParamInfo<SchoolEngine>& info);

// Whether a number column on the server can hold `value` (a whole number, or none at all); the
// file's untyped columns hold anything.
inline bool serverHolds(const QVariant& value) {
    bool whole = false;
    value.toString().toLongLong(&whole);
    return value.isNull() || whole;
}

// For a test of values only the file's untyped columns can hold (old files carry text in
// number columns): the server's typed columns refuse them, so a copy to the server never
// brings them along.
#define DIVIZE_FILE_ONLY_VALUES()                                                   \
    if (GetParam() == SchoolEngine::Server) {                                       \
        GTEST_SKIP() << "the server's typed columns hold no such values";           \
    }

#define DIVIZE_ON_BOTH_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(schoolEngines()), engineName)
