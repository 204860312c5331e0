/*
 * Runs the Images tab of the site window: a map square and a photo square, each a frame holding a
 * picture label with a "No ... Stored" label at the same geometry. showSite takes pictures already
 * read with the site. After that, each button opens the database through the Workspace inside
 * attempt, given the messages service and a failure text; when attempt returns false the action
 * stops and nothing on screen changes. The photo on screen is tracked by the program state's
 * CurrentPhotoID, set only in showPhotoAt and addImage. mapBytes_ and photoBytes_ keep the bytes
 * shown, which enable the save buttons and feed the enlarged view.
 */
#include "sites/SiteImages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "imaging/PhotoFile.h"
#include "imaging/PictureFit.h"
#include "imaging/ReadImageDetails.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "sites/ClickLabel.h"
#include "sites/frmImageShow.h"
#include "store/Db.h"
#include "store/FileWriting.h"
#include "store/clsReadPath.h"
#include "widgets/PhotoFrame.h"

namespace {

// A description and its patterns joined by '|', the same form saveFilter builds.
const QString kPictureFilter = QStringLiteral("Image files (*.jpg, *.gif)|*.jpg;*.gif");

// The map and photo boxes: two squares of 3600 twips.
constexpr double kSquareTwips = 3600;
// Both squares, the fitting in placePicture and the centring all use this one pixel size.
const int kSquare = static_cast<int>(PictureFit::toPixels(kSquareTwips));

// The photo a site opens on: the first that holds a picture; when none does, the first row, so
// that it can still be deleted. -1 without photos.
int openingPhoto(const std::vector<SitePhoto>& photos) {
    // Photos whose hasBytes run false, true, true give 1; all false gives 0; an empty list gives
    // -1.
    for (size_t i = 0; i < photos.size(); ++i) {
        if (photos[i].hasBytes) {
            return static_cast<int>(i);
        }
    }
    return photos.empty() ? -1 : 0;
}

// -1 when the id is not in the list, as for a CurrentPhotoID of -1.
int positionOf(const std::vector<SitePhoto>& photos, qint64 id) {
    for (size_t i = 0; i < photos.size(); ++i) {
        if (photos[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The save dialog's filter for a picture saved under `extension`.
QString saveFilter(const QString& extension) {
    // No extension known: any file.
    if (extension.isEmpty()) {
        return QStringLiteral("Image files (*.*)|*.*");
    }
    // For "jpg" this gives "Image files (*.jpg )|*.jpg".
    return QStringLiteral("Image files (*.") + extension + QStringLiteral(" )|*.") + extension;
}

ClickLabel* pictureBox(QWidget* parent, const char* name) {
    auto* label = new ClickLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A square with a picture placed in it and a "No ... Stored" text in its middle.
void buildSquare(QWidget* parent, ClickLabel*& frame, const char* frameName, ClickLabel*& image,
                 const char* imageName, ClickLabel*& none, const char* noneName,
                 const char* noneText) {
    // The picture and the text are children of the frame at the full square; the text is created
    // later, so it lies on top and is hidden whenever a picture is shown.
    frame = pictureBox(parent, frameName);
    frame->setFixedSize(kSquare, kSquare);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QColor(0xE8, 0xEE, 0xF4));
    frame->setPalette(palette);
    image = pictureBox(frame, imageName);
    image->setGeometry(0, 0, kSquare, kSquare);
    none = pictureBox(frame, noneName);
    none->setText(QLatin1String(noneText));
    none->setGeometry(0, 0, kSquare, kSquare);
}

// Places a stored picture in its square: the header gives the size it is fitted by, and it is
// decoded at the size shown. False when the bytes are no picture.
bool placePicture(ClickLabel* image, const QByteArray& bytes) {
    // Cleared and reset to the full square first, so a failure leaves an empty label rather than
    // the previous picture.
    image->clear();
    image->setGeometry(0, 0, kSquare, kSquare);
    if (bytes.isEmpty()) {
        return false;
    }
    ReadImageDetails header;
    header.ReadImageBytes(bytes);
    // Only the header is read here, for the type and the size; an unrecognised type counts as no
    // picture.
    if (header.ImageType() == ReadImageDetails::NotRecognised) {
        return false;
    }
    const QSizeF twips(PictureFit::toTwips(header.Width()), PictureFit::toTwips(header.Height()));
    // The header's pixel size goes to twips, is fitted to the 3600-twip square, and comes back as
    // whole pixels.
    const QSizeF fitted = PictureFit::fitToSquare(twips, kSquareTwips);
    const QSize pixels(qRound(PictureFit::toPixels(fitted.width())),
                       qRound(PictureFit::toPixels(fitted.height())));
    // A fitted size that rounds to zero in either direction counts as no picture.
    if (pixels.isEmpty()) {
        return false;
    }
    // The decode aims at about the size needed; scaled then sets exactly `pixels`, ignoring aspect
    // because `pixels` already has the fitted shape.
    const QImage picture = PhotoFile::decodeToFit(bytes, pixels);
    if (picture.isNull()) {
        return false;
    }
    image->setPixmap(QPixmap::fromImage(
        picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // Centred on the middle of the square, so a picture narrower or lower than the square gets
    // equal margins on both sides.
    image->setGeometry(
        PictureFit::centredOn(QSizeF(pixels), QPointF(kSquare / 2.0, kSquare / 2.0)).toRect());
    return true;
}

// Writes a stored picture back, byte for byte, to a file the user names; says so when it
// cannot. The name offered is the one it was stored under, with the extension of the format the
// bytes are: pictures stored re-encoded by earlier versions (a PNG under "map.gif") are saved
// under the name that tells what they hold.
void saveStored(Services& services, QWidget* parent, const StoredPicture& stored,
                const QString& what) {
    clsReadPath path;
    path.setFullPath(stored.fileName);
    // The name part only, without its folder.
    QString name = path.File();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString current = dot >= 0 ? name.mid(dot + 1) : QString();
    const QString extension = PhotoFile::savingExtension(stored.bytes, current);
    // When savingExtension gives "png" for bytes stored as "map.gif", the name offered becomes
    // "map.png"; a name without a dot gets ".png" added. An empty name stays empty.
    if (!name.isEmpty() && extension != current) {
        name = (dot >= 0 ? name.left(dot) : name) + QLatin1Char('.') + extension;
    }
    // The dialog completes a name typed without an extension with this one before it asks
    // whether to replace a file.
    const QString target =
        services.files.saveFileName(parent, saveFilter(extension), QString(), name);
    // An empty name means the dialog was cancelled: nothing is written.
    if (target.isEmpty()) {
        return;
    }
    // The stored bytes go out unchanged; an empty error text means the file was written.
    const QString error = FileWriting::replace(target, stored.bytes);
    if (!error.isEmpty()) {
        services.messages.error(
            FileWriting::failure(QStringLiteral("The ") + what + QStringLiteral(" could not be saved"),
                                 target, error),
            {}, parent);
    }
}

}  // namespace

// Works on a store the caller has open, alongside the site's other reads; unlike showFirstPhoto,
// it opens no database itself.
SitePictures SitePictures::read(SiteStore& sites, const Site& site) {
    SitePictures p;
    // Without a map, no map query is made and `map` stays empty.
    if (site.hasMap) {
        p.map = sites.map(site.id).bytes;
    }
    p.mapFileName = site.mapfilename;
    p.photos = sites.photos(site.id);
    p.opening = openingPhoto(p.photos);
    // The opening row may hold no picture; then `photo` stays empty and the "No Image Stored" text
    // shows, while the row can still be deleted.
    if (p.opening >= 0 && p.photos[static_cast<size_t>(p.opening)].hasBytes) {
        p.photo = sites.photo(p.photos[static_cast<size_t>(p.opening)].id).bytes;
    }
    return p;
}

SiteImages::SiteImages(Workspace& workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("tabImages"));
    buildSquare(this, fraMap, "fraMap", imgMap, "imgMap", lblNoMap, "lblNoMap", "No Map Stored");
    buildSquare(this, fraPhoto, "fraPhoto", imgPhoto, "imgPhoto", lblNoImage, "lblNoImage",
                "No Image Stored");
    const auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdUpdateMap = button("Update Map", "cmdUpdateMap");
    cmdSaveMap = button("Save Map", "cmdSaveMap");
    Label13 = new QLabel(QStringLiteral("Photos:"), this);
    Label13->setObjectName(QStringLiteral("Label13"));
    cmdPrevImage = button("<", "cmdPrevImage");
    cmdPrevImage->setToolTip(QStringLiteral("Previous Image"));
    cmdNextImage = button(">", "cmdNextImage");
    cmdNextImage->setToolTip(QStringLiteral("Next Image"));
    for (QPushButton* b : {cmdPrevImage, cmdNextImage}) {
        b->setFixedWidth(32);
    }
    cmdAddImage = button("Add Image", "cmdAddImage");
    cmdSaveImage = button("Save Image", "cmdSaveImage");
    cmdDeleteImage = button("Delete Image", "cmdDeleteImage");

    auto* map = new QVBoxLayout;
    map->addWidget(new QLabel(QStringLiteral("Dive Site Map:"), this));
    map->addWidget(fraMap, 0, Qt::AlignHCenter);
    map->addWidget(new QLabel(QStringLiteral("Click on map to enlarge"), this), 0,
                   Qt::AlignHCenter);
    auto* mapButtons = new QHBoxLayout;
    mapButtons->addWidget(cmdUpdateMap);
    mapButtons->addWidget(cmdSaveMap);
    map->addLayout(mapButtons);
    map->addStretch();

    auto* photo = new QVBoxLayout;
    photo->addWidget(Label13);
    photo->addWidget(fraPhoto, 0, Qt::AlignHCenter);
    photo->addWidget(new QLabel(QStringLiteral("Click on image to enlarge"), this), 0,
                     Qt::AlignHCenter);
    auto* step = new QHBoxLayout;
    step->addWidget(cmdPrevImage);
    step->addWidget(new QLabel(QStringLiteral(" Previous Image"), this));
    step->addStretch();
    step->addWidget(new QLabel(QStringLiteral("Next Image "), this));
    step->addWidget(cmdNextImage);
    photo->addLayout(step);
    auto* photoButtons = new QHBoxLayout;
    photoButtons->addWidget(cmdAddImage);
    photoButtons->addWidget(cmdSaveImage);
    photoButtons->addWidget(cmdDeleteImage);
    photo->addLayout(photoButtons);
    photo->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(map, 1);
    layout->addSpacing(16);
    layout->addLayout(photo, 1);
    // No site yet: siteId_ is -1, so every button starts disabled.
    updateButtons();

    // All three labels of a square react, so a click on the picture, on the text or on the frame's
    // margin enlarges.
    for (ClickLabel* l : {fraMap, imgMap, lblNoMap}) {
        // mapBytes_ is read at click time; with no map shown it is empty and showImageEnlarged
        // does nothing.
        connect(l, &ClickLabel::clicked, this, [this] { showImageEnlarged(mapBytes_); });
    }
    for (ClickLabel* l : {fraPhoto, imgPhoto, lblNoImage}) {
        connect(l, &ClickLabel::clicked, this, [this] { showImageEnlarged(photoBytes_); });
    }
    connect(cmdUpdateMap, &QPushButton::clicked, this, &SiteImages::updateMap);
    connect(cmdSaveMap, &QPushButton::clicked, this, &SiteImages::saveMap);
    connect(cmdPrevImage, &QPushButton::clicked, this, [this] { stepPhoto(false); });
    connect(cmdNextImage, &QPushButton::clicked, this, [this] { stepPhoto(true); });
    connect(cmdAddImage, &QPushButton::clicked, this, &SiteImages::addImage);
    connect(cmdSaveImage, &QPushButton::clicked, this, &SiteImages::saveImage);
    connect(cmdDeleteImage, &QPushButton::clicked, this, &SiteImages::deleteImage);
}

void SiteImages::showSite(qint64 siteId, const SitePictures& pictures) {
    // siteId_ and the map's file name are set before showMap, whose updateButtons needs both to
    // enable the buttons for this site.
    siteId_ = siteId;
    mapFileName_ = pictures.mapFileName;
    showMap(pictures.map);
    showPhotoAt(pictures.photos, pictures.opening, pictures.photo);
}

bool SiteImages::showMap(const QByteArray& bytes) {
    const bool shown = placePicture(imgMap, bytes);
    // Only bytes that decoded are kept, so the Save Map button and the enlarged view see no map
    // when decoding failed.
    mapBytes_ = shown ? bytes : QByteArray();
    lblNoMap->setVisible(!shown);
    updateButtons();
    return shown;
}

bool SiteImages::showPhoto(const QByteArray& bytes) {
    const bool shown = placePicture(imgPhoto, bytes);
    photoBytes_ = shown ? bytes : QByteArray();
    lblNoImage->setVisible(!shown);
    updateButtons();
    return shown;
}

void SiteImages::showPhotoCaption(int position, int count) {
    // The second of five reads "Photos (2 of 5):"; with no photos, showPhotoAt passes 0 of 0.
    Label13->setText(QStringLiteral("Photos (") + QString::number(position) +
                     QStringLiteral(" of ") + QString::number(count) + QStringLiteral("):"));
}

void SiteImages::showPhotoAt(const std::vector<SitePhoto>& photos, int index,
                             const QByteArray& bytes) {
    // Set before showPhoto, because its updateButtons reads CurrentPhotoID to enable Delete Image.
    workspace_.state().CurrentPhotoID = index >= 0 ? photos[static_cast<size_t>(index)].id : -1;
    showPhoto(bytes);
    showPhotoCaption(index + 1, static_cast<int>(photos.size()));
}

void SiteImages::updateButtons() {
    const bool site = siteId_ >= 0;
    // Stepping and adding stay enabled for any site, even one without photos; stepPhoto copes with
    // an empty list.
    for (QPushButton* b : {cmdUpdateMap, cmdAddImage, cmdPrevImage, cmdNextImage}) {
        b->setEnabled(site);
    }
    // Save Map needs a map shown and a file name; Delete Image needs a current row, even one that
    // holds no picture.
    cmdSaveMap->setEnabled(site && !mapBytes_.isEmpty() && !mapFileName_.isEmpty());
    cmdSaveImage->setEnabled(site && !photoBytes_.isEmpty());
    cmdDeleteImage->setEnabled(site && workspace_.state().CurrentPhotoID >= 0);
}

void SiteImages::showFirstPhoto() {
    SitePictures read;
    const qint64 site = siteId_;
    // The same choice as SitePictures::read, made on a fresh read of the list, through its own
    // connection.
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The photos of the dive site could not be read from the database."),
                 [&] {
                     Db db = workspace_.database().open();
                     SiteStore sites(db);
                     read.photos = sites.photos(site);
                     read.opening = openingPhoto(read.photos);
                     if (read.opening >= 0 &&
                         read.photos[static_cast<size_t>(read.opening)].hasBytes) {
                         read.photo =
                             sites.photo(read.photos[static_cast<size_t>(read.opening)].id).bytes;
                     }
                 })) {
        return;
    }
    showPhotoAt(read.photos, read.opening, read.photo);
}

void SiteImages::stepPhoto(bool forward) {
    if (siteId_ < 0) {
        return;
    }
    // The current id is looked up in the list as read now; if it is no longer there, nothing
    // changes.
    const qint64 current = workspace_.state().CurrentPhotoID;
    const qint64 site = siteId_;
    std::vector<SitePhoto> photos;
    int to = -1;
    QByteArray photo;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The photos of the dive site could not be read from the database."),
                 [&] {
                     Db db = workspace_.database().open();
                     SiteStore sites(db);
                     photos = sites.photos(site);
                     const int at = positionOf(photos, current);
                     if (at < 0) {
                         return;
                     }
                     // Forward skips rows without a picture; backward looks only at the row just
                     // before, so a pictureless row there makes the step do nothing.
                     if (forward) {
                         // The next that holds a picture; no wrapping round to the first.
                         for (int i = at + 1; i < static_cast<int>(photos.size()); ++i) {
                             if (photos[static_cast<size_t>(i)].hasBytes) {
                                 to = i;
                                 break;
                             }
                         }
                     } else if (at > 0 && photos[static_cast<size_t>(at - 1)].hasBytes) {
                         to = at - 1;
                     }
                     if (to >= 0) {
                         photo = sites.photo(photos[static_cast<size_t>(to)].id).bytes;
                     }
                 })) {
        return;
    }
    // An empty list only updates the caption to 0 of 0.
    if (photos.empty()) {
        showPhotoCaption(0, 0);
        return;
    }
    // No row to move to: the picture and caption stay as they are.
    if (to >= 0) {
        showPhotoAt(photos, to, photo);
    }
}

void SiteImages::addImage() {
    if (siteId_ < 0) {
        return;
    }
    Services& services = workspace_.services();
    const QString file = services.files.openFileName(this, kPictureFilter);
    if (file.isEmpty()) {
        return;
    }
    const std::optional<PhotoFile::Picture> picture =
        PhotoFrame::readForStoring(services.messages, this, file);
    // Without a picture to store, the action stops and nothing is stored.
    if (!picture) {
        return;
    }
    const qint64 site = siteId_;
    qint64 id = -1;
    int before = 0;
    // Stored first, shown once it is stored: the picture on screen is the one in the database.
    if (!attempt(services.messages, this,
                 QStringLiteral("The photo could not be stored in the database."), [&] {
                     Db db = workspace_.database().open();
                     SiteStore sites(db);
                     // Counted on the same connection before the insert; the caption then shows
                     // the new photo as the last, 4 of 4 after three.
                     before = static_cast<int>(sites.photos(site).size());
                     id = sites.addPhoto(site, file, picture->bytes);
                 })) {
        return;
    }
    // The new row becomes current before showPhoto, so Delete Image is enabled for it.
    workspace_.state().CurrentPhotoID = id;
    showPhoto(picture->bytes);
    showPhotoCaption(before + 1, before + 1);
}

void SiteImages::deleteImage() {
    const qint64 photo = workspace_.state().CurrentPhotoID;
    if (siteId_ < 0 || photo < 0) {
        return;
    }
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The photo could not be deleted."), [&] {
                     Db db = workspace_.database().open();
                     SiteStore(db).deletePhoto(photo);
                 })) {
        return;
    }
    // Shows the first remaining photo with a picture, or 0 of 0 and no picture when none remain.
    showFirstPhoto();
}

