#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class Workspace;

// Edits a staff member's number at one agency (one staff_agencies row), modal over the staff
// window. It deletes itself when closed.
class frmStaffEditInstAgencyNo : public QDialog {
    Q_OBJECT
public:
    frmStaffEditInstAgencyNo(Workspace& workspace, qint64 staffAgencyId, QWidget* owner);

private:
    void save();

    Workspace& workspace_;
    qint64 staffAgencyId_;
    QLineEdit* txtAgencyNo = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
};
