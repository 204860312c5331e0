#pragma once

#include <QString>
#include <optional>
#include <vector>

class Db;

// One mixed-gas tank of a trip with the name of the person it is filled for; the percentages
// as numbers read back ("32" for 32.0).
struct TripGasMix {
    QString name;
    QString o2;
    QString n2;
    QString he;
};

// One mixed-gas tank of a roster entry as stored.
struct GasMix {
    qint64 id = -1;
    double o2 = 0;
    double n2 = 0;
    double he = 0;
};

// The mixed-gas tanks of the roster entries (table triplist_gasmixes). Database failures throw
// DbError.
class GasMixStore {
public:
    explicit GasMixStore(Db& db) : db_(db) {}

    // Every mix of the trip, by the person's name (the user's locale order) and the oxygen
    // share, in one statement.
    std::vector<TripGasMix> tripMixes(qint64 diveId);

    // The entry's mixes in the order they were added.
    std::vector<GasMix> entryMixes(qint64 entryId);
    // Adds a tank of that mix for the entry on the trip; nothing when the entry is no longer
    // stored. Gives the new row's id.
    std::optional<qint64> add(qint64 entryId, qint64 diveId, double o2, double n2, double he);
    // False when the row was no longer stored.
    bool remove(qint64 mixId);

    // What is wrong with a mix, checked in this order: each share from 0 to 100, then the three
    // adding up to 100 once rounded to a whole number.
    enum class Problem { None, O2, N2, He, Sum };
    static Problem check(double o2, double n2, double he);
    // A percentage as the list shows it and as its box reads back: "32", "20.5".
    static QString percent(double value);

private:
    Db& db_;
};
