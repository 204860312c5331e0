/*
 * Serves the contacts index as a two-level Qt item model. Group rows are top-level indexes with
 * internal id 0, and contact rows carry their group plus one as internal id; that is how parent(),
 * groupOf() and contactId() tell the two apart without pointers. fill() rebuilds every group in
 * one model reset. place() and remove() change single rows with the matching insert and remove
 * signals, then refresh the group row so its count redraws. Sorting is lazy: sorted_ records which
 * groups are in collator order, and sortGroup() orders a group only when setOpen() opens it,
 * remapping persistent indexes so they stay on the same contacts.
 */
#include "office/ContactIndex.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cstring>

#include "store/TextMatch.h"

namespace {

// The group rows' state icons: a closed and an open folder.
QPixmap folderIcon(bool open) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    p.drawRoundedRect(QRectF(1.5, 3.5, 6, 3), 1, 1);
    // The open folder draws a slightly narrower back with a lighter, slanted front over its lower
    // part; the closed folder is a single body under the tab.
    if (open) {
        p.drawRect(QRectF(1.5, 5.5, 12, 8));
        p.setBrush(QColor(250, 220, 120));
        QPolygonF front;
        front << QPointF(3.5, 8.5) << QPointF(15, 8.5) << QPointF(13.5, 13.5) << QPointF(1.5, 13.5);
        p.drawPolygon(front);
    } else {
        p.drawRect(QRectF(1.5, 5.5, 13, 8));
    }
    return pixmap;
}

// Internal id of a contact row: its group plus one, which leaves 0 free to mark group rows. For
// example, the contacts of group 3 ("C") are tagged 4.
quintptr groupTag(int group) {
    return static_cast<quintptr>(group) + 1;
}

}  // namespace

ContactIndex::ContactIndex(QObject* parent)
    : QAbstractItemModel(parent),
      collator_(TextMatch::collator()),
      openIcon_(folderIcon(true)),
      closedIcon_(folderIcon(false)) {
    // Every group starts empty, so each counts as already in order; fill() later sets the real
    // state from open_.
    sorted_.fill(true);
}

ContactIndex::~ContactIndex() = default;

void ContactIndex::setRowHeights(int groupRow, int contactRow) {
    groupRowHeight_ = groupRow;
    contactRowHeight_ = contactRow;
}

// The telephone falls back to the mobile when it is empty. The sort key is left unset, so rows of
// closed groups cost no collation until their group opens.
ContactIndex::Entry ContactIndex::entryOf(const ContactListing& contact) const {
    return {contact.id, contact.displayname,
            contact.telephone.isEmpty() ? contact.mobile : contact.telephone, std::nullopt};
}

void ContactIndex::makeKey(Entry& entry) const {
    // A key is built once per entry; later calls keep the cached one.
    if (!entry.key) {
        entry.key = collator_.sortKey(entry.name);
    }
}

// A strict weak order for std::sort and std::upper_bound. It compares the collator key first, then
// the exact case-sensitive text, then the id, so equal names still have one fixed order and an
// inserted row has a single place. Both entries must already hold a key, since the optional is
// dereferenced.
bool ContactIndex::before(const Entry& a, const Entry& b) {
    const int order = a.key->compare(*b.key);
    if (order != 0) {
        return order < 0;
    }
    // Names the locale calls equal ("apple", "Apple") still stand in one order.
    const int exact = a.name.compare(b.name, Qt::CaseSensitive);
    if (exact != 0) {
        return exact < 0;
    }
    return a.id < b.id;
}

void ContactIndex::sortRows(std::vector<Entry>& rows) {
    std::sort(rows.begin(), rows.end(), &ContactIndex::before);
}

void ContactIndex::sortGroup(int group) {
    const auto g = static_cast<size_t>(group);
    // A group already in order returns at once, so opening and closing a group repeatedly sorts it
    // only once.
    if (sorted_[g]) {
        return;
    }
    sorted_[g] = true;
    std::vector<Entry>& rows = groups_[g];
    // Keys are made even for a group of zero or one rows, because place() later binary-searches
    // sorted groups and compares the new entry against these keys.
    for (Entry& e : rows) {
        makeKey(e);
    }
    if (rows.size() < 2) {
        return;
    }
    // The layout signals name only this group's row as parent, so views know the rest of the tree
    // is untouched.
    const QList<QPersistentModelIndex> parents{QPersistentModelIndex(groupIndex(group))};
    Q_EMIT layoutAboutToBeChanged(parents, QAbstractItemModel::VerticalSortHint);
    // A permutation is sorted rather than the rows themselves, so newRow can map each old row to
    // its new one for the persistent indexes. For example, order [2,0,1] gives newRow[2]=0,
    // newRow[0]=1 and newRow[1]=2.
    std::vector<int> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::sort(order.begin(), order.end(), [&rows](int a, int b) {
        return before(rows[static_cast<size_t>(a)], rows[static_cast<size_t>(b)]);
    });
    std::vector<int> newRow(rows.size());
    std::vector<Entry> inOrder;
    inOrder.reserve(rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newRow[static_cast<size_t>(order[i])] = static_cast<int>(i);
        inOrder.push_back(std::move(rows[static_cast<size_t>(order[i])]));
    }
    rows = std::move(inOrder);
    // Only persistent indexes with this group's tag are its contact rows; group rows (tag 0) and
    // other groups' rows keep their positions.
    const quintptr tag = groupTag(group);
    for (const QModelIndex& old : persistentIndexList()) {
        if (old.internalId() == tag) {
            changePersistentIndex(old, createIndex(newRow[static_cast<size_t>(old.row())], 0, tag));
        }
    }
    Q_EMIT layoutChanged(parents, QAbstractItemModel::VerticalSortHint);
}

