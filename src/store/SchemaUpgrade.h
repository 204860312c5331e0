#pragma once

#include <QStringList>

class Database;
class Db;

namespace SchemaUpgrade {

// Adds the columns that older database files lack: air_in and air_out on triplist_dive_details,
// service_due on Equipment_Stock. Each step runs whatever became of the others. Gives one
// message per failed addition: the engine's error number, a space and its text.
QStringList run(const Database& database);

// Adds the indexes a file made by an older version lacks; run by run().
void addIndexes(Db& db);
// Records the program's schema version in the file once it is upgraded; run by run().
void recordVersion(Db& db);

}  // namespace SchemaUpgrade
