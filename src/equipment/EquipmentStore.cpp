/*
 * Reads and writes the equipment tables: types with their column order, stock items, and the hire,
 * lend and repair records that send an item out and take it back. An item's onhire, onlend and
 * repair flags go with open records (enddate -1) in the matching table; open sets a flag and
 * inserts its record in one transaction, and takeBack clears the flag and closes the records.
 * Removing a stock item only sets its deleted flag, and most reads skip such rows, while removing
 * a type deletes its stock rows outright. The last queries answer other windows: an item's
 * history, its label, and what was out, overdue or due for service on a day.
 */
#include "equipment/EquipmentStore.h"

#include <QSqlQuery>
#include <algorithm>

#include "dives/RosterStore.h"
#include "equipment/EquipmentFormats.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/ListOrder.h"
#include "store/Texts.h"

namespace {

// True is stored as -1 and false as 0. Reads treat any nonzero value as true, so a row holding 1
// still reads as set.
constexpr int kTrue = -1;
constexpr int kFalse = 0;

QVariant truth(bool value) {
    return value ? kTrue : kFalse;
}

QVariant number(long value) {
    return QVariant::fromValue(static_cast<qlonglong>(value));
}

// A text stored as none when it is empty.
QVariant textOrNull(const QString& text) {
    // An empty text is bound as a typed null string, so the column holds NULL rather than an empty
    // text.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QString storedName(const QString& text) {
    // Apostrophes become backticks in stored type names, models and shop IDs. saveShopId applies
    // the same replacement before it compares shop IDs.
    return Texts::replaceChars(text, QStringLiteral("'"), QStringLiteral("`"));
}

// The tables of the three ways out, and the flag each sets on the item. Constants only: these
// are the only names ever put into the statements' text.
struct OutingTable {
    const char* table;
    const char* flag;
    const char* heldBy;  // the name column; none for repairs
};

OutingTable tableOf(Outing outing) {
    switch (outing) {
        case Outing::Hire:
            return {"Equipment_hire", "onhire", "hireto"};
        case Outing::Lend:
            return {"Equipment_lend", "onlend", "lendto"};
        case Outing::Repair:
            break;
    }
    // Repair, and any value the switch does not return for, uses the repairs table, which has no
    // held-by column.
    return {"Equipment_repairs", "repair", nullptr};
}

QString latin(const char* text) {
    return QString::fromLatin1(text);
}

const QString kTypeColumns =
    QStringLiteral("SELECT id, type, colorder, hidden FROM Equipment_type ");

EquipmentType toType(const QSqlQuery& q) {
    EquipmentType t;
    t.id = q.value(0).toLongLong();
    t.name = q.value(1).toString();
    t.colorder = q.value(2).toInt();
    // Any nonzero value counts as hidden, in line with the -1/0 convention of truth.
    t.hidden = q.value(3).toLongLong() != 0;
    return t;
}

std::vector<EquipmentType> readTypes(Db& db, const QString& sql) {
    std::vector<EquipmentType> types;
    QSqlQuery q = db.query(sql);
    while (q.next()) {
        types.push_back(toType(q));
    }
    return types;
}

const QString kItemColumns = QStringLiteral(
    "id, equipment_type, model, shop_id, onhire, onlend, repair, deleted, service_due");
// The order of a type's list: by model, then shop ID, as the school has always seen it, and by
// id where both are the same, so that every reading gives the same order.
const QString kItemOrder = QStringLiteral("model, shop_id, id");

// first shifts every column, so a query that puts its own column ahead of kItemColumns, as placed
// does, can reuse this reader.
StockItem toItem(const QSqlQuery& q, int first = 0) {
    StockItem s;
    s.id = q.value(first).toLongLong();
    s.type = q.value(first + 1).toLongLong();
    s.model = q.value(first + 2).toString();
    s.shopId = q.value(first + 3).toString();
    s.onHire = q.value(first + 4).toLongLong() != 0;
    s.onLend = q.value(first + 5).toLongLong() != 0;
    s.inRepair = q.value(first + 6).toLongLong() != 0;
    s.deleted = q.value(first + 7).toLongLong() != 0;
    // serviceDue is the number, which is 0 for a null column, while serviceDueStored keeps the
    // value exactly as read for itemValues.
    s.serviceDue = static_cast<long>(q.value(first + 8).toLongLong());
    s.serviceDueStored = q.value(first + 8);
    return s;
}

}  // namespace

