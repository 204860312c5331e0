/*
 * Runs the program's start-up. run chooses between the school server and a database file, and for
 * a file it first takes the single-copy lock. runOn then builds the hidden main window, shows the
 * splash, checks the database and fills the window while the splash is still up. Every question
 * asked during start-up goes through ask or holds the splash itself, so the splash cannot close
 * under a box. When the splash reports that it has closed, finish shows the main window and polls
 * the integrity check. databaseUsable_ is cleared by prepareDatabase on any unusable outcome, and
 * it suppresses the customer count, the schema upgrade, change watching and the diary.
 */
#include "shell/StartUp.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QScreen>

#include "platform/Messages.h"
#include "shell/AppInfo.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"
#include "shell/Workspace.h"
#include "shell/frmSplash.h"
#include "shell/frmTip.h"
#include "store/DataLocation.h"
#include "store/Database.h"
#include "store/Connection.h"
#include "store/DbError.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"

StartUp::StartUp(Services& services, Settings& settings, const QString& programFolder,
                 const EntryRegistry& entries, int splashMilliseconds)
    : services_(services),
      settings_(settings),
      programFolder_(programFolder),
      entries_(entries),
      splashMilliseconds_(splashMilliseconds) {}

StartUp::~StartUp() {
    delete splash_.data();
    delete tip_.data();
}

StartUp::Result StartUp::run() {
    // When reachServer answers UseFile, server_ is cleared, so the file path below is taken
    // instead.
    if (!server_.isEmpty()) {
        switch (reachServer()) {
            case Reach::Reached:
                break;
            case Reach::UseFile:
                server_.clear();
                break;
            case Reach::Quit:
                return Result::Declined;
        }
    }
    if (!server_.isEmpty()) {
        return runOn(server_, Database::Engine::Server);
    }
    if (databasePath_.isEmpty()) {
        const DataLocation::Choice place = DataLocation::choose(programFolder_);
        // A folder away from the program is created if needed, and the reason it was chosen is
        // kept so runOn can hand it to the workspace.
        if (!place.besideProgram) {
            QDir().mkpath(place.folder);
            dataLocationNote_ = place.reason;
        }
        databasePath_ = QDir(place.folder).filePath(AppInfo::databaseFileName());
    }
    // An absolute path lets the lock file and the database name the same file whatever the current
    // directory is.
    databasePath_ = QFileInfo(databasePath_).absoluteFilePath();
    // A second copy on the same database ends before it shows anything.
    instance_ = std::make_unique<SingleInstance>(databasePath_);
    QString lockProblem;
    // Only the file engine takes a lock; a server start has already returned through runOn above.
    switch (instance_->acquire(&lockProblem)) {
        case SingleInstance::Result::Acquired:
            break;
        case SingleInstance::Result::AnotherCopy:
            return Result::AnotherCopy;
        case SingleInstance::Result::Failed:
            // The error has no parent because no window exists yet.
            services_.messages.error(QStringLiteral("The program cannot start.\n\n") + lockProblem,
                                     AppInfo::title(), nullptr);
            return Result::CannotStart;
    }

    return runOn(databasePath_, Database::Engine::File);
}

StartUp::Result StartUp::runOn(const QString& where, Database::Engine engine) {
    // The main window is made hidden; the program folder is recorded in its workspace.
    main_ = std::make_unique<MainWindow>(services_, settings_, programFolder_, entries_, where,
                                         engine);
    main_->workspace().state().dataLocationNote = dataLocationNote_;
    connect(main_.get(), &MainWindow::quitRequested, this, &StartUp::quitRequested);

    splash_ = new frmSplash(splashMilliseconds_);
    // Queued, so finish runs from the event loop after the splash's closed signal has returned,
    // not inside it.
    connect(splash_, &frmSplash::closed, this, &StartUp::finish, Qt::QueuedConnection);
    splash_->show();
    splash_->raise();
    splash_->activateWindow();
    splash_->setFocus();

    // This runs while the splash is visible; its questions go through ask, which keeps the splash
    // open until they are answered.
    prepareDatabase();
    main_->setWindowTitle(AppInfo::title());
    main_->setFirstResizePending(true);
    if (databaseUsable_) {
        // Without the database the count stays unshown; start-up has said why.
        main_->refreshCustomerCount();
    }
    const Database& database = main_->workspace().database();
    // The upgrade is skipped when prepareDatabase has refused writes, for example for a newer
    // schema or a write problem. Each message it returns is shown as its own Ok box.
    if (databaseUsable_ && database.writesRefused().isEmpty()) {
        for (const QString& message : SchemaUpgrade::run(database)) {
            ask({message, {}, Messages::Icon::None, Messages::Buttons::Ok});
        }
    }
    main_->fillNavigationBar();
    main_->rightJustifyHelp();
    if (databaseUsable_) {
        main_->workspace().changes().start();
    }
    // Running is returned even when the database is unusable; the window still opens later, only
    // without data.
    return Result::Running;
}