void ContactIndex::fill(const std::vector<ContactListing>& contacts) {
    beginResetModel();
    for (auto& group : groups_) {
        group.clear();
    }
    // Two passes: the first counts each group's size so each vector is reserved once, the second
    // appends the entries. groupOf() runs once per contact, and its results are kept for the
    // second pass.
    std::vector<int> groupOfContact;
    groupOfContact.reserve(contacts.size());
    std::array<size_t, ContactStore::kGroups> sizes{};
    for (const ContactListing& c : contacts) {
        groupOfContact.push_back(ContactStore::groupOf(c.displayname));
        ++sizes[static_cast<size_t>(groupOfContact.back())];
    }
    for (size_t g = 0; g < groups_.size(); ++g) {
        groups_[g].reserve(sizes[g]);
    }
    for (size_t i = 0; i < contacts.size(); ++i) {
        groups_[static_cast<size_t>(groupOfContact[i])].push_back(entryOf(contacts[i]));
    }
    // Open groups show in order at once; closed ones are put in order when they open.
    for (size_t g = 0; g < groups_.size(); ++g) {
        // sorted_ follows open_: a closed group's rows stay in the order given, without keys,
        // until setOpen() opens it.
        sorted_[g] = open_[g];
        if (open_[g]) {
            for (Entry& e : groups_[g]) {
                makeKey(e);
            }
            sortRows(groups_[g]);
        }
    }
    endResetModel();
}

QModelIndex ContactIndex::place(const ContactListing& contact) {
    // When the name and the shown telephone are unchanged, the row is kept and no signal is
    // emitted, so a view's selection and scrolling stay put.
    if (const auto where = find(contact.id)) {
        const auto [group, row] = *where;
        const Entry& listed = groups_[static_cast<size_t>(group)][static_cast<size_t>(row)];
        const Entry now = entryOf(contact);
        if (listed.name == now.name && listed.telephone == now.telephone) {
            // Nothing the index shows changed (another field of the contact did).
            return index(row, 0, groupIndex(group));
        }
    }
    // Otherwise any old row is removed, which may be in another group if the name's first letter
    // changed, and the entry is inserted afresh.
    remove(contact.id);
    const int group = ContactStore::groupOf(contact.displayname);
    auto& rows = groups_[static_cast<size_t>(group)];
    Entry entry = entryOf(contact);
    // In its place in a group in order; at the end of one still to be put in order.
    auto at = rows.end();
    if (sorted_[static_cast<size_t>(group)]) {
        makeKey(entry);
        // upper_bound puts the entry after every row that does not come after it; because before()
        // breaks ties by id, the position is fully determined.
        at = std::upper_bound(rows.begin(), rows.end(), entry, &ContactIndex::before);
    }
    const int row = static_cast<int>(at - rows.begin());
    beginInsertRows(groupIndex(group), row, row);
    rows.insert(at, std::move(entry));
    endInsertRows();
    // The group row also changes, since its text carries the count.
    const QModelIndex groupRow = groupIndex(group);
    Q_EMIT dataChanged(groupRow, groupRow);
    return index(row, 0, groupRow);
}

bool ContactIndex::remove(qint64 contactId) {
    const auto where = find(contactId);
    if (!where) {
        return false;
    }
    const auto [group, row] = *where;
    const QModelIndex groupRow = groupIndex(group);
    beginRemoveRows(groupRow, row, row);
    auto& rows = groups_[static_cast<size_t>(group)];
    rows.erase(rows.begin() + row);
    endRemoveRows();
    // The parent group row is refreshed so that its count redraws.
    Q_EMIT dataChanged(groupRow, groupRow);
    return true;
}

// A linear scan over all 27 groups; no map from id to row is kept.
std::optional<std::pair<int, int>> ContactIndex::find(qint64 contactId) const {
    for (int g = 0; g < ContactStore::kGroups; ++g) {
        const auto& rows = groups_[static_cast<size_t>(g)];
        for (size_t r = 0; r < rows.size(); ++r) {
            if (rows[r].id == contactId) {
                return std::make_pair(g, static_cast<int>(r));
            }
        }
    }
    return std::nullopt;
}

