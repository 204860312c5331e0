#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The one place that knows how the school server's SQL differs from the school file's. Stores
// write one statement text in the file's dialect; a statement bound for the server passes
// through serverStatement() on its way, and a server school is made with the objects below, so
// that the rest of the file's dialect (ifnull, COLLATE NOCASE, divize_contains,
// divize_casefold, divize_fold, -1/0 truth values, yyyymmdd date numbers) means the same there.
namespace Dialect {

// The statement as the server takes it: "?" places become $1, $2, ... in order (not inside
// quotes or comments), and the user's list order, a collation each connection makes for
// itself, is named where the server keeps it.
QByteArray serverStatement(const QString& sql);

// The file's CREATE TABLE / CREATE INDEX text in the server's types: ids numbered by the
// server, 64-bit whole numbers, bytes, double precision.
QString serverDefinition(const QString& fileStatement);

// The functions and collation every server school carries, made with the school.
QStringList serverFunctions();

// The statements a new connection to a server school runs first: its text encoding, and the
// user's list order as a collation of the session (the file registers it per connection).
QStringList serverSession();

// The ICU locale for the user's list order: the locale's BCP 47 name, numbers by value.
QString localeOrder();

// The channel on which a server school announces every row written to it, and the statements
// that make it do so: each insert, change or delete of a row of `tables` sends "table id" (the
// table's name in lower case) from inside the writing transaction, so that the server delivers
// it to the other desks when, and only when, the transaction commits.
inline constexpr char kChangeChannel[] = "divize_change";
QStringList serverAnnouncements(const QStringList& tables);

// The name of the table a server school records its schema version in (the file keeps it in
// the file header).
inline constexpr char kVersionTable[] = "divize_school";

}  // namespace Dialect
