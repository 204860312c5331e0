/*
 * Parses vCard text from a QIODevice a chunk at a time. fill and ensure keep a byte buffer with a
 * read position, start looks once for a byte-order mark, and piece cuts physical lines out of the
 * buffer in UTF-8 or UTF-16. readLine builds one capped physical line from pieces, skipRest reads
 * away what did not fit, and continues peeks at the next line for folding. next unfolds logical
 * lines, skips photo-like properties without keeping their bytes, tracks BEGIN/END depth and a
 * byte count per card, and fills a VCard from the properties at depth one. Once an error is
 * stored, every later call of next returns Error.
 */
#include "platform/VCardReader.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

#include "platform/CsvReader.h"

namespace {


// A logical line split into its name, parameters and raw value.
struct Property {
    QByteArray name;  // upper case, group removed
    // Lower-case type names, gathered from TYPE, from bare 2.1 parameters and from PREF.
    QStringList types;
    // Empty unless a CHARSET parameter names one.
    QByteArray charset;
    bool quotedPrintable = false;
    // Set by a BASE64 or B encoding, or by a binary or URI VALUE on a photo-like name; next
    // ignores such properties.
    bool binary = false;
    QByteArray value;
};

// A case-insensitive match of the whole text, so "b" matches "B" but not "BASE64".
bool is(QByteArrayView text, const char* word) {
    return text.compare(QByteArrayView(word), Qt::CaseInsensitive) == 0;
}

// One parameter of a property (";TYPE=WORK", ";QUOTED-PRINTABLE", ";CHARSET=UTF-8").
void readParameter(Property& p, QByteArrayView param) {
    // A parameter without "=" keeps an empty key and its whole text as the value, which is how
    // 2.1's bare parameters such as ;WORK arrive.
    QByteArrayView key;
    QByteArrayView raw = param;
    if (const qsizetype eq = param.indexOf('='); eq >= 0) {
        key = param.first(eq).trimmed();
        raw = param.sliced(eq + 1).trimmed();
    }
    // Quotes around a value (4.0's TYPE="voice,home") are no part of it.
    QByteArray unquoted;
    if (raw.contains('"')) {
        unquoted = raw.toByteArray();
        unquoted.replace('"', QByteArray());
        raw = unquoted;
    }
    const QByteArrayView value = raw;
    if (is(key, "CHARSET")) {
        p.charset = value.toByteArray();
    } else if (is(key, "ENCODING") || key.isEmpty()) {
        if (is(value, "QUOTED-PRINTABLE")) {
            p.quotedPrintable = true;
        } else if (is(value, "BASE64") || is(value, "B")) {
            p.binary = true;
        } else if (key.isEmpty()) {
            p.types << QString::fromLatin1(value).toLower();  // 2.1: a bare type
        }
    } else if (is(key, "TYPE")) {
        // Splits the list at commas, trimming and lowering each type: "WORK, Voice" gives work and
        // voice.
        qsizetype from = 0;
        for (;;) {
            const qsizetype comma = value.indexOf(',', from);
            const QByteArrayView t =
                value.sliced(from, (comma < 0 ? value.size() : comma) - from).trimmed();
            p.types << QString::fromLatin1(t).toLower();
            if (comma < 0) {
                break;
            }
            from = comma + 1;
        }
    } else if (is(key, "PREF")) {
        p.types << QStringLiteral("pref");
    } else if (is(key, "VALUE") && (is(value, "BINARY") || is(value, "URI")) &&
               (p.name == "PHOTO" || p.name == "LOGO" || p.name == "SOUND" ||
                p.name == "KEY")) {
        p.binary = true;
    }
}

// Where the value starts: at the first colon that is not inside a quoted parameter; -1 while
// the line has none. A line that grows is looked at from where the last look ended.
class ColonFinder {
public:
    // Scans from from_ to the next colon, flipping quoted_ at each quote before it; a colon met
    // while quoted is stepped over and the scan goes on. Example: in X;P="a:b":v the second colon
    // is found.
    qsizetype find(QByteArrayView line) {
        while (from_ < line.size()) {
            const qsizetype colon = line.indexOf(':', from_);
            const QByteArrayView before = line.first(colon < 0 ? line.size() : colon);
            for (qsizetype quote = before.indexOf('"', from_); quote >= 0;
                 quote = before.indexOf('"', quote + 1)) {
                quoted_ = !quoted_;
            }
            // from_ moves to the colon or the line's end, so quotes already counted are not
            // counted again when find is called on the same line grown longer.
            from_ = before.size();
            if (colon < 0) {
                return -1;
            }
            if (!quoted_) {
                return colon;
            }
            ++from_;  // a colon inside quotes
        }
        return -1;
    }

private:
    qsizetype from_ = 0;
    bool quoted_ = false;
};

// The name and parameters before the colon, split at the semicolons outside quotes. Views
// spare a copy of every piece.
Property parseHead(QByteArrayView head) {
    Property p;
    qsizetype start = 0;
    bool first = true;
    bool quoted = false;
    // Runs one step past the end so that the last part goes through the same code as the parts
    // that end at a semicolon.
    for (qsizetype i = 0; i <= head.size(); ++i) {
        if (i < head.size()) {
            if (head[i] == '"') {
                quoted = !quoted;
            }
            if (head[i] != ';' || quoted) {
                continue;
            }
        }
        const QByteArrayView part = head.sliced(start, i - start).trimmed();
        start = i + 1;
        if (first) {
            first = false;
            QByteArrayView name = part;
            // A group prefix is dropped at the last dot, so item1.TEL leaves TEL.
            if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0) {
                name = name.sliced(dot + 1);  // a group's prefix
            }
            p.name = name.toByteArray().toUpper();
            continue;
        }
        readParameter(p, part);
    }
    return p;
}

