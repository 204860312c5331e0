/*
 * Checks that the notes window, the diary and the contacts window follow writes made at another
 * desk. A test writes through otherDesk, a second connection to the same school file, and the open
 * window learns of it only when announce emits rowsChanged naming one table and some row ids, or
 * when serverBack emits back. The tests fix the rules: only named rows are read again, unless more
 * than SchoolChanges::kRefillAbove ids are named, the server comes back, or the previous read
 * failed, when the whole list is read. The current row stays current with no currentRecordChanged
 * signal unless it is deleted, and unrelated tables or missing ids change nothing.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QTreeView>

#include "OfficeWindowFixture.h"
#include "office/ContactIndex.h"
#include "office/NoteGrid.h"
#include "office/frmContactDetails.h"
#include "office/frmContacts.h"
#include "office/frmDiary.h"
#include "office/frmNotes.h"
#include "store/SchoolChanges.h"

// The diary, the notes and the contacts follow what other desks write: another connection to
// the same school file writes, and the rows it wrote are announced as the server would.
namespace {

class ListsFollow : public OfficeWindowTest {
protected:
    // Another desk: a connection of its own to the same school.
    void elsewhere(const QString& sql, std::initializer_list<QVariant> values = {}) {
        // A fresh Db from otherDesk on each call; nothing is announced, so the windows keep their
        // old rows until announce is called.
        Db db = otherDesk.open();
        db.exec(sql, values);
    }
    qint64 insertElsewhere(const QString& sql, std::initializer_list<QVariant> values) {
        Db db = otherDesk.open();
        // Returns the new row's id so a test can name it in announce.
        return db.insert(sql, values);
    }
    void announce(const QString& table, const QSet<qint64>& ids) {
        // One table per announcement, with its ids, emitted on the workspace's change feed the
        // windows listen to.
        ChangedRows rows;
        rows.byTable.insert(table, ids);
        Q_EMIT world.workspace().changes().rowsChanged(rows);
    }
    // back() is what makes each window read its whole list again.
    void serverBack() { Q_EMIT world.workspace().changes().back(); }

    // The grids of the diary and the notes window.
    NoteGrid* grid(QWidget* window) { return control<NoteGrid>(window, "lstDiary"); }
    // Subjects of every grid row in order, in the diary including its non-note rows.
    QStringList subjects(QWidget* window) {
        QStringList list;
        for (int i = 0; i < grid(window)->rowCount(); ++i) {
            list << grid(window)->entry(i).subject;
        }
        return list;
    }
    void selectSubject(QWidget* window, const QString& subject) {
        const int row = subjects(window).indexOf(subject);
        ASSERT_GE(row, 0) << subject.toStdString();
        // Clicking the Date cell selects the row; the assertion confirms the grid made it current.
        clickCell(grid(window), grid(window)->model()->index(row, NoteGrid::Date));
        ASSERT_EQ(grid(window)->currentRow(), row);
    }
    QString currentSubject(QWidget* window) {
        const int row = grid(window)->currentRow();
        // Empty when no row is current.
        return row < 0 ? QString() : grid(window)->entry(row).subject;
    }
    qint64 currentNote(QWidget* window) {
        const int row = grid(window)->currentRow();
        // -1 when no row is current.
        return row < 0 ? -1 : grid(window)->entry(row).noteId;
    }
    QStringList storedSubjects() {
        // Read through the main connection, ordered by id, so it follows insertion order and not
        // the window's sort.
        Db db = world.database().open();
        QStringList list;
        db.each(QStringLiteral("SELECT subject FROM notes ORDER BY id"), {},
                [&list](const RowView& r) { list << r.text(0); });
        return list;
    }

    // Same file path as the main database; world belongs to the base fixture and is built before
    // this member reads it.
    Database otherDesk{world.database().path()};
};

// --- the notes window ------------------------------------------------------------------------

class NotesFollow : public ListsFollow {
protected:
    void SetUp() override {
        ListsFollow::SetUp();
        // Alpha and Charlie share the newest day, Bravo the next, Delta the oldest, so the window
        // lists Alpha, Charlie, Bravo, Delta.
        alpha = put([](SchoolRows& r) { return r.note(20261212, QStringLiteral("Alpha")); });
        charlie = put([](SchoolRows& r) { return r.note(20261212, QStringLiteral("Charlie")); });
        bravo = put([](SchoolRows& r) { return r.note(20261211, QStringLiteral("Bravo")); });
        delta = put([](SchoolRows& r) { return r.note(20261210, QStringLiteral("Delta")); });
        window = open("frmNotes");
        ASSERT_EQ(subjects(window), (QStringList{"Alpha", "Charlie", "Bravo", "Delta"}));
    }
    // Writes the new subject at the other desk without announcing it.
    void rename(qint64 note, const char* subject) {
        elsewhere(QStringLiteral("UPDATE notes SET subject = ? WHERE id = ?"),
                  {QString::fromUtf8(subject), note});
    }

    // Ids of the four notes, set in SetUp.
    qint64 alpha = -1, charlie = -1, bravo = -1, delta = -1;
    QWidget* window = nullptr;
};

TEST_F(NotesFollow, OnlyTheNamedNoteIsReadAgain) {
    rename(charlie, "Apricot");
    rename(delta, "Echo");
    // Apricot sorts after Alpha and stays on its day, before Bravo.
    announce(QStringLiteral("notes"), {charlie});
    // Charlie moves to its sorted place; Delta changed too but was not named.
    EXPECT_EQ(subjects(window), (QStringList{"Alpha", "Apricot", "Bravo", "Delta"}));
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST_F(NotesFollow, NotesJoinAndLeaveAroundTheCurrentNote) {
    // Bravo is current before the changes, so the test can see it kept.
    selectSubject(window, QStringLiteral("Bravo"));
    QSignalSpy heard(grid(window), &NoteGrid::currentRecordChanged);
    // Aardvark goes on the newest day, before Charlie; Zulu on a day older than Delta's, so it
    // goes last.
    const qint64 aardvark =
        insertElsewhere(QStringLiteral("INSERT INTO notes (date, subject, text, urgent) "
                                       "VALUES (20261212, 'Aardvark', '', 0)"),
                        {});
    const qint64 late = insertElsewhere(QStringLiteral("INSERT INTO notes (date, subject, text, "
                                                       "urgent) VALUES (20261209, 'Zulu', '', 0)"),
                                        {});
    elsewhere(QStringLiteral("DELETE FROM notes WHERE id = ?"), {alpha});
    // Two new rows and one deleted row named in a single announcement.
    announce(QStringLiteral("notes"), {aardvark, late, alpha});
    EXPECT_EQ(subjects(window), (QStringList{"Aardvark", "Charlie", "Bravo", "Delta", "Zulu"}));
    EXPECT_EQ(currentNote(window), bravo);
    // The current note stayed, so no currentRecordChanged is emitted.
    EXPECT_EQ(heard.count(), 0);
    // The note the user sees is the one acted on.
    click(window, "cmdDelete");
    // Bravo is gone from storage; listed by id, the two new notes come after Delta.
    EXPECT_EQ(storedSubjects(), (QStringList{"Charlie", "Delta", "Aardvark", "Zulu"}));
    EXPECT_EQ(subjects(window), (QStringList{"Aardvark", "Charlie", "Delta", "Zulu"}));
}

TEST_F(NotesFollow, TheCurrentNoteChangedElsewhereMovesAndStaysCurrentAndExpanded) {
    selectSubject(window, QStringLiteral("Charlie"));
    // Charlie is row 1 and is expanded before it moves.
    grid(window)->toggleExpanded(1);
    QSignalSpy heard(grid(window), &NoteGrid::currentRecordChanged);
    elsewhere(QStringLiteral("UPDATE notes SET date = 20261209, text = 'Moved' WHERE id = ?"),
              {charlie});
    announce(QStringLiteral("notes"), {charlie});
    // Moved to a day older than Delta's, Charlie goes last as row 3, still current and expanded,
    // with its new text.
    EXPECT_EQ(subjects(window), (QStringList{"Alpha", "Bravo", "Delta", "Charlie"}));
    EXPECT_EQ(currentNote(window), charlie);
    EXPECT_TRUE(grid(window)->isExpanded(3));
    EXPECT_EQ(grid(window)->entry(3).body, QStringLiteral("Moved"));
    EXPECT_EQ(heard.count(), 0);
    // A change of the current note in place keeps it current as well.
    elsewhere(QStringLiteral("UPDATE notes SET urgent = -1 WHERE id = ?"), {charlie});
    announce(QStringLiteral("notes"), {charlie});
    // -1 in the urgent column reads as urgent.
    EXPECT_TRUE(grid(window)->entry(3).urgent);
    EXPECT_EQ(currentNote(window), charlie);
    EXPECT_EQ(heard.count(), 0);
}

TEST_F(NotesFollow, TheCurrentNoteDeletedElsewhereLeavesAndIsAnnounced) {
    selectSubject(window, QStringLiteral("Bravo"));
    QSignalSpy heard(grid(window), &NoteGrid::currentRecordChanged);
    elsewhere(QStringLiteral("DELETE FROM notes WHERE id = ?"), {bravo});
    announce(QStringLiteral("notes"), {bravo});
    // The current row goes, currentRow becomes -1 and currentRecordChanged fires once.
    EXPECT_EQ(subjects(window), (QStringList{"Alpha", "Charlie", "Delta"}));
    EXPECT_EQ(grid(window)->currentRow(), -1);
    EXPECT_EQ(heard.count(), 1);
    // Nothing is deleted for a note no longer shown.
    click(window, "cmdDelete");
    EXPECT_EQ(storedSubjects(), (QStringList{"Alpha", "Charlie", "Delta"}));
}

TEST_F(NotesFollow, OtherTablesAndNotesThatAreNotThereChangeNothing) {
    selectSubject(window, QStringLiteral("Charlie"));
    // Alpha is renamed, but none of the announcements below may make the window read it.
    rename(alpha, "Omega");
    const struct {
        const char* table;
        qint64 id;
    } cases[] = {{"customers", alpha}, {"contacts", alpha}, {"notes", 999999}, {"notesx", alpha}};
    for (const auto& c : cases) {
        announce(QLatin1String(c.table), {c.id});
        EXPECT_EQ(subjects(window), (QStringList{"Alpha", "Charlie", "Bravo", "Delta"})) << c.table;
        EXPECT_EQ(currentNote(window), charlie) << c.table;
    }
}

TEST_F(NotesFollow, ManyNotesOrTheServerBackReadEveryNoteKeepingTheCurrentOne) {
    // Past the limit the list reads itself again: the unnamed change shows too.
    selectSubject(window, QStringLiteral("Bravo"));
    rename(alpha, "Omega");
    QSet<qint64> many{charlie};
    // Adds ids from 1000 up until the set holds one more than kRefillAbove.
    for (qint64 id = 1000; many.size() <= SchoolChanges::kRefillAbove; ++id) {
        many.insert(id);
    }
    announce(QStringLiteral("notes"), many);
    // The whole list was read: Omega, renamed but not named, now sorts after Charlie, and Bravo
    // stays current.
    EXPECT_EQ(subjects(window), (QStringList{"Charlie", "Omega", "Bravo", "Delta"}));
    EXPECT_EQ(currentNote(window), bravo);
    // Exactly at the limit, only the named rows are read.
    rename(delta, "Echo");
    // One id fewer leaves exactly kRefillAbove, so only the named rows are read and Delta keeps
    // its old subject.
    many.remove(1000);
    ASSERT_EQ(many.size(), SchoolChanges::kRefillAbove);
    announce(QStringLiteral("notes"), many);
    EXPECT_EQ(subjects(window), (QStringList{"Charlie", "Omega", "Bravo", "Delta"}));

    QSignalSpy heard(grid(window), &NoteGrid::currentRecordChanged);
    elsewhere(QStringLiteral("DELETE FROM notes WHERE id = ?"), {alpha});
    // back() reads every note: Omega has gone and the unannounced Echo shows, with Bravo still
    // current.
    serverBack();
    EXPECT_EQ(subjects(window), (QStringList{"Charlie", "Bravo", "Echo"}));
    EXPECT_EQ(currentNote(window), bravo);
    EXPECT_EQ(heard.count(), 0);
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST_F(NotesFollow, AReadThatFailsShowsNothingAndTheNextChangeReadsEverything) {
    // With the table under another name, every read of notes fails.
    elsewhere(QStringLiteral("ALTER TABLE notes RENAME TO notes_away"));
    announce(QStringLiteral("notes"), {charlie});
    announce(QStringLiteral("notes"), {charlie});
    // The failed reads show no box and leave the list as it was.
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_EQ(subjects(window), (QStringList{"Alpha", "Charlie", "Bravo", "Delta"}));
    elsewhere(QStringLiteral("ALTER TABLE notes_away RENAME TO notes"));
    // Missed meanwhile, and not named by the change that comes next.
    rename(delta, "Echo");
    rename(alpha, "Omega");
    // Only Alpha is named, yet Echo shows too: the read after a failure takes the whole list.
    announce(QStringLiteral("notes"), {alpha});
    EXPECT_EQ(subjects(window), (QStringList{"Charlie", "Omega", "Bravo", "Echo"}));
    EXPECT_TRUE(world.messages.shown().empty());
}

// --- the diary -------------------------------------------------------------------------------

class DiaryFollow : public ListsFollow {
protected:
    void SetUp() override {
        ListsFollow::SetUp();
        // put runs one lambda that writes several rows; their ids go into the members, so the
        // lambda just returns 0.
        put([this](SchoolRows& r) {
            alpha = r.note(20261212, QStringLiteral("Alpha"));
            charlie = r.note(20261212, QStringLiteral("Charlie"));
            yesterday = r.note(20261211, QStringLiteral("Yesterday"));
            item = r.stockItem({.serviceDue = 20261201});
            lend = r.lend({.item = item, .date = 20261201, .days = 2});
            trip = r.trip({.date = QStringLiteral("20261212"), .entries = 2});
            return 0;
        });
        window = open("frmDiary");
        // The overdue lend comes first, then the day's notes, the service row and the trips row;
        // Yesterday's note is on an earlier day and does not show.
        ASSERT_EQ(subjects(window),
                  (QStringList{"BCD Drift-07 overdue by 9 days", "Alpha", "Charlie",
                               "Equipment due for service", "1 Scheduled trips for this day"}));
    }
    // Subjects of the note rows only, skipping the overdue, service and trips rows.
    QStringList noteSubjects() {
        QStringList list;
        for (int i = 0; i < grid(window)->rowCount(); ++i) {
            if (grid(window)->entry(i).isNote()) {
                list << grid(window)->entry(i).subject;
            }
        }
        return list;
    }

    // Ids of the rows SetUp writes: three notes, a stock item, its lend and a trip.
    qint64 alpha = -1, charlie = -1, yesterday = -1, item = -1, lend = -1, trip = -1;
    QWidget* window = nullptr;
};

TEST_F(DiaryFollow, OnlyTheNamedNoteOfTheDayIsReadAgain) {
    elsewhere(QStringLiteral("UPDATE notes SET subject = 'Delta' WHERE id = ?"), {alpha});
    // Charlie's rename to Bravo is not announced, so it stays Charlie, and Alpha, now Delta, sorts
    // after it.
    elsewhere(QStringLiteral("UPDATE notes SET subject = 'Bravo' WHERE id = ?"), {charlie});
    announce(QStringLiteral("notes"), {alpha});
    EXPECT_EQ(noteSubjects(), (QStringList{"Charlie", "Delta"}));
    // The rows around the notes stay where they are.
    EXPECT_EQ(grid(window)->entry(0).kind, DiaryEntry::Kind::Overdue);
    EXPECT_EQ(grid(window)->entry(3).kind, DiaryEntry::Kind::Service);
}

TEST_F(DiaryFollow, NotesJoinAndLeaveTheDayAroundTheCurrentRow) {
    selectSubject(window, QStringLiteral("Charlie"));
    QSignalSpy heard(grid(window), &NoteGrid::currentRecordChanged);
    // A new note on the shown day joins; one on the next day does not.
    const qint64 bravo = insertElsewhere(
        QStringLiteral("INSERT INTO notes (date, subject, text, urgent) VALUES (20261212, "
                       "'Bravo', '', 0)"),
        {});
    const qint64 otherDay = insertElsewhere(
        QStringLiteral("INSERT INTO notes (date, subject, text, urgent) VALUES (20261213, "
                       "'Aaron', '', 0)"),
        {});
    elsewhere(QStringLiteral("DELETE FROM notes WHERE id = ?"), {alpha});
    // Filed under today now.
    elsewhere(QStringLiteral("UPDATE notes SET date = 20261212 WHERE id = ?"), {yesterday});
    // Bravo joins before Charlie, Alpha leaves, and Yesterday joins after Charlie, all without
    // moving the current note away from Charlie.
    announce(QStringLiteral("notes"), {bravo, otherDay, alpha, yesterday});
    EXPECT_EQ(subjects(window),
              (QStringList{"BCD Drift-07 overdue by 9 days", "Bravo", "Charlie", "Yesterday",
                           "Equipment due for service", "1 Scheduled trips for this day"}));
    EXPECT_EQ(currentNote(window), charlie);
    EXPECT_EQ(heard.count(), 0);
    // Moved to another day: it leaves.
    elsewhere(QStringLiteral("UPDATE notes SET date = 20261220 WHERE id = ?"), {bravo});
    announce(QStringLiteral("notes"), {bravo});
    EXPECT_EQ(noteSubjects(), (QStringList{"Charlie", "Yesterday"}));
    EXPECT_EQ(currentNote(window), charlie);
    // The note shown is the one deleted.
    click(window, "cmdDelete");
    // Charlie is deleted now and Alpha was before; the rest is in id order.
    EXPECT_EQ(storedSubjects(), (QStringList{"Yesterday", "Bravo", "Aaron"}));
}

TEST_F(DiaryFollow, TheTripsAndEquipmentRowsAreReadAgainWhenTheirTablesChange) {
    selectSubject(window, QStringLiteral("1 Scheduled trips for this day"));
    QSignalSpy heard(grid(window), &NoteGrid::currentRecordChanged);
    const qint64 second = put([](SchoolRows& r) {
        return r.trip({.date = QStringLiteral("20261212"), .time = QStringLiteral("PM")});
    });
    // A note changed too, unnamed: it stays as it was.
    elsewhere(QStringLiteral("UPDATE notes SET subject = 'Omega' WHERE id = ?"), {alpha});
    // Naming a dives row makes the trips row read again, now counting both trips.
    announce(QStringLiteral("dives"), {second});
    EXPECT_EQ(subjects(window),
              (QStringList{"BCD Drift-07 overdue by 9 days", "Alpha", "Charlie",
                           "Equipment due for service", "2 Scheduled trips for this day"}));
    EXPECT_TRUE(grid(window)->entry(4).body.contains(QStringLiteral("PM trip with 1")));
    // The trips row stays current although its subject changed from one trip to two.
    EXPECT_EQ(currentSubject(window), QStringLiteral("2 Scheduled trips for this day"));
    EXPECT_EQ(heard.count(), 0);

    // The item is back and serviced: the overdue and service rows leave.
    elsewhere(QStringLiteral("UPDATE Equipment_lend SET enddate = 20261210 WHERE id = ?"), {lend});
    // Ending the lend removes the overdue row; the service row stays until the item's service_due
    // is cleared.
    announce(QStringLiteral("equipment_lend"), {lend});
    EXPECT_EQ(subjects(window), (QStringList{"Alpha", "Charlie", "Equipment due for service",
                                             "2 Scheduled trips for this day"}));
    elsewhere(QStringLiteral("UPDATE Equipment_Stock SET service_due = 0 WHERE id = ?"), {item});
    // With service_due at 0 the service row leaves too, and the trips row is still current.
    announce(QStringLiteral("equipment_stock"), {item});
    EXPECT_EQ(subjects(window),
              (QStringList{"Alpha", "Charlie", "2 Scheduled trips for this day"}));
    EXPECT_EQ(currentSubject(window), QStringLiteral("2 Scheduled trips for this day"));
    EXPECT_EQ(heard.count(), 0);
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST_F(DiaryFollow, TablesTheDiaryIsNotMadeFromChangeNothing) {
    selectSubject(window, QStringLiteral("Charlie"));
    put([](SchoolRows& r) {
        return r.trip({.date = QStringLiteral("20261212"), .time = QStringLiteral("PM")});
    });
    elsewhere(QStringLiteral("UPDATE notes SET subject = 'Omega' WHERE id = ?"), {alpha});
    // Taken after a new trip and a rename, neither announced, so any read would change the list.
    const QStringList before = subjects(window);
    for (const char* table : {"customers", "contacts", "staff", "equipment_repairs"}) {
        // Each table is announced with id 1 and Alpha's id.
        announce(QLatin1String(table), {1, alpha});
        EXPECT_EQ(subjects(window), before) << table;
        EXPECT_EQ(currentNote(window), charlie) << table;
    }
    // A note of another day, and one that is not there.
    announce(QStringLiteral("notes"), {yesterday, 999999});
    EXPECT_EQ(subjects(window), before);
}

TEST_F(DiaryFollow, TheServerBackReadsTheDayAgainKeepingTheCurrentRow) {
    selectSubject(window, QStringLiteral("Charlie"));
    // Row 2 is Charlie, expanded before the day is read again.
    grid(window)->toggleExpanded(2);
    QSignalSpy heard(grid(window), &NoteGrid::currentRecordChanged);
    elsewhere(QStringLiteral("DELETE FROM notes WHERE id = ?"), {alpha});
    elsewhere(QStringLiteral("UPDATE Equipment_Stock SET service_due = 0 WHERE id = ?"), {item});
    // The whole day is read: Alpha and the service row go, and Charlie, now row 1, stays current
    // and expanded.
    serverBack();
    EXPECT_EQ(subjects(window), (QStringList{"BCD Drift-07 overdue by 9 days", "Charlie",
                                             "1 Scheduled trips for this day"}));
    EXPECT_EQ(currentNote(window), charlie);
    EXPECT_TRUE(grid(window)->isExpanded(1));
    EXPECT_EQ(heard.count(), 0);
}

TEST_F(DiaryFollow, AReadThatFailsShowsNothingAndTheNextChangeReadsTheDay) {
    elsewhere(QStringLiteral("ALTER TABLE notes RENAME TO notes_away"));
    announce(QStringLiteral("notes"), {alpha});
    // Two failed reads in a row show nothing.
    announce(QStringLiteral("notes"), {alpha});
    EXPECT_TRUE(world.messages.shown().empty());
    elsewhere(QStringLiteral("ALTER TABLE notes_away RENAME TO notes"));
    elsewhere(QStringLiteral("UPDATE notes SET subject = 'Omega' WHERE id = ?"), {alpha});
    // A change of another kind of row comes next: the day is read whole.
    announce(QStringLiteral("dives"), {trip});
    // Omega shows though no notes were named: the read after a failure takes the whole day.
    EXPECT_EQ(noteSubjects(), (QStringList{"Charlie", "Omega"}));
    EXPECT_TRUE(world.messages.shown().empty());
}

// --- the contacts ----------------------------------------------------------------------------

class ContactsFollow : public ListsFollow {
protected:
    void SetUp() override {
        ListsFollow::SetUp();
        put([this](SchoolRows& r) {
            // Three contacts start with H and one with B, so the H group holds three rows and the
            // B group one.
            harbour = r.contact(QStringLiteral("Harbour Master"), QStringLiteral("555"));
            hotel = r.contact(QStringLiteral("Hotel Azul"), QStringLiteral("777"));
            hospital = r.contact(QStringLiteral("Hospital"), {}, QStringLiteral("999"));
            boat = r.contact(QStringLiteral("Boat Yard"), QStringLiteral("111"));
            return 0;
        });
        window = open("frmContacts");
        // Opens the B and H groups by pressing Space on each group row.
        for (int g : {kB, kH}) {
            tree()->setCurrentIndex(group(g));
            QTest::keyClick(tree(), Qt::Key_Space);
        }
        ASSERT_EQ(rowsOf(kH), (QStringList{"Harbour Master\nTel: 555", "Hospital\nTel: 999",
                                           "Hotel Azul\nTel: 777"}));
    }
    // Row indexes of the B and H groups in the tree's model.
    static constexpr int kB = 2;
    static constexpr int kH = 8;
    QTreeView* tree() { return control<QTreeView>(window, "grdMatrix"); }
    QAbstractItemModel* model() { return tree()->model(); }
    QModelIndex group(int g) { return model()->index(g, 0); }
    QStringList rowsOf(int g) {
        QStringList texts;
        for (int i = 0; i < model()->rowCount(group(g)); ++i) {
            if (!tree()->isRowHidden(i, group(g))) {
                texts << model()->index(i, 0, group(g)).data().toString();
            }
        }
        return texts;
    }
    // Treats the tree's model as a ContactIndex, which maps a contact id to its row.
    QModelIndex rowOf(qint64 id) { return static_cast<ContactIndex*>(model())->indexOf(id); }
    qint64 current() {
        const QModelIndex at = tree()->currentIndex();
        // Contact id of the current row from ContactIdRole, or -1 with none.
        return at.isValid() ? at.data(ContactIndex::ContactIdRole).toLongLong() : -1;
    }
    void select(qint64 id) {
        // Clicks the contact's row and asserts it became current.
        clickCell(tree(), rowOf(id));
        ASSERT_EQ(current(), id);
    }
    void rename(qint64 id, const char* name) {
        elsewhere(QStringLiteral("UPDATE contacts SET displayname = ? WHERE id = ?"),
                  {QString::fromUtf8(name), id});
    }
    QString storedName(qint64 id) {
        // Read through the main fixture, so it shows what is stored whatever the window lists.
        return scalar(QStringLiteral("SELECT displayname FROM contacts WHERE id = ?"), {id})
            .toString();
    }

    qint64 harbour = -1, hotel = -1, hospital = -1, boat = -1;
    QWidget* window = nullptr;
};

TEST_F(ContactsFollow, OnlyTheNamedContactIsReadAgain) {
    rename(hotel, "Harbour Bar");
    rename(harbour, "Hull Works");
    // Only Hotel is named: Harbour Bar sorts first in H, and Harbour Master keeps its old name.
    announce(QStringLiteral("contacts"), {hotel});
    EXPECT_EQ(rowsOf(kH), (QStringList{"Harbour Bar\nTel: 777", "Harbour Master\nTel: 555",
                                       "Hospital\nTel: 999"}));
    // The group row shows its count, still three.
    EXPECT_EQ(model()->data(group(kH)).toString(), QStringLiteral("H       3 contacts"));
}

TEST_F(ContactsFollow, ContactsJoinLeaveAndMoveAroundTheCurrentOne) {
    select(hospital);
    const qint64 hat = insertElsewhere(
        QStringLiteral("INSERT INTO contacts (displayname, telephone) VALUES ('Hat Shop', '222')"),
        {});
    elsewhere(QStringLiteral("DELETE FROM contacts WHERE id = ?"), {harbour});
    // Into a group of its own, the B group.
    rename(hotel, "Bakery");
    // A new contact, a deleted one and one renamed out of H, all in one announcement.
    announce(QStringLiteral("contacts"), {hat, harbour, hotel});
    EXPECT_EQ(rowsOf(kH), (QStringList{"Hat Shop\nTel: 222", "Hospital\nTel: 999"}));
    // Bakery moves into the B group beside Boat Yard.
    EXPECT_EQ(rowsOf(kB), (QStringList{"Bakery\nTel: 777", "Boat Yard\nTel: 111"}));
    EXPECT_EQ(current(), hospital);
    // Hospital stays current and selected across the moves.
    EXPECT_TRUE(tree()->selectionModel()->isSelected(rowOf(hospital)));
    // The contact the user sees is the one opened.
    click(window, "cmdEdit");
    auto* details = window->findChild<frmContactDetails*>();
    ASSERT_NE(details, nullptr);
    // The details opened show Hospital's id.
    EXPECT_EQ(control<QLineEdit>(details, "txtid")->text(), QString::number(hospital));
}

TEST_F(ContactsFollow, TheCurrentContactRenamedElsewhereStaysCurrent) {
    select(harbour);
    rename(harbour, "Hut");
    announce(QStringLiteral("contacts"), {harbour});
    EXPECT_EQ(rowsOf(kH),
              (QStringList{"Hospital\nTel: 999", "Hotel Azul\nTel: 777", "Hut\nTel: 555"}));
    EXPECT_EQ(current(), harbour);
    EXPECT_TRUE(tree()->selectionModel()->isSelected(rowOf(harbour)));
    // Deleted elsewhere: it leaves, and nothing is current.
    elsewhere(QStringLiteral("DELETE FROM contacts WHERE id = ?"), {harbour});
    announce(QStringLiteral("contacts"), {harbour});
    EXPECT_EQ(rowsOf(kH), (QStringList{"Hospital\nTel: 999", "Hotel Azul\nTel: 777"}));
    EXPECT_FALSE(tree()->selectionModel()->hasSelection());
}

TEST_F(ContactsFollow, OtherTablesAndContactsThatAreNotThereChangeNothing) {
    select(hotel);
    rename(harbour, "Hull Works");
    // Another table, the notes table, and an id that names no contact; Hull Works must not show.
    for (const auto& [table, id] : {std::pair{"customers", harbour}, std::pair{"notes", harbour},
                                    std::pair{"contacts", qint64(999999)}}) {
        announce(QLatin1String(table), {id});
        EXPECT_EQ(rowsOf(kH), (QStringList{"Harbour Master\nTel: 555", "Hospital\nTel: 999",
                                           "Hotel Azul\nTel: 777"}))
            << table;
        EXPECT_EQ(current(), hotel) << table;
    }
}

TEST_F(ContactsFollow, ManyContactsOrTheServerBackReadEveryContactKeepingTheUsersPlace) {
    select(hotel);
    // Delete takes a row out of the list shown; following others' changes leaves it out.
    select(boat);
    world.messages.answer(Messages::Answer::Yes);
    // Yes answers the question the delete asks.
    QTest::keyClick(tree(), Qt::Key_Delete);
    world.messages.clear();
    // The B group is empty once Boat Yard's row is taken out.
    ASSERT_EQ(rowsOf(kB), QStringList{});
    select(hotel);
    rename(harbour, "Hull Works");
    rename(boat, "Barge");
    QSet<qint64> many{hospital};
    // One more id than kRefillAbove, so every contact is read again.
    for (qint64 id = 1000; many.size() <= SchoolChanges::kRefillAbove; ++id) {
        many.insert(id);
    }
    announce(QStringLiteral("contacts"), many);
    // Hull Works shows though only Hospital was named, and the row taken out stays out under its
    // new name Barge.
    EXPECT_EQ(rowsOf(kH),
              (QStringList{"Hospital\nTel: 999", "Hotel Azul\nTel: 777", "Hull Works\nTel: 555"}));
    EXPECT_EQ(rowsOf(kB), QStringList{});
    EXPECT_EQ(current(), hotel);

    rename(hospital, "Hostel");
    // back() reads every contact again: Hostel shows, Hotel Azul stays current, H stays expanded
    // and group 0 stays closed.
    serverBack();
    EXPECT_EQ(rowsOf(kH),
              (QStringList{"Hostel\nTel: 999", "Hotel Azul\nTel: 777", "Hull Works\nTel: 555"}));
    EXPECT_EQ(current(), hotel);
    EXPECT_TRUE(tree()->isExpanded(group(kH)));
    EXPECT_FALSE(tree()->isExpanded(group(0)));
    EXPECT_TRUE(world.messages.shown().empty());
    // The contacts are still stored as written.
    EXPECT_EQ(storedName(boat), QStringLiteral("Barge"));
}

TEST_F(ContactsFollow, AReadThatFailsShowsNothingAndTheNextChangeReadsEverything) {
    // Reads of contacts fail while the table has another name.
    elsewhere(QStringLiteral("ALTER TABLE contacts RENAME TO contacts_away"));
    announce(QStringLiteral("contacts"), {hotel});
    announce(QStringLiteral("contacts"), {hotel});
    EXPECT_TRUE(world.messages.shown().empty());
    elsewhere(QStringLiteral("ALTER TABLE contacts_away RENAME TO contacts"));
    rename(harbour, "Hull Works");
    rename(hotel, "Hotel Rio");
    // Only Hotel is named, yet Hull Works shows too: the read after a failure takes every contact.
    announce(QStringLiteral("contacts"), {hotel});
    EXPECT_EQ(rowsOf(kH),
              (QStringList{"Hospital\nTel: 999", "Hotel Rio\nTel: 777", "Hull Works\nTel: 555"}));
    EXPECT_TRUE(world.messages.shown().empty());
}

}  // namespace
