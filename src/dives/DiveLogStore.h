#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "store/RowUpdate.h"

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

    // ---- The dive-logging window -------------------------------------------------------

    // One dive of a trip as the dive list offers it.
    struct TripDive {
        int number = 1;      // 1 to 4
        qint64 siteId = -1;  // -1: the trip names no site for it, or one no longer stored
        QString site;        // the site's name; empty when siteId is -1
    };
    // A trip (one row of dives) with what is logged for the trip as a whole.
    struct LogTrip {
        qint64 id = -1;
        // 1 to 4; any other stored value (none, a text, 7) reads as 2.
        int nodives = 2;
        // The roster entries of the trip.
        qint64 entries = 0;
        // The dives 1 to nodives with their sites.
        std::vector<TripDive> dives;
        QString departedBase;  // as stored
        QString arrivedBase;
        std::array<QString, 4> arrived;
        std::array<QString, 4> departed;
        // The ratings 1 to 5 of each dive; nothing when none (or no number) is stored.
        std::array<std::optional<int>, 4> current;
        std::array<std::optional<int>, 4> visibility;
        // The ratings as stored, which a save compares with ("" for none).
        std::array<QString, 4> currentStored;
        std::array<QString, 4> visibilityStored;
    };
    // The trip of that date key, time and trip type (the first row that matches), read with its
    // sites and its number of entries in one statement.
    std::optional<LogTrip> findTrip(const QString& dateKey, const QString& time, qint64 tripType);
    // The search of the window: of the trip types in the order given, the first whose trip on
    // that date and time has at least one roster entry, with that trip; one statement for all
    // the types. Nothing when none has.
    struct FoundTrip {
        qint64 tripType = -1;
        LogTrip trip;
    };
    std::optional<FoundTrip> firstTripWithEntries(const QString& dateKey, const QString& time,
                                                  const std::vector<qint64>& tripTypes);

    // One roster entry with what it logged for one dive, as the log list shows it.
    struct LogRow {
        qint64 entryId = -1;
        QString name;
        int group = 99;  // 99: no group
        qint64 diverId = -1;
        qint64 staffId = -1;
        bool hasDetails = false;
        bool dived = false;
        QString timeIn;    // as stored
        QString timeOut;
        QString maxDepth;  // as stored; "0" when none
        // The tank pressures as numbers read back ("200" for 200.0); empty when none is stored.
        QString airIn;
        QString airOut;
    };
    // The trip's entries by group, role and name, each with its details of that dive: one
    // statement.
    std::vector<LogRow> logRows(qint64 tripId, int diveNumber);
    // One entry's row as logRows reads it; nothing when the entry is gone.
    std::optional<LogRow> logRow(qint64 entryId, int diveNumber);

    // What the trip-level boxes of one dive hold to be saved. A value not given is left as
    // stored; a rating is written only when given.
    struct TripTimes {
        std::optional<QString> departedBase;
        std::optional<QString> arrivedBase;
        std::optional<QString> arrived;
        std::optional<QString> departed;
        std::optional<int> current;
        std::optional<int> visibility;
    };
    // Writes the trip's times and the ratings of dive `diveNumber` (1 to 4) where they differ
    // from what is stored. False when the trip is no longer stored (nothing is written).
    bool saveTripTimes(const QString& dateKey, const QString& time, qint64 tripType,
                       int diveNumber, const TripTimes& times);
    // The same for the trip as the window read it (`read`), not over a time or rating another
    // desk changed since; a trip gone is Gone.
    RowUpdate::Result saveTripTimes(const LogTrip& read, int diveNumber, const TripTimes& times);
    // The window's caption of each value `saveTripTimes` writes, in its order.
    static const QStringList& tripTimeCaptions();

    // What the edit row of the log list holds to be saved for one entry and dive. A value not
    // given is left as stored.
    struct DiveDetails {
        bool dived = false;
        // Both or neither: valid times "hh:mm", the time out later than the time in.
        std::optional<QString> timeIn;
        std::optional<QString> timeOut;
        std::optional<int> maxDepth;
        std::optional<double> airIn;
        std::optional<double> airOut;
    };
    enum class DetailsCheck { Fine, TimesNotAfter, TimesInvalid };
    // The rules for a dive's details: times valid and in order when given; a dive not performed
    // needs none of them.
    static DetailsCheck check(const DiveDetails& details);
    // Whether a text is a time of day as the boxes take it: "hh:mm", 00:00 to 23:59.
    static bool isTime(const QString& text);
    enum class DetailsSaved { Saved, Refused, EntryGone, ChangedElsewhere };
    // Saves one entry's details of a dive after checking them (a refused one writes nothing):
    // performed, with what is given; not performed, a depth of 0 and the rest kept. The row is
    // added when there is none; only the columns that differ are written.
    //
    // With `read` (the entry's row as the window read it), a value the user changed is saved
    // only while it is still stored as read (or already as saved): when another desk changed one
    // of them to something else, nothing is written and `elsewhere` names them, in the order
    // performed, time in, time out, depth, air in, air out, with what is stored now.
    DetailsSaved saveDetails(qint64 entryId, int diveNumber, const DiveDetails& details,
                             const LogRow* read = nullptr,
                             RowUpdate::Result* elsewhere = nullptr);

private:
    Db& db_;
};