// A line with no unquoted colon gives an empty Property, whose empty name next skips.
Property parse(const QByteArray& line) {
    const qsizetype colon = ColonFinder().find(line);
    if (colon < 0) {
        return {};
    }
    Property p = parseHead(QByteArrayView(line).first(colon));
    p.value = line.mid(colon + 1);
    return p;
}

// Values that are pictures, sounds or keys: no part of an address book, and the bulk of a
// phone's export.
bool skippedName(const QByteArray& name) {
    return name == "PHOTO" || name == "LOGO" || name == "SOUND" || name == "KEY";
}

// Returns -1 for anything that is not a hexadecimal digit, in either case.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// "=" and two hexadecimal digits is a byte; anything else after "=" (a sign, a blank) is taken
// as it stands.
QByteArray fromQuotedPrintable(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An "=" with fewer than two bytes after it is kept as it is. Example: "A=3Db" becomes
        // "A=b", while "x=" at the end stays "x=".
        if (c == '=' && i + 2 < text.size()) {
            const int high = hexDigit(text[i + 1]);
            const int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString decodeText(const QByteArray& bytes, const QByteArray& charset) {
    // A character set that QStringDecoder knows wins; an unknown name falls through to the guess
    // below.
    if (!charset.isEmpty()) {
        QStringDecoder named(charset.constData());
        if (named.isValid()) {
            return named(bytes);
        }
    }
    // Nearly every value is plain ASCII: no decoder needed.
    bool ascii = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return QString::fromLatin1(bytes);
    }
    // Stateless, so each value is decoded on its own; bytes that are not valid UTF-8 go to
    // fromWindows1252 instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        return fromWindows1252(bytes);
    }
    return text;
}

// Undoes the escapes of 3.0 and 4.0 values.
QString unescape(const QString& text) {
    // Text without a backslash is returned as it is, sparing the copy.
    if (!text.contains(QLatin1Char('\\'))) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash takes the next character: \n or \N becomes CR LF, and any other, such as \;
        // or \\, stands for itself. A lone backslash at the end is kept.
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
    // Without escapes a plain split is enough: "Doe;John;;;" gives five parts, the last three
    // empty.
    if (!text.contains(QLatin1Char('\\'))) {
        return text.split(QLatin1Char(';'));
    }
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape pair is copied whole so that an escaped semicolon does not split; unescape
        // then undoes it inside the part.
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

// The device is held by reference and must outlive the reader.
VCardReader::VCardReader(QIODevice& input) : input_(input) {}

VCardReader::~VCardReader() = default;

// Drops the consumed bytes before appending, so the buffer holds the unread rest plus one chunk;
// any view that piece handed out is no longer valid after this.
bool VCardReader::fill() {
    if (end_) {
        return false;
    }
    if (position_ > 0) {
        buffer_.remove(0, position_);
        position_ = 0;
    }
    const QByteArray chunk = input_.read(readingChunkSize(input_));
    // An empty read is taken as the end, and end_ then stops every later read.
    if (chunk.isEmpty()) {
        end_ = true;
        return false;
    }
    buffer_ += chunk;
    return true;
}

// Reads chunks until at least bytes unread bytes are buffered; false when the input ends first.
bool VCardReader::ensure(qsizetype bytes) {
    while (buffer_.size() - position_ < bytes) {
        if (!fill()) {
            return false;
        }
    }
    return true;
}

void VCardReader::start() {
    // Runs once, before the first line: a UTF-8 mark is skipped, and a UTF-16 mark switches piece
    // and continues to two-byte units in its byte order. Without a mark the bytes are taken as
    // they come.
    if (started_) {
        return;
    }
    started_ = true;
    // A false result does no harm here, since startsWith on a shorter head simply fails.
    ensure(3);
    const QByteArrayView head = QByteArrayView(buffer_).sliced(position_);
    if (head.startsWith("\xEF\xBB\xBF")) {
        position_ += 3;
    } else if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        utf16_ = true;
        utf16le_ = head.startsWith("\xFF\xFE");
        position_ += 2;
    }
}

