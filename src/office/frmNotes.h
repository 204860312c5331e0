#pragma once

#include <QWidget>

class NoteGrid;
class QPushButton;
class Workspace;
struct Note;

// Every note of the school, newest first, in the diary's grid: notes are added (filed under
// today), deleted, flagged and expanded here.
class frmNotes : public QWidget {
    Q_OBJECT
public:
    explicit frmNotes(Workspace& workspace);
    QSize sizeHint() const override { return {660, 460}; }

    // Fills the grid again with every note.
    void popDiary();

    // One note changed elsewhere: its row joins in its place, leaves or changes.
    void noteAdded(const Note& note);
    void noteRemoved(qint64 noteId);
    void noteFlagged(qint64 noteId, bool urgent);

private:
    void addNote();

    Workspace& workspace_;
    NoteGrid* lstDiary = nullptr;
    QPushButton* cmdAddNote = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
};
