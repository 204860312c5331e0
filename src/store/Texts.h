#pragma once

#include <QString>

namespace Texts {

// Every occurrence of each character of `set`, taken in turn, becomes `replacement` (case counts).
// Names typed by the user go through replaceChars(name, "'", "`") before they are stored.
QString replaceChars(const QString& text, const QString& set, const QString& replacement);

// A LIKE pattern that finds `text` anywhere, matching it literally: "%", "_" and the escape
// character itself lose their wildcard meaning. Use with "LIKE ? ESCAPE '\'".
QString likeAnywhere(const QString& text);

}  // namespace Texts
