/*
 * A table view that shows a day's DiaryEntry rows. Each row can expand to show its body text under
 * its first line. NoteGridModel holds the entries plus one expanded flag per row. CellDelegate
 * paints each cell only within the row's first band of kDefaultRowHeight, and paintEvent draws the
 * wrapped body of each expanded row below it. The current row goes through CurrentRecord, which is
 * given keyOf-based lookups both ways. Updates wrap their work in a Change scope and user input
 * wraps it in a UserAction scope. placeRow and replaceRows update rows in place by key, so the
 * current row and expansion survive where they can.
 */
#include "office/NoteGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QStyledItemDelegate>

#include "store/Dates.h"
#include "widgets/CurrentRecord.h"

namespace {

// The text under an expanded row starts this far from the grid's left edge; the cells' texts
// and icons this far from their own.
constexpr int kBodyIndent = 101;
// Left indent of cell texts and icons. The text area also stops 2 pixels short of the cell's right
// edge.
constexpr int kCellIndent = 5;
// Space kept to the right of an expanded row's body text.
constexpr int kBodyRightMargin = 6;
// An expanded row is its text's height and this much taller.
constexpr int kExpandedExtra = NoteGrid::kDefaultRowHeight + 2;
// Colour of the body text drawn under expanded rows.
const QColor kBodyColour(0, 0, 128);

// Bold 8-point face used by the Date and Subject cells.
QFont headingFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8);
    font.setBold(true);
    return font;
}

// A 16 by 16 icon drawn at run time: a grey pole with a red triangular flag. It marks urgent rows
// and the urgency column's header.
QPixmap flagIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.drawLine(QPointF(4, 2), QPointF(4, 14.5));
    QPainterPath flag;
    flag.moveTo(4.5, 2.5);
    flag.lineTo(13.5, 5.5);
    flag.lineTo(4.5, 8.5);
    flag.closeSubpath();
    p.setPen(QPen(QColor(150, 0, 0), 1));
    p.setBrush(QColor(220, 20, 20));
    p.drawPath(flag);
    return pixmap;
}

// A small triangle pointing right (collapsed) or down (expanded).
QPixmap expandIcon(bool expanded) {
    QPixmap pixmap(9, 9);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 110));
    QPolygonF triangle;
    if (expanded) {
        triangle << QPointF(0.5, 2) << QPointF(8.5, 2) << QPointF(4.5, 7.5);
    } else {
        triangle << QPointF(2, 0.5) << QPointF(2, 8.5) << QPointF(7.5, 4.5);
    }
    p.drawPolygon(triangle);
    return pixmap;
}

// Each icon is built once, on first use. That first use happens from data() or headerData() during
// painting, so it comes after the application object exists.
const QPixmap& flag() {
    static const QPixmap pixmap = flagIcon();
    return pixmap;
}
const QPixmap& collapsedMark() {
    static const QPixmap pixmap = expandIcon(false);
    return pixmap;
}
const QPixmap& expandedMark() {
    static const QPixmap pixmap = expandIcon(true);
    return pixmap;
}