// ---- Types ---------------------------------------------------------------------------------

std::vector<EquipmentType> EquipmentStore::types() {
    return readTypes(db_, kTypeColumns + QStringLiteral("ORDER BY colorder, id"));
}

std::vector<EquipmentType> EquipmentStore::printedTypes() {
    // Hidden types are left out of the printed lists.
    return readTypes(db_, kTypeColumns + QStringLiteral("WHERE hidden = 0 ORDER BY colorder, id"));
}

std::optional<EquipmentType> EquipmentStore::type(qint64 id) {
    // An unknown id gives nothing.
    QSqlQuery q = db_.query(kTypeColumns + QStringLiteral("WHERE id = ?"), {Db::id(id)});
    if (!q.next()) {
        return std::nullopt;
    }
    return toType(q);
}

int EquipmentStore::typeColumnOrder(qint64 id) {
    const QVariant order = db_.scalar(
        QStringLiteral("SELECT colorder FROM Equipment_type WHERE id = ?"), {Db::id(id)});
    // Returns -1 when no type has this id; removeType takes that as not found.
    return order.isValid() ? order.toInt() : -1;
}

qint64 EquipmentStore::addType(const QString& name, bool hidden) {
    Transaction tx(db_);
    // The types are counted inside the transaction, so the new type goes after the last: with 3
    // types, the new one gets colorder 4.
    const int count = db_.scalar(QStringLiteral("SELECT count(*) FROM Equipment_type")).toInt();
    const qint64 id = db_.insert(
        QStringLiteral("INSERT INTO Equipment_type (type, colorder, hidden) VALUES (?, ?, ?)"),
        {storedName(name.trimmed()), count + 1, truth(hidden)});
    tx.commit();
    return id;
}

bool EquipmentStore::setTypeHidden(qint64 id, bool hidden) {
    // Returns true only when a row was updated, so an unknown id gives false.
    return db_.exec(QStringLiteral("UPDATE Equipment_type SET hidden = ? WHERE id = ?"),
                    {truth(hidden), Db::id(id)}) > 0;
}

std::optional<int> EquipmentStore::moveType(qint64 id, bool up) {
    Transaction tx(db_);
    std::vector<ListOrder::Place> shown;
    for (const EquipmentType& t : types()) {
        // Every type takes part in the order, hidden or not.
        shown.push_back({t.id, t.colorder});
    }
    // The order is dense again afterwards, whatever gap an older file left in it.
    const std::optional<int> to =
        ListOrder::move(std::move(shown), id, up, [this](qint64 type, qint64 position) {
            db_.exec(QStringLiteral("UPDATE Equipment_type SET colorder = ? WHERE id = ?"),
                     {Db::id(position), Db::id(type)});
        });
    tx.commit();
    return to;
}

bool EquipmentStore::removeType(qint64 id) {
    Transaction tx(db_);
    const int p = typeColumnOrder(id);
    if (p < 0) {
        return false;
    }
    // The roster allocations of the type go first, then its stock rows (deleted outright, not
    // flagged), and then the type itself.
    RosterStore(db_).removeEquipmentAllocationsOfType(id);
    db_.exec(QStringLiteral("DELETE FROM Equipment_Stock WHERE equipment_type = ?"), {Db::id(id)});
    db_.exec(QStringLiteral("DELETE FROM Equipment_type WHERE id = ?"), {Db::id(id)});
    // Closes the gap: with types at 1, 2 and 3, removing 2 moves 3 to 2.
    db_.exec(QStringLiteral("UPDATE Equipment_type SET colorder = colorder - 1 WHERE colorder > ?"),
             {p});
    tx.commit();
    return true;
}

// ---- Stock ---------------------------------------------------------------------------------

std::vector<StockItem> EquipmentStore::items(qint64 typeId) {
    std::vector<StockItem> items;
    // Deleted items are left out, and the rest come in kItemOrder.
    QSqlQuery q = db_.query(QStringLiteral("SELECT ") + kItemColumns +
                                QStringLiteral(" FROM Equipment_Stock WHERE equipment_type = ? "
                                               "AND deleted = 0 ORDER BY ") +
                                kItemOrder,
                            {Db::id(typeId)});
    while (q.next()) {
        items.push_back(toItem(q));
    }
    return items;
}

