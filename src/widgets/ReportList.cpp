/*
 * Shows the rows of a report as a table, with sorting, a current record, single-row changes and
 * text drags and drops. Rows packs all cell texts into one shared string, with a start and length
 * per cell. Model keeps those rows at fixed places and holds a separate order that maps each shown
 * row to its place, so sorting and single-row edits only move integers. ReportList fills the model
 * wholesale through setRows and changes single rows through setRow, insertRow and removeRow, which
 * keep a sorted list sorted. The current record is followed through CurrentRecord by its record
 * key, not by row number, so it survives refills and sorts.
 */
#include "widgets/ReportList.h"

#include "store/TextMatch.h"

#include <QCollator>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QStyle>
#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

// ---- Rows ----------------------------------------------------------------------------------

ReportList::Rows::Rows(int columnCount) : columns(columnCount) {}

// Reserves one cell per column for each row (at least one column, so a list without columns still
// reserves), one id per row, and the characters of all the texts in the shared block.
void ReportList::Rows::reserve(int rows, qsizetype characters) {
    cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(std::max(columns, 1)));
    ids.reserve(static_cast<size_t>(rows));
    block.reserve(characters);
}

// Starts a row: the previous row is first padded to `columns` cells, then the id is recorded. A
// key is stored only when it is not empty, so `keys` can be shorter than `ids` until Model::take
// resizes it.
void ReportList::Rows::add(qint64 id, const QString& key) {
    // A row that was given fewer texts than there are columns ends with empty cells.
    while (!ids.empty() && cells.size() < ids.size() * static_cast<size_t>(columns)) {
        cells.push_back({});
    }
    ids.push_back(id);
    if (!key.isEmpty()) {
        keys.resize(ids.size());
        keys.back() = key;
    }
}

// Closes the text appended from `start` as the next cell of the current row. Before any row has
// been added the test is 0 >= 0, so such text is dropped as well.
void ReportList::Rows::endCell(qsizetype start) {
    if (cells.size() >= ids.size() * static_cast<size_t>(columns)) {
        // More texts than columns: the extra ones are not shown.
        block.truncate(start);
        return;
    }
    // Cells hold 32-bit offsets into the block, not copies of the text.
    cells.push_back({static_cast<quint32>(start), static_cast<quint32>(block.size() - start)});
}

void ReportList::Rows::text(QStringView text) {
    const qsizetype start = block.size();
    block.append(text);
    endCell(start);
}

void ReportList::Rows::utf8(QByteArrayView text) {
    const qsizetype start = block.size();
    bool ascii = true;
    // Bytes below 0x80 mean the same in UTF-8 and Latin-1, so a text made only of such bytes is
    // appended as Latin-1. A single higher byte sends the whole text through the UTF-8 decoder.
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        // Nearly every name: widened without decoding.
        block.append(QLatin1StringView(text.data(), text.size()));
    } else {
        block.append(QString::fromUtf8(text));
    }
    endCell(start);
}

void ReportList::Rows::dateUtf8(QByteArrayView v) {
    const qsizetype start = block.size();
    // An empty value stays an empty cell instead of becoming "//".
    if (!v.isEmpty()) {
        // Day = characters 7-8, month = 5-6, year = 1-4, whatever the value's length.
        const auto put = [this, v](qsizetype from, qsizetype length) {
            // Positions past the end of the value are skipped, so a short value gives short parts:
            // "12345678" gives "78/56/1234", and "1234" gives "//1234".
            for (qsizetype i = from; i < std::min(v.size(), from + length); ++i) {
                block.append(QLatin1Char(v[i]));
            }
        };
        put(6, 2);
        block.append(QLatin1Char('/'));
        put(4, 2);
        block.append(QLatin1Char('/'));
        put(0, 4);
    }
    endCell(start);
}

// ---- Model ---------------------------------------------------------------------------------

