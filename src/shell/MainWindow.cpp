#include "shell/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "shell/AppInfo.h"
#include "shell/MdiBackground.h"
#include "shell/Resources.h"
#include "shell/Workspace.h"
#include "shell/frmAbout.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "store/Procedures.h"
#include "store/Settings.h"
#include "widgets/NavigationBar.h"

namespace {

// The navigation panel is 1550 twips wide, at 15 twips to the pixel.
constexpr int kNavigationWidth = 1550 / 15;

QVector<QIcon> loadIcons() {
    QVector<QIcon> icons;
    for (int i = 1; i <= 15; ++i) {
        icons << QIcon(QStringLiteral(":/icons/nav%1.svg").arg(i, 2, 10, QLatin1Char('0')));
    }
    return icons;
}

}  // namespace

MainWindow::MainWindow(Services& services, Settings& settings, const QString& programFolder,
                       const EntryRegistry& entries, const QString& databasePath,
                       Database::Engine engine)
    : services_(services), settings_(settings), entries_(entries) {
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
    lblServerState = new QLabel(StatusBar1);
    lblServerState->setObjectName(QStringLiteral("lblServerState"));
    lblServerState->hide();
    StatusBar1->addPermanentWidget(lblServerState);
    serverStateShown_.setSingleShot(true);
    connect(&serverStateShown_, &QTimer::timeout, lblServerState, &QLabel::hide);
    setStatusBar(StatusBar1);

    workspace_ = new Workspace(*mdiArea, services_, settings_, programFolder, databasePath, engine);
    connect(workspace_, &Workspace::customerCountChanged, this, &MainWindow::refreshCustomerCount);
    // Said once when the server goes and once when it is back, not at every refused action.
    connect(&workspace_->changes(), &SchoolChanges::lost, this, [this] {
        serverStateShown_.stop();
        lblServerState->setText(QStringLiteral("The school server does not answer: nothing can "
                                               "be saved until it is back."));
        lblServerState->show();
    });
    connect(&workspace_->changes(), &SchoolChanges::back, this, [this] {
        lblServerState->setText(QStringLiteral("The school server answers again."));
        lblServerState->show();
        serverStateShown_.start(10000);
        refreshCustomerCount();
    });
    for (auto it = entries_.windows().cbegin(); it != entries_.windows().cend(); ++it) {
        workspace_->registerWindow(it.key(), it.value());
    }

    // The shell's own entries.
    entries_.setOpener(QStringLiteral("Exit"), [this](Workspace&) { exitProgram(); });
    entries_.setOpener(QStringLiteral("Help"),
                       [](Workspace& ws) { ws.services().desktop.showHelp(0); });
    entries_.setOpener(QStringLiteral("About"), [](Workspace& ws) { ws.show<frmAbout>(); });

    buildMenus();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    QHash<QString, QMenu*> menus;
    for (const QString& title : entries_.menus()) {
        if (title == QLatin1String("&Help")) {
            mnuWindow = bar->addMenu(QStringLiteral("&Window"));
            mnuWindow->setObjectName(QStringLiteral("mnuWindow"));
            connect(mnuWindow, &QMenu::aboutToShow, this, &MainWindow::fillWindowMenu);
        }
        QMenu* menu = bar->addMenu(title);
        menus.insert(title, menu);
        if (title == QLatin1String("&Help")) {
            mnuHelp = menu;
            mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
        }
    }
    for (const EntryRegistry::Entry& e : entries_.entries()) {
        auto* act = new QAction(e.caption, this);
        act->setObjectName(QStringLiteral("mnu") + e.key);
        act->setShortcut(e.shortcut);
        act->setEnabled(isEntryAvailable(e.key));
        const QString key = e.key;
        connect(act, &QAction::triggered, this, [this, key] { openEntry(key); });
        menus.value(e.menu)->addAction(act);
        if (key == QLatin1String("Help")) {
            // Chosen from the menu, help opens at its contents; the F1 key itself opens the
            // page of the window in front (below).
            act->setShortcutContext(Qt::WidgetShortcut);
        } else {
            act->setShortcutContext(Qt::WindowShortcut);
            // Added to the window as well, so the shortcut works while its menu is closed.
            addAction(act);
        }
        actions_.insert(key, act);
    }
    contextHelp_ = new QShortcut(QKeySequence(Qt::Key_F1), this);
    contextHelp_->setObjectName(QStringLiteral("contextHelp"));
    connect(contextHelp_, &QShortcut::activated, this, &MainWindow::showContextHelp);
}

void MainWindow::fillNavigationBar() {
    for (const EntryRegistry::Group& g : entries_.groups()) {
        vbalListBar1->addGroup(g.key, g.caption);
        for (const EntryRegistry::Entry* e : entries_.navigationItems(g.key)) {
            vbalListBar1->addItem(g.key, e->key, e->navCaption, e->icon, e->toolTip);
            vbalListBar1->setItemEnabled(e->key, isEntryAvailable(e->key));
        }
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
        Db db = workspace_->database().open();
        const qint64 count = Procedures::countCustomers(db);
        lblCustomerCount->setText(QStringLiteral("Total number of Customers in database: ") +
                                  QString::number(count) + QLatin1Char(' '));
    } catch (const DbError&) {
        // An unreachable database leaves the count unshown; start-up has said why.
    }
}

void MainWindow::openEntry(const QString& key) {
    const EntryRegistry::Entry* e = entries_.entry(key);
    if (e && e->opener) {
        e->opener(*workspace_);
    }
}

void MainWindow::showContextHelp() {
    int topic = 0;
    if (QMdiSubWindow* active = mdiArea->activeSubWindow()) {
        if (active->widget()) {
            topic = active->widget()->property("helpTopic").toInt();
        }
    }
    services_.desktop.showHelp(topic);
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

bool MainWindow::askToQuit() {
    return services_.messages.askYesNo(QStringLiteral("Are you sure you wish to quit the program?"),
                                       QStringLiteral("Quit Program?"), Messages::Icon::None, this);
}

void MainWindow::exitProgram() {
    if (quitting_ || !askToQuit()) {
        return;
    }
    // The program ends at once: a record's own unsaved-changes question belongs to its "Close"
    // and cannot keep the program from ending.
    quitting_ = true;
    Q_EMIT quitRequested();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (quitting_) {
        // The user has said Yes once; the application closing its windows as it ends asks
        // nothing more.
        event->accept();
        return;
    }
    // The close box asks as "E&xit" does, every time; nothing the open windows hold is asked
    // about, as every change was stored when it was made.
    if (!askToQuit()) {
        event->ignore();
        return;
    }
    quitting_ = true;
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