std::optional<StockItem> EquipmentStore::item(qint64 id) {
    // Unlike items, this reads deleted items too; callers check the deleted flag themselves.
    QSqlQuery q = db_.query(QStringLiteral("SELECT ") + kItemColumns +
                                QStringLiteral(" FROM Equipment_Stock WHERE id = ?"),
                            {Db::id(id)});
    if (!q.next()) {
        return std::nullopt;
    }
    return toItem(q);
}

std::vector<PlacedItem> EquipmentStore::placed(qint64 typeId, const std::vector<qint64>& ids) {
    std::vector<PlacedItem> found;
    // No ids returns at once, before any query is built.
    if (ids.empty()) {
        return found;
    }
    // The type id binds first and then each id in turn, matching the order of the placeholders in
    // the statement.
    QVariantList values{Db::id(typeId)};
    for (const qint64 id : ids) {
        values << Db::id(id);
    }
    // Positions are numbered over all of the type's undeleted items before the filter, so each is
    // the index the item has in items(): items at places 0 and 3 come back as 0 and 3, in that
    // order.
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT position, ") + kItemColumns +
            QStringLiteral(" FROM (SELECT row_number() OVER (ORDER BY ") + kItemOrder +
            QStringLiteral(") - 1 AS position, ") + kItemColumns +
            QStringLiteral(" FROM Equipment_Stock WHERE equipment_type = ? AND deleted = 0) "
                           "AS placed WHERE id IN (") +
            Db::places(static_cast<qsizetype>(ids.size())) + QStringLiteral(") ORDER BY position"),
        values);
    while (q.next()) {
        // Column 0 is the position, so the item columns start at 1.
        found.push_back({q.value(0).toInt(), toItem(q, 1)});
    }
    return found;
}

TypeCounts EquipmentStore::counts(qint64 typeId) {
    // One pass over the type's items gives all five.
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT count(*), "
                                 "coalesce(sum(CASE WHEN onlend = 0 AND onhire = 0 AND "
                                 "repair = 0 THEN 1 ELSE 0 END), 0), "
                                 "coalesce(sum(CASE WHEN repair <> 0 THEN 1 ELSE 0 END), 0), "
                                 "coalesce(sum(CASE WHEN onhire <> 0 THEN 1 ELSE 0 END), 0), "
                                 "coalesce(sum(CASE WHEN onlend <> 0 THEN 1 ELSE 0 END), 0) "
                                 "FROM Equipment_Stock WHERE equipment_type = ? AND deleted = 0"),
                  {Db::id(typeId)});
    TypeCounts c;
    // With no matching rows the coalesce gives 0 sums, so every count is 0.
    if (q.next()) {
        c.total = q.value(0).toInt();
        // Available means that none of the three flags is set. An item with two flags counts in
        // both columns, so the parts need not add up to the total.
        c.available = q.value(1).toInt();
        c.inRepair = q.value(2).toInt();
        c.hiredOut = q.value(3).toInt();
        c.lentOut = q.value(4).toInt();
    }
    return c;
}

std::vector<qint64> EquipmentStore::addItems(const NewItems& added) {
    std::vector<qint64> ids;
    Transaction tx(db_);
    // An unknown type adds nothing and returns an empty list.
    if (!type(added.type)) {
        return ids;
    }
    const QString model = storedName(added.model);
    for (int i = 1; i <= added.quantity; ++i) {
        // Each item gets the i-th number of the batch: initial "9" with quantity 3 gives "09",
        // "10" and "11". An initial without a leading number gives every item a null shop ID.
        const QString shopId = EquipmentFormats::numberedShopId(added.initialId, i);
        ids.push_back(db_.insert(
            QStringLiteral("INSERT INTO Equipment_Stock (equipment_type, "
                           "model, shop_id, service_due) VALUES (?, ?, ?, ?)"),
            {Db::id(added.type), textOrNull(model), textOrNull(shopId), number(added.serviceDue)}));
    }
    tx.commit();
    return ids;
}

EquipmentStore::Outcome EquipmentStore::removeItem(qint64 id) {
    // Only an undeleted item is marked, so a second removal of the same item gives Missing.
    return db_.exec(QStringLiteral("UPDATE Equipment_Stock SET deleted = ? WHERE id = ? AND "
                                   "deleted = 0"),
                    {kTrue, Db::id(id)}) > 0
               ? Outcome::Done
               : Outcome::Missing;
}

