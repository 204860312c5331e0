#pragma once

#include <QString>

class Db;

// The trips' rosters (table triplist) and what hangs on a roster entry. Database failures throw
// DbError.
class RosterStore {
public:
    explicit RosterStore(Db& db) : db_(db) {}

    // Puts a customer on a trip's roster (no check for one already there); gives the entry id.
    qint64 addCustomer(qint64 diveId, qint64 customerId, const QString& name, double tanks,
                       const QString& role);
    // A deleted customer's entries stay on their rosters under the stored name, unlinked (-1).
    void unlinkCustomer(qint64 customerId);
    // Takes every item of that equipment type off every trip roster.
    void removeEquipmentAllocationsOfType(qint64 typeId);
    // Every trip that names the site as any of its four dives names the replacement instead,
    // whatever its number of dives.
    void replaceSite(qint64 siteId, qint64 replacementId);
    // A deleted staff member's entries stay on their rosters under the stored name, unlinked.
    void unlinkStaff(qint64 staffId);

private:
    Db& db_;
};