void SiteImages::saveImage() {
    const qint64 photo = workspace_.state().CurrentPhotoID;
    if (siteId_ < 0 || photo < 0) {
        return;
    }
    StoredPicture stored;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The photo could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     // Read from the database rather than taken from photoBytes_, which also gives
                     // the file name stored with it.
                     stored = SiteStore(db).photo(photo);
                 })) {
        return;
    }
    // A row without a picture has nothing to save.
    if (!stored.bytes.isEmpty()) {
        saveStored(workspace_.services(), this, stored, QStringLiteral("photo"));
    }
}

void SiteImages::updateMap() {
    if (siteId_ < 0) {
        return;
    }
    Services& services = workspace_.services();
    const QString file = services.files.openFileName(this, kPictureFilter);
    if (file.isEmpty()) {
        return;
    }
    const std::optional<PhotoFile::Picture> picture =
        PhotoFrame::readForStoring(services.messages, this, file);
    if (!picture) {
        // The map stored before stays, and stays shown.
        return;
    }
    const qint64 site = siteId_;
    if (!attempt(services.messages, this,
                 QStringLiteral("The map could not be stored in the database."), [&] {
                     Db db = workspace_.database().open();
                     // Replaces both the map and its file name in one update.
                     SiteStore(db).storeMap(site, file, picture->bytes);
                 })) {
        return;
    }
    // Kept so that Save Map becomes enabled once showMap calls updateButtons.
    mapFileName_ = file;
    showMap(picture->bytes);
}

void SiteImages::saveMap() {
    if (siteId_ < 0) {
        return;
    }
    const qint64 site = siteId_;
    StoredPicture stored;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The map could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     stored = SiteStore(db).map(site);
                 })) {
        return;
    }
    // Both are needed, as in the rule for enabling Save Map.
    if (!stored.fileName.isEmpty() && !stored.bytes.isEmpty()) {
        saveStored(workspace_.services(), this, stored, QStringLiteral("map"));
    }
}

void SiteImages::showImageEnlarged(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return;
    }
    QImage picture;
    {
        // The busy cursor lasts only for the decode; the block ends before the window opens.
        BusyCursor busy;
        // Large enough for any screen, never a huge picture decoded whole.
        picture = PhotoFile::decodeToFit(bytes, QSize(2560, 2560));
    }
    if (picture.isNull()) {
        return;
    }
    // The decoded image, not the bytes, goes to the frmImageShow window that workspace_.show
    // returns.
    workspace_.show<frmImageShow>()->showPicture(picture);
}
