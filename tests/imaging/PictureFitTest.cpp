/*
 * Tests PictureFit's geometry helpers, which work in twips at 15 per pixel. The helpers are the
 * frame constants and unit conversions, fitToFrame and fitToSquare for scaling a picture,
 * centredOn for placing a size, enlarged for laying a picture out in a window above a strip of
 * buttons, and backgroundMode for choosing between stretching and cutting. Results are doubles, so
 * sizes and rectangles are compared side by side within kTolerance. Each case is named through
 * SCOPED_TRACE, so a failure shows which one it was. Zero or negative sizes give empty results
 * throughout.
 */
#include "imaging/PictureFit.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using PictureFit::BackgroundMode;

constexpr double kTolerance = 1e-9;

// Each side is checked on its own, so a failure shows which side is off.
void expectSize(const QSizeF& actual, const QSizeF& expected) {
    EXPECT_NEAR(actual.width(), expected.width(), kTolerance);
    EXPECT_NEAR(actual.height(), expected.height(), kTolerance);
}

void expectRect(const QRectF& actual, const QRectF& expected) {
    EXPECT_NEAR(actual.left(), expected.left(), kTolerance);
    EXPECT_NEAR(actual.top(), expected.top(), kTolerance);
    EXPECT_NEAR(actual.width(), expected.width(), kTolerance);
    EXPECT_NEAR(actual.height(), expected.height(), kTolerance);
}

const QSizeF kPhotoFrame(PictureFit::kPhotoFrameWidth, PictureFit::kPhotoFrameHeight);
const QSizeF kPrintedFrame(PictureFit::kPrintedPhotoWidth, PictureFit::kPrintedPhotoHeight);

// The conversions divide and multiply by 15: 1815 / 15 = 121 and 145 * 15 = 2175, and 2610 goes to
// 174 and back, so the constexpr checks hold at compile time.
TEST(PictureFitConstants, FramesAndTwips) {
    EXPECT_EQ(kPhotoFrame, QSizeF(1815, 2175));
    EXPECT_EQ(kPrintedFrame, QSizeF(2178, 2610));
    EXPECT_EQ(PictureFit::kTwipsPerPixel, 15.0);
    static_assert(PictureFit::toPixels(1815) == 121);
    static_assert(PictureFit::toTwips(145) == 2175);
    static_assert(PictureFit::toTwips(PictureFit::toPixels(2610)) == 2610);
}

struct FrameCase {
    const char* name;
    QSizeF picture;
    QSizeF frame;
    QSizeF expected;
};

