#pragma once

#include <QString>
#include <optional>
#include <vector>

class Db;

// One stock item allocated to a roster entry of a trip, with what the item is.
struct TripAllocation {
    qint64 id = -1;  // triplist_equipment.id
    qint64 entryId = -1;
    qint64 itemId = -1;
    qint64 typeId = -1;
    QString model;
    QString shopId;
};

// A stock item as the roster's equipment tree shows it for one entry of a trip.
struct AllocatableItem {
    qint64 typeId = -1;
    QString typeName;
    qint64 itemId = -1;
    QString model;
    QString shopId;
    bool mine = false;  // allocated to the selected entry
    bool held = false;  // allocated to another entry of the same trip
    bool out = false;   // on an open hire, lend or repair begun on or before the trip's date
    // Whether the tree shows the item grey (not to be clicked); "out" counts unless the
    // school's "Hide Out" setting says to ignore it.
    bool inert(bool ignoreOut) const { return held || (out && !ignoreOut); }
};

// Rental items allocated to the people on a trip (table triplist_equipment), and the trip's
// supply flags. Database failures throw DbError.
class AllocationStore {
public:
    explicit AllocationStore(Db& db) : db_(db) {}

    // Every allocation of the trip with its stock item, in one statement, by entry and then in
    // the order the items were allocated.
    std::vector<TripAllocation> tripAllocations(qint64 diveId);

    // Every stock item not deleted, by type name (the user's locale order) and then by model
    // and shop ID, each with its state for the entry on that trip, in one statement. The trip
    // date is a date key (yyyymmdd): an item counts as out when its stock row's flag is set and
    // the matching record is still open (end date -1) and began on or before that day; records
    // that were closed never count.
    std::vector<AllocatableItem> items(qint64 diveId, qint64 entryId, const QString& tripDateKey);
    // The same for one item; nothing when it is deleted or gone.
    std::optional<AllocatableItem> item(qint64 diveId, qint64 entryId, const QString& tripDateKey,
                                        qint64 itemId);

    enum class Outcome {
        Done,       // stored (or already as asked)
        Held,       // another entry of the trip holds the item
        Out,        // out on hire, lend or repair at the trip's date
        NoEntry,    // the roster entry is no longer stored
        NoItem,     // the item is deleted or gone
    };
    // Allocates the item to the entry (`add`) or releases it, on the entry's own trip. Refuses
    // what the equipment tree shows grey: an item another entry of the trip holds, or one out
    // at the trip's date unless `ignoreOut` (the "Hide Out" setting). Checked and written in one
    // transaction. Adding an item the entry already has writes nothing; releasing removes
    // every allocation of that item to the entry.
    Outcome setAllocation(qint64 entryId, qint64 itemId, bool add, bool ignoreOut);

    // The supplies that go on a trip (columns of dives).
    enum class Supply { Oxygen, FirstAid, Food, Drink };
    // Stores one supply flag of the trip; a flag already as asked is not written. False when the
    // trip is no longer stored.
    bool setSupply(qint64 diveId, Supply supply, bool on);

    // How the "Hide Out" setting reads: "True", "Yes" (any case) and non-zero numbers are true,
    // anything else false.
    static bool readsTrue(const QString& setting);

private:
    std::vector<AllocatableItem> select(qint64 diveId, qint64 entryId, const QString& tripDateKey,
                                        qint64 onlyItem);

    Db& db_;
};
