#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class Workspace;

// Adds a dive site under a country and an area, chosen from those of the stored sites or typed
// anew. It is accepted once the site is stored; a refused entry keeps the dialog open.
class frmAddSite : public QDialog {
    Q_OBJECT
public:
    frmAddSite(Workspace& workspace, QWidget* parent);

    // The site added; -1 until one is.
    qint64 addedId() const { return added_; }

private:
    void fillAreas(const QString& country);
    void add();

    Workspace& workspace_;
    qint64 added_ = -1;
    QComboBox* cmbCountry = nullptr;
    QComboBox* cmbLocation = nullptr;
    QLineEdit* txtSite = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
