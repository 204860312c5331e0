#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>

#include "platform/Services.h"

class MdiBackground;
class NavigationBar;
class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;
class Settings;
class Workspace;

// The main window: the navigation bar on the left, the menus, the document area where the
// feature windows open, and the status bar with the customer count.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Services& services, Settings& settings, const QString& programFolder);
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

    // The menu action or navigation item of an entry key ("Diary", "Search", ...).
    QAction* action(const QString& key) const { return actions_.value(key); }
    // Runs an entry as its navigation item would.
    void openEntry(const QString& key);
    // Whether an entry opens something (entries whose windows are not there yet are disabled).
    bool isEntryAvailable(const QString& key) const { return openers_.contains(key); }

    QString customerCountText() const;

    // "E&xit": asks, and on Yes ends the program.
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
    void buildOpeners();
    QAction* addEntry(QMenu* menu, const QString& key, const QString& caption,
                      const QKeySequence& shortcut);
    void paintBackground();
    void showHelp();
    void addCustomer();
    void exportEmailAddresses();
    void showAbout();
    void fillWindowMenu();

    Services& services_;
    Settings& settings_;
    QWidget* picMainFrame = nullptr;
    NavigationBar* vbalListBar1 = nullptr;
    MdiBackground* mdiArea = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* lblCustomerCount = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuHelp = nullptr;
    QToolButton* btnHelpMenu = nullptr;
    Workspace* workspace_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, std::function<void()>> openers_;
    bool firstResizePending_ = false;
    bool quitConfirmed_ = false;
};
