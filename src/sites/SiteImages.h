#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <vector>

#include "sites/SiteStore.h"

class ClickLabel;
class QLabel;
class QPushButton;
class Workspace;

// What the Images tab shows of a site when the site is opened, read with the rest of the site.
struct SitePictures {
    QByteArray map;
    QString mapFileName;
    std::vector<SitePhoto> photos;
    int opening = -1;  // the photo shown first; -1 without photos
    QByteArray photo;  // its bytes

    // Reads the map and the first photo to show (one picture each; no other photo is read).
    static SitePictures read(SiteStore& sites, const Site& site);
};

// The Images tab of the site window, "tabImages": the site's map and its photographs, one at a
// time. Pictures are stored first and shown once stored; the photo shown is the program-wide
// CurrentPhotoID. Both boxes are squares of one size, and a click on a picture enlarges it.
class SiteImages : public QWidget {
    Q_OBJECT
public:
    SiteImages(Workspace& workspace, QWidget* parent);

    void showSite(qint64 siteId, const SitePictures& pictures);

private:
    // The bytes as stored, shown fitted to their square; a picture that does not decode shows
    // as none. Each gives whether a picture is shown.
    bool showMap(const QByteArray& bytes);
    bool showPhoto(const QByteArray& bytes);
    void showPhotoCaption(int position, int count);
    void showPhotoAt(const std::vector<SitePhoto>& photos, int index, const QByteArray& bytes);
    // The site's photographs read again, showing the first that holds a picture.
    void showFirstPhoto();
    void stepPhoto(bool forward);
    void addImage();
    void saveImage();
    void deleteImage();
    void updateMap();
    void saveMap();
    void updateButtons();
    void showImageEnlarged(const QByteArray& bytes);

    Workspace& workspace_;
    qint64 siteId_ = -1;
    QString mapFileName_;
    QByteArray mapBytes_;
    QByteArray photoBytes_;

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
};
