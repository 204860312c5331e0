#pragma once

#include <QTableView>
#include <vector>

#include "office/DiaryStore.h"

class CurrentRecord;
class NoteGridModel;

// The grid of the diary and of the notes window: one row per entry with an urgency flag, an
// expand mark, the date and the subject, and the entry's full text drawn under the row across
// its whole width while the row is expanded. Every row starts collapsed at the default height;
// a row gets a height of its own only while it is expanded.
//
// An expand mark toggles its row when the mouse is released with the selected cell in the
// expand column; a double click toggles its row, except on the urgency cell, where it asks the
// window to flip the note's flag (urgencyDoubleClicked). Enter and Space toggle the current
// row. Row numbers count from 0.
//
// The current entry follows the program's rule for every list (widgets/CurrentRecord.h): it is
// known by its note (or, for the day's other rows, by what the row says), stays current while
// notes are added and removed around it, and is announced once when the user or the program
// changes it or when it leaves.
class NoteGrid : public QTableView {
    Q_OBJECT
public:
    enum Column { Urgency, Expand, Date, Subject, Id, ColumnCount };
    static constexpr int kDefaultRowHeight = 18;

    explicit NoteGrid(QWidget* parent = nullptr);
    ~NoteGrid() override;

    // Rows select whole (the diary) or by cell (the notes window).
    void setWholeRowSelection(bool whole);
    // Initial widths of the subject column and the body text, in pixels.
    void setSubjectWidth(int pixels);

    // Replaces every row; all rows start collapsed. The current entry stays current when the new
    // rows hold it.
    void setRows(std::vector<DiaryEntry> rows);
    void insertRow(int index, DiaryEntry row);
    void removeRow(int index);
    void setUrgent(int index, bool urgent);

    int rowCount() const;
    const DiaryEntry& entry(int index) const;
    // The row of that note, or -1.
    int findNote(qint64 noteId) const;
    // The current entry's row, or -1 when there is none.
    int currentRow() const;
    void setCurrentRow(int index);

    bool isExpanded(int index) const;
    // Expands a collapsed row to the height its text needs, or collapses an expanded one.
    void toggleExpanded(int index);

Q_SIGNALS:
    // The urgency cell of that row was double-clicked.
    void urgencyDoubleClicked(int row);
    void currentRecordChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect bodyRect(int row) const;
    int bodyHeight(int row) const;

    static QString keyOf(const DiaryEntry& entry);

    NoteGridModel* model_ = nullptr;
    CurrentRecord* record_ = nullptr;
    // The release that ends a double click has been handled by the double click.
    bool swallowRelease_ = false;
};
