/*
 * Gives each store test a school of its own, and lets tests force failures and count writes on
 * either engine. On the file engine a school is a fresh file in the test's temporary folder. On
 * the server it is a uniquely named database copied from a template school, which the first server
 * school builds and which is dropped at program exit. The trigger helpers take the file engine's
 * trigger syntax and, on the server, rewrite it as a PL/pgSQL function plus a row trigger. Server
 * databases are created and dropped over a separate connection made from the bare test-server
 * string.
 */
#include "support/TestSchool.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QRegularExpression>
#include <mutex>

#include "store/Connection.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Schema.h"

namespace {

// Counts the names handed out in this process; the atomic pre-increment keeps them unique across
// threads, and the first name gets 1.
QAtomicInteger<int> made;

// Example: kind "school" in process 4242 on the third call gives divize_school_4242_3. The pid
// keeps test programs run side by side apart, and every such name matches the pattern
// dropServerDatabase accepts.
QString uniqueName(const char* kind) {
    return QStringLiteral("divize_%1_%2_%3")
        .arg(QLatin1String(kind))
        .arg(QCoreApplication::applicationPid())
        .arg(++made);
}

// A new connection on each call, to the server string with no dbname added, used only to create
// and drop whole databases.
Db adminDb() {
    return Db(std::make_shared<Connection>(Connection::Server{TestSchool::server()}));
}

// The school every server test's database is copied from, made once per test program and
// dropped when it ends.
struct Template {
    QString name;
    // Creates the empty database first, then lets Database::createOnServer build the school in it
    // through its own connection string.
    Template() {
        name = uniqueName("template");
        Db admin = adminDb();
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
        Database::createOnServer(TestSchool::serverDatabase(name));
    }
    ~Template() {
        try {
            Db admin = adminDb();
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (const DbError&) {
            // The test command removes the whole cluster when it ends.
        }
    }
};

// A function-local static: built on the first server school's call, never in a run without a
// server, and destroyed at program exit. If its constructor throws, the next call tries again.
const QString& templateName() {
    static Template school;
    return school.name;
}

}  // namespace

QString TestSchool::server() {
    return qEnvironmentVariable("DIVIZE_TEST_SERVER");
}

QString TestSchool::serverDatabase(const QString& database) {
    // A later key of a connection string overrides an earlier one.
    return server() + QStringLiteral(" dbname=") + database;
}

QString TestSchool::makeEmptyServerDatabase() {
    const QString name = uniqueName("empty");
    Db admin = adminDb();
    admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    return serverDatabase(name);
}

void TestSchool::dropServerDatabase(const QString& connection) {
    // Only names this file makes, at the end of the string, match; any other connection string
    // drops nothing. Example: "host=h dbname=divize_empty_4242_7" drops divize_empty_4242_7.
    static const QRegularExpression name(QStringLiteral("dbname=(divize_[a-z]+_[0-9_]+)$"));
    const QRegularExpressionMatch m = name.match(connection);
    if (!m.hasMatch()) {
        return;
    }
    Db admin = adminDb();
    admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m.captured(1)));
}

TestSchool::TestSchool(SchoolEngine engine) : engine_(engine) {
    if (engine == SchoolEngine::File) {
        // The file engine needs no template: Database::create builds the file in this test's
        // temporary folder.
        where_ = dir_.filePath(QStringLiteral("vevudivize.mdb"));
        Database::create(where_);
        database_ = std::make_unique<Database>(where_);
        return;
    }
    // Taking the template name first builds the template when this is the first server school.
    const QString from = templateName();
    serverName_ = uniqueName("school");
    Db admin = adminDb();
    // FILE_COPY copies the template database at file level into the new, uniquely named database.
    admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                   .arg(serverName_, from));
    where_ = serverDatabase(serverName_);
    database_ = std::make_unique<Database>(where_, Database::Engine::Server);
}

TestSchool::~TestSchool() {
    // The Database is released before its server database is dropped.
    database_.reset();
    // serverName_ is set only for server schools, so file schools skip the drop; the temporary
    // folder removes their file.
    if (!serverName_.isEmpty()) {
        try {
            dropServerDatabase(where_);
        } catch (const DbError&) {
            // The test command removes the whole cluster when it ends.
        }
    }
}

void TestSchool::failOn(Db& db, const char* event, const char* table) {
    // The trigger is named test_failure, so dropTrigger(db, "test_failure") lifts the failure
    // again.
    trigger(db, QStringLiteral("CREATE TRIGGER test_failure BEFORE %1 ON %2 BEGIN "
                               "SELECT RAISE(ABORT, 'disk full'); END")
                    .arg(QLatin1String(event), QLatin1String(table)));
}

