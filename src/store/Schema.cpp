/*
 * Reads the schema resource into separate statements and runs them to create a school database, on
 * a local file or on a server. On a server every definition is first rewritten by Dialect, and the
 * server functions come first. build makes a new school in one transaction, with the country rows
 * and the schema version. buildEmpty makes the structure alone, inside the caller's transaction,
 * for a copy of a school. announceChanges is separate so that a copy can add it after its rows are
 * in.
 */
#include "store/Schema.h"

#include <QFile>

#include "store/Countries.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Dialect.h"

namespace Schema {

// Built on the first call and shared after that. SchoolCopy creates, copies and checks the tables
// in this order.
const QStringList& tableNames() {
    static const QStringList names = {
        QStringLiteral("Customers"),
        QStringLiteral("countries"),
        QStringLiteral("agencies"),
        QStringLiteral("courses"),
        QStringLiteral("Student_Courses"),
        QStringLiteral("student_courses_students"),
        QStringLiteral("staff"),
        QStringLiteral("staff_types"),
        QStringLiteral("trip_roles"),
        QStringLiteral("staff_agencies"),
        QStringLiteral("staff_qualifications"),
        QStringLiteral("dives"),
        QStringLiteral("trip_types"),
        QStringLiteral("triplist"),
        QStringLiteral("triplist_dive_details"),
        QStringLiteral("triplist_gasmixes"),
        QStringLiteral("triplist_equipment"),
        QStringLiteral("dive_sites"),
        QStringLiteral("dive_sites_photos"),
        QStringLiteral("Equipment_type"),
        QStringLiteral("Equipment_Stock"),
        QStringLiteral("Equipment_hire"),
        QStringLiteral("Equipment_lend"),
        QStringLiteral("Equipment_repairs"),
        QStringLiteral("notes"),
        QStringLiteral("contacts"),
        QStringLiteral("emergency"),
        QStringLiteral("emergency_dan"),
    };
    return names;
}

namespace {

// One INSERT per name, with the name bound as a parameter; build runs it inside its own
// transaction.
void insertCountries(Db& db) {
    for (const QString& country : Countries::names()) {
        db.exec(QStringLiteral("INSERT INTO countries (country) VALUES (?)"), {country});
    }
}

}  // namespace

// Blank lines and lines starting with -- are skipped only between statements; inside a statement
// they are kept. Example: the lines "-- people", "CREATE TABLE a (", "  x INT" and ");" give one
// entry, "CREATE TABLE a (\n  x INT\n);". A last statement with no closing ";" is still returned.
QStringList statements() {
    QFile file(QStringLiteral(":/store/schema.sql"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw DbError(QStringLiteral("-1"), QStringLiteral("The schema resource is missing"));
    }
    // A statement ends with a line whose last character is ";". Comment lines are dropped.
    QStringList result;
    QString current;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (current.isEmpty() && (trimmed.isEmpty() || trimmed.startsWith(QLatin1String("--")))) {
            continue;
        }
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(QLatin1Char(';'))) {
            result << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty()) {
        result << current.trimmed();
    }
    return result;
}

void buildEmpty(Db& db) {
    if (db.onServer()) {
        for (const QString& sql : Dialect::serverFunctions()) {
            db.exec(sql);
        }
    }
    for (const QString& sql : statements()) {
        // The resource's own INSERT rows are left out, so a copy gets only the rows it carries.
        if (sql.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)) {
            continue;
        }
        db.exec(db.onServer() ? Dialect::serverDefinition(sql) : sql);
    }
    // The version goes into the version table on a server and into SQLite's user_version on a
    // file.
    if (db.onServer()) {
        db.exec(QStringLiteral("INSERT INTO ") + QLatin1String(Dialect::kVersionTable) +
                    QStringLiteral(" (schema_version) VALUES (?)"),
                {Database::kSchemaVersion});
    } else {
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(Database::kSchemaVersion));
    }
}

void announceChanges(Db& db) {
    for (const QString& sql : Dialect::serverAnnouncements(tableNames())) {
        db.exec(sql);
    }
}

void build(Db& db) {
    // Unlike buildEmpty, this path also runs the resource's INSERT statements and the
    // announcements, all in one transaction.
    if (db.onServer()) {
        Transaction tx(db);
        for (const QString& sql : Dialect::serverFunctions()) {
            db.exec(sql);
        }
        for (const QString& sql : statements()) {
            db.exec(Dialect::serverDefinition(sql));
        }
        insertCountries(db);
        announceChanges(db);
        db.exec(QStringLiteral("INSERT INTO ") + QLatin1String(Dialect::kVersionTable) +
                    QStringLiteral(" (schema_version) VALUES (?)"),
                {Database::kSchemaVersion});
        tx.commit();
        return;
    }
    // Set before the transaction below is opened.
    db.exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    Transaction tx(db);
    for (const QString& sql : statements()) {
        db.exec(sql);
    }
    insertCountries(db);
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(Database::kSchemaVersion));
    tx.commit();
}

}  // namespace Schema
