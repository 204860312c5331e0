/*
 * Provides a navigation bar built on QToolBox, whose pages are icon-mode list groups. Each group
 * is registered under a key in groupKeys_ in page order, so the page index of a group is its
 * position in that list. Items carry their entry key in kKeyRole. Clicking or activating an
 * enabled item emits itemClicked with that key, and so does calling click for an enabled key. A
 * group must be added before its items, and icons are picked from icons_ by a 1-based number.
 */
#include "shell/NavigationBar.h"

#include <QListWidget>
#include "shell/Resources.h"

namespace {
// Every item stores its entry key under this role, and every lookup and emitted signal reads it
// from there.
constexpr int kKeyRole = Qt::UserRole;
}  // namespace

NavigationBar::NavigationBar(QWidget* parent) : QToolBox(parent) {
    loadResources();
    setFont(QFont(QStringLiteral("Tahoma"), 8));
}

void NavigationBar::addGroup(const QString& key, const QString& caption) {
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("group") + key);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setIconSize(QSize(32, 32));
    list->setWordWrap(true);
    list->setSpacing(4);
    // A fixed grid together with uniform item sizes gives every item the same cell, so captions
    // line up in a single column.
    list->setGridSize(QSize(92, 66));
    list->setUniformItemSizes(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setProperty("groupKey", key);
    // The group captions keep the system's window-text colour.
    list->setPalette(palette());
    // Clicks and activations both report the item's key; the flag test keeps an item that
    // setItemEnabled turned off from emitting anything.
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item->flags().testFlag(Qt::ItemIsEnabled)) {
            Q_EMIT itemClicked(item->data(kKeyRole).toString());
        }
    });
    connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item->flags().testFlag(Qt::ItemIsEnabled)) {
            Q_EMIT itemClicked(item->data(kKeyRole).toString());
        }
    });
    // The new page goes at the end and its key is appended to match, which keeps the rule that a
    // page's index equals its key's position in groupKeys_.
    QToolBox::addItem(list, caption);
    groupKeys_ << key;
}

void NavigationBar::addItem(const QString& groupKey, const QString& key, const QString& caption,
                            int icon, const QString& toolTip) {
    QListWidget* list = group(groupKey);
    // An item for an unknown group is silently dropped.
    if (!list) {
        return;
    }
    auto* entry = new QListWidgetItem(caption, list);
    // Icon numbers start at 1, so icon 3 uses icons_[2]; 0 or a number past the end leaves the
    // item without an icon.
    if (icon >= 1 && icon <= icons_.size()) {
        entry->setIcon(icons_[icon - 1]);
    }
    entry->setToolTip(toolTip);
    entry->setData(kKeyRole, key);
    entry->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

QListWidget* NavigationBar::group(const QString& key) const {
    const qsizetype index = groupKeys_.indexOf(key);
    // qobject_cast yields null if the page at that index is not a list.
    return index < 0 ? nullptr : qobject_cast<QListWidget*>(widget(static_cast<int>(index)));
}

// Searches the groups in order and returns the first item with the key, so if a key is repeated
// only its first occurrence is found.
QListWidgetItem* NavigationBar::item(const QString& key) const {
    for (const QString& groupKey : groupKeys_) {
        QListWidget* list = group(groupKey);
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(kKeyRole).toString() == key) {
                return list->item(i);
            }
        }
    }
    return nullptr;
}

void NavigationBar::setItemEnabled(const QString& key, bool enabled) {
    if (QListWidgetItem* entry = item(key)) {
        Qt::ItemFlags flags = entry->flags();
        flags.setFlag(Qt::ItemIsEnabled, enabled);
        // The selectable flag is cleared together with the enabled flag, so a disabled item can be
        // neither run nor highlighted.
        flags.setFlag(Qt::ItemIsSelectable, enabled);
        entry->setFlags(flags);
    }
}

bool NavigationBar::isItemEnabled(const QString& key) const {
    const QListWidgetItem* entry = item(key);
    // An unknown key counts as disabled.
    return entry && entry->flags().testFlag(Qt::ItemIsEnabled);
}

QStringList NavigationBar::groupKeys() const {
    return groupKeys_;
}

QStringList NavigationBar::itemKeys(const QString& groupKey) const {
    QStringList keys;
    if (QListWidget* list = group(groupKey)) {
        for (int i = 0; i < list->count(); ++i) {
            keys << list->item(i)->data(kKeyRole).toString();
        }
    }
    return keys;
}

// A click made from code obeys the same enabled rule as the mouse.
void NavigationBar::click(const QString& key) {
    if (isItemEnabled(key)) {
        Q_EMIT itemClicked(key);
    }
}