// A picture taller than wide scales to the frame height: 300 x 400 gives height 2175 and width
// 2175 * 300 / 400 = 1631.25. Any other picture scales to the frame width: 800 x 600 gives 1815 by
// 1815 * 600 / 800 = 1361.25. A square counts as not portrait.
TEST(PictureFitFrame, FitsByOrientation) {
    const FrameCase cases[] = {
        {"portrait takes the frame height", {300, 400}, kPhotoFrame, {1631.25, 2175}},
        {"square takes the frame width", {500, 500}, kPhotoFrame, {1815, 1815}},
        {"landscape takes the frame width", {800, 600}, kPhotoFrame, {1815, 1361.25}},
        {"tiny portrait grows", {3, 4}, kPhotoFrame, {1631.25, 2175}},
        {"huge landscape shrinks", {40000, 10000}, kPhotoFrame, {1815, 453.75}},
        // The rule does not check the other side against the frame.
        {"nearly square portrait overflows the width",
         {1000, 1001},
         kPhotoFrame,
         {2175.0 * 1000 / 1001, 2175}},
        {"printout portrait", {300, 400}, kPrintedFrame, {1957.5, 2610}},
        {"printout landscape", {400, 300}, kPrintedFrame, {2178, 1633.5}},
        {"printout square", {1, 1}, kPrintedFrame, {2178, 2178}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectSize(PictureFit::fitToFrame(c.picture, c.frame), c.expected);
    }
}

// Any side of the picture or frame that is not positive makes the whole result 0 x 0, not just the
// affected side.
TEST(PictureFitFrame, DegenerateSizesGiveEmpty) {
    const FrameCase cases[] = {
        {"zero width", {0, 400}, kPhotoFrame, {0, 0}},
        {"zero height", {400, 0}, kPhotoFrame, {0, 0}},
        {"negative width", {-300, 400}, kPhotoFrame, {0, 0}},
        {"negative height", {300, -400}, kPhotoFrame, {0, 0}},
        {"invalid picture", QSizeF(), kPhotoFrame, {0, 0}},
        {"empty frame", {300, 400}, {0, 0}, {0, 0}},
        {"negative frame", {300, 400}, {-1815, 2175}, {0, 0}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF fitted = PictureFit::fitToFrame(c.picture, c.frame);
        expectSize(fitted, c.expected);
        EXPECT_TRUE(fitted.isEmpty());
    }
}

struct SquareCase {
    const char* name;
    QSizeF picture;
    double side;
    QSizeF expected;
};

// The longer side becomes the box side and the other keeps the ratio: 10 x 1000 in 3000 gives 3000
// high and 3000 * 10 / 1000 = 30 wide.
TEST(PictureFitSquare, LongerSideTakesTheBox) {
    const SquareCase cases[] = {
        {"portrait fills the height, three quarters wide", {600, 800}, 2000, {1500, 2000}},
        {"landscape fills the width", {800, 600}, 2000, {2000, 1500}},
        {"square fills the box", {640, 640}, 2000, {2000, 2000}},
        {"panorama", {4000, 1000}, 3000, {3000, 750}},
        {"tall strip", {10, 1000}, 3000, {30, 3000}},
        {"zero width", {0, 800}, 2000, {0, 0}},
        {"zero height", {600, 0}, 2000, {0, 0}},
        {"negative size", {-600, -800}, 2000, {0, 0}},
        {"zero side", {600, 800}, 0, {0, 0}},
        {"negative side", {600, 800}, -2000, {0, 0}},
    };
    for (const SquareCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectSize(PictureFit::fitToSquare(c.picture, c.side), c.expected);
    }
}

// The top left is the centre less half the size: 500 - 100 / 2 = 450 and 300 - 50 / 2 = 275.
TEST(PictureFitCentre, CentreOfRectangleIsTheGivenPoint) {
    const struct {
        QSizeF size;
        QPointF centre;
        QRectF expected;
    } cases[] = {
        {{100, 50}, {500, 300}, {450, 275, 100, 50}},
        {{1500, 2000}, {1000, 1000}, {250, 0, 1500, 2000}},
        {{3, 5}, {0, 0}, {-1.5, -2.5, 3, 5}},
        {{0, 0}, {10, 20}, {10, 20, 0, 0}},
    };
    for (const auto& c : cases) {
        const QRectF rect = PictureFit::centredOn(c.size, c.centre);
        expectRect(rect, c.expected);
        EXPECT_NEAR(rect.center().x(), c.centre.x(), kTolerance);
        EXPECT_NEAR(rect.center().y(), c.centre.y(), kTolerance);
    }
}

struct EnlargedCase {
    const char* name;
    QSizeF picture;
    QSizeF window;
    QRectF expected;
};

// Traced for a landscape 800 x 600 in a 12000 x 9000 window: the usable height is 7500, and the
// width 12000 exceeds it, so the height becomes 7500 and the width 10000. The picture is centred
// across, so left = (12000 - 10000) / 2 = 1000, and top = (7500 - 7500) / 2 + 200 = 200. In a
// narrower window the width is set to the window width instead, and top = (7500 - height) / 2 +
// 200.
TEST(PictureFitEnlarged, PlacesPictureByWindowShape) {
    // Usable height is the window height less 1500; the picture sits 200 below its centre line.
    const EnlargedCase cases[] = {
        {"wide window, landscape: usable height",
         {800, 600},
         {12000, 9000},
         {1000, 200, 10000, 7500}},
        {"wide window, portrait: usable height",
         {600, 800},
         {12000, 9000},
         {3187.5, 200, 5625, 7500}},
        {"tall window, landscape: window width", {800, 600}, {6000, 9000}, {0, 1700, 6000, 4500}},
        // Not checked against the usable height: it runs above the centre line's offset.
        {"tall window, portrait: window width", {600, 800}, {6000, 9000}, {0, -50, 6000, 8000}},
        // Width equal to the usable height is not wider, so the width rule applies.
        {"width equals usable height", {800, 600}, {7500, 9000}, {0, 1137.5, 7500, 5625}},
        {"width one above usable height",
         {800, 600},
         {7501, 9000},
         {(7501 - 10000) / 2.0, 200, 10000, 7500}},
        {"square picture, square usable area", {100, 100}, {5000, 6500}, {0, 200, 5000, 5000}},
    };
    for (const EnlargedCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(PictureFit::enlarged(c.picture, c.window), c.expected);
    }
}

// A window height of 1500 or less leaves no usable height, so the result is empty even though the
// picture is valid.
TEST(PictureFitEnlarged, DegenerateSizesGiveEmptyRectangle) {
    const EnlargedCase cases[] = {
        {"no picture", {0, 0}, {12000, 9000}, {}},
        {"zero height picture", {800, 0}, {12000, 9000}, {}},
        {"negative picture", {-800, 600}, {12000, 9000}, {}},
        {"window no taller than the buttons", {800, 600}, {12000, 1500}, {}},
        {"window shorter than the buttons", {800, 600}, {12000, 1000}, {}},
        {"zero width window", {800, 600}, {0, 9000}, {}},
    };
    for (const EnlargedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(PictureFit::enlarged(c.picture, c.window).isEmpty());
    }
}

// The mode is Stretch only when the picture is strictly smaller than the window in both width and
// height. Equality on either side, or an empty window, gives Cut.
TEST(PictureFitBackground, StretchOnlyWhenSmallerBothWays) {
    const QSize window(800, 600);
    const struct {
        const char* name;
        QSize picture;
        QSize window;
        BackgroundMode expected;
    } cases[] = {
        {"smaller both ways", {799, 599}, window, BackgroundMode::Stretch},
        {"much smaller", {16, 16}, window, BackgroundMode::Stretch},
        {"equal width", {800, 599}, window, BackgroundMode::Cut},
        {"equal height", {799, 600}, window, BackgroundMode::Cut},
        {"equal both", {800, 600}, window, BackgroundMode::Cut},
        {"wider only", {1200, 100}, window, BackgroundMode::Cut},
        {"taller only", {100, 900}, window, BackgroundMode::Cut},
        {"larger both ways", {1024, 768}, window, BackgroundMode::Cut},
        {"empty window", {10, 10}, {0, 0}, BackgroundMode::Cut},
        {"empty picture in empty window", {0, 0}, {0, 0}, BackgroundMode::Cut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PictureFit::backgroundMode(c.picture, c.window), c.expected);
    }
}

}  // namespace
