#pragma once

#include <QWidget>
#include <optional>

#include "equipment/DateSteps.h"
#include "equipment/EquipmentStore.h"

class QCheckBox;
class QLabel;
class QPushButton;
class Workspace;

// Sets or clears the next service day of one item. A window of its own beside the equipment
// window, which stays usable meanwhile; Save writes to the item it was opened for, whatever
// the equipment window has done since. Save and Cancel only hide it; the tick box keeps its
// state between uses.
class frmEquipmentServiceDate : public QWidget {
    Q_OBJECT
public:
    explicit frmEquipmentServiceDate(Workspace& workspace);

    // Shows the item's service day (today when it has none) for changing.
    void editItem(qint64 itemId);
    qint64 item() const { return item_; }

private:
    void save();
    void hideWindow();

    Workspace& workspace_;
    qint64 item_ = -1;
    // The item as read when the window was opened for it (or as stored when a save met another
    // desk's change), which Save compares with.
    std::optional<StockItem> read_;
    QLabel* lblItem = nullptr;
    QCheckBox* chkUseServiceDate = nullptr;
    DateSteps service_;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
};
