/*
 * Builds the contacts window: a tree view over a ContactIndex whose group rows open and close by
 * the open state the index keeps, with buttons to add, view and close. pLoadInfo reads every
 * listing and rebuilds the index; contactChanged and contactDeleted patch one row, while
 * followContacts and refill follow SchoolChanges signals from other desks. A failed following read
 * sets behind_, so the next followed change rereads everything. Rows removed with Delete are only
 * hidden and kept in removedRows_: user-driven updates show them again, refills driven by other
 * desks hide them again. Mouse and key input reach eventFilter from both the viewport and the
 * view.
 */
#include "office/frmContacts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

#include "office/ContactIndex.h"
#include "office/ContactStore.h"
#include "office/frmContactDetails.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/FollowingReads.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "store/SchoolChanges.h"
#include "widgets/CurrentRecord.h"
#include "widgets/NamedControls.h"

namespace {

// A press this close to a group row's left edge, on its state icon, opens or closes it.
constexpr int kIconZone = 20;

using NamedControls::button;

}  // namespace

frmContacts::frmContacts(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmContacts"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav11.svg")));
    setWindowTitle(QStringLiteral(" Contacts"));

    index_ = new ContactIndex(this);
    // Group rows are as high as a one-line drop-down list; contact rows fit their two lines.
    static const int groupHeight = QComboBox().sizeHint().height();
    index_->setRowHeights(groupHeight, 2 * fontMetrics().lineSpacing() + 6);

    grdMatrix = new QTreeView(this);
    grdMatrix->setObjectName(QStringLiteral("grdMatrix"));
    // The contact the user is on stays theirs through every rebuild that still lists it.
    record_ = CurrentRecord::attach(
        *grdMatrix, *index_,
        {[this](const QModelIndex& at) {
             return at.isValid() && !index_->isGroup(at)
                        ? QLatin1Char('C') + QString::number(index_->contactId(at))
                        : QString();
         },
         [this](const QString& key) {
             return key.startsWith(QLatin1Char('C'))
                        ? index_->indexOf(QStringView(key).mid(1).toLongLong())
                        : QModelIndex();
         }});
    // The view draws no branch marks and never expands rows itself: groups open only through
    // toggle and applyGroupStates, which follow the state kept in index_.
    grdMatrix->setRootIsDecorated(false);
    grdMatrix->setItemsExpandable(false);
    grdMatrix->setExpandsOnDoubleClick(false);
    grdMatrix->setIndentation(16);
    grdMatrix->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMatrix->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMatrix->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMatrix->setUniformRowHeights(false);
    grdMatrix->setIconSize(QSize(16, 16));
    grdMatrix->header()->setStretchLastSection(true);
    grdMatrix->header()->setSectionsClickable(false);
    // The viewport receives the mouse presses and the view the key presses; eventFilter tells them
    // apart by the watched object.
    grdMatrix->viewport()->installEventFilter(this);
    grdMatrix->installEventFilter(this);

    cmdAdd = button(this, "cmdAdd", QStringLiteral("Add New Contact"));
    cmdEdit = button(this, "cmdEdit", QStringLiteral("View Selected Contact"));
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdEdit);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdMatrix, 1);
    layout->addLayout(buttons);
    // At least the three buttons wide and 3600 twips high.
    setMinimumSize(layout->sizeHint().width(), 240);

    connect(cmdAdd, &QPushButton::clicked, this, &frmContacts::addContact);
    connect(cmdEdit, &QPushButton::clicked, this, &frmContacts::viewSelected);
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });

    // Only changes that touch the contacts table are followed, with the ids of the rows changed.
    connect(&workspace_.changes(), &SchoolChanges::rowsChanged, this,
            [this](const ChangedRows& rows) {
                if (rows.touches(QStringLiteral("contacts"))) {
                    followContacts(rows.of(QStringLiteral("contacts")));
                }
            });
    connect(&workspace_.changes(), &SchoolChanges::back, this, &frmContacts::refill);

    // -1 selects nothing after the first fill.
    pLoadInfo(-1);
}

