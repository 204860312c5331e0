/*
 * Builds the diary rows of one day from database reads: overdue lends and hires, items due for
 * service, the day's notes and the day's trips, each turned into DiaryEntry rows whose texts come
 * from DiaryFormats. entries() joins the parts in the order of DiaryEntry::Kind (overdue, notes,
 * service, trips). overdueEntries, serviceEntries and tripsEntry can also be called alone, so a
 * caller can re-read just one part. Every query binds its day as a parameter; only the table and
 * column names in overdue() are pasted into the SQL text.
 */
#include "office/DiaryStore.h"

#include "office/DiaryFormats.h"
#include "office/NoteStore.h"
#include "store/Dates.h"
#include "store/Db.h"

namespace {

// Wraps a long as qlonglong so that the bound parameter is a 64-bit integer, whatever size long
// has on the platform.
QVariant number(long value) {
    return QVariant::fromValue(static_cast<qlonglong>(value));
}

// The dives columns that name the sites of dives 1 to 4, in dive order.
constexpr int kMostDives = 4;
// A trip whose number of dives was stored outside 1 to 4 (older rosters kept it as typed) is
// read as a trip of two dives, as the roster reads it.
constexpr int kUsualDives = 2;

// Parses the trimmed text, so " 3 " gives 3. Anything not a whole number from 1 to 4, such as "5",
// "x" or an empty string, gives 2. The result sets how many site columns trips() reads.
int numberOfDives(const QString& stored) {
    bool ok = false;
    const int n = stored.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= kMostDives ? n : kUsualDives;
}

// Indexed by the slot the trips query computes: 0 is AM, 1 is PM, 2 is Night. This order must
// match the CASE in that query.
const char* const kTimes[] = {"AM", "PM", "Night"};

}  // namespace

// SQL keeps only open rows (enddate = -1) of items not deleted that went out before `day`, oldest
// first. The callback then measures overdue days in calendar days and drops rows still within
// their agreed days.
std::vector<OverdueItem> DiaryStore::overdue(const QString& table, const QString& personColumn,
                                             const QDate& day) {
    // `table` and `personColumn` come from the two constant pairs of the callers only.
    std::vector<OverdueItem> items;
    db_.each(QStringLiteral("SELECT t.type, s.model, s.shop_id, l.") + personColumn +
                 QStringLiteral(", l.date, l.days FROM ") + table +
                 QStringLiteral(" l JOIN Equipment_Stock s ON l.equipment_stock_id = s.id "
                                "JOIN Equipment_type t ON t.id = s.equipment_type "
                                "WHERE l.date < ? AND s.deleted = 0 AND l.enddate = -1 "
                                "ORDER BY l.date, l.id"),
             {number(Dates::dateNumber(day))}, [&](const RowView& r) {
                 // Column 4 is l.date, a date number. It is kept in item.date for the row's date
                 // cell and turned into a QDate to count days.
                 const long started = static_cast<long>(r.integer(4));
                 const QDate start = Dates::fromDateNumber(started);
                 if (!start.isValid()) {
                     // A start that is no date cannot be overdue by any count of days; the
                     // rest of the diary still shows.
                     return;
                 }
                 OverdueItem item;
                 item.days = r.text(5);
                 // Example: a row out on 1 March with days "7", looked at on 10 March, gives 9 - 7
                 // = 2 days overdue. If days reads "abc", wholeDays gives 0, so the result is 9.
                 item.overdueDays =
                     static_cast<int>(start.daysTo(day)) - DiaryFormats::wholeDays(item.days);
                 // On the last agreed day or before it, the result is 0 or less. A 7-day lend from
                 // 1 March looked at on 8 March gives 7 - 7 = 0, so it is not listed.
                 if (item.overdueDays <= 0) {
                     return;
                 }
                 item.type = r.text(0);
                 item.model = r.text(1);
                 item.shopId = r.text(2);
                 item.person = r.text(3);
                 item.date = started;
                 items.push_back(std::move(item));
             });
    return items;
}

std::vector<OverdueItem> DiaryStore::overdueLends(const QDate& day) {
    return overdue(QStringLiteral("Equipment_lend"), QStringLiteral("lendto"), day);
}

std::vector<OverdueItem> DiaryStore::overdueHires(const QDate& day) {
    return overdue(QStringLiteral("Equipment_hire"), QStringLiteral("hireto"), day);
}

std::vector<ServiceItem> DiaryStore::dueForService(const QDate& day) {
    std::vector<ServiceItem> items;
    // A service_due of 0 means no date is set. The query does not filter deleted items, and the
    // rows are ordered by type id, then item id.
    db_.each(
        QStringLiteral("SELECT t.type, s.model, s.shop_id, s.service_due "
                       "FROM Equipment_type t JOIN Equipment_Stock s "
                       "ON t.id = s.equipment_type "
                       "WHERE s.service_due <= ? AND s.service_due <> 0 "
                       "ORDER BY s.equipment_type, s.id"),
        {number(Dates::dateNumber(day))}, [&items](const RowView& r) {
            items.push_back({r.text(0), r.text(1), r.text(2), static_cast<long>(r.integer(3))});
        });
    return items;
}

