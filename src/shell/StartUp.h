#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "platform/Messages.h"
#include "platform/Services.h"
#include "shell/frmSplash.h"
#include "shell/frmTip.h"
#include "store/Database.h"

class EntryRegistry;
class MainWindow;
class Settings;
class SingleInstance;

// The start-up sequence of the program, in its order, each step going on when an earlier one
// failed. The program, the screenshot maker and the start-up timer all start this way.
class StartUp : public QObject {
    Q_OBJECT
public:
    // CannotStart: the program could not take its lock and has said why.
    // Declined: the user chose Quit when the school server could not be reached.
    enum class Result { Running, AnotherCopy, CannotStart, Declined };

    StartUp(Services& services, Settings& settings, const QString& programFolder,
            const EntryRegistry& entries, int splashMilliseconds = 8000);
    ~StartUp() override;

    // The school's database: the file given on the command line. Without it the program's
    // "vevudivize.mdb" beside the program or in the user's data folder (DataLocation).
    void setDatabasePath(const QString& path) {
        databasePath_ = path;
        databaseNamed_ = !path.isEmpty();
    }

    // The school on a server: a libpq connection string. Any number of desks may open one, so
    // no lock is taken; when it cannot be reached the user may try again, use the school file
    // instead, or quit.
    void setServer(const QString& connection) { server_ = connection; }
    const QString& server() const { return server_; }

    // Runs every step up to the splash screen; the rest follows when the splash closes.
    Result run();

    MainWindow* mainWindow() const { return main_.get(); }
    frmSplash* splash() const { return splash_; }
    frmTip* tip() const { return tip_; }
    // Whether the database opened (it may still be open for reading only).
    bool databaseUsable() const { return databaseUsable_; }

Q_SIGNALS:
    // The main window is in view (with the diary open when there is one).
    void mainWindowShown();
    // The user confirmed leaving the program.
    void quitRequested();

private:
    void prepareDatabase();
    enum class Reach { Reached, UseFile, Quit };
    Reach reachServer();
    Result runOn(const QString& where, Database::Engine engine);
    void finish();
    // A start-up message; the splash waits while it is open and nothing may delete it.
    Messages::Answer ask(const Messages::Box& box);
    // Tells the user once the integrity check has found damage.
    void watchIntegrityCheck();

    Services& services_;
    Settings& settings_;
    QString programFolder_;
    QString databasePath_;
    QString server_;
    QString dataLocationNote_;
    // A database the user named is not made new without asking: it may be a mistyped name.
    bool databaseNamed_ = false;
    const EntryRegistry& entries_;
    int splashMilliseconds_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<MainWindow> main_;
    QPointer<frmSplash> splash_;
    QPointer<frmTip> tip_;
    bool databaseUsable_ = true;
};
