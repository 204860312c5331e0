/*
 * Tests ContactStore at two levels. The first is the pure helpers that place a name in its letter
 * group and build a list row's telephone line. The second is round trips through the fixture
 * database for insert, find, listing, update, remove, listings and save. Direct SQL and triggers
 * set up stored forms that the store must keep or report, such as a bare LF, a NULL column or a
 * row changed after it was read.
 */
#include "StoreFixture.h"
#include "office/ContactStore.h"

namespace {

using ContactStoreTest = OfficeStoreTest;
DIVIZE_ON_BOTH_ENGINES(ContactStoreTest);

// Group 0 is 0-9 and groups 1 to 26 are A to Z. A first letter with an accent, or a Latin variant,
// folds to its base letter, as É to E, ñ to N, Ø to O and ß to S. Any other first character,
// including a blank, punctuation, a digit, letters outside the Latin alphabet, or an empty name,
// falls into 0-9.
TEST(ContactGroups, EveryNameHasItsGroup) {
    const struct {
        const char* name;
        const char* group;
    } cases[] = {
        {"apple", "A"},    {"Apple", "A"},         {"7 Seas", "0-9"},  {" Blue", "0-9"},
        {"(Boat)", "0-9"}, {"Émile", "E"},         {"", "0-9"},        {"zulu", "Z"},
        {"Zulu", "Z"},     {"ñandú", "N"},         {"Østers", "O"},    {"ßauer", "S"},
        {"Ωmega", "0-9"},  {"東京 Divers", "0-9"}, {"😀 Smile", "0-9"}, {"-", "0-9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContactStore::groupLabel(ContactStore::groupOf(QString::fromUtf8(c.name))),
                  QLatin1String(c.group))
            << c.name;
    }
    EXPECT_EQ(ContactStore::groupLabel(0), QStringLiteral("0-9"));
    EXPECT_EQ(ContactStore::groupLabel(1), QStringLiteral("A"));
    EXPECT_EQ(ContactStore::groupLabel(26), QStringLiteral("Z"));
}

// The telephone wins when it is non-empty, then the mobile, and with neither the line reads Tel:
// none. A null QString counts as empty.
TEST(ContactGroups, TheTelephoneLineFallsBackToTheMobile) {
    const struct {
        const char* telephone;
        const char* mobile;
        const char* line;
    } cases[] = {
        {"555 1234", "07 700", "Tel: 555 1234"},
        {"", "07 700", "Tel: 07 700"},
        {"", "", "Tel: none"},
        {"555 1234", "", "Tel: 555 1234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ContactStore::telephoneLine(QLatin1String(c.telephone), QLatin1String(c.mobile)),
                  QLatin1String(c.line));
    }
    EXPECT_EQ(ContactStore::telephoneLine(QString(), QString()), QStringLiteral("Tel: none"));
}

TEST_P(ContactStoreTest, AWholeContactIsStoredAndReadBack) {
    Contact c;
    c.displayname = QStringLiteral("Harbour Master");
    c.contactname = QStringLiteral("Ana O'Neil");
    c.company = QStringLiteral("Port Authority");
    c.telephone = QStringLiteral("+00 504 555 7141");
    c.mobile = QStringLiteral("07700 900123");
    c.fax = QStringLiteral("+00 504 555 7142");
    c.email = QStringLiteral("harbour@port.example");
    c.address = QStringLiteral("1 Quay\r\nVennbridge");
    c.notes = QStringLiteral("Channel 12\r\n24 hours");
    const qint64 id = ContactStore(*db).insert(c);
    // The id comes from the insert, not from the last row.
    EXPECT_EQ(id, db->scalar(QStringLiteral("SELECT max(id) FROM contacts")).toLongLong());
    c.id = id;
    // Once c carries the new id, find must return every field exactly as it was inserted, CRLF
    // line breaks included.
    EXPECT_EQ(ContactStore(*db).find(id), c);
    const std::optional<ContactListing> listed = ContactStore(*db).listing(id);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->displayname, c.displayname);
    EXPECT_EQ(listed->telephone, c.telephone);
    EXPECT_EQ(listed->mobile, c.mobile);
}

