/*
 * Tests CsvReader on whole byte arrays through readAll, which returns the records and reports
 * problems through an optional error string. Table-driven cases cover cell splitting, quoting,
 * line breaks and the text encodings, each expecting an empty error. The broken-file cases check
 * that the message names the line. A buffer read through next() checks the line each record began
 * on, and a quoted round trip shows that any cell comes back unchanged.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringEncoder>

#include "platform/CsvReader.h"

namespace {

using Records = QList<QStringList>;

TEST(CsvReader, CellsAndRecordsAsASpreadsheetShowsThem) {
    const struct {
        const char* what;
        QByteArray bytes;
        Records records;
    } cases[] = {
        {"CR LF records", "a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"LF and CR records", "a,b\nc,d\re,f", {{"a", "b"}, {"c", "d"}, {"e", "f"}}},
        {"no line break at the end", "a,b", {{"a", "b"}}},
        {"nothing at all", "", {}},
        {"empty cells", ",,\n,x", {{"", "", ""}, {"", "x"}}},
        {"a blank line is a record of one empty cell", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"a comma inside quotes", "\"Smith, Ann\",x", {{"Smith, Ann", "x"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",\"\"", {{"say \"hi\"", ""}}},
        {"line breaks inside quotes", "\"a\r\nb\nc\",d\ne", {{"a\r\nb\nc", "d"}, {"e"}}},
        {"text after a closing quote joins it", "\"ab\"c,d", {{"abc", "d"}}},
        {"a quote inside a cell is a character", "5\" wide,x", {{"5\" wide", "x"}}},
        {"spaces are kept", " a , b ", {{" a ", " b "}}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\xC3\x89mile,x", {{"Émile", "x"}}},
        {"UTF-8 without it", "\xC3\x96zt\xC3\xBCrk", {{"Öztürk"}}},
        {"Windows-1252 bytes", "M\xFCller,\x80 5,\x93q\x94", {{"Müller", "€ 5", "“q”"}}},
        // The table of the 0x80 to 0x9F range ends at both of its edges, not one short.
        {"Windows-1252 at the edges of its own range", "\x80\x9F,\x7F\xA0",
         {{"€Ÿ", "\x7F\u00A0"}}},
        {"UTF-16 with its mark", QByteArray("\xFF\xFE" "a\0,\0\xE9\0\n\0b\0", 12),
         {{"a", "é"}, {"b"}}},
    };
    // Every readable case must also leave the error empty.
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(CsvReader::readAll(c.bytes, &error), c.records) << c.what;
        EXPECT_EQ(error, QString()) << c.what;
    }
}

// The records written with the usual quoting.
QString quotedText(const Records& records) {
    // Quotes every cell and doubles its inner quotes, so say "hi" becomes "say ""hi""", and ends
    // each record with CR LF.
    QString text;
    for (const QStringList& record : records) {
        QStringList quoted;
        for (QString cell : record) {
            cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            quoted << QLatin1Char('"') + cell + QLatin1Char('"');
        }
        text += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return text;
}

// UTF-16 either way round reads as the same cells, also where the reader's chunks of the file
// end in the middle of a character.
TEST(CsvReader, Utf16InBothByteOrdersReadsTheSame) {
    Records expected = {
        {"Name", "Company", "Notes"},
        {"Öztürk", "Café Ümit", "Grüße, \"viele\"\r\nZeilen"},
        {"Łukasz Żółć", "", "€ 5"},
        {"Ζωή", "😀 Dive", "😀 across"},
        {"Ng", "Reef", ""},
    };
    // Padding puts the halves of the second emoji on either side of the end of the first 64 KiB
    // (after the two bytes of the mark).
    const qsizetype at = quotedText(expected).indexOf(QStringLiteral("😀 across"));
    // Prepending 32766 - at characters moves the emoji to index 32766. Its first UTF-16 unit then
    // sits at bytes 65534 and 65535, after the two mark bytes, and its second unit starts the next
    // 64 KiB.
    expected[3][2].prepend(QString(32766 - at, QLatin1Char('x')));
    const QString text = quotedText(expected);
    // 2 + 2 × 32766 + 2 = 65536, so the first half of the pair ends exactly at the chunk edge.
    ASSERT_EQ(2 + 2 * text.indexOf(QStringLiteral("😀 across")) + 2, 64 * 1024);
    for (const auto order : {QStringEncoder::Utf16LE, QStringEncoder::Utf16BE}) {
        // WriteBom puts the byte order mark first, and the reader relies on it to tell the two
        // orders apart.
        const QByteArray bytes = QStringEncoder(order, QStringEncoder::Flag::WriteBom)(text);
        QString error;
        EXPECT_EQ(CsvReader::readAll(bytes, &error), expected)
            << (order == QStringEncoder::Utf16LE ? "little-endian" : "big-endian");
        EXPECT_EQ(error, QString());
    }
}

TEST(CsvReader, BrokenFilesAreRefusedWithTheirLine) {
    const struct {
        const char* what;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"an unclosed quote", "a,b\nc,\"d\ne,f\n", "line 2 is never closed"},
        {"bytes that are no text", QByteArray("a,b\nc\0d\n", 8), "not a contacts file"},
        {"no text in UTF-16 either", QByteArray("\xFF\xFE" "a\0\0\0\n\0", 8), "not a contacts file"},
        {"a record over a megabyte",
         "a\n" + QByteArray(CsvReader::kMaxRecordBytes + 10, 'x'), "line 2 is longer than 1 MB"},
    };
    for (const auto& c : cases) {
        QString error;
        CsvReader::readAll(c.bytes, &error);
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.what << ": " << error.toStdString();
    }
}

TEST(CsvReader, RecordsAreReadOneAtATimeWithTheLineEachBeganOn) {
    QBuffer buffer;
    buffer.setData("Name,Notes\r\n\"Ann\",\"two\r\nlines\"\r\nBen,x\r\n");
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    QStringList cells;
    ASSERT_EQ(reader.next(cells), CsvReader::Result::Record);
    EXPECT_EQ(reader.recordLine(), 1);
    ASSERT_EQ(reader.next(cells), CsvReader::Result::Record);
    EXPECT_EQ(reader.recordLine(), 2);
    EXPECT_EQ(cells, (QStringList{"Ann", "two\r\nlines"}));
    ASSERT_EQ(reader.next(cells), CsvReader::Result::Record);
    EXPECT_EQ(reader.recordLine(), 4);
    EXPECT_EQ(reader.next(cells), CsvReader::Result::End);
    // Reading after the end keeps returning End.
    EXPECT_EQ(reader.next(cells), CsvReader::Result::End);
}

// Whatever the cells, writing them with the usual quoting and reading them back gives them again.
TEST(CsvReader, QuotedCellsReadBackEqual) {
    const QStringList awkward = {"", "plain", "a,b", "\"", "\"\"", "line\r\nbreak", "cr\ronly",
                                 "ü€", " lead", "trail ", ",", "\n"};
    QByteArray file;
    Records expected;
    for (qsizetype i = 0; i < awkward.size(); ++i) {
        // Each record pairs a cell with the next one, wrapping around, so i = 11 pairs "\n" with
        // "".
        QStringList record{awkward[i], awkward[(i + 1) % awkward.size()], QStringLiteral("end")};
        QStringList quoted;
        for (const QString& cell : record) {
            QString q = cell;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            quoted << QLatin1Char('"') + q + QLatin1Char('"');
        }
        // The file is UTF-8 without a mark, and each record ends with CR LF.
        file += quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
        expected << record;
    }
    // No error pointer is passed here; only the records are compared.
    EXPECT_EQ(CsvReader::readAll(file), expected);
}

}  // namespace
