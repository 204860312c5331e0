/*
 * Database helpers shared by windows. They count customers, test whether a column exists by
 * reading the column names of an empty SELECT, and add a column after mapping an old-engine type
 * code to an SQLite type and checking that the table exists. They also give the temporary folder
 * and quote identifiers. Failures of addColumn are thrown as DbError with a code and a message.
 */
#include "store/Procedures.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

#include "store/Db.h"
#include "store/DbError.h"

namespace Procedures {

qint64 countCustomers(Db& db) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong();
}

bool columnExists(Db& db, const QString& table, const QString& column) {
    // LIMIT 0 reads no rows, but the result's record still lists every column name.
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + quoteIdentifier(table) +
                           QStringLiteral(" LIMIT 0"));
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i) {
        if (record.fieldName(i) == column) {
            return true;
        }
    }
    return false;
}

namespace {

// Each supported code maps to one SQLite column type; any other code throws before any SQL is run.
QString sqlType(int typeCode) {
    switch (typeCode) {
        case Boolean:
        case Integer:
        case LongInteger:
            return QStringLiteral("INTEGER");
        case Single:
        case Double:
            return QStringLiteral("REAL");
        case Text:
        case Memo:
            return QStringLiteral("TEXT COLLATE NOCASE");
        case LongBinary:
            return QStringLiteral("BLOB");
        default:
            throw DbError(QStringLiteral("3259"),
                          QStringLiteral("Invalid field data type %1.").arg(typeCode));
    }
}

// DDL cannot take bound parameters, so the default goes in as a checked literal: a number as
// it is, anything else as a quoted string.
QString defaultLiteral(const QString& text) {
    bool isNumber = false;
    text.toDouble(&isNumber);
    if (isNumber) {
        return QString::number(text.toDouble(), 'g', 17);
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

void addColumn(Db& db, const QString& table, const QString& column, int typeCode,
               const QString& defaultText) {
    const QString type = sqlType(typeCode);
    // The table is looked up by its exact name in sqlite_master first, so a missing table gives
    // the collection error instead of a failed ALTER.
    const QVariant found = db.scalar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"),
        {table});
    if (!found.isValid()) {
        throw DbError(QStringLiteral("3265"),
                      QStringLiteral("Item not found in this collection: table '%1'.").arg(table));
    }
    QString sql = QStringLiteral("ALTER TABLE ") + quoteIdentifier(table) +
                  QStringLiteral(" ADD COLUMN ") + quoteIdentifier(column) + QLatin1Char(' ') +
                  type;
    // With an empty default no DEFAULT clause is written, and the new column holds NULL in
    // existing rows.
    if (!defaultText.isEmpty()) {
        sql += QStringLiteral(" DEFAULT ") + defaultLiteral(defaultText);
    }
    db.exec(sql);
}

QString tempFolder() {
    QString folder = QDir::tempPath();
    // An empty temp path falls back to the root folder, which still meets the trailing-separator
    // rule.
    if (folder.isEmpty()) {
        return QStringLiteral("/");
    }
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    // Each embedded double quote is doubled, so my"t becomes "my""t".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace Procedures
