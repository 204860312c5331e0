/*
 * Shows a stored photograph in a QLabel inside a fixed frame and checks picture files before they
 * are stored. show reads only the picture's header for its width and height, fits that size to the
 * frame in twips, turns the result back into pixels, decodes the bytes at that size and centres
 * the label in the frame. clear puts the "No Photo" text back over the whole frame. readForStoring
 * reads the file under a busy cursor and reports any refusal as an error or a warning.
 */
#include "widgets/PhotoFrame.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "imaging/PhotoFile.h"
#include "imaging/PictureFit.h"
#include "imaging/ReadImageDetails.h"
#include "platform/BusyCursor.h"
#include "platform/Messages.h"

namespace PhotoFrame {

// The frame's twips constants turned into whole pixels; clear and show both place the label within
// this size.
QSize size() {
    return {static_cast<int>(PictureFit::toPixels(PictureFit::kPhotoFrameWidth)),
            static_cast<int>(PictureFit::toPixels(PictureFit::kPhotoFrameHeight))};
}

void clear(QLabel* picture) {
    picture->clear();
    picture->setText(QStringLiteral("No Photo"));
    picture->setGeometry(QRect(QPoint(0, 0), size()));
}

void show(QLabel* picture, const QByteArray& bytes) {
    ReadImageDetails header;
    header.ReadImageBytes(bytes);
    if (header.ImageType() == ReadImageDetails::NotRecognised) {
        return;
    }
    // The header gives the size the picture is fitted by; the picture is decoded at that size.
    const QSizeF twips(PictureFit::toTwips(header.Width()), PictureFit::toTwips(header.Height()));
    const QSizeF fitted = PictureFit::fitToFrame(
        twips, QSizeF(PictureFit::kPhotoFrameWidth, PictureFit::kPhotoFrameHeight));
    const QSize pixels(qRound(PictureFit::toPixels(fitted.width())),
                       qRound(PictureFit::toPixels(fitted.height())));
    // A header whose size fits to less than one pixel in either direction shows nothing.
    if (pixels.isEmpty()) {
        return;
    }
    const QImage decoded = PhotoFile::decodeToFit(bytes, pixels);
    if (decoded.isNull()) {
        return;
    }
    picture->setText(QString());
    // The fitted size already keeps the picture's proportions, so the scaling may ignore aspect
    // ratio and only corrects what the decoder returned.
    picture->setPixmap(QPixmap::fromImage(
        decoded.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    const QSize frame = size();
    // The label takes the fitted size and is centred on the frame's middle, so a narrow picture
    // leaves equal margins left and right.
    const QRectF placed =
        PictureFit::centredOn(QSizeF(pixels), QPointF(frame.width() / 2.0, frame.height() / 2.0));
    picture->setGeometry(placed.toRect());
}

std::optional<PhotoFile::Picture> readForStoring(Messages& messages, QWidget* parent,
                                                 const QString& file) {
    PhotoFile::Picture picture;
    {
        // The busy cursor lives only for the read, so it is gone before any message box opens.
        BusyCursor busy;
        picture = PhotoFile::readForStoring(file);
    }
    if (picture.refusal.isEmpty()) {
        return picture;
    }
    // A refusal flagged as corrupt is shown as an error; every other refusal is shown as a
    // warning.
    if (picture.refusedAsCorrupt) {
        messages.error(picture.refusal, {}, parent);
    } else {
        messages.warning(picture.refusal, {}, parent);
    }
    return std::nullopt;
}

}  // namespace PhotoFrame