Messages::Answer StartUp::ask(const Messages::Box& box) {
    // The box has no parent: the splash may close under it only once it is answered, and
    // deleting the splash can never take the box with it.
    if (splash_) {
        // hold and release bracket the modal box, so the splash's own timer cannot end it while
        // the user is still reading.
        splash_->hold();
    }
    const Messages::Answer answer = services_.messages.show(box, nullptr);
    if (splash_) {
        splash_->release();
    }
    return answer;
}

StartUp::Reach StartUp::reachServer() {
    for (;;) {
        // Each pass builds a fresh Database for server_ and checks it again; a retry or a typed
        // password leads to another pass.
        const Database server(server_, Database::Engine::Server);
        QString reason;
        QString text;
        switch (server.check(&reason)) {
            case Database::State::Ready:
                return Reach::Reached;
            case Database::State::Empty:
                if (ask({QStringLiteral("The school server's database (%1) holds no school "
                                        "yet.\n\nMake a new, empty school there?")
                             .arg(server.describeWhere()),
                         AppInfo::title(), Messages::Icon::Question, Messages::Buttons::YesNo}) ==
                    Messages::Answer::Yes) {
                    try {
                        Database::createOnServer(server_);
                        return Reach::Reached;
                    } catch (const DbError& e) {
                        text = QStringLiteral("No school could be made on the school server "
                                              "(%1); nothing was made there.\n\n%2")
                                   .arg(server.describeWhere(), e.text());
                        // This break leaves the switch with the failure text set, skipping the
                        // "holds no school" text below; a No answer reaches that text instead.
                        break;
                    }
                }
                text = QStringLiteral("The school server's database (%1) holds no school.")
                           .arg(server.describeWhere());
                break;
            case Database::State::NeedsPassword: {
                const QMap<QString, QString> keys = Database::connectionKeys(server_);
                // The user name comes from the connection keys, or from the USER environment
                // variable when the keys have none.
                const QString user = keys.value(QStringLiteral("user"),
                                                qEnvironmentVariable("USER"));
                if (splash_) {
                    splash_->hold();
                }
                const QString typed = services_.messages.askPassword(
                    QStringLiteral("The school server (%1) asks for the password of %2.\n\n%3")
                        .arg(server.describeWhere(), user, reason),
                    AppInfo::title(), nullptr);
                if (splash_) {
                    splash_->release();
                }
                // An empty password counts as none given and leads to the Try Again question.
                if (!typed.isEmpty()) {
                    // Kept for this run only; never written anywhere.
                    Connection::rememberPassword(server_, typed);
                    continue;
                }
                text = QStringLiteral("The school server (%1) was not given a password.")
                           .arg(server.describeWhere());
                break;
            }
            case Database::State::NotADatabase:
                text = QStringLiteral("The school server's database cannot be used as the "
                                      "school's database; nothing was changed there.\n\n%1")
                           .arg(reason);
                break;
            default:
                text = QStringLiteral("The school server (%1) cannot be reached.\n\n%2")
                           .arg(server.describeWhere(), reason);
                break;
        }
        // Retry loops back to check again, Ignore (the use-the-file button) returns UseFile, and
        // any other answer quits.
        switch (ask({text + QStringLiteral("\n\nTry Again when the server is back, use the "
                                           "school file on this computer instead, or quit."),
                     AppInfo::title(), Messages::Icon::Warning,
                     Messages::Buttons::TryAgainUseFileQuit})) {
            case Messages::Answer::Retry:
                continue;
            case Messages::Answer::Ignore:
                return Reach::UseFile;
            default:
                return Reach::Quit;
        }
    }
}

