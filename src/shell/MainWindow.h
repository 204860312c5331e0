#pragma once

#include <QHash>
#include <QMainWindow>
#include <QTimer>

#include "platform/Services.h"
#include "shell/EntryRegistry.h"
#include "store/Database.h"

class MdiBackground;
class NavigationBar;
class QAction;
class QLabel;
class QMenu;
class QShortcut;
class QStatusBar;
class QToolButton;
class Settings;
class Workspace;

// The main window: the navigation bar on the left, the menus, the document area where the
// feature windows open, and the status bar with the customer count. Its entries come from the
// registry the features filled.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Services& services, Settings& settings, const QString& programFolder,
               const EntryRegistry& entries, const QString& databasePath = {},
               Database::Engine engine = Database::Engine::File);
    ~MainWindow() override;

    Workspace& workspace() { return *workspace_; }
    NavigationBar* navigationBar() const { return vbalListBar1; }
    MdiBackground* documentArea() const { return mdiArea; }

    // Start-up steps, run by the start-up sequence in its order.
    void setFirstResizePending(bool pending) { firstResizePending_ = pending; }
    bool firstResizePending() const { return firstResizePending_; }
    void refreshCustomerCount();
    void fillNavigationBar();
    void rightJustifyHelp();

    // The menu action of an entry key ("Diary", "Search", "Exit", ...).
    QAction* action(const QString& key) const { return actions_.value(key); }
    // Runs an entry as its navigation item and its menu item do.
    void openEntry(const QString& key);
    // Whether an entry opens something (entries whose windows are not there yet are disabled).
    bool isEntryAvailable(const QString& key) const { return entries_.hasOpener(key); }

    QString customerCountText() const;

    // "E&xit": asks, and on Yes ends the program at once.
    void exitProgram();

Q_SIGNALS:
    // The user confirmed leaving the program.
    void quitRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void paintBackground();
    // F1: the help page of the active window's topic.
    void showContextHelp();
    void fillWindowMenu();
    bool askToQuit();

    Services& services_;
    Settings& settings_;
    EntryRegistry entries_;
    QWidget* picMainFrame = nullptr;
    NavigationBar* vbalListBar1 = nullptr;
    MdiBackground* mdiArea = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* lblCustomerCount = nullptr;
    // Whether the school server answers, while it does not and for a while after it is back.
    QLabel* lblServerState = nullptr;
    QTimer serverStateShown_;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuHelp = nullptr;
    QToolButton* btnHelpMenu = nullptr;
    QShortcut* contextHelp_ = nullptr;
    Workspace* workspace_ = nullptr;
    QHash<QString, QAction*> actions_;
    bool firstResizePending_ = false;
    // Yes has been answered to ending the program.
    bool quitting_ = false;
};
