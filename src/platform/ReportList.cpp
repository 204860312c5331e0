/*
 * Shows rows in a table view over a private model that keeps the rows in the order given and sorts
 * only a vector of their positions. Every row index the view reports or accepts is a shown
 * position, which order maps to a stored row. A heading click toggles or changes the sort column,
 * and sortBy re-sorts under a layout change. setRows reapplies the current sort inside a model
 * reset. The selecting_ flag lets selectRow move the current row without emitting rowClicked.
 * Dragging is on only while a drag-text callback is set.
 */
#include "platform/ReportList.h"

#include <QDrag>
#include <QHeaderView>
#include <QMimeData>
#include <algorithm>
#include <numeric>

// The rows stay in the order they were given; sorting only changes the order in which they are
// shown. Long lists then sort without moving their rows about, and let go of them quickly.
class ReportList::Model final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A flat table: only the invisible root has children, so any valid parent reports zero rows
    // and zero columns.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(order.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(headings.size());
    }
    // shown is a row as the view shows it, and order maps it to the stored row; shown must be in
    // [0, rowCount()), which is not checked here.
    const Row& at(int shown) const {
        return rows[static_cast<size_t>(order[static_cast<size_t>(shown)])];
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Rows past the end yield an empty value rather than reaching at().
        if (!index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        const Row& r = at(index.row());
        switch (role) {
            case Qt::DisplayRole:
                // A row may carry fewer texts than there are headings; its missing cells show
                // empty.
                return index.column() < r.texts.size() ? r.texts[index.column()] : QString();
            case Qt::DecorationRole:
                // Only the first column shows the icon.
                return index.column() == 0 && !r.icon.isNull() ? QVariant(r.icon) : QVariant();
            case Qt::TextAlignmentRole:
                // Columns without a set alignment fall back to left and vertically centred, the
                // same as the header default set in the constructor.
                return QVariant::fromValue(
                    alignments.value(index.column(), Qt::AlignLeft | Qt::AlignVCenter));
            default:
                return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headings.size()) {
            return headings[section];
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Every item may be dragged; whether a drag can start is decided by the view's drag mode,
        // which setDragText sets.
        return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
    }
    void setHeadings(const QStringList& newHeadings) {
        beginResetModel();
        headings = newHeadings;
        endResetModel();
    }
    // Resets order to 0..n-1 and sorts it inside the reset, so the view never sees the new rows
    // unsorted; a sortColumn of -1, as clear passes, keeps the given order.
    void reset(std::vector<Row> newRows, int sortColumn, Qt::SortOrder direction) {
        beginResetModel();
        rows = std::move(newRows);
        order.resize(rows.size());
        std::iota(order.begin(), order.end(), 0);
        if (sortColumn >= 0) {
            sortOrder(sortColumn, direction);
        }
        endResetModel();
    }
    // Only order changes and the rows stay where they are, so the model signals a layout change
    // around the re-sort rather than a reset.
    void sortBy(int column, Qt::SortOrder direction) {
        Q_EMIT layoutAboutToBeChanged();
        sortOrder(column, direction);
        Q_EMIT layoutChanged();
    }

    QStringList headings;
    QHash<int, Qt::Alignment> alignments;
    std::vector<Row> rows;
    std::vector<int> order;

private:
    void sortOrder(int column, Qt::SortOrder direction) {
        // Each text is folded to one case once, so that the many comparisons of a long list
        // are plain ones.
        std::vector<QString> keys(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const QStringList& texts = rows[i].texts;
            // A row without this column keeps an empty key, which sorts before any text when
            // ascending.
            if (column < texts.size()) {
                keys[i] = texts[column].toCaseFolded();
            }
        }
        // stable_sort keeps rows with equal keys in their current shown order, and descending
        // swaps the operands instead of reversing, so ties stay put either way. Example: keys b,
        // a, b at rows 0, 1, 2 give order 1, 0, 2 ascending and 0, 2, 1 descending.
        std::stable_sort(order.begin(), order.end(), [&keys, direction](int a, int b) {
            const QString& ka = keys[static_cast<size_t>(a)];
            const QString& kb = keys[static_cast<size_t>(b)];
            return direction == Qt::AscendingOrder ? ka < kb : kb < ka;
        });
    }
};

// The view allows single, whole-row selection only, so selectedRow and the row signals always
// refer to one row; rows get a fixed height of the font height plus 4 pixels.
ReportList::ReportList(QWidget* parent) : QTableView(parent), model_(new Model(this)) {
    setModel(model_);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ReportList::clickHeading);
    connect(this, &QTableView::pressed, this,
            [this](const QModelIndex& index) { Q_EMIT rowClicked(index.row()); });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { Q_EMIT rowDoubleClicked(index.row()); });
    // Moving through the rows with the keyboard picks a row just as a click does; a row that
    // the program selects is not a pick.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && !selecting_) {
                    Q_EMIT rowClicked(current.row());
                }
            });
}