// The trigger aborts any update that touches a column other than telephone, so update must compare
// stored with edited and write only the one difference. The address was stored with a bare LF and
// the fax as NULL to show that these are not rewritten.
TEST_P(ContactStoreTest, AnUpdateWritesOnlyWhatChanged) {
    const qint64 id = rows->contact(QStringLiteral("Boat Yard"), QStringLiteral("555"));
    db->exec(QStringLiteral("UPDATE contacts SET address = ?, fax = NULL WHERE id = ?"),
             {QStringLiteral("Pier 4\nNorth"), id});
    const Contact stored = *ContactStore(*db).find(id);
    Contact edited = stored;
    edited.telephone = QStringLiteral("556");
    // A column the user did not change keeps its stored form (here a bare LF and a Null).
    TestSchool::trigger(*db,
        QStringLiteral("CREATE TRIGGER only_telephone BEFORE UPDATE OF displayname, "
                       "contactname, company, mobile, fax, email, address, notes ON contacts "
                       "BEGIN SELECT RAISE(ABORT, 'an unchanged column was written'); END"));
    EXPECT_TRUE(ContactStore(*db).update(stored, edited));
    EXPECT_EQ(ContactStore(*db).find(id)->telephone, QStringLiteral("556"));
    EXPECT_TRUE(
        db->scalar(QStringLiteral("SELECT fax IS NULL FROM contacts WHERE id = ?"), {id}).toBool());
    // An update with nothing changed still reports true while the row exists. Once the row is
    // removed, update and remove both report false.
    EXPECT_TRUE(ContactStore(*db).update(edited, edited));
    EXPECT_TRUE(ContactStore(*db).remove(id));
    EXPECT_FALSE(ContactStore(*db).update(edited, edited));
    EXPECT_FALSE(ContactStore(*db).remove(id));
}

// The row inserted with a NULL display name is listed as well, making six.
TEST_P(ContactStoreTest, EveryContactIsListedInOnePass) {
    for (const char* name : {"apple", "", " Blue", "Émile", "zulu"}) {
        rows->contact(QString::fromUtf8(name));
    }
    db->exec(QStringLiteral("INSERT INTO contacts (displayname) VALUES (NULL)"));
    int listed = 0;
    ContactStore(*db).listings([&listed](const ContactListing&) { ++listed; });
    EXPECT_EQ(listed, 6);
}

}  // namespace

namespace {

// The telephone becomes 777 after stored was read, so saving 888 from stored finds that the column
// differs and reports it. The result's columns hold indexes into fieldCaptions, storedNow holds
// the current values, and the row keeps 777. Once the row is deleted, the same save reports Gone
// and writes nothing back.
TEST_P(ContactStoreTest, ASaveNeverOverwritesWhatAnotherDeskChanged) {
    using Kind = RowUpdate::Result::Kind;
    const qint64 id = rows->contact(QStringLiteral("Boat Yard"), QStringLiteral("555"));
    rows->contact(QStringLiteral("Harbour"), QStringLiteral("556"));
    const Contact stored = *ContactStore(*db).find(id);
    db->exec(QStringLiteral("UPDATE contacts SET telephone = '777' WHERE id = ?"), {id});
    Contact edited = stored;
    edited.telephone = QStringLiteral("888");
    const RowUpdate::Result r = ContactStore(*db).save(stored, edited);
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    ASSERT_EQ(r.columns.size(), 1);
    EXPECT_EQ(ContactStore::fieldCaptions()[r.columns[0]], QStringLiteral("Telephone"));
    EXPECT_EQ(r.storedNow, QVariantList{QStringLiteral("777")});
    EXPECT_EQ(ContactStore(*db).find(id)->telephone, QStringLiteral("777"));
    db->exec(QStringLiteral("DELETE FROM contacts WHERE id = ?"), {id});
    EXPECT_EQ(ContactStore(*db).save(stored, edited).kind, Kind::Gone);
    EXPECT_FALSE(ContactStore(*db).find(id));
}

}  // namespace
