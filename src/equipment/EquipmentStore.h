#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "store/RowUpdate.h"

class Db;

// An equipment type (table Equipment_type), in the order the school shows its types.
struct EquipmentType {
    qint64 id = -1;
    QString name;
    int colorder = 0;
    bool hidden = false;  // left out of the printed trip equipment list only
};

// One physical item of the school's stock (table Equipment_Stock).
struct StockItem {
    qint64 id = -1;
    qint64 type = -1;
    QString model;   // a null text when the item has none
    QString shopId;  // a null text when the item has none
    bool onHire = false;
    bool onLend = false;
    bool inRepair = false;
    bool deleted = false;
    long serviceDue = 0;  // date number of the next service; 0 when none is set
    // The service day as stored, which a save compares with: items from before service days
    // were given one hold none at all, which reads as 0 too.
    QVariant serviceDueStored;

    // Out of the shop, in any of the three ways.
    bool isOut() const { return onHire || onLend || inRepair; }
};

// The five counters of a type; deleted items are not counted.
struct TypeCounts {
    int total = 0;
    int available = 0;
    int inRepair = 0;
    int hiredOut = 0;
    int lentOut = 0;
};

// The three ways an item leaves the shop, each with its table of records.
enum class Outing { Hire, Lend, Repair };

// A hire, lend or repair of an item (tables Equipment_hire, Equipment_lend, Equipment_repairs).
struct OutingRecord {
    qint64 id = -1;
    qint64 item = -1;
    long date = 0;      // the day it began (date number)
    long enddate = -1;  // the day it ended; -1 while it is still under way
    int days = 0;       // agreed days of a hire or lend; 0 for a repair
    QString heldBy;     // hired or lent to; a null text when nobody was named (and for repairs)
    QString problem;    // the fault of a repair
};

// What "Add" of the add dialog puts into the stock.
struct NewItems {
    qint64 type = -1;
    QString model;      // stored with apostrophes as backticks; empty stores none
    QString initialId;  // the first shop ID when it starts with a number above 0, else none
    int quantity = 1;   // 1 to 50
    long serviceDue = 0;
};

// An item of a type's list with its place in that list (from 0, in the list's order).
struct PlacedItem {
    int position = -1;
    StockItem item;
};

// One line of an item's history, in the order the history lists them.
struct HistoryEntry {
    long date = 0;      // the start, yyyymmdd
    long returned = 0;  // the end, yyyymmdd (a trip: its date again)
    QString kind;       // "Trip Roster", "Repairs", "Hire" or "Lend"
    QString name;       // the roster entry's name, "n/a", the hirer or the borrower
};

// The type, model and shop ID an item is known by (the history's header).
struct ItemLabel {
    QString type;
    QString model;
    QString shopId;
};

// An item out of the shop on a given day, and who has it.
struct ItemOut {
    qint64 item = -1;
    Outing outing = Outing::Hire;
    long since = 0;  // the day the outing began; the latest one begun on or before the day
    QString heldBy;  // of the open record; empty for a repair or when nobody was named
};

// A hire or lend still open whose agreed days have run out.
struct OverdueOuting {
    Outing outing = Outing::Hire;  // Hire or Lend
    qint64 item = -1;
    QString type;
    QString model;
    QString shopId;
    QString heldBy;
    long date = 0;
    int days = 0;
    int daysOverdue = 0;  // calendar days past the agreed return day, above 0
};

// An item whose next service is due on or before a day.
struct ServiceDue {
    qint64 item = -1;
    qint64 typeId = -1;
    QString type;
    QString model;
    QString shopId;
    long serviceDue = 0;
    bool deleted = false;
};

// The school's equipment: its types, its stock items, their hires, lends, repairs and service
// dates, on the connection of one operation. Every write that touches several rows is one
// transaction. Database failures throw DbError; a refusal (an item or type that is no longer
// there, an item not in the state an action needs) is a return value and changes nothing.
class EquipmentStore {
public:
    enum class Outcome {
        Done,
        Missing,      // the item is not in the stock (never there, removed, or marked deleted)
        NotPossible,  // the item is not in the state the action needs (already out, not out)
    };
    enum class ShopIdChange { Changed, Duplicate, Missing };
    // A new shop ID refused as a duplicate, or the save's outcome.
    struct ShopIdSave {
        bool duplicate = false;
        RowUpdate::Result saved;
    };

