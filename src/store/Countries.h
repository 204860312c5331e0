#pragma once

#include <QStringList>

namespace Countries {

// The names of the world's countries and territories, from Qt's locale data, sorted for people
// to pick from. Regions and groupings ("World", "Europe", ...) are left out.
QStringList names();

}  // namespace Countries
