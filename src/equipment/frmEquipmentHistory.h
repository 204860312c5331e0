#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class ReportList;
class Workspace;

// Everything that happened to one stock item: the trips it went on and its finished repairs,
// hires and lends, newest first.
class frmEquipmentHistory : public QWidget {
    Q_OBJECT
public:
    explicit frmEquipmentHistory(Workspace& workspace);

    // Fills the window for that item; every row of an item shown before goes.
    void popHistory(qint64 itemId);
    qint64 itemId() const { return itemId_; }

private:
    Workspace& workspace_;
    qint64 itemId_ = -1;
    QLabel* lblHeader = nullptr;
    ReportList* lstHistory = nullptr;
    QPushButton* cmdClose = nullptr;
};
