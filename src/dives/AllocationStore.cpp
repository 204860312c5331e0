#include "dives/AllocationStore.h"

#include "store/Db.h"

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
