#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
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

// A dived dive the document cannot hold: every dive of a UDDF log must give its date and time
// in, its duration and its greatest depth, and a made-up value would pass for a logged one.
struct LeftOut {
    QString date;  // the trip's date key as stored
    int number = 0;
};

struct Result {
    QByteArray document;
    int dives = 0;
    std::vector<LeftOut> leftOut;  // in the order of the log
};

// Reads the person's performed dives (those of the dive log) with their trips, sites, gas mixes
// and buddies, and writes the document: a day's trips in the order they were dived, each trip's
// dives by number. A value not logged is left out, and so is the element that must carry it
// (no tank without its start pressure). No dive to write: an empty document (a UDDF log needs
// one dive). Database failures throw DbError.
Result write(Db& db, Whose whose, qint64 personId, const Options& options);

}  // namespace UddfExport
