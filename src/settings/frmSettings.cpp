/*
 * Shows and edits this desk's settings in a window of three tabs: display preferences, care of the
 * database file, and the choice of school server. The constructor builds every widget, connects
 * each button to one slot, and then calls load, which fills the controls from the workspace's
 * settings and state. Slots that change a setting call a setter on the workspace's Settings and
 * then settingsWritten, which reports any write problem. Labels and fields are refreshed only
 * after that succeeds. Database work goes to DatabaseMaintenance and SchoolCopy under a busy
 * cursor, and each outcome is reported through the workspace's message service.
 */
#include "settings/frmSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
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
#include "store/Database.h"
#include "store/FileWriting.h"
#include "store/Schema.h"
#include "store/SchoolCopy.h"
#include "store/Settings.h"
#include "widgets/NamedControls.h"

namespace {

// File filter shared by the backup and restore dialogs; the text is passed unchanged to the
// workspace's file dialogs.
const QString kDatabaseFilter = QStringLiteral("Database Files (*.mdb)|*.mdb");
// Window name used both by load, to decide whether the import button is enabled, and by
// importContacts, to find the hand-off, so both follow the same name.
const QString kImportContacts = QStringLiteral("frmImportContacts");

using NamedControls::button;

// True when the image reader recognises the file's format; an empty path is refused before any
// read. Both load and chooseBackground use it, so a saved background that can no longer be read is
// shown as the default.
bool recognised(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    ReadImageDetails header;
    header.ReadImageInfo(path);
    return header.ImageType() != ReadImageDetails::NotRecognised;
}

}  // namespace

