/*
 * Tests EmergencyStore, which reads and writes emergency texts kept by kind in the emergency table
 * and by area in emergency_dan. The tests start from the texts that come with the database, then
 * change rows directly through db to set up duplicates, NULL texts, empty tables and edits from a
 * second connection. A read gives a value that tests as false when no row exists and dereferences
 * to the text otherwise. A two-argument save returns whether a row was written. A three-argument
 * save also takes the text read first and reports a RowUpdate result kind.
 */
#include "StoreFixture.h"
#include "office/EmergencyStore.h"

namespace {

using EmergencyStoreTest = OfficeStoreTest;
DIVIZE_ON_BOTH_ENGINES(EmergencyStoreTest);

// Six areas come with the database, North America first, and each of the three kinds has a
// non-empty text.
TEST_P(EmergencyStoreTest, TheTextsThatComeWithTheDatabase) {
    EmergencyStore store(*db);
    const std::vector<Choice> areas = store.areas();
    ASSERT_EQ(areas.size(), 6u);
    EXPECT_EQ(areas.front().text, QStringLiteral("North America"));
    EXPECT_TRUE(store.areaText(areas.front().value)->contains(QStringLiteral("North America")));
    for (const char* kind :
         {EmergencyStore::kRadio, EmergencyStore::kHyperbaric, EmergencyStore::kOther}) {
        ASSERT_TRUE(store.entryText(kind)) << kind;
        EXPECT_FALSE(store.entryText(kind)->isEmpty()) << kind;
    }
}

// Kind is matched without regard to case, so 'OTHER' and 'other' are both kOther rows. The row
// inserted first is the one read and saved, and the second keeps its text.
TEST_P(EmergencyStoreTest, OfTwoRowsOfOneKindTheFirstIsShownAndSaved) {
    db->exec(QStringLiteral("DELETE FROM emergency"));
    const qint64 first =
        db->insert(QStringLiteral("INSERT INTO emergency (type, text) VALUES ('OTHER', 'first')"));
    const qint64 second =
        db->insert(QStringLiteral("INSERT INTO emergency (type, text) VALUES ('other', 'second')"));
    EmergencyStore store(*db);
    EXPECT_EQ(store.entryText(EmergencyStore::kOther), QStringLiteral("first"));
    EXPECT_TRUE(store.saveEntry(EmergencyStore::kOther, QStringLiteral("saved")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT text FROM emergency WHERE id = ?"), {first}),
              QStringLiteral("saved"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT text FROM emergency WHERE id = ?"), {second}),
              QStringLiteral("second"));
    EXPECT_EQ(store.entryText(EmergencyStore::kOther), QStringLiteral("saved"));
    // No row of a kind: nothing to show, nothing written.
    EXPECT_FALSE(store.entryText(EmergencyStore::kRadio));
    EXPECT_FALSE(store.saveEntry(EmergencyStore::kRadio, QStringLiteral("x")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM emergency")).toInt(), 2);
}

// Areas are addressed by the id in each Choice's value; the third one is used here.
TEST_P(EmergencyStoreTest, AreasAreReadAndWrittenByTheirId) {
    EmergencyStore store(*db);
    const qint64 europe = store.areas()[2].value;
    EXPECT_TRUE(store.saveArea(europe, QStringLiteral("112\r\nDAN Europe")));
    EXPECT_EQ(store.areaText(europe), QStringLiteral("112\r\nDAN Europe"));
    // A NULL text reads as an empty string, which is not the same as having no row.
    db->exec(QStringLiteral("UPDATE emergency_dan SET text = NULL WHERE id = ?"), {europe});
    EXPECT_EQ(store.areaText(europe), QString());
    // With the table empty, the area list is empty, the read gives nothing and the save writes
    // nothing.
    db->exec(QStringLiteral("DELETE FROM emergency_dan"));
    EXPECT_TRUE(store.areas().empty());
    EXPECT_FALSE(store.areaText(europe));
    EXPECT_FALSE(store.saveArea(europe, QStringLiteral("x")));
}

// Another desk, on a connection of its own, saves a text between this desk's read and its save.
TEST_P(EmergencyStoreTest, ASaveOverAnotherDesksTextIsRefusedAndAGoneRowIsNotMadeAgain) {
    using Kind = RowUpdate::Result::Kind;
    // The three-argument save passes the text this desk read. If the stored text now differs, the
    // save is refused as ChangedElsewhere and storedNow holds what is there.
    EmergencyStore store(*db);
    const std::vector<Choice> areas = store.areas();
    const qint64 europe = areas[2].value;
    const QString japan = *store.areaText(areas[3].value);
    // A second Database on the same school location, using the engine of the current parameter,
    // gives a connection separate from db.
    Database desk(school.where(), GetParam() == SchoolEngine::Server ? Database::Engine::Server
                                                                     : Database::Engine::File);
    Db other = desk.open();

    const QString read = *store.areaText(europe);
    other.exec(QStringLiteral("UPDATE emergency_dan SET text = 'theirs' WHERE id = ?"),
               {Db::id(europe)});
    RowUpdate::Result r = store.saveArea(europe, read, QStringLiteral("mine"));
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    EXPECT_EQ(r.storedNow, QVariantList{QStringLiteral("theirs")});
    EXPECT_EQ(store.areaText(europe), QStringLiteral("theirs"));
    // Over what is stored now, on purpose: written, and only there.
    EXPECT_EQ(store.saveArea(europe, QStringLiteral("theirs"), QStringLiteral("mine")).kind,
              Kind::Written);
    EXPECT_EQ(store.areaText(europe), QStringLiteral("mine"));
    // Only Europe's row was written; Japan keeps its text.
    EXPECT_EQ(store.areaText(areas[3].value), japan);

    // The radio entry removed at the other desk: gone, and no row is made for it.
    const QString radio = *store.entryText(EmergencyStore::kRadio);
    other.exec(QStringLiteral("DELETE FROM emergency WHERE lower(type) = 'radio'"));
    const int left = db->scalar(QStringLiteral("SELECT count(*) FROM emergency")).toInt();
    // Gone is reported and the row count stays at left, so a missing row is not created again by
    // the save.
    EXPECT_EQ(store.saveEntry(EmergencyStore::kRadio, radio, QStringLiteral("x")).kind, Kind::Gone);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM emergency")).toInt(), left);
    EXPECT_FALSE(store.entryText(EmergencyStore::kRadio));
    // The other entries save over what they read.
    const QString hyperbaric = *store.entryText(EmergencyStore::kHyperbaric);
    EXPECT_EQ(store.saveEntry(EmergencyStore::kHyperbaric, hyperbaric, QStringLiteral("h")).kind,
              Kind::Written);
    EXPECT_EQ(store.entryText(EmergencyStore::kHyperbaric), QStringLiteral("h"));
}

}  // namespace
