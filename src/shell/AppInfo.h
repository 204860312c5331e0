#pragma once

#include <QString>

namespace AppInfo {

inline QString title() {
    return QStringLiteral("Tidewrangle Vevu Divize");
}
constexpr int kMajor = 1;
constexpr int kMinor = 0;
constexpr int kRevision = 3;
inline QString version() {
    return QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision);
}
inline QString databaseFileName() {
    return QStringLiteral("vevudivize.mdb");
}
inline QString tipFileName() {
    return QStringLiteral("TIPOFDAY.TXT");
}

}  // namespace AppInfo
