#pragma once

#include <QString>

#include "Version.h"

namespace AppInfo {

inline QString title() {
    return QStringLiteral("Tidewrangle Vevu Divize");
}
constexpr int kMajor = DIVIZE_VERSION_MAJOR;
constexpr int kMinor = DIVIZE_VERSION_MINOR;
constexpr int kRevision = DIVIZE_VERSION_PATCH;
// "1.0.3": the About window's form.
inline QString version() {
    return QStringLiteral("%1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision);
}
// "1.03": the splash screen's form, minor and revision run together.
inline QString shortVersion() {
    return QStringLiteral("%1.%2%3").arg(kMajor).arg(kMinor).arg(kRevision);
}
inline QString databaseFileName() {
    return QStringLiteral("vevudivize.mdb");
}
inline QString tipFileName() {
    return QStringLiteral("TIPOFDAY.TXT");
}
// The tip file: beside the program first, then in the share folder of an installed program.
QString tipFile(const QString& programFolder);
// The launcher's file name without ".desktop"; the desktop matches windows to it.
inline QString desktopFileName() {
    return QStringLiteral(DIVIZE_APP_ID);
}
// Names the running application: its name (which places its settings), its version and the
// launcher its windows belong to.
void identify();

}  // namespace AppInfo
