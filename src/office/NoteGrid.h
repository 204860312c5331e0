#pragma once

#include <QTableView>
#include <functional>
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
// known by its note (the service and trips rows by their day, an overdue row by what it says),
// stays current while rows are added, changed and removed around it, and is announced once when
// the user or the program changes it or when it leaves.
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

    // Following changes made elsewhere, row by row: the current entry stays current wherever its
    // row goes, and an expanded row stays expanded.
    //
    // One entry as it is now: its row (the row of the same key) changes in place while it still
    // stands in order, and otherwise moves; an entry not listed joins. `standsBefore(listed)`
    // says whether a listed row goes before it, and must hold for a first stretch of the rows
    // and fail for the rest.
    void placeRow(DiaryEntry row, const std::function<bool(const DiaryEntry&)>& standsBefore);
    // The `count` rows from `first` become `rows`: rows whose key is still there change in
    // place, the others leave or join. A refill is this over every row.
    void replaceRows(int first, int count, std::vector<DiaryEntry> rows);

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
    int findKey(const QString& key, int from = 0) const;
    // Changes a row to an entry of the same key, keeping its place and expanded state.
    void setRow(int index, DiaryEntry row);

    NoteGridModel* model_ = nullptr;
    CurrentRecord* record_ = nullptr;
    // The release that ends a double click has been handled by the double click.
    bool swallowRelease_ = false;
};
