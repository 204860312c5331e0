#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class ReportList;
class Workspace;

// The equipment types: their names, the order they are shown in, and whether the printed trip
// equipment list leaves them out. Types are moved, hidden, added and deleted (with their items).
class frmEquipTypes : public QWidget {
    Q_OBJECT
public:
    explicit frmEquipTypes(Workspace& workspace);

    // Lists the types again, selecting the row above ("up"), below ("down") or at the place
    // selected before (empty), or the first row when that place is not there.
    void popEquipmentTypes(const QString& direction = {});

private:
    // Sets the arrows and the hide button for the selected type.
    void updateButtons();
    void move(bool up);
    void toggleHidden();
    void addType();
    void deleteType();
    // The equipment window reads its types again when it is in view; when hidden it does so
    // as it is shown.
    void typesChanged();
    qint64 selectedType() const;

    Workspace& workspace_;
    ReportList* lstEquipmentTypes = nullptr;
    QPushButton* cmdMoveUp = nullptr;
    QPushButton* cmdMoveDown = nullptr;
    QPushButton* cmdHide = nullptr;
    QPushButton* cmdDelete = nullptr;
    QLineEdit* cmdAddType = nullptr;
    QComboBox* cmdAddHidden = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdClose = nullptr;
};
