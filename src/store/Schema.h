#pragma once

#include <QStringList>

class Db;

// The tables, indexes and reference rows that every database file carries.
namespace Schema {

// Every table of the school's database, in the spelling most statements use.
const QStringList& tableNames();

// Creates the whole schema and the rows a new school needs on an empty database, in one
// transaction.
void build(Db& db);
// The tables, indexes (and on a server the functions) alone, empty, for a copy of a school; in
// the caller's transaction.
void buildEmpty(Db& db);

// On a server school: makes every table announce the rows written to it to the other desks
// (again, harmlessly, where it already does); in the caller's transaction. A copy of a school
// calls it after the rows are in, so that the copy itself announces nothing.
void announceChanges(Db& db);

// The schema's statements, one per entry (from the schema resource).
QStringList statements();

}  // namespace Schema
