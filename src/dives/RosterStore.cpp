#include "dives/RosterStore.h"

#include "store/Db.h"

qint64 RosterStore::addCustomer(qint64 diveId, qint64 customerId, const QString& name,
                                double tanks, const QString& role) {
    return db_.insert(QStringLiteral("INSERT INTO triplist (dive_id, diver_id, name, tanks, role) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {Db::id(diveId), Db::id(customerId), name, tanks, role});
}

void RosterStore::unlinkCustomer(qint64 customerId) {
    db_.exec(QStringLiteral("UPDATE triplist SET diver_id = -1 WHERE diver_id = ?"),
             {Db::id(customerId)});
}

void RosterStore::removeEquipmentAllocationsOfType(qint64 typeId) {
    db_.exec(QStringLiteral("DELETE FROM triplist_equipment WHERE equipment_id IN "
                            "(SELECT id FROM Equipment_Stock WHERE equipment_type = ?)"),
             {Db::id(typeId)});
}

void RosterStore::replaceSite(qint64 siteId, qint64 replacementId) {
    for (const char* column : {"divesite1", "divesite2", "divesite3", "divesite4"}) {
        db_.exec(QStringLiteral("UPDATE dives SET ") + QLatin1String(column) +
                     QStringLiteral(" = ? WHERE ") + QLatin1String(column) + QStringLiteral(" = ?"),
                 {Db::id(replacementId), Db::id(siteId)});
    }
}

void RosterStore::unlinkStaff(qint64 staffId) {
    db_.exec(QStringLiteral("UPDATE triplist SET staff_id = -1 WHERE staff_id = ?"),
             {Db::id(staffId)});
}
