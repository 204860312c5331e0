/*
 * Reads logged dives and saves what the dive-logging window edits. performedDives lists one
 * person's dived dives; findTrip and firstTripWithEntries find a trip by date, time and trip type,
 * and logRows and logRow read each roster entry's details for one dive, through shared statement
 * heads and row readers. saveTripTimes writes a trip's base and site times, current and visibility
 * against the values read, through RowUpdate::write; saveDetails checks a participant's details,
 * claims the entry in a transaction and, given the row read earlier, refuses when another save
 * changed a value the user also edited.
 */
#include "dives/DiveLogStore.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>
#include <cmath>

#include "store/Db.h"

namespace {

// The statement, with the roster entry's link column as its only varying part; the column comes
// from these two constants, never from outside.
const QString kBefore = QStringLiteral(
    "SELECT d.trip_type, d.id, d.date, d.time, t.dive_number, t.max_depth, t.time_in, "
    "t.time_out, s.name, t.air_in, t.air_out "
    "FROM triplist l "
    "JOIN triplist_dive_details t ON l.id = t.triplist_id "
    "JOIN dives d ON l.dive_id = d.id "
    "LEFT JOIN dive_sites s ON s.id = CASE t.dive_number WHEN 1 THEN d.divesite1 "
    "WHEN 2 THEN d.divesite2 WHEN 3 THEN d.divesite3 WHEN 4 THEN d.divesite4 END "
    "WHERE ");
// Only dives marked as performed; dates are yyyymmdd texts, so DESC puts the latest trip first.
const QString kAfter =
    QStringLiteral(" = ? AND t.dived <> 0 ORDER BY d.date DESC, t.dive_number DESC");
const QString kCustomerColumn = QStringLiteral("l.diver_id");
const QString kStaffColumn = QStringLiteral("l.staff_id");

// A tank pressure as a number reads back: 200.0 as "200"; the columns hold single precision.
// Whole numbers, nearly all of them, take the quick way.
QString air(const RowView& r, int column) {
    if (r.isNull(column)) {
        return {};
    }
    const double value = r.real(column);
    // The 1e9 bound keeps the cast to qint64 in range. Other values take seven significant digits,
    // about what single precision holds: a stored 0.1 read back as 0.100000001 shows as "0.1".
    if (value == std::floor(value) && std::abs(value) < 1e9) {
        return QString::number(static_cast<qint64>(value));
    }
    return QString::number(value, 'g', 7);
}

}  // namespace

std::vector<LoggedDive> DiveLogStore::performedDives(Diver who, qint64 id) {
    const QString& column = who == Diver::Staff ? kStaffColumn : kCustomerColumn;
    std::vector<LoggedDive> log;
    // Only the column constant is joined into the text; the person's id is bound.
    db_.each(kBefore + column + kAfter, {Db::id(id)}, [&log](const RowView& r) {
        LoggedDive dive;
        dive.tripType = r.isNull(0) ? -1 : r.integer(0);
        dive.diveId = r.integer(1);
        dive.date = r.text(2);
        dive.time = r.text(3);
        dive.diveNumber = static_cast<int>(r.integer(4));
        dive.maxDepth = r.text(5);
        dive.timeIn = r.text(6);
        dive.timeOut = r.text(7);
        dive.site = r.text(8);
        dive.airIn = air(r, 9);
        dive.airOut = air(r, 10);
        log.push_back(std::move(dive));
    });
    return log;
}

// ---- The dive-logging window -----------------------------------------------------------------

