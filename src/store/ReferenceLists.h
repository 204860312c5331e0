#pragma once

#include <QStringList>

class Db;

// The lists that come with the database file and that every feature reads.
namespace ReferenceLists {

// Every country name, in table order.
QStringList countries(Db& db);

}  // namespace ReferenceLists
