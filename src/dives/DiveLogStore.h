#pragma once

#include <QString>
#include <vector>

class Db;

// One logged dive, as the dive logs of a customer or a staff member list it and print it.
struct LoggedDive {
    qint64 diveId = -1;
    QString date;  // the trip's date key, yyyymmdd
    int diveNumber = 0;
    QString time;  // "AM", "PM", "Night"
    QString site;  // empty when the trip has no site for that dive
    QString timeIn;
    QString timeOut;
    QString maxDepth;  // as typed
    // The tank pressures as numbers read back ("200" for 200.0); empty when none is stored.
    QString airIn;
    QString airOut;
    qint64 tripType = -1;
};

// The logged dives of the school: who dived which dive of which trip, with times, depth and air.
// Database failures throw DbError.
class DiveLogStore {
public:
    explicit DiveLogStore(Db& db) : db_(db) {}

    // Whose roster entries are read: a customer's (triplist.diver_id) or a staff member's
    // (triplist.staff_id).
    enum class Diver { Customer, Staff };

    // The dives the person performed, latest trip first, then by dive number down, in one
    // statement: the site of each dive comes from the trip's site column for that dive number,
    // so a dive number without a site column gives an empty site rather than a failure.
    std::vector<LoggedDive> performedDives(Diver who, qint64 id);

private:
    Db& db_;
};