namespace {

// Bits of a stored row's flags: kBold makes every cell of the row bold; kSeparator makes the row
// unselectable, undraggable and without a record key.
constexpr quint8 kBold = 1;
constexpr quint8 kSeparator = 2;

// The value a date or number column sorts by; nothing for an empty or unreadable text.
std::optional<double> numericKey(QStringView text, ReportList::Kind kind) {
    if (kind == ReportList::Kind::Date) {
        // day/month/year
        const auto parts = text.split(QLatin1Char('/'));
        // Any text that is not exactly three parts gets no key and therefore sorts with the empty
        // values.
        if (parts.size() != 3) {
            return std::nullopt;
        }
        bool okDay = false;
        bool okMonth = false;
        bool okYear = false;
        const int day = parts[0].toInt(&okDay);
        const int month = parts[1].toInt(&okMonth);
        const int year = parts[2].toInt(&okYear);
        if (!okDay || !okMonth || !okYear) {
            return std::nullopt;
        }
        // "7/4/12" gives 12 * 10000 + 4 * 100 + 7 = 120407, so the year decides first, then the
        // month, then the day.
        return static_cast<double>(year) * 10000.0 + month * 100.0 + day;
    }
    // A number may carry its unit ("18 m", "45 mins", "32%"): the number in front counts.
    const QStringView shown = text.trimmed();
    // The number is an optional leading minus followed by digits and dots: " -3.5 kg" trims to
    // "-3.5 kg", `end` stops at 4 and the key is -3.5. "n/a" and "1.2.3" fail to convert and get
    // no key.
    qsizetype end = shown.startsWith(QLatin1Char('-')) ? 1 : 0;
    while (end < shown.size() &&
           ((shown[end] >= QLatin1Char('0') && shown[end] <= QLatin1Char('9')) ||
            shown[end] == QLatin1Char('.'))) {
        ++end;
    }
    bool ok = false;
    const double value = shown.left(end).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

// The rows stay where they were put; the shown order is a list of their places, so that sorting
// and single-row changes never move texts about.
class ReportList::Model final : public QAbstractTableModel {
public:
    explicit Model(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(order.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(headings.size());
    }
    // Turns a shown row into its stored place; `shown` must lie in 0..rowCount()-1.
    size_t place(int shown) const { return static_cast<size_t>(order[static_cast<size_t>(shown)]); }

    // The cell of place `s` sits at s * width + column in `cells`; a column outside the table
    // gives an empty text.
    QString cellText(size_t s, int column) const {
        if (column < 0 || column >= width) {
            return {};
        }
        const Rows::Cell& cell = cells[s * static_cast<size_t>(width) + static_cast<size_t>(column)];
        return QString(block.constData() + cell.start, cell.length);
    }
    // The same cell as cellText without a copy; the view points into `block` and is only good
    // until `block` is next appended to.
    QStringView cellView(size_t s, int column) const {
        if (column < 0 || column >= width) {
            return {};
        }
        const Rows::Cell& cell = cells[s * static_cast<size_t>(width) + static_cast<size_t>(column)];
        return QStringView(block.constData() + cell.start, cell.length);
    }
    // A number for one cell that does not change when rows are sorted: with width 4, place 2 and
    // column 1 it is 2 * 4 + 1 = 9. Per-cell bold and colours are keyed by it.
    quint64 cellId(size_t s, int column) const {
        return static_cast<quint64>(s) * static_cast<quint64>(std::max(width, 1)) +
               static_cast<quint64>(column);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) {
            return {};
        }
        const size_t s = place(index.row());
        switch (role) {
            case Qt::DisplayRole:
                return cellText(s, index.column());
            case Qt::DecorationRole:
                // Icons appear only in the first column, and only once some row has been given
                // one; until then `icons` stays empty.
                return index.column() == 0 && !icons.empty() && !icons[s].isNull()
                           ? QVariant(icons[s])
                           : QVariant();
            case Qt::FontRole:
                // Bold applies to the whole row through its flag, or to one cell through
                // boldCells.
                if ((flags_[s] & kBold) || boldCells.contains(cellId(s, index.column()))) {
                    QFont font;
                    font.setBold(true);
                    return font;
                }
                return {};
            case Qt::ForegroundRole: {
                const auto it = colours.constFind(cellId(s, index.column()));
                return it == colours.constEnd() ? QVariant() : QVariant(it.value());
            }
            case Qt::TextAlignmentRole:
                // Columns without a set alignment are left-aligned and vertically centred.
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
        if (!index.isValid()) {
            return Qt::NoItemFlags;
        }
        // Separator rows stay enabled, so they are drawn normally, but they cannot be selected or
        // dragged.
        if (flags_[place(index.row())] & kSeparator) {
            return Qt::ItemIsEnabled;
        }
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    }

    // The packing of cells depends on the number of columns, so new headings also empty the table.
    void setHeadings(const QStringList& newHeadings) {
        beginResetModel();
        headings = newHeadings;
        Rows empty(static_cast<int>(headings.size()));
        take(std::move(empty));
        endResetModel();
    }

    // Takes the rows of a fill, re-packed when they were made for another number of columns.
    void take(Rows rows) {
        const int columns = static_cast<int>(headings.size());
        rows.add(0);  // pads the last row's cells
        rows.ids.pop_back();
        if (!rows.keys.empty()) {
            rows.keys.resize(rows.ids.size());
        }
        // Rows made for another width are copied cell by cell: with 3 columns filled and 2
        // headings, each row's third text is dropped; with 1 column filled, the second cell comes
        // out empty.
        if (rows.columns != columns) {
            Rows packed(columns);
            for (size_t r = 0; r < rows.ids.size(); ++r) {
                packed.add(rows.ids[r], r < rows.keys.size() ? rows.keys[r] : QString());
                for (int c = 0; c < columns; ++c) {
                    if (c < rows.columns) {
                        const Rows::Cell& cell = rows.cells[r * static_cast<size_t>(rows.columns) +
                                                            static_cast<size_t>(c)];
                        packed.text(QStringView(rows.block.constData() + cell.start, cell.length));
                    } else {
                        packed.text(QStringView());
                    }
                }
            }
            packed.add(0);
            packed.ids.pop_back();
            rows = std::move(packed);
        }
        width = columns;
        block = std::move(rows.block);
        cells = std::move(rows.cells);
        ids = std::move(rows.ids);
        keys = std::move(rows.keys);
        keys.resize(ids.size());
        // Icons, flags, per-cell colours and bold start empty here; setRows fills icons and flags
        // afterwards, while the view is still inside its reset.
        icons.clear();
        flags_.assign(ids.size(), 0);
        colours.clear();
        boldCells.clear();
        // The shown order starts as the places themselves, 0 to n - 1.
        order.resize(ids.size());
        std::iota(order.begin(), order.end(), 0);
        // Sort keys made for the old rows would no longer match the new ones.
        dropSortKeys();
    }

    // Sorting inside the same reset means the view sees a single change, not a reset followed by a
    // rearrangement.
    void reset(Rows rows, int sortColumn, Qt::SortOrder direction) {
        beginResetModel();
        take(std::move(rows));
        if (sortColumn >= 0) {
            sortOrder(sortColumn, direction);
        }
        endResetModel();
    }

    // Adds a row at the end of the places; gives its place.
    size_t store(const Row& row) {
        const size_t s = ids.size();
        ids.push_back(row.id);
        keys.push_back(row.key);
        // Texts beyond the width are not stored, and missing ones become empty cells, so every
        // place has exactly `width` cells.
        for (int c = 0; c < width; ++c) {
            const qsizetype start = block.size();
            if (c < row.texts.size()) {
                block.append(row.texts[c]);
            }
            cells.push_back(
                {static_cast<quint32>(start), static_cast<quint32>(block.size() - start)});
        }
        // Once any row has an icon, `icons` is kept as long as `ids`; before that a row without an
        // icon leaves it empty.
        if (!row.icon.isNull() || !icons.empty()) {
            icons.resize(ids.size());
            icons[s] = row.icon;
        }
        flags_.push_back(static_cast<quint8>((row.bold ? kBold : 0) |
                                             (row.separator ? kSeparator : 0)));
        // While keys for a column are held, the new place gets its key too, so `sortKeys` still
        // matches `ids` in length and ensureSortKeys keeps the existing keys.
        if (keyColumn >= 0) {
            sortKeys.push_back(makeKey(s, keyColumn));
        }
        return s;
    }

    void sortBy(int column, Qt::SortOrder direction) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Every index the view keeps (its cursor, its selection) follows its row.
        const QModelIndexList before = persistentIndexList();
        // Each kept index's place is read before sorting changes `order`.
        std::vector<int> placesBefore;
        placesBefore.reserve(static_cast<size_t>(before.size()));
        for (const QModelIndex& i : before) {
            placesBefore.push_back(order[static_cast<size_t>(i.row())]);
        }
        sortOrder(column, direction);
        if (!before.isEmpty()) {
            // The inverse of `order`: shownAt[place] is the shown row of that place, and places
            // that are no longer shown stay -1.
            std::vector<int> shownAt(ids.size(), -1);
            for (size_t r = 0; r < order.size(); ++r) {
                shownAt[static_cast<size_t>(order[r])] = static_cast<int>(r);
            }
            QModelIndexList after;
            after.reserve(before.size());
            for (qsizetype k = 0; k < before.size(); ++k) {
                after << index(shownAt[static_cast<size_t>(placesBefore[static_cast<size_t>(k)])],
                               before[k].column());
            }
            changePersistentIndexList(before, after);
        }
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // Where a row of place `s` belongs among the shown rows other than `except`, sorted by
    // `column`: its shown row once `except` is gone.
    int sortedPositionWithout(size_t s, int except, int column, Qt::SortOrder direction) {
        ensureSortKeys(column);
        const auto less = comparator(direction);
        const auto skip = order.begin() + except;
        const auto low = std::upper_bound(order.begin(), skip, static_cast<int>(s), less);
        // For example, with shown keys A, C, E, G, `except` = 1 (C) and a new key F: the search
        // before C runs off into C, so the search after it finds G at 3, and 3 - 1 = 2 is F's row
        // in A, E, G once C is taken out.
        if (low != skip) {
            return static_cast<int>(low - order.begin());
        }
        const auto high = std::upper_bound(skip + 1, order.end(), static_cast<int>(s), less);
        return static_cast<int>(high - order.begin()) - 1;
    }

    // Where a row of place `s` belongs in the shown order, sorted by `column`.
    int sortedPosition(size_t s, int column, Qt::SortOrder direction) {
        ensureSortKeys(column);
        const auto less = comparator(direction);
        // upper_bound puts the new row after every row with an equal key.
        const auto it = std::upper_bound(order.begin(), order.end(), static_cast<int>(s), less);
        return static_cast<int>(it - order.begin());
    }

    // The view changes rows one at a time through these.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void beginInsert(int at) { beginInsertRows({}, at, at); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int at) { beginRemoveRows({}, at, at); }
    void endRemove() { endRemoveRows(); }
    // Qt refuses a move whose destination falls inside the moved range, and then reports false.
    bool beginMove(int from, int to) { return beginMoveRows({}, from, from, {}, to); }
    void endMove() { endMoveRows(); }
    void rowChanged(int at) {
        // The whole row is reported changed, since every cell may have new text.
        Q_EMIT dataChanged(index(at, 0), index(at, std::max(width - 1, 0)));
    }

    // The next sort or sorted insert builds the keys afresh.
    void dropSortKeys() {
        keyColumn = -1;
        sortKeys.clear();
    }

    // Apart from headings, alignments, kinds and width, these are indexed by place (ids, keys,
    // icons, flags_), by cellId (colours, boldCells) or, for `order`, by shown row.
    QStringList headings;
    QHash<int, Qt::Alignment> alignments;
    QHash<int, ReportList::Kind> kinds;
    int width = 0;
    QString block;
    std::vector<Rows::Cell> cells;
    std::vector<qint64> ids;
    std::vector<QString> keys;
    std::vector<QIcon> icons;
    std::vector<quint8> flags_;
    QHash<quint64, QColor> colours;
    QSet<quint64> boldCells;
    std::vector<int> order;

private:
    // `empty` values sort last; Date and Number columns compare `number`, and text columns compare
    // the collator key in `text`.
    struct SortKey {
        bool empty = true;
        double number = 0;
        std::optional<QCollatorSortKey> text;
    };

    SortKey makeKey(size_t s, int column) const {
        SortKey key;
        const QStringView text = cellView(s, column);
        const ReportList::Kind kind = kinds.value(column, ReportList::Kind::Text);
        if (kind == ReportList::Kind::Text) {
            key.empty = text.isEmpty();
            if (!key.empty) {
                // Made when a list is first sorted by text: most lists never are, and making
                // one costs more than filling a short list.
                if (!collator) {
                    collator.emplace(TextMatch::collator());
                }
                key.text = collator->sortKey(text.toString());
            }
        } else {
            const std::optional<double> value = numericKey(text, kind);
            key.empty = !value;
            key.number = value.value_or(0);
        }
        return key;
    }

    // The keys are reused only when they were made for this column and there is one for every
    // place.
    void ensureSortKeys(int column) {
        if (keyColumn == column && sortKeys.size() == ids.size()) {
            return;
        }
        // Each text gets its key once; the many comparisons of a long list then compare keys.
        sortKeys.clear();
        sortKeys.reserve(ids.size());
        for (size_t s = 0; s < ids.size(); ++s) {
            sortKeys.push_back(makeKey(s, column));
        }
        keyColumn = column;
    }

    // Equal keys give false both ways round, so the stable sort leaves equal rows in their current
    // order.
    std::function<bool(int, int)> comparator(Qt::SortOrder direction) const {
        return [this, direction](int a, int b) {
            const SortKey& ka = sortKeys[static_cast<size_t>(a)];
            const SortKey& kb = sortKeys[static_cast<size_t>(b)];
            if (ka.empty || kb.empty) {
                return !ka.empty && kb.empty;  // empty values last, whichever the direction
            }
            int sign = 0;
            if (ka.text && kb.text) {
                sign = ka.text->compare(*kb.text);
            } else if (ka.number != kb.number) {
                sign = ka.number < kb.number ? -1 : 1;
            }
            return direction == Qt::AscendingOrder ? sign < 0 : sign > 0;
        };
    }

    // Stability means that sorting by one column and then another keeps the first order among rows
    // that tie on the second.
    void sortOrder(int column, Qt::SortOrder direction) {
        ensureSortKeys(column);
        std::stable_sort(order.begin(), order.end(), comparator(direction));
    }

    // Mutable because makeKey is const but creates the collator on first use.
    mutable std::optional<QCollator> collator;
    // -1 while no keys are held.
    int keyColumn = -1;
    std::vector<SortKey> sortKeys;
};

// ---- ReportList ----------------------------------------------------------------------------

ReportList::ReportList(QWidget* parent) : QTableView(parent), model_(new Model(this)) {
    // CurrentRecord gets two conversions: from an index to its row's record key, and from a key
    // back to the first-column index of the row found by findRecord, or an invalid index when no
    // row has that key.
    record_ = CurrentRecord::attach(
        *this, *model_,
        {[this](const QModelIndex& index) { return recordKey(index.row()); },
         [this](const QString& key) {
             const int at = findRecord(key);
             return at >= 0 ? model_->index(at, 0) : QModelIndex();
         }});
    connect(record_, &CurrentRecord::changed, this, &ReportList::currentRecordChanged);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has the same fixed height: one text line plus 4 pixels.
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
    // The header only sorts while the list is sortable; setSortable also stops headings reacting
    // to clicks.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (sortable_) {
            clickHeading(column);
        }
    });
    // Reported once the double click is over, after the record it made current.
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // Separator rows are never reported as double clicked.
        if (!isSeparator(index.row())) {
            doubleClickedRow_ = index.row();
        }
    });
}

