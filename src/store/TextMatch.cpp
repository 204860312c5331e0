/*
 * Folds text for searching and for duplicate checks, and plugs those folds into SQLite. searchKey
 * decomposes the text, drops accent marks, spells out letters that have no decomposition, and
 * folds case. caseKey folds case and keeps accents. divize_contains takes a byte-only path for
 * ASCII text, which spares a QString for each row. The collation turns SQLite's byte ranges back
 * into QStrings and orders them with a heap copy of collator().
 */
#include "store/TextMatch.h"

#include <sqlite3.h>
#include <QCollator>
#include <QLocale>
#include <cstring>

namespace TextMatch {

namespace {

// Every byte of 0x80 or more belongs to a multi-byte UTF-8 sequence, so the text passes only when
// all its characters are plain ASCII.
bool isAscii(const char* bytes, int size) {
    for (int i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            return false;
        }
    }
    return true;
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letters that a clerk reads as a plain letter but that have no decomposition of their own.
QString plainLetters(QChar c) {
    switch (c.unicode()) {
        case 0x00DF:  // ß
        case 0x1E9E:  // ẞ
            return QStringLiteral("ss");
        case 0x0131:  // dotless ı
            return QStringLiteral("i");
        case 0x00D8:  // Ø
        case 0x00F8:
            return QStringLiteral("o");
        case 0x00C6:  // Æ
        case 0x00E6:
            return QStringLiteral("ae");
        case 0x0152:  // Œ
        case 0x0153:
            return QStringLiteral("oe");
        case 0x0110:  // Đ
        case 0x0111:
            return QStringLiteral("d");
        case 0x0141:  // Ł
        case 0x0142:
            return QStringLiteral("l");
        case 0x00DE:  // Þ
        case 0x00FE:
            return QStringLiteral("th");
        default:
            return {};
    }
}

}  // namespace

QString searchKey(const QString& text) {
    // Compatibility decomposition splits an accented letter into its base letter and marks:
    // "Müller" becomes "Mu", a combining diaeresis, then "ller".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing) {
            continue;
        }
        // These letters survive decomposition whole, so they are spelled out here: "Straße" ends
        // as "strasse".
        const QString plain = plainLetters(c);
        if (!plain.isEmpty()) {
            key += plain;
        } else {
            key += c;
        }
    }
    return key.toCaseFolded();
}

QString caseKey(const QString& text) {
    QString folded = text.toCaseFolded();
    // Both forms of sharp s become "ss", so "Straße" and "STRASSE" get the same key.
    folded.replace(QChar(0x00DF), QStringLiteral("ss"));
    folded.replace(QChar(0x1E9E), QStringLiteral("ss"));
    // Composing at the end gives a precomposed "é" and an "e" followed by a combining acute the
    // same key, so accents count but their encoding does not.
    return folded.normalized(QString::NormalizationForm_C);
}

QCollator collator() {
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QCollator c(locale);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    // Digit runs compare by value: "Trip 2" sorts before "Trip 10".
    c.setNumericMode(true);
    return c;
}

bool contains(const QString& text, const QString& part) {
    return searchKey(text).contains(searchKey(part));
}