// Widths past the headings are ignored, and a column without a width keeps the width and
// visibility it had.
void ReportList::setColumns(const QStringList& headings, const QList<int>& widths) {
    model_->setHeadings(headings);
    for (int i = 0; i < widths.size() && i < headings.size(); ++i) {
        if (widths[i] <= 0) {
            hideColumn(i);
        } else {
            showColumn(i);
            setColumnWidth(i, widths[i]);
        }
    }
}

// Stored per column in the model and read by data() for each cell it draws.
void ReportList::setColumnAlignment(int column, Qt::Alignment alignment) {
    model_->alignments.insert(column, alignment);
}

// The current sort column and direction are applied to the new rows, so a list keeps its sort
// across refreshes.
void ReportList::setRows(std::vector<Row> rows) {
    model_->reset(std::move(rows), sortColumn_, sortOrder_);
}

// Passing -1 skips sorting an empty list; sortColumn_ itself stays, so the next setRows sorts
// again.
void ReportList::clear() {
    model_->reset({}, -1, Qt::AscendingOrder);
}

int ReportList::rowCount() const {
    return model_->rowCount();
}

const ReportList::Row& ReportList::row(int index) const {
    return model_->at(index);
}

// A non-negative id is used as it is; otherwise the key is parsed, so key "17K" with id -1 gives
// 17.
long ReportList::id(int index) const {
    const Row& r = row(index);
    return r.id >= 0 ? r.id : leadingNumber(r.key);
}

QString ReportList::text(int index, int column) const {
    const Row& r = row(index);
    return column < r.texts.size() ? r.texts[column] : QString();
}

int ReportList::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    // Single selection allows at most one selected row, so the first is the only one.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ReportList::selectRow(int index) {
    // An index out of range clears the selection instead of selecting anything.
    if (index < 0 || index >= rowCount()) {
        clearSelection();
        return;
    }
    const QModelIndex i = model_->index(index, 0);
    // selecting_ is raised only around setCurrentIndex, so the currentRowChanged handler sees it
    // and emits no rowClicked for this move made by the program.
    selecting_ = true;
    selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    selecting_ = false;
    scrollTo(i);
}

void ReportList::clickHeading(int column) {
    // The same column toggles the direction, and a new column starts ascending. Example: two
    // clicks on column 2 from unsorted give column 2 ascending, then descending.
    if (column == sortColumn_) {
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        sortColumn_ = column;
        sortOrder_ = Qt::AscendingOrder;
    }
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(sortColumn_, sortOrder_);
    model_->sortBy(sortColumn_, sortOrder_);
}

void ReportList::setDragText(std::function<QString(int)> dragText) {
    dragText_ = std::move(dragText);
    // An empty function turns off both the drag flag and the drag mode.
    setDragEnabled(static_cast<bool>(dragText_));
    setDragDropMode(dragText_ ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
}

QString ReportList::dragText(int row) const {
    // Gives an empty text when no callback is set or the row is out of range.
    return dragText_ && row >= 0 && row < rowCount() ? dragText_(row) : QString();
}

void ReportList::startDrag(Qt::DropActions supportedActions) {
    // The offered drop actions are ignored: a drag always carries the selected row's text as a
    // copy.
    Q_UNUSED(supportedActions);
    const int r = selectedRow();
    if (!dragText_ || r < 0) {
        return;
    }
    // The QDrag takes ownership of the mime data, and the drag itself is parented to the view.
    auto* mime = new QMimeData;
    mime->setText(dragText_(r));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

long ReportList::leadingNumber(const QString& key) {
    // Takes one optional leading minus and the digits after it: "-12ab" gives -12 and "17K" gives
    // 17. A key that starts with a letter gives 0, because toLong yields 0 when it finds no
    // number.
    qsizetype end = 0;
    if (end < key.size() && key[end] == QLatin1Char('-')) {
        ++end;
    }
    while (end < key.size() && key[end].isDigit()) {
        ++end;
    }
    return key.left(end).toLong();
}
