/*
 * String helpers for names and LIKE searches: replaceChars applies each replacement in turn, and
 * likeAnywhere escapes a text and wraps it in "%".
 */
#include "store/Texts.h"

namespace Texts {

QString replaceChars(const QString& text, const QString& set, const QString& replacement) {
    QString result = text;
    for (const QChar c : set) {
        result.replace(c, replacement, Qt::CaseSensitive);
    }
    return result;
}

QString likeAnywhere(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += QLatin1Char('%');
    for (const QChar c : text) {
        // A backslash goes before each special character: "50%_off" becomes "%50\%\_off%".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            escaped += QLatin1Char('\\');
        }
        escaped += c;
    }
    escaped += QLatin1Char('%');
    return escaped;
}

}  // namespace Texts
