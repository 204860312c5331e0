#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class Workspace;

// Deletes a dive site after the user has chosen the site that takes over its trips. Accepted
// once the site is gone; the open roster and dive-logging windows then show their trip again.
class frmDeleteSite : public QDialog {
    Q_OBJECT
public:
    frmDeleteSite(Workspace& workspace, qint64 siteId, const QString& siteName, QWidget* parent);

private:
    void fillAreas();
    void fillSites();
    void remove();

    Workspace& workspace_;
    qint64 siteId_;
    QString siteName_;
    QComboBox* cmbCountry = nullptr;
    QComboBox* cmbLocation = nullptr;
    QComboBox* cmbSite = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
