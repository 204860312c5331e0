#pragma once

#include <QByteArray>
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
    // none is added.
    void open();

    void showSite(qint64 siteId) override;

private:
    void buildDetails();
    void buildImages();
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
    void showRating(const std::array<ClickLabel*, 5>& images, const QVariant& value);
    void rate(const std::array<ClickLabel*, 5>& images, int k);
    static QVariant ratingOf(const std::array<ClickLabel*, 5>& images, const QVariant& stored);
    Site fromFields() const;
    void setEditing(bool editing);
    void save();

    // Pictures: the bytes as stored, shown fitted to their square; a picture that does not
    // decode shows as none. Each gives whether a picture is shown.
    bool showMap(const QByteArray& bytes);
    bool showPhoto(const QByteArray& bytes);
    void showPhotoCaption(int position, int count);
    // The site's photographs read again, showing the first that holds a picture.
    void showFirstPhoto();
    void stepPhoto(bool forward);
    void addImage();
    void saveImage();
    void deleteImage();
    void updateMap();
    void saveMap();
    void updatePictureButtons();
    void showImageEnlarged(const QByteArray& bytes);

    void showRoster();
    void showLog();

    void addSite(bool opening);
    void deleteSite();

    Workspace& workspace_;
    // The site shown; -1 before one is.
    qint64 siteId_ = -1;
    std::optional<Site> loaded_;
    Site shownAtLoad_;
    QByteArray mapBytes_;
    QByteArray photoBytes_;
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
    QWidget* tabImages = nullptr;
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

    ClickLabel* fraMap = nullptr;
    ClickLabel* imgMap = nullptr;
    ClickLabel* lblNoMap = nullptr;
    QPushButton* cmdUpdateMap = nullptr;
    QPushButton* cmdSaveMap = nullptr;
    ClickLabel* fraPhoto = nullptr;
    ClickLabel* imgPhoto = nullptr;
    ClickLabel* lblNoImage = nullptr;
    QLabel* Label13 = nullptr;
    QPushButton* cmdPrevImage = nullptr;
    QPushButton* cmdNextImage = nullptr;
    QPushButton* cmdAddImage = nullptr;
    QPushButton* cmdSaveImage = nullptr;
    QPushButton* cmdDeleteImage = nullptr;

    QLabel* lblDivesLogged = nullptr;
    ReportList* lstLogs = nullptr;
    QPushButton* cmdShowRoster = nullptr;
    QPushButton* cmdShowLog = nullptr;
};
