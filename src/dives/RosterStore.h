#pragma once

#include <QString>
#include <optional>
#include <vector>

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

    // The group a new buddy group of the trip gets: the smallest positive number no entry uses,
    // found as the roster always has: walking the groups in ascending order, the first one past
    // the one before it + 1 (from 0) leaves that gap; else the last + 1; none, 1. The no-group
    // value 99 therefore never blocks a number. Above 20 there is no room for one more group.
    static int nextFreeGroup(const std::vector<int>& ascendingGroups);
    // Puts a course run's instructor and participants on a trip as one new buddy group (99
    // when its 20 groups are taken), each unless already listed: the instructor by staff id,
    // a participant by name, apostrophes stored and compared as backticks, case ignored. One
    // transaction; nothing when the trip is gone.
    struct CourseGroupResult {
        bool tripFound = false;
        bool groupsFull = false;  // 20 groups were in use: the people got no group (99)
        int group = 0;
        int added = 0;
        int alreadyListed = 0;
    };
    struct CoursePerson {
        qint64 id = -1;  // the staff id of the instructor; the customer id (or -1) of a participant
        QString name;
    };
    CourseGroupResult addCourseGroup(qint64 diveId, const std::optional<CoursePerson>& instructor,
                                     const std::vector<CoursePerson>& participants, double tanks);

private:
    Db& db_;
};
