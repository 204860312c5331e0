#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class Db;

// A person's logged dives as a UDDF 3.2.3 document, the open format that divers' own log
// programs import. Units are SI: metres, seconds, pascal; gas fractions 0 to 1.
namespace UddfExport {

enum class Whose { Customer, Staff };

struct Options {
    bool imperial = false;  // depths were logged in feet and air in psi (else metres and bar)
    QDateTime now;          // when the file is written (the generator's date)
    QString version;        // the program's version
};

// A place as GPS text reads it: "-8.2739, 115.5945", "8°16'26\"S 115°35'40\"E",
// "8 16.43 S 115 35.67 E". Nothing for text that is no position ("near the jetty").
struct Position {
    double latitude = 0;
    double longitude = 0;
};
std::optional<Position> parseGps(const QString& text);

struct Result {
    QByteArray document;
    int dives = 0;
};

// Reads the person's performed dives (those of the dive log) with their trips, sites, gas mixes
// and buddies, and writes the document. No dives: an empty result (a UDDF log needs one dive).
// Database failures throw DbError.
Result write(Db& db, Whose whose, qint64 personId, const Options& options);

}  // namespace UddfExport