ReportList::~ReportList() = default;

// Setting headings empties the rows. A width of 0 or less hides its column, and columns past the
// end of `widths` keep their visibility and width.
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

void ReportList::setColumnAlignment(int column, Qt::Alignment alignment) {
    model_->alignments.insert(column, alignment);
}

// Sort keys depend on the column's kind, so they are dropped and made afresh at the next sort.
void ReportList::setColumnKind(int column, Kind kind) {
    model_->kinds.insert(column, kind);
    model_->dropSortKeys();
}

void ReportList::setSortable(bool sortable) {
    sortable_ = sortable;
    horizontalHeader()->setSectionsClickable(sortable);
}

void ReportList::setRows(std::vector<Row> rows, Fallback fallback) {
    // Held over the whole fill, including the fallback pick at the end.
    const Change change(*this);
    Rows packed(static_cast<int>(model_->headings.size()));
    // The texts' total length is counted first so the block is reserved once.
    qsizetype characters = 0;
    for (const Row& r : rows) {
        for (const QString& t : r.texts) {
            characters += t.size();
        }
    }
    packed.reserve(static_cast<int>(rows.size()), characters);
    for (const Row& r : rows) {
        packed.add(r.id, r.key);
        for (const QString& t : r.texts) {
            packed.text(t);
        }
    }
    // Icons and flags are set between the reset's start and end, so the view never sees rows
    // without them.
    model_->beginReset();
    model_->take(std::move(packed));
    // Icons are stored only when at least one row has one, which keeps the model's icon list empty
    // otherwise.
    bool anyIcon = false;
    for (const Row& r : rows) {
        anyIcon = anyIcon || !r.icon.isNull();
    }
    if (anyIcon) {
        model_->icons.resize(rows.size());
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (anyIcon) {
            model_->icons[i] = rows[i].icon;
        }
        model_->flags_[i] = static_cast<quint8>((rows[i].bold ? kBold : 0) |
                                                (rows[i].separator ? kSeparator : 0));
    }
    model_->endReset();
    // Sorting after the reset goes through sortBy, which carries the view's kept indexes along
    // with their rows.
    if (sortColumn_ >= 0) {
        model_->sortBy(sortColumn_, sortOrder_);
    }
    // When the current record is not among the new rows, the first row that has a record key
    // becomes current.
    if (fallback == Fallback::FirstRecord && findRecord(record_->key()) < 0) {
        pickFirstRecord();
    }
}

