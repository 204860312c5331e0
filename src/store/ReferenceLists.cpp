/*
 * Reads every country name from the countries table in id order, one list entry per row.
 */
#include "store/ReferenceLists.h"

#include "store/Db.h"

namespace ReferenceLists {

QStringList countries(Db& db) {
    QStringList list;
    db.each(QStringLiteral("SELECT country FROM countries ORDER BY id"), {},
            [&list](const RowView& r) { list << r.text(0); });
    return list;
}

}  // namespace ReferenceLists
