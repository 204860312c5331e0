#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class ReportList;
class Workspace;
class frmAddTripType;

// The trip types in the user's order: moved up and down, added, deleted, each with the trips
// that carry it. Every change is told to the open roster and dive-logging windows, which offer
// the types in their lists.
class frmTripTypes : public QWidget {
    Q_OBJECT
public:
    explicit frmTripTypes(Workspace& workspace);

    // Fills the types (keeping the selected place) and the selected type's trips again.
    void popTripTypes();

private:
    void fillTypes();
    void fillTrips();
    void updateMoveButtons();
    void moveSelected(bool up);
    void addType();
    void typeAdded(qint64 id);
    void deleteType();
    void showLog();
    void tellTripViews();
    qint64 selectedType() const;

    Workspace& workspace_;
    QPointer<frmAddTripType> addDialog_;

    ReportList* lstTripTypes = nullptr;
    QPushButton* cmdMoveUp = nullptr;
    QPushButton* cmdMoveDown = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdAdd = nullptr;
    ReportList* lstDives = nullptr;
    QPushButton* cmdShowLog = nullptr;
    QPushButton* cmdClose = nullptr;
};
