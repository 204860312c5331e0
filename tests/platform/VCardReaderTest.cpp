/*
 * Reads contacts files with VCardReader, mostly whole through readAll and, for the size limit,
 * card by card from a QIODevice so the reading position can be checked. The cases cover the 2.1,
 * 3.0 and 4.0 forms of a card: folded lines, quoted-printable and base64 values, escapes, groups
 * and quoted parameters, in UTF-8 and UTF-16. Helpers fold a value as the standard does, build a
 * folded base64 property of a chosen size, and flatten typed values into 'types=text' strings so a
 * whole list compares in one check. Broken input must produce an error text that names a line or
 * the limit, while pictures, sounds and keys must not count towards the limit.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QStringEncoder>

#include "platform/VCardReader.h"

namespace {

// The types are joined by '+', then '=' and the text follow. A value without types becomes
// '=text', as in '=555'.
QStringList texts(const std::vector<VCard::Value>& values) {
    QStringList out;
    for (const VCard::Value& v : values) {
        out << v.types.join(QLatin1Char('+')) + QLatin1Char('=') + v.text;
    }
    return out;
}

// A value folded as 3.0 and 4.0 fold it: 75 bytes a line, each further line after a blank.
QByteArray folded(const QByteArray& value) {
    QByteArray out;
    // Cuts the value into 75-byte pieces and puts CRLF and one blank before every piece after the
    // first. For 160 bytes the result is 75 bytes, a break and 75 bytes, then a break and the last
    // 10.
    for (qsizetype i = 0; i < value.size(); i += 75) {
        out += (i > 0 ? "\r\n " : "") + value.mid(i, 75);
    }
    return out;
}

// A property with a base64 value of about `bytes` bytes, folded.
QByteArray base64Photo(const QByteArray& head, qsizetype bytes) {
    // The block is repeated until the value reaches at least `bytes`, so the value can be longer
    // by less than one block.
    const QByteArray stretch = "/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAP//////////+8AAEQgAAQABAwEiAAIRAQ==";
    QByteArray value;
    while (value.size() < bytes) {
        value += stretch;
    }
    // The head carries the property name and its parameters, such as 'PHOTO;ENCODING=b'. The
    // folded value follows the colon, and the property ends with its own CRLF so that the next
    // property starts on a fresh line.
    return head + ":" + folded(value) + "\r\n";
}

TEST(VCardReader, Version21WithQuotedPrintableCharsetsBareTypesAndANestedCard) {
    // The name lines are Latin-1 bytes declared by CHARSET. The address is quoted-printable and
    // split over two physical lines by a soft break. The card nested under AGENT must not count as
    // a second card. The photo's base64 goes on over an indented line and ends at an empty line,
    // after which END:VCARD must still be found.
    const QByteArray file =
        "BEGIN:VCARD\r\n"
        "VERSION:2.1\r\n"
        "N;CHARSET=ISO-8859-1:M\xFCller;J\xFCrgen;;;\r\n"
        "FN;CHARSET=ISO-8859-1:J\xFCrgen M\xFCller\r\n"
        "ORG:Tauchschule Nord;Verkauf\r\n"
        "TEL;WORK;VOICE:+49 40 1234\r\n"
        "TEL;HOME;VOICE;PREF:+49 40 9876\r\n"
        "TEL;CELL:+49 170 555\r\n"
        "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;Hafenstra=C3=9Fe 1=0D=0AHinterhaus;Hamburg;;20=\r\n"
        "457;Deutschland\r\n"
        "NOTE;ENCODING=QUOTED-PRINTABLE:Zwei=0D=0AZeilen\r\n"
        "AGENT:\r\n"
        "BEGIN:VCARD\r\n"
        "FN:The Secretary\r\n"
        "TEL:000\r\n"
        "END:VCARD\r\n"
        "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAD\r\n"
        " /2wBDAP//////////\r\n"
        "\r\n"
        "END:VCARD\r\n";
    QString error;
    const std::vector<VCard> cards = VCardReader::readAll(file, &error);
    EXPECT_EQ(error, QString());
    // One card only: the nested card is absorbed, along with its FN and TEL, which do not appear
    // among the outer card's telephones.
    ASSERT_EQ(cards.size(), 1u);
    const VCard& c = cards[0];
    EXPECT_EQ(c.formattedName, QStringLiteral("Jürgen Müller"));
    EXPECT_EQ(c.name, (QStringList{"Müller", "Jürgen", "", "", ""}));
    EXPECT_EQ(c.organization, (QStringList{"Tauchschule Nord", "Verkauf"}));
    // Bare 2.1 types such as WORK;VOICE become lower-case type names in the order written, with
    // PREF kept as the type 'pref'.
    EXPECT_EQ(texts(c.telephones), (QStringList{"work+voice=+49 40 1234", "home+voice+pref=+49 40 9876",
                                                "cell=+49 170 555"}));
    ASSERT_EQ(c.addresses.size(), 1u);
    EXPECT_EQ(c.addresses[0].types, QStringList{QStringLiteral("home")});
    // The encoded =0D=0A becomes a real CRLF inside the street part. The postcode, split by the
    // soft break as '20=' and '457', joins back into one part.
    EXPECT_EQ(c.addresses[0].parts,
              (QStringList{"", "", "Hafenstraße 1\r\nHinterhaus", "Hamburg", "", "20457",
                           "Deutschland"}));
    EXPECT_EQ(c.note, QStringLiteral("Zwei\r\nZeilen"));
}

TEST(VCardReader, Versions30And40WithFoldingEscapesGroupsAndUris) {
    // The file starts with a UTF-8 byte-order mark and ends its lines with a bare LF; the reader
    // must skip the mark and accept LF.
    const QByteArray file =
        "\xEF\xBB\xBF"
        "BEGIN:VCARD\n"
        "VERSION:3.0\n"
        "FN:Ann O'Neil\\, PhD\n"
        "N:O'Neil;Ann;;;PhD\n"
        "ORG:Reef\\; Wreck Co;\n"
        "item1.TEL;TYPE=work,voice:555 0101\n"
        "item2.EMAIL;TYPE=internet,pref:ann@example.com\n"
        "EMAIL;TYPE=internet:other@example.com\n"
        "ADR;TYPE=work:;;1 Quay\\nUnit 4;Valletta;;VLT 1000;Malta\n"
        "NOTE:A long note that goes on \n"
        " over a folded line\\, with \\\\ a backslash\n"
        "END:VCARD\n"
        "BEGIN:VCARD\n"
        "VERSION:4.0\n"
        "FN:Émile Zola\n"
        "TEL;VALUE=uri;TYPE=\"cell,text\";PREF=1:tel:+33-1-555\n"
        "EMAIL;LABEL=\"Office: \"\"main\"\"\";TYPE=work:emile@reef.test\n"
        "PHOTO:data:image/jpeg;base64,/9j/4AAQ\n"
        "END:VCARD\n";
    const std::vector<VCard> cards = VCardReader::readAll(file);
    ASSERT_EQ(cards.size(), 2u);
    // Backslash escapes give the plain character, so the escaped ';' in ORG does not split the
    // organisation. The final unescaped ';' still gives an empty second part.
    EXPECT_EQ(cards[0].formattedName, QStringLiteral("Ann O'Neil, PhD"));
    EXPECT_EQ(cards[0].organization, (QStringList{"Reef; Wreck Co", ""}));
    // The 'item1.' group prefix is dropped from the property name, and the two types in
    // TYPE=work,voice become two entries.
    EXPECT_EQ(texts(cards[0].telephones), QStringList{QStringLiteral("work+voice=555 0101")});
    EXPECT_EQ(texts(cards[0].emails), (QStringList{"internet+pref=ann@example.com",
                                                   "internet=other@example.com"}));
    // An escaped \n in a 3.0 value becomes CRLF, the same break that 2.1's quoted-printable =0D=0A
    // gives.
    EXPECT_EQ(cards[0].addresses[0].parts,
              (QStringList{"", "", "1 Quay\r\nUnit 4", "Valletta", "", "VLT 1000", "Malta"}));
    // Unfolding removes the one leading blank of the continuation line but keeps the blank written
    // before the break. The doubled backslash decodes to a single one.
    EXPECT_EQ(cards[0].note,
              QStringLiteral("A long note that goes on over a folded line, with \\ a backslash"));
    EXPECT_EQ(cards[1].formattedName, QStringLiteral("Émile Zola"));
    // For VALUE=uri only the part after 'tel:' is kept. The quoted TYPE list splits on its comma,
    // and PREF=1 appears as the type 'pref' after the others.
    EXPECT_EQ(texts(cards[1].telephones), QStringList{QStringLiteral("cell+text+pref=+33-1-555")});
    // A colon inside a quoted parameter is no end of the head.
    EXPECT_EQ(texts(cards[1].emails), QStringList{QStringLiteral("work=emile@reef.test")});
}

// Phones export a photo with most contacts, often larger than the card's limit on its own; the
// card is read without it, whatever way the photo is written.
TEST(VCardReader, PicturesSoundsAndKeysAreSkippedHoweverLarge) {
    // A quarter over the limit, so any one of these binary values would break the limit by itself
    // if it were counted.
    const qsizetype big = VCardReader::kMaxCardBytes + VCardReader::kMaxCardBytes / 4;
    // 2.1 may write base64 as lines of their own, up to an empty line.
    QByteArray unfoldedLines;
    // Lines of 76 'Q's, each with CRLF, are written until at least `big` bytes are there. The
    // empty line added after them in the file ends the value.
    for (qsizetype i = 0; i < big; i += 76) {
        unfoldedLines += QByteArray(76, 'Q') + "\r\n";
    }
    // Five cards: a folded 3.0 photo, a 4.0 logo as one data URI line, a 2.1 sound written as
    // separate lines, a grouped key continued by a line that starts with two blanks, a small
    // photo, and finally a note just under the limit. Each binary value sits between ordinary
    // properties that must still be read.
    const QByteArray file =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Diver\r\nTEL;TYPE=CELL:07700 1\r\n" +
        base64Photo("PHOTO;ENCODING=b;TYPE=JPEG", big) +
        "NOTE:after the photo\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Blue Reef\r\n"
        "LOGO:data:image/png;base64," + QByteArray(big, 'L') + "\r\n"
        "TEL;TYPE=work:555 2\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;Bo\r\n"
        "SOUND;ENCODING=BASE64;TYPE=WAVE:\r\n" + unfoldedLines + "\r\n"
        "item1.KEY;ENCODING=BASE64;TYPE=X509:" + QByteArray(64, 'K') + "\r\n"
        "  " + QByteArray(big, 'K') + "\r\n"
        "EMAIL;INTERNET:bo@reef.test\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cy\r\n" + base64Photo("PHOTO;ENCODING=b", 100) +
        "TEL:666 3\r\nEND:VCARD\r\n"
        // Near the limit, though only with what counts.
        "BEGIN:VCARD\r\nFN:Di\r\nNOTE:" + QByteArray(VCardReader::kMaxCardBytes - 40, 'n') +
        "\r\nEND:VCARD\r\n";
    // The same file is also given as UTF-16 in both byte orders, with a byte-order mark.
    // fromLatin1 maps each byte to one character, so the decoded text is the same as the UTF-8
    // file.
    const struct {
        const char* what;
        QByteArray bytes;
    } encodings[] = {
        {"UTF-8", file},
        {"UTF-16 little-endian",
         QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(
             QString::fromLatin1(file))},
        {"UTF-16 big-endian",
         QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom)(
             QString::fromLatin1(file))},
    };
    for (const auto& e : encodings) {
        QString error;
        const std::vector<VCard> cards = VCardReader::readAll(e.bytes, &error);
        EXPECT_EQ(error, QString()) << e.what;
        // All five cards must come back in every encoding: no skipped value may count towards the
        // limit, and none may swallow the property after it.
        ASSERT_EQ(cards.size(), 5u) << e.what;
        EXPECT_EQ(cards[0].formattedName, QStringLiteral("Ann Diver")) << e.what;
        EXPECT_EQ(texts(cards[0].telephones), QStringList{QStringLiteral("cell=07700 1")}) << e.what;
        EXPECT_EQ(cards[0].note, QStringLiteral("after the photo")) << e.what;
        EXPECT_EQ(cards[1].formattedName, QStringLiteral("Blue Reef")) << e.what;
        EXPECT_EQ(texts(cards[1].telephones), QStringList{QStringLiteral("work=555 2")}) << e.what;
        EXPECT_EQ(cards[2].name, (QStringList{"Smith", "Bo"})) << e.what;
        EXPECT_EQ(texts(cards[2].emails), QStringList{QStringLiteral("internet=bo@reef.test")})
            << e.what;
        EXPECT_EQ(cards[3].formattedName, QStringLiteral("Cy")) << e.what;
        // The fourth card's TEL has no parameters, so it has no types and shows as '=666 3'.
        EXPECT_EQ(texts(cards[3].telephones), QStringList{QStringLiteral("=666 3")}) << e.what;
        // The note alone is 40 bytes under the limit and must come back whole in UTF-16 too, where
        // the raw input is about twice as large.
        EXPECT_EQ(cards[4].note, QString(VCardReader::kMaxCardBytes - 40, QLatin1Char('n'))) << e.what;
    }
}

// A line that goes on past the limit is refused where the limit is reached, not read to its end
// first (it could be any length).
TEST(VCardReader, ReadingStopsAtTheLimit) {
    // Eight times the limit, far past the position this test allows, so a reader that took in the
    // whole line before checking it would fail the position check.
    const qsizetype huge = 8 * VCardReader::kMaxCardBytes;
    // Each case holds one NOTE of about `huge` bytes in a different shape. It is folded, or joined
    // by quoted-printable soft breaks, or one single line, or one endless folded continuation with
    // no final line end, or the same after a large photo that must be skipped first. In the
    // soft-break case each 'x' becomes 61 'q's and '=\r\n', 64 bytes, so huge/64 of them make
    // `huge` bytes.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"folded", "BEGIN:VCARD\r\nFN:A\r\nNOTE:x" + folded(QByteArray(huge, 'x')) + "\r\n"},
        {"quoted-printable soft breaks",
         "BEGIN:VCARD\r\nFN:A\r\nNOTE;QUOTED-PRINTABLE:" +
             QByteArray(huge / 64, 'x').replace("x", QByteArray(QByteArray(61, 'q') + "=\r\n")) + "\r\n"},
        {"one line", "BEGIN:VCARD\r\nFN:A\r\nNOTE:" + QByteArray(huge, 'x') + "\r\n"},
        {"one long line folded on", "BEGIN:VCARD\r\nFN:A\r\nNOTE:x\r\n " + QByteArray(huge, 'x')},
        {"after a photo", "BEGIN:VCARD\r\nFN:A\r\n" + base64Photo("PHOTO;ENCODING=b", huge / 4) +
                              "NOTE:x\r\n " + QByteArray(huge, 'x')},
    };
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        // The reader pulls from the buffer itself rather than through readAll, so the buffer's
        // position shows how far it read before giving up.
        VCardReader reader(buffer);
        VCard card;
        EXPECT_EQ(reader.next(card), VCardReader::Result::Error) << c.what;
        EXPECT_TRUE(reader.error().contains(QStringLiteral("longer than 1 MB"))) << c.what;
        // The position must stay within twice the limit past the NOTE, a quarter of the input, so
        // the reader must stop near the limit instead of collecting the line.
        EXPECT_LT(buffer.pos(), c.bytes.indexOf("NOTE") + 2 * VCardReader::kMaxCardBytes) << c.what;
    }
}

// 2.1's quoted-printable values: "=" and two hex digits is a byte, "=" at the end of a line
// joins the next line as it is, blanks and all.
TEST(VCardReader, QuotedPrintableValuesDecodeWhole) {
    // Each case is one quoted-printable NOTE followed by a TEL, so the TEL check shows that
    // decoding stopped at the note's real end.
    const struct {
        const char* what;
        const char* lines;
        const char* note;
    } cases[] = {
        {"ending in an encoded character", "Jos=C3=A9", "José"},
        {"only encoded characters", "=C3=96=C3=BC", "Öü"},
        {"an encoded equals sign at the end", "a=3D", "a="},
        {"lower-case digits", "Jos=c3=a9", "José"},
        {"a soft break", "Zwei Zei=\r\nlen", "Zwei Zeilen"},
        {"a soft break before a blank", "Zwei=\r\n Zeilen", "Zwei Zeilen"},
        {"a soft break before a tab", "Zwei=\r\n\tZeilen", "Zwei\tZeilen"},
        {"a soft break inside a character", "Jos=C3=\r\n=A9 und =\r\n=C3=A9", "José und é"},
        {"a soft break before a line that is folded", "M=C3=BC=\r\nller\r\n  und Sohn",
         "Müller und Sohn"},
        {"a soft break at the very end", "Jos=C3=A9=\r\n", "José"},
        {"no hex digits after the equals sign", "5=+1 =-1 = 1 =G0", "5=+1 =-1 = 1 =G0"},
        {"an equals sign too near the end", "a=4", "a=4"},
    };
    // Bytes are joined before they are decoded as UTF-8, so a soft break between the two bytes of
    // one character still gives that character. An '=' that is not followed by two hex digits
    // stays as written, and so does an '=' with only one character after it.
    for (const auto& c : cases) {
        const QByteArray file = QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ann\r\n"
                                           "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:") +
                                c.lines + "\r\nTEL:555\r\nEND:VCARD\r\n";
        QString error;
        const std::vector<VCard> cards = VCardReader::readAll(file, &error);
        EXPECT_EQ(error, QString()) << c.what;
        ASSERT_EQ(cards.size(), 1u) << c.what;
        // In the case with a folded line, the continuation starts with two blanks: unfolding
        // removes one, and the other becomes the space before 'und'.
        EXPECT_EQ(cards[0].note, QString::fromUtf8(c.note)) << c.what;
        EXPECT_EQ(texts(cards[0].telephones), QStringList{QStringLiteral("=555")}) << c.what;
    }
    // Every property decodes so, the name's parts too.
    const std::vector<VCard> cards = VCardReader::readAll(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;QUOTED-PRINTABLE:M=C3=BCller;Jos=C3=A9\r\n"
        "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Jos=C3=A9 M=C3=BC=\r\nller\r\nEND:VCARD\r\n");
    // The N line gives QUOTED-PRINTABLE as a bare parameter, with no ENCODING=, and its parts
    // still decode, so both spellings must be accepted.
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].name, (QStringList{"Müller", "José"}));
    EXPECT_EQ(cards[0].formattedName, QStringLiteral("José Müller"));
}

TEST(VCardReader, BrokenFilesAreRefusedWithTheirLine) {
    const struct {
        const char* what;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"a card without its end", "BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\n",
         "line 4 has no end"},
        {"bytes that are no text", QByteArray("BEGIN:VCARD\nFN:\0\0\nEND:VCARD\n", 28),
         "not a contacts file"},
        {"no text in UTF-16 either",
         QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom)(
             QStringLiteral("BEGIN:VCARD\nFN:A\nNOTE:a\n b") + QChar(0) + QStringLiteral("\nEND:VCARD\n")),
         "no text (line 4)"},
        {"a card over a megabyte",
         "BEGIN:VCARD\nNOTE:" + QByteArray(VCardReader::kMaxCardBytes + 10, 'x') + "\nEND:VCARD\n",
         "longer than 1 MB"},
        {"a folded note over a megabyte",
         "BEGIN:VCARD\nFN:A\nNOTE:x" + folded(QByteArray(VCardReader::kMaxCardBytes, 'x')) +
             "\nEND:VCARD\n",
         "line 1 is longer than 1 MB"},
        {"a quoted-printable note over a megabyte",
         "BEGIN:VCARD\nFN:A\nNOTE;ENCODING=QUOTED-PRINTABLE:" +
             QByteArray(VCardReader::kMaxCardBytes / 8, 'x').replace("x", "=41=42=43=44=45=\n") +
             "\nEND:VCARD\n",
         "longer than 1 MB"},
        // Only pictures, sounds and keys are let off: other lines add up to the limit as ever.
        {"a megabyte of numbers beside a photo",
         "BEGIN:VCARD\nFN:A\n" + base64Photo("PHOTO;ENCODING=b", 1000) +
             QByteArray(VCardReader::kMaxCardBytes / 14 + 1, 'x').replace("x", "TEL:0123456789\n") +
             "END:VCARD\n",
         "line 1 is longer than 1 MB"},
    };
    for (const auto& c : cases) {
        QString error;
        VCardReader::readAll(c.bytes, &error);
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.what << ": " << error.toStdString();
    }
    // No card at all is no error: there is just nothing to read.
    QString error;
    // Text without BEGIN:VCARD gives an empty list together with an empty error text.
    EXPECT_TRUE(VCardReader::readAll("Dear diver,\nthis is a letter.\n", &error).empty());
    EXPECT_EQ(error, QString());
}

}  // namespace
