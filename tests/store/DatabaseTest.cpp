#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Schema.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class DatabaseTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("vevudivize.mdb"));
};

TEST_F(DatabaseTest, CreateMakesEveryTable) {
    Database::create(path);
    Database database(path);
    EXPECT_EQ(database.check(), Database::State::Ready);
    Db db = database.open();
    for (const QString& table : Schema::tableNames()) {
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = "
                                           "'table' AND name = ?"),
                            {table})
                      .toInt(),
                  1)
            << table.toStdString();
    }
    EXPECT_EQ(Schema::tableNames().size(), 28);
    // The file stays one file: no write-ahead log beside it.
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(),
              QStringLiteral("delete"));
}

TEST_F(DatabaseTest, CreateNeverReplacesAFileAndSaysSo) {
    writeAll(path, "the school's data");
    try {
        Database::create(path);
        ADD_FAILURE() << "an existing file was not refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("already exists"))) << e.text().toStdString();
    }
    EXPECT_EQ(readAll(path), QByteArray("the school's data"));
    // Nothing is left behind in the folder either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(DatabaseTest, ANewFileIsForItsOwnerAndTheOwnersGroupOnly) {
    Database::create(path);
    EXPECT_EQ(QFile::permissions(path),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    EXPECT_EQ(Database(path).schemaVersion(), Database::kSchemaVersion);
}

TEST_F(DatabaseTest, AFileHeldByAnotherProgramIsInUseNotDamaged) {
    Database::create(path);
    Db other(path);
    other.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    QString reason;
    EXPECT_EQ(Database(path).check(&reason), Database::State::Locked);
    EXPECT_TRUE(reason.contains(QStringLiteral("Another program"))) << reason.toStdString();
    other.exec(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(Database(path).check(), Database::State::Ready);
}

TEST_F(DatabaseTest, WritesWaitForTheIntegrityCheckAndAreRefusedOnDamage) {
    Database::create(path);
    const Database database(path);
    database.startIntegrityCheck();
    Db db = database.open();
    // A sound file: the first write waits for the check, then goes through.
    db.exec(QStringLiteral("INSERT INTO notes (subject) VALUES ('first')"));
    QString problem = QStringLiteral("not asked");
    EXPECT_TRUE(database.integrityCheckDone(&problem));
    EXPECT_EQ(problem, QString());
    EXPECT_EQ(database.writesRefused(), QString());
    // Refused writes fail with the reason, reads still work.
    database.refuseWrites(QStringLiteral("read only, for a reason"));
    try {
        db.exec(QStringLiteral("INSERT INTO notes (subject) VALUES ('second')"));
        ADD_FAILURE() << "a refused write went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("read only, for a reason"));
    }
    EXPECT_THROW(db.insert(QStringLiteral("INSERT INTO notes (subject) VALUES ('x')")), DbError);
    EXPECT_THROW(Transaction tx(db), DbError);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM notes")).toInt(), 1);
}

TEST_F(DatabaseTest, OpeningAMissingFileFailsWithoutMakingOne) {
    EXPECT_THROW(Db db(path), DbError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Database(path).check(), Database::State::Missing);
}

TEST_F(DatabaseTest, FilesThatAreNoDatabaseAreReportedAndLeftAlone) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"text", QByteArray("This is a letter, not a database.\n").repeated(200)},
        {"empty", QByteArray()},
        {"truncated header", QByteArray("SQLite format 3\0", 16)},
    };
    for (const Case& c : cases) {
        writeAll(path, c.bytes);
        QString reason;
        EXPECT_EQ(Database(path).check(&reason), Database::State::NotADatabase) << c.name;
        EXPECT_FALSE(reason.isEmpty()) << c.name;
        EXPECT_EQ(readAll(path), c.bytes) << c.name;
    }
}

TEST_F(DatabaseTest, AFolderInPlaceOfTheFileIsUnreadable) {
    QDir(dir.path()).mkdir(QStringLiteral("vevudivize.mdb"));
    EXPECT_EQ(Database(path).check(), Database::State::Unreadable);
}

