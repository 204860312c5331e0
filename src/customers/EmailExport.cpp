#include "customers/EmailExport.h"

#include <QSaveFile>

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    const QByteArray bytes = contents(addresses);
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

}  // namespace EmailExport
