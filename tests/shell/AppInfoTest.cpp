#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QSettings>

#include "shell/AppInfo.h"

namespace {

// The desktop matches a window with its launcher by the name the program gives; a name that is
// not the launcher's file shows the window as an unknown program beside its own launcher.
TEST(AppInfo, TheProgramCallsItselfByItsLaunchersName) {
    const QString name = QCoreApplication::applicationName();
    const QString desktopName = QGuiApplication::desktopFileName();
    AppInfo::identify();
    const QString launcher = QStringLiteral(DIVIZE_SOURCE_DIR "/packaging/") +
                             QGuiApplication::desktopFileName() + QStringLiteral(".desktop");
    EXPECT_TRUE(QFile::exists(launcher)) << launcher.toStdString();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("vevudivize"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), AppInfo::version());

    QSettings entry(launcher, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value(QStringLiteral("Icon")).toString(), QGuiApplication::desktopFileName());
    EXPECT_EQ(entry.value(QStringLiteral("StartupWMClass")).toString(),
              QCoreApplication::applicationName());

    QCoreApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(desktopName);
}

}  // namespace
