#pragma once

#include <QString>
#include <QStringList>

namespace EmailExport {

// The export file's text: each address followed by "," and CR LF, nothing before the first
// line and nothing after the last line break.
QByteArray contents(const QStringList& addresses);

// Writes the addresses to `path`, replacing a file that is there. The new file is written
// beside it and renamed into place, so a failure leaves the old file as it was. Gives an empty
// text on success, else what went wrong.
QString write(const QString& path, const QStringList& addresses);

}  // namespace EmailExport