void frmContacts::pLoadInfo(qint64 intID) {
    std::vector<ContactListing> contacts;
    BusyCursor busy;
    const bool read =
        attempt(workspace_.services().messages, this,
                QStringLiteral("The contacts could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    // The count only sizes the vector ahead; the listings read after it decide
                    // what is listed.
                    contacts.reserve(static_cast<size_t>(
                        db.scalar(QStringLiteral("SELECT count(*) FROM contacts")).toLongLong()));
                    ContactStore(db).listings(
                        [&contacts](const ContactListing& c) { contacts.push_back(c); });
                });
    if (!read) {
        // Half a list would look like all of it.
        contacts.clear();
    }
    // A failed read marks the list behind, so the next change from another desk takes the full
    // refill.
    behind_ = !read;
    // Updates stay off while the index is filled and the groups set, so the view repaints once.
    grdMatrix->setUpdatesEnabled(false);
    // A rebuild lists every stored contact, those Delete took out of the list too.
    removedRows_.clear();
    index_->fill(contacts);
    applyGroupStates();
    // An id that is not listed gives an invalid index, which select ignores.
    if (intID > 0) {
        select(index_->indexOf(intID));
    }
    grdMatrix->setUpdatesEnabled(true);
}

void frmContacts::applyGroupStates() {
    // Run after each fill, so that for all kGroups groups the view's expansion matches the open
    // state kept in index_.
    for (int g = 0; g < ContactStore::kGroups; ++g) {
        grdMatrix->setExpanded(index_->groupIndex(g), index_->isOpen(g));
    }
}

void frmContacts::select(const QModelIndex& index) {
    // An invalid index leaves the current record as it was.
    if (!index.isValid()) {
        return;
    }
    record_->pick(index);
}

void frmContacts::contactChanged(qint64 contactId) {
    std::optional<ContactListing> contact;
    // On a failed read nothing is changed, not even the rows Delete took out.
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The contact list could not be brought up to date."), [&] {
                     Db db = workspace_.database().open();
                     contact = ContactStore(db).listing(contactId);
                 })) {
        return;
    }
    // This update comes from the user's own dialog, so rows hidden with Delete come back, as at a
    // rebuild.
    restoreRemovedRows();
    if (!contact) {
        index_->remove(contactId);
        return;
    }
    const QModelIndex row = index_->place(*contact);
    // A row that joins an open group is shown; the group keeps its state.
    grdMatrix->setExpanded(row.parent(), index_->isOpen(index_->groupOf(row)));
    select(row);
}

void frmContacts::followContacts(const QSet<qint64>& ids) {
    // With the list behind, or more than kRefillAbove ids, every contact is read again instead of
    // one by one.
    if (behind_ || ids.size() > SchoolChanges::kRefillAbove) {
        refill();
        return;
    }
    std::vector<std::pair<qint64, std::optional<ContactListing>>> contacts;
    // All listings are read before the list is touched; if the read fails the list stays as it was
    // and is marked behind.
    if (!FollowingReads::read([&] {
            Db db = workspace_.database().open();
            ContactStore store(db);
            for (const qint64 id : ids) {
                contacts.emplace_back(id, store.listing(id));
            }
        })) {
        behind_ = true;
        return;
    }
    for (const auto& [id, contact] : contacts) {
        if (!contact) {
            index_->remove(id);
            // The id leaves removedRows_ too, so no later restore or refill looks for it.
            std::erase(removedRows_, id);
            continue;
        }
        QModelIndex row;
        {
            // Taken out and put back: the contact the user is on stays theirs.
            const CurrentRecord::Change change(*record_);
            row = index_->place(*contact);
            // place hands back the row where the contact now stands, so a row that Delete hid is
            // hidden again there.
            if (std::find(removedRows_.begin(), removedRows_.end(), id) != removedRows_.end()) {
                grdMatrix->setRowHidden(row.row(), row.parent(), true);
            }
        }
        // The group the row stands in is set open or closed by its kept state, as after a fill.
        grdMatrix->setExpanded(row.parent(), index_->isOpen(index_->groupOf(row)));
    }
}

void frmContacts::refill() {
    std::vector<ContactListing> contacts;
    if (!FollowingReads::read([&] {
            Db db = workspace_.database().open();
            ContactStore(db).listings(
                [&contacts](const ContactListing& c) { contacts.push_back(c); });
        })) {
        behind_ = true;
        return;
    }
    // A full read succeeded, so the list has every change again.
    behind_ = false;
    grdMatrix->setUpdatesEnabled(false);
    index_->fill(contacts);
    applyGroupStates();
    // Unlike a rebuild after a contact dialog, this refill was not the user's: the rows Delete
    // took out stay out.
    std::erase_if(removedRows_, [this](qint64 id) {
        const QModelIndex row = index_->indexOf(id);
        if (!row.isValid()) {
            return true;
        }
        grdMatrix->setRowHidden(row.row(), row.parent(), true);
        return false;
    });
    grdMatrix->setUpdatesEnabled(true);
}

