/*
 * Turns the address list into the export file's bytes, each address as UTF-8 followed by a comma
 * and CR LF, and writes them through FileWriting::replace.
 */
#include "customers/EmailExport.h"

#include "store/FileWriting.h"

namespace EmailExport {

QByteArray contents(const QStringList& addresses) {
    QByteArray bytes;
    for (const QString& address : addresses) {
        bytes += address.toUtf8();
        bytes += ",\r\n";
    }
    return bytes;
}

QString write(const QString& path, const QStringList& addresses) {
    return FileWriting::replace(path, contents(addresses));
}

}  // namespace EmailExport
