#pragma once

#include <QDialog>
#include <functional>

class Messages;
class QLabel;
class QLineEdit;
class QPushButton;

// The hire and lend dialogs: who takes the item and for how many days. Modal; Save and Cancel
// only hide it, so that its boxes keep what was typed for the next time.
class OutingDialog : public QDialog {
    Q_OBJECT
public:
    // Gives true when the outing was stored; the dialog then hides, else it stays open.
    using Save = std::function<bool(qint64 item, const QString& heldBy, int days)>;

    // Shows the dialog for that item; Save hands what was typed to `save`.
    void ask(qint64 item, Save save);
    qint64 item() const { return item_; }

protected:
    OutingDialog(QWidget* parent, Messages& messages, const char* name, const QString& caption,
                 const char* nameBox, const QString& nameLabel);

private:
    void saveClicked();

    Messages& messages_;
    qint64 item_ = -1;
    Save save_;
    QLineEdit* name_ = nullptr;
    QLineEdit* txtDays = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
};
