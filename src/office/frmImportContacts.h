#pragma once

#include <QDialog>

#include "office/ContactImport.h"
#include "shell/HandOffs.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class Workspace;

// Copies an address book into the contacts table, in three panels: the kind of file, the
// instructions for exporting an address book (comma-separated files only), and a sample of two
// contacts as they would be stored. Nothing is written before "Finish", which adds every
// contact of the file in one transaction and closes the dialog. A bad file is refused with a
// message naming the file and the line; the panel stays. Title-bar close and Escape act as
// "Cancel". A new instance each time, opened through the hand-off by the settings window.
class frmImportContacts : public QDialog, public ContactImportHandOff {
    Q_OBJECT
public:
    explicit frmImportContacts(Workspace& workspace);

    void importContacts() override;
    void reject() override;

    // The file whose sample is shown, imported by "Finish"; empty before.
    QString chosenFile() const { return file_; }

private:
    void next1();
    void next2();
    void finish();
    // Asks for the file and shows its sample on the third panel; the panel shown stays when
    // the user cancels or the file cannot be imported.
    void chooseFile();
    void showSample(const std::vector<Contact>& contacts);

    Workspace& workspace_;
    ContactFileKind kind_ = ContactFileKind::Csv;
    QString file_;

    QStackedWidget* panels_ = nullptr;
    QGroupBox* tab1 = nullptr;
    QRadioButton* optProgram0 = nullptr;
    QRadioButton* optProgram1 = nullptr;
    QPushButton* cmdNext1 = nullptr;
    QGroupBox* tab2 = nullptr;
    QPlainTextEdit* txtInst1 = nullptr;
    QPushButton* cmdNext2 = nullptr;
    QGroupBox* tab3 = nullptr;
    QTreeWidget* lstSample0 = nullptr;
    QPushButton* cmdNext3 = nullptr;
    QPushButton* cmdClose = nullptr;
};
