#include "shell/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "customers/CustomerStore.h"
#include "customers/EmailExport.h"
#include "customers/Student_Search.h"
#include "customers/frmCustomers.h"
#include "platform/BusyCursor.h"
#include "platform/Desktop.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "shell/AppInfo.h"
#include "shell/MdiBackground.h"
#include "shell/NavigationBar.h"
#include "shell/Resources.h"
#include "shell/Workspace.h"
#include "shell/frmAbout.h"
#include "store/DbError.h"
#include "store/Procedures.h"
#include "store/Settings.h"

namespace {

// The navigation panel is 1550 twips wide, at 15 twips to the pixel.
constexpr int kNavigationWidth = 1550 / 15;

struct NavGroup {
    const char* key;
    const char* caption;
};

struct NavItem {
    const char* group;
    const char* key;
    const char* caption;
    int icon;
    const char* toolTip;
};

constexpr NavGroup kGroups[] = {
    {"Info", "Information"}, {"Customers", "Customers"}, {"Dives", "Dives"},
    {"Courses", "Courses"},  {"Equipment", "Equipment"}, {"Configuration", "Settings"},
};

constexpr NavItem kItems[] = {
    {"Info", "Diary", "Diary", 7, "Diary"},
    {"Info", "Notes", "Notes", 6, "Display all notes"},
    {"Info", "Contacts", "Contacts", 11, "Display list of contacts"},
    {"Info", "DiveSites", "Dive Sites", 10, "Dive sites"},
    {"Info", "Staff", "Staff", 9, "Staff information"},
    {"Info", "Emergency", "Emergency Plan", 5, "Emergency plan"},
    {"Customers", "Search", "Search Customers", 9, "Search customers in database"},
    {"Customers", "Add", "Add Customer", 9, "Add new customer to the database"},
    {"Customers", "Emails", "Export Email List", 13, "Export list of emails to text file"},
    {"Dives", "TripList", "Trip Roster", 8, "View/Edit Trip Roster"},
    {"Dives", "DiveLogging", "Dive Logging", 8, "View/Edit Dive Logs"},
    {"Dives", "TripTypes", "Trip Types", 8, "View/Edit Trip Types"},
    {"Courses", "coursemgmt", "Course Management", 12, "Manage Courses"},
    {"Courses", "courseedit", "Edit Training Courses", 12, "Edit Training Courses"},
    {"Courses", "agencyedit", "Edit Agencies", 12, "Edit Agencies"},
    {"Courses", "coursescompleted", "Courses Completed", 12,
     "Report of Courses Completed by Instructor"},
    {"Equipment", "View", "View Equipment", 4, "View your equipment inventory"},
    {"Equipment", "Types", "Equipment Types", 4, "View and edit the types of equipmewnt you have"},
    {"Configuration", "settings", "Main Settings", 2, "Main Settings"},
    {"Configuration", "Help", "Help", 14, "Help for the program"},
};

QVector<QIcon> loadIcons() {
    QVector<QIcon> icons;
    for (int i = 1; i <= 15; ++i) {
        icons << QIcon(QStringLiteral(":/icons/nav%1.svg").arg(i, 2, 10, QLatin1Char('0')));
    }
    return icons;
}

}  // namespace

