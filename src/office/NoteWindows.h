#pragma once

#include <QtGlobal>

class Workspace;
struct Note;

// The diary and the notes window show the same notes: a note added, deleted or flagged in one
// changes its one row in whichever of them is open and lists it.
namespace NoteWindows {

void added(Workspace& workspace, const Note& note);
void removed(Workspace& workspace, qint64 noteId);
void flagged(Workspace& workspace, qint64 noteId, bool urgent);

}  // namespace NoteWindows

class NoteGrid;
class QWidget;
struct DiaryEntry;

// What the diary and the notes window do alike with their grid.
namespace NoteWindows {

// A note as a row of either grid.
DiaryEntry rowOf(Note note);
// The note a note row stands for, as far as the listing order needs it.
Note noteOf(const DiaryEntry& row);
// "Delete Note": deletes the selected row's note at once; nothing for a row that is no note.
void deleteSelected(Workspace& workspace, const NoteGrid& grid, QWidget* parent);
// A double click on a row's urgency cell: the note's flag flips and is written at once.
void flipUrgency(Workspace& workspace, const NoteGrid& grid, int row, QWidget* parent);

}  // namespace NoteWindows
