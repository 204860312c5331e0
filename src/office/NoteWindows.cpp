/*
 * Passes a note's addition, deletion or flag change to the diary and the notes window, each only
 * when it is open, and holds the row conversions and the two actions both windows share. Each
 * action writes through a NoteStore on a newly opened database connection inside attempt. It tells
 * the open windows through removed or flagged only when attempt succeeds, so a failed write
 * returns before any grid is touched.
 */
#include "office/NoteWindows.h"

#include "office/NoteGrid.h"
#include "office/NoteStore.h"
#include "office/frmDiary.h"
#include "office/frmNotes.h"
#include "platform/Attempt.h"
#include "shell/Workspace.h"
#include "store/Db.h"

namespace NoteWindows {

void added(Workspace& workspace, const Note& note) {
    if (auto* diary = workspace.find<frmDiary>()) {
        diary->noteAdded(note);
    }
    if (auto* notes = workspace.find<frmNotes>()) {
        notes->noteAdded(note);
    }
}

void removed(Workspace& workspace, qint64 noteId) {
    if (auto* diary = workspace.find<frmDiary>()) {
        diary->noteRemoved(noteId);
    }
    if (auto* notes = workspace.find<frmNotes>()) {
        notes->noteRemoved(noteId);
    }
}

void flagged(Workspace& workspace, qint64 noteId, bool urgent) {
    if (auto* diary = workspace.find<frmDiary>()) {
        diary->noteFlagged(noteId, urgent);
    }
    if (auto* notes = workspace.find<frmNotes>()) {
        notes->noteFlagged(noteId, urgent);
    }
}

// The note is taken by value so its subject and text are moved into the row rather than copied.
DiaryEntry rowOf(Note note) {
    DiaryEntry row;
    row.kind = DiaryEntry::Kind::Note;
    row.date = note.date;
    row.subject = std::move(note.subject);
    row.body = std::move(note.text);
    row.urgent = note.urgent;
    row.noteId = note.id;
    return row;
}

// The text is left empty: NoteStore::listedBefore and listedBeforeOnDay compare only date, subject
// and id.
Note noteOf(const DiaryEntry& row) {
    Note note;
    note.id = row.noteId;
    note.date = row.date;
    note.subject = row.subject;
    note.urgent = row.urgent;
    return note;
}

void deleteSelected(Workspace& workspace, const NoteGrid& grid, QWidget* parent) {
    const int row = grid.currentRow();
    // A row that is no note, such as a service, trips or overdue row, has no note id to delete, so
    // nothing happens.
    if (row < 0 || !grid.entry(row).isNote()) {
        return;
    }
    const qint64 id = grid.entry(row).noteId;
    if (!attempt(workspace.services().messages, parent,
                 QStringLiteral("The note could not be deleted; nothing was changed."), [&] {
                     Db db = workspace.database().open();
                     NoteStore(db).remove(id);
                 })) {
        return;
    }
    // Gone either way: deleted now, or already deleted elsewhere.
    removed(workspace, id);
}

void flipUrgency(Workspace& workspace, const NoteGrid& grid, int row, QWidget* parent) {
    // The row comes from the double-clicked cell, not from currentRow, so its range is checked as
    // well.
    if (row < 0 || row >= grid.rowCount() || !grid.entry(row).isNote()) {
        return;
    }
    const qint64 id = grid.entry(row).noteId;
    // The new flag is the opposite of what the row shows, not of what is stored: a row showing
    // urgent writes 0, a row showing not urgent writes -1.
    const bool urgent = !grid.entry(row).urgent;
    bool stored = false;
    if (!attempt(workspace.services().messages, parent,
                 QStringLiteral("The note's urgency could not be changed; nothing was changed."),
                 [&] {
                     Db db = workspace.database().open();
                     // setUrgent is false when no stored row matched the id.
                     stored = NoteStore(db).setUrgent(id, urgent);
                 })) {
        return;
    }
    if (stored) {
        flagged(workspace, id, urgent);
    } else {
        // The note was deleted meanwhile: its row shows nothing that is stored.
        removed(workspace, id);
    }
}

}  // namespace NoteWindows
