#pragma once

#include <QImage>
#include <QMdiArea>

class ReadImageDetails;

// The main window's document area with its background picture. The picture is drawn once at its
// size from the top-left corner, never tiled; the rest of the area is filled with deep blue.
class MdiBackground : public QMdiArea {
    Q_OBJECT
public:
    explicit MdiBackground(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    // The background for an area of `areaPixels` in a main window of `windowPixels`: the picture
    // of `bgImagePath` when it is a recognised picture file, else the built-in one. A smaller
    // picture is stretched to the area; a picture as large or larger in either direction is
    // shown at its own size and cut off at the edges.
    static QImage compose(const QSize& areaPixels, const QSize& windowPixels,
                          const QString& bgImagePath);
    // The built-in 800 x 600 picture stretched to `size`.
    static QImage builtIn(const QSize& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
