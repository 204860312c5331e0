#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class Workspace;

// The user's preferences (units, tips at start-up, background picture), the care of the
// database file (its size, backup, restore, compact and repair, the way to the contact import)
// and the school server this desk uses, with the copy of the school file onto it.
class frmSettings : public QWidget {
    Q_OBJECT
public:
    explicit frmSettings(Workspace& workspace);

private:
    void load();
    void showDatabaseSize();
    void saveSettings();
    void chooseBackground();
    void defaultBackground();
    void backupDatabase();
    void restoreDatabase();
    void compactDatabase();
    void importContacts();
    // The school server panel.
    QString serverConnection() const;
    void showServerChoice();
    void testConnection();
    void useServer();
    void useFile();
    void copyToServer();
    // Tells the user when the settings file refused what was just written.
    bool settingsWritten();

    Workspace& workspace_;
    QTabWidget* TabStrip1 = nullptr;
    QWidget* tabGeneral = nullptr;
    QWidget* tabDatabase = nullptr;
    QComboBox* cmbMeasurement = nullptr;
    QCheckBox* chkShowTips = nullptr;
    QPushButton* cmdSave = nullptr;
    QLineEdit* txtBackgroundImg = nullptr;
    QPushButton* cmdBackgroundImg = nullptr;
    QPushButton* cmdBGDefault = nullptr;
    QLabel* lblDBSize = nullptr;
    QPushButton* cmdBackupDB = nullptr;
    QPushButton* cmdRestore = nullptr;
    QPushButton* cmdCompact = nullptr;
    QPushButton* cmdImportContacts = nullptr;
    QPushButton* cmdClose = nullptr;
    QWidget* tabServer = nullptr;
    QLineEdit* txtServerHost = nullptr;
    QLineEdit* txtServerPort = nullptr;
    QLineEdit* txtServerDatabase = nullptr;
    QLineEdit* txtServerUser = nullptr;
    QLineEdit* txtServerService = nullptr;
    QLabel* lblServerNow = nullptr;
    QPushButton* cmdTestConnection = nullptr;
    QPushButton* cmdUseServer = nullptr;
    QPushButton* cmdUseFile = nullptr;
    QPushButton* cmdCopyToServer = nullptr;
    QProgressBar* prgCopy = nullptr;
};