    explicit EquipmentStore(Db& db) : db_(db) {}

    // ---- Types ----
    // Every type in display order.
    std::vector<EquipmentType> types();
    // The types a printed equipment list has a column for: the hidden ones left out.
    std::vector<EquipmentType> printedTypes();
    std::optional<EquipmentType> type(qint64 id);
    // The type's display position; -1 when the type is not there.
    int typeColumnOrder(qint64 id);
    // Adds a type after the last one; gives its id. Apostrophes become backticks.
    qint64 addType(const QString& name, bool hidden);
    // False when the type is not there.
    bool setTypeHidden(qint64 id, bool hidden);
    // Swaps the type with its neighbour above (up) or below in the list's order and numbers the
    // order 1..n again; gives the type's new place (from 0), or nothing when it has no such
    // neighbour or is not there.
    std::optional<int> moveType(qint64 id, bool up);
    // Removes the type with all its items (deleted or not) and their places on trip rosters,
    // and closes the gap in the display order. Hires, lends and repairs of the items stay.
    // False when the type is not there.
    bool removeType(qint64 id);

    // ---- Stock ----
    // The type's items in the list's order (model, then shop ID), without the deleted ones.
    std::vector<StockItem> items(qint64 typeId);
    // The item, also when it is marked deleted.
    std::optional<StockItem> item(qint64 id);
    // The listed items among `ids`, each with its place in its type's list, by place.
    std::vector<PlacedItem> placed(qint64 typeId, const std::vector<qint64>& ids);
    TypeCounts counts(qint64 typeId);
    // Adds the items in one go and gives their ids; none when the type is not there.
    std::vector<qint64> addItems(const NewItems& items);
    // Marks the item deleted; its open records stay as they are.
    Outcome removeItem(qint64 id);
    // Gives the item a new shop ID (apostrophes become backticks); an empty one removes it.
    // Refused when another item of its type, or the item itself, already has that ID (case
    // ignored in every script).
    ShopIdChange changeShopId(qint64 id, const QString& shopId);
    // The same for the item as the window read it (`read`): not over a shop ID another desk
    // gave it since; an item gone or marked deleted is Gone.
    ShopIdSave saveShopId(const StockItem& read, const QString& shopId);
    // Sets the next service day (a date number), or none with 0. False when the item is gone.
    bool setServiceDue(qint64 id, long dateNumber);
    // Writes the shop ID and the service day of `edited` where they differ from `read` (the
    // item as the window read it), not over a change another desk made to the same field
    // since. An item gone or marked deleted is Gone, and nothing is written.
    RowUpdate::Result saveItem(const StockItem& read, const StockItem& edited);
    // The windows' caption of each field `saveItem` writes, in its order.
    static const QStringList& itemFieldCaptions();

    // ---- Hire, lend and repair ----
    // Each opens a record dated `today` and marks the item out, together; refused when the
    // item is missing or already out. `heldBy` is stored as typed, none when empty; `days`
    // are the agreed days.
    Outcome hireOut(qint64 id, const QString& heldBy, int days, long today);
    Outcome lendOut(qint64 id, const QString& heldBy, int days, long today);
    Outcome sendForRepair(qint64 id, const QString& problem, long today);
    // Closes every open record of that kind with `today` and marks the item back, together.
    Outcome takeBack(qint64 id, Outing outing, long today);
    // The open record of that kind (the earliest when there are several).
    std::optional<OutingRecord> openRecord(qint64 id, Outing outing);

    // ---- What others ask ----
    // The history of an item: its trips, then its finished repairs, hires and lends, newest
    // first; on the same day in that order.
    std::vector<HistoryEntry> history(qint64 id);
    std::optional<ItemLabel> label(qint64 id);
    // Items marked out with a record of that kind begun on or before `day` (a date number):
    // what cannot go on a trip of that day. Deleted items are included.
    std::vector<ItemOut> itemsOutOn(long day);
    // Hires and lends still open on items not deleted, begun before `day`, whose agreed days
    // ran out before `day`: lends first, each kind in the order they were entered.
    std::vector<OverdueOuting> overdueOn(long day);
    // Items with a service day set on or before `day`, deleted ones included, by type.
    std::vector<ServiceDue> dueForService(long day);

private:
    Outcome open(qint64 id, Outing outing, const QString& heldBy, int days, const QString& problem,
                 long today);

    Db& db_;
};
