#pragma once

#include <QWidget>

class QTimer;

// The start-up screen. It closes on any click, any key, or after its time has passed, and then
// reports `closed` once.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(int milliseconds = 8000, QWidget* parent = nullptr);

    QTimer* timer() const { return Timer1; }

    // While the program asks something at start-up the splash stays: its time stops and clicks
    // and keys do not close it. release() lets the rest of its time run on.
    void hold();
    void release();
    bool isHeld() const { return held_ > 0; }

Q_SIGNALS:
    void closed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer* Timer1 = nullptr;
    bool reported_ = false;
    int held_ = 0;
    int remainingMs_ = 0;
};
