#pragma once

#include <QSet>
#include <QWidget>
#include <optional>

#include "equipment/EquipmentStore.h"
#include "platform/FollowingReads.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ReportList;
class Workspace;
class frmAddEquipment;
class frmHireOut;
class frmLendOut;
class frmRepairProblem;

// The equipment inventory: the items of one type with their state, five counters, and the
// actions on the selected item (shop ID, hire, lend, repair and their returns, service day,
// delete, history) and on the type (adding items). "Close" only hides it; whenever it is shown
// again, and whenever the types change, it reads its types again, keeping the chosen one while
// it exists.
class frmEquipment : public QWidget {
    Q_OBJECT
public:
    explicit frmEquipment(Workspace& workspace);

    // Reads the types again into the type list, keeping the chosen type while it exists (its
    // list stays as it is); otherwise the first type is chosen and its items listed.
    void fillEquipmentTypes();
    // Lists the chosen type's items. The item current before stays current while it is listed;
    // otherwise the row at `position` (from 0; past the end the last row) becomes current.
    void popEquipmentList(int position);
    // Shows the selected item's state: shop ID, button captions and enabling, comment, and the
    // type's counters.
    void showItemStatus();
    // Brings one item's row up to date after a change elsewhere (its service day), keeping the
    // current item, and shows the state again.
    void refreshItem(qint64 itemId);
    // Stock items written at another desk (`all`: the types and the whole list may have
    // changed).
    void followOtherDesks(const QSet<qint64>& items, bool all);

    // The chosen type; -1 when there is none.
    qint64 typeId() const { return typeId_; }
    // The item the list has current; -1 when there is none.
    qint64 selectedItem() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void typeChosen(int index);
    // Puts the rows of these items in their places in the list, or takes them out when they
    // are no longer listed, then shows the state. The current item stays current wherever its
    // row went; when it left the list, the row now at `position` becomes current. `Always`
    // makes the row at `position` current whatever was current before (after adding items).
    enum class Pick { KeepCurrent, Always };
    void placeItems(const std::vector<qint64>& ids, int position, Pick pick = Pick::KeepCurrent);
    void setLooks(int row);
    void updateModelColumn();
    int selectedPosition() const;

    void editShopId();
    void hireClicked();
    void lendClicked();
    void repairClicked();
    void serviceDateClicked();
    void deleteClicked();
    void addClicked();
    void historyClicked();
    void hideWindow();
    // Takes the item back from a hire, lend or repair.
    void takeBack(Outing outing);
    // Tells the user why an action on an item was refused; false when it was not refused.
    bool refused(EquipmentStore::Outcome outcome);

    bool hire(qint64 item, const QString& heldBy, int days, bool lend);
    bool repair(qint64 item, const QString& problem);
    bool addItems(const NewItems& items);

    Workspace& workspace_;
    qint64 typeId_ = -1;
    // The state the buttons were set for, as read for the selected item.
    std::optional<StockItem> shown_;

    QComboBox* cmbType = nullptr;
    QLineEdit* txtInStock = nullptr;
    QLineEdit* txtAvailable = nullptr;
    QLineEdit* txtNoRepair = nullptr;
    QLineEdit* txtNoHire = nullptr;
    QLineEdit* txtNoLend = nullptr;
    ReportList* lstEquipment = nullptr;
    QLineEdit* txtShopID = nullptr;
    QPushButton* cmdEditShopID = nullptr;
    QPushButton* cmdRepair = nullptr;
    QPushButton* cmdLend = nullptr;
    QPushButton* cmdHireOut = nullptr;
    QPushButton* cmdChangeService = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdHistory = nullptr;
    QPlainTextEdit* txtComment = nullptr;
    QPushButton* cmdClose = nullptr;

    frmAddEquipment* addDialog_ = nullptr;
    frmHireOut* hireDialog_ = nullptr;
    frmLendOut* lendDialog_ = nullptr;
    frmRepairProblem* repairDialog_ = nullptr;

    // Reads made to follow the other desks say nothing when they fail (FollowingReads); the
    // window is then behind and reads itself whole at the next change it hears.
    Messages& say();
    FollowingReads::Follower following_;
};
