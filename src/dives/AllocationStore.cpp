#include "dives/AllocationStore.h"

#include <cmath>

#include "store/Db.h"

namespace {

// The items with their state for one entry of a trip. The trip's allocations and the open
// hire, lend and repair records (few, found through their end-date index) are gathered once and
// joined to the stock, so that a tree of thousands of items is one pass over the stock table.
// ?1 the entry, ?2 the trip, ?3 the trip's date as a date number; a flag set on the stock row
// counts only together with an open record of its own kind.
const QString kItems = QStringLiteral(
    "WITH alloc AS (SELECT equipment_id AS item, "
    "max(CASE WHEN triplist_id = ?1 THEN 1 ELSE 0 END) AS mine, "
    "max(CASE WHEN dive_id = ?2 AND triplist_id <> ?1 THEN 1 ELSE 0 END) AS held "
    "FROM triplist_equipment "
    "WHERE triplist_id = ?1 OR dive_id = ?2 GROUP BY equipment_id), "
    "outs AS (SELECT item, max(CASE WHEN kind = 1 THEN 1 ELSE 0 END) AS hire, "
    "max(CASE WHEN kind = 2 THEN 1 ELSE 0 END) AS lend, "
    "max(CASE WHEN kind = 3 THEN 1 ELSE 0 END) AS repair "
    "FROM (SELECT equipment_stock_id AS item, 1 AS kind FROM Equipment_hire "
    "WHERE enddate = -1 AND date <= ?3 "
    "UNION ALL SELECT equipment_stock_id, 2 FROM Equipment_lend WHERE enddate = -1 AND date <= ?3 "
    "UNION ALL SELECT equipment_stock_id, 3 FROM Equipment_repairs "
    "WHERE enddate = -1 AND date <= ?3) AS opened GROUP BY item) "
    "SELECT t.id, ifnull(t.type, ''), s.id, ifnull(s.model, ''), ifnull(s.shop_id, ''), "
    "ifnull(a.mine, 0), ifnull(a.held, 0), "
    "CASE WHEN (ifnull(s.onhire, 0) <> 0 AND ifnull(o.hire, 0) <> 0) OR "
    "(ifnull(s.onlend, 0) <> 0 AND ifnull(o.lend, 0) <> 0) OR "
    "(ifnull(s.repair, 0) <> 0 AND ifnull(o.repair, 0) <> 0) THEN 1 ELSE 0 END "
    "FROM Equipment_Stock s JOIN Equipment_type t ON t.id = s.equipment_type "
    "LEFT JOIN alloc a ON a.item = s.id LEFT JOIN outs o ON o.item = s.id "
    "WHERE ifnull(s.deleted, 0) = 0");
const QString kAllItemsOrder = QStringLiteral(
    " ORDER BY t.type COLLATE divize_locale, t.id, s.model COLLATE divize_locale, "
    "s.shop_id COLLATE divize_locale, s.id");
const QString kOneItem = QStringLiteral(" AND s.id = ?4");

// A date key as the date number the hire, lend and repair records hold; a key that is no date
// counts as day 0, before every record.
qint64 dateNumber(const QString& dateKey) {
    bool ok = false;
    const qint64 n = dateKey.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Column names for the supply flags: constants only, never text from outside.
QString supplyColumn(AllocationStore::Supply supply) {
    switch (supply) {
        case AllocationStore::Supply::Oxygen:
            return QStringLiteral("oxygen");
        case AllocationStore::Supply::FirstAid:
            return QStringLiteral("firstaid");
        case AllocationStore::Supply::Food:
            return QStringLiteral("food");
        case AllocationStore::Supply::Drink:
            break;
    }
    return QStringLiteral("drink");
}

constexpr int kTrue = -1;
constexpr int kFalse = 0;

}  // namespace

std::vector<TripAllocation> AllocationStore::tripAllocations(qint64 diveId) {
    std::vector<TripAllocation> allocations;
    db_.each(QStringLiteral("SELECT a.id, a.triplist_id, a.equipment_id, s.equipment_type, "
                            "s.model, s.shop_id "
                            "FROM triplist_equipment a "
                            "JOIN triplist l ON l.id = a.triplist_id "
                            "JOIN Equipment_Stock s ON s.id = a.equipment_id "
                            "WHERE l.dive_id = ? ORDER BY a.triplist_id, a.id"),
             {Db::id(diveId)}, [&allocations](const RowView& r) {
                 allocations.push_back({.id = r.integer(0),
                                        .entryId = r.integer(1),
                                        .itemId = r.integer(2),
                                        .typeId = r.isNull(3) ? -1 : r.integer(3),
                                        .model = r.text(4),
                                        .shopId = r.text(5)});
             });
    return allocations;
}

std::vector<AllocatableItem> AllocationStore::select(qint64 diveId, qint64 entryId,
                                                     const QString& tripDateKey,
                                                     qint64 onlyItem) {
    std::vector<AllocatableItem> items;
    QVariantList values{Db::id(entryId), Db::id(diveId), Db::id(dateNumber(tripDateKey))};
    QString sql = kItems;
    if (onlyItem >= 0) {
        sql += kOneItem;
        values << Db::id(onlyItem);
    } else {
        sql += kAllItemsOrder;
    }
    db_.each(sql, values, [&items](const RowView& r) {
        items.push_back({.typeId = r.integer(0),
                         .typeName = r.text(1),
                         .itemId = r.integer(2),
                         .model = r.text(3),
                         .shopId = r.text(4),
                         .mine = r.integer(5) != 0,
                         .held = r.integer(6) != 0,
                         .out = r.integer(7) != 0});
    });
    return items;
}

std::vector<AllocatableItem> AllocationStore::items(qint64 diveId, qint64 entryId,
                                                    const QString& tripDateKey) {
    return select(diveId, entryId, tripDateKey, -1);
}

std::optional<AllocatableItem> AllocationStore::item(qint64 diveId, qint64 entryId,
                                                     const QString& tripDateKey, qint64 itemId) {
    if (itemId < 0) {
        return std::nullopt;
    }
    std::vector<AllocatableItem> one = select(diveId, entryId, tripDateKey, itemId);
    if (one.empty()) {
        return std::nullopt;
    }
    return one.front();
}

AllocationStore::Outcome AllocationStore::setAllocation(qint64 entryId, qint64 itemId, bool add,
                                                        bool ignoreOut) {
    Transaction tx(db_);
    // The entry's own trip and its date, as stored now.
    qint64 diveId = -1;
    QString dateKey;
    bool entryFound = false;
    db_.each(QStringLiteral("SELECT ifnull(l.dive_id, -1), ifnull(d.date, '') FROM triplist l "
                            "LEFT JOIN dives d ON d.id = l.dive_id WHERE l.id = ?"),
             {Db::id(entryId)}, [&](const RowView& r) {
                 entryFound = true;
                 diveId = r.integer(0);
                 dateKey = r.text(1);
             });
    if (!entryFound) {
        return Outcome::NoEntry;
    }
    // The item is claimed before it is looked at: a desk allocating or hiring it at the same
    // moment finishes first, and what it did is then seen here.
    if (!db_.claim("Equipment_Stock", itemId)) {
        return Outcome::NoItem;
    }
    const std::optional<AllocatableItem> state = item(diveId, entryId, dateKey, itemId);
    if (!state) {
        return Outcome::NoItem;
    }
    if (state->held) {
        return Outcome::Held;
    }
    if (state->out && !ignoreOut) {
        return Outcome::Out;
    }
    if (add && !state->mine) {
        db_.insert(QStringLiteral("INSERT INTO triplist_equipment (triplist_id, equipment_id, "
                                  "dive_id) VALUES (?, ?, ?)"),
                   {Db::id(entryId), Db::id(itemId), Db::id(diveId)});
    } else if (!add && state->mine) {
        db_.exec(QStringLiteral("DELETE FROM triplist_equipment WHERE triplist_id = ? AND "
                                "equipment_id = ?"),
                 {Db::id(entryId), Db::id(itemId)});
    }
    tx.commit();
    return Outcome::Done;
}

bool AllocationStore::setSupply(qint64 diveId, Supply supply, bool on) {
    const QString column = supplyColumn(supply);
    Transaction tx(db_);
    const QVariant stored = db_.scalar(
        QStringLiteral("SELECT ifnull(") + column + QStringLiteral(", 0) <> 0 FROM dives WHERE id = ?"),
        {Db::id(diveId)});
    if (!stored.isValid()) {
        return false;
    }
    if ((stored.toLongLong() != 0) != on) {
        db_.exec(QStringLiteral("UPDATE dives SET ") + column + QStringLiteral(" = ? WHERE id = ?"),
                 {on ? kTrue : kFalse, Db::id(diveId)});
    }
    tx.commit();
    return true;
}

bool AllocationStore::readsTrue(const QString& setting) {
    const QString text = setting.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    bool number = false;
    const double value = text.toDouble(&number);
    return number && std::isfinite(value) && value != 0;
}
