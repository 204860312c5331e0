#include "platform/QtDesktop.h"

#include <QDesktopServices>

#include "shell/HelpWindow.h"

QtDesktop::QtDesktop() = default;

QtDesktop::~QtDesktop() {
    delete help_.data();
}

bool QtDesktop::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void QtDesktop::showHelp(int topic) {
    if (!help_) {
        help_ = new HelpWindow();
    }
    help_->showTopic(topic);
    help_->show();
    help_->raise();
    help_->activateWindow();
}