// Returns what is buffered up to the next line feed, so a line longer than the buffer comes in
// several pieces with end false, and readLine joins them.
bool VCardReader::piece(QByteArrayView& raw, bool& end) {
    end = false;
    if (!utf16_) {
        if (!ensure(1)) {
            return false;
        }
        const char* from = buffer_.constData() + position_;
        const qsizetype available = buffer_.size() - position_;
        const auto* lineFeed = static_cast<const char*>(
            std::memchr(from, '\n', static_cast<size_t>(available)));
        // Without a line feed the whole unread rest is the piece, and the line feed is looked for
        // in the next chunk.
        const qsizetype size = lineFeed ? lineFeed - from : available;
        end = lineFeed != nullptr;
        raw = QByteArrayView(from, size);
        position_ += end ? size + 1 : size;
        return true;
    }
    if (!ensure(2)) {
        position_ = buffer_.size();  // half a character at the very end
        return false;
    }
    const char* from = buffer_.constData() + position_;
    // Only whole two-byte units are scanned; an odd last byte waits for the next chunk.
    const qsizetype pairs = (buffer_.size() - position_) & ~qsizetype(1);
    qsizetype size = pairs;
    for (qsizetype i = 0; i < pairs; i += 2) {
        // A line feed unit is 0A 00 in little-endian order and 00 0A in big-endian order.
        if (utf16le_ ? (from[i] == '\n' && from[i + 1] == 0)
                     : (from[i] == 0 && from[i + 1] == '\n')) {
            size = i;
            end = true;
            break;
        }
    }
    raw = QByteArrayView(from, size);
    position_ += end ? size + 2 : size;
    return true;
}

bool VCardReader::holdsNul(QByteArrayView raw) const {
    if (!utf16_) {
        return std::memchr(raw.data(), '\0', static_cast<size_t>(raw.size())) != nullptr;
    }
    // In UTF-16 only a unit whose two bytes are both zero counts, since every ASCII unit holds a
    // zero byte.
    for (qsizetype i = 0; i + 1 < raw.size(); i += 2) {
        if (raw[i] == 0 && raw[i + 1] == 0) {
            return true;
        }
    }
    return false;
}

