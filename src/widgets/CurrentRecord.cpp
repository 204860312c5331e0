#include "widgets/CurrentRecord.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>

CurrentRecord::CurrentRecord(QAbstractItemView& view, Keys keys)
    : QObject(&view), view_(view), keys_(std::move(keys)) {}

CurrentRecord* CurrentRecord::attach(QAbstractItemView& view, QAbstractItemModel& model,
                                     Keys keys) {
    auto* record = new CurrentRecord(view, std::move(keys));
    // Heard before the view hears them: a view that moves its cursor while rows go or come
    // then moves it inside the bracket, where a move is no pick.
    const auto begin = [record] { record->begin(false); };
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, record, begin);
    connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, record, begin);
    connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, record, begin);
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, record, begin);
    connect(&model, &QAbstractItemModel::rowsAboutToBeMoved, record, begin);
    view.setModel(&model);
    // Heard after the view: it has settled by then.
    const auto end = [record] { record->end(false); };
    connect(&model, &QAbstractItemModel::modelReset, record, end);
    connect(&model, &QAbstractItemModel::layoutChanged, record, end);
    connect(&model, &QAbstractItemModel::rowsInserted, record, end);
    connect(&model, &QAbstractItemModel::rowsRemoved, record, end);
    connect(&model, &QAbstractItemModel::rowsMoved, record, end);
    connect(view.selectionModel(), &QItemSelectionModel::currentChanged, record,
            [record](const QModelIndex& current) { record->viewMoved(current); });
    return record;
}

QModelIndex CurrentRecord::index() const {
    return key_.isEmpty() ? QModelIndex() : QModelIndex(at_);
}

void CurrentRecord::pick(const QModelIndex& index) {
    const Change change(*this);
    key_ = index.isValid() ? keys_.keyOf(index) : QString();
    at_ = key_.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(index);
    scrollAfter_ = true;
}

bool CurrentRecord::pickKey(const QString& key) {
    const QModelIndex at = key.isEmpty() ? QModelIndex() : keys_.indexOf(key);
    if (!at.isValid()) {
        return false;
    }
    pick(at);
    return true;
}

void CurrentRecord::clear() {
    const Change change(*this);
    key_.clear();
    at_ = QPersistentModelIndex();
}

void CurrentRecord::reveal() {
    relocate(false);
    showInView(false);
    // Brought into sight when the view next lays itself out to paint: scrolling now would lay
    // out every row at once, only for the paint to do it again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QModelIndex at = index();
            if (at.isValid()) {
                view_.scrollTo(at);
            }
        },
        Qt::QueuedConnection);
}

CurrentRecord::Change::Change(CurrentRecord& record) : record_(record) {
    record_.begin(false);
}

CurrentRecord::Change::~Change() {
    record_.end(false);
}

CurrentRecord::UserAction::UserAction(CurrentRecord& record) : record_(record) {
    record_.begin(true);
}

CurrentRecord::UserAction::~UserAction() {
    record_.end(true);
}

void CurrentRecord::begin(bool user) {
    if (changes_ == 0 && userActions_ == 0) {
        keyBefore_ = key_;
    }
    if (user) {
        ++userActions_;
    } else {
        ++changes_;
    }
}

void CurrentRecord::end(bool user) {
    if (user) {
        --userActions_;
    } else {
        --changes_;
    }
    if (changes_ > 0 || userActions_ > 0) {
        // Half-way: a row that left may come back (a changed row is taken out and put back).
        relocate(false);
        return;
    }
    relocate(true);
    showInView(scrollAfter_);
    scrollAfter_ = false;
    announceIfChanged();
}

void CurrentRecord::viewMoved(const QModelIndex& current) {
    if (showing_ || changes_ > 0) {
        // The view following the record, or moving its cursor while rows change: no pick.
        return;
    }
    const QString key = current.isValid() ? keys_.keyOf(current) : QString();
    at_ = key.isEmpty() ? QPersistentModelIndex() : QPersistentModelIndex(current);
    if (key == key_) {
        return;
    }
    key_ = key;
    if (userActions_ == 0) {
        // A move made outside any event bracketed here (a plain view's own handling).
        Q_EMIT changed();
    }
}

void CurrentRecord::relocate(bool final) {
    if (key_.isEmpty()) {
        at_ = QPersistentModelIndex();
        return;
    }
    if (at_.isValid() && keys_.keyOf(at_) == key_) {
        return;
    }
    at_ = QPersistentModelIndex(keys_.indexOf(key_));
    if (!at_.isValid() && final) {
        key_.clear();
    }
}

void CurrentRecord::showInView(bool scroll) {
    QItemSelectionModel* selection = view_.selectionModel();
    if (!selection) {
        return;
    }
    const QScopedValueRollback<bool> guard(showing_, true);
    const QItemSelectionModel::SelectionFlags whole =
        QItemSelectionModel::ClearAndSelect |
        (view_.selectionBehavior() == QAbstractItemView::SelectRows
             ? QItemSelectionModel::Rows
             : QItemSelectionModel::NoUpdate);
    const QModelIndex cursor = selection->currentIndex();
    if (key_.isEmpty() || !at_.isValid()) {
        if (selection->hasSelection()) {
            selection->clearSelection();
        }
        // The cursor may stay on a row that is no record (the keyboard goes on from there), but
        // never on a record that is not current.
        if (cursor.isValid() && !keys_.keyOf(cursor).isEmpty()) {
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
        return;
    }
    QModelIndex target = at_;
    if (cursor.isValid() && cursor.row() == target.row() && cursor.parent() == target.parent()) {
        target = cursor;  // the column the user is in stays
    } else if (cursor.isValid() && cursor.parent() == target.parent()) {
        target = target.siblingAtColumn(cursor.column());
    }
    if (cursor != target) {
        selection->setCurrentIndex(target, whole);
    } else if (!selection->isSelected(target) || selection->selection().size() != 1) {
        selection->select(target, whole);
    }
    if (scroll) {
        view_.scrollTo(target);
    }
}

void CurrentRecord::announceIfChanged() {
    if (key_ != keyBefore_) {
        keyBefore_ = key_;
        Q_EMIT changed();
    }
}
