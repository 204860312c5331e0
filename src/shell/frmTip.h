#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class Settings;

// The tip of the day: one hint at random from the tip file beside the program.
class frmTip : public QDialog {
    Q_OBJECT
public:
    // `random` gives fractions from 0 up to 1; by default a generator seeded from the clock.
    frmTip(Settings& settings, const QString& programFolder, QWidget* parent = nullptr,
           std::function<double()> random = {});

    // Reads one tip per line; false when there is no such file.
    bool loadTips(const QString& fileName);
    void showNextTip();

    const QStringList& tips() const { return tips_; }
    // The number of the tip shown, from 1; 0 when none.
    int currentTip() const { return currentTip_; }

private:
    QLabel* lblTipText = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdNextTip = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;

    Settings& settings_;
    std::function<double()> random_;
    QStringList tips_;
    int currentTip_ = 0;
};
