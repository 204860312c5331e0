#include "store/Dialect.h"

#include <QChar>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <mutex>
#include <vector>

namespace Dialect {

namespace {

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The collation a connection makes for the user's list order lives in the session's own
// schema, which the server searches for collations only when it is named.
constexpr char16_t kLocaleOrder[] = u"divize_locale";

// Where an ORDER BY is open: its parenthesis depth, and what its current term says.
struct OrderTerm {
    int depth = 0;
    bool any = false;    // the term has begun
    bool desc = false;   // it sorts downwards
    bool nulls = false;  // it says where Nulls go itself
};

bool endsOrderBy(QStringView word) {
    for (const char16_t* w : {u"LIMIT", u"OFFSET", u"UNION", u"EXCEPT", u"INTERSECT", u"FOR",
                              u"RETURNING"}) {
        if (word.compare(QStringView(w), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QByteArray translate(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 32);
    int place = 0;
    int depth = 0;
    bool afterCollate = false;
    bool afterOrder = false;
    std::vector<OrderTerm> orders;
    const auto inOrder = [&] { return !orders.empty() && orders.back().depth == depth; };
    const auto touch = [&] {
        if (inOrder()) {
            orders.back().any = true;
        }
    };
    // The file's engine puts Nulls first going up and last going down; the server does the
    // opposite unless told, so every sort term says it.
    const auto closeTerm = [&] {
        if (!inOrder()) {
            return;
        }
        OrderTerm& t = orders.back();
        if (t.any && !t.nulls) {
            out += t.desc ? QStringLiteral(" NULLS LAST ") : QStringLiteral(" NULLS FIRST ");
        }
        t.any = t.desc = t.nulls = false;
    };
    const auto endOrder = [&] {
        closeTerm();
        orders.pop_back();
    };
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted text or name runs to the next lone quote of its kind ('' and "" are a
            // quote inside it).
            qsizetype end = i + 1;
            while (end < n) {
                if (sql[end] == c) {
                    if (end + 1 < n && sql[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            touch();
            out += QStringView(sql).mid(i, std::min(end + 1, n) - i);
            i = end + 1;
            afterCollate = afterOrder = false;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? n : end;
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            end = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char('?')) {
            // "?" takes the next place; "?3" names its place, as the file's engine reads it.
            qsizetype end = i + 1;
            while (end < n && sql[end].isDigit()) {
                ++end;
            }
            if (end > i + 1) {
                const int named = QStringView(sql).mid(i + 1, end - i - 1).toInt();
                place = std::max(place, named);
                out += QLatin1Char('$') + QString::number(named);
            } else {
                out += QLatin1Char('$') + QString::number(++place);
            }
            touch();
            i = end;
            afterCollate = afterOrder = false;
            continue;
        }
        if (isWordChar(c)) {
            qsizetype end = i + 1;
            while (end < n && isWordChar(sql[end])) {
                ++end;
            }
            const QStringView word = QStringView(sql).mid(i, end - i);
            if (afterOrder && word.compare(u"BY", Qt::CaseInsensitive) == 0) {
                out += word;
                orders.push_back({depth});
                afterOrder = afterCollate = false;
                i = end;
                continue;
            }
            if (inOrder() && endsOrderBy(word)) {
                endOrder();
            }
            if (inOrder()) {
                OrderTerm& t = orders.back();
                if (word.compare(u"DESC", Qt::CaseInsensitive) == 0) {
                    t.desc = true;
                } else if (word.compare(u"ASC", Qt::CaseInsensitive) == 0) {
                    t.desc = false;
                } else if (word.compare(u"NULLS", Qt::CaseInsensitive) == 0) {
                    t.nulls = true;
                }
                t.any = true;
            }
            if (word.compare(QStringView(kLocaleOrder), Qt::CaseInsensitive) == 0 &&
                !(i > 0 && sql[i - 1] == QLatin1Char('.'))) {
                out += QStringLiteral("pg_temp.divize_locale");
            } else if (afterCollate && word.compare(u"BINARY", Qt::CaseInsensitive) == 0) {
                // Byte order, which tells "dm" from "DM": the server's name for it is "C".
                out += QStringLiteral("\"C\"");
            } else {
                out += word;
            }
            afterCollate = word.compare(u"COLLATE", Qt::CaseInsensitive) == 0;
            afterOrder = word.compare(u"ORDER", Qt::CaseInsensitive) == 0;
            i = end;
            continue;
        }
        if (c == QLatin1Char('(')) {
            touch();
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (inOrder()) {
                endOrder();
            }
            --depth;
        } else if (c == QLatin1Char(',')) {
            closeTerm();
        } else if (!c.isSpace()) {
            touch();
        }
        if (!c.isSpace()) {
            afterCollate = afterOrder = false;
        }
        out += c;
        ++i;
    }
    while (inOrder()) {
        endOrder();
    }
    return out.toUtf8();
}

// Every character Qt counts as a non-spacing or enclosing mark, as a bracket expression of the
// server's regular expressions: the search key drops exactly these on both engines.
QString markClass() {
    QString ranges;
    const auto isMark = [](char32_t u) {
        const QChar::Category c = QChar::category(u);
        return c == QChar::Mark_NonSpacing || c == QChar::Mark_Enclosing;
    };
    const auto escape = [](char32_t u) {
        return u <= 0xFFFF ? QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'))
                           : QStringLiteral("\\U%1").arg(u, 8, 16, QLatin1Char('0'));
    };
    for (char32_t u = 0; u <= 0x10FFFF; ++u) {
        if (!isMark(u)) {
            continue;
        }
        char32_t last = u;
        while (last + 1 <= 0x10FFFF && isMark(last + 1)) {
            ++last;
        }
        ranges += escape(u);
        if (last != u) {
            ranges += QLatin1Char('-') + escape(last);
        }
        u = last;
    }
    return QLatin1Char('[') + ranges + QLatin1Char(']');
}

}  // namespace

QByteArray serverStatement(const QString& sql) {
    // Stores run the same few hundred texts again and again; each is translated once.
    static std::mutex mutex;
    static QHash<QString, QByteArray> made;
    const std::lock_guard<std::mutex> lock(mutex);
    const auto found = made.constFind(sql);
    if (found != made.cend()) {
        return *found;
    }
    if (made.size() > 4096) {
        made.clear();  // statements built around varying values would otherwise pile up
    }
    const QByteArray translated = translate(sql);
    made.insert(sql, translated);
    return translated;
}

QString serverDefinition(const QString& fileStatement) {
    QString s = fileStatement;
    static const QRegularExpression autoId(
        QStringLiteral("\\bINTEGER\\s+PRIMARY\\s+KEY\\s+AUTOINCREMENT\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression integer(QStringLiteral("\\bINTEGER\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blob(QStringLiteral("\\bBLOB\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression real(QStringLiteral("\\b(REAL|NUMERIC)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (s.startsWith(QLatin1String("CREATE INDEX"), Qt::CaseInsensitive)) {
        // Indexes keep Nulls where the sorts put them (first), so that a sort can walk one.
        const qsizetype open = s.indexOf(QLatin1Char('('));
        const qsizetype close = s.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < open) {
            return s;
        }
        QStringList columns = s.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        for (QString& column : columns) {
            column = column.trimmed() + QStringLiteral(" NULLS FIRST");
        }
        return s.left(open + 1) + columns.join(QStringLiteral(", ")) + s.mid(close);
    }
    if (!s.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive)) {
        return s;
    }
    s.replace(autoId, QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    s.replace(integer, QStringLiteral("BIGINT"));
    s.replace(blob, QStringLiteral("BYTEA"));
    s.replace(real, QStringLiteral("DOUBLE PRECISION"));
    return s;
}

QStringList serverFunctions() {
    // Letters a clerk reads as plain letters but that have no decomposition of their own, as
    // TextMatch::searchKey folds them.
    const QString plain = QStringLiteral(
        "replace(replace(replace(replace(replace(replace(replace(replace("
        "translate(%1, 'ıØøĐđŁł', 'ioodlll'), 'ß', 'ss'), 'ẞ', 'ss'), 'Æ', 'ae'), 'æ', 'ae'), "
        "'Œ', 'oe'), 'œ', 'oe'), 'Þ', 'th'), 'þ', 'th')");
    const QString stripped =
        QStringLiteral("regexp_replace(normalize(t COLLATE \"C\", NFKD), '%1', '', 'g')")
            .arg(markClass());
    return {
        // Column texts compare without regard to case, in every script: the file's NOCASE.
        QStringLiteral("CREATE COLLATION nocase (provider = icu, locale = 'und-u-ks-level2', "
                       "deterministic = false)"),
        QStringLiteral("CREATE FUNCTION ifnull(anycompatible, anycompatible) RETURNS "
                       "anycompatible LANGUAGE sql IMMUTABLE PARALLEL SAFE AS "
                       "'SELECT coalesce($1, $2)'"),
        // Text of ASCII letters alone, nearly every name a school lists, is only lowered, as
        // TextMatch folds it; a function's result takes its collation from its arguments, so
        // each comparison below names byte order itself. None of the three is STRICT: the
        // server writes a function into the statement (instead of calling it per row) only when
        // it is not, and a Null still gives Null.
        QStringLiteral("CREATE FUNCTION divize_fold(t text) RETURNS text LANGUAGE sql IMMUTABLE "
                       "PARALLEL SAFE AS $f$ SELECT CASE WHEN octet_length(t) = "
                       "char_length(t) THEN lower(t COLLATE \"C\") ELSE replace(lower(%1 "
                       "COLLATE \"und-x-icu\"), 'ς', 'σ') COLLATE \"C\" END $f$")
            .arg(plain.arg(stripped)),
        QStringLiteral(
            "CREATE FUNCTION divize_casefold(t text) RETURNS text LANGUAGE sql IMMUTABLE "
            "PARALLEL SAFE AS $f$ SELECT normalize(replace(replace(replace(lower(t COLLATE "
            "\"und-x-icu\"), 'ß', 'ss'), 'ẞ', 'ss'), 'ς', 'σ'), NFC) COLLATE \"C\" $f$"),
        QStringLiteral("CREATE FUNCTION divize_contains(t text, part text) RETURNS boolean "
                       "LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $f$ SELECT "
                       "strpos(divize_fold(t) COLLATE \"C\", divize_fold(part) COLLATE \"C\") > 0 $f$"),
        QStringLiteral("CREATE TABLE %1 (schema_version integer NOT NULL)")
            .arg(QLatin1String(kVersionTable)),
    };
}

QStringList serverAnnouncements(const QStringList& tables) {
    QStringList statements = {
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION divize_announce() RETURNS trigger LANGUAGE plpgsql AS $f$ "
            "BEGIN "
            "IF TG_OP = 'DELETE' THEN "
            "PERFORM pg_notify('%1', TG_TABLE_NAME || ' ' || OLD.id); "
            "ELSE "
            "PERFORM pg_notify('%1', TG_TABLE_NAME || ' ' || NEW.id); "
            "END IF; "
            "RETURN NULL; "
            "END $f$")
            .arg(QLatin1String(kChangeChannel)),
    };
    for (const QString& table : tables) {
        statements << QStringLiteral("DROP TRIGGER IF EXISTS divize_announce ON %1").arg(table)
                   << QStringLiteral("CREATE TRIGGER divize_announce AFTER INSERT OR UPDATE OR "
                                     "DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                     "divize_announce()")
                          .arg(table);
    }
    return statements;
}

QString localeOrder() {
    QLocale locale;
    if (locale.language() == QLocale::C) {
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }
    QString name = locale.bcp47Name();
    // The name goes into a statement that takes no bound values: only the characters a BCP 47
    // name is made of get through.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9-]{1,35}$"));
    if (!safe.match(name).hasMatch()) {
        name = QStringLiteral("en-US");
    }
    // Numbers by value, case ignored (accents not), as TextMatch::collator() orders; texts
    // the collation calls equal fall back to their bytes on both engines.
    return name + QStringLiteral("-u-kn-true-ks-level2");
}

QStringList serverSession() {
    return {
        QStringLiteral("SET client_encoding = 'UTF8'"),
        QStringLiteral("CREATE COLLATION IF NOT EXISTS pg_temp.divize_locale (provider = icu, "
                       "locale = '%1')")
            .arg(localeOrder()),
    };
}

}  // namespace Dialect