void StartUp::prepareDatabase() {
    const Database& database = main_->workspace().database();
    // The loop repeats only when the user chooses Retry on a locked file; every other state
    // returns after one pass.
    for (;;) {
        QString reason;
        switch (database.check(&reason)) {
            case Database::State::Ready: {
                // If the version cannot be read it stays 0, so it never counts as newer and the
                // upgrade reports the problem later.
                int version = 0;
                try {
                    version = database.schemaVersion();
                } catch (const DbError&) {
                    // Read again by the upgrade, which then reports what is wrong.
                }
                // For example, a file at version 7 read by a program that knows 5 is opened
                // read-only with this warning.
                if (version > Database::kSchemaVersion) {
                    const QString why =
                        QStringLiteral("The database %1 was written by a newer version of this "
                                       "program (schema version %2; this version knows %3). It "
                                       "has been opened for reading only, so that nothing this "
                                       "version does not know about is changed. Install the "
                                       "newer version to make changes.")
                            .arg(database.describeWhere())
                            .arg(version)
                            .arg(Database::kSchemaVersion);
                    database.refuseWrites(why);
                    ask({why, AppInfo::title(), Messages::Icon::Warning, Messages::Buttons::Ok});
                } else if (const QString problem = database.writeProblem(); !problem.isEmpty()) {
                    database.refuseWrites(problem);
                    ask({problem + QStringLiteral("\n\nThe school's data can be looked at, "
                                                  "not changed."),
                         AppInfo::title(), Messages::Icon::Warning, Messages::Buttons::Ok});
                }
                // Damage anywhere in the file is found beside the program: a write waits for
                // the finding, and a damaged file is never written to.
                database.startIntegrityCheck();
                return;
            }
            // A path given by name is created only after a Yes; a path chosen automatically is
            // created without asking. This branch never starts the integrity check, so
            // watchIntegrityCheck finds nothing to wait for.
            case Database::State::Missing:
                // A first start, or a file that was removed: there is no data to lose, so the
                // school gets a new, empty database.
                if (databaseNamed_ &&
                    ask({QStringLiteral("There is no database %1.\n\nMake a new, empty school "
                                        "database there?")
                             .arg(database.path()),
                         AppInfo::title(), Messages::Icon::Question, Messages::Buttons::YesNo}) !=
                        Messages::Answer::Yes) {
                    databaseUsable_ = false;
                    return;
                }
                try {
                    Database::create(database.path());
                } catch (const DbError& e) {
                    databaseUsable_ = false;
                    ask({QStringLiteral("The database file %1 could not be created.\n\n%2")
                             .arg(database.path(), e.text()),
                         AppInfo::title(), Messages::Icon::Critical, Messages::Buttons::Ok});
                }
                return;
            // Retry checks the file again; Cancel keeps the file untouched and clears
            // databaseUsable_.
            case Database::State::Locked:
                if (ask({QStringLiteral("The database %1 is in use by another program.\n\nClose "
                                        "that program, or wait until it has finished, and "
                                        "choose Retry. Cancel opens this program without the "
                                        "school's data; the file is left as it is.")
                             .arg(database.path()),
                         AppInfo::title(), Messages::Icon::Warning,
                         Messages::Buttons::RetryCancel}) == Messages::Answer::Retry) {
                    continue;
                }
                databaseUsable_ = false;
                return;
            case Database::State::NoPermission:
                databaseUsable_ = false;
                ask({QStringLiteral("The database %1 cannot be opened because of its "
                                    "permissions.\n\n%2\n\nThe file has been left as it is.")
                         .arg(database.path(), reason),
                     AppInfo::title(), Messages::Icon::Critical, Messages::Buttons::Ok});
                return;
            // These server states mean the server worked in reachServer but has stopped since, so
            // the program goes on without data.
            case Database::State::NoServer:
            case Database::State::NeedsPassword:
            case Database::State::Empty:
                // Reached and made before the window was; lost since.
                databaseUsable_ = false;
                ask({QStringLiteral("The school server (%1) cannot be used now.\n\n%2")
                         .arg(database.describeWhere(), reason),
                     AppInfo::title(), Messages::Icon::Critical, Messages::Buttons::Ok});
                return;
            // The file is not touched in this case; the box only says how to recover.
            case Database::State::NotADatabase:
            case Database::State::Unreadable:
                databaseUsable_ = false;
                ask({QStringLiteral(
                         "The file %1 cannot be opened as the school's database. It has been left "
                         "exactly as it is.\n\n%2\n\nRestore the database from a backup, or move "
                         "this file to another folder and start the program again to begin "
                         "with a new, empty database.")
                         .arg(database.path(), reason),
                     AppInfo::title(), Messages::Icon::Critical, Messages::Buttons::Ok});
                return;
        }
    }
}

// Runs once the splash has reported that it closed, by way of the queued connection made in runOn.
void StartUp::finish() {
    if (splash_) {
        // deleteLater lets the splash be destroyed from the event loop rather than in the middle
        // of this call.
        splash_->deleteLater();
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The window is sized to the primary screen's available area, leaving out bars such as the
        // taskbar, before it is shown maximised.
        main_->setGeometry(screen->availableGeometry());
    }
    main_->hide();
    main_->showMaximized();
    if (databaseUsable_) {
        // Without the database the diary has nothing to show; start-up has said why.
        main_->openEntry(QStringLiteral("Diary"));
    }
    main_->raise();
    main_->activateWindow();
    // Emitted only after the diary has been opened and the window raised and activated.
    Q_EMIT mainWindowShown();
    if (settings_.showTipsAtStartup()) {
        // The tip is parented to the main window and deletes itself when closed.
        tip_ = new frmTip(settings_, programFolder_, main_.get());
        tip_->setAttribute(Qt::WA_DeleteOnClose);
        tip_->show();
    }
    watchIntegrityCheck();
}

// Checks the background integrity check every 100 ms until it is done. A finding is reported with
// the database's write-refusal text rather than the problem text itself.
void StartUp::watchIntegrityCheck() {
    const Database& database = main_->workspace().database();
    QString problem;
    if (database.integrityCheckDone(&problem)) {
        if (!problem.isEmpty()) {
            services_.messages.error(database.writesRefused(), AppInfo::title(), main_.get());
        }
        return;
    }
    // Polling stops when there is no usable database or no check was ever started, as after a new
    // database is created; otherwise it would repeat forever.
    if (!databaseUsable_ || !database.integrityCheckStarted()) {
        return;
    }
    // Looked at again shortly: the check runs beside the program.
    QTimer::singleShot(100, this, &StartUp::watchIntegrityCheck);
}
