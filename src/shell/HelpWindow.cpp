/*
 * Shows help pages bundled under the resource folder ":/help" in a text browser with Back, Forward
 * and Contents buttons. HelpViewer creates a single HelpWindow lazily on its first show, reuses it
 * for every later topic and deletes it in its destructor.
 */
#include "shell/HelpWindow.h"

#include <QAction>
#include <QFile>
#include <QTextBrowser>
#include <QToolBar>

#include "shell/AppInfo.h"
#include "shell/Resources.h"

HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    loadResources();
    setWindowTitle(AppInfo::title() + QStringLiteral(" Help"));
    // Closing only hides the window, because HelpViewer keeps the pointer and shows it again;
    // deleting on close would leave window_ dangling.
    setAttribute(Qt::WA_DeleteOnClose, false);
    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    // Lets the relative page names from pageForTopic resolve inside ":/help".
    txtHelp->setSearchPaths({QStringLiteral(":/help")});
    txtHelp->setOpenExternalLinks(true);
    setCentralWidget(txtHelp);

    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setMovable(false);
    QAction* back = bar->addAction(QStringLiteral("Back"), txtHelp, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    QAction* forward = bar->addAction(QStringLiteral("Forward"), txtHelp, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    bar->addAction(QStringLiteral("Contents"), this, [this] { showTopic(0); });
    // The buttons are enabled only while the browser's history has a page in that direction.
    connect(txtHelp, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(txtHelp, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    resize(760, 620);
}

// Topic 7 gives "topic-7.html" when ":/help/topic-7.html" exists, otherwise "index.html"; zero and
// negative topics go straight to the contents page.
QString HelpWindow::pageForTopic(int topic) {
    if (topic > 0) {
        const QString page = QStringLiteral("topic-%1.html").arg(topic);
        if (QFile::exists(QStringLiteral(":/help/") + page)) {
            return page;
        }
    }
    return QStringLiteral("index.html");
}

void HelpWindow::showTopic(int topic) {
    txtHelp->setSource(QUrl(pageForTopic(topic)));
}

HelpViewer::~HelpViewer() {
    delete window_;
}

// raise and activateWindow bring an already open window back in front of the main window.
void HelpViewer::show(int topic) {
    if (!window_) {
        window_ = new HelpWindow();
    }
    window_->showTopic(topic);
    window_->show();
    window_->raise();
    window_->activateWindow();
}
