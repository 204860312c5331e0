/*
 * Checks the contact import at two levels, for address-book CSV files of 19 columns and for vCard
 * files. The ContactImportRules tests give single values, records or parsed cards to the
 * conversion rules (choose, chosen, cut, fromRecord, fromCard) and compare whole Contact values.
 * The ContactFiles fixture writes real files into its directory, runs importFile or sample against
 * the fixture's database, and reads the contacts table back in id order. The helpers record,
 * csvLine, heading and named build the CSV bytes, so each case names only the cells it cares
 * about.
 */
#include <QFile>
#include <QStringEncoder>
#include <map>

#include "StoreFixture.h"
#include "office/ContactImport.h"
#include "platform/VCardReader.h"

namespace {

using ContactImportTest = OfficeStoreTest;
using ContactImport::Choice;

// The 19 cells of an address-book record, from the cells named (counted from 1 as the
// instructions number the fields).
QStringList record(const std::map<int, QString>& cells, int width = ContactImport::kColumns) {
    // Cells missing from the map stay empty strings, so record({{1, "Ann"}}) gives "Ann" followed
    // by 18 empty cells. A width above kColumns, such as the 21 of the extra-cells case, adds
    // cells past the last column.
    QStringList r;
    for (int i = 1; i <= width; ++i) {
        const auto it = cells.find(i);
        r << (it == cells.end() ? QString() : it->second);
    }
    return r;
}

QByteArray csvLine(const QStringList& cells) {
    QStringList quoted;
    // Every cell is quoted and each inner quote is doubled, so He said "hi" becomes "He said
    // ""hi""". A cell holding a comma or a line break therefore stays one cell.
    for (QString c : cells) {
        c.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        quoted << QLatin1Char('"') + c + QLatin1Char('"');
    }
    // Each line ends in CRLF and is written as UTF-8; files in other encodings are built by hand
    // in their own test.
    return quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

QByteArray heading() {
    // The heading row is the importer's own column names, so every file built from it passes the
    // 19-column check.
    return csvLine(ContactImport::columnNames());
}

QByteArray named(const char* name) {
    return csvLine(record({{1, QString::fromUtf8(name)}}));
}

// Eighteen commas make 19 empty cells, which the importer counts as an empty row rather than as a
// record.
const QByteArray kEmptyRow = ",,,,,,,,,,,,,,,,,,\r\n";

// The rule the cases fix: a side with two or more characters wins, and business wins over home. A
// side of exactly one character makes the result Neither even when the other side is good, and two
// empty sides are Neither too.
TEST(ContactImportRules, TheChoiceRuleBetweenBusinessAndHome) {
    const struct {
        const char* business;
        const char* home;
        Choice choice;
    } cases[] = {
        {"555 1234", "", Choice::Business},
        {"", "555 1234", Choice::Home},
        {"555 1234", "666 9876", Choice::Business},
        {"55", "", Choice::Business},
        {"", "66", Choice::Home},
        // One character is no value, and it blocks the other side too.
        {"5", "666 9876", Choice::Neither},
        {"555 1234", "6", Choice::Neither},
        {"5", "", Choice::Neither},
        {"", "6", Choice::Neither},
        {"5", "6", Choice::Neither},
        {"", "", Choice::Neither},
        // Characters, not UTF-16 units: one emoji is one character.
        {"😀", "", Choice::Neither},
        {"😀1", "", Choice::Business},
    };
    for (const auto& c : cases) {
        const QString b = QString::fromUtf8(c.business);
        const QString h = QString::fromUtf8(c.home);
        EXPECT_EQ(ContactImport::choose(b, h), c.choice) << c.business << " / " << c.home;
        // chosen must agree with choose: it returns the winning side's text unchanged, or an empty
        // string for Neither.
        const QString expected =
            c.choice == Choice::Business ? b : c.choice == Choice::Home ? h : QString();
        EXPECT_EQ(ContactImport::chosen(b, h), expected) << c.business << " / " << c.home;
    }
}

// The limit counts UTF-16 units, but the cut steps back so it never ends inside a character.
// "abc😀" is five units, with the emoji in units four and five, so a limit of 4 keeps only "abc"
// and a limit of 5 keeps everything. Likewise e with its combining accent is one letter in two
// units, so a limit of 3 drops both and gives "ab".
TEST(ContactImportRules, ValuesAreCutAtTheirLimitOnACharacterBoundary) {
    const struct {
        const char* text;
        int limit;
        const char* cut;
    } cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdef", 5, "abcde"},
        {"abc😀", 4, "abc"},            // the pair is not split
        {"abc😀", 5, "abc😀"},
        {"abe\xcc\x81x", 3, "ab"},      // nor a letter from its accent
        {"abe\xcc\x81x", 4, "abe\xcc\x81"},
        {"Öztürk", 3, "Özt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContactImport::cut(QString::fromUtf8(c.text), c.limit), QString::fromUtf8(c.cut))
            << c.text << " at " << c.limit;
    }
}

// Column numbers as the cases use them: 1 name, 2 e-mail, 3 to 7 home street, city, postal code,
// state and country, 8 home phone, 9 home fax, 10 mobile, 11 to 15 the business address in the
// same order, 16 business phone, 17 business fax, 18 company, 19 notes.
TEST(ContactImportRules, RecordsOfTheAddressBookFile) {
    // At 120 characters, this name shows the cut down to the 100 of its column, beside a business
    // phone cut from 60 to 50.
    const QString longName(120, QLatin1Char('N'));
    const struct {
        const char* what;
        QStringList cells;
        // Each expected Contact lists id, displayname, contactname, company, telephone, mobile,
        // fax, email, address and notes in that order, and any field left off is empty.
        Contact expected;
    } cases[] = {
        {"a company names the contact",
         record({{1, "Ann Diver"}, {18, "Blue Reef"}}),
         {-1, "Blue Reef", "Ann Diver", "Blue Reef"}},
        {"a one-character company leaves it to the name",
         record({{1, "Ann Diver"}, {18, "X"}}),
         {-1, "Ann Diver", "Ann Diver", "X"}},
        {"a one-character company with no name still names it",
         record({{18, "X"}}),
         {-1, "X", "", "X"}},
        {"business phone, no home phone", record({{1, "A"}, {16, "555 1"}}),
         {-1, "A", "A", "", "555 1"}},
        {"home phone, no business phone", record({{1, "A"}, {8, "666 2"}}),
         {-1, "A", "A", "", "666 2"}},
        {"both phones: the business one", record({{1, "A"}, {8, "666 2"}, {16, "555 1"}}),
         {-1, "A", "A", "", "555 1"}},
        {"faxes by the same rule", record({{1, "A"}, {9, "777 3"}, {17, "888 4"}}),
         {-1, "A", "A", "", "", "", "888 4"}},
        {"the home fax alone", record({{1, "A"}, {9, "777 3"}}),
         {-1, "A", "A", "", "", "", "777 3"}},
        {"mobile, e-mail and notes",
         record({{1, "A"}, {2, "a@reef.test"}, {10, "07700"}, {19, "one\ntwo\r\nthree"}}),
         {-1, "A", "A", "", "", "07700", "", "a@reef.test", "", "one\r\ntwo\r\nthree"}},
        {"only a home address: street, city, state, postal code, country",
         record({{1, "A"}, {3, "1 Main St"}, {4, "Leeds"}, {5, "LS1 4AB"}, {6, "Yorkshire"},
                 {7, "UK"}}),
         {-1, "A", "A", "", "", "", "", "", "1 Main St\r\nLeeds\r\nYorkshire\r\nLS1 4AB\r\nUK"}},
        {"both addresses: the business one",
         record({{1, "A"}, {3, "1 Main St"}, {4, "Leeds"}, {11, "2 Quay"}, {12, "Poole"},
                 {13, "BH15"}, {14, "Dorset"}, {15, "UK"}}),
         {-1, "A", "A", "", "", "", "", "", "2 Quay\r\nPoole\r\nDorset\r\nBH15\r\nUK"}},
        {"the street stands for the address",
         record({{1, "A"}, {4, "Leeds"}, {12, "Poole"}}),
         {-1, "A", "A"}},
        {"a short record has empty cells", QStringList{"Short", "s@reef.test"},
         {-1, "Short", "Short", "", "", "", "", "s@reef.test"}},
        {"extra cells are ignored", record({{1, "A"}, {20, "extra"}, {21, "more"}}, 21),
         {-1, "A", "A"}},
        {"values longer than their column are cut",
         record({{1, longName}, {16, QString(60, QLatin1Char('5'))}}),
         {-1, QString(100, QLatin1Char('N')), QString(100, QLatin1Char('N')), "",
          QString(50, QLatin1Char('5'))}},
    };
    // Beyond the choice rule, the cases fix how an address is built. Its parts are joined with
    // CRLF as street, city, state, postal code, country. A side with no street gives no address
    // even when its city is filled. A bare LF in the notes becomes CRLF. A one-character company
    // stays in company but names the contact only when there is no name.
    for (const auto& c : cases) {
        EXPECT_EQ(ContactImport::fromRecord(c.cells), c.expected) << c.what;
    }
}

// Parses the text as a whole file and insists that it held exactly one card and no error. If no
// card was read it returns an empty Contact, so the caller's comparison fails instead of front()
// being called on an empty vector.
Contact fromCard(const char* text) {
    QString error;
    const std::vector<VCard> cards = VCardReader::readAll(QByteArray(text), &error);
    EXPECT_EQ(cards.size(), 1U) << text;
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return cards.empty() ? Contact() : ContactImport::fromCard(cards.front());
}

// The cases fix these rules. A name is built from N as prefix, given, additional, family and
// suffix. A PREF value wins among numbers or e-mails of the same kind. ORG gives only its first
// component. An untyped TEL counts as a home voice number and an untyped ADR as the home address.
// Empty address parts are left out rather than kept as blank lines, and an escaped \n in NOTE
// becomes CRLF.
TEST(ContactImportRules, CardsOfTheContactsFile) {
    const struct {
        const char* what;
        const char* card;
        Contact expected;
    } cases[] = {
        {"3.0, every field",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Diver\r\nN:Diver;Ann;;;\r\n"
         "ORG:Blue Reef;Sales\r\nTEL;TYPE=WORK,VOICE:555 1\r\nTEL;TYPE=HOME:666 2\r\n"
         "TEL;TYPE=CELL:07700\r\nTEL;TYPE=WORK,FAX:888 4\r\nEMAIL;TYPE=INTERNET:a@reef.test\r\n"
         "EMAIL;TYPE=INTERNET,PREF:b@reef.test\r\n"
         "ADR;TYPE=WORK:;;2 Quay;Poole;Dorset;BH15;UK\r\nADR;TYPE=HOME:;;1 Main St;Leeds;;;\r\n"
         "NOTE:Boat\\nskipper\r\nEND:VCARD\r\n",
         {-1, "Blue Reef", "Ann Diver", "Blue Reef", "555 1", "07700", "888 4", "b@reef.test",
          "2 Quay\r\nPoole\r\nDorset\r\nBH15\r\nUK", "Boat\r\nskipper"}},
        {"2.1: the preferred number first, untyped voice as home",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Smith;Bo\r\nTEL;HOME:666 2\r\nTEL;PREF:555 9\r\n"
         "TEL;CELL;PREF:07701\r\nTEL;CELL:07702\r\nEND:VCARD\r\n",
         {-1, "Bo Smith", "Bo Smith", "", "555 9", "07701"}},
        {"the name built from its parts",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann;May;Dr.;PhD\r\nEND:VCARD\r\n",
         {-1, "Dr. Ann May Smith PhD", "Dr. Ann May Smith PhD"}},
        {"4.0 tel: values",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Cy\r\nTEL;VALUE=uri;TYPE=\"voice,home\":tel:+44-1\r\n"
         "END:VCARD\r\n",
         {-1, "Cy", "Cy", "", "+44-1"}},
        {"a work number and a one-character home number: neither",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Di\r\nTEL;TYPE=WORK:555 1\r\nTEL;TYPE=HOME:6\r\n"
         "END:VCARD\r\n",
         {-1, "Di", "Di"}},
        {"an untyped address is the home address",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ed\r\nADR:;;1 Main St;Leeds;;LS1;\r\nEND:VCARD\r\n",
         {-1, "Ed", "Ed", "", "", "", "", "", "1 Main St\r\nLeeds\r\nLS1"}},
        {"a one-character organisation with no name",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Q\r\nEND:VCARD\r\n", {-1, "Q", "", "Q"}},
        {"no name and no organisation: no display name",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:x@reef.test\r\nEND:VCARD\r\n",
         {-1, "", "", "", "", "", "", "x@reef.test"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fromCard(c.card), c.expected) << c.what;
    }
}

class ContactFiles : public ContactImportTest {
protected:
    // QIODevice::WriteOnly replaces any earlier contents, which the refusal test relies on when it
    // rewrites bad.txt for each case. The full path is returned so messages can be checked for the
    // file name.
    QString file(const char* name, const QByteArray& bytes) {
        const QString p = dir.filePath(QLatin1String(name));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }
    // Reads one column of every contact in id order, so duplicates and their order show. The
    // column name is pasted into the SQL text, so it must be a real column of contacts.
    QStringList stored(const char* column = "displayname") {
        QStringList names;
        db->each(QStringLiteral("SELECT %1 FROM contacts ORDER BY id").arg(QLatin1String(column)),
                 {}, [&names](const RowView& r) { names << r.text(0); });
        return names;
    }
    qint64 count() {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM contacts")).toLongLong();
    }
    // The message of the refusal, or a failure.
    QString refusal(ContactFileKind kind, const QString& source) {
        try {
            ContactImport::importFile(*db, kind, source);
        } catch (const ContactFileError& e) {
            return e.message();
        }
        // Reaching here means the file was accepted. The failure is recorded and an empty message
        // is returned, so the caller's contains checks fail too.
        ADD_FAILURE() << "not refused: " << source.toStdString();
        return {};
    }
};

DIVIZE_ON_BOTH_ENGINES(ContactFiles);

TEST_P(ContactFiles, BadFilesAreRefusedNamingFileAndLineAndNothingIsWritten) {
    QByteArray unclosed = heading() + named("Ann") + "\"Bo,,,\r\n";
    QByteArray noEnd = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nEND:VCARD\r\n"
                       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bo\r\n";
    const struct {
        const char* what;
        ContactFileKind kind;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"18 columns", ContactFileKind::Csv,
         csvLine(ContactImport::columnNames().mid(0, 18)) + named("Ann"), "has 18 columns"},
        {"semicolons", ContactFileKind::Csv, "Name;E-mail Address;Home Street\r\nAnn;a@b;c\r\n",
         "has 1 columns"},
        {"an unclosed quote", ContactFileKind::Csv, unclosed, "line 3"},
        {"NUL bytes", ContactFileKind::Csv, heading() + QByteArray("Ann\0,x\r\n", 8),
         "not a contacts file"},
        {"a card without its end", ContactFileKind::VCard, noEnd, "line 5"},
        {"an empty file", ContactFileKind::Csv, "", "The file holds no contacts"},
        {"headings only", ContactFileKind::Csv, heading(), "The file holds no contacts"},
        {"only empty rows", ContactFileKind::Csv, heading() + kEmptyRow + kEmptyRow,
         "The file holds no contacts"},
        {"no cards", ContactFileKind::VCard, "Name,Company\r\nAnn,Reef\r\n",
         "The file holds no contacts"},
    };
    // Stored before the cases run, this contact must remain the only row after every refusal,
    // which shows that nothing from a bad file was written.
    const qint64 kept = rows->contact(QStringLiteral("Kept"));
    for (const auto& c : cases) {
        // Every case reuses bad.txt, so the check that the message names the file is the same each
        // time.
        const QString source = file("bad.txt", c.bytes);
        const QString message = refusal(c.kind, source);
        EXPECT_TRUE(message.contains(QLatin1String(c.says))) << c.what << ": "
                                                               << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("bad.txt"))) << c.what;
        EXPECT_EQ(stored(), QStringList{"Kept"}) << c.what;
        // The sample refuses it the same way.
        EXPECT_THROW(ContactImport::sample(c.kind, source), ContactFileError) << c.what;
    }
    EXPECT_GT(kept, 0);
}

// Empty rows are counted over the whole file, not as one run. The rows are Ann, empty row 1, Bo,
// empty rows 2 and 3, Cy, then empty row 4, which stops the import. Di and Ed come after it and
// give afterEmptyRows 2; the empty row between them is not counted as a record.
TEST_P(ContactFiles, TheFourthEmptyRowEndsTheImportAndWhatFollowsIsCounted) {
    const QString source = file("book.csv", heading() + named("Ann") + kEmptyRow + named("Bo") +
                                              kEmptyRow + kEmptyRow + named("Cy") + kEmptyRow +
                                              named("Di") + kEmptyRow + named("Ed"));
    const ContactImportSummary summary =
        ContactImport::importFile(*db, ContactFileKind::Csv, source);
    EXPECT_EQ(stored(), (QStringList{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(summary.added, 3);
    EXPECT_EQ(summary.afterEmptyRows, 2);
    EXPECT_EQ(ContactImport::finishedMessage(summary),
              QStringLiteral("3 contacts added successfully\n\n2 records after the fourth empty "
                             "row were not imported."));
    // Importing twice stores every contact twice: nothing is compared.
    ContactImport::importFile(*db, ContactFileKind::Csv, source);
    EXPECT_EQ(stored(), (QStringList{"Ann", "Bo", "Cy", "Ann", "Bo", "Cy"}));
}

// The Windows-1252 line holds all 19 cells: the name and the e-mail, then 16 commas that leave
// cells 3 to 17 empty, the company in cell 18, and a quoted notes cell with a comma, a CRLF and
// doubled quotes. The company has more than one character, so it becomes the display name and the
// name goes to contactname.
TEST_P(ContactFiles, EncodingsQuotingAndUnwrittenColumns) {
    // Windows-1252, as older mail programs write: "Müller", "Café €".
    QByteArray latin = heading() + "M\xfcller,m@reef.test" + QByteArray(16, ',') +
                       "Caf\xe9 \x80,\"one, two\r\n\"\"three\"\"\"\r\n";
    const QString latinPath = file("latin.csv", latin);
    const auto sample = ContactImport::sample(ContactFileKind::Csv, latinPath);
    ASSERT_EQ(sample.size(), 1U);
    EXPECT_EQ(sample[0].displayname, QStringLiteral("Café €"));
    EXPECT_EQ(sample[0].contactname, QStringLiteral("Müller"));
    EXPECT_EQ(sample[0].notes, QStringLiteral("one, two\r\n\"three\""));

    // UTF-16 with its mark, either way round.
    const QString wideText = QString::fromUtf8(heading() + named("Öztürk") + named("Łukasz"));
    const QString littlePath = file(
        "little.csv",
        QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(wideText));
    const QString bigPath = file(
        "big.csv", QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom)(wideText));
    // Imported in this order, the stored names are the Windows-1252 company followed by each
    // UTF-16 file's two names.
    ContactImport::importFile(*db, ContactFileKind::Csv, latinPath);
    ContactImport::importFile(*db, ContactFileKind::Csv, littlePath);
    ContactImport::importFile(*db, ContactFileKind::Csv, bigPath);
    // The four UTF-16 rows carry only a name, so their telephone, address and email are NULL. The
    // Windows-1252 row has an e-mail, which is why the count that follows is 4.
    EXPECT_EQ(stored(), (QStringList{"Café €", "Öztürk", "Łukasz", "Öztürk", "Łukasz"}));
    // A column the choice rule leaves unwritten, and an empty cell, hold no value.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE telephone IS NULL "
                                        "AND address IS NULL AND email IS NULL")),
              4);
}

