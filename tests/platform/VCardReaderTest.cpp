#include <gtest/gtest.h>

#include "platform/VCardReader.h"

namespace {

QStringList texts(const std::vector<VCard::Value>& values) {
    QStringList out;
    for (const VCard::Value& v : values) {
        out << v.types.join(QLatin1Char('+')) + QLatin1Char('=') + v.text;
    }
    return out;
}

TEST(VCardReader, Version21WithQuotedPrintableCharsetsBareTypesAndANestedCard) {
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
    ASSERT_EQ(cards.size(), 1u);
    const VCard& c = cards[0];
    EXPECT_EQ(c.formattedName, QStringLiteral("Jürgen Müller"));
    EXPECT_EQ(c.name, (QStringList{"Müller", "Jürgen", "", "", ""}));
    EXPECT_EQ(c.organization, (QStringList{"Tauchschule Nord", "Verkauf"}));
    EXPECT_EQ(texts(c.telephones), (QStringList{"work+voice=+49 40 1234", "home+voice+pref=+49 40 9876",
                                                "cell=+49 170 555"}));
    ASSERT_EQ(c.addresses.size(), 1u);
    EXPECT_EQ(c.addresses[0].types, QStringList{QStringLiteral("home")});
    EXPECT_EQ(c.addresses[0].parts,
              (QStringList{"", "", "Hafenstraße 1\r\nHinterhaus", "Hamburg", "", "20457",
                           "Deutschland"}));
    EXPECT_EQ(c.note, QStringLiteral("Zwei\r\nZeilen"));
}

TEST(VCardReader, Versions30And40WithFoldingEscapesGroupsAndUris) {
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
        "PHOTO:data:image/jpeg;base64,/9j/4AAQ\n"
        "END:VCARD\n";
    const std::vector<VCard> cards = VCardReader::readAll(file);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].formattedName, QStringLiteral("Ann O'Neil, PhD"));
    EXPECT_EQ(cards[0].organization, (QStringList{"Reef; Wreck Co", ""}));
    EXPECT_EQ(texts(cards[0].telephones), QStringList{QStringLiteral("work+voice=555 0101")});
    EXPECT_EQ(texts(cards[0].emails), (QStringList{"internet+pref=ann@example.com",
                                                   "internet=other@example.com"}));
    EXPECT_EQ(cards[0].addresses[0].parts,
              (QStringList{"", "", "1 Quay\r\nUnit 4", "Valletta", "", "VLT 1000", "Malta"}));
    EXPECT_EQ(cards[0].note,
              QStringLiteral("A long note that goes on over a folded line, with \\ a backslash"));
    EXPECT_EQ(cards[1].formattedName, QStringLiteral("Émile Zola"));
    EXPECT_EQ(texts(cards[1].telephones), QStringList{QStringLiteral("cell+text+pref=+33-1-555")});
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
        {"a card over a megabyte",
         "BEGIN:VCARD\nNOTE:" + QByteArray(VCardReader::kMaxCardBytes + 10, 'x') + "\nEND:VCARD\n",
         "longer than 1 MB"},
    };
    for (const auto& c : cases) {
        QString error;
        VCardReader::readAll(c.bytes, &error);
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.what << ": " << error.toStdString();
    }
    // No card at all is no error: there is just nothing to read.
    QString error;
    EXPECT_TRUE(VCardReader::readAll("Dear diver,\nthis is a letter.\n", &error).empty());
    EXPECT_EQ(error, QString());
}

}  // namespace