EquipmentStore::ShopIdChange EquipmentStore::changeShopId(qint64 id, const QString& shopId) {
    const std::optional<StockItem> stored = item(id);
    // A deleted item counts as missing, just as an unknown id does.
    if (!stored || stored->deleted) {
        return ShopIdChange::Missing;
    }
    const ShopIdSave s = saveShopId(*stored, shopId);
    if (s.duplicate) {
        return ShopIdChange::Duplicate;
    }
    // A Gone result from saveItem also reaches the caller as Missing.
    return s.saved.kind == RowUpdate::Result::Kind::Gone ? ShopIdChange::Missing
                                                         : ShopIdChange::Changed;
}

EquipmentStore::ShopIdSave EquipmentStore::saveShopId(const StockItem& read,
                                                      const QString& shopId) {
    ShopIdSave result;
    Transaction tx(db_);
    // Claimed first, so that the duplicate check and the write see the same stock.
    if (!db_.claim("Equipment_Stock", read.id)) {
        result.saved.kind = RowUpdate::Result::Kind::Gone;
        return result;
    }
    const QString wanted = storedName(shopId);
    // An emptied shop ID means the item has none, which is never a duplicate.
    const bool none = wanted.trimmed().isEmpty();
    // Both sides pass through the database function divize_casefold, and only undeleted items of
    // the same type are counted.
    if (!none &&
        db_.scalar(QStringLiteral("SELECT count(*) FROM Equipment_Stock WHERE equipment_type = ? "
                                  "AND deleted = 0 AND divize_casefold(shop_id) = "
                                  "divize_casefold(?)"),
                   {Db::id(read.type), wanted})
                .toInt() > 0) {
        result.duplicate = true;
        return result;
    }
    StockItem edited = read;
    // A blank shop ID is saved as null; any other is saved in its stored form with backticks.
    edited.shopId = none ? QString() : wanted;
    result.saved = saveItem(read, edited);
    tx.commit();
    return result;
}

bool EquipmentStore::setServiceDue(qint64 id, long dateNumber) {
    const std::optional<StockItem> stored = item(id);
    if (!stored) {
        return false;
    }
    StockItem edited = *stored;
    edited.serviceDue = dateNumber;
    // An unknown id gives false; otherwise the result is whatever the saveItem outcome reports as
    // saved.
    return saveItem(*stored, edited).saved();
}

namespace {

const QStringList kItemFields = {QStringLiteral("shop_id"), QStringLiteral("service_due")};

// For example, a null service_due reads as 0. If the window left it at 0, NULL is passed on, so
// the value given as read still matches the row.
QVariantList itemValues(const StockItem& item) {
    // A service day the window left alone is compared and kept as stored.
    const QVariant due = item.serviceDueStored.toLongLong() == item.serviceDue
                             ? item.serviceDueStored
                             : number(item.serviceDue);
    return {textOrNull(item.shopId), due};
}

}  // namespace

RowUpdate::Result EquipmentStore::saveItem(const StockItem& read, const StockItem& edited) {
    Transaction tx(db_);
    // Marking an item deleted leaves its row: taken as gone here, claimed so that no desk marks
    // it between this look and the write.
    const QVariant deleted = db_.claim("Equipment_Stock", read.id)
                                 ? db_.scalar(QStringLiteral("SELECT ifnull(deleted, 0) FROM "
                                                             "Equipment_Stock WHERE id = ?"),
                                              {Db::id(read.id)})
                                 : QVariant();
    // An invalid value, because the claim failed or no row was found, counts as gone, as does any
    // nonzero deleted flag.
    if (!deleted.isValid() || deleted.toLongLong() != 0) {
        RowUpdate::Result gone;
        gone.kind = RowUpdate::Result::Kind::Gone;
        return gone;
    }
    // RowUpdate::write gets the field names, the values as read and the values as edited, all in
    // the order of kItemFields.
    const RowUpdate::Result result = RowUpdate::write(db_, "Equipment_Stock", read.id,
                                                      kItemFields, itemValues(read),
                                                      itemValues(edited));
    tx.commit();
    return result;
}

// The captions line up one to one with kItemFields.
const QStringList& EquipmentStore::itemFieldCaptions() {
    static const QStringList captions = {QStringLiteral("Shop ID"),
                                         QStringLiteral("Service Date")};
    return captions;
}

