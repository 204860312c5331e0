/*
 * Exercises DatabaseMaintenance's backup, restore, restore-source check and compact against real
 * database files in a temporary folder of their own. The fixture creates a fresh live database for
 * each test, counts and adds customers through new connections, and lists the folder so a test can
 * show that nothing stray is left beside the databases. DatabaseMaintenance::renameOver is a
 * replaceable hook for the final rename. Tests swap it for one that fails and sets errno, and
 * TearDown puts back a plain std::rename. A second suite runs the same calls against a school
 * server when the test command has started one, and is skipped otherwise.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "settings/DatabaseMaintenance.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/Procedures.h"
#include "store/Schema.h"
#include "support/SchoolRows.h"
#include "support/TestSchool.h"

namespace {

// An unreadable or missing file gives an empty array, so it compares equal to an empty file.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open is recorded as a test failure but returns only from this helper, not from the
// calling test.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Creates an empty school database and hands back its path, so the call can sit inside a member
// initialiser or an expression.
QString made(const QString& path) {
    Database::create(path);
    return path;
}

class Maintenance : public ::testing::Test {
protected:
    // Each call opens its own connection, so after a restore the count reads whatever file the
    // live Database opens now.
    int customers(const Database& database) {
        Db db = database.open();
        return static_cast<int>(Procedures::countCustomers(db));
    }
    void addCustomers(const Database& database, int n) {
        Db db = database.open();
        SchoolRows rows(db);
        for (int i = 0; i < n; ++i) {
            rows.customer();
        }
    }
    // Sorted by name and including hidden files, so any leftover file beside the databases shows
    // up in the comparison.
    QString files() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1Char(','));
    }
    // The hook is shared static state, and some tests replace it with one that always fails, so
    // every test ends by restoring a rename that succeeds only when std::rename returns 0.
    void TearDown() override {
        DatabaseMaintenance::renameOver = [](const QString& from, const QString& to) {
            return std::rename(QFile::encodeName(from).constData(),
                               QFile::encodeName(to).constData()) == 0;
        };
    }
    // dir must be declared before live, because members are initialised in declaration order and
    // live's initialiser creates its file inside dir.
    QTemporaryDir dir;
    Database live{made(dir.filePath(QStringLiteral("vevudivize.mdb")))};
};

TEST_F(Maintenance, TheLiveFileIsKnownByPathAndThroughALink) {
    const QString link = dir.filePath(QStringLiteral("school.mdb"));
    ASSERT_TRUE(QFile::link(live.path(), link));
    const QString other = made(dir.filePath(QStringLiteral("other.mdb")));
    // The same path, a link to it and a "/./" spelling all count as the live file; another
    // database and a path that does not exist do not.
    EXPECT_TRUE(DatabaseMaintenance::isSameFile(live.path(), live.path()));
    EXPECT_TRUE(DatabaseMaintenance::isSameFile(link, live.path()));
    EXPECT_TRUE(DatabaseMaintenance::isSameFile(dir.path() + QStringLiteral("/./vevudivize.mdb"),
                                                live.path()));
    EXPECT_FALSE(DatabaseMaintenance::isSameFile(other, live.path()));
    EXPECT_FALSE(DatabaseMaintenance::isSameFile(dir.filePath(QStringLiteral("none.mdb")),
                                                 live.path()));
    // A backup onto the live file through the link is refused, the file untouched.
    const QByteArray before = bytesOf(live.path());
    // A non-empty result is the error message; an empty QString means success, as in the tests
    // below.
    EXPECT_FALSE(DatabaseMaintenance::backup(live, link).isEmpty());
    EXPECT_EQ(bytesOf(live.path()), before);
    // Restoring from a path that is itself the live file is refused as well.
    EXPECT_FALSE(DatabaseMaintenance::restore(live, link).isEmpty());
}

TEST_F(Maintenance, ABackupRestoresWhatWasThereWhileTheProgramRuns) {
    addCustomers(live, 3);
    const QString backup = dir.filePath(QStringLiteral("monday.mdb"));
    EXPECT_EQ(DatabaseMaintenance::backup(live, backup), QString());
    // The backup must be neither readable nor writable by other users.
    EXPECT_EQ(QFile::permissions(backup) & (QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
    // A backup replaces an older one.
    addCustomers(live, 1);
    // A second backup over the first one succeeds, so the backup now holds 3 + 1 = 4 customers,
    // and five more in the live file make 9.
    EXPECT_EQ(DatabaseMaintenance::backup(live, backup), QString());
    addCustomers(live, 5);
    EXPECT_EQ(customers(live), 9);

    EXPECT_EQ(DatabaseMaintenance::restore(live, backup), QString());
    // The program's connection now reads and writes the restored file.
    EXPECT_EQ(customers(live), 4);
    addCustomers(live, 1);
    EXPECT_EQ(customers(live), 5);
    // The backup still holds 4 after the live file has moved on to 5, so the restore left its
    // source separate from the live file.
    EXPECT_EQ(customers(Database(backup)), 4);
    // Nothing is left beside the files.
    EXPECT_EQ(files(), QStringLiteral("monday.mdb,vevudivize.mdb"));
}

TEST_F(Maintenance, ABackupThatCannotBeWrittenSaysWhyAndLeavesTheOldOne) {
    const QString backup = dir.filePath(QStringLiteral("monday.mdb"));
    writeBytes(backup, "last week's backup");
    // The hook fails as a full disk would by setting errno to ENOSPC, and the expected message
    // mentions "full", so the text follows errno.
    DatabaseMaintenance::renameOver = [](const QString&, const QString&) {
        errno = ENOSPC;
        return false;
    };
    EXPECT_TRUE(DatabaseMaintenance::backup(live, backup).contains(QStringLiteral("full")));
    // The old backup survives byte for byte and no temporary file remains, even though the
    // replacing rename failed.
    EXPECT_EQ(bytesOf(backup), QByteArray("last week's backup"));
    EXPECT_EQ(files(), QStringLiteral("monday.mdb,vevudivize.mdb"));
    // A target inside a folder that does not exist fails with a message of its own.
    EXPECT_TRUE(DatabaseMaintenance::backup(live, dir.filePath(QStringLiteral("gone/x.mdb")))
                    .contains(QStringLiteral("does not exist")));
}

TEST_F(Maintenance, FilesThatAreNoBackupOfTheSchoolAreRefusedAndNothingIsTouched) {
    addCustomers(live, 2);
    const QString goodBackup = dir.filePath(QStringLiteral("good.mdb"));
    ASSERT_EQ(DatabaseMaintenance::backup(live, goodBackup), QString());
    const QByteArray good = bytesOf(goodBackup);
    writeBytes(dir.filePath(QStringLiteral("picture.mdb")),
               QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(200, '\x33'));
    writeBytes(dir.filePath(QStringLiteral("empty.mdb")), {});
    writeBytes(dir.filePath(QStringLiteral("text.mdb")), "Dear diver,\nthis is a letter.\n");
    // Half of a genuine backup; its expected text is empty, so any message passes as long as there
    // is one.
    writeBytes(dir.filePath(QStringLiteral("truncated.mdb")), good.left(good.size() / 2));
    {
        // Each block scopes its connection, so it is finished with before the files are checked;
        // this one is a school database without the notes table.
        Db other(made(dir.filePath(QStringLiteral("other.mdb"))));
        other.exec(QStringLiteral("DROP TABLE notes"));
    }
    {
        // An empty file opened as a database and given only a recipes table: a valid database
        // without the school's tables.
        const QString foreign = dir.filePath(QStringLiteral("foreign.mdb"));
        writeBytes(foreign, {});
        Db db(foreign);
        db.exec(QStringLiteral("CREATE TABLE recipes (id INTEGER PRIMARY KEY, name TEXT)"));
    }
    {
        // A school database stamped with a schema version higher than this program's.
        Db newer(made(dir.filePath(QStringLiteral("newer.mdb"))));
        newer.exec(QStringLiteral("PRAGMA user_version = 99"));
    }
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"empty.mdb", "empty"},        {"text.mdb", "not a database"},
        {"picture.mdb", "not a database"}, {"truncated.mdb", ""},
        {"other.mdb", "no table notes"}, {"foreign.mdb", "no table Customers"},
        {"newer.mdb", "newer version"},  {"missing.mdb", "not a file"},
    };
    const QByteArray before = bytesOf(live.path());
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.file));
        const QString problem = DatabaseMaintenance::checkRestoreSource(path);
        EXPECT_FALSE(problem.isEmpty()) << c.file;
        EXPECT_TRUE(problem.contains(QLatin1String(c.says))) << c.file << ": " << problem.toStdString();
        EXPECT_FALSE(DatabaseMaintenance::restore(live, path).isEmpty()) << c.file;
        // The live file is compared after every case, so a failing case is reported by its own
        // file name.
        EXPECT_EQ(bytesOf(live.path()), before) << c.file;
    }
    EXPECT_EQ(customers(live), 2);
    // The genuine backup made at the start passes the same check with an empty result.
    EXPECT_EQ(DatabaseMaintenance::checkRestoreSource(goodBackup), QString());
}

TEST_F(Maintenance, AnOlderBackupGetsWhatLaterVersionsAddedBeforeItGoesLive) {
    const QString old = dir.filePath(QStringLiteral("2019.mdb"));
    {
        Db db(made(old));
        // Builds a school as an older backup would be: two columns dropped and the schema version
        // set back to 0.
        db.exec(QStringLiteral("ALTER TABLE triplist_dive_details DROP COLUMN air_in"));
        db.exec(QStringLiteral("ALTER TABLE Equipment_Stock DROP COLUMN service_due"));
        db.exec(QStringLiteral("PRAGMA user_version = 0"));
        SchoolRows(db).customer();
    }
    const QByteArray backupBytes = bytesOf(old);
    EXPECT_EQ(DatabaseMaintenance::restore(live, old), QString());
    EXPECT_EQ(bytesOf(old), backupBytes);  // the backup itself stays as it was
    Db db = live.open();
    // After the restore, the live file has the dropped columns back, the current schema version
    // and the delete journal mode, so the upgrade ran on the live copy.
    EXPECT_TRUE(Procedures::columnExists(db, QStringLiteral("triplist_dive_details"),
                                         QStringLiteral("air_in")));
    EXPECT_TRUE(Procedures::columnExists(db, QStringLiteral("Equipment_Stock"),
                                         QStringLiteral("service_due")));
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), Database::kSchemaVersion);
    EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    EXPECT_EQ(customers(live), 1);
}

TEST_F(Maintenance, ARestoreThatCannotReplaceTheFileLeavesItByteForByte) {
    addCustomers(live, 2);
    const QString backup = dir.filePath(QStringLiteral("backup.mdb"));
    ASSERT_EQ(DatabaseMaintenance::backup(live, backup), QString());
    addCustomers(live, 3);
    const QByteArray before = bytesOf(live.path());
    // The hook refuses the way a permission error would; the live file's bytes, its 5 customers
    // and the folder listing must stay as they were.
    DatabaseMaintenance::renameOver = [](const QString&, const QString&) {
        errno = EACCES;
        return false;
    };
    EXPECT_FALSE(DatabaseMaintenance::restore(live, backup).isEmpty());
    EXPECT_EQ(bytesOf(live.path()), before);
    EXPECT_EQ(customers(live), 5);
    EXPECT_EQ(files(), QStringLiteral("backup.mdb,vevudivize.mdb"));
}

TEST_F(Maintenance, CompactingShrinksTheFileInPlaceWhateverIsInTheTemporaryFolder) {
    QTemporaryDir temp;
    // Points the temporary folder at an empty one that already holds a stale tempdb.mdb, to show
    // that compacting works whatever sits there.
    qputenv("TMPDIR", temp.path().toUtf8());
    writeBytes(temp.filePath(QStringLiteral("tempdb.mdb")), "left over from a failed attempt");
    {
        Db db = live.open();
        Transaction tx(db);
        // 500 notes of 2000 characters each, about a million characters, are committed and then
        // deleted, which leaves the file large but mostly free space.
        for (int i = 0; i < 500; ++i) {
            db.exec(QStringLiteral("INSERT INTO notes (subject, text) VALUES ('x', ?)"),
                    {QString(QLatin1Char('n')).repeated(2000)});
        }
        tx.commit();
        db.exec(QStringLiteral("DELETE FROM notes"));
    }
    const qint64 before = QFileInfo(live.path()).size();
    EXPECT_EQ(DatabaseMaintenance::compact(live), QString());
    // Compacting must bring the file under a quarter of its former size and leave it passing the
    // integrity check.
    EXPECT_LT(QFileInfo(live.path()).size(), before / 4);
    EXPECT_EQ(Database::integrityFinding(live.path()), QString());
    qunsetenv("TMPDIR");
}

}  // namespace

namespace {

// On a school server the maintenance is the server's: a backup is a school file, nothing is
// restored over the running school, and there is nothing to compact.
TEST(ServerMaintenance, ABackupIsASchoolFileAndRestoreAndCompactTouchNothing) {
    // Skipped unless the test command has given a school server.
    if (TestSchool::server().isEmpty()) {
        GTEST_SKIP() << "the test command starts the school server";
    }
    TestSchool school(SchoolEngine::Server);
    const Database& live = school.database();
    {
        Db db = live.open();
        SchoolRows rows(db);
        // A name with non-ASCII letters shows that the backup carries text across from server to
        // file unchanged.
        rows.customer({.first = QStringLiteral("Ayşe"), .last = QStringLiteral("Öztürk")});
        rows.customer();
    }
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("backup.mdb"));
    // An older file already at the backup path must be replaced.
    writeBytes(backup, "an older backup");
    ASSERT_EQ(DatabaseMaintenance::backup(live, backup), QString());
    // A file made from the server passes the same restore-source check as a file backup, and it
    // holds both customers.
    EXPECT_EQ(DatabaseMaintenance::checkRestoreSource(backup), QString());
    {
        const Database copy(backup);
        Db db = copy.open();
        EXPECT_EQ(Procedures::countCustomers(db), 2);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT last_name FROM Customers WHERE first_name = ?"),
                            {QStringLiteral("Ayşe")})
                      .toString(),
                  QStringLiteral("Öztürk"));
    }
    // Restore on a server is refused with a message that points to the copy-to-server button;
    // compact reports success, and the server still counts 2 customers afterwards.
    const QString refused = DatabaseMaintenance::restore(live, backup);
    EXPECT_TRUE(refused.contains(QStringLiteral("Copy This School to a Server")))
        << refused.toStdString();
    EXPECT_EQ(DatabaseMaintenance::compact(live), QString());
    Db db = live.open();
    EXPECT_EQ(Procedures::countCustomers(db), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u','),
              QStringLiteral("backup.mdb"))
        << "nothing is left beside the backup";
}

}  // namespace
