#pragma once

#include <QString>
#include <optional>

// A dive site's position read from the text typed into the site's GPS box.
namespace SitePosition {

// Degrees: north and east positive.
struct Position {
    double latitude = 0;
    double longitude = 0;
};

// Reads the ways a position is usually written:
//   "16.3251, -86.538"            two signed decimal degrees, latitude first
//   "N 16.3251 W 86.5380"         a hemisphere letter before or after each number
//   "16.3251 N, 86.5380 W"
//   "16° 19.506' N 86° 32.28' W"  degrees and decimal minutes, the marks optional
//   "16°19'30.4\"N 86°32'16.8\"W" degrees, minutes and seconds
// With letters, one must be N or S and the other E or W, in either order. Nothing for a text
// that is none of these or that could be read more than one way ("16,3251", a sign and a letter
// together, minutes without letters), nor for a latitude beyond 90, a longitude beyond 180, or
// minutes or seconds of 60 or more.
std::optional<Position> parse(const QString& text);

}  // namespace SitePosition
