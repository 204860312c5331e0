#include "shell/StartUp.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/Messages.h"
#include "shell/AppInfo.h"
#include "shell/MainWindow.h"
#include "shell/SingleInstance.h"
#include "shell/Workspace.h"
#include "shell/frmSplash.h"
#include "shell/frmTip.h"
#include "store/Database.h"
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
    // A second copy ends before it shows anything.
    instance_ = std::make_unique<SingleInstance>(programFolder_);
    if (!instance_->acquire()) {
        return Result::AnotherCopy;
    }

    // The main window is made hidden; the program folder is recorded in its workspace.
    main_ = std::make_unique<MainWindow>(services_, settings_, programFolder_, entries_);
    connect(main_.get(), &MainWindow::quitRequested, this, &StartUp::quitRequested);

    splash_ = new frmSplash(splashMilliseconds_);
    connect(splash_, &frmSplash::closed, this, &StartUp::finish, Qt::QueuedConnection);
    splash_->show();
    splash_->raise();
    splash_->activateWindow();
    splash_->setFocus();

    prepareDatabase();
    main_->setWindowTitle(AppInfo::title());
    main_->setFirstResizePending(true);
    main_->refreshCustomerCount();
    if (databaseUsable_) {
        for (const QString& message : SchemaUpgrade::run(main_->workspace().database())) {
            services_.messages.ok(message, {}, splash_);
        }
    }
    main_->fillNavigationBar();
    main_->rightJustifyHelp();
    return Result::Running;
}

void StartUp::prepareDatabase() {
    const Database& database = main_->workspace().database();
    QString reason;
    switch (database.check(&reason)) {
        case Database::State::Ready:
            return;
        case Database::State::Missing:
            // A first start, or a file that was removed: there is no data to lose, so the
            // school gets a new, empty database.
            try {
                Database::create(database.path());
            } catch (const DbError& e) {
                databaseUsable_ = false;
                services_.messages.error(
                    QStringLiteral("The database file %1 could not be created.\n\n%2")
                        .arg(database.path(), e.text()),
                    AppInfo::title(), splash_);
            }
            return;
        case Database::State::NotADatabase:
        case Database::State::Unreadable:
            databaseUsable_ = false;
            services_.messages.error(
                QStringLiteral("The file %1 cannot be opened as the school's database. It has "
                               "been left exactly as it is.\n\n%2\n\nRestore the database from a "
                               "backup, or move this file to another folder and start the "
                               "program again to begin with a new, empty database.")
                    .arg(database.path(), reason),
                AppInfo::title(), splash_);
            return;
    }
}

void StartUp::finish() {
    if (splash_) {
        splash_->deleteLater();
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        main_->setGeometry(screen->availableGeometry());
    }
    main_->hide();
    main_->showMaximized();
    main_->openEntry(QStringLiteral("Diary"));
    main_->raise();
    main_->activateWindow();
    Q_EMIT mainWindowShown();
    if (settings_.showTipsAtStartup()) {
        tip_ = new frmTip(settings_, programFolder_, main_.get());
        tip_->setAttribute(Qt::WA_DeleteOnClose);
        tip_->show();
    }
}
