/*
 * Builds the diary window: a date picker with day-before and day-after buttons above a NoteGrid of
 * DiaryEntry rows, with note buttons below. Each change of date reloads the grid through popDiary,
 * which reads all rows for that day and marks the diary behind when the read fails. followRows
 * follows other desks' changes by table: changed notes are read one by one and placed, while the
 * overdue, service and trips rows are read again as a whole and put in place by replaceKind;
 * refill rereads everything. noteAdded, noteRemoved and noteFlagged update a single note row,
 * keeping the rows in the order of their kinds.
 */
#include "office/frmDiary.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "office/DiaryFormats.h"
#include "office/DiaryStore.h"
#include "office/NoteGrid.h"
#include "office/NoteStore.h"
#include "office/NoteWindows.h"
#include "office/frmAddNote.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/FollowingReads.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/SchoolChanges.h"
#include "widgets/NamedControls.h"

namespace {

using NamedControls::button;

}  // namespace

frmDiary::frmDiary(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmDiary"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav07.svg")));

    dtDate = new QDateEdit(this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    dtDate->setCalendarPopup(true);
    cmdLeft = button(this, "cmdLeft", QStringLiteral("<"));
    cmdRight = button(this, "cmdRight", QStringLiteral(">"));
    cmdLeft->setToolTip(QStringLiteral("The day before"));
    cmdRight->setToolTip(QStringLiteral("The day after"));
    for (QPushButton* b : {cmdLeft, cmdRight}) {
        // Each arrow button is as wide as two "M"s plus 12 pixels.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
        b->setAutoDefault(false);
    }
    lstDiary = new NoteGrid(this);
    lstDiary->setObjectName(QStringLiteral("lstDiary"));
    lstDiary->setWholeRowSelection(true);
    cmdAddNote = button(this, "cmdAddNote", QStringLiteral("Add New Note"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete Note"));
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));

    auto* top = new QHBoxLayout;
    top->addWidget(dtDate);
    top->addWidget(cmdLeft);
    top->addWidget(cmdRight);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdAddNote);
    bottom->addWidget(cmdDelete);
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstDiary, 1);
    layout->addLayout(bottom);
    // At least 7000 x 4000 twips.
    setMinimumSize(467, 267);

    connect(dtDate, &QDateEdit::dateChanged, this, &frmDiary::popDiary);
    // The arrows only move the picker's date; its dateChanged signal then reloads the grid.
    connect(cmdLeft, &QPushButton::clicked, this, [this] { dtDate->setDate(day().addDays(-1)); });
    connect(cmdRight, &QPushButton::clicked, this, [this] { dtDate->setDate(day().addDays(1)); });
    connect(cmdAddNote, &QPushButton::clicked, this, &frmDiary::addNote);
    connect(cmdDelete, &QPushButton::clicked, this,
            [this] { NoteWindows::deleteSelected(workspace_, *lstDiary, this); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
    // A double click on a note's urgency cell flips that note's urgency.
    connect(lstDiary, &NoteGrid::urgencyDoubleClicked, this,
            [this](int row) { NoteWindows::flipUrgency(workspace_, *lstDiary, row, this); });

    connect(&workspace_.changes(), &SchoolChanges::rowsChanged, this, &frmDiary::followRows);
    connect(&workspace_.changes(), &SchoolChanges::back, this, &frmDiary::refill);

    {
        // With the picker's signals blocked, setting today's date does not load the grid; the
        // popDiary call below loads it exactly once.
        const QSignalBlocker quiet(dtDate);
        dtDate->setDate(workspace_.services().clock.today());
    }
    popDiary();
}

QDate frmDiary::day() const {
    return dtDate->date();
}

void frmDiary::popDiary() {
    const QDate shown = day();
    std::vector<DiaryEntry> rows;
    {
        BusyCursor busy;
        const QDate today = workspace_.services().clock.today();
        // Without the database the diary opens empty; the message says why.
        behind_ = !attempt(workspace_.services().messages, this,
                           QStringLiteral("The diary for ") + DiaryFormats::longDay(shown) +
                               QStringLiteral(" could not be read from the database."),
                           [&] {
                               Db db = workspace_.database().open();
                               rows = DiaryStore(db).entries(shown, today);
                           });
    }
    // After a failed read the rows are empty, so the grid is cleared.
    lstDiary->setRows(std::move(rows));
    setWindowTitle(QStringLiteral(" Diary Entries For - ") + DiaryFormats::longDay(shown));
}

void frmDiary::followRows(const ChangedRows& rows) {
    const auto touchesAny = [&rows](std::initializer_list<const char*> tables) {
        return std::any_of(tables.begin(), tables.end(),
                           [&rows](const char* t) { return rows.touches(QLatin1String(t)); });
    };
    const QSet<qint64> noteIds = rows.of(QStringLiteral("notes"));
    // What each kind of row is made from (DiaryStore).
    const bool service = touchesAny({"equipment_stock", "equipment_type"});
    // The equipment stock and type tables feed both the service rows and the overdue rows, so a
    // change to them rereads both.
    const bool overdue = service || touchesAny({"equipment_lend", "equipment_hire"});
    const bool trips = touchesAny({"dives", "triplist", "trip_types", "dive_sites"});
    // Changes touching none of these tables leave the diary as it is.
    if (noteIds.isEmpty() && !overdue && !trips) {
        return;
    }
    // Behind, or more than kRefillAbove notes changed: the whole day is read again.
    if (behind_ || noteIds.size() > SchoolChanges::kRefillAbove) {
        refill();
        return;
    }
    const QDate shown = day();
    const QDate today = workspace_.services().clock.today();
    std::vector<std::pair<qint64, std::optional<Note>>> notes;
    std::optional<std::vector<DiaryEntry>> overdueRows;
    std::optional<std::vector<DiaryEntry>> serviceRows;
    std::optional<DiaryEntry> tripsRow;
    // All reads finish before the grid changes; if any fails the grid stays as it was and the
    // diary is marked behind.
    if (!FollowingReads::read([&] {
            Db db = workspace_.database().open();
            NoteStore noteStore(db);
            for (const qint64 id : noteIds) {
                notes.emplace_back(id, noteStore.find(id));
            }
            DiaryStore diary(db);
            if (overdue) {
                overdueRows = diary.overdueEntries(shown, today);
            }
            if (service) {
                serviceRows = diary.serviceEntries(shown);
            }
            if (trips) {
                tripsRow = diary.tripsEntry(shown);
            }
        })) {
        behind_ = true;
        return;
    }
    const long shownDay = Dates::dateNumber(shown);
    for (auto& [id, note] : notes) {
        if (!note || note->date != shownDay) {
            // Gone, or filed under another day now; nothing when this day never listed it.
            lstDiary->removeRow(lstDiary->findNote(id));
            continue;
        }
        // A copy is kept because the note is moved into its row; every overdue row, and every note
        // that listedBeforeOnDay ranks ahead of this one, stands before it.
        const Note now = *note;
        lstDiary->placeRow(NoteWindows::rowOf(std::move(*note)), [&now](const DiaryEntry& row) {
            return row.kind == DiaryEntry::Kind::Overdue ||
                   (row.isNote() && NoteStore::listedBeforeOnDay(NoteWindows::noteOf(row), now));
        });
    }
    // Only the kinds whose tables changed are replaced.
    if (overdueRows) {
        replaceKind(DiaryEntry::Kind::Overdue, std::move(*overdueRows));
    }
    if (serviceRows) {
        replaceKind(DiaryEntry::Kind::Service, std::move(*serviceRows));
    }
    if (tripsRow) {
        replaceKind(DiaryEntry::Kind::Trips, {std::move(*tripsRow)});
    }
}

void frmDiary::replaceKind(DiaryEntry::Kind kind, std::vector<DiaryEntry> rows) {
    // The kinds stand in the order of their enumeration.
    int first = 0;
    // With two overdue rows, three note rows and one service row, replacing the service rows gives
    // first 5 and end 6; a kind with no rows gives first equal to end, so the new rows are
    // inserted in its place.
    while (first < lstDiary->rowCount() && lstDiary->entry(first).kind < kind) {
        ++first;
    }
    int end = first;
    while (end < lstDiary->rowCount() && lstDiary->entry(end).kind == kind) {
        ++end;
    }
    lstDiary->replaceRows(first, end - first, std::move(rows));
}

void frmDiary::refill() {
    const QDate shown = day();
    const QDate today = workspace_.services().clock.today();
    std::vector<DiaryEntry> rows;
    if (!FollowingReads::read([&] {
            Db db = workspace_.database().open();
            rows = DiaryStore(db).entries(shown, today);
        })) {
        behind_ = true;
        return;
    }
    // A full read succeeded, so the diary has every change again.
    behind_ = false;
    lstDiary->replaceRows(0, lstDiary->rowCount(), std::move(rows));
}

void frmDiary::addNote() {
    // The add-note dialog takes the day shown from the workspace state set here; open() returns at
    // once.
    workspace_.state().NewNoteDate = Dates::dateNumber(day());
    auto* dialog = new frmAddNote(workspace_, this);
    dialog->open();
}

void frmDiary::noteAdded(const Note& note) {
    // A note for another day, or one already listed, leaves the grid as it is.
    if (note.date != Dates::dateNumber(day()) || lstDiary->findNote(note.id) >= 0) {
        return;
    }
    // The day's notes stand after the overdue rows and before the service and trips rows, by
    // subject.
    int at = 0;
    for (; at < lstDiary->rowCount(); ++at) {
        const DiaryEntry& row = lstDiary->entry(at);
        if (row.kind == DiaryEntry::Kind::Service || row.kind == DiaryEntry::Kind::Trips) {
            break;
        }
        if (row.isNote() && NoteStore::listedBeforeOnDay(note, NoteWindows::noteOf(row))) {
            break;
        }
    }
    lstDiary->insertRow(at, NoteWindows::rowOf(note));
}

void frmDiary::noteRemoved(qint64 noteId) {
    // As in followRows, findNote's result goes straight to removeRow.
    lstDiary->removeRow(lstDiary->findNote(noteId));
}

void frmDiary::noteFlagged(qint64 noteId, bool urgent) {
    lstDiary->setUrgent(lstDiary->findNote(noteId), urgent);
}
