#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class Db;

// How a record window's save reaches its row when other desks may have written to it since the
// window read it. Only the columns whose values differ between what was read (`before`) and
// what is saved (`after`) are written, and only while each of them still holds what was read
// (or already what is saved): a column another desk changed to something else is never
// overwritten, and columns changed elsewhere that this save leaves alone stay as they are. One
// statement does it, so no other desk can come between the look and the write.
namespace RowUpdate {

struct Result {
    enum class Kind {
        Written,           // the changed columns are stored
        Unchanged,         // nothing differed; the row is still there
        Gone,              // the row was deleted (at another desk); nothing was written
        ChangedElsewhere,  // another desk changed some of the same columns; nothing was written
    };
    Kind kind = Kind::Unchanged;
    // With ChangedElsewhere: the indexes of the columns another desk changed, and the values
    // they hold now, in the order of `columns`.
    QList<int> columns;
    QVariantList storedNow;

    bool saved() const { return kind == Kind::Written || kind == Kind::Unchanged; }
};

// `table` and `columns` come from the program's constants, never from outside.
Result write(Db& db, const char* table, qint64 id, const QStringList& columns,
             const QVariantList& before, const QVariantList& after);

// Whether two values read from or written to a column are the same value.
bool same(const QVariant& a, const QVariant& b);

}  // namespace RowUpdate
