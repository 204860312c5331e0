#pragma once

#include <QString>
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

// The mixed-gas tanks of the roster entries (table triplist_gasmixes). Database failures throw
// DbError.
class GasMixStore {
public:
    explicit GasMixStore(Db& db) : db_(db) {}

    // Every mix of the trip, by the person's name (the user's locale order) and the oxygen
    // share, in one statement.
    std::vector<TripGasMix> tripMixes(qint64 diveId);

private:
    Db& db_;
};
