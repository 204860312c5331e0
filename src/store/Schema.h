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

// The schema's statements, one per entry (from the schema resource).
QStringList statements();

}  // namespace Schema