void TestSchool::trigger(Db& db, const QString& fileTrigger) {
    // The file engine runs the text as it stands.
    if (!db.onServer()) {
        db.exec(fileTrigger);
        return;
    }
    // Captures: 1 name, 2 BEFORE or AFTER, 3 event, 4 table, 5 the optional WHEN condition, 6 the
    // message, which can hold no apostrophe.
    static const QRegularExpression form(
        QStringLiteral("^CREATE TRIGGER (\\w+) (BEFORE|AFTER) (.+?) ON (\\w+)(?: WHEN (.+?))? "
                       "BEGIN SELECT RAISE\\(ABORT, '([^']*)'\\); END$"),
        QRegularExpression::DotMatchesEverythingOption);
    // simplified() collapses line breaks and runs of spaces, so a trigger written over several
    // lines still matches the single spaces in the pattern.
    const QRegularExpressionMatch m = form.match(fileTrigger.simplified());
    if (!m.hasMatch()) {
        // A trigger body of any other shape has no server form, so it throws rather than being
        // skipped.
        throw DbError(QStringLiteral("-1"), QStringLiteral("Unknown trigger form: ") + fileTrigger);
    }
    const QString name = m.captured(1);
    // Example: CREATE TRIGGER keep BEFORE DELETE ON staff BEGIN SELECT RAISE(ABORT, 'no'); END
    // becomes a function keep_refuses that raises 'no', plus CREATE TRIGGER keep BEFORE DELETE ON
    // staff FOR EACH ROW EXECUTE FUNCTION keep_refuses(). OR REPLACE lets the function be made
    // again under the same name.
    db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1_refuses() RETURNS trigger LANGUAGE "
                           "plpgsql AS $f$ BEGIN RAISE EXCEPTION '%2'; END $f$")
                .arg(name, m.captured(6)));
    // The condition passes through unchanged inside parentheses, so it must read the same on both
    // engines.
    const QString when =
        m.captured(5).isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(m.captured(5));
    db.exec(QStringLiteral("CREATE TRIGGER %1 %2 %3 ON %4 FOR EACH ROW%5 EXECUTE FUNCTION "
                           "%1_refuses()")
                .arg(name, m.captured(2), m.captured(3), m.captured(4), when));
}

void TestSchool::dropTrigger(Db& db, const char* name) {
    const QString trigger = QLatin1String(name);
    if (!db.onServer()) {
        db.exec(QStringLiteral("DROP TRIGGER ") + trigger);
        return;
    }
    // The server's DROP TRIGGER needs the table, so the table is looked up from the trigger's
    // name; the regclass cast gives the table's name as text.
    const QString table =
        db.scalar(QStringLiteral("SELECT CAST(tgrelid AS regclass) FROM pg_trigger WHERE tgname = ?"),
                  {trigger})
            .toString();
    db.exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(trigger, table));
}

qint64 TestSchool::changes(Db& db) {
    if (!db.onServer()) {
        return db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    }
    // Every row written on any school table counts once, as the file's engine counts them.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM pg_class WHERE relname = 'test_changes'"))
             .isValid()) {
        // Setup runs once per database: a sequence, a function that advances it, and an AFTER row
        // trigger for all three writes on every school table.
        db.exec(QStringLiteral("CREATE SEQUENCE test_changes"));
        db.exec(QStringLiteral("CREATE FUNCTION test_count() RETURNS trigger LANGUAGE plpgsql "
                               "AS $f$ BEGIN PERFORM nextval('test_changes'); RETURN NULL; END $f$"));
        for (const QString& table : Schema::tableNames()) {
            db.exec(QStringLiteral("CREATE TRIGGER test_count AFTER INSERT OR UPDATE OR DELETE ON "
                                   "%1 FOR EACH ROW EXECUTE FUNCTION test_count()")
                        .arg(table));
        }
    }
    // is_called stays false until the first nextval, while last_value already holds the start
    // value, so reporting 0 makes a database with no writes since setup count none. The triggers
    // fire for every session on this database.
    return db.scalar(QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE 0 END "
                                    "FROM test_changes"))
        .toLongLong();
}

std::vector<SchoolEngine> schoolEngines() {
    // Without DIVIZE_TEST_SERVER, only the file engine runs.
    if (TestSchool::server().isEmpty()) {
        return {SchoolEngine::File};
    }
    return {SchoolEngine::File, SchoolEngine::Server};
}

std::string engineName(const ::testing::TestParamInfo<SchoolEngine>& info) {
    return info.param == SchoolEngine::File ? "File" : "Server";
}
