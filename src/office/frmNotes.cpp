/*
 * Lists every note in a NoteGrid and keeps the list in step with changes. popDiary does the first
 * full read and reports a failure. followNotes and refill react to other desks' change signals,
 * reading through FollowingReads without a message and setting behind_ when a read fails, so the
 * next change rebuilds the whole list. noteAdded, noteRemoved and noteFlagged apply a single known
 * change directly to the grid. Adding goes through frmAddNote2, and deleting and flagging go
 * through NoteWindows.
 */
#include "office/frmNotes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "office/NoteGrid.h"
#include "office/NoteStore.h"
#include "office/NoteWindows.h"
#include "office/frmAddNote2.h"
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

frmNotes::frmNotes(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmNotes"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav06.svg")));
    setWindowTitle(QStringLiteral(" Notes"));

    lstDiary = new NoteGrid(this);
    lstDiary->setObjectName(QStringLiteral("lstDiary"));
    lstDiary->setWholeRowSelection(false);
    lstDiary->setSubjectWidth(256);
    cmdAddNote = button(this, "cmdAddNote", QStringLiteral("Add New Note"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete Note"));
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdAddNote);
    bottom->addWidget(cmdDelete);
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstDiary, 1);
    layout->addLayout(bottom);
    // At least 7000 x 4000 twips.
    setMinimumSize(467, 267);

    connect(cmdAddNote, &QPushButton::clicked, this, &frmNotes::addNote);
    connect(cmdDelete, &QPushButton::clicked, this,
            [this] { NoteWindows::deleteSelected(workspace_, *lstDiary, this); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
    connect(lstDiary, &NoteGrid::urgencyDoubleClicked, this,
            [this](int row) { NoteWindows::flipUrgency(workspace_, *lstDiary, row, this); });

    // Only change sets that touch the notes table reach followNotes, with that table's ids.
    connect(&workspace_.changes(), &SchoolChanges::rowsChanged, this,
            [this](const ChangedRows& rows) {
                if (rows.touches(QStringLiteral("notes"))) {
                    followNotes(rows.of(QStringLiteral("notes")));
                }
            });
    // The back signal rebuilds the whole list through refill.
    connect(&workspace_.changes(), &SchoolChanges::back, this, &frmNotes::refill);

    popDiary();
}

void frmNotes::popDiary() {
    std::vector<Note> notes;
    BusyCursor busy;
    // Without the database the list stays empty; the message says why.
    behind_ = !attempt(workspace_.services().messages, this,
                       QStringLiteral("The notes could not be read from the database."), [&] {
                           Db db = workspace_.database().open();
                           notes = NoteStore(db).all();
                       });
    std::vector<DiaryEntry> rows;
    rows.reserve(notes.size());
    for (Note& note : notes) {
        rows.push_back(NoteWindows::rowOf(std::move(note)));
    }
    lstDiary->setRows(std::move(rows));
}

void frmNotes::followNotes(const QSet<qint64>& ids) {
    // A list that may already miss a change, or more ids than kRefillAbove, is rebuilt in full
    // instead of row by row.
    if (behind_ || ids.size() > SchoolChanges::kRefillAbove) {
        refill();
        return;
    }
    std::vector<std::pair<qint64, std::optional<Note>>> notes;
    // All ids are read in one session before the grid is touched. A failed read therefore leaves
    // the grid as it was and only marks it behind.
    if (!FollowingReads::read([&] {
            Db db = workspace_.database().open();
            NoteStore store(db);
            for (const qint64 id : ids) {
                notes.emplace_back(id, store.find(id));
            }
        })) {
        behind_ = true;
        return;
    }
    for (auto& [id, note] : notes) {
        // A note that find no longer returns was deleted, and removeRow is given findNote's index
        // for it.
        if (!note) {
            lstDiary->removeRow(lstDiary->findNote(id));
            continue;
        }
        // A copy is kept because the note itself is moved into the row. placeRow compares rows
        // against this copy with listedBefore to find where the row belongs.
        const Note now = *note;
        lstDiary->placeRow(NoteWindows::rowOf(std::move(*note)), [&now](const DiaryEntry& row) {
            return NoteStore::listedBefore(NoteWindows::noteOf(row), now);
        });
    }
}

void frmNotes::refill() {
    std::vector<Note> notes;
    if (!FollowingReads::read([&] {
            Db db = workspace_.database().open();
            notes = NoteStore(db).all();
        })) {
        behind_ = true;
        return;
    }
    // Only a successful full read clears behind_. On failure the grid keeps its old rows.
    behind_ = false;
    std::vector<DiaryEntry> rows;
    rows.reserve(notes.size());
    for (Note& note : notes) {
        rows.push_back(NoteWindows::rowOf(std::move(note)));
    }
    lstDiary->replaceRows(0, lstDiary->rowCount(), std::move(rows));
}

void frmNotes::addNote() {
    // The dialog reads the new note's date from the shared state, so today's date number is set
    // before it opens.
    workspace_.state().NewNoteDate = Dates::dateNumber(workspace_.services().clock.today());
    auto* dialog = new frmAddNote2(workspace_, this);
    dialog->open();
}

void frmNotes::noteAdded(const Note& note) {
    // A note already in the grid is not added twice.
    if (lstDiary->findNote(note.id) >= 0) {
        return;
    }
    // The rows are in listing order: the new note goes before the first row listed after it.
    int low = 0;
    int high = lstDiary->rowCount();
    // Binary search for the first row the new note is listed before. With rows A, B, C and the
    // note between A and B: low 0, high 3; middle 1 (B) gives high 1; middle 0 (A) gives low 1.
    // The loop stops and the note goes in at row 1.
    while (low < high) {
        const int middle = (low + high) / 2;
        if (NoteStore::listedBefore(note, NoteWindows::noteOf(lstDiary->entry(middle)))) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    lstDiary->insertRow(low, NoteWindows::rowOf(note));
}

void frmNotes::noteRemoved(qint64 noteId) {
    lstDiary->removeRow(lstDiary->findNote(noteId));
}

void frmNotes::noteFlagged(qint64 noteId, bool urgent) {
    lstDiary->setUrgent(lstDiary->findNote(noteId), urgent);
}
