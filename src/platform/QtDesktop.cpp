/*
 * Opens URLs through QDesktopServices and passes help topics to the handed-in viewer, doing
 * nothing when none was given.
 */
#include "platform/QtDesktop.h"

#include <QDesktopServices>

QtDesktop::QtDesktop(std::function<void(int)> showHelp) : showHelp_(std::move(showHelp)) {}

bool QtDesktop::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void QtDesktop::showHelp(int topic) {
    if (showHelp_) {
        showHelp_(topic);
    }
}