// Widgets are made in tab order and each control gets an object name. load runs last, after the
// buttons are connected, because it writes into controls that must already exist.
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
    // Item 0 stands for metric and item 1 for imperial; load and saveSettings both rely on this
    // order.
    cmbMeasurement->addItems({QStringLiteral("Metric (meters)"), QStringLiteral("Imperial (feet)")});
    chkShowTips = new QCheckBox(tabGeneral);
    chkShowTips->setObjectName(QStringLiteral("chkShowTips"));
    cmdSave = button(tabGeneral, "cmdSave", QStringLiteral("Save Settings"));
    txtBackgroundImg = new QLineEdit(tabGeneral);
    txtBackgroundImg->setObjectName(QStringLiteral("txtBackgroundImg"));
    // Read only: the path changes only through the two background buttons, and each of them writes
    // the setting first.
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
    // Placeholder text until showDatabaseSize, called from load, puts in the real size or the
    // server's place.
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

    tabServer = new QWidget(TabStrip1);
    tabServer->setObjectName(QStringLiteral("tabServer"));
    // Makes one server field. The hint is only a placeholder, so an untouched field still reads as
    // empty when serverConnection collects the values.
    const auto field = [this](const char* name, const QString& hint) {
        auto* edit = new QLineEdit(tabServer);
        edit->setObjectName(QLatin1String(name));
        edit->setPlaceholderText(hint);
        return edit;
    };
    txtServerHost = field("txtServerHost", QStringLiteral("office-pc"));
    txtServerPort = field("txtServerPort", QStringLiteral("5432"));
    txtServerDatabase = field("txtServerDatabase", QStringLiteral("school"));
    txtServerUser = field("txtServerUser", QStringLiteral("your login name"));
    txtServerService = field("txtServerService", QStringLiteral("or a service of pg_service.conf"));
    lblServerNow = new QLabel(tabServer);
    lblServerNow->setObjectName(QStringLiteral("lblServerNow"));
    lblServerNow->setWordWrap(true);
    cmdTestConnection = button(tabServer, "cmdTestConnection", QStringLiteral("Test Connection"));
    cmdUseServer =
        button(tabServer, "cmdUseServer", QStringLiteral("Use This Server From Now On"));
    cmdUseFile = button(tabServer, "cmdUseFile", QStringLiteral("Use the School File"));
    cmdCopyToServer =
        button(tabServer, "cmdCopyToServer", QStringLiteral("Copy This School to a Server..."));
    // Hidden except while copyToServer runs a copy.
    prgCopy = new QProgressBar(tabServer);
    prgCopy->setObjectName(QStringLiteral("prgCopy"));
    prgCopy->setVisible(false);
    auto* server = new QFormLayout(tabServer);
    server->addRow(lblServerNow);
    server->addRow(QStringLiteral("Host:"), txtServerHost);
    server->addRow(QStringLiteral("Port:"), txtServerPort);
    server->addRow(QStringLiteral("Database:"), txtServerDatabase);
    server->addRow(QStringLiteral("User:"), txtServerUser);
    server->addRow(QStringLiteral("Service:"), txtServerService);
    auto* serverButtons = new QHBoxLayout;
    serverButtons->addWidget(cmdTestConnection);
    serverButtons->addWidget(cmdCopyToServer);
    server->addRow(serverButtons);
    auto* choiceButtons = new QHBoxLayout;
    choiceButtons->addWidget(cmdUseServer);
    choiceButtons->addWidget(cmdUseFile);
    server->addRow(choiceButtons);
    server->addRow(prgCopy);
    TabStrip1->addTab(tabServer, QStringLiteral("School Server"));
    // Tags the tabs by index with fixed keys. The indexes follow the order of the three addTab
    // calls above, so a tab that is added or moved must move its tag with it.
    TabStrip1->tabBar()->setTabData(0, QStringLiteral("general"));
    TabStrip1->tabBar()->setTabData(1, QStringLiteral("database"));
    TabStrip1->tabBar()->setTabData(2, QStringLiteral("server"));

    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1, 1);
    layout->addLayout(bottom);
    // A fixed size of 470 by 380 pixels, so the user cannot resize the window.
    setFixedSize(QSize(470, 380));

    connect(cmdSave, &QPushButton::clicked, this, &frmSettings::saveSettings);
    connect(cmdBackgroundImg, &QPushButton::clicked, this, &frmSettings::chooseBackground);
    connect(cmdBGDefault, &QPushButton::clicked, this, &frmSettings::defaultBackground);
    connect(cmdBackupDB, &QPushButton::clicked, this, &frmSettings::backupDatabase);
    connect(cmdRestore, &QPushButton::clicked, this, &frmSettings::restoreDatabase);
    connect(cmdCompact, &QPushButton::clicked, this, &frmSettings::compactDatabase);
    connect(cmdImportContacts, &QPushButton::clicked, this, &frmSettings::importContacts);
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
    connect(cmdTestConnection, &QPushButton::clicked, this, &frmSettings::testConnection);
    connect(cmdUseServer, &QPushButton::clicked, this, &frmSettings::useServer);
    connect(cmdUseFile, &QPushButton::clicked, this, &frmSettings::useFile);
    connect(cmdCopyToServer, &QPushButton::clicked, this, &frmSettings::copyToServer);

    load();
}

// Fills the controls from the workspace's settings and state; the constructor calls it once. Any
// measurement other than "metric" selects imperial.
void frmSettings::load() {
    const Settings& settings = workspace_.settings();
    cmbMeasurement->setCurrentIndex(settings.measurement() == QLatin1String("metric") ? 0 : 1);
    chkShowTips->setChecked(settings.showTipsAtStartup());
    const QString background = settings.bgImage();
    txtBackgroundImg->setText(recognised(background) ? background : QStringLiteral("Default Image"));
    showDatabaseSize();
    // The import comes with the contacts; without them the button has nothing to open.
    cmdImportContacts->setEnabled(workspace_.hasFactory(kImportContacts));
    // While the desk runs on a server, the fields show the connection actually in use. On the
    // school file they show the server saved for the next start, which may differ from it or be
    // empty.
    const QString chosen = workspace_.state().onServer ? workspace_.database().path()
                                                       : settings.schoolServer();
    // The connection text is split back into its keys so that each field gets one value. A key
    // missing from the text leaves its field empty, because QMap::value gives an empty string for
    // it.
    const QMap<QString, QString> keys = Database::connectionKeys(chosen);
    txtServerHost->setText(keys.value(QStringLiteral("host")));
    txtServerPort->setText(keys.value(QStringLiteral("port")));
    txtServerDatabase->setText(keys.value(QStringLiteral("dbname")));
    txtServerUser->setText(keys.value(QStringLiteral("user")));
    txtServerService->setText(keys.value(QStringLiteral("service")));
    showServerChoice();
}

