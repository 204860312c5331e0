#include "platform/VCardReader.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>

#include "platform/CsvReader.h"

namespace {

constexpr qint64 kChunk = 64 * 1024;

// A logical line split into its name, parameters and raw value.
struct Property {
    QByteArray name;  // upper case, group removed
    QStringList types;
    QByteArray charset;
    bool quotedPrintable = false;
    bool binary = false;
    QByteArray value;
};

QList<QByteArray> splitOutsideQuotes(const QByteArray& text, char separator) {
    QList<QByteArray> parts;
    QByteArray part;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        }
        if (c == separator && !quoted) {
            parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    parts << part;
    return parts;
}

Property parse(const QByteArray& line) {
    Property p;
    // The value starts after the first colon that is not inside a quoted parameter.
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon < 0) {
        return p;
    }
    p.value = line.mid(colon + 1);
    const QList<QByteArray> head = splitOutsideQuotes(line.left(colon), ';');
    QByteArray name = head.first().trimmed().toUpper();
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) {
        name = name.mid(dot + 1);
    }
    p.name = name;
    for (qsizetype i = 1; i < head.size(); ++i) {
        QByteArray param = head[i].trimmed();
        QByteArray key;
        QByteArray value;
        if (const qsizetype eq = param.indexOf('='); eq >= 0) {
            key = param.left(eq).trimmed().toUpper();
            value = param.mid(eq + 1).trimmed();
        } else {
            value = param;  // 2.1: a bare type or encoding
        }
        value.replace('"', QByteArray());
        const QByteArray upper = value.toUpper();
        if (key == "CHARSET") {
            p.charset = value;
        } else if (key == "ENCODING" || key.isEmpty()) {
            if (upper == "QUOTED-PRINTABLE") {
                p.quotedPrintable = true;
            } else if (upper == "BASE64" || upper == "B") {
                p.binary = true;
            } else if (key.isEmpty()) {
                p.types << QString::fromLatin1(value).toLower();
            }
        } else if (key == "TYPE") {
            for (const QByteArray& t : value.split(',')) {
                p.types << QString::fromLatin1(t.trimmed()).toLower();
            }
        } else if (key == "PREF") {
            p.types << QStringLiteral("pref");
        } else if (key == "VALUE" && (upper == "BINARY" || upper == "URI") &&
                   (p.name == "PHOTO" || p.name == "LOGO" || p.name == "SOUND" ||
                    p.name == "KEY")) {
            p.binary = true;
        }
    }
    return p;
}

QByteArray fromQuotedPrintable(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=' && i + 2 < text.size()) {
            bool ok = false;
            const int byte = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += static_cast<char>(byte);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString decodeText(const QByteArray& bytes, const QByteArray& charset) {
    if (!charset.isEmpty()) {
        QStringDecoder named(charset.constData());
        if (named.isValid()) {
            return named(bytes);
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        return fromWindows1252(bytes);
    }
    return text;
}

// Undoes the escapes of 3.0 and 4.0 values.
QString unescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar n = text[++i];
            if (n == QLatin1Char('n') || n == QLatin1Char('N')) {
                out += QStringLiteral("\r\n");
            } else {
                out += n;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// The parts of a structured value (N, ADR, ORG), split at semicolons that are not escaped.
QStringList components(const QString& text) {
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            part += text[i];
            part += text[++i];
            continue;
        }
        if (text[i] == QLatin1Char(';')) {
            parts << unescape(part);
            part.clear();
            continue;
        }
        part += text[i];
    }
    parts << unescape(part);
    return parts;
}

}  // namespace

VCardReader::VCardReader(QIODevice& input) : input_(input) {}

VCardReader::~VCardReader() = default;