TEST_P(ContactFiles, TheSampleReadsNoFurtherThanItsTwoContacts) {
    // A broken third record: the sample never gets there; the import does, and refuses it.
    const QString source = file("three.csv", heading() + kEmptyRow + named("Ann") + named("Bo") +
                                               "\"Cy,never closed\r\n");
    const auto sample = ContactImport::sample(ContactFileKind::Csv, source);
    ASSERT_EQ(sample.size(), 2U);
    EXPECT_EQ(sample[0].displayname, QStringLiteral("Ann"));
    EXPECT_EQ(sample[1].displayname, QStringLiteral("Bo"));
    EXPECT_TRUE(refusal(ContactFileKind::Csv, source).contains(QStringLiteral("line 5")));
    EXPECT_EQ(count(), 0);

    // A file with fewer contacts than the sample's two gives just the contacts it has.
    const QString one = file("one.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nEND:VCARD\r\n");
    EXPECT_EQ(ContactImport::sample(ContactFileKind::VCard, one).size(), 1U);
}

// A phone's export: 2.1 cards, names in quoted-printable UTF-8, and a photo with each that is
// on its own longer than a card may be.
TEST_P(ContactFiles, APhoneExportIsImportedWithoutItsPhotos) {
    // Base64 lines, folded with leading spaces, are added until the photo alone exceeds one and a
    // half times kMaxCardBytes. The blank line after them ends the encoded value, so each card
    // holding the photo is larger than that limit and must still be imported.
    QByteArray photo = "PHOTO;ENCODING=BASE64;JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD\r\n";
    while (photo.size() < VCardReader::kMaxCardBytes + VCardReader::kMaxCardBytes / 2) {
        photo += "  /9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAP//////////////////////////////////\r\n";
    }
    photo += "\r\n";
    const QString source = file(
        "phone.vcf",
        "BEGIN:VCARD\r\nVERSION:2.1\r\n"
        "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=96zt=C3=BCrk;Ay=C5=9Fe;;;\r\n"
        "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ay=C5=9Fe =C3=96zt=C3=BCrk\r\n"
        "TEL;CELL:+90 555 0101\r\n" + photo +
        "EMAIL;HOME:ayse@reef.test\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:;Blue Reef;;;\r\nFN:Blue Reef\r\n"
        "ORG:Blue Reef Diving\r\nTEL;WORK:555 0202\r\n" + photo +
        "END:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Cy\r\nTEL;HOME:666 0303\r\nEND:VCARD\r\n");
    // The sample stops at two of the three cards. The first card's name is decoded from
    // quoted-printable UTF-8.
    const auto sample = ContactImport::sample(ContactFileKind::VCard, source);
    ASSERT_EQ(sample.size(), 2U);
    EXPECT_EQ(sample[0].displayname, QStringLiteral("Ayşe Öztürk"));
    const ContactImportSummary summary =
        ContactImport::importFile(*db, ContactFileKind::VCard, source);
    EXPECT_EQ(summary.added, 3);
    // As with CSV records, a company of more than one character becomes the display name. The
    // second card is therefore listed as Blue Reef Diving, with Blue Reef as its contactname.
    EXPECT_EQ(stored(), (QStringList{"Ayşe Öztürk", "Blue Reef Diving", "Cy"}));
    EXPECT_EQ(stored("contactname"), (QStringList{"Ayşe Öztürk", "Blue Reef", "Cy"}));
    EXPECT_EQ(stored("mobile"), (QStringList{"+90 555 0101", "", ""}));
    // TEL;WORK and TEL;HOME each land in telephone when the other side is absent. The mobile and
    // the e-mail belong only to the first card.
    EXPECT_EQ(stored("telephone"), (QStringList{"", "555 0202", "666 0303"}));
    EXPECT_EQ(stored("email"), (QStringList{"ayse@reef.test", "", ""}));
}

