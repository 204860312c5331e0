#pragma once

#include <QSet>
#include <QWidget>
#include <vector>

class ContactIndex;
class CurrentRecord;
class QPushButton;
class QTreeView;
class Workspace;

// The school's address book as an alphabetical index: 27 groups that open and close, each
// listing its contacts with one telephone number. Contacts are viewed, added, edited and
// deleted in frmContactDetails.
class frmContacts : public QWidget {
    Q_OBJECT
public:
    explicit frmContacts(Workspace& workspace);
    QSize sizeHint() const override { return {360, 520}; }

    // Lists every contact again, keeping each group open or closed, and selects the row of
    // contact intID when it is listed (0 or -1: none).
    void pLoadInfo(qint64 intID);
    // One contact was added or changed: its row takes its place, and is selected. A contact no
    // longer stored leaves the list.
    void contactChanged(qint64 contactId);
    // One contact was deleted: its row leaves the list.
    void contactDeleted(qint64 contactId);
    // A contact dialog closed: the rows removed with Delete are listed again, as a rebuild
    // lists them (contactChanged and contactDeleted do this too).
    void restoreRemovedRows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggle(int group);
    void applyGroupStates();
    void select(const QModelIndex& index);
    void viewSelected();
    void viewContact(qint64 contactId);
    void addContact();
    // Delete or Backspace on a contact row: the row leaves the list shown, the contact stays.
    void removeSelectedRow();
    qint64 selectedContact() const;
    // Other desks' changes: the contacts named are read one by one, or all of them again when
    // there are many or the list is behind. The user's place and the rows Delete took out stay.
    void followContacts(const QSet<qint64>& ids);
    void refill();

    Workspace& workspace_;
    ContactIndex* index_ = nullptr;
    CurrentRecord* record_ = nullptr;
    // Contacts whose rows Delete took out of the list shown; they are still stored.
    std::vector<qint64> removedRows_;
    QTreeView* grdMatrix = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdClose = nullptr;
    // A read following the other desks failed: the list may miss a change.
    bool behind_ = false;
};
