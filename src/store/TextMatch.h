#pragma once

#include <QCollator>
#include <QString>

struct sqlite3;

// How the program compares the text a user meets: searches ignore case in every script and
// ignore accents ("muller" finds "Müller"); duplicate checks ignore case in every script but
// not accents ("Émile" and "Emile" are two names). The engine's own NOCASE knows ASCII only, so
// every connection gets these as SQL functions:
//   divize_contains(text, part)  1 when `part` occurs in `text`, both folded for searching;
//                                an empty part is found in every text that is not Null
//   divize_fold(text)            the text folded for searching
//   divize_casefold(text)        the text folded for a duplicate check
// and the collation "divize_locale", the user's locale order, for lists sorted in SQL.
namespace TextMatch {

// Case and accents removed, for searching.
QString searchKey(const QString& text);
// Case removed in every script (ß and ẞ fold to "ss"), accents kept.
QString caseKey(const QString& text);
// Whether `part` occurs in `text`, as a search compares them.
bool contains(const QString& text, const QString& part);

// The user's locale order for lists: case ignored, numbers in texts by value. A machine set to
// the bare C locale sorts as English does, not by character codes.
QCollator collator();

void registerFunctions(sqlite3* engine);

}  // namespace TextMatch
