#include "shell/Workspace.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <functional>

#include "shell/AppInfo.h"
#include "store/DataLocation.h"

Workspace::Workspace(QMdiArea& area, Services& services, Settings& settings,
                     const QString& programFolder, const QString& databasePath,
                     Database::Engine engine)
    : QObject(&area),
      area_(area),
      services_(services),
      settings_(settings),
      database_(databasePath.isEmpty() ? QDir(programFolder).filePath(AppInfo::databaseFileName())
                                       : databasePath,
                engine) {
    state_.programFolder = programFolder;
    state_.fileFolder = DataLocation::isInstalled(programFolder) ? QString() : programFolder;
    state_.databasePath = database_.path();
    state_.onServer = database_.onServer();
    state_.schoolPlace = database_.describeWhere();
}

Workspace::~Workspace() = default;

void Workspace::registerWindow(const QString& name, Factory factory) {
    factories_.insert(name, std::move(factory));
}

namespace {

// Marks the dialogs the workspace made by name, among the main window's other children.
constexpr char kWorkspaceDialog[] = "divizeWorkspaceDialog";

// A factory-made modal dialog is a child of the main window rather than a sub-window; one of
// that name, or null.
QWidget* dialogNamed(const QMdiArea& area, const QString& name) {
    const auto dialogs = area.window()->findChildren<QDialog*>(name, Qt::FindDirectChildrenOnly);
    for (QDialog* dialog : dialogs) {
        if (dialog->property(kWorkspaceDialog).toBool()) {
            return dialog;
        }
    }
    return nullptr;
}

}  // namespace

QWidget* Workspace::find(const QString& name) const {
    const auto it = windows_.constFind(name);
    if (it == windows_.constEnd() || it.value().isNull()) {
        return dialogNamed(area_, name);
    }
    return it.value()->widget();
}

QWidget* Workspace::loadHidden(const QString& name) {
    if (QWidget* open = find(name)) {
        return open;
    }
    const auto factory = factories_.constFind(name);
    if (factory == factories_.constEnd()) {
        return nullptr;
    }
    QWidget* window = factory.value()(*this);
    if (!window) {
        return nullptr;
    }
    if (window->objectName().isEmpty()) {
        window->setObjectName(name);
    }
    adopt(window);
    return window;
}

QWidget* Workspace::show(const QString& name) {
    QWidget* window = loadHidden(name);
    if (window) {
        activate(window);
    }
    return window;
}

bool Workspace::close(const QString& name) {
    QWidget* window = find(name);
    return !window || closeWindow(window);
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
            // Once only, and not from the frame's own destruction.
            auto closed = std::move(onClosed);
            onClosed = nullptr;
            closed();
        }
    }
};

}  // namespace

void Workspace::adopt(QWidget* window) {
    const QString name = window->objectName();
    if (qobject_cast<QDialog*>(window) && window->windowModality() != Qt::NonModal) {
        // A modal dialog handed to another feature (the contact import) stays a dialog over the
        // main window, since a sub-window of the document area cannot be modal. It is found
        // again as the main window's child of that name, marked as the workspace's.
        window->setParent(area_.window(), window->windowFlags() | Qt::Dialog);
        window->setProperty(kWorkspaceDialog, true);
        window->hide();
        connect(window, &QObject::destroyed, this, [this, name] { Q_EMIT windowClosed(name); });
        Q_EMIT windowOpened(name);
        return;
    }
    auto* frame = new WorkspaceFrame;
    frame->setWidget(window);
    area_.addSubWindow(frame);
    frame->onClosed = [this, frame, name] {
        const auto it = windows_.find(name);
        if (it != windows_.end() && it.value() == frame) {
            windows_.erase(it);
        }
        Q_EMIT windowClosed(name);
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
    windows_.insert(name, frame);
    Q_EMIT windowOpened(name);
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