bool VCardReader::readLine(Line& line, qsizetype room) {
    start();
    line.bytes.truncate(0);  // keeps its room for the next line
    line.whole = true;
    line.text = true;
    room = std::max<qsizetype>(room, 0);
    // UTF-16 is read on as UTF-8 (the separators are then single bytes); it takes two bytes for
    // a character that may take one as UTF-8.
    QByteArray units;
    QByteArray& kept = utf16_ ? units : line.bytes;
    const qsizetype keptRoom = utf16_ ? 2 * room : room;
    QByteArrayView raw;
    bool read = false;
    bool end = false;
    // Joins pieces until the line feed; the room stays the same across pieces, and kept grows
    // against it.
    while (!end && piece(raw, end)) {
        read = true;
        if (holdsNul(raw)) {
            line.text = false;
        }
        // Keeps only what fits in the room. The first piece that overflows marks the line cut, and
        // unfinished_ records whether its line feed is still unread, so skipRest knows to go on.
        // Example: room 4 and a piece "ABCDEF" keep "ABCD", with whole false.
        const qsizetype keep = std::min(raw.size(), keptRoom - kept.size());
        kept.append(raw.data(), keep);
        if (keep < raw.size()) {
            line.whole = false;
            unfinished_ = !end;
            break;
        }
    }
    // No piece at all means the input is at its end.
    if (!read) {
        return false;
    }
    if (utf16_) {
        QStringDecoder decoder(utf16le_ ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        // The UTF-16 units are decoded and re-encoded as UTF-8, then cut to room again, because
        // the UTF-8 form can be longer than room.
        line.bytes = QString(decoder(units)).toUtf8();
        if (line.bytes.size() > room) {
            line.bytes.truncate(room);
            line.whole = false;
        }
    }
    // Only a whole line loses its CR, so CR LF and LF endings read alike.
    if (line.whole && line.bytes.endsWith('\r')) {
        line.bytes.chop(1);
    }
    // Every physical line is numbered, from 1, including skipped and continued ones, so messages
    // point to lines of the file.
    line.number = ++line_;
    return true;
}

bool VCardReader::skipRest() {
    bool text = true;
    QByteArrayView raw;
    bool end = false;
    // Goes on only while readLine left a line unfinished, consuming pieces up to and including its
    // line feed, checking each for NUL and keeping none.
    while (unfinished_ && !end && piece(raw, end)) {
        if (holdsNul(raw)) {
            text = false;
        }
    }
    unfinished_ = false;
    return text;
}

bool VCardReader::continues() {
    // Peeks at the next byte or unit without consuming it; in UTF-16 a unit whose high byte is not
    // zero is never a blank.
    if (!ensure(utf16_ ? 2 : 1)) {
        return false;
    }
    const char* next = buffer_.constData() + position_;
    char c = next[0];
    if (utf16_) {
        if (next[utf16le_ ? 1 : 0] != 0) {
            return false;
        }
        c = next[utf16le_ ? 0 : 1];
    }
    return c == ' ' || c == '\t';
}

VCardReader::Result VCardReader::fail(const QString& why) {
    error_ = why;
    return Result::Error;
}

VCardReader::Result VCardReader::next(VCard& card) {
    // Each call clears card and reads on until a top-level END:VCARD, the end of the input or an
    // error.
    card = VCard();
    if (!error_.isEmpty()) {
        return Result::Error;
    }
    // depth counts the BEGIN:VCARD lines still open; cardBytes sums the unfolded lengths of the
    // counted lines of the outer card.
    int depth = 0;
    qsizetype cardBytes = 0;
    // 2.1 writes some base64 values as lines of their own, not folded, up to an empty line.
    bool afterSkipped = false;
    const auto notText = [this](qint64 number) {
        return fail(QStringLiteral("This is not a contacts file: it holds bytes that are no text "
                                   "(line %1).")
                        .arg(number));
    };
    const auto tooLong = [this] {
        return fail(QStringLiteral("The card that begins on line %1 is longer than %2 MB.")
                        .arg(cardLine_)
                        .arg(kMaxCardBytes / (1024 * 1024)));
    };
    Line line;
    Line more;
    // Each physical line gets room for a whole card, so a first line longer than that is already
    // reported cut.
    while (readLine(line, kMaxCardBytes)) {
        const qint64 number = line.number;
        if (!line.text) {
            return notText(number);
        }
        QByteArray& text = line.bytes;
        bool over = !line.whole;
        // What the head says decides how the line goes on; a head folded before its colon is
        // looked at again as it grows.
        ColonFinder colonFinder;
        qsizetype colon = colonFinder.find(text);
        Property head;
        bool skipped = false;
        const auto lookAtHead = [&] {
            if (colon >= 0) {
                head = parseHead(QByteArrayView(text).first(colon));
                skipped = skippedName(head.name);
            } else {
                // Until a colon appears, a non-empty line right after a skipped property is taken
                // as more of that property's 2.1 base64 data.
                skipped = afterSkipped && !text.isEmpty();
            }
        };
        lookAtHead();
        // Only lines inside a card that are not skipped count towards the limit.
        const auto counted = [&] { return depth > 0 && !skipped; };
        // A cut line inside a card is over the limit on its own, because its room was the whole
        // limit.
        if (counted() && (over || cardBytes + text.size() > kMaxCardBytes)) {
            return tooLong();
        }
        // The rest of a cut line is read away first, so the next readLine starts on a new physical
        // line.
        if (over && !skipRest()) {
            return notText(number);
        }
        for (;;) {
            // A quoted-printable value goes on after a line that ends in "=" (a soft line
            // break), whatever the next line starts with; any other line goes on after a line
            // that starts with a blank (folding).
            const bool softBreak = head.quotedPrintable && !skipped && !over && text.endsWith('=');
            if (!softBreak && !continues()) {
                break;
            }
            // A skipped or cut line gets room 0: the continuation is still consumed, through
            // skipRest, but none of it is kept.
            const qsizetype limit = counted() ? kMaxCardBytes - cardBytes : kMaxCardBytes;
            // One byte more: the "=" or the blank that goes.
            const qsizetype room = skipped || over ? 0 : limit - text.size() + 1;
            if (!readLine(more, room)) {
                break;
            }
            if (!more.text) {
                return notText(more.number);
            }
            if (skipped || over) {
                if (!skipRest()) {
                    return notText(more.number);
                }
                continue;
            }
            // A soft break drops the trailing "=", and a fold drops the one leading blank.
            // Example: "NOTE:ab" and " cd" unfold to "NOTE:abcd".
            if (softBreak) {
                text.chop(1);
                text += more.bytes;
            } else {
                text += QByteArrayView(more.bytes).sliced(std::min<qsizetype>(1, more.bytes.size()));
            }
            over = !more.whole;
            // A head still without a colon is searched on from where the last search stopped, and
            // the name is judged again once the colon appears.
            if (colon < 0) {
                colon = colonFinder.find(text);
                lookAtHead();
            }
            if (counted() && (over || cardBytes + text.size() > kMaxCardBytes)) {
                return tooLong();
            }
            if (over && !skipRest()) {
                return notText(more.number);
            }
        }
        // Remembers a skipped property so that the bare lines following it count as its data.
        afterSkipped = skipped;
        if (skipped) {
            continue;
        }
        Property p = parse(text);
        // Only the card's bounds need their value compared; every other line is spared the copy.
        const bool bound = p.name == "BEGIN" || p.name == "END";
        // Trimmed and upper-cased, so "BEGIN: vcard " opens a card.
        const QByteArray value = bound ? p.value.trimmed().toUpper() : QByteArray();
        if (p.name == "BEGIN" && value == "VCARD") {
            // Only the outermost BEGIN sets cardLine_ and restarts the count.
            if (depth == 0) {
                cardLine_ = number;
                cardBytes = 0;
            }
            ++depth;
        }
        // The BEGIN line counts towards its own card, and so does the END line of the card, before
        // the card is returned.
        if (depth > 0) {
            cardBytes += text.size();
        }
        if (p.name == "BEGIN" && value == "VCARD") {
            continue;
        }
        if (p.name == "END" && value == "VCARD") {
            // An END without an open BEGIN is ignored.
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
        // Quoted-printable is undone on the bytes before the charset decode, since its escapes
        // stand for bytes in that charset.
        QByteArray raw = p.quotedPrintable ? fromQuotedPrintable(p.value) : p.value;
        const QString decoded = decodeText(raw, p.charset);
        // FN, N, ORG and NOTE are overwritten by a later line, while TEL, EMAIL and ADR collect
        // every occurrence.
        if (p.name == "FN") {
            card.formattedName = unescape(decoded).trimmed();
        } else if (p.name == "N") {
            card.name = components(decoded);
        } else if (p.name == "ORG") {
            card.organization = components(decoded);
        } else if (p.name == "TEL") {
            QString telephone = unescape(decoded).trimmed();
            // A 4.0 URI value loses its scheme, so "tel:12345" gives "12345".
            if (telephone.startsWith(QStringLiteral("tel:"), Qt::CaseInsensitive)) {
                telephone = telephone.mid(4);
            }
            card.telephones.push_back({p.types, telephone});
        } else if (p.name == "EMAIL") {
            card.emails.push_back({p.types, unescape(decoded).trimmed()});
        } else if (p.name == "ADR") {
            card.addresses.push_back({p.types, components(decoded)});
        } else if (p.name == "NOTE") {
            card.note = unescape(decoded);
        }
    }
    // Input that ends inside a card is an error; the cards completed before it were already
    // returned.
    if (depth > 0) {
        return fail(
            QStringLiteral("The card that begins on line %1 has no end.").arg(cardLine_));
    }
    return Result::End;
}

// Reads a whole byte array through an in-memory device. Cards read before an error are still
// returned, and the error text goes to error only when a pointer is given.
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
