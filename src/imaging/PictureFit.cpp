/*
 * Implements the sizing rules declared with these functions; each one works only on the sizes it
 * is given, keeps no state, and answers an empty size or rectangle when an input has no area, so a
 * caller can skip drawing.
 */
#include "imaging/PictureFit.h"

namespace PictureFit {

namespace {
// A zero, negative or NaN side fails, since every comparison with NaN is false.
bool hasArea(const QSizeF& size) {
    return size.width() > 0 && size.height() > 0;
}
}  // namespace

QSizeF fitToFrame(const QSizeF& picture, const QSizeF& frame) {
    if (!hasArea(picture) || !hasArea(frame)) {
        return QSizeF(0, 0);
    }
    const double w = picture.width();
    const double h = picture.height();
    // A 300 x 400 picture in the 1815 x 2175 record frame takes the height: 2175 x 1631.25; a
    // square picture goes to the width branch.
    if (w < h) {
        return QSizeF(frame.height() * w / h, frame.height());
    }
    return QSizeF(frame.width(), frame.width() * h / w);
}

QSizeF fitToSquare(const QSizeF& picture, double side) {
    if (!hasArea(picture) || side <= 0) {
        return QSizeF(0, 0);
    }
    const double w = picture.width();
    const double h = picture.height();
    // An 800 x 600 map with side 3000 becomes 3000 x 2250.
    if (h > w) {
        return QSizeF(side * w / h, side);
    }
    return QSizeF(side, side * h / w);
}

QRectF centredOn(const QSizeF& size, const QPointF& centre) {
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(),
                  size.height());
}

QRectF enlarged(const QSizeF& picture, const QSizeF& window) {
    const double usableWidth = window.width();
    const double usableHeight = window.height() - kEnlargedReservedHeight;
    if (!hasArea(picture) || usableWidth <= 0 || usableHeight <= 0) {
        return QRectF();
    }
    const double w = picture.width();
    const double h = picture.height();
    QSizeF shown;
    // Window 12000 x 9000 leaves 12000 x 7500; wider, so a 400 x 300 picture becomes 10000 x 7500,
    // left (12000 - 10000) / 2 = 1000, top 0 + 200 = 200.
    if (usableWidth > usableHeight) {
        shown = QSizeF(usableHeight * w / h, usableHeight);
    } else {
        shown = QSizeF(usableWidth, usableWidth * h / w);
    }
    const double left = (usableWidth - shown.width()) / 2;
    const double top = (usableHeight - shown.height()) / 2 + kEnlargedTopOffset;
    return QRectF(QPointF(left, top), shown);
}

BackgroundMode backgroundMode(const QSize& picturePixels, const QSize& windowPixels) {
    // Both comparisons are strict: a picture exactly as wide or as high as the window is cut, not
    // stretched.
    if (picturePixels.width() < windowPixels.width() &&
        picturePixels.height() < windowPixels.height()) {
        return BackgroundMode::Stretch;
    }
    return BackgroundMode::Cut;
}

}  // namespace PictureFit
