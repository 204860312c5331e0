/*
 * Shows one picture scaled into a window the user can resize. showPicture keeps the image and
 * writes its pixel size to the status bar, and both it and resizeEvent call fit. fit lays out the
 * status bar and the close button first, then converts the window size to twips, asks
 * PictureFit::enlarged where the picture goes, converts that rectangle back to pixels and scales
 * the image into the label.
 */
#include "sites/frmImageShow.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>

#include "imaging/PictureFit.h"
#include "shell/Workspace.h"

namespace {

// The close button stands this far above the window's bottom edge (1080 twips).
constexpr int kCloseAboveBottom = static_cast<int>(PictureFit::toPixels(1080));

}  // namespace

frmImageShow::frmImageShow(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmImageShow"));
    setWindowTitle(QStringLiteral(" Image"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav10.svg")));
    setMinimumSize(240, 200);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
    resize(sizeHint());
}

void frmImageShow::showPicture(const QImage& picture) {
    picture_ = picture;
    StatusBar1->showMessage(
        picture_.isNull()
            ? QString()
            : QStringLiteral("%1 x %2 pixels").arg(picture_.width()).arg(picture_.height()));
    fit();
}

void frmImageShow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fit();
}

void frmImageShow::fit() {
    const int barHeight = StatusBar1->sizeHint().height();
    StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);
    // The button keeps its natural height, is at least 90 pixels wide and is centred horizontally.
    const QSize button = cmdClose->sizeHint().expandedTo(QSize(90, 0));
    cmdClose->setGeometry((width() - button.width()) / 2, height() - kCloseAboveBottom,
                          button.width(), button.height());
    // The bar and button are still laid out when there is no picture; only the label is emptied
    // and hidden.
    if (picture_.isNull()) {
        Image1->clear();
        Image1->hide();
        return;
    }
    const QSizeF window(PictureFit::toTwips(width()), PictureFit::toTwips(height()));
    const QRectF placed = PictureFit::enlarged(QSizeF(picture_.size()), window);
    const QRect pixels(qRound(PictureFit::toPixels(placed.left())),
                       qRound(PictureFit::toPixels(placed.top())),
                       qRound(PictureFit::toPixels(placed.width())),
                       qRound(PictureFit::toPixels(placed.height())));
    // Rounding in a very small window can leave a zero-width or zero-height rectangle, and the
    // label is hidden rather than given a picture scaled to nothing.
    if (pixels.isEmpty()) {
        Image1->hide();
        return;
    }
    // The aspect ratio is ignored here because the rectangle from enlarged already fixes the
    // picture's shape.
    Image1->setPixmap(QPixmap::fromImage(
        picture_.scaled(pixels.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    Image1->setGeometry(pixels);
    Image1->show();
    // Keeps the close button drawn over the picture where the two overlap.
    cmdClose->raise();
}
