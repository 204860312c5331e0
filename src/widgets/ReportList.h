#pragma once

#include <QColor>
#include <QSignalBlocker>
#include <QIcon>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "widgets/CurrentRecord.h"

class QByteArrayView;

// A report-style list: rows of texts under column headings, each row standing for a record (by
// its id or its key text) with an optional icon. Clicking a heading sorts by that column, and
// clicking it again reverses the order. The texts of all rows live in one block, so that tens of
// thousands of rows fill and show at once; a change to one record changes one row.
//
// The record the user sees, and the rows that are no record:
// - The list has at most one current record, highlighted, known by its key (or its id for rows
//   without a key), never by its row number. It stays current through a heading sort, `setRow`,
//   the removal or insertion of other rows, and `setRows` with rows that still hold it.
// - Only the user (mouse; arrows, Home/End, Page Up/Down, typing a letter) and the program's
//   picks (`setCurrentRow`, `setCurrentId`, `setCurrentKey`, `clearCurrent`) change it; a
//   refresh never does. Every change reaches the window once, by `currentRecordChanged`, after
//   the event or call that made it is over.
// - When the current record itself leaves (its row removed, a refill without it), the list has
//   no current record and says so by the same signal; the window treats it like any other change.
// - A separator row is no record: moving onto it, by mouse or keyboard, leaves no record
//   current. Lists whose order means something (groups, a log) are made unsortable.
// - A window acts on `currentId()` / `currentKey()`, and its panel shows that record.
//
// Row numbers are the rows as the user sees them, in the shown order; they change with every
// sort and refresh, so keep a key, never a row number, across them.
class ReportList : public QTableView {
    Q_OBJECT
public:
    // How a column sorts: texts in the user's locale order; dates ("dd/mm/yyyy") as dates,
    // oldest first; numbers as numbers, also with their unit after them ("18 m", "45 mins").
    // Empty and unreadable values sort last either way.
    enum class Kind { Text, Date, Number };

    // A row stands for a record: by its key text ("17K", "4ID2") or by its id alone. A
    // separator row is an empty line between groups: it cannot be picked, opened or dragged.
    struct Row {
        QString key;
        QStringList texts;
        QIcon icon;
        qint64 id = -1;
        bool bold = false;
        bool separator = false;
    };

    // The rows of a long list, filled straight from the engine: one text block for every cell.
    class Rows {
    public:
        explicit Rows(int columns = 0);
        void reserve(int rows, qsizetype characters);
        // Starts a row; its cells follow in column order.
        void add(qint64 id, const QString& key = {});
        void text(QStringView text);
        void utf8(QByteArrayView text);
        // A stored date key or number (yyyymmdd) shown as day/month/year; empty stays empty.
        void dateUtf8(QByteArrayView yyyymmdd);
        int count() const { return static_cast<int>(ids.size()); }

    private:
        friend class ReportList;
        struct Cell {
            quint32 start = 0;
            quint32 length = 0;
        };
        void endCell(qsizetype start);
        int columns;
        QString block;
        std::vector<Cell> cells;
        std::vector<qint64> ids;
        std::vector<QString> keys;
    };

    explicit ReportList(QWidget* parent = nullptr);
    ~ReportList() override;

    // Headings with their widths in pixels; a width of 0 hides the column.
    void setColumns(const QStringList& headings, const QList<int>& widths = {});
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setColumnKind(int column, Kind kind);
    // Whether a click on a heading sorts (lists whose order means something say no).
    void setSortable(bool sortable);

    // What becomes current when a fill no longer holds the current record: no record, or the
    // first record of the new rows (announced once either way).
    enum class Fallback { NoRecord, FirstRecord };
    void setRows(std::vector<Row> rows, Fallback fallback = Fallback::NoRecord);
    void setRows(Rows rows, Fallback fallback = Fallback::NoRecord);
    // Empty rows for a fill of these columns, with room for as many rows and characters as the
    // list holds now: a list filled again is usually about as long as before.
    Rows newRows() const;
    void clear();

    // One row changed: it keeps its place, or moves to its sorted place when the list is sorted.
    // A current record stays current (a row given another key is another record).
    void setRow(int index, const Row& row);
    void appendRow(const Row& row);
    void insertRow(int index, const Row& row);
    void removeRow(int index);

    int rowCount() const;
    // A copy of a row as it was given.
    Row row(int index) const;
    QString key(int index) const;
    // The record id of a row: its id, or the number its key starts with.
    qint64 id(int index) const;
    QString text(int index, int column) const;
    QIcon icon(int index) const;
    bool isSeparator(int index) const;
    // The shown row of a record, or -1.
    int findId(qint64 id) const;
    int findKey(const QString& key) const;

    // Per-cell looks: bold text and a text colour (an invalid colour is the default).
    void setCellBold(int index, int column, bool bold);
    void setCellColour(int index, int column, const QColor& colour);
    bool cellBold(int index, int column) const;
    QColor cellColour(int index, int column) const;

    // The current record: its shown row (-1 when there is none), its id and its key.
    bool hasCurrent() const;
    int currentRow() const;
    qint64 currentId() const;
    QString currentKey() const;
    // The program's picks, announced like the user's. A row out of range or a separator picks no
    // record; an id or key not listed picks nothing and gives false.
    void setCurrentRow(int index);
    bool setCurrentId(qint64 id);
    bool setCurrentKey(const QString& key);
    void clearCurrent();

    // Groups several changes of the rows and picks, so that the window hears of the current
    // record once, at the end, and only when it differs from the one current at the start.
    // A quiet change tells the window nothing: it brings its panel up to date itself.
    class Change {
    public:
        enum Announce { Announced, Quiet };
        explicit Change(ReportList& list, Announce announce = Announced);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        // Made first and ended last: the announcement at the end is then held back.
        std::optional<QSignalBlocker> quiet_;
        CurrentRecord::Change inner_;
    };

    // Sorting as a click on the heading of `column` does.
    void clickHeading(int column);
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // What a row carries when dragged out of the list; none when not set.
    void setDragText(std::function<QString(int row)> dragText);
    // The text a drag of `row` carries; empty when rows are not dragged.
    QString dragText(int row) const;
    // Text dropped onto the list is handed on through `textDropped`.
    void setAcceptsTextDrops(bool accepts);

    // The number at the start of a key such as "17K" or "4ID"; 0 when there is none.
    static qint64 leadingNumber(const QString& key);

Q_SIGNALS:
    // The current record changed (see above); read it with currentId() or currentKey().
    void currentRecordChanged();
    // A double click on a record's row (which the press made current).
    void rowDoubleClicked(int row);
    // A click on the icon of a row (in the first column).
    void iconClicked(int row);
    void textDropped(const QString& text);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Model;
    // The key a row's record is known by; empty for a separator or a row without id or key.
    QString recordKey(int index) const;
    int findRecord(const QString& recordKey) const;
    void pickFirstRecord();

    Model* model_;
    CurrentRecord* record_ = nullptr;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool sortable_ = true;
    std::function<QString(int)> dragText_;
    bool acceptsDrops_ = false;
    int doubleClickedRow_ = -1;
};