std::vector<DiaryTrip> DiaryStore::trips(const QDate& day) {
    // One statement for the day: the first trip of each type and time, its roster counted in
    // one grouped pass over the day's entries, and its four sites.
    std::vector<DiaryTrip> trips;
    // The inner join on the counted triplist drops trips with nobody on the roster. The WHERE
    // keeps only the three known times. Among several dives rows of the same date, time and trip
    // type, only the lowest id is kept. The parameter ?1 is bound once and used twice.
    db_.each(
        QStringLiteral(
            "SELECT t.type, CASE WHEN d.time = 'AM' THEN 0 WHEN d.time = 'PM' THEN 1 ELSE 2 END "
            "AS slot, n.participants, d.nodives, "
            "s1.id, s1.name, s2.id, s2.name, s3.id, s3.name, s4.id, s4.name "
            "FROM dives d "
            "JOIN trip_types t ON t.id = d.trip_type "
            "JOIN (SELECT dive_id, count(*) AS participants FROM triplist "
            "      WHERE dive_id IN (SELECT id FROM dives WHERE date = ?1) GROUP BY dive_id) n "
            "  ON n.dive_id = d.id "
            "LEFT JOIN dive_sites s1 ON s1.id = d.divesite1 "
            "LEFT JOIN dive_sites s2 ON s2.id = d.divesite2 "
            "LEFT JOIN dive_sites s3 ON s3.id = d.divesite3 "
            "LEFT JOIN dive_sites s4 ON s4.id = d.divesite4 "
            "WHERE d.date = ?1 AND (d.time = 'AM' OR d.time = 'PM' OR d.time = 'Night') "
            "  AND d.id = (SELECT min(f.id) FROM dives f WHERE f.date = d.date "
            "              AND f.time = d.time AND f.trip_type = d.trip_type) "
            "ORDER BY t.listorder, t.id, slot"),
        {Dates::dateKey(day)}, [&trips](const RowView& r) {
            DiaryTrip trip;
            trip.tripType = r.text(0);
            // The WHERE lets only AM, PM and Night through, so the slot is always 0, 1 or 2 and
            // stays inside kTimes.
            trip.time = QLatin1String(kTimes[r.integer(1)]);
            trip.participants = static_cast<int>(r.integer(2));
            // Only the first `dives` site pairs are read. For example, nodives "3" reads s1 to s3,
            // and s4 is ignored even when it is set.
            const int dives = numberOfDives(r.text(3));
            for (int j = 0; j < dives; ++j) {
                // A site that no longer exists is left out.
                if (!r.isNull(4 + 2 * j)) {
                    trip.sites.push_back(r.text(5 + 2 * j));
                }
            }
            trips.push_back(std::move(trip));
        });
    return trips;
}

std::vector<DiaryEntry> DiaryStore::overdueEntries(const QDate& day, const QDate& today) {
    std::vector<DiaryEntry> rows;
    // No overdue rows for a day after today, even if the lends would already have run out by then.
    if (day > today) {
        return rows;
    }
    // Lends first (false), then hires (true). overdueBody is passed the same flag to choose its
    // wording.
    for (bool hire : {false, true}) {
        for (const OverdueItem& item : hire ? overdueHires(day) : overdueLends(day)) {
            DiaryEntry e;
            e.kind = DiaryEntry::Kind::Overdue;
            // The date cell of an overdue row shows the day the item went out, not the day looked
            // at.
            e.date = item.date;
            e.subject = DiaryFormats::overdueSubject(item);
            e.body = DiaryFormats::overdueBody(item, hire);
            e.urgent = true;
            rows.push_back(std::move(e));
        }
    }
    return rows;
}

std::vector<DiaryEntry> DiaryStore::serviceEntries(const QDate& day) {
    std::vector<DiaryEntry> rows;
    const std::vector<ServiceItem> service = dueForService(day);
    // All due items share one row. With none due, the vector comes back empty rather than holding
    // an empty row.
    if (!service.empty()) {
        DiaryEntry e;
        e.kind = DiaryEntry::Kind::Service;
        e.date = Dates::dateNumber(day);
        e.subject = QStringLiteral("Equipment due for service");
        e.body = DiaryFormats::serviceBody(service);
        rows.push_back(std::move(e));
    }
    return rows;
}

// Always one row, even on a day with no trips. tripsBody then supplies the text for an empty list.
DiaryEntry DiaryStore::tripsEntry(const QDate& day) {
    const std::vector<DiaryTrip> dayTrips = trips(day);
    DiaryEntry e;
    e.kind = DiaryEntry::Kind::Trips;
    e.date = Dates::dateNumber(day);
    e.subject = DiaryFormats::tripsSubject(static_cast<int>(dayTrips.size()));
    e.body = DiaryFormats::tripsBody(dayTrips);
    return e;
}

std::vector<DiaryEntry> DiaryStore::entries(const QDate& day, const QDate& today) {
    std::vector<DiaryEntry> rows = overdueEntries(day, today);
    // Notes go in between the overdue rows and the service row. Their texts are moved out of the
    // temporary Note objects rather than copied.
    for (Note& note : NoteStore(db_).ofDay(Dates::dateNumber(day))) {
        DiaryEntry e;
        e.kind = DiaryEntry::Kind::Note;
        e.date = note.date;
        e.subject = std::move(note.subject);
        e.body = std::move(note.text);
        e.urgent = note.urgent;
        e.noteId = note.id;
        rows.push_back(std::move(e));
    }
    for (DiaryEntry& e : serviceEntries(day)) {
        rows.push_back(std::move(e));
    }
    // The trips row always comes last.
    rows.push_back(tripsEntry(day));
    return rows;
}
