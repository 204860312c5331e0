#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "shell/HandOffs.h"
#include "sites/SiteStore.h"

class ClickLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class ReportList;
class SiteImages;
class Workspace;
class frmAddSite;
class frmDeleteSite;

// The dive-site catalogue, one site at a time: its description and ratings, its map and
// photographs, and the dives logged there. Sites are picked by country, area and name; they are
// added and deleted through two dialogs, after which the window shows its first site again.
// Other windows open it on a site through showSite (SiteHandOff).
class frmDiveSites : public QWidget, public SiteHandOff {
    Q_OBJECT
public:
    explicit frmDiveSites(Workspace& workspace);

    // The window's opening: the lists filled and the first site of the first country and area
    // shown, in front. With no site stored it asks for the first one, and closes itself when
    // none is added. A window that shows a site already is only brought to the front.
    void open();

    void showSite(qint64 siteId) override;

private:
    void buildDetails();
    void buildLogs();

    // The opening's work: lists from the first country down, and the first site shown.
    void fillFromStart();
    QStringList readCountries();
    void fillAreas();
    void fillSites();
    void countryPicked();
    void areaPicked();
    void selectFirstSite();
    void loadSite(qint64 siteId);
    void setUnits();

    void showDescription(const Site& site);
    void setOn(ClickLabel* image, bool on);
    void showRating(const std::array<ClickLabel*, 5>& images, const QVariant& value);
    void rate(const std::array<ClickLabel*, 5>& images, int k);
    static QVariant ratingOf(const std::array<ClickLabel*, 5>& images, const QVariant& stored);
    Site fromFields() const;
    void setEditing(bool editing);
    void save();

    void updateButtons();
    void showRoster();
    void showLog();

    void addSite(bool opening);
    void deleteSite();

    Workspace& workspace_;
    // The site shown; -1 before one is.
    qint64 siteId_ = -1;
    std::optional<Site> loaded_;
    Site shownAtLoad_;
    QPixmap onPicture_;
    QPixmap offPicture_;
    QPointer<frmAddSite> addDialog_;
    QPointer<frmDeleteSite> deleteDialog_;

    QComboBox* cmbSite = nullptr;
    QComboBox* cmbLocation = nullptr;
    QComboBox* cmbCountry = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
    QTabWidget* TabStrip1 = nullptr;
    QWidget* tabDetails = nullptr;
    SiteImages* tabImages = nullptr;
    QWidget* tabLogs = nullptr;

    QLabel* lblSite = nullptr;
    QCheckBox* chkEdit = nullptr;
    QLineEdit* txtGPS = nullptr;
    QLineEdit* txtMaxDepth = nullptr;
    QLineEdit* txtAveDepth = nullptr;
    QLineEdit* txtAveVis = nullptr;
    QLabel* lblMeasurement1 = nullptr;
    QLabel* lblMeasurement2 = nullptr;
    QLabel* lblMeasurement3 = nullptr;
    std::array<ClickLabel*, 5> imgDifficulty{};
    std::array<ClickLabel*, 5> imgCurrent{};
    QPlainTextEdit* txtComments = nullptr;
    QPushButton* cmdSave = nullptr;

    QLabel* lblDivesLogged = nullptr;
    ReportList* lstLogs = nullptr;
    QPushButton* cmdShowRoster = nullptr;
    QPushButton* cmdShowLog = nullptr;
};
