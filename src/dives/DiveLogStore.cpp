#include "dives/DiveLogStore.h"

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
const QString kAfter =
    QStringLiteral(" = ? AND t.dived = -1 ORDER BY d.date DESC, t.dive_number DESC");
const QString kCustomerColumn = QStringLiteral("l.diver_id");
const QString kStaffColumn = QStringLiteral("l.staff_id");

// A tank pressure as a number reads back: 200.0 as "200"; the columns hold single precision.
QString air(const RowView& r, int column) {
    return r.isNull(column) ? QString() : QString::number(r.real(column), 'g', 7);
}

}  // namespace

std::vector<LoggedDive> DiveLogStore::performedDives(Diver who, qint64 id) {
    const QString& column = who == Diver::Staff ? kStaffColumn : kCustomerColumn;
    std::vector<LoggedDive> log;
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
