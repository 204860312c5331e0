#pragma once

#include <QPointer>

#include "platform/Desktop.h"

class HelpWindow;

class QtDesktop final : public Desktop {
public:
    QtDesktop();
    ~QtDesktop() override;
    bool openUrl(const QUrl& url) override;
    void showHelp(int topic) override;

private:
    QPointer<HelpWindow> help_;
};