QModelIndex ContactIndex::groupIndex(int group) const {
    return createIndex(group, 0, quintptr(0));
}

QModelIndex ContactIndex::indexOf(qint64 contactId) const {
    const auto where = find(contactId);
    // The index is built directly with createIndex, because find() returns only rows that exist.
    return where ? createIndex(where->second, 0, groupTag(where->first)) : QModelIndex();
}

bool ContactIndex::isGroup(const QModelIndex& index) const {
    return index.isValid() && index.internalId() == 0;
}

int ContactIndex::groupOf(const QModelIndex& index) const {
    if (!index.isValid()) {
        return -1;
    }
    // Group rows are their own group; contact rows take the group from their tag minus one; an
    // invalid index gives -1.
    return index.internalId() == 0 ? index.row() : static_cast<int>(index.internalId()) - 1;
}

qint64 ContactIndex::contactId(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == 0) {
        return -1;
    }
    return groups_[index.internalId() - 1][static_cast<size_t>(index.row())].id;
}

int ContactIndex::count(int group) const {
    // at() throws std::out_of_range for a group outside 0 to 26.
    return static_cast<int>(groups_.at(static_cast<size_t>(group)).size());
}

bool ContactIndex::isOpen(int group) const {
    return open_.at(static_cast<size_t>(group));
}

void ContactIndex::setOpen(int group, bool open) {
    // Opening sorts the group before a view asks for its rows. Closing leaves the rows sorted, so
    // the next opening costs nothing. Only the decoration role changes on the group row, for the
    // folder icon.
    open_.at(static_cast<size_t>(group)) = open;
    if (open) {
        sortGroup(group);
    }
    const QModelIndex row = groupIndex(group);
    Q_EMIT dataChanged(row, row, {Qt::DecorationRole});
}

QString ContactIndex::groupText(int group) const {
    // For example, group 1 holding 12 contacts reads "A" followed by seven spaces, then "12
    // contacts".
    return ContactStore::groupLabel(group).leftJustified(8, QLatin1Char(' ')) +
           QString::number(count(group)) + QStringLiteral(" contacts");
}

QString ContactIndex::contactText(const QModelIndex& index) const {
    // Made for the rows on screen only, not kept for every contact.
    const Entry& e = groups_[index.internalId() - 1][static_cast<size_t>(index.row())];
    // The entry already holds the mobile fallback, so the mobile argument is empty and an entry
    // without a number shows "Tel: none".
    return e.name + QLatin1Char('\n') + ContactStore::telephoneLine(e.telephone, {});
}

// Top level holds rows 0 to 26 as group rows. The second level exists only under a group row and
// within its count; anything under a contact row is invalid, which keeps the tree two levels deep.
QModelIndex ContactIndex::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) {
        return {};
    }
    if (!parent.isValid()) {
        return row < ContactStore::kGroups ? createIndex(row, 0, quintptr(0)) : QModelIndex();
    }
    if (parent.internalId() != 0 || parent.row() >= ContactStore::kGroups ||
        row >= count(parent.row())) {
        return {};
    }
    return createIndex(row, 0, groupTag(parent.row()));
}

QModelIndex ContactIndex::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) {
        return {};
    }
    return groupIndex(static_cast<int>(child.internalId()) - 1);
}

int ContactIndex::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return ContactStore::kGroups;
    }
    // Contact rows have no children.
    return parent.internalId() == 0 ? count(parent.row()) : 0;
}

int ContactIndex::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ContactIndex::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const bool group = index.internalId() == 0;
    switch (role) {
        case Qt::DisplayRole:
            return group ? groupText(index.row()) : contactText(index);
        case Qt::DecorationRole:
            if (group) {
                return isOpen(index.row()) ? openIcon_ : closedIcon_;
            }
            return {};
        case Qt::FontRole:
            if (group) {
                // A bold monospace font makes the eight-character padding of groupText() line the
                // counts up in a column.
                QFont font(QStringLiteral("Courier New"));
                font.setStyleHint(QFont::Monospace);
                font.setBold(true);
                return font;
            }
            return {};
        case Qt::BackgroundRole:
            if (group) {
                return QGuiApplication::palette().brush(QPalette::Button);
            }
            return {};
        case Qt::SizeHintRole:
            // The width of 1 leaves the width to the view; the height comes from setRowHeights().
            return QSize(1, group ? groupRowHeight_ : contactRowHeight_);
        case ContactIdRole:
            // Through contactId(), group rows answer -1.
            return QVariant::fromValue(static_cast<qlonglong>(contactId(index)));
        default:
            return {};
    }
}

QVariant ContactIndex::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        return QStringLiteral("Contacts");
    }
    return {};
}

Qt::ItemFlags ContactIndex::flags(const QModelIndex& index) const {
    // Group rows and contact rows are both enabled and selectable.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
