// Fuzzes the comma-separated reader: whatever the bytes, it must not crash, must end, and the
// records it reads, written back with the usual quoting, must read back the same.
#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "platform/CsvReader.h"

namespace {

QByteArray quoted(const QList<QStringList>& records) {
    QByteArray out;
    for (const QStringList& record : records) {
        QStringList cells;
        for (QString cell : record) {
            cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            cells << QLatin1Char('"') + cell + QLatin1Char('"');
        }
        out += cells.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const QList<QStringList> records = CsvReader::readAll(bytes, &error);
    if (!error.isEmpty()) {
        return 0;
    }
    // Unpaired halves of UTF-16 do not survive a trip through UTF-8; such text is no address.
    for (const QStringList& record : records) {
        for (const QString& cell : record) {
            if (QString::fromUtf8(cell.toUtf8()) != cell) {
                return 0;
            }
        }
    }
    // Written back, a record takes more room (quotes, UTF-8 for Windows-1252 or UTF-16); one
    // that no longer fits the reader's limit would be refused, rightly.
    for (const QStringList& record : records) {
        if (quoted({record}).size() >= CsvReader::kMaxRecordBytes) {
            return 0;
        }
    }
    QString again;
    if (CsvReader::readAll(quoted(records), &again) != records || !again.isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
