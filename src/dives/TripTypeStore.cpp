/*
 * Reads and edits trip types on the Db connection it is handed, and lists the trips of a type that
 * have roster entries. The trips query runs once for the streaming overload, whose TripOfTypeView
 * reads its four columns by position. The copying overload builds TripOfType values from that same
 * view. move and remove each run in one transaction and read the state they decide on inside it.
 */
#include "dives/TripTypeStore.h"

#include <algorithm>

#include "store/Db.h"
#include "store/ListOrder.h"
#include "store/Texts.h"

namespace {

// A trip with roster entries, of the bound type.
const QString kTripWithEntries = QStringLiteral(
    "SELECT 1 FROM dives d JOIN triplist l ON l.dive_id = d.id WHERE d.trip_type = ? LIMIT 1");

}  // namespace

// Columns 0 to 3 follow the SELECT in trips: id, date, time, count(*).
qint64 TripOfTypeView::tripId() const {
    return row_.integer(0);
}
QByteArrayView TripOfTypeView::date() const {
    return row_.utf8(1);
}
QByteArrayView TripOfTypeView::time() const {
    return row_.utf8(2);
}
qint64 TripOfTypeView::people() const {
    return row_.integer(3);
}

std::vector<TripType> TripTypeStore::types() {
    std::vector<TripType> list;
    // id breaks ties between equal listorder values, so the order read is stable.
    db_.each(QStringLiteral("SELECT id, type, listorder FROM trip_types ORDER BY listorder, id"),
             {}, [&list](const RowView& r) {
                 list.push_back({r.integer(0), r.text(1), r.integer(2)});
             });
    return list;
}

void TripTypeStore::trips(qint64 typeId, const std::function<void(const TripOfTypeView&)>& row) {
    // The inner join to triplist drops trips without entries, and count(*) per trip is its number
    // of entries. id orders trips of the same date.
    db_.each(QStringLiteral("SELECT d.id, d.date, d.time, count(*) FROM dives d "
                            "JOIN triplist l ON l.dive_id = d.id WHERE d.trip_type = ? "
                            "GROUP BY d.id ORDER BY d.date DESC, d.id DESC"),
             {Db::id(typeId)}, [&row](const RowView& r) { row(TripOfTypeView(r)); });
}

std::vector<TripOfType> TripTypeStore::trips(qint64 typeId) {
    std::vector<TripOfType> list;
    trips(typeId, [&list](const TripOfTypeView& t) {
        list.push_back(
            {t.tripId(), QString::fromUtf8(t.date()), QString::fromUtf8(t.time()), t.people()});
    });
    return list;
}

QString TripTypeStore::cleanName(const QString& typed) {
    // Trimmed first, so a name padded with blanks is checked and stored the same as without them.
    return Texts::replaceChars(typed.trimmed(), QStringLiteral("'"), QStringLiteral("`"));
}

TripTypeStore::NameProblem TripTypeStore::checkName(const QString& name) {
    // The trimmed length counts, so "ab " is too short.
    if (name.trimmed().size() < 3) {
        return NameProblem::TooShort;
    }
    // Both sides go through divize_casefold, so a name that differs only in case is Taken. A row
    // found shows as a valid scalar.
    const bool taken =
        db_.scalar(QStringLiteral("SELECT 1 FROM trip_types WHERE divize_casefold(type) = "
                                  "divize_casefold(?) LIMIT 1"),
                   {name})
            .isValid();
    return taken ? NameProblem::Taken : NameProblem::None;
}

qint64 TripTypeStore::add(const QString& name) {
    // The position is computed inside the INSERT: one past the highest listorder, or 1 when the
    // table is empty.
    return db_.insert(QStringLiteral("INSERT INTO trip_types (type, listorder) "
                                     "SELECT ?, coalesce(max(listorder), 0) + 1 FROM trip_types"),
                      {name});
}

std::optional<int> TripTypeStore::move(qint64 typeId, bool up) {
    Transaction tx(db_);
    std::vector<ListOrder::Place> shown;
    for (const TripType& t : types()) {
        shown.push_back({t.id, t.listorder});
    }
    const std::optional<int> to =
        ListOrder::move(std::move(shown), typeId, up, [this](qint64 id, qint64 position) {
            db_.exec(QStringLiteral("UPDATE trip_types SET listorder = ? WHERE id = ?"),
                     {Db::id(position), Db::id(id)});
        });
    tx.commit();
    return to;
}

TripTypeStore::Removal TripTypeStore::remove(qint64 typeId) {
    Transaction tx(db_);
    // Checked in this order, each returning before commit: a missing type, then a type with
    // entries, then the last type.
    if (!db_.scalar(QStringLiteral("SELECT 1 FROM trip_types WHERE id = ?"), {Db::id(typeId)})
             .isValid()) {
        return Removal::Missing;
    }
    if (db_.scalar(kTripWithEntries, {Db::id(typeId)}).isValid()) {
        return Removal::HasTrips;
    }
    // One type must remain, so the only type is refused even when it has no trips.
    if (db_.scalar(QStringLiteral("SELECT count(*) FROM trip_types")).toLongLong() <= 1) {
        return Removal::LastType;
    }
    // Its trips were only browsed to, never given anyone: they go with the type.
    db_.exec(QStringLiteral("DELETE FROM dives WHERE trip_type = ?"), {Db::id(typeId)});
    // The type goes after its dives, so no dive is left naming a deleted type.
    db_.exec(QStringLiteral("DELETE FROM trip_types WHERE id = ?"), {Db::id(typeId)});
    tx.commit();
    return Removal::Deleted;
}