// Rows already packed, as made from newRows; the model sorts them within its reset.
void ReportList::setRows(Rows rows, Fallback fallback) {
    const Change change(*this);
    model_->reset(std::move(rows), sortColumn_, sortOrder_);
    if (fallback == Fallback::FirstRecord && findRecord(record_->key()) < 0) {
        pickFirstRecord();
    }
}

// Separators and rows with neither a key nor a non-negative id are passed over; when no row
// qualifies, the current record is left as it was.
void ReportList::pickFirstRecord() {
    for (int i = 0; i < rowCount(); ++i) {
        if (!recordKey(i).isEmpty()) {
            setCurrentRow(i);
            return;
        }
    }
}

// Sized from the current contents, on the guess that the next fill will be about as large.
ReportList::Rows ReportList::newRows() const {
    Rows rows(static_cast<int>(model_->headings.size()));
    rows.reserve(static_cast<int>(model_->ids.size()), model_->block.size());
    return rows;
}

// No sort is applied to the empty rows, but the sort column is kept, so the next setRows sorts
// again.
void ReportList::clear() {
    model_->reset(Rows(static_cast<int>(model_->headings.size())), -1, Qt::AscendingOrder);
}

void ReportList::setRow(int index, const Row& row) {
    if (index < 0 || index >= rowCount()) {
        return;
    }
    const Change change(*this);
    // The new texts go to a new place. The old place stays stored but is no longer shown, so bold
    // and colours set on its cells do not carry over to the new row.
    const size_t s = model_->store(row);
    const int to = sortColumn_ >= 0
                       ? model_->sortedPositionWithout(s, index, sortColumn_, sortOrder_)
                       : index;
    if (to == index) {
        // In place: the view keeps its cursor, and nothing moves under the user's eyes.
        model_->order[static_cast<size_t>(index)] = static_cast<int>(s);
        model_->rowChanged(index);
        return;
    }
    // To its sorted place, as one move, so that every index the view keeps follows the row.
    model_->beginMove(index, to > index ? to + 1 : to);
    model_->order.erase(model_->order.begin() + index);
    model_->order.insert(model_->order.begin() + to, static_cast<int>(s));
    model_->endMove();
}

