#include "store/RowUpdate.h"

#include <QSqlQuery>

#include "store/Db.h"

namespace RowUpdate {

namespace {

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

// A value as the text it is compared as: never Null, which no "=" finds.
QString textOf(const QVariant& v) {
    const QString text = Db::isNull(v) ? QString() : v.toString();
    return text.isNull() ? QStringLiteral("") : text;
}

}  // namespace

bool same(const QVariant& a, const QVariant& b) {
    // A text field shows no difference between a Null and an empty text, so neither does a
    // save: it never flips one into the other, nor takes one for a change made elsewhere.
    if (isText(a) || isText(b)) {
        return (Db::isNull(a) ? QString() : a.toString()) ==
               (Db::isNull(b) ? QString() : b.toString());
    }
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
        if (isText(before[i]) || isText(after[i])) {
            // As texts, byte for byte (a change of case elsewhere is a change), Null as empty.
            const QString stored =
                QStringLiteral("ifnull(CAST(") + columns[i] +
                QStringLiteral(" AS TEXT), '') COLLATE BINARY");
            still << QStringLiteral("(") + stored + QStringLiteral(" = ? OR ") + stored +
                         QStringLiteral(" = ?)");
            values << textOf(before[i]) << textOf(after[i]);
        } else {
            still << QStringLiteral("(") + columns[i] + QStringLiteral(" IS NOT DISTINCT FROM ? OR ") +
                         columns[i] + QStringLiteral(" IS NOT DISTINCT FROM ?)");
            values << before[i] << after[i];
        }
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
        const bool text = isText(before[i]) || isText(after[i]);
        const bool asRead = text ? textOf(now) == textOf(before[i]) : same(now, before[i]);
        const bool asSaved = text ? textOf(now) == textOf(after[i]) : same(now, after[i]);
        if (!asRead && !asSaved) {
            result.columns << i;
            result.storedNow << now;
        }
    }
    return result;
}

}  // namespace RowUpdate