bool VCardReader::readLine(QByteArray& line, qint64& number) {
    if (hasPending_) {
        line = pending_;
        number = pendingLine_;
        hasPending_ = false;
        return true;
    }
    if (!started_) {
        started_ = true;
        const QByteArray head = input_.peek(3);
        if (head.startsWith("\xEF\xBB\xBF")) {
            input_.read(3);
        } else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
            utf16_ = true;
            utf16le_ = head.startsWith("\xFF\xFE");
            input_.read(2);
        }
    }
    if (input_.atEnd()) {
        return false;
    }
    if (utf16_) {
        // Two bytes at a time up to a line feed, read on as UTF-8.
        QByteArray units;
        while (!input_.atEnd() && units.size() < kMaxCardBytes) {
            const QByteArray unit = input_.read(2);
            if (unit.size() < 2) {
                break;
            }
            const bool lineFeed = utf16le_ ? (unit[0] == '\n' && unit[1] == 0)
                                           : (unit[1] == '\n' && unit[0] == 0);
            if (lineFeed) {
                break;
            }
            units += unit;
        }
        QStringDecoder decoder(utf16le_ ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        line = QString(decoder(units)).toUtf8();
    } else {
        // In pieces, so that a short line costs little and a line without end stops at the
        // card's limit (which then refuses the card).
        line.clear();
        char piece[4096];
        while (line.size() <= kMaxCardBytes) {
            const qint64 n = input_.readLine(piece, sizeof piece);
            if (n <= 0) {
                break;
            }
            line.append(piece, n);
            if (line.endsWith('\n')) {
                line.chop(1);
                break;
            }
        }
    }
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    number = ++line_;
    return true;
}

VCardReader::Result VCardReader::next(VCard& card) {
    card = VCard();
    if (!error_.isEmpty()) {
        return Result::Error;
    }
    int depth = 0;
    qsizetype cardBytes = 0;
    QByteArray line;
    qint64 number = 0;
    while (readLine(line, number)) {
        if (line.contains('\0')) {
            error_ = QStringLiteral("This is not a contacts file: it holds bytes that are no text "
                                    "(line %1).")
                         .arg(number);
            return Result::Error;
        }
        // Unfolding: a line that starts with a blank continues the one before.
        QByteArray next;
        qint64 nextNumber = 0;
        while (readLine(next, nextNumber)) {
            if (!next.isEmpty() && (next[0] == ' ' || next[0] == '\t')) {
                line += next.mid(1);
                continue;
            }
            pending_ = next;
            pendingLine_ = nextNumber;
            hasPending_ = true;
            break;
        }
        Property p = parse(line);
        // Quoted-printable values go on after a line that ends in "=" (a soft line break).
        while (p.quotedPrintable && p.value.endsWith('=')) {
            QByteArray more;
            qint64 moreNumber = 0;
            if (!readLine(more, moreNumber)) {
                break;
            }
            p.value.chop(1);
            p.value += more;
            line += more;
        }
        cardBytes += line.size();
        if (depth > 0 && cardBytes > kMaxCardBytes) {
            error_ = QStringLiteral("The card that begins on line %1 is longer than %2 MB.")
                         .arg(cardLine_)
                         .arg(kMaxCardBytes / (1024 * 1024));
            return Result::Error;
        }
        const QByteArray value = p.value.trimmed().toUpper();
        if (p.name == "BEGIN" && value == "VCARD") {
            if (depth == 0) {
                cardLine_ = number;
                cardBytes = line.size();
            }
            ++depth;
            continue;
        }
        if (p.name == "END" && value == "VCARD") {
            if (depth == 0) {
                continue;
            }
            if (--depth == 0) {
                return Result::Card;
            }
            continue;
        }
        // Outside a card, or inside a card nested in this one: nothing of ours.
        if (depth != 1 || p.name.isEmpty() || p.binary) {
            continue;
        }
        QByteArray raw = p.quotedPrintable ? fromQuotedPrintable(p.value) : p.value;
        const QString text = decodeText(raw, p.charset);
        if (p.name == "FN") {
            card.formattedName = unescape(text).trimmed();
        } else if (p.name == "N") {
            card.name = components(text);
        } else if (p.name == "ORG") {
            card.organization = components(text);
        } else if (p.name == "TEL") {
            QString telephone = unescape(text).trimmed();
            if (telephone.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive)) {
                telephone = telephone.mid(4);
            }
            card.telephones.push_back({p.types, telephone});
        } else if (p.name == "EMAIL") {
            card.emails.push_back({p.types, unescape(text).trimmed()});
        } else if (p.name == "ADR") {
            card.addresses.push_back({p.types, components(text)});
        } else if (p.name == "NOTE") {
            card.note = unescape(text);
        }
    }
    if (depth > 0) {
        error_ = QStringLiteral("The card that begins on line %1 has no end.").arg(cardLine_);
        return Result::Error;
    }
    return Result::End;
}

std::vector<VCard> VCardReader::readAll(const QByteArray& bytes, QString* error) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    VCardReader reader(buffer);
    std::vector<VCard> cards;
    VCard card;
    for (;;) {
        const Result r = reader.next(card);
        if (r == Result::Card) {
            cards.push_back(card);
            continue;
        }
        if (r == Result::Error && error) {
            *error = reader.error();
        }
        break;
    }
    return cards;
}
