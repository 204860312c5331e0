/*
 * Reads and writes the trip roster's tables through Db: trips live in dives, their people in
 * triplist, and gas mixes, equipment and dive details hang off entries by triplist_id.
 * SiteCatalogue holds the dive sites sorted by country, area and name with case keys, so its
 * country, area and site lists come from one pass that compares each site with the one before.
 * Saves hand RowUpdate::write both the values as read and as edited. Throughout, -1 stands for "no
 * id": nulls read as -1 and unlinking writes -1. Changes of several statements run in a
 * Transaction committed at the end.
 */
#include "dives/RosterStore.h"

#include <QCollator>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <tuple>

#include "store/Db.h"
#include "store/TextMatch.h"
#include "store/Texts.h"

// The entry is linked to the customer through diver_id; tanks is bound as the given double, where
// addPerson and addStaff bind whole numbers.
qint64 RosterStore::addCustomer(qint64 diveId, qint64 customerId, const QString& name, double tanks,
                                const QString& role) {
    return db_.insert(QStringLiteral("INSERT INTO triplist (dive_id, diver_id, name, tanks, role) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {Db::id(diveId), Db::id(customerId), name, tanks, role});
}

// Entries keep their names and only lose the link; -1 is what entries() also reports for a null
// diver_id.
void RosterStore::unlinkCustomer(qint64 customerId) {
    db_.exec(QStringLiteral("UPDATE triplist SET diver_id = -1 WHERE diver_id = ?"),
             {Db::id(customerId)});
}

// Drops the allocations of every stock item of that type on every trip; the stock items themselves
// stay.
void RosterStore::removeEquipmentAllocationsOfType(qint64 typeId) {
    db_.exec(QStringLiteral("DELETE FROM triplist_equipment WHERE equipment_id IN "
                            "(SELECT id FROM Equipment_Stock WHERE equipment_type = ?)"),
             {Db::id(typeId)});
}

// One statement per site column, so a trip holding the site in several slots has each of those
// slots repointed. Column names come only from the fixed list.
void RosterStore::replaceSite(qint64 siteId, qint64 replacementId) {
    for (const char* column : {"divesite1", "divesite2", "divesite3", "divesite4"}) {
        db_.exec(QStringLiteral("UPDATE dives SET ") + QLatin1String(column) +
                     QStringLiteral(" = ? WHERE ") + QLatin1String(column) + QStringLiteral(" = ?"),
                 {Db::id(replacementId), Db::id(siteId)});
    }
}

// As unlinkCustomer, for staff links: the entries stay with staff_id -1.
void RosterStore::unlinkStaff(qint64 staffId) {
    db_.exec(QStringLiteral("UPDATE triplist SET staff_id = -1 WHERE staff_id = ?"),
             {Db::id(staffId)});
}

namespace {

// The number of dives as the roster reads it: 1 to 4, else 2.
const QString kNoDives =
    QStringLiteral("CASE WHEN d.nodives IN (1, 2, 3, 4) THEN d.nodives ELSE 2 END");

// The site columns in dive order, so that saveDetails' column list lines up with its before and
// after values.
const char* const kSiteColumns[4] = {"divesite1", "divesite2", "divesite3", "divesite4"};

// A null column reads as -1; any other value goes through toLongLong.
qint64 idOrNone(const QVariant& value) {
    return value.isNull() ? -1 : value.toLongLong();
}

// The reverse of idOrNone: any negative id is written as SQL NULL, e.g. -1 becomes NULL.
QVariant siteValue(qint64 id) {
    return id < 0 ? QVariant() : Db::id(id);
}

// Null and 0 read as false, any other number as true; text that is no number converts to 0 and
// reads false.
bool truth(const QVariant& value) {
    return !value.isNull() && value.toLongLong() != 0;
}

}  // namespace

// ---- Site catalogue -------------------------------------------------------------------------

SiteCatalogue::SiteCatalogue(std::vector<CatalogueSite> sites) : sites_(std::move(sites)) {
    // A site whose countryKey is null gets both keys from its country and area; one whose
    // countryKey is set keeps both keys as they come, so siteCatalogue's keys are not worked out
    // twice.
    for (CatalogueSite& s : sites_) {
        if (s.countryKey.isNull()) {
            s.countryKey = TextMatch::caseKey(s.country);
            s.areaKey = TextMatch::caseKey(s.area);
        }
    }
}

// Lists each run of equal country keys once, with the spelling of the run's first site; this needs
// sites_ grouped by country, since a country whose sites were not adjacent would be listed again.
QStringList SiteCatalogue::countries() const {
    QStringList list;
    QString last;
    for (const CatalogueSite& s : sites_) {
        // The first site is always listed, whatever its key; after it only a change of key adds a
        // country.
        if (list.isEmpty() || s.countryKey != last) {
            list << s.country;
            last = s.countryKey;
        }
    }
    return list;
}

// The same run rule within one country: sites of other countries are skipped, and the country is
// matched by case key, so any spelling with the stored key finds it.
QStringList SiteCatalogue::areas(const QString& country) const {
    const QString countryKey = TextMatch::caseKey(country);
    QStringList list;
    QString last;
    for (const CatalogueSite& s : sites_) {
        if (s.countryKey != countryKey) {
            continue;
        }
        if (list.isEmpty() || s.areaKey != last) {
            list << s.area;
            last = s.areaKey;
        }
    }
    return list;
}

// Every site whose country and area keys both match, in catalogue order, as name and id; names are
// not merged, so two sites of one name both appear.
std::vector<Choice> SiteCatalogue::sites(const QString& country, const QString& area) const {
    const QString countryKey = TextMatch::caseKey(country);
    const QString areaKey = TextMatch::caseKey(area);
    std::vector<Choice> list;
    for (const CatalogueSite& s : sites_) {
        if (s.countryKey == countryKey && s.areaKey == areaKey) {
            list.push_back({s.name, s.id});
        }
    }
    return list;
}

// A linear search returning the first site with that id, or nullptr; the pointer is only good
// while this catalogue and its vector are unchanged.
const CatalogueSite* SiteCatalogue::find(qint64 id) const {
    for (const CatalogueSite& s : sites_) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

// The first site in sorted order, or -1 when the catalogue is empty.
qint64 SiteCatalogue::firstSite() const {
    return sites_.empty() ? -1 : sites_.front().id;
}

// ---- Trips ----------------------------------------------------------------------------------

std::optional<RosterTrip> RosterStore::findTrip(const QString& dateKey, const QString& time,
                                                qint64 tripType) {
    // Takes the trip with the lowest id among those of that date, time and type. Each LEFT JOIN
    // tells whether the slot's stored site id still names a row in dive_sites, so a slot holding a
    // deleted site has an id but siteFound false. Column 1 is the clamped number of dives, column
    // 14 the raw stored value that saveDetails needs.
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT d.id, ") + kNoDives +
                      QStringLiteral(", d.divesite1, d.divesite2, d.divesite3, d.divesite4, "
                                     "s1.id IS NOT NULL, s2.id IS NOT NULL, s3.id IS NOT NULL, "
                                     "s4.id IS NOT NULL, d.oxygen, d.firstaid, d.food, d.drink, d.nodives "
                                     "FROM dives d "
                                     "LEFT JOIN dive_sites s1 ON s1.id = d.divesite1 "
                                     "LEFT JOIN dive_sites s2 ON s2.id = d.divesite2 "
                                     "LEFT JOIN dive_sites s3 ON s3.id = d.divesite3 "
                                     "LEFT JOIN dive_sites s4 ON s4.id = d.divesite4 "
                                     "WHERE d.date = ? AND d.time = ? AND d.trip_type = ? "
                                     "ORDER BY d.id LIMIT 1"),
                  {dateKey, time, Db::id(tripType)});
    if (!q.next()) {
        return std::nullopt;
    }
    RosterTrip trip;
    trip.id = q.value(0).toLongLong();
    trip.date = dateKey;
    trip.time = time;
    trip.tripType = tripType;
    // Through kNoDives a stored 0, 7 or NULL all read as 2, while nodivesStored keeps the stored
    // value.
    trip.nodives = q.value(1).toInt();
    for (int i = 0; i < 4; ++i) {
        trip.sites[i] = idOrNone(q.value(2 + i));
        // Columns 2 to 5 are the site ids and 6 to 9 their existence flags, so slot i reads 2 + i
        // and 6 + i.
        trip.siteFound[i] = q.value(6 + i).toInt() != 0;
    }
    trip.oxygen = truth(q.value(10));
    trip.firstaid = truth(q.value(11));
    trip.food = truth(q.value(12));
    trip.drink = truth(q.value(13));
    trip.nodivesStored = q.value(14);
    return trip;
}

// An existing trip is returned as stored and the given sites are ignored; only a new trip takes
// them, with 2 dives and negative site ids stored as NULL.
RosterTrip RosterStore::findOrCreateTrip(const QString& dateKey, const QString& time,
                                         qint64 tripType, const std::array<qint64, 4>& sites) {
    if (std::optional<RosterTrip> found = findTrip(dateKey, time, tripType)) {
        return *found;
    }
    db_.insert(QStringLiteral("INSERT INTO dives (date, time, trip_type, nodives, divesite1, "
                              "divesite2, divesite3, divesite4) VALUES (?, ?, ?, 2, ?, ?, ?, ?)"),
               {dateKey, time, Db::id(tripType), siteValue(sites[0]), siteValue(sites[1]),
                siteValue(sites[2]), siteValue(sites[3])});
    // Read back as any trip is read, so that the sites' state is the stored one.
    return *findTrip(dateKey, time, tripType);
}

// The five columns go to RowUpdate::write in fixed order with the values as stored and as the
// window has them; both lists must line up with `columns` position by position.
RowUpdate::Result RosterStore::saveDetails(const RosterTrip& stored, int nodives,
                                           const std::array<qint64, 4>& sites) {
    static const QStringList columns = {QStringLiteral("nodives"), QLatin1String(kSiteColumns[0]),
                                        QLatin1String(kSiteColumns[1]),
                                        QLatin1String(kSiteColumns[2]),
                                        QLatin1String(kSiteColumns[3])};
    // A number of dives the window left alone is compared and kept as stored, whatever it is.
    QVariantList before{stored.nodivesStored};
    // Example: a stored NULL reads as 2; if the window still shows 2, the after value is NULL as
    // well and the column is unchanged, while choosing 3 writes 3.
    QVariantList after{nodives == stored.nodives ? stored.nodivesStored : QVariant(nodives)};
    for (int i = 0; i < 4; ++i) {
        before << siteValue(stored.sites[i]);
        after << siteValue(sites[i]);
    }
    return RowUpdate::write(db_, "dives", stored.id, columns, before, after);
}

// One caption per column of saveDetails, in the same order.
const QStringList& RosterStore::tripFieldCaptions() {
    static const QStringList captions = {
        QStringLiteral("Number of Dives"), QStringLiteral("Dive 1 Site"),
        QStringLiteral("Dive 2 Site"), QStringLiteral("Dive 3 Site"), QStringLiteral("Dive 4 Site")};
    return captions;
}

SiteCatalogue RosterStore::siteCatalogue() {
    std::vector<CatalogueSite> sites;
    db_.each(QStringLiteral("SELECT id, ifnull(name, ''), ifnull(location, ''), "
                            "ifnull(country, '') FROM dive_sites"),
             {}, [&sites](const RowView& r) {
                 // The case keys stay empty here; the loop below sets them before sorting.
                 sites.push_back({r.integer(0), r.text(1), r.text(2), r.text(3), {}, {}});
             });
    // Sorted here rather than by the engine: one sort key per text instead of a locale
    // comparison per pair of rows.
    const QCollator collator = TextMatch::collator();
    // A map keeps its entries in place, so the sort may point at them.
    std::map<QString, QCollatorSortKey> keys;
    // Each distinct text's sort key is made once, so a country shared by many sites costs one key.
    // Country and area are keyed by their case keys, names by their text.
    auto keyOf = [&](const QString& text) -> const QCollatorSortKey& {
        auto it = keys.find(text);
        if (it == keys.end()) {
            it = keys.emplace(text, collator.sortKey(text)).first;
        }
        return it->second;
    };
    // Pointers to cached keys plus the site's index, so the sort moves these small records and not
    // the sites.
    struct Sorted {
        const QCollatorSortKey* country;
        const QCollatorSortKey* area;
        const QCollatorSortKey* name;
        std::size_t at;
    };
    std::vector<Sorted> order;
    order.reserve(sites.size());
    for (std::size_t i = 0; i < sites.size(); ++i) {
        CatalogueSite& s = sites[i];
        s.countryKey = TextMatch::caseKey(s.country);
        s.areaKey = TextMatch::caseKey(s.area);
        order.push_back({&keyOf(s.countryKey), &keyOf(s.areaKey), &keyOf(s.name), i});
    }
    // Compares country, then area, then name keys; the first unequal pair decides.
    std::sort(order.begin(), order.end(), [&sites](const Sorted& a, const Sorted& b) {
        for (const auto& [x, y] : {std::pair{a.country, b.country}, std::pair{a.area, b.area},
                                   std::pair{a.name, b.name}}) {
            if (const int c = x->compare(*y); c != 0) {
                return c < 0;
            }
        }
        // Texts the locale counts as equal still come in one order.
        const CatalogueSite& l = sites[a.at];
        const CatalogueSite& r = sites[b.at];
        // Ties fall to a plain comparison of the case keys and then the id, so the order is strict
        // and the same on every load; sites whose names also tie end up ordered by id.
        return std::tie(l.countryKey, l.areaKey, l.id) < std::tie(r.countryKey, r.areaKey, r.id);
    });
    // Moves the sites into sorted order; the moved-from `sites` is not read again.
    std::vector<CatalogueSite> sorted;
    sorted.reserve(sites.size());
    for (const Sorted& o : order) {
        sorted.push_back(std::move(sites[o.at]));
    }
    return SiteCatalogue(std::move(sorted));
}

// ---- Entries --------------------------------------------------------------------------------

std::vector<RosterEntry> RosterStore::entries(qint64 diveId) {
    std::vector<RosterEntry> list;
    // The gas mix count comes from a subquery limited to the same trip, with ?1 bound once and
    // used twice. A null group sorts as 99 and, through the e flag, after any stored 99; then role
    // and name in divize_locale order, then id.
    db_.each(QStringLiteral(
                 "SELECT l.id, ifnull(l.name, ''), ifnull(l.role, ''), ifnull(l.tanks, 0), "
                 "ifnull(l.\"group\", 99) AS g, ifnull(l.diver_id, -1), ifnull(l.staff_id, -1), "
                 "ifnull(m.n, 0), l.\"group\" IS NULL AS e, l.tanks IS NULL FROM triplist l "
                 "LEFT JOIN (SELECT x.triplist_id, count(*) AS n FROM triplist_gasmixes x "
                 "JOIN triplist y ON y.id = x.triplist_id WHERE y.dive_id = ?1 "
                 "GROUP BY x.triplist_id) m ON m.triplist_id = l.id "
                 "WHERE l.dive_id = ?1 "
                 "ORDER BY g, e, l.role COLLATE divize_locale, l.name COLLATE divize_locale, l.id"),
             {Db::id(diveId)}, [&list](const RowView& r) {
                 RosterEntry e;
                 e.id = r.integer(0);
                 e.name = r.text(1);
                 e.role = r.text(2);
                 // Null tanks arrived as 0 and null links as -1 through ifnull; the two IS NULL
                 // columns keep whether tanks and group were none.
                 e.tanks = r.integer(3);
                 e.group = static_cast<int>(r.integer(4));
                 e.diverId = r.integer(5);
                 e.staffId = r.integer(6);
                 e.gasMixes = r.integer(7);
                 // These flags let entryValues write a none back when the window leaves the value
                 // alone.
                 e.groupEmpty = r.integer(8) != 0;
                 e.tanksEmpty = r.integer(9) != 0;
                 list.push_back(std::move(e));
             });
    return list;
}

// An entry tied to no customer or staff: diver_id, staff_id and group are left out of the insert.
qint64 RosterStore::addPerson(qint64 diveId, const QString& name, const QString& role,
                              qint64 tanks) {
    return db_.insert(
        QStringLiteral("INSERT INTO triplist (dive_id, name, tanks, role) VALUES (?, ?, ?, ?)"),
        {Db::id(diveId), name, QVariant::fromValue(qlonglong(tanks)), role});
}

// The name is "first last", with missing parts as empty text; the role is the trip role of the
// staff member's type. The inner joins give nullopt when the staff row, its type or that type's
// trip role is missing.
std::optional<qint64> RosterStore::addStaff(qint64 diveId, qint64 staffId, qint64 tanks) {
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT ifnull(s.first_name, ''), ifnull(s.last_name, ''), r.role "
                                 "FROM staff s JOIN staff_types t ON s.type = t.id "
                                 "JOIN trip_roles r ON t.trip_role = r.id WHERE s.id = ?"),
                  {Db::id(staffId)});
    if (!q.next()) {
        return std::nullopt;
    }
    const QString name = q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
    const QString role = q.value(2).toString();
    return db_.insert(
        QStringLiteral("INSERT INTO triplist (dive_id, name, tanks, role, staff_id) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {Db::id(diveId), name, QVariant::fromValue(qlonglong(tanks)), role, Db::id(staffId)});
}

// The name is first and last joined by a space, so a null first name leaves a leading space. An
// invalid result from the lookup gives nullopt and adds nothing.
std::optional<qint64> RosterStore::addStoredCustomer(qint64 diveId, qint64 customerId, double tanks,
                                                     const QString& role) {
    const QVariant name =
        db_.scalar(QStringLiteral("SELECT ifnull(first_name, '') || ' ' || ifnull(last_name, '') "
                                  "FROM customers WHERE id = ?"),
                   {Db::id(customerId)});
    if (!name.isValid()) {
        return std::nullopt;
    }
    return addCustomer(diveId, customerId, name.toString(), tanks, role);
}

// Writes only when the role differs byte for byte, so a change of case alone is still written. The
// result tells whether the entry exists, not whether anything changed.
bool RosterStore::setRole(qint64 entryId, const QString& role) {
    db_.exec(QStringLiteral("UPDATE triplist SET role = ? WHERE id = ? AND role IS DISTINCT FROM ? "
                            "COLLATE BINARY"),
             {role, Db::id(entryId), role});
    return db_.scalar(QStringLiteral("SELECT 1 FROM triplist WHERE id = ?"), {Db::id(entryId)})
        .isValid();
}

// As setRole: true also when the tanks were already equal and nothing was written.
bool RosterStore::setTanks(qint64 entryId, qint64 tanks) {
    db_.exec(QStringLiteral("UPDATE triplist SET tanks = ? WHERE id = ? AND tanks IS DISTINCT FROM ?"),
             {QVariant::fromValue(qlonglong(tanks)), Db::id(entryId),
              QVariant::fromValue(qlonglong(tanks))});
    return db_.scalar(QStringLiteral("SELECT 1 FROM triplist WHERE id = ?"), {Db::id(entryId)})
        .isValid();
}

// As setRole, for the group; the column name is quoted because group is an SQL keyword.
bool RosterStore::setGroup(qint64 entryId, int group) {
    db_.exec(
        QStringLiteral("UPDATE triplist SET \"group\" = ? WHERE id = ? AND \"group\" IS DISTINCT "
                       "FROM ?"),
        {group, Db::id(entryId), group});
    return db_.scalar(QStringLiteral("SELECT 1 FROM triplist WHERE id = ?"), {Db::id(entryId)})
        .isValid();
}

namespace {

// An entry's editable fields as stored: a tanks or group value the window left alone keeps
// the none it was read as.
QVariantList entryValues(const RosterEntry& e, const RosterEntry& read) {
    // Example: a group stored NULL reads as 99; an edit still at 99 writes NULL back, and so does
    // an explicit choice of 99, since it equals the value read.
    const bool noTanks = read.tanksEmpty && e.tanks == read.tanks;
    const bool noGroup = read.groupEmpty && e.group == read.group;
    return {e.role, noTanks ? QVariant() : QVariant::fromValue(qlonglong(e.tanks)),
            noGroup ? QVariant() : QVariant(e.group)};
}

}  // namespace

// The before values, entryValues(read, read), reproduce the stored nones; the after values keep
// them only where the edit left a field alone. Both follow the order role, tanks, group of
// `columns`.
RowUpdate::Result RosterStore::saveEntry(const RosterEntry& read, const RosterEntry& edited) {
    static const QStringList columns = {QStringLiteral("role"), QStringLiteral("tanks"),
                                        QStringLiteral("\"group\"")};
    return RowUpdate::write(db_, "triplist", read.id, columns, entryValues(read, read),
                            entryValues(edited, read));
}

// One caption per column of saveEntry, in the same order.
const QStringList& RosterStore::entryFieldCaptions() {
    static const QStringList captions = {QStringLiteral("Role"), QStringLiteral("Tanks"),
                                         QStringLiteral("Group")};
    return captions;
}

// The rows hanging off the entry are deleted before the entry itself, and all four deletes are
// committed together.
void RosterStore::removeEntry(qint64 entryId) {
    Transaction transaction(db_);
    const QVariant id = Db::id(entryId);
    db_.exec(QStringLiteral("DELETE FROM triplist_dive_details WHERE triplist_id = ?"), {id});
    db_.exec(QStringLiteral("DELETE FROM triplist_gasmixes WHERE triplist_id = ?"), {id});
    db_.exec(QStringLiteral("DELETE FROM triplist_equipment WHERE triplist_id = ?"), {id});
    db_.exec(QStringLiteral("DELETE FROM triplist WHERE id = ?"), {id});
    transaction.commit();
}

// Without a row, entryFound stays false and the rest keep EntryLink's defaults. The two Stored
// flags tell whether the linked staff or customer id still joins to an existing row.
EntryLink RosterStore::link(qint64 entryId) {
    QSqlQuery q = db_.query(QStringLiteral("SELECT ifnull(l.staff_id, -1), s.id IS NOT NULL, "
                                           "ifnull(l.diver_id, -1), c.id IS NOT NULL "
                                           "FROM triplist l "
                                           "LEFT JOIN staff s ON s.id = l.staff_id "
                                           "LEFT JOIN customers c ON c.id = l.diver_id "
                                           "WHERE l.id = ?"),
                            {Db::id(entryId)});
    EntryLink link;
    if (q.next()) {
        link.entryFound = true;
        link.staffId = q.value(0).toLongLong();
        link.staffStored = q.value(1).toInt() != 0;
        link.customerId = q.value(2).toLongLong();
        link.customerStored = q.value(3).toInt() != 0;
    }
    return link;
}

// ---- Reference lists ------------------------------------------------------------------------

std::vector<Choice> RosterStore::tripRoles() {
    std::vector<Choice> list;
    // Choice takes the text first and the id second, the reverse of the columns.
    db_.each(QStringLiteral("SELECT id, ifnull(role, '') FROM trip_roles ORDER BY id"), {},
             [&list](const RowView& r) {
                 list.push_back({r.text(1), r.integer(0)});
             });
    return list;
}

std::vector<Choice> RosterStore::staffTypes() {
    std::vector<Choice> list;
    db_.each(QStringLiteral("SELECT id, ifnull(type, '') FROM staff_types ORDER BY id"), {},
             [&list](const RowView& r) {
                 list.push_back({r.text(1), r.integer(0)});
             });
    return list;
}

std::vector<Choice> RosterStore::staffOfType(qint64 staffTypeId) {
    std::vector<Choice> list;
    // Only staff whose OnStaff is -1 are listed, as "last, first", ordered by last name, first
    // name and id.
    db_.each(QStringLiteral("SELECT id, ifnull(last_name, '') || ', ' || ifnull(first_name, '') "
                            "FROM staff WHERE type = ? AND OnStaff = -1 "
                            "ORDER BY last_name COLLATE divize_locale, "
                            "first_name COLLATE divize_locale, id"),
             {Db::id(staffTypeId)}, [&list](const RowView& r) {
                 list.push_back({r.text(1), r.integer(0)});
             });
    return list;
}

// Returns the lowest positive group number missing from an ascending list. Example: {0, 1, 1, 2,
// 4}: 0 is skipped, 1, 1 and 2 raise previous to 2, then 4 > 3 returns 3; {1, 2, 3} gives 4, an
// empty list 1. Repeats do no harm, but an unsorted list can return a taken number.
int RosterStore::nextFreeGroup(const std::vector<int>& ascendingGroups) {
    int previous = 0;
    for (const int group : ascendingGroups) {
        // Entries without a real group (none stored, 0 or less) take no number.
        if (group <= 0) {
            continue;
        }
        if (group > previous + 1) {
            return previous + 1;
        }
        previous = group;
    }
    return previous + 1;
}

RosterStore::CourseGroupResult RosterStore::addCourseGroup(
    qint64 diveId, const std::optional<CoursePerson>& instructor,
    const std::vector<CoursePerson>& participants, double tanks) {
    CourseGroupResult result;
    // Everything is inserted inside this transaction and committed only after all people are done.
    Transaction transaction(db_);

    // The trip's entries in one reading; everything after is decided in memory in the order
    // the people are added, so that a name twice in the run is added once and then listed.
    std::vector<int> groups;
    QSet<qint64> staff;
    QSet<QString> names;
    // Turns ' into ` before the case key, the same way participant names are stored, so a stored
    // name and a new one compare alike.
    const auto nameKey = [](const QString& name) {
        return TextMatch::caseKey(
            Texts::replaceChars(name, QStringLiteral("'"), QStringLiteral("`")));
    };
    // The LEFT JOIN from dives gives a trip without entries one row of nulls, which still sets
    // tripFound; a missing trip gives no rows.
    db_.each(QStringLiteral("SELECT t.id, t.\"group\", t.staff_id, t.name FROM dives d "
                            "LEFT JOIN triplist t ON t.dive_id = d.id WHERE d.id = ?"),
             {Db::id(diveId)}, [&](const RowView& r) {
                 result.tripFound = true;
                 if (r.isNull(0)) {
                     return;  // a trip without entries
                 }
                 if (!r.isNull(1)) {
                     groups.push_back(static_cast<int>(r.integer(1)));
                 }
                 if (!r.isNull(2)) {
                     staff.insert(r.integer(2));
                 }
                 names.insert(nameKey(r.text(3)));
             });
    // No trip: returns before any insert, with nothing committed.
    if (!result.tripFound) {
        return result;
    }
    std::sort(groups.begin(), groups.end());
    result.group = nextFreeGroup(groups);
    // Group numbers above 20 count as full: e.g. groups 1 to 20 taken gives 21, so the people go
    // into group 99 and groupsFull is set.
    if (result.group > 20) {
        result.groupsFull = true;
        result.group = 99;
    }

    if (instructor) {
        // The instructor is matched by staff id only and stored under the name as given, but its
        // name key is added, so a participant of the same name counts as already listed.
        if (staff.contains(instructor->id)) {
            ++result.alreadyListed;
        } else {
            db_.insert(QStringLiteral("INSERT INTO triplist (dive_id, staff_id, name, tanks, role, "
                                      "\"group\") VALUES (?, ?, ?, ?, 'Instructor', ?)"),
                       {Db::id(diveId), Db::id(instructor->id), instructor->name, tanks,
                        result.group});
            staff.insert(instructor->id);
            names.insert(nameKey(instructor->name));
            ++result.added;
        }
    }
    for (const CoursePerson& person : participants) {
        const QString stored =
            Texts::replaceChars(person.name, QStringLiteral("'"), QStringLiteral("`"));
        const QString key = nameKey(stored);
        // Participants are matched by name key only, which also catches a name given twice in this
        // run.
        if (names.contains(key)) {
            ++result.alreadyListed;
            continue;
        }
        // The name is stored with ' turned into `, and diver_id links the person.
        db_.insert(QStringLiteral("INSERT INTO triplist (dive_id, diver_id, name, tanks, role, "
                                  "\"group\") VALUES (?, ?, ?, ?, 'Student', ?)"),
                   {Db::id(diveId), Db::id(person.id), stored, tanks, result.group});
        names.insert(key);
        ++result.added;
    }
    transaction.commit();
    return result;
}

bool RosterStore::anyOnTrip(qint64 diveId, const QList<qint64>& entryIds) {
    // An empty list is false without a query.
    if (entryIds.isEmpty()) {
        return false;
    }
    QVariantList values{Db::id(diveId)};
    for (const qint64 id : entryIds) {
        values << Db::id(id);
    }
    // Counts the trip's entries among the ids with one placeholder per id; repeated ids change
    // nothing.
    return db_
        .scalar(QStringLiteral("SELECT count(*) FROM triplist WHERE dive_id = ? AND id IN (") +
                    Db::places(entryIds.size()) + QLatin1Char(')'),
                values)
        .toLongLong() > 0;
}
