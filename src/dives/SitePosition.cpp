/*
 * Turns a typed GPS text into a signed latitude and longitude in three passes. plain maps
 * look-alike marks onto one degree, minute, second and minus sign each. tokens splits the text
 * into numbers, marks, hemisphere letters and separators. coordinate reads one coordinate from the
 * token list at a moving index. parse runs coordinate twice, with an optional separator between,
 * and the whole text must be used up. Whether any hemisphere letter appears anywhere decides the
 * reading of both coordinates: with letters each may have degrees, minutes and seconds; without
 * them each is a single signed number of degrees.
 */
#include "dives/SitePosition.h"

#include <QRegularExpression>
#include <cmath>
#include <vector>

namespace SitePosition {

namespace {

enum class Kind { Number, Degrees, Minutes, Seconds, Hemisphere, Separator };

// One piece of the text; only the fields that belong to its kind are set.
struct Token {
    Kind kind = Kind::Number;
    double value = 0;       // a number's value, its sign included
    bool sign = false;      // a number typed with "+" or "-"
    bool fraction = false;  // a number typed with a decimal point
    QChar hemisphere;       // 'N', 'S', 'E' or 'W'
};

// The marks as keyboards and word processors type them, made one of each.
QString plain(const QString& text) {
    QString t = text;
    // Two plain apostrophes typed for a seconds mark become one double quote, so 30'' reads as 30
    // seconds.
    t.replace(QStringLiteral("''"), QStringLiteral("\""));
    for (QChar& c : t) {
        switch (c.unicode()) {
            case 0x00BA:  // º, the ordinal mark typed for a degree sign
            case 0x02DA:  // ˚
                c = QChar(0x00B0);
                break;
            case 0x2032:  // ′
            case 0x2019:  // ’
            case 0x2018:  // ‘
            case 0x00B4:  // ´
                c = QLatin1Char('\'');
                break;
            case 0x2033:  // ″
            case 0x201C:  // “
            case 0x201D:  // ”
                c = QLatin1Char('"');
                break;
            case 0x2212:  // −
                c = QLatin1Char('-');
                break;
            default:
                break;
        }
    }
    return t;
}

// Splits the plain text into tokens. Any character it does not know gives nothing, so a stray word
// or unit rejects the whole text.
std::optional<std::vector<Token>> tokens(const QString& text) {
    std::vector<Token> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // True only for a digit inside the text, so looking one past the end gives false rather than
    // reading beyond it.
    const auto digit = [&](qsizetype at) { return at < n && text[at].isDigit(); };
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        // A sign counts only directly before a digit: "-86" is one signed number, while in "- 86"
        // the minus falls through to be rejected below.
        if (digit(i) || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && digit(i + 1))) {
            const qsizetype start = i;
            t.sign = !c.isDigit();
            i += t.sign ? 1 : 0;
            while (digit(i)) {
                ++i;
            }
            // A decimal point must be followed by a digit, so "16." gives nothing. A second point,
            // as in "1.2.3", ends the number and is then rejected as an unknown character.
            if (i < n && text[i] == QLatin1Char('.')) {
                if (!digit(i + 1)) {
                    return std::nullopt;
                }
                t.fraction = true;
                ++i;
                while (digit(i)) {
                    ++i;
                }
            }
            // The slice includes the sign, so "-86.538" becomes -86.538 here, and coordinate keeps
            // that sign on the degrees.
            t.value = text.mid(start, i - start).toDouble();
            out.push_back(t);
            continue;
        }
        // Letters are matched in either case, so "n 16.3" reads as north.
        const QChar upper = c.toUpper();
        if (upper == QLatin1Char('N') || upper == QLatin1Char('S') || upper == QLatin1Char('E') ||
            upper == QLatin1Char('W')) {
            // A letter of a word ("near", "North") is no hemisphere.
            if (i + 1 < n && text[i + 1].isLetter()) {
                return std::nullopt;
            }
            t.kind = Kind::Hemisphere;
            t.hemisphere = upper;
        } else if (c == QChar(0x00B0)) {
            t.kind = Kind::Degrees;
        } else if (c == QLatin1Char('\'')) {
            t.kind = Kind::Minutes;
        } else if (c == QLatin1Char('"')) {
            t.kind = Kind::Seconds;
        } else if (c == QLatin1Char(',') || c == QLatin1Char(';')) {
            t.kind = Kind::Separator;
        } else {
            return std::nullopt;
        }
        out.push_back(t);
        ++i;
    }
    return out;
}

// One coordinate as read, before its hemisphere letter turns it into a signed latitude or
// longitude.
struct Coordinate {
    double degrees = 0;  // unsigned unless typed with a sign
    QChar hemisphere;
};

// False past the end, so callers need no bounds check of their own.
bool at(const std::vector<Token>& t, size_t i, Kind kind) {
    return i < t.size() && t[i].kind == kind;
}

