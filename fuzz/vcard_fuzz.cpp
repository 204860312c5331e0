// Fuzzes the contacts-card reader: whatever the bytes, it must not crash and must end; and every
// card it reads, written back as a folded 3.0 card, must read back the same.
#include <cstddef>
#include <cstdint>

#include "platform/VCardReader.h"

namespace {

QString escaped(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char(';'), QStringLiteral("\\;"));
    text.replace(QLatin1Char(','), QStringLiteral("\\,"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    return text;
}

// A property line folded every 20 bytes, as long cards are written.
QByteArray folded(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); i += 20) {
        if (i > 0) {
            out += "\r\n ";
        }
        out += bytes.mid(i, 20);
    }
    return out + "\r\n";
}

// Text a card can carry on one line; unpaired halves of UTF-16 do not survive UTF-8.
bool plain(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0) {
            return false;
        }
    }
    return QString::fromUtf8(text.toUtf8()) == text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    const std::vector<VCard> cards = VCardReader::readAll(bytes, &error);
    for (const VCard& card : cards) {
        // Only what a folded card can carry exactly is compared.
        if (!plain(card.formattedName) || card.formattedName.startsWith(QLatin1Char(' ')) ||
            card.formattedName != card.formattedName.trimmed()) {
            continue;
        }
        const QByteArray again = "BEGIN:VCARD\r\nVERSION:3.0\r\n" +
                                 folded(QStringLiteral("FN:") + escaped(card.formattedName)) +
                                 "END:VCARD\r\n";
        // Escaped, a name takes more room; one that no longer fits the card's limit would be
        // refused, rightly.
        if (again.size() > VCardReader::kMaxCardBytes) {
            continue;
        }
        const std::vector<VCard> read = VCardReader::readAll(again);
        if (read.size() != 1 || read[0].formattedName != card.formattedName) {
            __builtin_trap();
        }
    }
    return 0;
}
