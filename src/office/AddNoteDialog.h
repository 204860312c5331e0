#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Workspace;

// The dialog that files a new note under the day the workspace's NewNoteDate names; the diary
// and the notes window each have their own (frmAddNote, frmAddNote2), which differ in whether
// the text is required. It is made anew, empty, each time it opens, and closes after adding or
// cancelling.
class AddNoteDialog : public QDialog {
    Q_OBJECT
public:
    AddNoteDialog(Workspace& workspace, QWidget* parent, const QString& name, bool textRequired);

private:
    void add();

    Workspace& workspace_;
    bool textRequired_;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtText = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCancel = nullptr;
};