// Degrees, then minutes, then seconds, each number followed by its own mark or none; only the
// last may have a decimal part, and only the degrees a sign.
std::optional<Coordinate> coordinate(const std::vector<Token>& t, size_t& i, bool letters) {
    Coordinate c;
    bool letterBefore = false;
    // With letters, a hemisphere letter may come first ("N 16 19.5"); otherwise one must follow
    // the numbers.
    if (letters && at(t, i, Kind::Hemisphere)) {
        c.hemisphere = t[i++].hemisphere;
        letterBefore = true;
    }
    static constexpr Kind marks[] = {Kind::Degrees, Kind::Minutes, Kind::Seconds};
    std::vector<Token> parts;
    // At most three numbers. A signed number after the first ends the coordinate instead of
    // becoming its minutes.
    while (parts.size() < 3 && at(t, i, Kind::Number) && (parts.empty() || !t[i].sign)) {
        parts.push_back(t[i++]);
        if (at(t, i, Kind::Degrees) || at(t, i, Kind::Minutes) || at(t, i, Kind::Seconds)) {
            // A mark must match the number's place: the first number may carry only °, the second
            // ', the third ". So "16' 30°" gives nothing. A number without a mark still takes the
            // meaning of its place.
            if (t[i].kind != marks[parts.size() - 1]) {
                return std::nullopt;
            }
            ++i;
        }
        if (!letters) {
            break;  // without letters a coordinate is one number of degrees
        }
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    // Without a letter before the numbers, one must follow them: "16.3251 -86.538 W" fails on the
    // first coordinate.
    if (letters && !letterBefore) {
        if (!at(t, i, Kind::Hemisphere)) {
            return std::nullopt;
        }
        c.hemisphere = t[i++].hemisphere;
    }
    double scale = 1;
    for (size_t k = 0; k < parts.size(); ++k) {
        const Token& p = parts[k];
        // Rejects a decimal part before the last number ("16.5 30' N"), minutes or seconds of 60
        // or more, and any sign when letters are used, since the letter gives the sign.
        if ((p.fraction && k + 1 < parts.size()) || (k > 0 && p.value >= 60) ||
            (letters && p.sign)) {
            return std::nullopt;
        }
        // Each part is divided by 60 more than the one before: 16° 19' 30.36" gives 16 + 19/60 +
        // 30.36/3600 = 16.3251.
        c.degrees += (k == 0 ? p.value : std::abs(p.value)) / scale;
        scale *= 60;
    }
    return c;
}

}  // namespace

std::optional<Position> parse(const QString& text) {
    const QString t = plain(text);
    // "16,3251" is a decimal comma, not two numbers: which it is cannot be told.
    static const QRegularExpression decimalComma(QStringLiteral(R"((^|[^\d.])\d+,\d)"));
    // "16,86" matches and is refused. "16.3251,86.538" does not match, because the digits before
    // its comma follow a decimal point.
    if (decimalComma.match(t).hasMatch()) {
        return std::nullopt;
    }
    const std::optional<std::vector<Token>> read = tokens(t);
    if (!read) {
        return std::nullopt;
    }
    const std::vector<Token>& all = *read;
    // One hemisphere letter anywhere switches both coordinates to the lettered reading. So "16.3
    // N, -86.5" fails: the second coordinate has a sign and no letter.
    bool letters = false;
    for (const Token& token : all) {
        letters = letters || token.kind == Kind::Hemisphere;
    }
    size_t i = 0;
    const std::optional<Coordinate> first = coordinate(all, i, letters);
    if (!first) {
        return std::nullopt;
    }
    // The separator is optional, so "16.3251 -86.538" reads the same as "16.3251, -86.538".
    if (at(all, i, Kind::Separator)) {
        ++i;
    }
    const std::optional<Coordinate> second = coordinate(all, i, letters);
    // Tokens left after the second coordinate, such as a third number or a trailing comma, reject
    // the text.
    if (!second || i != all.size()) {
        return std::nullopt;
    }
    Position p;
    if (letters) {
        const auto northSouth = [](QChar h) {
            return h == QLatin1Char('N') || h == QLatin1Char('S');
        };
        // Two N/S letters, or two E/W letters, give nothing. Otherwise the N/S coordinate is the
        // latitude, whichever came first.
        if (northSouth(first->hemisphere) == northSouth(second->hemisphere)) {
            return std::nullopt;
        }
        const Coordinate& lat = northSouth(first->hemisphere) ? *first : *second;
        const Coordinate& lon = northSouth(first->hemisphere) ? *second : *first;
        // S and W make the value negative: 86° 32.28' W becomes -86.538.
        p.latitude = lat.hemisphere == QLatin1Char('S') ? -lat.degrees : lat.degrees;
        p.longitude = lon.hemisphere == QLatin1Char('W') ? -lon.degrees : lon.degrees;
    } else {
        p.latitude = first->degrees;
        p.longitude = second->degrees;
    }
    // The range is checked after signs are applied: "95, 10" gives nothing, and so does "91 N 10
    // E".
    if (std::abs(p.latitude) > 90 || std::abs(p.longitude) > 180) {
        return std::nullopt;
    }
    return p;
}

}  // namespace SitePosition
