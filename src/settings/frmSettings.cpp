#include "settings/frmSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "imaging/ReadImageDetails.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "settings/DatabaseMaintenance.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/FileWriting.h"
#include "store/Settings.h"
#include "widgets/NamedControls.h"

namespace {

const QString kDatabaseFilter = QStringLiteral("Database Files (*.mdb)|*.mdb");
const QString kImportContacts = QStringLiteral("frmImportContacts");

using NamedControls::button;

bool recognised(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    ReadImageDetails header;
    header.ReadImageInfo(path);
    return header.ImageType() != ReadImageDetails::NotRecognised;
}

}  // namespace

frmSettings::frmSettings(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral(" Settings"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav02.svg")));

    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));

    tabGeneral = new QWidget(TabStrip1);
    tabGeneral->setObjectName(QStringLiteral("tabGeneral"));
    cmbMeasurement = new QComboBox(tabGeneral);
    cmbMeasurement->setObjectName(QStringLiteral("cmbMeasurement"));
    cmbMeasurement->addItems({QStringLiteral("Metric (meters)"), QStringLiteral("Imperial (feet)")});
    chkShowTips = new QCheckBox(tabGeneral);
    chkShowTips->setObjectName(QStringLiteral("chkShowTips"));
    cmdSave = button(tabGeneral, "cmdSave", QStringLiteral("Save Settings"));
    txtBackgroundImg = new QLineEdit(tabGeneral);
    txtBackgroundImg->setObjectName(QStringLiteral("txtBackgroundImg"));
    txtBackgroundImg->setReadOnly(true);
    cmdBackgroundImg = button(tabGeneral, "cmdBackgroundImg", QStringLiteral("Choose Background Image"));
    cmdBGDefault = button(tabGeneral, "cmdBGDefault", QStringLiteral("Set to Default Background"));
    auto* general = new QFormLayout(tabGeneral);
    general->addRow(QStringLiteral("Measurement Units:"), cmbMeasurement);
    general->addRow(QStringLiteral("Show Tips at Startup:"), chkShowTips);
    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(cmdSave);
    general->addRow(saveRow);
    general->addRow(new QLabel(QStringLiteral("Current Background Image:"), tabGeneral));
    general->addRow(txtBackgroundImg);
    auto* backgroundRow = new QHBoxLayout;
    backgroundRow->addWidget(cmdBackgroundImg);
    backgroundRow->addWidget(cmdBGDefault);
    general->addRow(backgroundRow);
    TabStrip1->addTab(tabGeneral, QStringLiteral("General"));

    tabDatabase = new QWidget(TabStrip1);
    tabDatabase->setObjectName(QStringLiteral("tabDatabase"));
    lblDBSize = new QLabel(QStringLiteral("Unknown Database Size"), tabDatabase);
    lblDBSize->setObjectName(QStringLiteral("lblDBSize"));
    cmdBackupDB = button(tabDatabase, "cmdBackupDB", QStringLiteral("Backup Database"));
    cmdRestore = button(tabDatabase, "cmdRestore", QStringLiteral("Restore Database"));
    cmdCompact = button(tabDatabase, "cmdCompact", QStringLiteral("Compact and  Repair Database"));
    cmdImportContacts = button(tabDatabase, "cmdImportContacts", QStringLiteral("Import Contacts"));
    auto* database = new QVBoxLayout(tabDatabase);
    database->addWidget(lblDBSize);
    for (QPushButton* b : {cmdBackupDB, cmdRestore, cmdCompact, cmdImportContacts}) {
        database->addWidget(b);
    }
    database->addStretch();
    TabStrip1->addTab(tabDatabase, QStringLiteral("Database"));
    TabStrip1->tabBar()->setTabData(0, QStringLiteral("general"));
    TabStrip1->tabBar()->setTabData(1, QStringLiteral("database"));

    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1, 1);
    layout->addLayout(bottom);
    setFixedSize(QSize(430, 330));

    connect(cmdSave, &QPushButton::clicked, this, &frmSettings::saveSettings);
    connect(cmdBackgroundImg, &QPushButton::clicked, this, &frmSettings::chooseBackground);
    connect(cmdBGDefault, &QPushButton::clicked, this, &frmSettings::defaultBackground);
    connect(cmdBackupDB, &QPushButton::clicked, this, &frmSettings::backupDatabase);
    connect(cmdRestore, &QPushButton::clicked, this, &frmSettings::restoreDatabase);
    connect(cmdCompact, &QPushButton::clicked, this, &frmSettings::compactDatabase);
    connect(cmdImportContacts, &QPushButton::clicked, this, &frmSettings::importContacts);
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });

    load();
}

void frmSettings::load() {
    const Settings& settings = workspace_.settings();
    cmbMeasurement->setCurrentIndex(settings.measurement() == QLatin1String("metric") ? 0 : 1);
    chkShowTips->setChecked(settings.showTipsAtStartup());
    const QString background = settings.bgImage();
    txtBackgroundImg->setText(recognised(background) ? background : QStringLiteral("Default Image"));
    showDatabaseSize();
    // The import comes with the contacts; without them the button has nothing to open.
    cmdImportContacts->setEnabled(workspace_.hasFactory(kImportContacts));
}

