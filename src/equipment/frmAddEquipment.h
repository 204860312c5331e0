#pragma once

#include <QDate>
#include <QDialog>
#include <functional>

#include "equipment/DateSteps.h"
#include "equipment/EquipmentStore.h"

class Messages;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Adds a batch of items (1 to 50) of one type, with a model, shop IDs counted up from a first
// one and an optional service day. Modal; Add and Cancel only hide it, and the first shop ID
// and the quantity stay for the next time.
class frmAddEquipment : public QDialog {
    Q_OBJECT
public:
    // Gives true when the items were stored; the dialog then hides, else it stays open.
    using Add = std::function<bool(const NewItems& items)>;

    frmAddEquipment(QWidget* parent, Messages& messages);
    // Shows the dialog for adding items of that type, the picker on `today`.
    void ask(qint64 typeId, const QString& typeName, const QDate& today, Add add);

private:
    void addClicked();

    Messages& messages_;
    qint64 typeId_ = -1;
    Add add_;
    QLineEdit* txtType = nullptr;
    QLineEdit* txtModel = nullptr;
    QCheckBox* chkUseServiceDate = nullptr;
    DateSteps service_;
    QLineEdit* txtInitID = nullptr;
    QLineEdit* txtQuantity = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCancel = nullptr;
};