namespace {

// A trip with its entries and the sites of its four dives; the sites come from the trip's own
// row, one LEFT JOIN per dive, so that a dive whose site is gone stays listed.
const QString kTripColumns = QStringLiteral(
    "SELECT d.id, CASE WHEN d.nodives IN (1, 2, 3, 4) THEN d.nodives ELSE 2 END, "
    "(SELECT count(*) FROM triplist l WHERE l.dive_id = d.id), "
    "s1.id, s1.name, s2.id, s2.name, s3.id, s3.name, s4.id, s4.name, "
    "d.departed_base, d.arrived_base, d.arrived1, d.departed1, d.arrived2, d.departed2, "
    "d.arrived3, d.departed3, d.arrived4, d.departed4, d.current1, d.current2, d.current3, "
    "d.current4, d.Visibility1, d.Visibility2, d.Visibility3, d.Visibility4, d.trip_type "
    "FROM dives d "
    "LEFT JOIN dive_sites s1 ON s1.id = d.divesite1 "
    "LEFT JOIN dive_sites s2 ON s2.id = d.divesite2 "
    "LEFT JOIN dive_sites s3 ON s3.id = d.divesite3 "
    "LEFT JOIN dive_sites s4 ON s4.id = d.divesite4 ");

// A rating as stored: a whole number 1 to 5; anything else is no rating.
std::optional<int> rating(const RowView& r, int column) {
    if (r.isNull(column)) {
        return std::nullopt;
    }
    bool ok = false;
    // Read as text and parsed, so "3" and "3.0" both give 3; a fraction passes and is cut by the
    // cast, 4.5 giving 4, while 0.5, 6 and any non-number give nothing.
    const double value = r.text(column).trimmed().toDouble(&ok);
    if (!ok || value < 1 || value > 5) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// Reads the kTripColumns layout: 0 id, 1 dive count (the statement turns anything outside 1–4 into
// 2), 2 entry count, 3–10 site id and name per dive, 11–12 base times, 13–20 arrived and departed
// per dive, 21–24 current, 25–28 visibility, 29 trip type.
DiveLogStore::LogTrip readTrip(const RowView& r) {
    DiveLogStore::LogTrip trip;
    trip.id = r.integer(0);
    trip.nodives = static_cast<int>(r.integer(1));
    trip.entries = r.integer(2);
    // Only the trip's first nodives dives are listed; sites set for higher dive numbers are not
    // read.
    for (int n = 1; n <= trip.nodives; ++n) {
        DiveLogStore::TripDive dive;
        dive.number = n;
        // Each dive's site takes two columns: dive 3 reads its id at 7 and its name at 8.
        const int at = 3 + (n - 1) * 2;
        // A null id means no site or a site row gone (the LEFT JOIN); the dive then keeps the
        // TripDive defaults.
        if (!r.isNull(at)) {
            dive.siteId = r.integer(at);
            dive.site = r.text(at + 1);
        }
        trip.dives.push_back(std::move(dive));
    }
    trip.departedBase = r.text(11);
    trip.arrivedBase = r.text(12);
    // Times, current and visibility are read for all four dives whatever nodives says.
    for (int i = 0; i < 4; ++i) {
        trip.arrived[i] = r.text(13 + i * 2);
        trip.departed[i] = r.text(14 + i * 2);
        trip.current[i] = rating(r, 21 + i);
        trip.visibility[i] = rating(r, 25 + i);
        // Besides the parsed rating, the stored text itself, null as a null QString, so
        // saveTripTimes compares against exactly what the column held.
        trip.currentStored[i] = r.isNull(21 + i) ? QString() : r.text(21 + i);
        trip.visibilityStored[i] = r.isNull(25 + i) ? QString() : r.text(25 + i);
    }
    return trip;
}

// Per-dive column names indexed by dive number minus one; only these constants name the columns
// saveTripTimes writes.
const char* const kArrived[4] = {"arrived1", "arrived2", "arrived3", "arrived4"};
const char* const kDeparted[4] = {"departed1", "departed2", "departed3", "departed4"};
const char* const kCurrent[4] = {"current1", "current2", "current3", "current4"};
const char* const kVisibility[4] = {"Visibility1", "Visibility2", "Visibility3", "Visibility4"};

constexpr int kDived = -1;

// A tank pressure as the single-precision column keeps it, so that an unchanged value compares
// equal to what was read back.
float asStored(double value) {
    return static_cast<float>(value);
}

}  // namespace

// Strict "hh:mm": "9:05" and "24:00" fail here although DiveFormats::minuteOfDay reads "9:05"; the
// static pattern is compiled once.
bool DiveLogStore::isTime(const QString& text) {
    static const QRegularExpression time(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    return time.match(text).hasMatch();
}

std::optional<DiveLogStore::LogTrip> DiveLogStore::findTrip(const QString& dateKey,
                                                            const QString& time, qint64 tripType) {
    // Of several trips with the same date, time and type, the one with the lowest id; nothing when
    // there is none.
    std::optional<LogTrip> found;
    db_.each(kTripColumns + QStringLiteral("WHERE d.date = ? AND d.time = ? AND d.trip_type = ? "
                                           "ORDER BY d.id LIMIT 1"),
             {dateKey, time, Db::id(tripType)},
             [&found](const RowView& r) { found = readTrip(r); });
    return found;
}

std::optional<DiveLogStore::FoundTrip> DiveLogStore::firstTripWithEntries(
    const QString& dateKey, const QString& time, const std::vector<qint64>& tripTypes) {
    // Every trip of that date and time, the first of each type first; a type's trip is the
    // first row of that type, as findTrip reads it.
    std::vector<std::pair<qint64, LogTrip>> trips;
    db_.each(kTripColumns + QStringLiteral("WHERE d.date = ? AND d.time = ? ORDER BY d.id"),
             {dateKey, time}, [&trips](const RowView& r) {
                 // Only the first row of each type is kept, a null type counting as -1, so each
                 // type stands for the same trip findTrip would pick.
                 const qint64 type = r.isNull(29) ? -1 : r.integer(29);
                 for (const auto& [known, trip] : trips) {
                     if (known == type) {
                         return;
                     }
                 }
                 trips.emplace_back(type, readTrip(r));
             });
    // The caller's order of types is the priority: with {2, 5}, a type-2 trip without entries is
    // passed over and the type-5 trip with entries is returned. A type's later trips are never
    // tried: the break leaves at its first.
    for (const qint64 type : tripTypes) {
        for (auto& [known, trip] : trips) {
            if (known == type) {
                if (trip.entries > 0) {
                    return FoundTrip{type, std::move(trip)};
                }
                break;
            }
        }
    }
    return std::nullopt;
}

namespace {

// An entry with its details of one dive (?2); of more than one details row, the first counts.
const QString kLogRow = QStringLiteral(
    "SELECT l.id, ifnull(l.name, ''), ifnull(l.\"group\", 99) AS g, "
    "ifnull(l.diver_id, -1), ifnull(l.staff_id, -1), t.id, t.dived, t.time_in, "
    "t.time_out, t.max_depth, t.air_in, t.air_out FROM triplist l "
    "LEFT JOIN triplist_dive_details t ON t.id = (SELECT min(x.id) FROM "
    "triplist_dive_details x WHERE x.triplist_id = l.id AND x.dive_number = ?2) ");

// When the entry has no details row for that dive, hasDetails and dived are false and the depth
// reads "0".
DiveLogStore::LogRow readLogRow(const RowView& r) {
    DiveLogStore::LogRow row;
    row.entryId = r.integer(0);
    row.name = r.text(1);
    row.group = static_cast<int>(r.integer(2));
    row.diverId = r.integer(3);
    row.staffId = r.integer(4);
    row.hasDetails = !r.isNull(5);
    row.dived = !r.isNull(6) && r.integer(6) != 0;
    row.timeIn = r.text(7);
    row.timeOut = r.text(8);
    // A null depth reads "0", as saveDetails stores for a dive not performed.
    row.maxDepth = r.isNull(9) ? QStringLiteral("0") : r.text(9);
    row.airIn = air(r, 10);
    row.airOut = air(r, 11);
    return row;
}

}  // namespace

std::vector<DiveLogStore::LogRow> DiveLogStore::logRows(qint64 tripId, int diveNumber) {
    std::vector<LogRow> rows;
    // Group first, a null group sorting as 99, then role, name and id; ?1 is the trip and ?2 the
    // dive number kLogRow uses.
    db_.each(kLogRow + QStringLiteral("WHERE l.dive_id = ?1 ORDER BY g, l.role COLLATE "
                                      "divize_locale, l.name COLLATE divize_locale, l.id"),
             {Db::id(tripId), diveNumber},
             [&rows](const RowView& r) { rows.push_back(readLogRow(r)); });
    return rows;
}

std::optional<DiveLogStore::LogRow> DiveLogStore::logRow(qint64 entryId, int diveNumber) {
    std::optional<LogRow> row;
    // A row comes back even when the entry has no details for that dive; nothing only when the
    // entry itself is gone.
    db_.each(kLogRow + QStringLiteral("WHERE l.id = ?1"), {Db::id(entryId), diveNumber},
             [&row](const RowView& r) { row = readLogRow(r); });
    return row;
}

bool DiveLogStore::saveTripTimes(const QString& dateKey, const QString& time, qint64 tripType,
                                 int diveNumber, const TripTimes& times) {
    if (diveNumber < 1 || diveNumber > 4) {
        return false;
    }
    Transaction transaction(db_);
    // The trip is read again inside the transaction, so the values compared are the ones stored
    // now, not those the window read.
    const std::optional<LogTrip> stored = findTrip(dateKey, time, tripType);
    if (!stored) {
        return false;
    }
    // False too when RowUpdate::write reports the write as not saved.
    const bool saved = saveTripTimes(*stored, diveNumber, times).saved();
    transaction.commit();
    return saved;
}

RowUpdate::Result DiveLogStore::saveTripTimes(const LogTrip& read, int diveNumber,
                                              const TripTimes& times) {
    if (diveNumber < 1 || diveNumber > 4) {
        return {};  // no such dive: nothing to write
    }
    const int i = diveNumber - 1;
    // Departed and arrived base are trip-wide and go along with whichever dive's four columns i
    // picks.
    const QStringList columns = {QStringLiteral("departed_base"), QStringLiteral("arrived_base"),
                                 QLatin1String(kArrived[i]),      QLatin1String(kDeparted[i]),
                                 QLatin1String(kCurrent[i]),      QLatin1String(kVisibility[i])};
    // Compared as the texts read: a value not given is left as stored.
    const QVariantList before = {read.departedBase,       read.arrivedBase,
                                 read.arrived[i],         read.departed[i],
                                 read.currentStored[i],   read.visibilityStored[i]};
    // after starts as a copy of before, so a value not given stays as read and only given values
    // can make the two lists differ.
    QVariantList after = before;
    const auto text = [&after](int at, const std::optional<QString>& edited) {
        if (edited) {
            after[at] = *edited;
        }
    };
    text(0, times.departedBase);
    text(1, times.arrivedBase);
    text(2, times.arrived);
    text(3, times.departed);
    if (times.current) {
        after[4] = *times.current;
    }
    if (times.visibility) {
        after[5] = *times.visibility;
    }
    return RowUpdate::write(db_, "dives", read.id, columns, before, after);
}

const QStringList& DiveLogStore::tripTimeCaptions() {
    // In the order of the six columns saveTripTimes writes, so index n names column n.
    static const QStringList captions = {
        QStringLiteral("Time left base"),       QStringLiteral("Time arrived back"),
        QStringLiteral("Time arrived at site"), QStringLiteral("Time departed from site"),
        QStringLiteral("Current"),              QStringLiteral("Visibility")};
    return captions;
}

DiveLogStore::DetailsCheck DiveLogStore::check(const DiveDetails& details) {
    // A dive not performed passes whatever its times say.
    if (!details.dived) {
        return DetailsCheck::Fine;
    }
    // Times come as a pair: one alone is invalid, and neither passes with nothing to compare.
    if (details.timeIn.has_value() != details.timeOut.has_value()) {
        return DetailsCheck::TimesInvalid;
    }
    if (!details.timeIn) {
        return DetailsCheck::Fine;
    }
    // Out must be strictly later: "10:05" to "10:05" fails, and a dive past midnight, "23:50" to
    // "00:20", fails too, although DiveFormats::minutes counts it as 30 minutes.
    if (!isTime(*details.timeIn) || !isTime(*details.timeOut)) {
        return DetailsCheck::TimesInvalid;
    }
    // "hh:mm" texts compare as the times they are.
    return *details.timeOut > *details.timeIn ? DetailsCheck::Fine : DetailsCheck::TimesNotAfter;
}

DiveLogStore::DetailsSaved DiveLogStore::saveDetails(qint64 entryId, int diveNumber,
                                                     const DiveDetails& details,
                                                     const LogRow* read,
                                                     RowUpdate::Result* elsewhere) {
    // Everything that needs no database is checked before the transaction opens.
    if (check(details) != DetailsCheck::Fine || diveNumber < 1 || diveNumber > 4) {
        return DetailsSaved::Refused;
    }
    if (details.maxDepth && *details.maxDepth < 0) {
        return DetailsSaved::Refused;
    }
    for (const std::optional<double>& a : {details.airIn, details.airOut}) {
        // Written as a negation so that NaN, for which every comparison is false, is refused along
        // with infinities and negatives.
        if (a && !(*a >= 0 && std::isfinite(*a))) {
            return DetailsSaved::Refused;
        }
    }
    Transaction transaction(db_);
    // Holding the entry keeps a save of the same details at another desk from coming between
    // the look below and the write.
    if (!db_.claim("triplist", entryId)) {
        return DetailsSaved::EntryGone;
    }
    // Given the row the window read, the save is checked against what was stored since; without it
    // the details are written over whatever is stored.
    if (read) {
        const std::optional<LogRow> stored = logRow(entryId, diveNumber);
        if (!stored) {
            return DetailsSaved::EntryGone;
        }
        RowUpdate::Result found;
        found.kind = RowUpdate::Result::Kind::ChangedElsewhere;
        // A value the user changed, stored now as neither what was read nor what is saved.
        const auto check = [&](int field, bool changed, const QString& now, const QString& was,
                               bool nowIsSaved) {
            if (changed && now != was && !nowIsSaved) {
                found.columns << field;
                found.storedNow << now;
            }
        };
        // An empty stored pressure never matches a saved one; both sides are cut to single
        // precision before comparing.
        const auto sameAir = [](const QString& now, const std::optional<double>& saved) {
            return saved && !now.isEmpty() && asStored(now.toDouble()) == asStored(*saved);
        };
        // Whether the dive was performed is what every other value of it rests on: saving
        // any of them over a tick changed elsewhere is a conflict too.
        const bool tick = details.dived != read->dived;
        const bool values = details.dived && (details.timeIn || details.timeOut ||
                                              details.maxDepth || details.airIn || details.airOut);
        if (!tick && !values) {
            // Nothing the user changed: a Save of what was read writes nothing.
            transaction.commit();
            return DetailsSaved::Saved;
        }
        // Fields are numbered 0 to 5: dived, time in, time out, depth, air in, air out. The tick
        // is checked whether or not the user changed it.
        check(0, true,
              stored->dived ? QStringLiteral("Yes") : QStringLiteral("No"),
              read->dived ? QStringLiteral("Yes") : QStringLiteral("No"),
              stored->dived == details.dived);
        check(1, details.timeIn.has_value(), stored->timeIn, read->timeIn,
              details.timeIn && stored->timeIn == *details.timeIn);
        check(2, details.timeOut.has_value(), stored->timeOut, read->timeOut,
              details.timeOut && stored->timeOut == *details.timeOut);
        // The depth compares as QString::number gives it: 12.0 saved reads "12".
        check(3, details.maxDepth.has_value(), stored->maxDepth, read->maxDepth,
              details.maxDepth && stored->maxDepth == QString::number(*details.maxDepth));
        check(4, details.airIn.has_value(), stored->airIn, read->airIn,
              sameAir(stored->airIn, details.airIn));
        check(5, details.airOut.has_value(), stored->airOut, read->airOut,
              sameAir(stored->airOut, details.airOut));
        // Any conflict leaves without writing and without committing.
        if (!found.columns.isEmpty()) {
            if (elsewhere) {
                *elsewhere = found;
            }
            return DetailsSaved::ChangedElsewhere;
        }
    }
    // The first details row by id, the same one kLogRow reads.
    QSqlQuery q = db_.query(QStringLiteral("SELECT id, dived, time_in, time_out, max_depth, air_in, "
                                           "air_out FROM triplist_dive_details "
                                           "WHERE triplist_id = ? AND dive_number = ? "
                                           "ORDER BY id LIMIT 1"),
                            {Db::id(entryId), diveNumber});
    qint64 rowId = -1;
    QVariantList now(6);
    if (q.next()) {
        rowId = q.value(0).toLongLong();
        for (int c = 0; c < 6; ++c) {
            now[c] = q.value(c + 1);
        }
    }
    // The query is finished before the next statement on the same connection.
    q.finish();
    // No details row yet: one is inserted with only entry and dive number, then read back so the
    // comparisons below start from what the new row holds.
    if (rowId < 0) {
        rowId = db_.insert(QStringLiteral("INSERT INTO triplist_dive_details (triplist_id, "
                                          "dive_number) VALUES (?, ?)"),
                           {Db::id(entryId), diveNumber});
        // What the new row holds now: the table's defaults.
        QSqlQuery fresh = db_.query(QStringLiteral("SELECT dived, time_in, time_out, max_depth, "
                                                   "air_in, air_out FROM triplist_dive_details "
                                                   "WHERE id = ?"),
                                    {Db::id(rowId)});
        fresh.next();
        for (int c = 0; c < 6; ++c) {
            now[c] = fresh.value(c);
        }
    }
    QStringList sets;
    QVariantList values;
    // Builds each "column = ?" and its value in step; the column names are constants.
    auto set = [&](const char* column, const QVariant& value) {
        sets << QLatin1String(column) + QStringLiteral(" = ?");
        values << value;
    };
    const int dived = details.dived ? kDived : 0;
    // Each column is written only when it is null or differs, so a save that changes nothing
    // issues no UPDATE.
    if (now[0].isNull() || now[0].toInt() != dived) {
        set("dived", dived);
    }
    if (!details.dived) {
        // A dive not performed has no depth; its times and air stay for when it is ticked again.
        if (now[3].isNull() || now[3].toString() != QStringLiteral("0")) {
            set("max_depth", 0);
        }
    } else {
        if (details.timeIn && (now[1].isNull() || now[1].toString() != *details.timeIn)) {
            set("time_in", *details.timeIn);
        }
        if (details.timeOut && (now[2].isNull() || now[2].toString() != *details.timeOut)) {
            set("time_out", *details.timeOut);
        }
        if (details.maxDepth &&
            (now[3].isNull() || now[3].toString() != QString::number(*details.maxDepth))) {
            set("max_depth", *details.maxDepth);
        }
        // Pressures compare in single precision: a saved 200.1 against a stored 200.100006 is
        // equal, so nothing is written.
        if (details.airIn &&
            (now[4].isNull() || asStored(now[4].toDouble()) != asStored(*details.airIn))) {
            set("air_in", *details.airIn);
        }
        if (details.airOut &&
            (now[5].isNull() || asStored(now[5].toDouble()) != asStored(*details.airOut))) {
            set("air_out", *details.airOut);
        }
    }
    if (!sets.isEmpty()) {
        values << Db::id(rowId);
        db_.exec(QStringLiteral("UPDATE triplist_dive_details SET ") +
                     sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id = ?"),
                 values);
    }
    // Saved also when no column needed writing.
    transaction.commit();
    return DetailsSaved::Saved;
}