// Builds the connection text from the five fields; useServer and copyToServer treat an empty
// result as fields not filled in.
QString frmSettings::serverConnection() const {
    // Typed into fields, never joined as text: each value is quoted for libpq. No password is
    // asked here; libpq finds it in the user's ~/.pgpass.
    return Database::connectionFrom({{QStringLiteral("host"), txtServerHost->text()},
                                     {QStringLiteral("port"), txtServerPort->text()},
                                     {QStringLiteral("dbname"), txtServerDatabase->text()},
                                     {QStringLiteral("user"), txtServerUser->text()},
                                     {QStringLiteral("service"), txtServerService->text()}});
}

// Describes where this desk works now and, when the saved choice differs, where it will work from
// the next start.
void frmSettings::showServerChoice() {
    const ProgramState& state = workspace_.state();
    const QString chosen = workspace_.settings().schoolServer();
    QString text = state.onServer
                       ? QStringLiteral("This desk works on the school server (%1).")
                             .arg(state.schoolPlace)
                       : QStringLiteral("This desk works on the school file.");
    // Only two combinations add a sentence: on the file with a server chosen, and on a server with
    // no server chosen. On the file with nothing chosen, or on a server with a server chosen, the
    // label states only the current place.
    if (!state.onServer && !chosen.isEmpty()) {
        text += QStringLiteral(" From the next start: the school server (%1).")
                    .arg(Database(chosen, Database::Engine::Server).describeWhere());
    } else if (state.onServer && chosen.isEmpty()) {
        text += QStringLiteral(" From the next start: the school file.");
    }
    lblServerNow->setText(text);
    // A copy reads the school file at the database's path, so it is offered only while the desk
    // works on the file.
    cmdCopyToServer->setEnabled(!state.onServer);
}

// Checks the connection typed in the fields, without saving it, and tells the user what the server
// answered.
void frmSettings::testConnection() {
    Services& services = workspace_.services();
    const QString connection = serverConnection();
    const Database server(connection, Database::Engine::Server);
    QString reason;
    Database::State state = Database::State::NoServer;
    {
        // The busy cursor covers only the check, so it is gone before any message box appears.
        BusyCursor busy;
        state = server.check(&reason);
    }
    // Each listed answer gets its own message. Every other state, NoServer among them, falls to
    // the default branch and is reported as unreachable, with the reason check gave.
    switch (state) {
        case Database::State::Ready:
            services.messages.information(
                QStringLiteral("The school server (%1) answers and holds this program's school.")
                    .arg(server.describeWhere()),
                QStringLiteral("Test Connection"), this);
            return;
        case Database::State::Empty:
            services.messages.information(
                QStringLiteral("The school server (%1) answers. Its database holds no school "
                               "yet: copy this school to it, or let the program make an empty "
                               "school there when it starts on it.")
                    .arg(server.describeWhere()),
                QStringLiteral("Test Connection"), this);
            return;
        // Here the reason from check is the whole message.
        case Database::State::NotADatabase:
            services.messages.warning(reason, QStringLiteral("Test Connection"), this);
            return;
        case Database::State::NeedsPassword:
            services.messages.warning(
                QStringLiteral("The school server (%1) answers and asks for a password (%2). The "
                               "program asks for it when it starts on the server, or reads it "
                               "from ~/.pgpass; it never keeps it.")
                    .arg(server.describeWhere(), reason),
                QStringLiteral("Test Connection"), this);
            return;
        default:
            services.messages.warning(QStringLiteral("The school server (%1) cannot be "
                                                     "reached.\n\n%2")
                                          .arg(server.describeWhere(), reason),
                                      QStringLiteral("Test Connection"), this);
            return;
    }
}

// Saves the typed connection as the choice for the next start; the running database is not
// changed.
void frmSettings::useServer() {
    const QString connection = serverConnection();
    if (connection.isEmpty()) {
        workspace_.services().messages.warning(
            QStringLiteral("Fill in the school server's host and database, or a service name."),
            QStringLiteral("School Server"), this);
        return;
    }
    workspace_.settings().setSchoolServer(connection);
    // On a failed write the error has already been shown, and the label keeps describing the old
    // choice.
    if (!settingsWritten()) {
        return;
    }
    workspace_.services().messages.information(
        QStringLiteral("From the next start this desk works on the school server (%1).")
            .arg(Database(connection, Database::Engine::Server).describeWhere()),
        QStringLiteral("School Server"), this);
    showServerChoice();
}