void ReportList::appendRow(const Row& row) {
    insertRow(-1, row);
}

// In a sorted list the row goes to its sorted position and `index` is ignored; otherwise an index
// out of range, as the -1 from appendRow, puts it at the end.
void ReportList::insertRow(int index, const Row& row) {
    const size_t s = model_->store(row);
    int at = index;
    if (sortColumn_ >= 0) {
        at = model_->sortedPosition(s, sortColumn_, sortOrder_);
    } else if (at < 0 || at > rowCount()) {
        at = rowCount();
    }
    model_->beginInsert(at);
    model_->order.insert(model_->order.begin() + at, static_cast<int>(s));
    model_->endInsert();
}

void ReportList::removeRow(int index) {
    if (index < 0 || index >= rowCount()) {
        return;
    }
    model_->beginRemove(index);
    // Only the shown order loses the row; its texts stay stored at their place.
    model_->order.erase(model_->order.begin() + index);
    model_->endRemove();
}

int ReportList::rowCount() const {
    return model_->rowCount();
}

// An out-of-range index gives a default Row.
ReportList::Row ReportList::row(int index) const {
    Row r;
    if (index < 0 || index >= rowCount()) {
        return r;
    }
    const size_t s = model_->place(index);
    r.key = model_->keys[s];
    r.id = model_->ids[s];
    for (int c = 0; c < model_->width; ++c) {
        r.texts << model_->cellText(s, c);
    }
    if (!model_->icons.empty()) {
        r.icon = model_->icons[s];
    }
    r.bold = model_->flags_[s] & kBold;
    r.separator = model_->flags_[s] & kSeparator;
    return r;
}

