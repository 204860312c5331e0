#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The files inside a ZIP archive (an .xlsx workbook), read through its central directory:
// name -> contents. Empty when the archive cannot be read.
QMap<QString, QByteArray> zipEntries(const QString& path);
