#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Workspace;

// The school's emergency plan on four tabs: the dive-emergency organisation's numbers by area,
// the radio frequencies, the hyperbaric chambers and other emergency contacts. Each text is
// read-only until its lock box is cleared, and saved after a question.
class frmEmergency : public QWidget {
    Q_OBJECT
public:
    // Where the link below the area text leads: the organisation's own list of its numbers.
    static const QString kLatestDetailsAddress;

    explicit frmEmergency(Workspace& workspace);

private:
    // One tab's text box with its lock box and save button.
    struct Page {
        QWidget* panel = nullptr;
        QPlainTextEdit* text = nullptr;
        QCheckBox* locked = nullptr;
        QPushButton* save = nullptr;
        // The stored text and what the box showed right after reading it.
        QString stored;
        QString shown;
        bool found = false;
    };

    Page makePage(const char* panel, const char* text, const char* locked, const char* save);
    void fill();
    void showArea(int index);
    void showText(Page& page, const std::optional<QString>& text);
    void save(Page& page, const char* kind);
    void openLink();

    Workspace& workspace_;
    QTabWidget* TabStrip1 = nullptr;
    Page dan_;
    Page radio_;
    Page hyperbaric_;
    Page other_;
    QComboBox* cmbArea = nullptr;
    QLabel* lblLink = nullptr;
    QPushButton* cmdClose = nullptr;
};