void frmContacts::contactDeleted(qint64 contactId) {
    restoreRemovedRows();
    index_->remove(contactId);
}

void frmContacts::restoreRemovedRows() {
    // The list is emptied first; contacts no longer listed are skipped.
    for (const qint64 id : std::exchange(removedRows_, {})) {
        const QModelIndex row = index_->indexOf(id);
        if (row.isValid()) {
            grdMatrix->setRowHidden(row.row(), row.parent(), false);
        }
    }
}

void frmContacts::toggle(int group) {
    // A negative group number does nothing.
    if (group < 0) {
        return;
    }
    const bool open = !index_->isOpen(group);
    index_->setOpen(group, open);
    grdMatrix->setExpanded(index_->groupIndex(group), open);
}

qint64 frmContacts::selectedContact() const {
    const QModelIndex current = record_->index();
    // -1 also for a group row, a contact inside a closed group, or a row hidden by Delete, so
    // buttons and keys never act on a row the user cannot see.
    if (!current.isValid() || index_->isGroup(current) ||
        !index_->isOpen(index_->groupOf(current)) ||
        grdMatrix->isRowHidden(current.row(), current.parent())) {
        return -1;
    }
    return index_->contactId(current);
}

void frmContacts::viewSelected() {
    const qint64 id = selectedContact();
    if (id > 0) {
        viewContact(id);
    }
}

void frmContacts::viewContact(qint64 contactId) {
    auto* details = new frmContactDetails(workspace_, this);
    // When LoadContact shows nothing, the dialog is deleted once control returns to the event
    // loop.
    if (!details->LoadContact(contactId)) {
        details->deleteLater();
    }
}

void frmContacts::addContact() {
    auto* details = new frmContactDetails(workspace_, this);
    details->LoadNew();
}

void frmContacts::removeSelectedRow() {
    const qint64 id = selectedContact();
    if (id <= 0) {
        return;
    }
    if (workspace_.services().messages.show(
            {QStringLiteral("Are you sure you want to delete this item?"),
             {},
             Messages::Icon::Question,
             Messages::Buttons::YesNo},
            this) != Messages::Answer::Yes) {
        return;
    }
    // Only the list shown loses the row: the contact stays stored, its group keeps the stored
    // count, and the row is back at the next rebuild (when a contact dialog closes).
    const QModelIndex row = index_->indexOf(id);
    // Nothing is hidden when the contact is no longer listed.
    if (!row.isValid()) {
        return;
    }
    grdMatrix->setRowHidden(row.row(), row.parent(), true);
    removedRows_.push_back(id);
    // If the current record was the row just hidden, the selection is cleared rather than left on
    // an unseen row.
    if (selectedContact() < 0) {
        record_->clear();
    }
}

bool frmContacts::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdMatrix->viewport()) {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            const QModelIndex cell = grdMatrix->indexAt(at);
            // Only left-button presses on a cell are handled; the rest go on to the view.
            if (!cell.isValid() || mouse->button() != Qt::LeftButton) {
                return false;
            }
            // Distance from the cell's left edge: a press at 5 pixels is on the icon, one at 100
            // pixels is not.
            const bool onIcon = at.x() - grdMatrix->visualRect(cell).left() < kIconZone;
            if (index_->isGroup(cell)) {
                // The press on the icon has toggled the group; the double click that follows
                // it is the same gesture.
                if (event->type() == QEvent::MouseButtonPress ? onIcon : !onIcon) {
                    toggle(cell.row());
                }
            } else if (event->type() == QEvent::MouseButtonDblClick) {
                // A double click on a contact row opens its dialog and goes no further.
                viewContact(index_->contactId(cell));
                return true;
            }
        }
        return false;
    }
    if (watched == grdMatrix && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = grdMatrix->currentIndex();
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                // Return, Enter and Space open or close a group; on a visible contact Return and
                // Enter open it, while Space goes on to the view.
                if (index_->isGroup(current)) {
                    toggle(current.row());
                    return true;
                }
                if (key->key() != Qt::Key_Space && selectedContact() > 0) {
                    viewSelected();
                    return true;
                }
                return false;
            case Qt::Key_Delete:
            case Qt::Key_Backspace:
                // Delete and Backspace are taken even when no contact is selected.
                removeSelectedRow();
                return true;
            default:
                return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}
