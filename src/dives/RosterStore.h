#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "store/Choice.h"
#include "store/RowUpdate.h"

class Db;

// A trip (one row of dives) as the roster shows it. A trip is known by its date key, time and
// trip type; the first row that matches is the trip.
struct RosterTrip {
    qint64 id = -1;
    QString date;  // date key, yyyymmdd
    QString time;  // "AM", "PM", "Night"
    qint64 tripType = -1;
    // 1 to 4; any other stored value (none, a text, 7) reads as 2.
    int nodives = 2;
    // The number of dives as stored, which a save compares with.
    QVariant nodivesStored;
    // The stored site of each dive; -1 when none is stored.
    std::array<qint64, 4> sites{-1, -1, -1, -1};
    // Whether the stored site of each dive is still in the catalogue.
    std::array<bool, 4> siteFound{false, false, false, false};
    bool oxygen = false;
    bool firstaid = false;
    bool food = false;
    bool drink = false;
};

// One dive site as the roster's cascading site lists offer it.
struct CatalogueSite {
    qint64 id = -1;
    QString name;
    QString area;
    QString country;
    // The country and area as compared (case ignored in every script).
    QString countryKey;
    QString areaKey;
};

// The dive sites grouped as the lists cascade: countries, their areas, the areas' sites, each
// in the user's locale order. Countries and areas that differ only in case are one.
class SiteCatalogue {
public:
    SiteCatalogue() = default;
    explicit SiteCatalogue(std::vector<CatalogueSite> sites);

    bool isEmpty() const { return sites_.empty(); }
    QStringList countries() const;
    QStringList areas(const QString& country) const;
    std::vector<Choice> sites(const QString& country, const QString& area) const;
    // The site of that id, or null.
    const CatalogueSite* find(qint64 id) const;
    // The site the lists show first: the first country's first area's first site (-1: none).
    qint64 firstSite() const;

private:
    std::vector<CatalogueSite> sites_;  // in country, area, name order
};

// A roster entry as the participant lists show it, with the number of its gas-mix rows.
struct RosterEntry {
    qint64 id = -1;
    QString name;
    QString role;
    qint64 tanks = 0;
    int group = 99;  // 99: no group
    // No group stored at all: listed as no group (99), printed as a group of its own.
    bool groupEmpty = false;
    // No tanks stored at all: listed as 0.
    bool tanksEmpty = false;
    qint64 diverId = -1;
    qint64 staffId = -1;
    qint64 gasMixes = 0;
    bool linked() const { return diverId > -1 || staffId > -1; }
};

// The records an entry is linked to, as stored now, and whether they still exist.
struct EntryLink {
    bool entryFound = false;
    qint64 staffId = -1;
    bool staffStored = false;
    qint64 customerId = -1;
    bool customerStored = false;
};

// The trips' rosters (table triplist), the trips themselves (dives) and what hangs on a roster
// entry. Database failures throw DbError.
class RosterStore {
public:
    explicit RosterStore(Db& db) : db_(db) {}

    // Puts a customer on a trip's roster (no check for one already there); gives the entry id.
    qint64 addCustomer(qint64 diveId, qint64 customerId, const QString& name, double tanks,
                       const QString& role);
    // The same for a customer known by id alone: the name is read from the customer's row
    // (first name, a blank, last name). Nothing when the customer is not stored.
    std::optional<qint64> addStoredCustomer(qint64 diveId, qint64 customerId, double tanks,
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

    // ---- Trips -----------------------------------------------------------------------------

    // The trip of that date key, time and type, read with its four sites in one statement.
    std::optional<RosterTrip> findTrip(const QString& dateKey, const QString& time,
                                       qint64 tripType);
    // The trip, made with 2 dives and these sites when there is none yet.
    RosterTrip findOrCreateTrip(const QString& dateKey, const QString& time, qint64 tripType,
                                const std::array<qint64, 4>& sites);
    // Writes the number of dives and the four sites of the trip where they differ from what
    // was read (`stored`), not over one another desk changed since. A trip gone is Gone and
    // is never made again.
    RowUpdate::Result saveDetails(const RosterTrip& stored, int nodives,
                                  const std::array<qint64, 4>& sites);
    // The window's caption of each detail `saveDetails` writes, in its order: the number of
    // dives, then the sites of dives 1 to 4.
    static const QStringList& tripFieldCaptions();
    // Every dive site, in one statement.
    SiteCatalogue siteCatalogue();

    // ---- Entries ---------------------------------------------------------------------------

    // The trip's entries by group, role and name, each with its number of gas mixes: one
    // statement.
    std::vector<RosterEntry> entries(qint64 diveId);
    // Whether any of the entries `entryIds` is on the trip `diveId`.
    bool anyOnTrip(qint64 diveId, const QList<qint64>& entryIds);
    // A person by name only; gives the entry id.
    qint64 addPerson(qint64 diveId, const QString& name, const QString& role, qint64 tanks);
    // A staff member on the trip under the trip role of the member's staff type; nothing when
    // the member is not stored or the type has no trip role.
    std::optional<qint64> addStaff(qint64 diveId, qint64 staffId, qint64 tanks);
    // Edit one column of an entry; a value equal to the stored one writes nothing. False when
    // the entry is no longer stored.
    bool setRole(qint64 entryId, const QString& role);
    bool setTanks(qint64 entryId, qint64 tanks);
    bool setGroup(qint64 entryId, int group);
    // Writes the role, tanks and group of `edited` where they differ from `read` (the entry as
    // the roster read it), not over one another desk changed since; an entry gone is Gone.
    RowUpdate::Result saveEntry(const RosterEntry& read, const RosterEntry& edited);
    // The window's caption of each field `saveEntry` writes, in its order.
    static const QStringList& entryFieldCaptions();
    // Removes an entry with its dive details, gas mixes and equipment allocations: all or none.
    void removeEntry(qint64 entryId);
    // The staff member or customer behind an entry, as far as they are still stored.
    EntryLink link(qint64 entryId);

    // ---- Reference lists -------------------------------------------------------------------

    // The trip roles in stored order.
    std::vector<Choice> tripRoles();
    // The staff types in stored order.
    std::vector<Choice> staffTypes();
    // The members of a staff type who are on staff, as "last, first", by last name.
    std::vector<Choice> staffOfType(qint64 staffTypeId);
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
