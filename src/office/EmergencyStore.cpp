/*
 * Reads and writes the texts of the emergency plan. Areas are found by id in emergency_dan;
 * entries are found by kind in emergency. For a given kind, the entry is the row with the lowest
 * id whose lower-cased type equals that kind. The plain saves report whether an UPDATE touched a
 * row. The overloads that take `read` resolve the row's id and leave the check against the text
 * read earlier to RowUpdate::write.
 */
#include "office/EmergencyStore.h"

#include "store/Db.h"

namespace {

// The first stored row of a kind; the kind is matched without regard to letter case.
const QString kFirstOfKind = QStringLiteral("SELECT min(id) FROM emergency WHERE lower(type) = ?");

}  // namespace

std::vector<Choice> EmergencyStore::areas() {
    std::vector<Choice> areas;
    db_.each(QStringLiteral("SELECT id, name FROM emergency_dan ORDER BY id"), {},
             [&areas](const RowView& r) {
                 // A Choice is built from the name first, then the id.
                 areas.push_back({r.text(1), r.integer(0)});
             });
    return areas;
}

std::optional<QString> EmergencyStore::areaText(qint64 areaId) {
    std::optional<QString> text;
    // With no matching row the callback never runs, so the result stays nullopt.
    db_.each(QStringLiteral("SELECT text FROM emergency_dan WHERE id = ?"), {Db::id(areaId)},
             [&text](const RowView& r) { text = r.text(0); });
    return text;
}

std::optional<QString> EmergencyStore::entryText(const char* kind) {
    std::optional<QString> text;
    db_.each(
        QStringLiteral("SELECT text FROM emergency WHERE id = (") + kFirstOfKind + QLatin1Char(')'),
        {QString::fromLatin1(kind)}, [&text](const RowView& r) { text = r.text(0); });
    return text;
}

bool EmergencyStore::saveArea(qint64 areaId, const QString& text) {
    // True when the UPDATE changed at least one row.
    return db_.exec(QStringLiteral("UPDATE emergency_dan SET text = ? WHERE id = ?"),
                    {text, Db::id(areaId)}) > 0;
}

bool EmergencyStore::saveEntry(const char* kind, const QString& text) {
    return db_.exec(QStringLiteral("UPDATE emergency SET text = ? WHERE id = (") + kFirstOfKind +
                        QLatin1Char(')'),
                    {text, QLatin1String(kind)}) > 0;
}

RowUpdate::Result EmergencyStore::saveArea(qint64 areaId, const QString& read,
                                           const QString& text) {
    return RowUpdate::write(db_, "emergency_dan", areaId, {QStringLiteral("text")}, {read},
                            {text});
}

RowUpdate::Result EmergencyStore::saveEntry(const char* kind, const QString& read,
                                            const QString& text) {
    // The id is resolved first because RowUpdate::write works by id. With no row of that kind the
    // result is Gone, and nothing is written.
    const QVariant id = db_.scalar(kFirstOfKind, {QString::fromLatin1(kind)});
    if (Db::isNull(id)) {
        RowUpdate::Result gone;
        gone.kind = RowUpdate::Result::Kind::Gone;
        return gone;
    }
    return RowUpdate::write(db_, "emergency", id.toLongLong(), {QStringLiteral("text")}, {read},
                            {text});
}
