#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Workspace;

// About the program: its name and version, and the way to the system information.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Workspace& workspace);

    // OK, Escape and the close box all close the window in the document area.
    void reject() override;

private:
    void showSystemInfo();

    QLabel* lblVersion = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    Workspace& workspace_;
    bool closing_ = false;
};
