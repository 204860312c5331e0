#pragma once

#include <QStringList>

namespace Countries {

// The names of the world's countries and territories in their common English short form, from
// the ISO 3166-1 list that Debian's iso-codes package keeps (read at build time), sorted for
// people to pick from.
QStringList names();

}  // namespace Countries