// ---- Hire, lend and repair -----------------------------------------------------------------

EquipmentStore::Outcome EquipmentStore::open(qint64 id, Outing outing, const QString& heldBy,
                                             int days, const QString& problem, long today) {
    Transaction tx(db_);
    // The table, flag and held-by column names all come from tableOf's constants.
    const OutingTable t = tableOf(outing);
    // The item is claimed before anything else is written, only while it is in: of two desks
    // sending it out at the same moment one gets it, and the other is refused as if it had
    // looked a moment later (the server makes the second wait for the first and looks again).
    const int claimed = db_.exec(
        QStringLiteral("UPDATE Equipment_Stock SET ") + latin(t.flag) +
            QStringLiteral(" = ? WHERE id = ? AND ifnull(deleted, 0) = 0 AND ifnull(onhire, 0) = 0 "
                           "AND ifnull(onlend, 0) = 0 AND ifnull(repair, 0) = 0"),
        {kTrue, Db::id(id)});
    // Zero rows means the item was not in. A deleted or unknown item gives Missing, and one
    // already out gives NotPossible.
    if (claimed == 0) {
        const std::optional<StockItem> stored = item(id);
        return !stored || stored->deleted ? Outcome::Missing : Outcome::NotPossible;
    }
    // A repair records the problem, while a hire or lend records who holds the item and for how
    // many days.
    if (outing == Outing::Repair) {
        db_.insert(QStringLiteral("INSERT INTO Equipment_repairs (equipment_stock_id, date, "
                                  "problem) VALUES (?, ?, ?)"),
                   {Db::id(id), number(today), problem});
    } else {
        db_.insert(QStringLiteral("INSERT INTO ") + latin(t.table) +
                       QStringLiteral(" (equipment_stock_id, date, ") + latin(t.heldBy) +
                       QStringLiteral(", days) VALUES (?, ?, ?, ?)"),
                   {Db::id(id), number(today), textOrNull(heldBy), days});
    }
    tx.commit();
    return Outcome::Done;
}

EquipmentStore::Outcome EquipmentStore::hireOut(qint64 id, const QString& heldBy, int days,
                                                long today) {
    return open(id, Outing::Hire, heldBy, days, {}, today);
}

EquipmentStore::Outcome EquipmentStore::lendOut(qint64 id, const QString& heldBy, int days,
                                                long today) {
    return open(id, Outing::Lend, heldBy, days, {}, today);
}

EquipmentStore::Outcome EquipmentStore::sendForRepair(qint64 id, const QString& problem,
                                                      long today) {
    // A repair has no holder and 0 days.
    return open(id, Outing::Repair, {}, 0, problem, today);
}

EquipmentStore::Outcome EquipmentStore::takeBack(qint64 id, Outing outing, long today) {
    Transaction tx(db_);
    const std::optional<StockItem> stored = item(id);
    // A deleted or unknown item gives Missing. Otherwise the flag is cleared and the open records
    // closed, even when none was open.
    if (!stored || stored->deleted) {
        return Outcome::Missing;
    }
    const OutingTable t = tableOf(outing);
    // Every open record of the item in that table (enddate -1) gets today as its end.
    db_.exec(QStringLiteral("UPDATE ") + latin(t.table) +
                 QStringLiteral(" SET enddate = ? WHERE equipment_stock_id = ? AND enddate = -1"),
             {number(today), Db::id(id)});
    db_.exec(QStringLiteral("UPDATE Equipment_Stock SET ") + latin(t.flag) +
                 QStringLiteral(" = ? WHERE id = ?"),
             {kFalse, Db::id(id)});
    tx.commit();
    return Outcome::Done;
}

std::optional<OutingRecord> EquipmentStore::openRecord(qint64 id, Outing outing) {
    const OutingTable t = tableOf(outing);
    // The repair columns are padded with 0 days and a null holder, and the others with a null
    // problem, so both read at the same positions below.
    const QString columns =
        outing == Outing::Repair
            ? QStringLiteral("id, equipment_stock_id, date, enddate, 0, NULL, problem")
            : QStringLiteral("id, equipment_stock_id, date, enddate, days, ") + latin(t.heldBy) +
                  QStringLiteral(", NULL");
    // When several records are open, the earliest by date, then by id, is returned.
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + latin(t.table) +
                      QStringLiteral(" WHERE equipment_stock_id = ? AND enddate = -1 "
                                     "ORDER BY date, id LIMIT 1"),
                  {Db::id(id)});
    if (!q.next()) {
        return std::nullopt;
    }
    OutingRecord r;
    r.id = q.value(0).toLongLong();
    r.item = q.value(1).toLongLong();
    r.date = static_cast<long>(q.value(2).toLongLong());
    r.enddate = static_cast<long>(q.value(3).toLongLong());
    r.days = q.value(4).toInt();
    r.heldBy = q.value(5).toString();
    r.problem = q.value(6).toString();
    return r;
}

