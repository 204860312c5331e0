#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

// A report-style list: rows of texts under column headings, each row with a key (the record it
// stands for) and an optional icon. Clicking a heading sorts by that column's texts, and
// clicking it again reverses the order. Holds its rows in a model, so that tens of thousands of
// rows show at once.
class ReportList : public QTableView {
    Q_OBJECT
public:
    // A row stands for a record: by its key text ("17K", "4ID2") or, for long lists where every
    // allocation counts, by its id alone.
    struct Row {
        QString key;
        QStringList texts;
        QIcon icon;
        long id = -1;
    };

    explicit ReportList(QWidget* parent = nullptr);

    // Headings with their widths in pixels; a width of 0 hides the column.
    void setColumns(const QStringList& headings, const QList<int>& widths = {});
    void setColumnAlignment(int column, Qt::Alignment alignment);
    void setRows(std::vector<Row> rows);
    void clear();

    int rowCount() const;
    const Row& row(int index) const;
    QString key(int index) const { return row(index).key; }
    // The record id of a row: its id, or the number its key starts with.
    long id(int index) const;
    QString text(int index, int column) const;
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

    // The number at the start of a key such as "17K" or "4ID".
    static long leadingNumber(const QString& key);

Q_SIGNALS:
    void rowClicked(int row);
    void rowDoubleClicked(int row);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    class Model;
    Model* model_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::function<QString(int)> dragText_;
    bool selecting_ = false;
};
