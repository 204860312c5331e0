#pragma once

#include <QDate>
#include <QWidget>
#include <vector>

#include "office/DiaryStore.h"

class NoteGrid;
class QDateEdit;
class QPushButton;
class Workspace;
struct ChangedRows;
struct Note;

// The diary of one day: equipment overdue back from lends and hires, the day's notes, equipment
// due for service and the day's trips. It opens on today; the user steps from day to day, adds
// notes for the day shown, deletes and flags notes and expands a row to read its text.
class frmDiary : public QWidget {
    Q_OBJECT
public:
    explicit frmDiary(Workspace& workspace);
    QSize sizeHint() const override { return {640, 460}; }

    // Fills the grid again for the day the picker shows.
    void popDiary();
    QDate day() const;

    // One note changed elsewhere: its row joins, leaves or changes when this day lists it.
    void noteAdded(const Note& note);
    void noteRemoved(qint64 noteId);
    void noteFlagged(qint64 noteId, bool urgent);

private:
    void addNote();
    // Other desks' changes: the notes named are read one by one, the overdue, service and trips
    // rows again when a table they are made from changed; everything again when many notes
    // changed or the diary is behind.
    void followRows(const ChangedRows& rows);
    void refill();
    // The rows of one kind become `rows`, in that kind's place.
    void replaceKind(DiaryEntry::Kind kind, std::vector<DiaryEntry> rows);

    Workspace& workspace_;
    QDateEdit* dtDate = nullptr;
    QPushButton* cmdLeft = nullptr;
    QPushButton* cmdRight = nullptr;
    NoteGrid* lstDiary = nullptr;
    QPushButton* cmdAddNote = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
    // A read following the other desks failed: the diary may miss a change.
    bool behind_ = false;
};