// An empty server setting means the school file. As with useServer, the change takes effect only
// at the next start.
void frmSettings::useFile() {
    workspace_.settings().setSchoolServer(QString());
    if (!settingsWritten()) {
        return;
    }
    workspace_.services().messages.information(
        QStringLiteral("From the next start this desk works on the school file."),
        QStringLiteral("School Server"), this);
    showServerChoice();
}

// Copies the school file into the server's database after a confirmation, drawing progress table
// by table. It then offers to make that server the choice for the next start.
void frmSettings::copyToServer() {
    Services& services = workspace_.services();
    const QString connection = serverConnection();
    if (connection.isEmpty()) {
        services.messages.warning(
            QStringLiteral("Fill in the school server's host and database, or a service name."),
            QStringLiteral("Copy This School to a Server"), this);
        return;
    }
    const QString where = Database(connection, Database::Engine::Server).describeWhere();
    if (!services.messages.askYesNo(
            QStringLiteral("Copy this school to the school server (%1)?\n\nIts database must "
                           "be empty. The school file is only read and stays as it is.")
                .arg(where),
            QStringLiteral("Copy This School to a Server"), Messages::Icon::Question, this)) {
        return;
    }
    QString error;
    {
        // The busy cursor and the progress bar last only for the copy; the bar is hidden again
        // before any message is shown.
        BusyCursor busy;
        prgCopy->setVisible(true);
        prgCopy->setValue(0);
        // The table list sets each table's share of the bar; the copy's callback names a table,
        // which is looked up in this list.
        const QStringList tables = Schema::tableNames();
        error = SchoolCopy::fileToServer(
            workspace_.database().path(), connection,
            [this, &tables](const QString& table, qint64 done, qint64 all) {
                // The bar moves by table and within a long one; the window takes no clicks
                // meanwhile.
                const int index = static_cast<int>(tables.indexOf(table));
                // Fraction of the current table that is done; a table reported with zero rows in
                // all counts as complete. Example: with 10 tables, the table at index 3 with 50 of
                // 200 rows done gives 100 × (3 + 0.25) / 10, so the bar shows 32%.
                const double within = all > 0 ? static_cast<double>(done) / all : 1.0;
                prgCopy->setValue(static_cast<int>(100.0 * (index + within) / tables.size()));
                prgCopy->setFormat(table + QStringLiteral(" %p%"));
                // The copy runs inside this call without going back to the event loop, so the bar
                // is painted at once instead of waiting for a paint event.
                prgCopy->repaint();
            });
        prgCopy->setVisible(false);
    }
    // On failure the server setting is left as it was.
    if (!error.isEmpty()) {
        services.messages.error(QStringLiteral("The school was not copied to the server.\n\n") +
                                    error,
                                QStringLiteral("Copy This School to a Server"), this);
        return;
    }
    if (services.messages.askYesNo(
            QStringLiteral("The school is copied to the server (%1) and checked: every table "
                           "has the same rows and values there.\n\nWork on the server from the "
                           "next start?")
                .arg(where),
            QStringLiteral("Copy This School to a Server"), Messages::Icon::Question, this)) {
        // settingsWritten shows its own error if the write fails; the label is refreshed either
        // way.
        workspace_.settings().setSchoolServer(connection);
        settingsWritten();
        showServerChoice();
    }
}

// Shows the file's size in megabytes with two decimals, or the server's place while the desk works
// on a server. Example: 5,242,880 bytes is 5 × 1024 × 1024, shown as "Current database size:
// 5.00Mb".
void frmSettings::showDatabaseSize() {
    if (workspace_.database().onServer()) {
        lblDBSize->setText(QStringLiteral("The school is on a server: ") +
                           workspace_.state().schoolPlace);
        return;
    }
    const QFileInfo file(workspace_.database().path());
    // A path with no file behind it falls back to the starting text.
    if (!file.exists()) {
        lblDBSize->setText(QStringLiteral("Unknown Database Size"));
        return;
    }
    lblDBSize->setText(QStringLiteral("Current database size: ") +
                       QString::number(static_cast<double>(file.size()) / 1024.0 / 1024.0, 'f', 2) +
                       QStringLiteral("Mb"));
}

