#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Procedures.h"
#include "store/SchemaUpgrade.h"

namespace {

// A database as older copies of the program left it: the logged-dive and stock tables without
// the columns added later, with rows in them.
class OldDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("old.mdb"));
        QSqlDatabase raw =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        raw.setDatabaseName(path);
        ASSERT_TRUE(raw.open());
        for (const char* sql : {
                 "CREATE TABLE Customers (id INTEGER PRIMARY KEY AUTOINCREMENT, first_name TEXT)",
                 "CREATE TABLE triplist_dive_details (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "triplist_id INTEGER, dive_number INTEGER, dived INTEGER, time_in TEXT, "
                 "time_out TEXT, max_depth NUMERIC)",
                 "CREATE TABLE Equipment_Stock (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                 "equipment_type INTEGER, model TEXT, shop_id TEXT, onhire INTEGER, "
                 "onlend INTEGER, repair INTEGER, deleted INTEGER)",
                 "INSERT INTO triplist_dive_details (triplist_id, dive_number, max_depth) "
                 "VALUES (1, 1, 18), (1, 2, 12)",
                 "INSERT INTO Equipment_Stock (model, shop_id) VALUES ('Reg A', 'R1')",
             }) {
            QSqlQuery q(raw);
            ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql;
        }
        raw.close();
        raw = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
    }
    QStringList columns(const QString& table) {
        Db db(path);
        QSqlQuery q =
            db.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" LIMIT 0"));
        QStringList names;
        for (int i = 0; i < q.record().count(); ++i) {
            names << q.record().fieldName(i);
        }
        return names;
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(OldDatabase, GainsTheMissingColumnsAndKeepsItsRows) {
    const Database database(path);
    EXPECT_TRUE(SchemaUpgrade::run(database).isEmpty());
    EXPECT_TRUE(
        columns(QStringLiteral("triplist_dive_details")).contains(QStringLiteral("air_in")));
    EXPECT_TRUE(
        columns(QStringLiteral("triplist_dive_details")).contains(QStringLiteral("air_out")));
    EXPECT_TRUE(columns(QStringLiteral("Equipment_Stock")).contains(QStringLiteral("service_due")));
    Db db(path);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM triplist_dive_details")).toInt(), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT sum(max_depth) FROM triplist_dive_details")).toInt(),
              30);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM triplist_dive_details "
                                       "WHERE air_in = 0 AND air_out = 0"))
                  .toInt(),
              2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT service_due FROM Equipment_Stock")).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT model FROM Equipment_Stock")).toString(),
              QStringLiteral("Reg A"));
    // Air pressures are single-precision numbers (a whole-number column would cut 200.5 to
    // 200); the service date is a date number.
    const struct {
        const char* table;
        const char* column;
        const char* type;
    } types[] = {{"triplist_dive_details", "air_in", "REAL"},
                 {"triplist_dive_details", "air_out", "REAL"},
                 {"Equipment_Stock", "service_due", "INTEGER"}};
    for (const auto& t : types) {
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ?"),
                            {QLatin1String(t.table), QLatin1String(t.column)})
                      .toString(),
                  QLatin1String(t.type))
            << t.column;
    }
    db.exec(QStringLiteral("UPDATE triplist_dive_details SET air_in = 200.5"));
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("SELECT max(air_in) FROM triplist_dive_details"))
                         .toDouble(),
                     200.5);
    // The file now records the schema version it was brought up to.
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), Database::kSchemaVersion);
    // New rows get the defaults too.
    db.exec(QStringLiteral("INSERT INTO Equipment_Stock (model) VALUES ('Reg B')"));
    EXPECT_EQ(
        db.scalar(QStringLiteral("SELECT service_due FROM Equipment_Stock WHERE model = 'Reg B'"))
            .toInt(),
        0);
}

TEST_F(OldDatabase, RunningTwiceAddsNothing) {
    const Database database(path);
    SchemaUpgrade::run(database);
    const QStringList before = columns(QStringLiteral("triplist_dive_details")) +
                               columns(QStringLiteral("Equipment_Stock"));
    EXPECT_TRUE(SchemaUpgrade::run(database).isEmpty());
    EXPECT_EQ(columns(QStringLiteral("triplist_dive_details")) +
                  columns(QStringLiteral("Equipment_Stock")),
              before);
}

TEST_F(OldDatabase, AMissingTableIsReportedWithTheEngineNumberAndTheOtherStepsStillRun) {
    {
        Db db(path);
        db.exec(QStringLiteral("DROP TABLE triplist_dive_details"));
    }
    const QStringList messages = SchemaUpgrade::run(Database(path));
    ASSERT_EQ(messages.size(), 2);  // air_in and air_out
    for (const QString& m : messages) {
        EXPECT_TRUE(m.startsWith(QStringLiteral("3265 "))) << m.toStdString();
    }
    EXPECT_TRUE(columns(QStringLiteral("Equipment_Stock")).contains(QStringLiteral("service_due")));
}

TEST_F(OldDatabase, ColumnExistsComparesTheNameExactly) {
    Db database(path);
    EXPECT_TRUE(Procedures::columnExists(database, QStringLiteral("Equipment_Stock"),
                                         QStringLiteral("model")));
    EXPECT_FALSE(Procedures::columnExists(database, QStringLiteral("Equipment_Stock"),
                                          QStringLiteral("MODEL")));
    EXPECT_FALSE(Procedures::columnExists(database, QStringLiteral("Equipment_Stock"),
                                          QStringLiteral("service_due")));
    EXPECT_THROW(
        Procedures::columnExists(database, QStringLiteral("no_such_table"), QStringLiteral("x")),
        DbError);
}

TEST_F(OldDatabase, AddColumnNeedsTheExactTableName) {
    Db database(path);
    EXPECT_THROW(Procedures::addColumn(database, QStringLiteral("equipment_stock"),
                                       QStringLiteral("service_due"), Procedures::LongInteger,
                                       QStringLiteral("0")),
                 DbError);
    EXPECT_FALSE(
        columns(QStringLiteral("Equipment_Stock")).contains(QStringLiteral("service_due")));
}

TEST_F(OldDatabase, AddColumnTakesTextDefaultsAsLiteralsOnly) {
    Db database(path);
    Procedures::addColumn(database, QStringLiteral("Equipment_Stock"), QStringLiteral("note"),
                          Procedures::Text, QStringLiteral("it's 0'; DROP TABLE Customers; --"));
    Db db(path);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT note FROM Equipment_Stock")).toString(),
              QStringLiteral("it's 0'; DROP TABLE Customers; --"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Customers")).toInt(), 0);
}

}  // namespace