void frmSettings::showDatabaseSize() {
    const QFileInfo file(workspace_.database().path());
    if (!file.exists()) {
        lblDBSize->setText(QStringLiteral("Unknown Database Size"));
        return;
    }
    lblDBSize->setText(QStringLiteral("Current database size: ") +
                       QString::number(static_cast<double>(file.size()) / 1024.0 / 1024.0, 'f', 2) +
                       QStringLiteral("Mb"));
}

bool frmSettings::settingsWritten() {
    const QString problem = workspace_.settings().writeProblem();
    if (problem.isEmpty()) {
        return true;
    }
    workspace_.services().messages.error(
        QStringLiteral("The settings were not saved.\n\n") + problem, {}, this);
    return false;
}

void frmSettings::saveSettings() {
    Settings& settings = workspace_.settings();
    settings.setMeasurement(cmbMeasurement->currentIndex() == 0 ? QStringLiteral("metric")
                                                                : QStringLiteral("imperial"));
    settings.setShowTipsAtStartup(chkShowTips->isChecked());
    settingsWritten();
}

void frmSettings::chooseBackground() {
    Services& services = workspace_.services();
    const QString file = services.files.openFileName(
        this, QStringLiteral("Image Files (*.jpg *.bmp *.gif)|*.jpg;*.bmp;*.gif"),
        workspace_.state().fileFolder);
    if (file.isEmpty()) {
        return;
    }
    if (!recognised(file)) {
        services.messages.warning(QStringLiteral("The image format was not recognised"), {}, this);
        return;
    }
    workspace_.settings().setBgImage(file);
    if (!settingsWritten()) {
        return;
    }
    services.messages.ok(QStringLiteral("Your new background will be displayed the next time you "
                                        "start the application"),
                         {}, this);
    txtBackgroundImg->setText(file);
}

void frmSettings::defaultBackground() {
    workspace_.settings().setBgImage(QString());
    if (!settingsWritten()) {
        return;
    }
    workspace_.services().messages.ok(QStringLiteral("Your new background will be displayed the "
                                                     "next time you start the application"),
                                      {}, this);
    txtBackgroundImg->setText(QStringLiteral("Default Image"));
}

void frmSettings::backupDatabase() {
    Services& services = workspace_.services();
    const Database& database = workspace_.database();
    for (;;) {
        // The dialog gives a bare name with ".mdb" added, as it asked about it; written as given.
        const QString target =
            services.files.saveFileName(this, kDatabaseFilter, workspace_.state().fileFolder);
        if (target.isEmpty()) {
            return;
        }
        if (DatabaseMaintenance::isSameFile(target, database.path())) {
            services.messages.ok(QStringLiteral("You cannot overwrite the program's database, "
                                                "please choose another filename"),
                                 {}, this);
            continue;
        }
        QString error;
        {
            BusyCursor busy;
            error = DatabaseMaintenance::backup(database, target);
        }
        if (!error.isEmpty()) {
            services.messages.error(
                FileWriting::failure(QStringLiteral("The database could not be backed up"),
                                     target, error),
                {}, this);
            return;
        }
        services.messages.information(QStringLiteral("Database backup successful"),
                                      QStringLiteral("Backup"), this);
        return;
    }
}

void frmSettings::restoreDatabase() {
    Services& services = workspace_.services();
    const Database& database = workspace_.database();
    QString source;
    for (;;) {
        source =
            services.files.openFileName(this, kDatabaseFilter, workspace_.state().fileFolder);
        if (source.isEmpty()) {
            return;
        }
        if (!DatabaseMaintenance::isSameFile(source, database.path())) {
            break;
        }
        services.messages.ok(QStringLiteral("You cannot restore the database that is currently "
                                            "in use, please choose another file to restore from!"),
                             {}, this);
    }
    QString problem;
    {
        BusyCursor busy;
        problem = DatabaseMaintenance::checkRestoreSource(source);
    }
    if (!problem.isEmpty()) {
        services.messages.warning(QStringLiteral("You have selected an incorrect database file"),
                                  {}, this);
        return;
    }
    if (!services.messages.askYesNo(QStringLiteral("Are you sure you wish to restore the selected "
                                                   "backup database, overwriting the current "
                                                   "data?"),
                                    QStringLiteral("Restore Database?"), Messages::Icon::None,
                                    this)) {
        return;
    }
    QString error;
    {
        BusyCursor busy;
        error = DatabaseMaintenance::restore(database, source);
    }
    showDatabaseSize();
    if (!error.isEmpty()) {
        services.messages.error(QStringLiteral("The database was not restored.\n\n") + error, {},
                                this);
        return;
    }
    workspace_.refreshCustomerCount();
}

void frmSettings::compactDatabase() {
    Services& services = workspace_.services();
    QString error;
    {
        BusyCursor busy;
        error = DatabaseMaintenance::compact(workspace_.database());
    }
    if (!error.isEmpty()) {
        services.messages.error(QStringLiteral("Unable to compress database\n\n") + error,
                                QStringLiteral("Error"), this);
        return;
    }
    services.messages.information(QStringLiteral("Database compression/repair successful"),
                                  QStringLiteral("Compact"), this);
    showDatabaseSize();
}

void frmSettings::importContacts() {
    if (auto* import = workspace_.handOff<ContactImportHandOff>(kImportContacts)) {
        import->importContacts();
    }
}
