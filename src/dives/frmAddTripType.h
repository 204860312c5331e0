#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class Workspace;

// Asks for the name of a new trip type and adds it at the end of the order. A refused name
// keeps the dialog open with the name; it is accepted once the type is stored.
class frmAddTripType : public QDialog {
    Q_OBJECT
public:
    frmAddTripType(Workspace& workspace, QWidget* parent);

    // The type added; -1 until one is.
    qint64 addedId() const { return added_; }

private:
    void add();

    Workspace& workspace_;
    qint64 added_ = -1;
    QLineEdit* txtTripType = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCancel = nullptr;
};
