#pragma once

#include <QString>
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

// Rental items allocated to the people on a trip (table triplist_equipment). Database failures
// throw DbError.
class AllocationStore {
public:
    explicit AllocationStore(Db& db) : db_(db) {}

    // Every allocation of the trip with its stock item, in one statement, by entry and then in
    // the order the items were allocated.
    std::vector<TripAllocation> tripAllocations(qint64 diveId);

private:
    Db& db_;
};
