#pragma once

#include <QString>
#include <vector>

class Db;

// One logged dive, as the dive logs of a customer or a staff member list it.
struct LoggedDive {
    qint64 diveId = -1;
    QString date;  // the trip's date key, yyyymmdd
    int diveNumber = 0;
    QString time;  // "AM", "PM", "Night"
    QString site;  // empty when the trip has no site for that dive
    QString timeIn;
    QString timeOut;
    QString maxDepth;  // as typed
    qint64 tripType = -1;
};

// The dives a person was logged on, read in one statement: the site of each dive comes from the
// trip's site column for that dive number, so a dive number without a site column gives an
// empty site rather than a failure.
namespace DiveLog {

// Whose roster entries are read: a customer's (triplist.diver_id) or a staff member's
// (triplist.staff_id).
enum class Diver { Customer, Staff };

// Dived dives, latest trip first, then by dive number down. Database failures throw DbError.
std::vector<LoggedDive> read(Db& db, Diver who, qint64 id);

}  // namespace DiveLog