// Asks the settings whether their last write failed; an empty problem means success. On failure it
// shows the problem in an error box and returns false, so callers stop before telling the user the
// change took effect.
bool frmSettings::settingsWritten() {
    const QString problem = workspace_.settings().writeProblem();
    if (problem.isEmpty()) {
        return true;
    }
    workspace_.services().messages.error(
        QStringLiteral("The settings were not saved.\n\n") + problem, {}, this);
    return false;
}

// Index 0 is saved as "metric" and any other index as "imperial", the reverse of load's mapping.
void frmSettings::saveSettings() {
    Settings& settings = workspace_.settings();
    settings.setMeasurement(cmbMeasurement->currentIndex() == 0 ? QStringLiteral("metric")
                                                                : QStringLiteral("imperial"));
    settings.setShowTipsAtStartup(chkShowTips->isChecked());
    settingsWritten();
}

// Lets the user pick an image, refuses a format the reader does not recognise, and saves the path.
// The new background shows only at the next start.
void frmSettings::chooseBackground() {
    Services& services = workspace_.services();
    const QString file = services.files.openFileName(
        this, QStringLiteral("Image Files (*.jpg *.bmp *.gif)|*.jpg;*.bmp;*.gif"),
        workspace_.state().fileFolder);
    if (file.isEmpty()) {
        return;
    }
    // Checked before saving, so an image the reader does not recognise never becomes the setting.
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
    // The field changes only after the setting has been written.
    txtBackgroundImg->setText(file);
}

void frmSettings::defaultBackground() {
    // An empty image setting is what load shows as "Default Image", because recognised refuses an
    // empty path.
    workspace_.settings().setBgImage(QString());
    if (!settingsWritten()) {
        return;
    }
    workspace_.services().messages.ok(QStringLiteral("Your new background will be displayed the "
                                                     "next time you start the application"),
                                      {}, this);
    txtBackgroundImg->setText(QStringLiteral("Default Image"));
}

// Asks for a file until the user picks one that is not the live database, or cancels. It then
// backs up once and reports the outcome.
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
        // Choosing the live file asks again instead of ending. backup refuses the same case
        // itself, but here the user gets another try.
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

// Restores only on the school file: it checks the chosen backup, asks for confirmation and then
// replaces the live database.
void frmSettings::restoreDatabase() {
    Services& services = workspace_.services();
    const Database& database = workspace_.database();
    // A school on a server is refused before any dialog opens, with the same explanation restore
    // itself would give.
    if (database.onServer()) {
        services.messages.information(DatabaseMaintenance::serverRestoreRefusal(),
                                      QStringLiteral("Restore Database"), this);
        return;
    }
    QString source;
    // Loops until a file other than the live one is chosen; cancelling the dialog ends the
    // restore.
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
        // The source is checked before the confirmation, so the user is not asked about a file
        // that cannot be restored; restore checks it again itself.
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
    // The size is shown again before the result is checked, so it is updated after a failure too.
    showDatabaseSize();
    if (!error.isEmpty()) {
        services.messages.error(QStringLiteral("The database was not restored.\n\n") + error, {},
                                this);
        return;
    }
    // The workspace's customer count is refreshed, because the data under it has been replaced.
    workspace_.refreshCustomerCount();
}

// Runs the engine's VACUUM on the school file. On a server there is nothing to do, and the user is
// told so.
void frmSettings::compactDatabase() {
    Services& services = workspace_.services();
    if (workspace_.database().onServer()) {
        services.messages.information(
            QStringLiteral("The school is on a server, which compacts and checks its own tables "
                           "as it goes; there is nothing to compact here."),
            QStringLiteral("Compact"), this);
        return;
    }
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
    // The size is refreshed only on success, after the message; a successful VACUUM can shrink the
    // file.
    showDatabaseSize();
}

// Passes the import to the hand-off found under the import window's name; when handOff gives null,
// the click does nothing.
void frmSettings::importContacts() {
    if (auto* import = workspace_.handOff<ContactImportHandOff>(kImportContacts)) {
        import->importContacts();
    }
}
