#include "shell/Workspace.h"

#include <QDir>

#include "shell/AppInfo.h"

Workspace::Workspace(QMdiArea& area, Services& services, Settings& settings,
                     const QString& programFolder)
    : QObject(&area),
      area_(area),
      services_(services),
      settings_(settings),
      database_(QDir(programFolder).filePath(AppInfo::databaseFileName())) {
    state_.programFolder = programFolder;
    state_.databasePath = database_.path();
}

QMdiSubWindow* Workspace::adopt(QWidget* window) {
    QMdiSubWindow* frame = area_.addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowIcon(window->windowIcon());
    if (window->minimumSize() == window->maximumSize() && !window->minimumSize().isEmpty()) {
        // A fixed-size window gets neither a maximise button nor a sizing frame.
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint);
    }
    frame->hide();
    frame->setProperty("divizePlaced", false);
    return frame;
}

void Workspace::activate(QWidget* window) {
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame) {
        window->show();
        window->activateWindow();
        return;
    }
    if (!frame->property("divizePlaced").toBool()) {
        frame->adjustSize();
        centre(window);
        frame->setProperty("divizePlaced", true);
    }
    frame->show();
    window->show();
    area_.setActiveSubWindow(frame);
    frame->raise();
    window->setFocus();
}

bool Workspace::closeWindow(QWidget* window) {
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    return frame ? frame->close() : window->close();
}

void Workspace::centre(QWidget* window) {
    QWidget* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame) {
        frame = window;
    }
    const QSize areaSize = area_.viewport()->size();
    const QSize size = frame->size();
    const int left = std::max(0, (areaSize.width() - size.width()) / 2);
    const int top = std::max(0, (areaSize.height() - size.height()) / 2);
    frame->move(left, top);
}
