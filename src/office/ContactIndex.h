#pragma once

#include <QAbstractItemModel>
#include <QCollatorSortKey>
#include <QPixmap>
#include <array>
#include <optional>
#include <vector>

#include "office/ContactStore.h"

// The contacts window's alphabetical index as a two-level model: 27 group rows ("0-9", "A" to
// "Z"), each with the contacts whose display name it holds, in the user's locale order (an open
// group's are; a closed group's are put in order when it opens). A group
// row reads "A", padded to eight characters, then its count and " contacts"; a contact row has
// two lines, the display name and its telephone line. Each group's open or closed state lives
// here, so that it survives every refill.
class ContactIndex final : public QAbstractItemModel {
    Q_OBJECT
public:
    // The contact id a contact row carries; -1 on group rows.
    static constexpr int ContactIdRole = Qt::UserRole + 1;

    explicit ContactIndex(QObject* parent = nullptr);
    ~ContactIndex() override;

    void setRowHeights(int groupRow, int contactRow);

    // Every contact, in one pass: the rows are grouped and sorted here.
    void fill(const std::vector<ContactListing>& contacts);
    // One contact joins its group in its sorted place (taking the place of its old row, when it
    // was listed; its row stays as it is when neither its name nor its number changed); gives
    // its row.
    QModelIndex place(const ContactListing& contact);
    // The contact's row leaves the index; false when it was not listed.
    bool remove(qint64 contactId);

    QModelIndex groupIndex(int group) const;
    QModelIndex indexOf(qint64 contactId) const;
    bool isGroup(const QModelIndex& index) const;
    // The group of a group row or of a contact row.
    int groupOf(const QModelIndex& index) const;
    qint64 contactId(const QModelIndex& index) const;
    int count(int group) const;
    bool isOpen(int group) const;
    void setOpen(int group, bool open);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Entry {
        qint64 id = -1;
        QString name;
        QString telephone;  // as the index shows it: the telephone, else the mobile
        // Made when the entry's group is first put in order.
        std::optional<QCollatorSortKey> key;
    };
    Entry entryOf(const ContactListing& contact) const;
    void makeKey(Entry& entry) const;
    static bool before(const Entry& a, const Entry& b);
    // Puts a group's rows in order, when they are not yet, keeping every index that points at a
    // contact on that contact. A closed group is only put in order when it opens: a long book
    // opens at once.
    void sortGroup(int group);
    static void sortRows(std::vector<Entry>& rows);
    // Where a contact stands: its group and its row in it.
    std::optional<std::pair<int, int>> find(qint64 contactId) const;
    QString groupText(int group) const;
    QString contactText(const QModelIndex& index) const;

    std::array<std::vector<Entry>, ContactStore::kGroups> groups_;
    std::array<bool, ContactStore::kGroups> sorted_{};
    std::array<bool, ContactStore::kGroups> open_{};
    QCollator collator_;
    int groupRowHeight_ = 22;
    int contactRowHeight_ = 34;
    QPixmap openIcon_;
    QPixmap closedIcon_;
};
