/*
 * Builds and paints the background of the main window's document area. compose and builtIn are
 * static and only produce images. compose prefers the picture file it is given and falls back to
 * the built-in vector picture, so it always returns an image at least 1 x 1. setPicture stores the
 * chosen image and schedules a repaint of the viewport, and paintEvent then draws it once from the
 * top-left corner over a deep-blue fill.
 */
#include "shell/MdiBackground.h"

#include <QPainter>
#include <QSvgRenderer>

#include "imaging/PictureFit.h"
#include "imaging/ReadImageDetails.h"
#include "shell/Resources.h"

namespace {
const QColor kDeepBlue(0x0B, 0x2A, 0x4A);
}  // namespace

MdiBackground::MdiBackground(QWidget* parent) : QMdiArea(parent) {
    setBackground(kDeepBlue);
}

void MdiBackground::setPicture(const QImage& picture) {
    picture_ = picture;
    viewport()->update();
}

void MdiBackground::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    // The fill comes first, so any part of the viewport that the stored picture does not cover
    // stays deep blue.
    painter.fillRect(viewport()->rect(), kDeepBlue);
    if (!picture_.isNull()) {
        painter.drawImage(QPoint(0, 0), picture_);
    }
    Q_UNUSED(event);
}

QImage MdiBackground::builtIn(const QSize& size) {
    loadResources();
    // expandedTo keeps a zero or negative size from producing a null image; for example, 0 x 0
    // becomes 1 x 1.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(kDeepBlue);
    QSvgRenderer renderer(QStringLiteral(":/pictures/background.svg"));
    if (renderer.isValid()) {
        // Ignoring the aspect ratio makes the vector picture fill the whole image exactly, however
        // the area's proportions differ from its own.
        renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    }
    return image;
}

QImage MdiBackground::compose(const QSize& areaPixels, const QSize& windowPixels,
                              const QString& bgImagePath) {
    const QSize area = areaPixels.expandedTo(QSize(1, 1));
    if (!bgImagePath.isEmpty()) {
        ReadImageDetails header;
        header.ReadImageInfo(bgImagePath);
        QImage picture;
        // Both the header read and the full load must succeed; otherwise control falls through to
        // the built-in picture.
        if (header.ImageType() != ReadImageDetails::NotRecognised && picture.load(bgImagePath)) {
            // PictureFit compares the picture with the whole main window's size, not with the area
            // it will fill.
            if (PictureFit::backgroundMode(picture.size(), windowPixels) ==
                PictureFit::BackgroundMode::Stretch) {
                return picture.scaled(area, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
            }
            // In the other mode the picture is drawn at its own size onto an area-sized image, so
            // whatever lies beyond the area is cut off and any uncovered part stays deep blue.
            QImage cut(area, QImage::Format_RGB32);
            cut.fill(kDeepBlue);
            QPainter painter(&cut);
            painter.drawImage(QPoint(0, 0), picture);
            return cut;
        }
    }
    return builtIn(area);
}
