#include "shell/Workspace.h"

#include <QCloseEvent>
#include <QDir>
#include <functional>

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

QWidget* Workspace::find(const QString& name) const {
    for (const QPointer<QMdiSubWindow>& frame : windows_) {
        if (frame && frame->widget() && frame->widget()->objectName() == name) {
            return frame->widget();
        }
    }
    return nullptr;
}

namespace {

// A window's frame in the document area that tells when it has really closed (a window may
// refuse, for instance when the user keeps unsaved changes).
class WorkspaceFrame final : public QMdiSubWindow {
public:
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override {
        QMdiSubWindow::closeEvent(event);
        if (event->isAccepted() && onClosed) {
            onClosed();
        }
    }
};

}  // namespace

QMdiSubWindow* Workspace::adopt(QWidget* window) {
    auto* frame = new WorkspaceFrame;
    frame->setWidget(window);
    area_.addSubWindow(frame);
    frame->onClosed = [this, frame] {
        for (auto it = windows_.begin(); it != windows_.end(); ++it) {
            if (it.value() == frame) {
                windows_.erase(it);
                break;
            }
        }
    };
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
