/*
 * Tests of small helpers: splitting and showing date numbers, converting and validating dates,
 * replacing characters, building LIKE patterns from typed text, splitting paths, finding the temp
 * folder and counting customers. The LIKE and customer tests create a fresh school file in a
 * temporary folder with Database::create and query it through Db.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>

#include "store/Database.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/Procedures.h"
#include "store/Texts.h"
#include "store/clsReadPath.h"

namespace {

// The year is the first four characters, the month the next two, and the day whatever remains, so
// shorter values leave the later parts empty: "1980013" splits into year "1980", month "01", day
// "3".
TEST(SplitDateNumber, TakesDayMonthAndYearByPosition) {
    const struct {
        const char* value;
        const char* day;
        const char* month;
        const char* year;
    } cases[] = {
        {"19800131", "31", "01", "1980"},
        {"20261212", "12", "12", "2026"},
        {"99999999", "99", "99", "9999"},
        {"1980013", "3", "01", "1980"},
        {"198001", "", "01", "1980"},
        {"1980", "", "", "1980"},
        {"19", "", "", "19"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        // The quick form used for long lists shows the same as the general one.
        if (*c.value) {
            EXPECT_EQ(Dates::showDate(QByteArrayView(c.value)),
                      Dates::showDate(QString::fromLatin1(c.value)))
                << c.value;
        } else {
            EXPECT_EQ(Dates::showDate(QByteArrayView(c.value)), QString());
        }
        const Dates::DateParts p = Dates::splitDateNumber(QLatin1String(c.value));
        EXPECT_EQ(p.day, QLatin1String(c.day)) << c.value;
        EXPECT_EQ(p.month, QLatin1String(c.month)) << c.value;
        EXPECT_EQ(p.year, QLatin1String(c.year)) << c.value;
    }
    // Shown as day/month/year with slashes: 19800131 becomes "31/01/1980".
    EXPECT_EQ(Dates::showDate(19800131L), QStringLiteral("31/01/1980"));
    EXPECT_EQ(Dates::showDate(QStringLiteral("20260704")), QStringLiteral("04/07/2026"));
}

TEST(DateNumbers, RoundTripAndRejectWhatIsNoDate) {
    EXPECT_EQ(Dates::dateNumber(QDate(1980, 1, 31)), 19800131L);
    EXPECT_EQ(Dates::dateKey(QDate(2026, 2, 3)), QStringLiteral("20260203"));
    EXPECT_EQ(Dates::fromDateNumber(20240229L), QDate(2024, 2, 29));
    EXPECT_EQ(Dates::fromDateKey(QStringLiteral("20261231")), QDate(2026, 12, 31));
    // Each bad number must give an invalid QDate: zero, negative, month 99, 29 February in the
    // non-leap 2023, month 13, and 123.
    for (const long bad : {0L, -1L, 99999999L, 20230229L, 20261301L, 123L}) {
        EXPECT_FALSE(Dates::fromDateNumber(bad).isValid()) << bad;
    }
    // Keys of seven or nine characters are refused, as are eight characters that are not all
    // digits.
    for (const char* bad : {"", "2026121", "2026-12-", "abcdefgh", "202612120"}) {
        EXPECT_FALSE(Dates::fromDateKey(QLatin1String(bad)).isValid()) << bad;
    }
}

// Each character of the set is replaced by the whole replacement text; an empty replacement
// deletes it, and matching is case-sensitive.
TEST(ReplaceChars, ReplacesEveryCharacterOfTheSet) {
    const struct {
        const char* text;
        const char* set;
        const char* replacement;
        const char* expected;
    } cases[] = {
        {"O'Neil D'Arcy", "'", "`", "O`Neil D`Arcy"},
        {"''", "'", "`", "``"},
        {"no quote", "'", "`", "no quote"},
        {"", "'", "`", ""},
        {"a-b_c", "-_", " ", "a b c"},
        {"Aa", "a", "x", "Ax"},  // case counts
        {"abc", "b", "", "ac"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Texts::replaceChars(QLatin1String(c.text), QLatin1String(c.set),
                                      QLatin1String(c.replacement)),
                  QLatin1String(c.expected))
            << c.text;
    }
}

// The query uses ESCAPE '\\', so likeAnywhere must escape with a backslash; the typed text may
// match anywhere in the name, and case is ignored ("ITH" finds "Goldsmith").
TEST(LikeAnywhere, MatchesTypedTextLiterallyAndWithoutCase) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    Database::create(path);
    Db db(path);
    for (const char* name : {"Smith", "Smithers", "100% Reef", "100 Reef", "A_B", "AxB", "O`Neil",
                             "back\\slash", "Goldsmith", "*star"}) {
        db.exec(QStringLiteral("INSERT INTO contacts (displayname) VALUES (?)"),
                {QLatin1String(name)});
    }
    const auto find = [&db](const char* typed) {
        QSqlQuery q = db.query(QStringLiteral("SELECT displayname FROM contacts WHERE displayname "
                                              "LIKE ? ESCAPE '\\' ORDER BY id"),
                               {Texts::likeAnywhere(QLatin1String(typed))});
        QStringList found;
        while (q.next()) {
            found << q.value(0).toString();
        }
        return found.join(QLatin1Char('|'));
    };
    EXPECT_EQ(find("smith"), QStringLiteral("Smith|Smithers|Goldsmith"));
    EXPECT_EQ(find("ITH"), QStringLiteral("Smith|Smithers|Goldsmith"));
    // "%" finds "100% Reef" but not "100 Reef", and "_" finds "A_B" but not "AxB", so both are
    // matched as themselves, not as wildcards.
    EXPECT_EQ(find("%"), QStringLiteral("100% Reef"));
    EXPECT_EQ(find("_"), QStringLiteral("A_B"));
    EXPECT_EQ(find("*"), QStringLiteral("*star"));
    EXPECT_EQ(find("\\"), QStringLiteral("back\\slash"));
    EXPECT_EQ(find("`"), QStringLiteral("O`Neil"));
    // Empty typed text matches all ten rows, which join with nine separators.
    EXPECT_EQ(find("").count(QLatin1Char('|')), 9);
}

// Path keeps its trailing separator and Extension is everything after the first dot of the file
// name ("site.map.png" gives "map.png"). "D:reef.gif" yields drive "D:" yet keeps the drive in
// File. Empty input gives path "/", and FullPath always returns the input unchanged.
TEST(ClsReadPath, SplitsDriveFolderFileAndExtension) {
    const struct {
        const char* full;
        const char* drive;
        const char* path;
        const char* file;
        const char* extension;
    } cases[] = {
        {"C:\\Dives\\reef.jpg", "C:", "C:\\Dives\\", "reef.jpg", "jpg"},
        {"C:\\Dives\\Photos", "C:", "C:\\Dives\\Photos\\", "", ""},
        {"C:\\Dives\\Photos\\", "C:", "C:\\Dives\\Photos\\", "", ""},
        {"/home/school/maps/site.map.png", "", "/home/school/maps/", "site.map.png", "map.png"},
        {"/home/school/maps", "", "/home/school/maps/", "", ""},
        {"reef.gif", "", "", "reef.gif", "gif"},
        {"D:reef.gif", "D:", "", "D:reef.gif", "gif"},
        {"/a.b/noext", "", "/a.b/", "noext", ""},
        {"", "", "/", "", ""},
    };
    for (const auto& c : cases) {
        clsReadPath p;
        p.setFullPath(QLatin1String(c.full));
        EXPECT_EQ(p.Drive(), QLatin1String(c.drive)) << c.full;
        EXPECT_EQ(p.Path(), QLatin1String(c.path)) << c.full;
        EXPECT_EQ(p.File(), QLatin1String(c.file)) << c.full;
        EXPECT_EQ(p.Extension(), QLatin1String(c.extension)) << c.full;
        EXPECT_EQ(p.FullPath(), QLatin1String(c.full));
    }
}

// A TMPDIR that already ends in a separator must not lead to a doubled "//".
TEST(TempFolder, EndsInASeparator) {
    EXPECT_TRUE(Procedures::tempFolder().endsWith(QLatin1Char('/')));
    qputenv("TMPDIR", "/tmp/");
    EXPECT_FALSE(Procedures::tempFolder().endsWith(QStringLiteral("//")));
    qunsetenv("TMPDIR");
}

// The count is 0 on a new file and 3 after three inserts; for a missing file, constructing the
// Database does not throw, but open() does.
TEST(CountCustomers, CountsRowsAndFailsOnAMissingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    Database::create(path);
    const Database database(path);
    Db db = database.open();
    EXPECT_EQ(Procedures::countCustomers(db), 0);
    db.exec(QStringLiteral("INSERT INTO Customers (first_name) VALUES ('A'), ('B'), ('C')"));
    EXPECT_EQ(Procedures::countCustomers(db), 3);
    const Database missing(dir.filePath(QStringLiteral("none.mdb")));
    EXPECT_ANY_THROW(missing.open());
}

}  // namespace
