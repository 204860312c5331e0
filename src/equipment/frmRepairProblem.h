#pragma once

#include <QDialog>
#include <functional>

class QPlainTextEdit;
class QPushButton;

// Sends an item for repair with a description of its fault. Modal; Save and Cancel only hide
// it, and each opening shows the prompt text again.
class frmRepairProblem : public QDialog {
    Q_OBJECT
public:
    // Gives true when the repair was stored; the dialog then hides, else it stays open.
    using Save = std::function<bool(qint64 item, const QString& problem)>;

    explicit frmRepairProblem(QWidget* parent);
    void ask(qint64 item, Save save);

private:
    void saveClicked();

    qint64 item_ = -1;
    Save save_;
    QPlainTextEdit* txtProblem = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
};