// ---- What others ask -----------------------------------------------------------------------

std::vector<HistoryEntry> EquipmentStore::history(qint64 id) {
    // Because the joins are inner joins, an allocation whose roster line, dive, item or type row
    // is missing is not listed.
    std::vector<HistoryEntry> rows;
    // The trips whose rosters took the item: one line per trip time and person. The item's own
    // allocations are found first, through their index, before anything is joined to them.
    QSqlQuery trips =
        db_.query(QStringLiteral("SELECT DISTINCT d.date, d.time, l.diver_id, l.staff_id, l.name "
                                 "FROM triplist_equipment e "
                                 "JOIN triplist l ON l.id = e.triplist_id "
                                 "JOIN dives d ON d.id = l.dive_id "
                                 "JOIN Equipment_Stock s ON s.id = e.equipment_id "
                                 "JOIN Equipment_type t ON t.id = s.equipment_type "
                                 "WHERE e.equipment_id = ? "
                                 "ORDER BY d.date, d.time, l.diver_id, l.staff_id, l.name"),
                  {Db::id(id)});
    while (trips.next()) {
        // The trip's date is read as text and turned into a number, which serves as both the start
        // and the end of the line.
        const long day = trips.value(0).toString().toLong();
        rows.push_back({day, day, QStringLiteral("Trip Roster"), trips.value(4).toString()});
    }
    // The order of the kinds here, after the trips, decides the order of same-day lines once the
    // stable sort runs: trips, repairs, hires, then lends.
    const struct {
        Outing outing;
        const char* kind;
    } kinds[] = {{Outing::Repair, "Repairs"}, {Outing::Hire, "Hire"}, {Outing::Lend, "Lend"}};
    for (const auto& k : kinds) {
        const OutingTable t = tableOf(k.outing);
        // The repairs table has no holder column, so the literal 'n/a' fills that column.
        const QString name = t.heldBy ? latin(t.heldBy) : QStringLiteral("'n/a'");
        // Only closed records, whose enddate is not -1, are listed.
        QSqlQuery q = db_.query(QStringLiteral("SELECT date, enddate, ") + name +
                                    QStringLiteral(" FROM ") + latin(t.table) +
                                    QStringLiteral(" WHERE equipment_stock_id = ? AND enddate <> "
                                                   "-1 ORDER BY id"),
                                {Db::id(id)});
        while (q.next()) {
            rows.push_back({static_cast<long>(q.value(0).toLongLong()),
                            static_cast<long>(q.value(1).toLongLong()), latin(k.kind),
                            q.value(2).toString()});
        }
    }
    // Newest first; lines of the same day keep the order above.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const HistoryEntry& a, const HistoryEntry& b) { return a.date > b.date; });
    return rows;
}

