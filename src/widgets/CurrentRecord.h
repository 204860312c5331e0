#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QAbstractItemView;

// The record the user sees in a list, known by its key (the record's id as a text), never by a
// row number. Every list of the program keeps its current record through one of these:
//
// - The current record stays current, and highlighted, through everything the program does to
//   the rows: a heading sort, a row changed, another row removed or inserted, and a refill that
//   still holds the record. Rows move; the record stays.
// - Only a user's action (mouse, keyboard: arrows, Home/End, Page Up/Down, typing a letter) or
//   a pick by the program changes the current record; a refresh never does. Giving the list the
//   focus picks nothing.
// - Every change of the current record, whoever made it, is announced once, by `changed`, after
//   the action that made it is over. The current record's own removal (a removed row, a refill
//   without it) is announced the same way: the list then has no current record.
// - A row that stands for no record (a separator between groups, a group heading) makes "no
//   record" current, for the mouse and the keyboard alike.
//
// The view's model must be handed over here (`attach`), so that this hears of every change of
// rows before the view does: a view moves its cursor to a neighbour when the current row goes,
// and that move must not count as the user's.
class CurrentRecord final : public QObject {
    Q_OBJECT
public:
    struct Keys {
        // The key of the record a row stands for; empty for a row that stands for none.
        std::function<QString(const QModelIndex&)> keyOf;
        // The row of a record, or an invalid index when it is not listed.
        std::function<QModelIndex(const QString&)> indexOf;
    };

    // Sets `model` on `view` and follows both from now on. Parented to the view.
    static CurrentRecord* attach(QAbstractItemView& view, QAbstractItemModel& model, Keys keys);

    // The current record's key; empty when there is none.
    QString key() const { return key_; }
    // Where the current record is shown now; invalid when there is none.
    QModelIndex index() const;

    // The program's picks; each is announced when it changes the current record.
    void pick(const QModelIndex& index);
    bool pickKey(const QString& key);
    void clear();

    // Brackets work whose steps must be announced as one: while any of these live, moves of the
    // view's cursor are not picks, and the record is announced once, when the last one ends, if
    // it differs from the one current when the first began.
    class Change {
    public:
        explicit Change(CurrentRecord& record);
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        CurrentRecord& record_;
    };

    // Brackets one event of the user (a press, a key): moves of the cursor during it are the
    // user's picks, announced when the event is over, so that the window never acts while the
    // view is still half-way through the event.
    class UserAction {
    public:
        explicit UserAction(CurrentRecord& record);
        ~UserAction();
        UserAction(const UserAction&) = delete;
        UserAction& operator=(const UserAction&) = delete;

    private:
        CurrentRecord& record_;
    };

    // Shows the current record highlighted in the view again, and brings it into sight.
    void reveal();

Q_SIGNALS:
    void changed();

private:
    CurrentRecord(QAbstractItemView& view, Keys keys);
    void begin(bool user);
    void end(bool user);
    void viewMoved(const QModelIndex& current);
    // Finds the record after a change of rows; at the end of the last change, forgets it when
    // it is gone (half-way it may only be out for a moment).
    void relocate(bool final);
    // Puts the view's cursor and highlight on the current record (or on nothing).
    void showInView(bool scroll);
    void announceIfChanged();

    QAbstractItemView& view_;
    Keys keys_;
    QString key_;
    QPersistentModelIndex at_;
    int changes_ = 0;
    int userActions_ = 0;
    bool showing_ = false;
    bool scrollAfter_ = false;
    QString keyBefore_;
};
