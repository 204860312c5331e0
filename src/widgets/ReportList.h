#pragma once

#include <QColor>
#include <QIcon>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <memory>
#include <vector>

class QByteArrayView;

// A report-style list: rows of texts under column headings, each row standing for a record (by
// its id or its key text) with an optional icon. Clicking a heading sorts by that column, and
// clicking it again reverses the order. The texts of all rows live in one block, so that tens of
// thousands of rows fill and show at once; a change to one record changes one row.
//
// Row numbers are the rows as the user sees them, in the shown order.
class ReportList : public QTableView {
    Q_OBJECT
public:
    // How a column sorts: texts in the user's locale order; dates ("dd/mm/yyyy") as dates,
    // oldest first; numbers as numbers. Empty and unreadable values sort last either way.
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

    void setRows(std::vector<Row> rows);
    void setRows(Rows rows);
    // Empty rows for a fill of these columns, with room for as many rows and characters as the
    // list holds now: a list filled again is usually about as long as before.
    Rows newRows() const;
    void clear();

    // One row changed: it takes the place it has, or joins the list (in sorted place when the
    // list is sorted, else at the end), or leaves it.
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

    // The selected row, or -1.
    int selectedRow() const;
    void selectRow(int index);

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
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    // A click on the icon of a row (in the first column).
    void iconClicked(int row);
    void textDropped(const QString& text);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class Model;
    Model* model_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool sortable_ = true;
    std::function<QString(int)> dragText_;
    bool acceptsDrops_ = false;
    bool selecting_ = false;
    bool pressing_ = false;
};