QString ReportList::key(int index) const {
    return index >= 0 && index < rowCount() ? model_->keys[model_->place(index)] : QString();
}

qint64 ReportList::id(int index) const {
    if (index < 0 || index >= rowCount()) {
        return -1;
    }
    const size_t s = model_->place(index);
    // A row stored with a negative id takes its id from the number at the start of its key.
    return model_->ids[s] >= 0 ? model_->ids[s] : leadingNumber(model_->keys[s]);
}

QString ReportList::text(int index, int column) const {
    return index >= 0 && index < rowCount() ? model_->cellText(model_->place(index), column)
                                            : QString();
}

QIcon ReportList::icon(int index) const {
    if (index < 0 || index >= rowCount() || model_->icons.empty()) {
        return {};
    }
    return model_->icons[model_->place(index)];
}

bool ReportList::isSeparator(int index) const {
    return index >= 0 && index < rowCount() && (model_->flags_[model_->place(index)] & kSeparator);
}

// Compares ids as id() gives them, including those read from keys, and never finds a separator.
int ReportList::findId(qint64 wanted) const {
    for (int i = 0; i < rowCount(); ++i) {
        if (!isSeparator(i) && id(i) == wanted) {
            return i;
        }
    }
    return -1;
}

// Separators are matched too; setCurrentKey refuses them afterwards.
int ReportList::findKey(const QString& wanted) const {
    for (int i = 0; i < rowCount(); ++i) {
        if (model_->keys[model_->place(i)] == wanted) {
            return i;
        }
    }
    return -1;
}

void ReportList::setCellBold(int index, int column, bool bold) {
    if (index < 0 || index >= rowCount()) {
        return;
    }
    // Keyed by place, so the bold cell follows its row when the list is sorted.
    const quint64 cell = model_->cellId(model_->place(index), column);
    if (bold) {
        model_->boldCells.insert(cell);
    } else {
        model_->boldCells.remove(cell);
    }
    const QModelIndex i = model_->index(index, column);
    Q_EMIT model_->dataChanged(i, i, {Qt::FontRole});
}

void ReportList::setCellColour(int index, int column, const QColor& colour) {
    if (index < 0 || index >= rowCount()) {
        return;
    }
    const quint64 cell = model_->cellId(model_->place(index), column);
    if (colour.isValid()) {
        model_->colours.insert(cell, colour);
    } else {
        model_->colours.remove(cell);
    }
    const QModelIndex i = model_->index(index, column);
    Q_EMIT model_->dataChanged(i, i, {Qt::ForegroundRole});
}

