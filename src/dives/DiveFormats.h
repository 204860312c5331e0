#pragma once

#include <QString>
#include <optional>

// How logged dives read in lists and printouts.
namespace DiveFormats {

// A stored time of day ("10:05", "9:05" or "9:5", blanks around allowed) in minutes since
// midnight; nothing for anything else ("25:70", "  :  ", "1005"). Read by hand: logs of
// thousands of dives read two times a row, and a date-time parser per cell is the slow part.
std::optional<int> minuteOfDay(const QString& stored);
// A stored time as "hh:mm"; nothing when it is no time.
std::optional<QString> time(const QString& stored);
// "45 mins" from two masked times ("10:05", "10:50"); "0 mins" when either is not a time. A dive
// that ends after midnight counts on into the next day.
QString duration(const QString& timeIn, const QString& timeOut);
// The minutes from time in to time out, as duration() counts them; nothing when either is not
// a time.
std::optional<int> minutes(const QString& timeIn, const QString& timeOut);
// A buddy group as lists and printouts show it: "none" for no group (99), any other number as
// stored.
QString group(int group);
// A depth as the lists show it: the number as stored and " m" or " ft".
QString depth(const QString& maxDepth, bool imperial);

}  // namespace DiveFormats
