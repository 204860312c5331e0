#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// How pictures are sized and placed wherever the program shows one: the customer and staff
// records, the customer printout, the dive-site window, the enlarged-picture window and the main
// window background. Lengths are in twips unless said otherwise.
namespace PictureFit {

// The photo frame on the customer and staff records, and the larger one on the customer printout.
constexpr double kPhotoFrameWidth = 1815;
constexpr double kPhotoFrameHeight = 2175;
constexpr double kPrintedPhotoWidth = 2178;
constexpr double kPrintedPhotoHeight = 2610;

// Screen pictures are laid out at 15 twips to the pixel.
constexpr double kTwipsPerPixel = 15.0;
constexpr double toPixels(double twips) {
    return twips / kTwipsPerPixel;
}
constexpr double toTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}

// A portrait picture (narrower than high) takes the frame's height, anything else the frame's
// width, the other side in proportion. The rule does not check the other side against the frame:
// a nearly square portrait comes out wider than the frame. A picture or frame without a positive
// width and height gives an empty (0 x 0) size.
QSizeF fitToFrame(const QSizeF& picture, const QSizeF& frame);

// The dive-site map and photos: the longer side becomes `side`, the other in proportion; a square
// picture becomes side x side. Degenerate sizes, or a side that is not positive, give 0 x 0.
QSizeF fitToSquare(const QSizeF& picture, double side);

// A rectangle of `size` whose centre is `centre`.
QRectF centredOn(const QSizeF& size, const QPointF& centre);

// The enlarged-picture window keeps 1500 twips of its height for its buttons. When the window is
// wider than the remaining height the picture takes that height, otherwise the window's width,
// the other side in proportion either way; neither result is checked against the other side. The
// picture is centred across the window and within the remaining height, 200 twips down. Gives the
// picture's rectangle; an empty rectangle when the picture or the remaining area is empty.
QRectF enlarged(const QSizeF& picture, const QSizeF& window);
constexpr double kEnlargedReservedHeight = 1500;
constexpr double kEnlargedTopOffset = 200;

// The main window background, sizes in pixels: a picture smaller than the window both ways is
// stretched over it; otherwise it is drawn at its own size from the top-left corner and cut off
// at the edges.
enum class BackgroundMode { Stretch, Cut };
BackgroundMode backgroundMode(const QSize& picturePixels, const QSize& windowPixels);

}  // namespace PictureFit
