#include "store/RowUpdate.h"

#include <QSqlQuery>

#include "store/Db.h"

namespace RowUpdate {

bool same(const QVariant& a, const QVariant& b) {
    const bool nullA = Db::isNull(a);
    return nullA == Db::isNull(b) && (nullA || a == b);
}

Result write(Db& db, const char* table, qint64 id, const QStringList& columns,
             const QVariantList& before, const QVariantList& after) {
    Result result;
    QList<int> changed;
    for (int i = 0; i < columns.size(); ++i) {
        if (!same(before[i], after[i])) {
            changed << i;
        }
    }
    const QString name = QLatin1String(table);
    if (changed.isEmpty()) {
        result.kind = db.scalar(QStringLiteral("SELECT 1 FROM ") + name +
                                    QStringLiteral(" WHERE id = ?"),
                                {Db::id(id)})
                              .isValid()
                          ? Result::Kind::Unchanged
                          : Result::Kind::Gone;
        return result;
    }
    QStringList set;
    QStringList still;
    QVariantList values;
    for (const int i : changed) {
        set << columns[i] + QStringLiteral(" = ?");
        values << after[i];
    }
    values << Db::id(id);
    for (const int i : changed) {
        still << QStringLiteral("(") + columns[i] + QStringLiteral(" IS NOT DISTINCT FROM ? OR ") +
                     columns[i] + QStringLiteral(" IS NOT DISTINCT FROM ?)");
        values << before[i] << after[i];
    }
    if (db.exec(QStringLiteral("UPDATE ") + name + QStringLiteral(" SET ") +
                    set.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ? AND ") +
                    still.join(QStringLiteral(" AND ")),
                values) > 0) {
        result.kind = Result::Kind::Written;
        return result;
    }
    // Nothing written: the row is gone, or another desk changed what this one was changing.
    QStringList read;
    for (const int i : changed) {
        read << columns[i];
    }
    QSqlQuery q = db.query(QStringLiteral("SELECT ") + read.join(QStringLiteral(", ")) +
                               QStringLiteral(" FROM ") + name + QStringLiteral(" WHERE id = ?"),
                           {Db::id(id)});
    if (!q.next()) {
        result.kind = Result::Kind::Gone;
        return result;
    }
    result.kind = Result::Kind::ChangedElsewhere;
    for (int k = 0; k < changed.size(); ++k) {
        const int i = changed[k];
        const QVariant now = q.value(k);
        if (!same(now, before[i]) && !same(now, after[i])) {
            result.columns << i;
            result.storedNow << now;
        }
    }
    return result;
}

}  // namespace RowUpdate
