#pragma once

#include <QSet>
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
    // Other desks' changes: the notes named are read one by one, or all of them again when
    // there are many or the list is behind.
    void followNotes(const QSet<qint64>& ids);
    void refill();

    Workspace& workspace_;
    NoteGrid* lstDiary = nullptr;
    QPushButton* cmdAddNote = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
    // A read following the other desks failed: the list may miss a change.
    bool behind_ = false;
};