TEST_F(DatabaseTest, InsertGivesTheNewIdAndIdsAreNeverReused) {
    Database::create(path);
    Db db(path);
    const qint64 first = db.insert(QStringLiteral("INSERT INTO notes (subject) VALUES (?)"),
                                   {QStringLiteral("first")});
    const qint64 second = db.insert(QStringLiteral("INSERT INTO notes (subject) VALUES (?)"),
                                    {QStringLiteral("second")});
    EXPECT_EQ(second, first + 1);
    db.exec(QStringLiteral("DELETE FROM notes WHERE id = ?"), {second});
    const qint64 third = db.insert(QStringLiteral("INSERT INTO notes (subject) VALUES (?)"),
                                   {QStringLiteral("third")});
    EXPECT_EQ(third, second + 1);
}

TEST_F(DatabaseTest, AnUnfinishedTransactionLeavesNothingBehind) {
    Database::create(path);
    {
        Db db(path);
        Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO notes (subject) VALUES ('kept?')"));
        db.exec(QStringLiteral("INSERT INTO notes (subject) VALUES ('kept too?')"));
        // No commit: the operation failed halfway.
    }
    {
        Db db(path);
        try {
            Transaction tx(db);
            db.exec(QStringLiteral("INSERT INTO notes (subject) VALUES ('one')"));
            db.exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
            tx.commit();
        } catch (const DbError&) {
        }
    }
    Db db(path);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM notes")).toInt(), 0);
}

TEST_F(DatabaseTest, ValuesAreBoundNotJoinedIntoTheStatement) {
    Database::create(path);
    Db db(path);
    const QString hostile = QStringLiteral("x'); DROP TABLE notes; --");
    db.insert(QStringLiteral("INSERT INTO notes (subject) VALUES (?)"), {hostile});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT subject FROM notes")).toString(), hostile);
}

TEST_F(DatabaseTest, EngineErrorsCarryTheirNumberAndText) {
    Database::create(path);
    Db db(path);
    try {
        db.exec(QStringLiteral("SELECT * FROM no_such_table"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), QStringLiteral("1"));
        EXPECT_TRUE(e.text().contains(QStringLiteral("no_such_table")));
    }
}

}  // namespace

namespace {

TEST(SchoolServerPlace, IsToldInWordsWithoutAPassword) {
    const struct {
        const char* connection;
        const char* told;
    } cases[] = {
        {"host=office-pc port=5433 dbname=school user=ana password=secret",
         "database school on office-pc:5433 as ana"},
        {"postgresql://ana:secret@office-pc/school", "database school on office-pc as ana"},
        {"service=school", "service school"},
        {"", "the default school server"},
    };
    for (const auto& c : cases) {
        const QString told =
            Database(QString::fromUtf8(c.connection), Database::Engine::Server).describeWhere();
        EXPECT_EQ(told, QString::fromUtf8(c.told)) << c.connection;
        EXPECT_FALSE(told.contains(QStringLiteral("secret")));
    }
    EXPECT_TRUE(Database::connectionProblem(QStringLiteral("host='a b' dbname=x")).isEmpty());
    EXPECT_FALSE(Database::connectionProblem(QStringLiteral("colour=blue")).isEmpty());
    EXPECT_FALSE(Database::connectionProblem(QStringLiteral("host='unclosed")).isEmpty());
    // Built from fields, quotes and backslashes stay inside their value.
    const QString built = Database::connectionFrom(
        {{QStringLiteral("host"), QStringLiteral("a b")},
         {QStringLiteral("dbname"), QStringLiteral("it's \\ 'x' dbname=other")},
         {QStringLiteral("user"), QString()}});
    const QMap<QString, QString> keys = Database::connectionKeys(built);
    EXPECT_EQ(keys.value(QStringLiteral("host")), QStringLiteral("a b"));
    EXPECT_EQ(keys.value(QStringLiteral("dbname")), QStringLiteral("it's \\ 'x' dbname=other"));
    EXPECT_FALSE(keys.contains(QStringLiteral("user")));
}

}  // namespace