// The body text as drawn: the stored CR LF line breaks are plain line breaks on screen.
QString shownBody(const QString& body) {
    QString text = body;
    // CR LF is replaced before lone CR; otherwise "a\r\nb" would become two line breaks instead of
    // one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Draws one cell within the row's first line: the rest of an expanded row belongs to its text.
// The urgency and expand cells are never drawn selected.
class CellDelegate final : public QStyledItemDelegate {
public:
    // The selection's colours: the view's own palette has a clear highlight, so that the style
    // does not paint the whole height of an expanded row as selected.
    CellDelegate(QObject* parent, const QPalette& colours)
        : QStyledItemDelegate(parent), colours_(colours) {}

    // The band is the row's first line. In an expanded row, the highlight, icon and text stay in
    // that band and leave the rest to paintEvent. Selection is filled from colours_ because the
    // view's own palette has a transparent highlight.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int column = index.column();
        QRect band = option.rect;
        band.setHeight(std::min(option.rect.height(), NoteGrid::kDefaultRowHeight));
        const bool selected = (option.state & QStyle::State_Selected) &&
                              column != NoteGrid::Urgency && column != NoteGrid::Expand;
        const QPalette::ColorGroup group =
            (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
        painter->save();
        if (selected) {
            painter->fillRect(band, colours_.brush(group, QPalette::Highlight));
        }
        const QVariant decoration = index.data(Qt::DecorationRole);
        if (decoration.canConvert<QPixmap>()) {
            const QPixmap pixmap = decoration.value<QPixmap>();
            if (!pixmap.isNull()) {
                // The expand mark is centred in its cell, while other icons sit at the cell
                // indent. With a 15-pixel column and a 9-pixel mark, x is left + 3.
                const int x = column == NoteGrid::Expand
                                  ? band.left() + (band.width() - pixmap.width()) / 2
                                  : band.left() + kCellIndent;
                painter->drawPixmap(x, band.top() + (band.height() - pixmap.height()) / 2, pixmap);
            }
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty()) {
            const QVariant font = index.data(Qt::FontRole);
            // Only Date and Subject return a FontRole; other cells use the option's font.
            painter->setFont(font.isValid() ? font.value<QFont>() : option.font);
            painter->setPen(selected ? colours_.color(group, QPalette::HighlightedText)
                                     : option.palette.color(group, QPalette::Text));
            const QRect area = band.adjusted(kCellIndent, 0, -2, 0);
            // The text is elided on the right to fit the area. It is never wrapped in the cell,
            // even in an expanded row.
            painter->drawText(
                area, Qt::AlignLeft | Qt::AlignVCenter,
                painter->fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
        }
        painter->restore();
    }

private:
    QPalette colours_;
};

}  // namespace

// Holds the rows and their expanded flags in two vectors. NoteGrid reads and writes them directly.
// reset, insert and remove keep both vectors the same length and wrap each change in the model's
// begin and end signals.
class NoteGridModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(entries.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : NoteGrid::ColumnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // A row past the entries gives an empty value rather than reading out of range.
        if (!index.isValid() || index.row() >= static_cast<int>(entries.size())) {
            return {};
        }
        const auto at = static_cast<size_t>(index.row());
        const DiaryEntry& e = entries[at];
        switch (role) {
            case Qt::DisplayRole:
                switch (index.column()) {
                    case NoteGrid::Date:
                        return Dates::showDate(e.date);
                    case NoteGrid::Subject:
                        return e.subject;
                    // The hidden Id column holds the note's id, "0" for the service row and "-1"
                    // for overdue and trips rows.
                    case NoteGrid::Id:
                        if (e.isNote()) {
                            return QString::number(e.noteId);
                        }
                        return e.kind == DiaryEntry::Kind::Service ? QStringLiteral("0")
                                                                   : QStringLiteral("-1");
                    default:
                        return {};
                }
            case Qt::DecorationRole:
                if (index.column() == NoteGrid::Urgency && e.urgent) {
                    return flag();
                }
                if (index.column() == NoteGrid::Expand) {
                    // Every row shows an expand mark, whichever way it is turned.
                    return expanded[at] ? expandedMark() : collapsedMark();
                }
                return {};
            case Qt::FontRole:
                if (index.column() == NoteGrid::Date || index.column() == NoteGrid::Subject) {
                    // Built once and shared by every bold cell.
                    static const QFont bold = headingFont();
                    return bold;
                }
                return {};
            case Qt::ToolTipRole:
                if (index.column() == NoteGrid::Subject) {
                    return e.subject;
                }
                return {};
            default:
                return {};
        }
    }

    // Only the horizontal header has content. Date and Subject show their names, and the urgency
    // column shows the flag instead of a name.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            switch (section) {
                case NoteGrid::Date:
                    return QStringLiteral("Date");
                case NoteGrid::Subject:
                    return QStringLiteral("Subject");
                default:
                    return {};
            }
        }
        if (role == Qt::DecorationRole && section == NoteGrid::Urgency) {
            return flag();
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Cells can be selected but never edited.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void reset(std::vector<DiaryEntry> rows) {
        beginResetModel();
        entries = std::move(rows);
        // Every row starts collapsed after a reset.
        expanded.assign(entries.size(), 0);
        endResetModel();
    }
    void insert(int at, DiaryEntry entry) {
        beginInsertRows({}, at, at);
        entries.insert(entries.begin() + at, std::move(entry));
        // The new row's flag is inserted at the same place, so the flags stay matched to their
        // rows.
        expanded.insert(expanded.begin() + at, 0);
        endInsertRows();
    }
    void remove(int at) {
        beginRemoveRows({}, at, at);
        entries.erase(entries.begin() + at);
        expanded.erase(expanded.begin() + at);
        endRemoveRows();
    }
    void changedRow(int at) {
        // Used when a whole entry is replaced: every column of the row repaints.
        Q_EMIT dataChanged(index(at, 0), index(at, NoteGrid::ColumnCount - 1));
    }
    void changed(int at, int column) {
        const QModelIndex cell = index(at, column);
        Q_EMIT dataChanged(cell, cell);
    }

    std::vector<DiaryEntry> entries;
    // Whether each row is expanded (a char each, not the packed bools).
    std::vector<char> expanded;
};

