/*
 * Drives the diary and notes windows through their widgets and checks what they show against the
 * notes table. Each test seeds rows with put, opens a window by name through the fixture, then
 * clicks, types or double-clicks cells of the NoteGrid named lstDiary. It reads back both the
 * grid's entries and the database through scalar. The assertions take the fixture's today as
 * Saturday 12 December 2026, so a date such as 20261212 stands for today. A closed dialog is
 * destroyed only once deferred deletes are delivered, so tests call settle before looking it up or
 * opening the next one.
 */
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QAction>
#include "OfficeWindowFixture.h"
#include "office/NoteGrid.h"
#include "office/frmDiary.h"
#include "office/frmNotes.h"
#include "shell/MainWindow.h"
#include "shell/StartUp.h"
#include "shell/frmSplash.h"
#include "widgets/NavigationBar.h"

namespace {

// Helpers shared by the tests. Each one finds the grid by the object name lstDiary, so the same
// helper works for frmDiary and for frmNotes.
class DiaryWindows : public OfficeWindowTest {
protected:
    NoteGrid* grid(QWidget* window) { return control<NoteGrid>(window, "lstDiary"); }
    // Collects every row's subject in grid order, including rows that are not notes, such as the
    // trip summary. List equality in the tests therefore checks both which rows appear and their
    // order.
    QStringList subjects(QWidget* window) {
        QStringList list;
        NoteGrid* g = grid(window);
        for (int i = 0; i < g->rowCount(); ++i) {
            list << g->entry(i).subject;
        }
        return list;
    }
    // Gives -1 when no row has that subject, which the tests use to check that a note is absent
    // from a window.
    int row(QWidget* window, const QString& subject) { return subjects(window).indexOf(subject); }
    QModelIndex cell(QWidget* window, int row, int column) {
        return grid(window)->model()->index(row, column);
    }
    // Selects by clicking the Date column, which leaves the Expand column alone; a click there
    // would toggle the row's expansion as well as select it.
    void selectRow(QWidget* window, int row) {
        clickCell(grid(window), cell(window, row, NoteGrid::Date));
    }
    // Reads the stored flag as an integer; the tests expect -1 when a note is flagged and 0 when
    // it is not.
    int urgentInDatabase(qint64 note) {
        return scalar(QStringLiteral("SELECT urgent FROM notes WHERE id = ?"), {note}).toInt();
    }
    int noteCount() { return scalar(QStringLiteral("SELECT count(*) FROM notes")).toInt(); }
    // Types into the open add-note dialog and clicks "Add Note".
    void addNote(QWidget* window, const char* dialogName, const QString& subject,
                 const QString& text) {
        click(window, "cmdAddNote");
        QDialog* d = dialog(window, dialogName);
        QTest::keyClicks(control<QLineEdit>(d, "txtSubject"), subject);
        QTest::keyClicks(control<QPlainTextEdit>(d, "txtText"), text);
        click(d, "cmdAdd");
    }
    // Lets a dialog that closed go away.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// Checks the object names and captions the other tests rely on. Both windows stay open, so each
// button is found through the workspace by its window's name, and one table covers both windows.
TEST_F(DiaryWindows, EveryNamedControlIsThereWithItsCaption) {
    const struct {
        const char* window;
        const char* name;
        const char* caption;
    } buttons[] = {
        {"frmDiary", "cmdLeft", "<"},
        {"frmDiary", "cmdRight", ">"},
        {"frmDiary", "cmdAddNote", "Add New Note"},
        {"frmDiary", "cmdDelete", "Delete Note"},
        {"frmDiary", "cmdClose", "Close"},
        {"frmNotes", "cmdAddNote", "Add New Note"},
        {"frmNotes", "cmdDelete", "Delete Note"},
        {"frmNotes", "cmdClose", "Close"},
    };
    QWidget* diary = open("frmDiary");
    QWidget* notes = open("frmNotes");
    for (const auto& b : buttons) {
        QWidget* window = world.workspace().find(QLatin1String(b.window));
        EXPECT_EQ(control<QPushButton>(window, b.name)->text(), QLatin1String(b.caption)) << b.name;
    }
    // The date picker shows, for example, 12 Dec 2026.
    EXPECT_EQ(control<QDateEdit>(diary, "dtDate")->displayFormat(), QStringLiteral("dd MMM yyyy"));
    EXPECT_EQ(notes->windowTitle(), QStringLiteral(" Notes"));
    for (QWidget* window : {diary, notes}) {
        QAbstractItemModel* model = grid(window)->model();
        EXPECT_EQ(model->headerData(NoteGrid::Date, Qt::Horizontal).toString(),
                  QStringLiteral("Date"));
        EXPECT_EQ(model->headerData(NoteGrid::Subject, Qt::Horizontal).toString(),
                  QStringLiteral("Subject"));
        // The Id column is in the model but is kept hidden in both windows.
        EXPECT_TRUE(grid(window)->isColumnHidden(NoteGrid::Id));
    }
    const struct {
        QWidget* window;
        const char* dialog;
    } dialogs[] = {{diary, "frmAddNote"}, {notes, "frmAddNote2"}};
    // Each window has its own add dialog name: frmAddNote for the diary and frmAddNote2 for the
    // notes window. Both must be modal and share the same controls.
    for (const auto& d : dialogs) {
        click(d.window, "cmdAddNote");
        QDialog* box = dialog(d.window, d.dialog);
        EXPECT_EQ(box->windowTitle(), QStringLiteral(" Add New Note"));
        EXPECT_TRUE(box->isModal());
        EXPECT_EQ(control<QLineEdit>(box, "txtSubject")->maxLength(), 100);
        // Only looks the text box up; the returned pointer is not used.
        control<QPlainTextEdit>(box, "txtText");
        EXPECT_EQ(control<QPushButton>(box, "cmdAdd")->text(), QStringLiteral("Add Note"));
        EXPECT_EQ(control<QPushButton>(box, "cmdCancel")->text(), QStringLiteral("Cancel"));
        // Cancelling and then settling destroys this dialog before the next window's dialog is
        // opened.
        click(box, "cmdCancel");
        settle();
    }
}

// On the clock's day, a Saturday, the picker and title start on today. cmdLeft and cmdRight move
// the day by one, and the grid and title follow each move.
TEST_F(DiaryWindows, TheDiaryOpensOnTodayAndStepsFromDayToDay) {
    put([](SchoolRows& r) {
        r.note(20261212, QStringLiteral("Today's note"));
        r.note(20261211, QStringLiteral("Yesterday's note"));
        return 0;
    });
    QWidget* diary = open("frmDiary");
    auto* picker = control<QDateEdit>(diary, "dtDate");
    EXPECT_EQ(picker->date(), QDate(2026, 12, 12));
    EXPECT_EQ(diary->windowTitle(),
              QStringLiteral(" Diary Entries For - Saturday, 12 December 2026"));
    // The trip summary row follows the day's notes even on a day without notes, and it reads 0
    // when no trips exist.
    EXPECT_EQ(subjects(diary), (QStringList{"Today's note", "0 Scheduled trips for this day"}));
    click(diary, "cmdLeft");
    EXPECT_EQ(picker->date(), QDate(2026, 12, 11));
    EXPECT_EQ(diary->windowTitle(),
              QStringLiteral(" Diary Entries For - Friday, 11 December 2026"));
    EXPECT_EQ(subjects(diary), (QStringList{"Yesterday's note", "0 Scheduled trips for this day"}));
    click(diary, "cmdRight");
    // Two steps right from 11 December reach 13 December, which has no notes, so only the summary
    // row is left.
    click(diary, "cmdRight");
    EXPECT_EQ(picker->date(), QDate(2026, 12, 13));
    EXPECT_EQ(subjects(diary), (QStringList{"0 Scheduled trips for this day"}));
    // Setting the date directly refills the grid as well, not only the arrow buttons.
    picker->setDate(QDate(2026, 12, 12));
    EXPECT_EQ(subjects(diary), (QStringList{"Today's note", "0 Scheduled trips for this day"}));
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST_F(DiaryWindows, FlagAndDeleteActOnNoteRowsOnly) {
    // A stock item due for service on 1 December and a two-day loan from that date give the diary
    // an overdue row and a service row around the note. Row 1 is then the only note among four
    // rows.
    const qint64 note = put([](SchoolRows& r) {
        const qint64 item = r.stockItem({.serviceDue = 20261201});
        r.lend({.item = item, .date = 20261201, .days = 2});
        return r.note(20261212, QStringLiteral("Fill tanks"), QStringLiteral("All of them"));
    });
    QWidget* diary = open("frmDiary");
    NoteGrid* g = grid(diary);
    ASSERT_EQ(g->rowCount(), 4);  // overdue, note, service, trips
    // Snapshot of every row taken before the loop, so each non-note row's urgent value can be
    // compared after it is double-clicked.
    const std::vector<DiaryEntry> before = [&] {
        std::vector<DiaryEntry> rows;
        for (int i = 0; i < g->rowCount(); ++i) {
            rows.push_back(g->entry(i));
        }
        return rows;
    }();
    // For each non-note row, a double click on Urgency and a Delete after selecting that row must
    // leave the row count at four and the row's urgent value unchanged.
    for (int other : {0, 2, 3}) {
        doubleClick(g, cell(diary, other, NoteGrid::Urgency));
        selectRow(diary, other);
        click(diary, "cmdDelete");
        ASSERT_EQ(g->rowCount(), 4) << other;
        EXPECT_EQ(g->entry(other).urgent, before[static_cast<size_t>(other)].urgent) << other;
    }
    // None of those actions reached the note's record.
    EXPECT_EQ(noteCount(), 1);
    EXPECT_EQ(urgentInDatabase(note), 0);

    // On the note row the flag toggles in the grid and in the database together, stored as -1 when
    // set and back to 0 when cleared.
    doubleClick(g, cell(diary, 1, NoteGrid::Urgency));
    EXPECT_TRUE(g->entry(1).urgent);
    EXPECT_EQ(urgentInDatabase(note), -1);
    doubleClick(g, cell(diary, 1, NoteGrid::Urgency));
    EXPECT_FALSE(g->entry(1).urgent);
    EXPECT_EQ(urgentInDatabase(note), 0);
    // The flag is no row's expanding.
    EXPECT_FALSE(g->isExpanded(1));

    // Deleting the selected note removes both its record and its row, leaving the three other
    // rows.
    selectRow(diary, 1);
    click(diary, "cmdDelete");
    EXPECT_EQ(noteCount(), 0);
    EXPECT_EQ(subjects(diary).indexOf(QStringLiteral("Fill tanks")), -1);
    EXPECT_EQ(g->rowCount(), 3);
    EXPECT_TRUE(world.messages.shown().empty());
}

// With no row selected, Delete removes nothing. The grid keeps its two rows: the note and the trip
// summary.
TEST_F(DiaryWindows, NothingIsDeletedWhileNoRowIsSelected) {
    put([](SchoolRows& r) { return r.note(20261212, QStringLiteral("Keep me")); });
    QWidget* diary = open("frmDiary");
    click(diary, "cmdDelete");
    EXPECT_EQ(noteCount(), 1);
    EXPECT_EQ(grid(diary)->rowCount(), 2);
}

TEST_F(DiaryWindows, ExpandingTwiceReturnsARowToItsHeight) {
    // The text holds four CR LF separated lines, so once expanded, the row must be at least four
    // line spacings taller than the default height.
    put([](SchoolRows& r) {
        return r.note(20261212, QStringLiteral("Long"),
                      QStringLiteral("Line one\r\nLine two\r\nLine three\r\nLine four"));
    });
    QWidget* diary = open("frmDiary");
    NoteGrid* g = grid(diary);
    ASSERT_EQ(g->rowHeight(0), NoteGrid::kDefaultRowHeight);
    // A double click on the subject expands to the text's height and back.
    doubleClick(g, cell(diary, 0, NoteGrid::Subject));
    EXPECT_TRUE(g->isExpanded(0));
    const int lines = g->fontMetrics().lineSpacing() * 4;
    EXPECT_GE(g->rowHeight(0), NoteGrid::kDefaultRowHeight + lines);
    // A double click on another column of an expanded row collapses it back to exactly the default
    // height.
    doubleClick(g, cell(diary, 0, NoteGrid::Date));
    EXPECT_FALSE(g->isExpanded(0));
    EXPECT_EQ(g->rowHeight(0), NoteGrid::kDefaultRowHeight);
    // A click on the expand mark toggles; a double click on it toggles once.
    clickCell(g, cell(diary, 0, NoteGrid::Expand));
    EXPECT_TRUE(g->isExpanded(0));
    clickCell(g, cell(diary, 0, NoteGrid::Expand));
    EXPECT_FALSE(g->isExpanded(0));
    doubleClick(g, cell(diary, 0, NoteGrid::Expand));
    EXPECT_TRUE(g->isExpanded(0));
    // A click elsewhere does not.
    clickCell(g, cell(diary, 1, NoteGrid::Subject));
    EXPECT_TRUE(g->isExpanded(0));
    EXPECT_FALSE(g->isExpanded(1));
    // Enter toggles the selected row.
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_TRUE(g->isExpanded(1));
    EXPECT_GT(g->rowHeight(1), NoteGrid::kDefaultRowHeight);
    // A refill starts every row collapsed.
    control<frmDiary>(&world.area(), "frmDiary")->popDiary();
    EXPECT_FALSE(g->isExpanded(0));
    EXPECT_EQ(g->rowHeight(0), NoteGrid::kDefaultRowHeight);
}

TEST_F(DiaryWindows, ANoteAddedFromTheDiaryBelongsToItsDay) {
    // Two notes already on 5 December let the test check where the new note lands, which is
    // between Boat and Tanks in subject order.
    put([](SchoolRows& r) {
        r.note(20261205, QStringLiteral("Boat"));
        r.note(20261205, QStringLiteral("Tanks"));
        return 0;
    });
    QWidget* diary = open("frmDiary");
    // The new note takes the picker's day, not today.
    control<QDateEdit>(diary, "dtDate")->setDate(QDate(2026, 12, 5));
    addNote(diary, "frmAddNote", QStringLiteral("Compressor"), QStringLiteral("Oil change"));
    settle();
    // After a successful add the dialog closes, and settle lets its deferred delete run so
    // findChild returns null.
    EXPECT_EQ(diary->findChild<QDialog*>(QStringLiteral("frmAddNote")), nullptr);
    EXPECT_EQ(scalar(QStringLiteral("SELECT date FROM notes WHERE subject = 'Compressor'")).toInt(),
              20261205);
    EXPECT_EQ(scalar(QStringLiteral("SELECT text FROM notes WHERE subject = 'Compressor'")),
              QStringLiteral("Oil change"));
    // In its place among the day's notes, as a refill would have it.
    const QStringList shown = subjects(diary);
    // The rows shown right after the add are compared with those of a full refill, so the new
    // row's placement must match the window's own ordering.
    control<frmDiary>(&world.area(), "frmDiary")->popDiary();
    EXPECT_EQ(shown, subjects(diary));
    EXPECT_EQ(shown,
              (QStringList{"Boat", "Compressor", "Tanks", "0 Scheduled trips for this day"}));
}

// A blank or whitespace-only subject or text each gives exactly one information message. The
// dialog stays open and keeps what was typed.
TEST_F(DiaryWindows, TheDiarysDialogWantsSubjectAndTextAndKeepsWhatWasTyped) {
    QWidget* diary = open("frmDiary");
    const struct {
        const char* subject;
        const char* text;
        const char* message;
    } cases[] = {
        {"", "Some text", "Please enter subject text"},
        {"   ", "Some text", "Please enter subject text"},
        {"Subject", "", "Please enter note text"},
        {"Subject", "  \n  ", "Please enter note text"},
    };
    for (const auto& c : cases) {
        world.messages.clear();
        click(diary, "cmdAddNote");
        QDialog* d = dialog(diary, "frmAddNote");
        QTest::keyClicks(control<QLineEdit>(d, "txtSubject"), QString::fromUtf8(c.subject));
        // setPlainText puts the text in directly, so the case of spaces around a newline can be
        // entered as written.
        control<QPlainTextEdit>(d, "txtText")->setPlainText(QString::fromUtf8(c.text));
        click(d, "cmdAdd");
        ASSERT_EQ(world.messages.shown().size(), 1u);
        EXPECT_EQ(world.messages.last()->text, QLatin1String(c.message));
        EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(control<QLineEdit>(d, "txtSubject")->text(), QString::fromUtf8(c.subject));
        EXPECT_EQ(control<QPlainTextEdit>(d, "txtText")->toPlainText(), QString::fromUtf8(c.text));
        click(d, "cmdCancel");
        settle();
    }
    // None of the refused cases stored a note.
    EXPECT_EQ(noteCount(), 0);
}

// Pasting 150 characters into a subject limited to 100 keeps the first 100. The body mixes quotes,
// a percent sign and non-ASCII letters, and it must be stored exactly as given apart from its line
// ends.
TEST_F(DiaryWindows, SubjectsKeepAHundredCharactersPastedToo) {
    QWidget* notes = open("frmNotes");
    click(notes, "cmdAddNote");
    QDialog* d = dialog(notes, "frmAddNote2");
    auto* subject = control<QLineEdit>(d, "txtSubject");
    QApplication::clipboard()->setText(QString(150, QLatin1Char('x')));
    subject->setFocus();
    QTest::keyClick(subject, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(subject->text().size(), 100);
    const QString body =
        QStringLiteral("\"Quotes\" and 'apostrophes', 100% sure\nÖztürk 東京 Ωmega");
    control<QPlainTextEdit>(d, "txtText")->setPlainText(body);
    click(d, "cmdAdd");
    EXPECT_EQ(scalar(QStringLiteral("SELECT subject FROM notes")).toString(),
              QString(100, QLatin1Char('x')));
    // Lines of a note end in CR LF.
    EXPECT_EQ(scalar(QStringLiteral("SELECT text FROM notes")).toString(),
              QString(body).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// The notes window lists every day, newest date first, and within one day the subjects follow the
// order shown here. Passing -1 as the fourth argument of note makes Sixth the flagged note.
TEST_F(DiaryWindows, TheNotesWindowListsEveryNoteNewestFirst) {
    put([](SchoolRows& r) {
        r.note(20261205, QStringLiteral("Fifth"));
        r.note(20261207, QStringLiteral("seventh b"));
        r.note(20261207, QStringLiteral("Seventh a"));
        return r.note(20261206, QStringLiteral("Sixth"), QStringLiteral("text"), -1);
    });
    QWidget* notes = open("frmNotes");
    EXPECT_EQ(subjects(notes), (QStringList{"Seventh a", "seventh b", "Sixth", "Fifth"}));
    NoteGrid* g = grid(notes);
    // The date column shows the stored 20261207 as 07/12/2026.
    EXPECT_EQ(g->model()->data(cell(notes, 0, NoteGrid::Date)).toString(),
              QStringLiteral("07/12/2026"));
    EXPECT_TRUE(g->entry(2).urgent);
    EXPECT_FALSE(g->entry(0).urgent);
    // A flagged note carries an icon in the Urgency column, and an unflagged one has none.
    EXPECT_FALSE(g->model()->data(cell(notes, 2, NoteGrid::Urgency), Qt::DecorationRole).isNull());
    EXPECT_TRUE(g->model()->data(cell(notes, 0, NoteGrid::Urgency), Qt::DecorationRole).isNull());
}

// The notes window files a new note under today, whatever day the open diary shows. It accepts an
// empty text but still requires a subject.
TEST_F(DiaryWindows, TheNotesWindowAddsUnderTodayWithOnlyASubject) {
    put([](SchoolRows& r) {
        r.note(20261212, QStringLiteral("Zodiac"));
        r.note(20261213, QStringLiteral("Tomorrow"));
        return r.note(20261201, QStringLiteral("Older"));
    });
    QWidget* diary = open("frmDiary");
    control<QDateEdit>(diary, "dtDate")->setDate(QDate(2026, 12, 1));
    QWidget* notes = open("frmNotes");
    click(notes, "cmdAddNote");
    QDialog* d = dialog(notes, "frmAddNote2");
    click(d, "cmdAdd");
    // The first Add, with both boxes empty, is refused with the subject message only.
    EXPECT_EQ(world.messages.texts(), (QStringList{"Please enter subject text"}));
    QTest::keyClicks(control<QLineEdit>(d, "txtSubject"), QStringLiteral("Anchor"));
    click(d, "cmdAdd");
    settle();
    EXPECT_EQ(notes->findChild<QDialog*>(QStringLiteral("frmAddNote2")), nullptr);
    EXPECT_EQ(scalar(QStringLiteral("SELECT date FROM notes WHERE subject = 'Anchor'")).toInt(),
              20261212);
    EXPECT_EQ(scalar(QStringLiteral("SELECT text FROM notes WHERE subject = 'Anchor'")).toString(),
              QString());
    const QStringList shown = subjects(notes);
    // Tomorrow, on 13 December, is newest and comes first. Anchor and Zodiac share today, with
    // Anchor first, and Older comes last.
    EXPECT_EQ(shown, (QStringList{"Tomorrow", "Anchor", "Zodiac", "Older"}));
    control<frmNotes>(&world.area(), "frmNotes")->popDiary();
    EXPECT_EQ(subjects(notes), shown);
    // The diary shows another day: the note is not on it; on today it is.
    EXPECT_EQ(row(diary, QStringLiteral("Anchor")), -1);
    control<QDateEdit>(diary, "dtDate")->setDate(QDate(2026, 12, 12));
    EXPECT_EQ(row(diary, QStringLiteral("Anchor")), 0);
}

// With both windows open, a change made in one must appear in the other without reopening it.
TEST_F(DiaryWindows, ChangesInOneWindowShowInTheOtherOpenOne) {
    const qint64 note =
        put([](SchoolRows& r) { return r.note(20261212, QStringLiteral("Shared")); });
    QWidget* diary = open("frmDiary");
    QWidget* notes = open("frmNotes");
    // Flagging in the notes window writes -1 and shows as urgent in the diary's row.
    doubleClick(grid(notes), cell(notes, 0, NoteGrid::Urgency));
    EXPECT_EQ(urgentInDatabase(note), -1);
    EXPECT_TRUE(grid(diary)->entry(row(diary, QStringLiteral("Shared"))).urgent);
    addNote(diary, "frmAddNote", QStringLiteral("From the diary"), QStringLiteral("text"));
    settle();
    // Both notes are on today; the note added from the diary is listed before Shared.
    EXPECT_EQ(subjects(notes), (QStringList{"From the diary", "Shared"}));
    selectRow(diary, row(diary, QStringLiteral("Shared")));
    click(diary, "cmdDelete");
    EXPECT_EQ(subjects(notes), (QStringList{"From the diary"}));
}

// The record is deleted directly behind the open window. Touching its row with a double click on
// Urgency drops the row from the grid, and no record is written back.
TEST_F(DiaryWindows, ANoteDeletedElsewhereLeavesTheGridWhenTouched) {
    const qint64 note = put([](SchoolRows& r) { return r.note(20261212, QStringLiteral("Gone")); });
    QWidget* notes = open("frmNotes");
    exec(QStringLiteral("DELETE FROM notes WHERE id = ?"), {note});
    doubleClick(grid(notes), cell(notes, 0, NoteGrid::Urgency));
    EXPECT_EQ(grid(notes)->rowCount(), 0);
    EXPECT_EQ(noteCount(), 0);
}

// failOn makes statements of the given kind on notes fail, and the trigger it uses is named
// test_failure. That trigger is dropped before the next kind of failure is set up.
TEST_F(DiaryWindows, AFailedWriteShowsNothingThatWasNotStored) {
    const qint64 note = put([](SchoolRows& r) { return r.note(20261212, QStringLiteral("Kept")); });
    QWidget* diary = open("frmDiary");
    failOn("UPDATE", "notes");
    // A failed urgency write shows one message and leaves the flag cleared both in the grid and in
    // the table.
    doubleClick(grid(diary), cell(diary, 0, NoteGrid::Urgency));
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The note's urgency could not be changed")));
    EXPECT_FALSE(grid(diary)->entry(0).urgent);
    EXPECT_EQ(urgentInDatabase(note), 0);

    exec(QStringLiteral("DROP TRIGGER test_failure"));
    failOn("DELETE", "notes");
    world.messages.clear();
    selectRow(diary, 0);
    // A failed delete shows one message and keeps the note's row and its record.
    click(diary, "cmdDelete");
    EXPECT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(grid(diary)->rowCount(), 2);
    EXPECT_EQ(noteCount(), 1);

    exec(QStringLiteral("DROP TRIGGER test_failure"));
    failOn("INSERT", "notes");
    world.messages.clear();
    // A failed insert keeps the dialog open with the typed subject, so nothing is lost, and it
    // adds no row.
    addNote(diary, "frmAddNote", QStringLiteral("Lost?"), QStringLiteral("No"));
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(
        world.messages.last()->text.startsWith(QStringLiteral("The note could not be added")));
    QDialog* d = dialog(diary, "frmAddNote");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(control<QLineEdit>(d, "txtSubject")->text(), QStringLiteral("Lost?"));
    EXPECT_EQ(grid(diary)->rowCount(), 2);
    EXPECT_EQ(noteCount(), 1);
}

// Renaming the table makes the diary's read fail. The window still opens, with an empty grid and
// exactly one critical message naming the day.
TEST_F(DiaryWindows, ADiaryThatCannotBeReadOpensEmptyWithOneMessage) {
    exec(QStringLiteral("ALTER TABLE notes RENAME TO notes_away"));
    QWidget* diary = open("frmDiary");
    EXPECT_EQ(grid(diary)->rowCount(), 0);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The diary for Saturday, 12 December 2026 could not be read")));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
}

// With the clock set to 28 February 2025, a full start-up must open the diary on that day, showing
// that day's note and no messages.
TEST_F(DiaryWindows, StartUpOpensTheDiaryOnTheClocksDay) {
    world.clock.setToday(QDate(2025, 2, 28));
    put([](SchoolRows& r) { return r.note(20250228, QStringLiteral("Start of the day")); });
    StartUp startUp(world.services, world.settings(), world.folder(), TestWorld::entries(), 60000);
    ASSERT_EQ(startUp.run(), StartUp::Result::Running);
    startUp.splash()->close();
    // Processes events for 10 ms after the splash closes, before the workspace is searched.
    QTest::qWait(10);
    auto* diary = startUp.mainWindow()->workspace().find<frmDiary>();
    ASSERT_NE(diary, nullptr);
    EXPECT_TRUE(diary->isVisible());
    EXPECT_EQ(diary->day(), QDate(2025, 2, 28));
    EXPECT_EQ(grid(diary)->entry(0).subject, QStringLiteral("Start of the day"));
    EXPECT_TRUE(world.messages.shown().empty());
}

// Each office entry must be enabled both as an action and on the navigation bar, and must carry
// its shortcut. Triggering it must open a visible window with the expected object name.
TEST_F(DiaryWindows, TheOfficeEntriesOpenTheirWindows) {
    MainWindow main(world.services, world.settings(), world.folder(), TestWorld::entries());
    main.fillNavigationBar();
    const struct {
        const char* key;
        const char* shortcut;
        const char* window;
    } entries[] = {{"Diary", "Ctrl+D", "frmDiary"},
                   {"Notes", "Ctrl+N", "frmNotes"},
                   {"Contacts", "Ctrl+O", "frmContacts"},
                   {"Emergency", "Ctrl+E", "frmEmergency"}};
    for (const auto& e : entries) {
        const QString key = QLatin1String(e.key);
        EXPECT_TRUE(main.action(key)->isEnabled()) << e.key;
        EXPECT_TRUE(main.navigationBar()->isItemEnabled(key)) << e.key;
        EXPECT_EQ(main.action(key)->shortcut().toString(), QLatin1String(e.shortcut));
        main.action(key)->trigger();
        QWidget* window = main.workspace().find(QLatin1String(e.window));
        ASSERT_NE(window, nullptr) << e.key;
        EXPECT_FALSE(window->isHidden()) << e.key;
    }
    EXPECT_TRUE(world.messages.shown().empty());
}

}  // namespace
