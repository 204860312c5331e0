#pragma once

#include <QString>
#include <optional>

// How logged dives read in lists and printouts.
namespace DiveFormats {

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
