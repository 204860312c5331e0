/*
 * A tool box of groups, each page a list of icon items known by a key stored in the item's data.
 * Clicks and activations pass through choose, which drops disabled items and repeats, then emits
 * itemClicked with the key. click emits it for the program without that repeat check. Item sizes
 * are recomputed whenever an item is added or the bar is resized.
 */
#include "widgets/NavigationBar.h"

#include <QApplication>
#include <QListWidget>

namespace {
// The item's key is stored under this role and compared as a string wherever items are searched.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kIconSide = 32;
}  // namespace

NavigationBar::NavigationBar(QWidget* parent) : QToolBox(parent) {
    setFont(QFont(QStringLiteral("Tahoma"), 8));
}

void NavigationBar::addGroup(const QString& key, const QString& caption) {
    auto* list = new QListWidget(this);
    // The list's object name is "group" plus the key, so a group with key "Trips" is named
    // "groupTrips".
    list->setObjectName(QStringLiteral("group") + key);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(false);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setIconSize(QSize(kIconSide, kIconSide));
    list->setWordWrap(true);
    // Captions show whole, on as many lines as they need, never cut off with an ellipsis.
    list->setTextElideMode(Qt::ElideNone);
    list->setSpacing(2);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setProperty("groupKey", key);
    // The group captions keep the system's window-text colour.
    list->setPalette(palette());
    connect(list, &QListWidget::itemClicked, this, &NavigationBar::choose);
    connect(list, &QListWidget::itemActivated, this, &NavigationBar::choose);
    QToolBox::addItem(list, caption);
    // Keys are appended as pages are added, so a key's position in groupKeys_ is the page index
    // that group() looks up.
    groupKeys_ << key;
}

void NavigationBar::choose(QListWidgetItem* item) {
    if (!item || !item->flags().testFlag(Qt::ItemIsEnabled)) {
        return;
    }
    const QString key = item->data(kKeyRole).toString();
    // A double click is a click and an activation (and, on some styles, a second click): the
    // item runs once.
    if (key == lastKey_ && lastChosen_.isValid() &&
        lastChosen_.elapsed() < QApplication::doubleClickInterval()) {
        return;
    }
    lastKey_ = key;
    lastChosen_.start();
    Q_EMIT itemClicked(key);
}

void NavigationBar::fitItems(QListWidget* list) const {
    // Each item is as wide as the bar allows and as high as its caption needs at this font.
    const QFontMetrics metrics(list->font());
    // The width is the viewport less 8 pixels, or 92 while the viewport is 40 pixels or narrower,
    // and never under 40: a 120-pixel viewport gives 112.
    const int width = std::max(kIconSide + 8, list->viewport()->width() > 40
                                                  ? list->viewport()->width() - 8
                                                  : 92);
    int tallest = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QRect text =
            metrics.boundingRect(QRect(0, 0, width - 4, 1000), Qt::AlignHCenter | Qt::TextWordWrap,
                                 list->item(i)->text());
        tallest = std::max(tallest, text.height());
    }
    // Every item gets the tallest caption's height, so the grid stays even: a 26-pixel caption
    // gives 32 + 26 + 12 = 70.
    const QSize grid(width, kIconSide + tallest + 12);
    list->setGridSize(grid);
    for (int i = 0; i < list->count(); ++i) {
        list->item(i)->setSizeHint(grid);
    }
}

void NavigationBar::addItem(const QString& groupKey, const QString& key, const QString& caption,
                            int icon, const QString& toolTip) {
    // An unknown group key adds nothing.
    QListWidget* list = group(groupKey);
    if (!list) {
        return;
    }
    auto* entry = new QListWidgetItem(caption, list);
    // Icon numbers start at 1; 0 or a number past the end of icons_ leaves the item without an
    // icon.
    if (icon >= 1 && icon <= icons_.size()) {
        entry->setIcon(icons_[icon - 1]);
    }
    entry->setToolTip(toolTip);
    entry->setData(kKeyRole, key);
    entry->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    fitItems(list);
}

void NavigationBar::resizeEvent(QResizeEvent* event) {
    QToolBox::resizeEvent(event);
    for (const QString& key : groupKeys_) {
        fitItems(group(key));
    }
}

QListWidget* NavigationBar::group(const QString& key) const {
    const qsizetype index = groupKeys_.indexOf(key);
    // An index that names a page that is not a QListWidget gives null through qobject_cast.
    return index < 0 ? nullptr : qobject_cast<QListWidget*>(widget(static_cast<int>(index)));
}

// Searches every group in page order and returns the first item with this key.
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
        // A disabled item is also made unselectable, so it cannot be highlighted.
        flags.setFlag(Qt::ItemIsSelectable, enabled);
        entry->setFlags(flags);
    }
}

bool NavigationBar::isItemEnabled(const QString& key) const {
    const QListWidgetItem* entry = item(key);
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

// Emits itemClicked directly, without going through choose's repeat check, and only when an item
// with this key exists and is enabled.
void NavigationBar::click(const QString& key) {
    if (isItemEnabled(key)) {
        Q_EMIT itemClicked(key);
    }
}
