#include "shell/AppInfo.h"

#include <QGuiApplication>

void AppInfo::identify() {
    QCoreApplication::setApplicationName(QStringLiteral("vevudivize"));
    QCoreApplication::setApplicationVersion(version());
    // Without it a Wayland desktop knows the window only by its binary's name, and shows it
    // without the launcher's icon and name, apart from the launcher in the dock.
    QGuiApplication::setDesktopFileName(desktopFileName());
}