bool ReportList::cellBold(int index, int column) const {
    if (index < 0 || index >= rowCount()) {
        return false;
    }
    const size_t s = model_->place(index);
    // A cell counts as bold when its row is bold or the cell alone was made bold.
    return (model_->flags_[s] & kBold) || model_->boldCells.contains(model_->cellId(s, column));
}

QColor ReportList::cellColour(int index, int column) const {
    if (index < 0 || index >= rowCount()) {
        return {};
    }
    return model_->colours.value(model_->cellId(model_->place(index), column));
}

QString ReportList::recordKey(int index) const {
    if (index < 0 || index >= rowCount()) {
        return {};
    }
    const size_t s = model_->place(index);
    if (model_->flags_[s] & kSeparator) {
        return {};
    }
    if (!model_->keys[s].isEmpty()) {
        return model_->keys[s];
    }
    // A key never starts with "#": rows known by their id alone cannot be taken for keyed ones.
    return model_->ids[s] >= 0 ? QLatin1Char('#') + QString::number(model_->ids[s]) : QString();
}

int ReportList::findRecord(const QString& wanted) const {
    if (wanted.isEmpty()) {
        return -1;
    }
    const int rows = rowCount();
    // A "#" key matches only rows that have no key of their own and are not separators, the same
    // rows recordKey gives "#" keys to.
    if (wanted.startsWith(QLatin1Char('#'))) {
        const qint64 id = QStringView(wanted).mid(1).toLongLong();
        for (int i = 0; i < rows; ++i) {
            const size_t s = model_->place(i);
            if (model_->ids[s] == id && model_->keys[s].isEmpty() &&
                !(model_->flags_[s] & kSeparator)) {
                return i;
            }
        }
        return -1;
    }
    for (int i = 0; i < rows; ++i) {
        const size_t s = model_->place(i);
        if (model_->keys[s] == wanted && !(model_->flags_[s] & kSeparator)) {
            return i;
        }
    }
    return -1;
}

bool ReportList::hasCurrent() const {
    return currentRow() >= 0;
}

int ReportList::currentRow() const {
    // The current row is wherever CurrentRecord's index is now, so it follows the record through
    // sorts and moves.
    const QModelIndex at = record_->index();
    return at.isValid() ? at.row() : -1;
}

qint64 ReportList::currentId() const {
    return id(currentRow());
}

QString ReportList::currentKey() const {
    return key(currentRow());
}

void ReportList::setCurrentRow(int index) {
    // A row without a record key is passed as an invalid index.
    record_->pick(recordKey(index).isEmpty() ? QModelIndex() : model_->index(index, 0));
}

bool ReportList::setCurrentId(qint64 wanted) {
    const int at = findId(wanted);
    if (at < 0) {
        return false;
    }
    setCurrentRow(at);
    return true;
}

bool ReportList::setCurrentKey(const QString& wanted) {
    const int at = findKey(wanted);
    if (at < 0 || isSeparator(at)) {
        return false;
    }
    setCurrentRow(at);
    return true;
}

void ReportList::clearCurrent() {
    record_->clear();
}

// With Quiet, the list's signals are blocked for as long as the guard lives; the inner part is
// made from the list's current record either way.
ReportList::Change::Change(ReportList& list, Announce announce)
    : quiet_(announce == Quiet ? std::optional<QSignalBlocker>(std::in_place, &list)
                               : std::nullopt),
      inner_(*list.record_) {}

ReportList::Change::~Change() = default;

// Clicking the sorted column again reverses its direction; another column starts ascending.
void ReportList::clickHeading(int column) {
    if (column == sortColumn_) {
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        sortColumn_ = column;
        sortOrder_ = Qt::AscendingOrder;
    }
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(sortColumn_, sortOrder_);
    model_->sortBy(sortColumn_, sortOrder_);
    // The user's record stays theirs, and in sight, wherever the sort put it.
    record_->reveal();
}

