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
    // A deleted staff member's entries stay on their rosters under the stored name, unlinked.
    void unlinkStaff(qint64 staffId);

private:
    Db& db_;
};
