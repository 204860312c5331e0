#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Db;

// Moving a whole school between the school file and a school server, both ways, every row
// with its id, photos and maps byte for byte. A copy is checked before it counts: per table the
// number of rows and a checksum over every column must be the same on both sides, or nothing
// of the copy is kept. The side copied from is only read.
namespace SchoolCopy {

// Told before each table and as its rows go: the table, the rows done and the rows in all.
using Progress = std::function<void(const QString& table, qint64 done, qint64 all)>;

// Copies the school file at `file` into the empty server database `connection`, in one
// transaction with the making of its tables. Gives an empty text when the copy is made and
// checked, else why not; the server's database is then as empty as it was.
QString fileToServer(const QString& file, const QString& connection,
                     const Progress& progress = {});

// Writes the school on the server `connection` into a new school file at `target`, made
// beside it and renamed into place once checked; an existing file there is replaced only then.
// Gives an empty text on success, else why not; `target` is then as it was.
QString serverToFile(const QString& connection, const QString& target,
                     const Progress& progress = {});

// The row count and checksum of every column of `table` as the engine behind `where` holds
// it (a file's path, or a server's connection when `onServer`), in id order: equal on both
// sides when the tables hold the same values.
struct TableSum {
    qint64 rows = 0;
    QByteArray sum;
    bool operator==(const TableSum&) const = default;
};
TableSum sumOf(const QString& where, bool onServer, const QString& table);

// Runs on the server's connection after each table is sent and before it is checked; tests
// change a row there to see the check refuse the copy.
extern std::function<void(Db& server, const QString& table)> afterTable;

}  // namespace SchoolCopy
