#pragma once

#include <QString>

class Db;

// Small procedures that several windows share. Database failures throw DbError.
namespace Procedures {

// The number of rows in Customers.
qint64 countCustomers(Db& db);

// Whether `table` has a column named exactly `column` (case counts). Throws when the table
// cannot be read.
bool columnExists(Db& db, const QString& table, const QString& column);

// Column type codes of the old engine that addColumn understands.
enum TypeCode {
    Boolean = 1,
    Integer = 3,
    LongInteger = 4,
    Single = 6,
    Double = 7,
    Text = 10,
    LongBinary = 11,
    Memo = 12
};

// Adds a column with a default to the table whose name is exactly `table`. Throws DbError on any
// failure, including a table of that name not existing.
void addColumn(Db& db, const QString& table, const QString& column, int typeCode,
               const QString& defaultText);

// The user's temporary folder, always ending in a separator.
QString tempFolder();

// An identifier quoted for SQL text, for the names that cannot be bound as parameters.
QString quoteIdentifier(const QString& name);

}  // namespace Procedures