namespace {

// The folded form of `text` for searching, as UTF-8. ASCII text, nearly every name in a school's
// list, is only lowered; anything else goes through the full fold.
QByteArray foldedUtf8(const char* bytes, int size) {
    // For ASCII, lowering gives the same bytes searchKey would, because decomposition leaves ASCII
    // unchanged and no plain letter applies.
    if (isAscii(bytes, size)) {
        QByteArray out(bytes, size);
        for (char& c : out) {
            c = lowerAscii(c);
        }
        return out;
    }
    return searchKey(QString::fromUtf8(bytes, size)).toUtf8();
}

// `text` must be ASCII and `part` already folded; text bytes are lowered as they are compared, so
// "Muller" contains "ull" at position 1.
bool asciiContainsFolded(const char* text, int size, const QByteArray& part) {
    const int n = static_cast<int>(part.size());
    if (n == 0) {
        return true;
    }
    const char first = part[0];
    for (int i = 0; i + n <= size; ++i) {
        if (lowerAscii(text[i]) != first) {
            continue;
        }
        int j = 1;
        while (j < n && lowerAscii(text[i + j]) == part[j]) {
            ++j;
        }
        if (j == n) {
            return true;
        }
    }
    return false;
}

void deleteBytes(void* p) {
    delete static_cast<QByteArray*>(p);
}

void containsFunction(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    // The part is the same for every row of a statement: folded once.
    auto* part = static_cast<QByteArray*>(sqlite3_get_auxdata(context, 1));
    // SQLite keeps the folded part only while argument 1 is constant for the statement; otherwise
    // this finds nothing and the part is folded again for this row.
    if (!part) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(args[1]));
        const int size = sqlite3_value_bytes(args[1]);
        // A Null part has no text and folds to an empty part, which every non-Null text contains.
        part = new QByteArray(bytes ? foldedUtf8(bytes, size) : QByteArray());
        sqlite3_set_auxdata(context, 1, part, deleteBytes);
        // Fetched again because SQLite runs deleteBytes at once when it cannot keep the value; a
        // null result then means memory ran out.
        part = static_cast<QByteArray*>(sqlite3_get_auxdata(context, 1));
        if (!part) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const int size = sqlite3_value_bytes(args[0]);
    if (!text) {
        sqlite3_result_int(context, 0);
        return;
    }
    bool found = false;
    // Non-ASCII text is folded in full and searched byte for byte, which matches whole characters
    // because both sides are valid UTF-8.
    if (isAscii(text, size)) {
        found = asciiContainsFolded(text, size, *part);
    } else {
        found = foldedUtf8(text, size).contains(*part);
    }
    sqlite3_result_int(context, found ? 1 : 0);
}

void resultText(sqlite3_context* context, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text64(context, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
}

QString argumentText(sqlite3_value* value) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return bytes ? QString::fromUtf8(bytes, sqlite3_value_bytes(value)) : QString();
}

void foldFunction(sqlite3_context* context, int, sqlite3_value** args) {
    // Null stays Null rather than folding to an empty text.
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, searchKey(argumentText(args[0])));
}

void caseFoldFunction(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, caseKey(argumentText(args[0])));
}

int localeCompare(void* collator, int sizeA, const void* a, int sizeB, const void* b) {
    const QString left = QString::fromUtf8(static_cast<const char*>(a), sizeA);
    const QString right = QString::fromUtf8(static_cast<const char*>(b), sizeB);
    const int order = static_cast<QCollator*>(collator)->compare(left, right);
    if (order != 0) {
        return order;
    }
    // Texts the collation calls equal still need an order of their own.
    const int common = std::min(sizeA, sizeB);
    const int bytes = std::memcmp(a, b, static_cast<size_t>(common));
    // Ties break on the raw bytes and then on length, so only identical texts compare equal: "ABC"
    // sorts before "abc" because 0x41 is less than 0x61.
    return bytes != 0 ? bytes : sizeA - sizeB;
}

void deleteCollator(void* collator) {
    delete static_cast<QCollator*>(collator);
}

}  // namespace

void registerFunctions(sqlite3* engine) {
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(engine, "divize_contains", 2, flags, nullptr, containsFunction,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(engine, "divize_fold", 1, flags, nullptr, foldFunction, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(engine, "divize_casefold", 1, flags, nullptr, caseFoldFunction,
                               nullptr, nullptr, nullptr);
    // The heap QCollator is handed to localeCompare on each comparison, and deleteCollator frees
    // it when the collation is dropped or the connection closes.
    sqlite3_create_collation_v2(engine, "divize_locale", SQLITE_UTF8, new QCollator(collator()),
                                localeCompare, deleteCollator);
}

}  // namespace TextMatch
