#pragma once

#include <QLabel>

// A label that reports a click of the left mouse button: the rating pictures and the picture
// boxes of the dive-site window. It takes the click itself, so a label on top of another reports
// it once.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr) : QLabel(parent) {}

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
