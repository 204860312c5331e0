#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;
class QStatusBar;
class Workspace;

// A map or photograph of a dive site, enlarged in a window the user can size: the picture keeps
// its proportions and is fitted again whenever the window changes size.
class frmImageShow : public QWidget {
    Q_OBJECT
public:
    explicit frmImageShow(Workspace& workspace);

    void showPicture(const QImage& picture);
    QSize sizeHint() const override { return QSize(640, 560); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    Workspace& workspace_;
    QImage picture_;
    QLabel* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QPushButton* cmdClose = nullptr;
};