// CurrentRecord is given two lookups: index to key (empty for no index) and key back to the
// Subject cell of the first row with that key, found by a linear search.
NoteGrid::NoteGrid(QWidget* parent) : QTableView(parent), model_(new NoteGridModel(this)) {
    record_ = CurrentRecord::attach(*this, *model_,
                                    {[this](const QModelIndex& index) {
                                         return index.isValid() ? keyOf(entry(index.row()))
                                                                : QString();
                                     },
                                     [this](const QString& key) {
                                         for (int i = 0; i < rowCount(); ++i) {
                                             if (keyOf(entry(i)) == key) {
                                                 return model_->index(i, Subject);
                                             }
                                         }
                                         return QModelIndex();
                                     }});
    connect(record_, &CurrentRecord::changed, this, &NoteGrid::currentRecordChanged);
    // The delegate takes a copy of the palette before the highlight is made transparent. It keeps
    // the real highlight colours that the style no longer sees.
    setItemDelegate(new CellDelegate(this, palette()));
    QPalette clear = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        clear.setBrush(group, QPalette::Highlight, Qt::transparent);
    }
    setPalette(clear);
    setShowGrid(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabKeyNavigation(false);

    QHeaderView* rowsHeader = verticalHeader();
    rowsHeader->hide();
    // Rows are fixed at the default height. Only setRowHeight calls from expansion change a single
    // row's height.
    rowsHeader->setMinimumSectionSize(kDefaultRowHeight);
    rowsHeader->setDefaultSectionSize(kDefaultRowHeight);
    rowsHeader->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* columns = horizontalHeader();
    columns->setHighlightSections(false);
    columns->setSectionsClickable(false);
    columns->setMinimumSectionSize(10);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    // Subject stretches to fill the width left by the other columns.
    columns->setSectionResizeMode(Subject, QHeaderView::Stretch);
    setColumnWidth(Urgency, 26);
    setColumnWidth(Expand, 15);
    setColumnWidth(Date, 96);
    setColumnWidth(Subject, 241);
    // The Id column is kept in the model but never shown.
    setColumnHidden(Id, true);
}

NoteGrid::~NoteGrid() = default;

