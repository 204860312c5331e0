/*
 * Checks NoteStore against a database set up by OfficeStoreTest, with rows written through its
 * rows helper: the order all() and ofDay() give, agreement of listedBefore and listedBeforeOnDay
 * with the engine's own sort, exact round trips of texts, how urgency is stored and read, and a
 * failed insert. The TEST_P cases are registered through DIVIZE_ON_BOTH_ENGINES.
 */
#include <QRandomGenerator>

#include "StoreFixture.h"
#include "office/NoteStore.h"
#include "store/DbError.h"

namespace {

using NoteStoreTest = OfficeStoreTest;
DIVIZE_ON_BOTH_ENGINES(NoteStoreTest);

// Ids in list order, so two orders compare as plain vectors.
std::vector<qint64> ids(const std::vector<Note>& notes) {
    std::vector<qint64> list;
    for (const Note& n : notes) {
        list.push_back(n.id);
    }
    return list;
}

// Inserted out of order so insertion order cannot produce the result: newest day first, and within
// a day subjects in collation order, lowercase beta between Alpha and Émile.
TEST_P(NoteStoreTest, AllNotesNewestDayFirstThenBySubject) {
    const qint64 fifth = rows->note(20260305, QStringLiteral("Fifth"));
    const qint64 seventhB = rows->note(20260307, QStringLiteral("beta"));
    const qint64 seventhA = rows->note(20260307, QStringLiteral("Alpha"));
    const qint64 seventhE = rows->note(20260307, QStringLiteral("Émile"));
    const qint64 sixth = rows->note(20260306, QStringLiteral("Sixth"));
    EXPECT_EQ(ids(NoteStore(*db).all()),
              (std::vector<qint64>{seventhA, seventhB, seventhE, sixth, fifth}));
}

TEST_P(NoteStoreTest, ANoteJoinsTheListWhereTheListWouldHaveIt) {
    // Subjects that differ in case, accents, digits and script, some equal to the collation.
    const QStringList subjects = {"apple",   "Apple", "Äpfel",    "zebra", "Zoë",   "10 tanks",
                                  "9 tanks", "",      "Ölfilter", "Ωmega", "omega", "apple"};
    // A fixed seed gives the same 60 notes on every run.
    QRandomGenerator generator(20260301);
    QRandomGenerator* random = &generator;
    for (int i = 0; i < 60; ++i) {
        // Three consecutive days and twelve subjects, with a duplicate and an empty subject, so
        // ties on both date and subject occur.
        rows->note(20260301 + random->bounded(3), subjects[random->bounded(subjects.size())]);
    }
    // The list is in the order the engine's locale collation gives, and a note put in its
    // place by listedBefore lands where that order has it.
    const std::vector<Note> listed = NoteStore(*db).all();
    // The engine's order, with id as the last key, is what all() must match.
    std::vector<qint64> engineOrder;
    db->each(QStringLiteral("SELECT id FROM notes ORDER BY date DESC, subject COLLATE "
                            "divize_locale, id"),
             {}, [&engineOrder](const RowView& r) { engineOrder.push_back(r.integer(0)); });
    EXPECT_EQ(ids(listed), engineOrder);
    // listedBefore must be strict and agree with that order: true for each neighbouring pair and
    // false reversed, even when date and subject are equal and only the id differs.
    for (size_t i = 1; i < listed.size(); ++i) {
        EXPECT_TRUE(NoteStore::listedBefore(listed[i - 1], listed[i]))
            << listed[i - 1].subject.toStdString() << " / " << listed[i].subject.toStdString();
        EXPECT_FALSE(NoteStore::listedBefore(listed[i], listed[i - 1]));
    }
    // ofDay gives one day's notes; listedBeforeOnDay must agree with their order.
    const std::vector<Note> day = NoteStore(*db).ofDay(20260302);
    for (size_t i = 1; i < day.size(); ++i) {
        EXPECT_TRUE(NoteStore::listedBeforeOnDay(day[i - 1], day[i]));
    }
}

TEST_P(NoteStoreTest, TextsAreStoredExactly) {
    const QString subject = QStringLiteral("O'Brien's \"50%\" refund – Ørsted ✓ 東京");
    // Quotes, percent signs, CR LF and non-Latin text, repeated into a long text, must come back
    // unchanged.
    const QString text =
        QStringLiteral("Line one\r\nLine 'two' with %d and %%\r\n\r\nΑβγ").repeated(500);
    const qint64 id = NoteStore(*db).insert(20260301, subject, text);
    const std::optional<Note> note = NoteStore(*db).find(id);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->subject, subject);
    EXPECT_EQ(note->text, text);
    EXPECT_EQ(note->date, 20260301);
    // A note inserted without urgency reads as not urgent.
    EXPECT_FALSE(note->urgent);
}

TEST_P(NoteStoreTest, UrgencyAndDeletionSayWhetherTheNoteWasThere) {
    const qint64 id = rows->note(20260301, QStringLiteral("Tanks"));
    NoteStore notes(*db);
    EXPECT_TRUE(notes.setUrgent(id, true));
    // True is stored as -1 and false as 0.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT urgent FROM notes WHERE id = ?"), {id}).toInt(),
              -1);
    EXPECT_TRUE(notes.setUrgent(id, false));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT urgent FROM notes WHERE id = ?"), {id}).toInt(), 0);
    // remove and setUrgent return whether a row with that id existed; the second remove finds
    // none.
    EXPECT_TRUE(notes.remove(id));
    EXPECT_FALSE(notes.remove(id));
    EXPECT_FALSE(notes.setUrgent(id, true));
    EXPECT_FALSE(notes.find(id));
}

TEST_P(NoteStoreTest, AnyStoredTruthIsUrgentAndNullTextsReadEmpty) {
    // Urgency written raw: 1 and -1 both read as urgent, 0 as not.
    const qint64 one = rows->note(20260301, QStringLiteral("a"), {}, 1);
    const qint64 minus = rows->note(20260301, QStringLiteral("b"), {}, -1);
    const qint64 zero = rows->note(20260301, QStringLiteral("c"), {}, 0);
    db->exec(QStringLiteral("UPDATE notes SET text = NULL, subject = NULL WHERE id = ?"), {zero});
    const std::vector<Note> day = NoteStore(*db).ofDay(20260301);
    ASSERT_EQ(day.size(), 3u);
    EXPECT_EQ(day[0].id, zero);  // no subject sorts first
    // A null subject and a null text both read as empty strings.
    EXPECT_TRUE(day[0].subject.isEmpty());
    EXPECT_TRUE(day[0].text.isEmpty());
    EXPECT_FALSE(day[0].urgent);
    EXPECT_EQ(day[1].id, one);
    EXPECT_TRUE(day[1].urgent);
    EXPECT_EQ(day[2].id, minus);
    EXPECT_TRUE(day[2].urgent);
}

TEST_P(NoteStoreTest, AFailedInsertStoresNothingAndSaysSo) {
    // failOn makes the insert into notes fail; insert throws DbError and the table stays empty.
    failOn("INSERT", "notes");
    EXPECT_THROW(NoteStore(*db).insert(20260301, QStringLiteral("x"), QStringLiteral("y")),
                 DbError);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM notes")).toInt(), 0);
}

}  // namespace
