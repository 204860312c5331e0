/*
 * Reads a ZIP archive wholly into memory and walks its central directory. For each entry it takes
 * the name, method, sizes and local header offset, then copies stored entries as they are and
 * inflates the others. A missing file, a missing end record or a directory entry without its
 * signature gives an empty map.
 */
#include "ZipEntries.h"

#include <zlib.h>
#include <QFile>

namespace {

// Reads `bytes` bytes little-endian. For bytes 34 12 at `at` and bytes 2, the loop takes 12 first,
// then shifts in 34, giving 0x1234.
quint32 le(const QByteArray& b, qsizetype at, int bytes) {
    quint32 value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<quint8>(b[at + i]);
    }
    return value;
}

// A negative window size asks zlib for raw deflate data with no header. The output is sized to the
// directory's stated size and filled in one call, and anything short of a complete stream gives an
// empty array.
QByteArray inflateRaw(const QByteArray& in, qsizetype size) {
    QByteArray out(size, '\0');
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        return {};
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return result == Z_STREAM_END ? out : QByteArray();
}

}  // namespace

QMap<QString, QByteArray> zipEntries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray zip = file.readAll();
    // The last end-of-central-directory signature in the file. The 22-byte check keeps the reads
    // of the entry count and the directory offset inside the array.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size()) {
        return {};
    }
    const quint32 count = le(zip, end + 10, 2);
    qsizetype at = le(zip, end + 16, 4);
    QMap<QString, QByteArray> entries;
    for (quint32 i = 0; i < count; ++i) {
        // Each directory entry must start with its signature and have its 46-byte fixed part
        // inside the array.
        if (at + 46 > zip.size() || le(zip, at, 4) != 0x02014b50) {
            return {};
        }
        const quint32 method = le(zip, at + 10, 2);
        const quint32 packed = le(zip, at + 20, 4);
        const quint32 size = le(zip, at + 24, 4);
        const quint32 nameLength = le(zip, at + 28, 2);
        const quint32 extra = le(zip, at + 30, 2);
        const quint32 comment = le(zip, at + 32, 2);
        const quint32 local = le(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        // The local header carries its own name and extra lengths, so the data offset uses those.
        // Local 0 with a 9-byte name and no extra gives data at 39.
        const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        const QByteArray stored = zip.mid(data, packed);
        entries.insert(name, method == 0 ? stored : inflateRaw(stored, size));
        at += 46 + nameLength + extra + comment;
    }
    return entries;
}