// A list that accepts drops keeps DragDrop mode; otherwise dragging depends only on whether a text
// function is set.
void ReportList::setDragText(std::function<QString(int)> dragText) {
    dragText_ = std::move(dragText);
    setDragEnabled(static_cast<bool>(dragText_));
    if (!acceptsDrops_) {
        setDragDropMode(dragText_ ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
    }
}

// An empty text means there is nothing to drag: no function is set, the row is out of range or it
// is a separator.
QString ReportList::dragText(int row) const {
    return dragText_ && row >= 0 && row < rowCount() && !isSeparator(row) ? dragText_(row)
                                                                           : QString();
}

void ReportList::setAcceptsTextDrops(bool accepts) {
    acceptsDrops_ = accepts;
    // Item views receive drops on their viewport, so both the list and its viewport must accept
    // them.
    setAcceptDrops(accepts);
    viewport()->setAcceptDrops(accepts);
    setDragDropMode(accepts ? QAbstractItemView::DragDrop
                            : (dragText_ ? QAbstractItemView::DragOnly
                                         : QAbstractItemView::NoDragDrop));
}

// Drags the current row's text, whatever actions Qt offered, and always as a copy; the QDrag takes
// ownership of the mime data.
void ReportList::startDrag(Qt::DropActions supportedActions) {
    Q_UNUSED(supportedActions);
    const int r = currentRow();
    const QString text = dragText(r);
    if (text.isEmpty()) {
        return;
    }
    auto* mime = new QMimeData;
    mime->setText(text);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

void ReportList::mousePressEvent(QMouseEvent* event) {
    {
        const CurrentRecord::UserAction action(*record_);
        QTableView::mousePressEvent(event);
    }
    // Checked after the base press has already handled the click, so the row is current by the
    // time iconClicked is emitted.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.column() != 0 || icon(index.row()).isNull() ||
        isSeparator(index.row())) {
        return;
    }
    const QRect cell = visualRect(index);
    // The icon's width plus the focus frame's margins on both sides, but never less than 22
    // pixels: a 16-pixel icon with 1-pixel margins gives 18, so 22 is used.
    const int iconRight = cell.left() + iconSize().width() + 2 * style()->pixelMetric(
                                                                     QStyle::PM_FocusFrameHMargin);
    const int fallbackRight = cell.left() + 22;
    if (event->position().x() <= std::max(iconRight, fallbackRight)) {
        Q_EMIT iconClicked(index.row());
    }
}

void ReportList::mouseMoveEvent(QMouseEvent* event) {
    const CurrentRecord::UserAction action(*record_);
    QTableView::mouseMoveEvent(event);
}

void ReportList::mouseReleaseEvent(QMouseEvent* event) {
    const CurrentRecord::UserAction action(*record_);
    QTableView::mouseReleaseEvent(event);
}

void ReportList::mouseDoubleClickEvent(QMouseEvent* event) {
    // Cleared first so that a row left from an earlier double click is not reported for this one.
    doubleClickedRow_ = -1;
    {
        const CurrentRecord::UserAction action(*record_);
        QTableView::mouseDoubleClickEvent(event);
    }
    const int row = std::exchange(doubleClickedRow_, -1);
    // The row is checked again because the list may have changed while the double click was being
    // handled.
    if (row >= 0 && row < rowCount()) {
        Q_EMIT rowDoubleClicked(row);
    }
}

void ReportList::keyPressEvent(QKeyEvent* event) {
    const CurrentRecord::UserAction action(*record_);
    QTableView::keyPressEvent(event);
}

void ReportList::focusInEvent(QFocusEvent* event) {
    // The view puts its cursor on the first row when it gets the focus without one: that is no
    // pick of the user's.
    const Change change(*this);
    QTableView::focusInEvent(event);
}

QModelIndex ReportList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Home and End go to the first and last record, as in every list, not to the first and last
    // column of a table.
    if (action == MoveHome || action == MoveEnd) {
        modifiers |= Qt::ControlModifier;
    }
    return QTableView::moveCursor(action, modifiers);
}

void ReportList::dragEnterEvent(QDragEnterEvent* event) {
    // Text dragged from other widgets is accepted; drags started from this list go to the view's
    // own handling.
    if (acceptsDrops_ && event->mimeData()->hasText() && event->source() != this) {
        event->acceptProposedAction();
        return;
    }
    QTableView::dragEnterEvent(event);
}

void ReportList::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptsDrops_ && event->mimeData()->hasText() && event->source() != this) {
        event->acceptProposedAction();
        return;
    }
    QTableView::dragMoveEvent(event);
}

void ReportList::dropEvent(QDropEvent* event) {
    if (acceptsDrops_ && event->mimeData()->hasText() && event->source() != this) {
        event->acceptProposedAction();
        // The list only reports the dropped text; it adds no row itself.
        Q_EMIT textDropped(event->mimeData()->text());
        return;
    }
    QTableView::dropEvent(event);
}

// The optional minus and ASCII digits at the start of the key, read as a number: "-12ab" gives
// -12, and "abc" gives an empty text that converts to 0. The check below 128 keeps out digits from
// other scripts, which isDigit also accepts.
qint64 ReportList::leadingNumber(const QString& key) {
    qsizetype end = 0;
    if (end < key.size() && key[end] == QLatin1Char('-')) {
        ++end;
    }
    while (end < key.size() && key[end].isDigit() && key[end].unicode() < 128) {
        ++end;
    }
    return key.left(end).toLongLong();
}