// The e-mail-only card has neither a name nor a company, so it is counted in the summary instead
// of stored. The ORG-only card is stored with its company as the display name.
TEST_P(ContactFiles, CardsWithoutANameAreCountedNotStored) {
    const QString source =
        file("cards.vcf",
             "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:x@reef.test\r\nEND:VCARD\r\n"
             "BEGIN:VCARD\r\nVERSION:2.1\r\nORG:Blue Reef\r\nEND:VCARD\r\n");
    const ContactImportSummary summary =
        ContactImport::importFile(*db, ContactFileKind::VCard, source);
    EXPECT_EQ(stored(), (QStringList{"Ann", "Blue Reef"}));
    EXPECT_EQ(ContactImport::finishedMessage(summary),
              QStringLiteral("2 contacts added successfully\n\n1 cards without a name or a "
                             "company were not imported."));
}

TEST_P(ContactFiles, AFailureMidwayNamesTheRecordAndAddsNothing) {
    rows->contact(QStringLiteral("Kept"));
    TestSchool::trigger(*db,QStringLiteral("CREATE TRIGGER test_failure BEFORE INSERT ON contacts "
                            "WHEN NEW.displayname = 'Cy' BEGIN SELECT RAISE(ABORT, 'disk full'); "
                            "END"));
    const QString source =
        file("book.csv", heading() + named("Ann") + named("Bo") + named("Cy") + named("Di"));
    try {
        ContactImport::importFile(*db, ContactFileKind::Csv, source);
        ADD_FAILURE() << "the import went through";
    } catch (const ContactRecordError& e) {
        EXPECT_TRUE(e.record().contains(QStringLiteral("\"Cy\""))) << e.record().toStdString();
        EXPECT_TRUE(e.record().contains(QStringLiteral("line 4"))) << e.record().toStdString();
        EXPECT_TRUE(e.record().contains(QStringLiteral("book.csv")));
        EXPECT_EQ(e.cause().text(), QStringLiteral("disk full"));
    }
    // Ann and Bo, inserted before the failure, are gone too, because the import adds all of the
    // file or nothing.
    EXPECT_EQ(stored(), QStringList{"Kept"});
    // The connection is left with no transaction open: the next write goes through.
    TestSchool::dropTrigger(*db, "test_failure");
    ContactImport::importFile(*db, ContactFileKind::Csv, source);
    // The count is Kept plus the four names of book.csv.
    EXPECT_EQ(count(), 5);
}

}  // namespace