MainWindow::MainWindow(Services& services, Settings& settings, const QString& programFolder)
    : services_(services), settings_(settings) {
    loadResources();
    setObjectName(QStringLiteral("main"));
    setWindowTitle(AppInfo::title());
    setWindowIcon(QIcon(QStringLiteral(":/pictures/vevudivize.svg")));

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    picMainFrame = new QWidget(central);
    picMainFrame->setObjectName(QStringLiteral("picMainFrame"));
    picMainFrame->setFixedWidth(kNavigationWidth + 8);
    auto* navLayout = new QHBoxLayout(picMainFrame);
    navLayout->setContentsMargins(0, 0, 0, 0);
    vbalListBar1 = new NavigationBar(picMainFrame);
    vbalListBar1->setObjectName(QStringLiteral("vbalListBar1"));
    vbalListBar1->setIcons(loadIcons());
    navLayout->addWidget(vbalListBar1);
    connect(vbalListBar1, &NavigationBar::itemClicked, this, &MainWindow::openEntry);

    mdiArea = new MdiBackground(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    layout->addWidget(picMainFrame);
    layout->addWidget(mdiArea, 1);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    lblCustomerCount = new QLabel(StatusBar1);
    lblCustomerCount->setObjectName(QStringLiteral("lblCustomerCount"));
    StatusBar1->addWidget(lblCustomerCount, 1);
    setStatusBar(StatusBar1);

    workspace_ = new Workspace(*mdiArea, services_, settings_, programFolder);
    connect(workspace_, &Workspace::customerCountChanged, this, &MainWindow::refreshCustomerCount);

    buildOpeners();
    buildMenus();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildOpeners() {
    openers_.insert(QStringLiteral("Search"), [this] { workspace_->show<Student_Search>(); });
    openers_.insert(QStringLiteral("Add"), [this] { addCustomer(); });
    openers_.insert(QStringLiteral("Emails"), [this] { exportEmailAddresses(); });
    openers_.insert(QStringLiteral("Help"), [this] { showHelp(); });
    openers_.insert(QStringLiteral("About"), [this] { showAbout(); });
}

QAction* MainWindow::addEntry(QMenu* menu, const QString& key, const QString& caption,
                              const QKeySequence& shortcut) {
    auto* act = new QAction(caption, this);
    act->setObjectName(QStringLiteral("mnu") + key);
    act->setShortcut(shortcut);
    act->setShortcutContext(Qt::WindowShortcut);
    act->setEnabled(isEntryAvailable(key));
    connect(act, &QAction::triggered, this, [this, key] { openEntry(key); });
    menu->addAction(act);
    // Added to the window as well, so the shortcut works wherever its menu is shown.
    addAction(act);
    actions_.insert(key, act);
    return act;
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    auto* exitAction = new QAction(QStringLiteral("E&xit"), this);
    exitAction->setObjectName(QStringLiteral("mnuExit"));
    exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(exitAction, &QAction::triggered, this, &MainWindow::exitProgram);
    file->addAction(exitAction);
    addAction(exitAction);
    actions_.insert(QStringLiteral("Exit"), exitAction);

    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    addEntry(tools, QStringLiteral("Diary"), QStringLiteral("&Diary"), Qt::CTRL | Qt::Key_D);
    addEntry(tools, QStringLiteral("Notes"), QStringLiteral("&Notes"), Qt::CTRL | Qt::Key_N);
    addEntry(tools, QStringLiteral("Contacts"), QStringLiteral("C&ontacts"), Qt::CTRL | Qt::Key_O);
    addEntry(tools, QStringLiteral("DiveSites"), QStringLiteral("Di&ve Sites"),
             Qt::CTRL | Qt::Key_V);
    addEntry(tools, QStringLiteral("Staff"), QStringLiteral("&Staff"), Qt::CTRL | Qt::Key_S);
    addEntry(tools, QStringLiteral("Emergency"), QStringLiteral("&Emergency Plan"),
             Qt::CTRL | Qt::Key_E);
    addEntry(tools, QStringLiteral("settings"), QStringLiteral("Settings"), Qt::Key_F5);

    QMenu* customers = bar->addMenu(QStringLiteral("&Customers"));
    addEntry(customers, QStringLiteral("Search"), QStringLiteral("&Search Customers"), Qt::Key_F3);
    addEntry(customers, QStringLiteral("Add"), QStringLiteral("&Add New Customer"),
             Qt::CTRL | Qt::Key_A);
    addEntry(customers, QStringLiteral("Emails"), QStringLiteral("&Export Email Addresses"),
             Qt::CTRL | Qt::Key_M);

    QMenu* dives = bar->addMenu(QStringLiteral("&Dives"));
    addEntry(dives, QStringLiteral("TripList"), QStringLiteral("Trip &Roster"),
             Qt::CTRL | Qt::Key_R);
    addEntry(dives, QStringLiteral("DiveLogging"), QStringLiteral("Dive &Logging"),
             Qt::CTRL | Qt::Key_L);
    addEntry(dives, QStringLiteral("TripTypes"), QStringLiteral("Tr&ip Types"),
             Qt::CTRL | Qt::Key_I);

    QMenu* courses = bar->addMenu(QStringLiteral("&Courses"));
    addEntry(courses, QStringLiteral("coursemgmt"), QStringLiteral("&Course Management"),
             Qt::CTRL | Qt::Key_C);
    addEntry(courses, QStringLiteral("courseedit"), QStringLiteral("Edit &Training Courses"),
             Qt::CTRL | Qt::Key_T);
    addEntry(courses, QStringLiteral("agencyedit"), QStringLiteral("Edit A&gencies"),
             Qt::CTRL | Qt::Key_G);
    addEntry(courses, QStringLiteral("coursescompleted"),
             QStringLiteral("Re&port of Courses Completed"), Qt::CTRL | Qt::Key_P);

    QMenu* equipment = bar->addMenu(QStringLiteral("&Equipment"));
    addEntry(equipment, QStringLiteral("View"), QStringLiteral("View Equi&pment"),
             Qt::CTRL | Qt::Key_Q);
    addEntry(equipment, QStringLiteral("Types"), QStringLiteral("Equipment T&ypes"),
             Qt::CTRL | Qt::Key_Y);

    mnuWindow = bar->addMenu(QStringLiteral("&Window"));
    mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
    connect(mnuWindow, &QMenu::aboutToShow, this, &MainWindow::fillWindowMenu);

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    addEntry(mnuHelp, QStringLiteral("Help"), QStringLiteral("&Help"), Qt::Key_F1);
    addEntry(mnuHelp, QStringLiteral("About"), QStringLiteral("&About"), Qt::Key_F12);
}

void MainWindow::fillNavigationBar() {
    for (const NavGroup& g : kGroups) {
        vbalListBar1->addGroup(QLatin1String(g.key), QLatin1String(g.caption));
    }
    for (const NavItem& i : kItems) {
        const QString key = QLatin1String(i.key);
        vbalListBar1->addItem(QLatin1String(i.group), key, QLatin1String(i.caption), i.icon,
                              QLatin1String(i.toolTip));
        vbalListBar1->setItemEnabled(key, isEntryAvailable(key));
    }
}

void MainWindow::rightJustifyHelp() {
    if (btnHelpMenu) {
        return;
    }
    // The help menu stands alone at the right-hand end of the menu bar.
    menuBar()->removeAction(mnuHelp->menuAction());
    btnHelpMenu = new QToolButton(menuBar());
    btnHelpMenu->setObjectName(QStringLiteral("btnHelpMenu"));
    btnHelpMenu->setText(QStringLiteral("Help"));
    btnHelpMenu->setMenu(mnuHelp);
    btnHelpMenu->setPopupMode(QToolButton::InstantPopup);
    btnHelpMenu->setAutoRaise(true);
    btnHelpMenu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnHelpMenu->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    menuBar()->setCornerWidget(btnHelpMenu, Qt::TopRightCorner);
}

QString MainWindow::customerCountText() const {
    return lblCustomerCount->text();
}

void MainWindow::refreshCustomerCount() {
    try {
        const long count = Procedures::countCustomers(workspace_->database());
        lblCustomerCount->setText(QStringLiteral("Total number of Customers in database: ") +
                                  QString::number(count) + QLatin1Char(' '));
    } catch (const DbError&) {
        // An unreachable database leaves the count unshown.
    }
}

void MainWindow::openEntry(const QString& key) {
    const auto opener = openers_.constFind(key);
    if (opener != openers_.constEnd()) {
        opener.value()();
    }
}

void MainWindow::addCustomer() {
    // A record window that is open shows another customer; it closes first (and may keep
    // itself open when it holds a new customer not saved yet).
    if (!workspace_->close<frmCustomers>()) {
        return;
    }
    workspace_->state().CurrentCustomerId = -1;
    workspace_->show<frmCustomers>();
}

void MainWindow::exportEmailAddresses() {
    const QString path =
        services_.files.saveFileName(this, QStringLiteral("Text Files (*.txt)|*.txt"));
    if (path.isEmpty()) {
        return;
    }
    QString error;
    {
        BusyCursor busy;
        try {
            error = EmailExport::write(
                path, CustomerStore(workspace_->database()).emailAddresses());
        } catch (const DbError& e) {
            error = e.text();
        }
    }
    if (!error.isEmpty()) {
        services_.messages.error(QStringLiteral("The e-mail addresses could not be exported to ") +
                                     path + QStringLiteral(".\n\n") + error,
                                 {}, this);
        return;
    }
    services_.messages.information(QStringLiteral("Emails successfully exported to ") + path, {},
                                   this);
}

void MainWindow::showHelp() {
    int topic = 0;
    if (QMdiSubWindow* active = mdiArea->activeSubWindow()) {
        if (active->widget()) {
            topic = active->widget()->property("helpTopic").toInt();
        }
    }
    services_.desktop.showHelp(topic);
}

void MainWindow::showAbout() {
    workspace_->show<frmAbout>();
}

void MainWindow::fillWindowMenu() {
    mnuWindow->clear();
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    for (QMdiSubWindow* w : windows) {
        if (!w->isVisible()) {
            continue;
        }
        QAction* act = mnuWindow->addAction(w->windowTitle().trimmed());
        act->setCheckable(true);
        act->setChecked(w == mdiArea->activeSubWindow());
        connect(act, &QAction::triggered, this, [this, w] { mdiArea->setActiveSubWindow(w); });
    }
    if (mnuWindow->isEmpty()) {
        mnuWindow->addAction(QStringLiteral("(no open windows)"))->setEnabled(false);
    }
}

void MainWindow::exitProgram() {
    if (services_.messages.askYesNo(QStringLiteral("Are you sure you wish to quit the program?"),
                                    QStringLiteral("Quit Program?"), Messages::Icon::None, this)) {
        quitConfirmed_ = true;
        Q_EMIT quitRequested();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!quitConfirmed_ &&
        !services_.messages.askYesNo(QStringLiteral("Are you sure you wish to quit the program?"),
                                     QStringLiteral("Quit Program?"), Messages::Icon::None, this)) {
        event->ignore();
        return;
    }
    mdiArea->closeAllSubWindows();
    if (!mdiArea->subWindowList().isEmpty()) {
        // A window kept itself open (its own unsaved-changes question was answered No).
        event->ignore();
        return;
    }
    quitConfirmed_ = true;
    event->accept();
    Q_EMIT quitRequested();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The background is painted once, at the first resize of the shown window; later resizes
    // keep the picture that was set then.
    if (firstResizePending_ && isVisible()) {
        paintBackground();
        firstResizePending_ = false;
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Showing sends the window's first resize before it counts as visible; paint once the
    // layout has given the document area its size.
    if (firstResizePending_) {
        QTimer::singleShot(0, this, [this] {
            if (firstResizePending_ && isVisible()) {
                paintBackground();
                firstResizePending_ = false;
            }
        });
    }
}

void MainWindow::paintBackground() {
    const QSize area = mdiArea->viewport()->size();
    mdiArea->setPicture(MdiBackground::compose(area, size(), settings_.bgImage()));
}