std::optional<ItemLabel> EquipmentStore::label(qint64 id) {
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT t.type, s.model, s.shop_id FROM Equipment_Stock s "
                                 "JOIN Equipment_type t ON t.id = s.equipment_type "
                                 "WHERE s.id = ?"),
                  {Db::id(id)});
    if (!q.next()) {
        return std::nullopt;
    }
    return ItemLabel{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

std::vector<ItemOut> EquipmentStore::itemsOutOn(long day) {
    std::vector<ItemOut> out;
    // Codes 0 to 2 mark the kind inside the union and are mapped back to an Outing below.
    const struct {
        Outing outing;
        int code;
    } kinds[] = {{Outing::Hire, 0}, {Outing::Lend, 1}, {Outing::Repair, 2}};
    QString sql;
    QVariantList values;
    for (const auto& k : kinds) {
        const OutingTable t = tableOf(k.outing);
        const QString table = latin(t.table);
        // The holder comes from the earliest open record; for repairs it is NULL.
        const QString heldBy = t.heldBy ? QStringLiteral("(SELECT o.") + latin(t.heldBy) +
                                              QStringLiteral(" FROM ") + table +
                                              QStringLiteral(
                                                  " o WHERE o.equipment_stock_id = "
                                                  "s.id AND o.enddate = -1 ORDER BY "
                                                  "o.date, o.id LIMIT 1)")
                                        : QStringLiteral("NULL");
        if (!sql.isEmpty()) {
            sql += QStringLiteral(" UNION ALL ");
        }
        // For each kind, this takes the items whose flag is set and gives as since the latest
        // record begun on or before day. Items with no such record drop out through since IS NOT
        // NULL.
        sql += QStringLiteral("SELECT * FROM (SELECT s.id, ") + QString::number(k.code) +
               QStringLiteral(", (SELECT max(o.date) FROM ") + table +
               QStringLiteral(" o WHERE o.equipment_stock_id = s.id AND o.date <= ?) AS since, ") +
               heldBy + QStringLiteral(" FROM Equipment_Stock s WHERE s.") + latin(t.flag) +
               QStringLiteral(" <> 0) AS outing WHERE since IS NOT NULL");
        // One day value is bound per kind, in the same order as the parts of the union.
        values << number(day);
    }
    QSqlQuery q = db_.query(sql, values);
    while (q.next()) {
        ItemOut o;
        o.item = q.value(0).toLongLong();
        const int code = q.value(1).toInt();
        o.outing = code == 0 ? Outing::Hire : code == 1 ? Outing::Lend : Outing::Repair;
        o.since = static_cast<long>(q.value(2).toLongLong());
        o.heldBy = q.value(3).toString();
        out.push_back(o);
    }
    return out;
}

std::vector<OverdueOuting> EquipmentStore::overdueOn(long day) {
    std::vector<OverdueOuting> overdue;
    const QDate on = Dates::fromDateNumber(day);
    // Repairs have no due day, so only lends and hires are checked.
    for (const Outing outing : {Outing::Lend, Outing::Hire}) {
        const OutingTable t = tableOf(outing);
        // The query takes open records begun before day on undeleted items, and daysOverdue then
        // decides which are kept.
        QSqlQuery q = db_.query(
            QStringLiteral("SELECT s.id, t.type, s.model, s.shop_id, o.") + latin(t.heldBy) +
                QStringLiteral(", o.date, o.days FROM ") + latin(t.table) +
                QStringLiteral(" o JOIN Equipment_Stock s ON s.id = o.equipment_stock_id "
                               "JOIN Equipment_type t ON t.id = s.equipment_type "
                               "WHERE o.enddate = -1 AND o.date < ? AND s.deleted = 0 "
                               "ORDER BY o.id"),
            {number(day)});
        while (q.next()) {
            OverdueOuting o;
            o.outing = outing;
            o.item = q.value(0).toLongLong();
            o.type = q.value(1).toString();
            o.model = q.value(2).toString();
            o.shopId = q.value(3).toString();
            o.heldBy = q.value(4).toString();
            o.date = static_cast<long>(q.value(5).toLongLong());
            o.days = q.value(6).toInt();
            o.daysOverdue = EquipmentFormats::daysOverdue(o.date, o.days, on);
            // For example, a 5-day hire begun 7 days before day is due 5 days after its start, so
            // it is 2 days overdue and kept. One due exactly on day gives 0 and is left out.
            if (o.daysOverdue > 0) {
                overdue.push_back(o);
            }
        }
    }
    return overdue;
}

std::vector<ServiceDue> EquipmentStore::dueForService(long day) {
    std::vector<ServiceDue> due;
    // A service_due of 0 means none is set. Deleted items are included, with their deleted flag
    // returned alongside.
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT s.id, s.equipment_type, t.type, s.model, s.shop_id, s.service_due, "
                       "s.deleted FROM Equipment_Stock s "
                       "JOIN Equipment_type t ON t.id = s.equipment_type "
                       "WHERE s.service_due <= ? AND s.service_due <> 0 "
                       "ORDER BY s.equipment_type, s.id"),
        {number(day)});
    while (q.next()) {
        due.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                       q.value(3).toString(), q.value(4).toString(),
                       static_cast<long>(q.value(5).toLongLong()), q.value(6).toLongLong() != 0});
    }
    return due;
}