void NoteGrid::setWholeRowSelection(bool whole) {
    // SelectItems lets a single cell be current, which is how a click on the expand cell is
    // recognised.
    setSelectionBehavior(whole ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void NoteGrid::setSubjectWidth(int pixels) {
    setColumnWidth(Subject, pixels);
}

void NoteGrid::setRows(std::vector<DiaryEntry> rows) {
    // A release still pending from a double click must not act on the new rows.
    swallowRelease_ = false;
    // The header keeps its sections' heights over a reset: the expanded rows give theirs back.
    for (size_t i = 0; i < model_->expanded.size(); ++i) {
        if (model_->expanded[i]) {
            setRowHeight(static_cast<int>(i), kDefaultRowHeight);
        }
    }
    model_->reset(std::move(rows));
}

void NoteGrid::insertRow(int index, DiaryEntry row) {
    // An index out of range is pulled into it: -5 inserts at the top, and anything past the end
    // appends.
    model_->insert(std::clamp(index, 0, rowCount()), std::move(row));
}

void NoteGrid::removeRow(int index) {
    if (index >= 0 && index < rowCount()) {
        model_->remove(index);
    }
}

void NoteGrid::setUrgent(int index, bool urgent) {
    // Out-of-range indexes are ignored; only the urgency cell is then repainted.
    if (index < 0 || index >= rowCount()) {
        return;
    }
    model_->entries[static_cast<size_t>(index)].urgent = urgent;
    model_->changed(index, Urgency);
}

namespace {

// Compares every field the grid shows or keys by, so a row that comes back unchanged causes no
// repaint.
bool sameEntry(const DiaryEntry& a, const DiaryEntry& b) {
    return a.kind == b.kind && a.date == b.date && a.subject == b.subject && a.body == b.body &&
           a.urgent == b.urgent && a.noteId == b.noteId;
}

}  // namespace

void NoteGrid::setRow(int index, DiaryEntry row) {
    // .at() throws on an index out of range, unlike the checks in insertRow and removeRow.
    DiaryEntry& shown = model_->entries.at(static_cast<size_t>(index));
    if (sameEntry(shown, row)) {
        return;
    }
    const bool sameBody = shown.body == row.body;
    shown = std::move(row);
    model_->changedRow(index);
    // The height is recomputed only when the body changed, since only the body decides an expanded
    // row's height.
    if (isExpanded(index) && !sameBody) {
        setRowHeight(index, bodyHeight(index) + kExpandedExtra);
    }
    // The text under an expanded row is drawn by the grid, not by a cell.
    viewport()->update();
}

// standsBefore(e) is true when e belongs before the new row, and the rows are taken to be sorted
// by it. A row with the same key that is already in a valid place is updated where it stands.
// Otherwise it is removed, and the row goes in at the first place where standsBefore is false,
// keeping its expanded state.
void NoteGrid::placeRow(DiaryEntry row,
                        const std::function<bool(const DiaryEntry&)>& standsBefore) {
    const CurrentRecord::Change change(*record_);
    const int old = findKey(keyOf(row));
    bool expanded = false;
    if (old >= 0) {
        // In order when the row above stands before it (or there is none) and the row below does
        // not (or there is none).
        const bool inOrder = (old == 0 || standsBefore(entry(old - 1))) &&
                             (old + 1 == rowCount() || !standsBefore(entry(old + 1)));
        if (inOrder) {
            setRow(old, std::move(row));
            return;
        }
        // Taken out and put back inside one change: the current entry stays current.
        expanded = isExpanded(old);
        removeRow(old);
    }
    // Lower-bound search. Example: rows A, B, D where A and B stand before: middle 1 gives low 2,
    // middle 2 gives high 2, so the row goes in at 2.
    int low = 0;
    int high = rowCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (standsBefore(entry(middle))) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    insertRow(low, std::move(row));
    if (expanded) {
        toggleExpanded(low);
    }
}

// Replaces rows [first, first + count) with `rows`, matching by key so surviving rows are updated
// in place. Example: old A B C, new B C D: A is removed when B is found further on, B and C are
// updated, D is inserted, and nothing is left over.
void NoteGrid::replaceRows(int first, int count, std::vector<DiaryEntry> rows) {
    const CurrentRecord::Change change(*record_);
    first = std::clamp(first, 0, rowCount());
    int end = std::clamp(first + count, first, rowCount());
    QSet<QString> before;
    for (int i = first; i < end; ++i) {
        before.insert(keyOf(entry(i)));
    }
    int at = first;
    for (DiaryEntry& row : rows) {
        const QString key = keyOf(row);
        // Skips forward only for a key that was in the old range. A key new to the range is
        // inserted in place without removing anything.
        if (at < end && keyOf(entry(at)) != key && before.contains(key)) {
            const int later = findKey(key, at + 1);
            if (later > at && later < end) {
                // The rows up to it have left (or come back further on, as new rows).
                for (int n = later - at; n > 0; --n) {
                    removeRow(at);
                    --end;
                }
            }
        }
        if (at < end && keyOf(entry(at)) == key) {
            setRow(at, std::move(row));
        } else {
            insertRow(at, std::move(row));
            ++end;
        }
        ++at;
    }
    // Old rows left past the last new row are removed.
    while (end > at) {
        removeRow(at);
        --end;
    }
}

int NoteGrid::findKey(const QString& key, int from) const {
    // A negative start is read as 0. The result is the first match at or after it, or -1.
    for (int i = std::max(from, 0); i < rowCount(); ++i) {
        if (keyOf(entry(i)) == key) {
            return i;
        }
    }
    return -1;
}

int NoteGrid::rowCount() const {
    return model_->rowCount();
}

const DiaryEntry& NoteGrid::entry(int index) const {
    return model_->entries.at(static_cast<size_t>(index));
}

// Searches only note rows, so a non-note row whose noteId is -1 never matches.
int NoteGrid::findNote(qint64 noteId) const {
    for (size_t i = 0; i < model_->entries.size(); ++i) {
        const DiaryEntry& e = model_->entries[i];
        if (e.isNote() && e.noteId == noteId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Notes are keyed "N" plus their id. Other rows are keyed "K" plus their Kind number, a bar and
// the date number: a service row of date number d gives "K2|d", and overdue rows add "|" and their
// subject.
QString NoteGrid::keyOf(const DiaryEntry& e) {
    if (e.isNote()) {
        return QLatin1Char('N') + QString::number(e.noteId);
    }
    // A day has one service row and one trips row, whatever they say now.
    if (e.kind == DiaryEntry::Kind::Service || e.kind == DiaryEntry::Kind::Trips) {
        return QLatin1Char('K') + QString::number(static_cast<int>(e.kind)) + QLatin1Char('|') +
               QString::number(e.date);
    }
    // The overdue rows are known by what they say.
    return QLatin1Char('K') + QString::number(static_cast<int>(e.kind)) + QLatin1Char('|') +
           QString::number(e.date) + QLatin1Char('|') + e.subject;
}

int NoteGrid::currentRow() const {
    const QModelIndex at = record_->index();
    // The current row comes from record_, not from the view's currentIndex, so it is -1 when
    // nothing has been picked.
    return at.isValid() ? at.row() : -1;
}

void NoteGrid::setCurrentRow(int index) {
    // An index out of range clears the pick.
    record_->pick(index >= 0 && index < rowCount() ? model_->index(index, Subject) : QModelIndex());
}

bool NoteGrid::isExpanded(int index) const {
    return index >= 0 && index < rowCount() && model_->expanded[static_cast<size_t>(index)];
}

int NoteGrid::bodyHeight(int row) const {
    // Uses the same width as bodyRect so that the measured height matches the drawn text. The
    // rectangle's huge height leaves the wrapped text unlimited.
    const int width = std::max(40, viewport()->width() - kBodyIndent - kBodyRightMargin);
    return fontMetrics()
        .boundingRect(QRect(0, 0, width, 1 << 24), Qt::AlignLeft | Qt::TextWordWrap,
                      shownBody(entry(row).body))
        .height();
}

void NoteGrid::toggleExpanded(int index) {
    if (index < 0 || index >= rowCount()) {
        return;
    }
    // Collapsing goes back to the default height. Expanding sets the body's height plus
    // kExpandedExtra, which leaves room for the first line and a small gap.
    char& expanded = model_->expanded[static_cast<size_t>(index)];
    if (expanded) {
        expanded = 0;
        setRowHeight(index, kDefaultRowHeight);
    } else {
        expanded = 1;
        setRowHeight(index, bodyHeight(index) + kExpandedExtra);
    }
    model_->changed(index, Expand);
    // The body is drawn by paintEvent, not by a cell, so the whole viewport is repainted.
    viewport()->update();
}

QRect NoteGrid::bodyRect(int row) const {
    // Starts below the row's first line at the body indent, shifted by the horizontal scroll. Its
    // height is the rest of the row.
    return QRect(kBodyIndent - horizontalOffset(), rowViewportPosition(row) + kDefaultRowHeight,
                 std::max(40, viewport()->width() - kBodyIndent - kBodyRightMargin),
                 rowHeight(row) - kDefaultRowHeight);
}

void NoteGrid::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (rowCount() == 0) {
        return;
    }
    const QRect dirty = event->rect();
    // rowAt gives -1 above the first row or below the last. A dirty area reaching past the rows
    // then runs to the last row.
    int first = rowAt(dirty.top());
    int last = rowAt(dirty.bottom());
    if (first < 0) {
        first = 0;
    }
    if (last < 0) {
        last = rowCount() - 1;
    }
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(kBodyColour);
    for (int row = first; row <= last; ++row) {
        // Collapsed rows have no body to draw.
        if (!model_->expanded[static_cast<size_t>(row)]) {
            continue;
        }
        const QRect area = bodyRect(row);
        if (area.intersects(dirty)) {
            painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                             shownBody(entry(row).body));
        }
    }
}

void NoteGrid::mousePressEvent(QMouseEvent* event) {
    // A press starts a new click; only the release that ends a double click is its own.
    swallowRelease_ = false;
    // The base handler's change of current cell counts as the user's own action.
    const CurrentRecord::UserAction action(*record_);
    QTableView::mousePressEvent(event);
}

void NoteGrid::mouseMoveEvent(QMouseEvent* event) {
    const CurrentRecord::UserAction action(*record_);
    QTableView::mouseMoveEvent(event);
}

void NoteGrid::focusInEvent(QFocusEvent* event) {
    // The view's cursor put on the first row when the grid gets the focus is no pick.
    const CurrentRecord::Change change(*record_);
    QTableView::focusInEvent(event);
}

void NoteGrid::mouseReleaseEvent(QMouseEvent* event) {
    {
        const CurrentRecord::UserAction action(*record_);
        QTableView::mouseReleaseEvent(event);
    }
    // This is the release that ends a double click. mouseDoubleClickEvent has already acted on it.
    if (swallowRelease_) {
        swallowRelease_ = false;
        return;
    }
    if (event->button() != Qt::LeftButton ||
        !viewport()->rect().contains(event->position().toPoint())) {
        return;
    }
    const QModelIndex current = currentIndex();
    // Toggles only when the expand cell is the current row's current cell. The click's press made
    // it current under UserAction.
    if (current.isValid() && current.column() == Expand && current.row() == currentRow()) {
        toggleExpanded(current.row());
    }
}

void NoteGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The cell is taken before the base handler runs, from the point that was double-clicked.
    const QModelIndex cell = indexAt(event->position().toPoint());
    {
        const CurrentRecord::UserAction action(*record_);
        QTableView::mouseDoubleClickEvent(event);
    }
    // Set even when the double click is ignored, so the release that follows does nothing either.
    swallowRelease_ = true;
    if (!cell.isValid() || event->button() != Qt::LeftButton) {
        return;
    }
    if (cell.column() == Urgency) {
        Q_EMIT urgencyDoubleClicked(cell.row());
    } else if (cell.column() != Expand) {
        // The expand cell was toggled by the release of the first click.
        toggleExpanded(cell.row());
    }
}

void NoteGrid::keyPressEvent(QKeyEvent* event) {
    // Return, Enter and Space toggle the current row and go no further. With no current row they
    // go on to the base handler.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (currentRow() >= 0) {
                toggleExpanded(currentRow());
                return;
            }
            break;
        default:
            break;
    }
    const CurrentRecord::UserAction action(*record_);
    QTableView::keyPressEvent(event);
}
