#pragma once

#include <functional>

#include "platform/Desktop.h"

// The desktop of the running program: web pages and mail through the system's handlers, help
// through the viewer the program hands in.
class QtDesktop final : public Desktop {
public:
    explicit QtDesktop(std::function<void(int topic)> showHelp = {});
    bool openUrl(const QUrl& url) override;
    void showHelp(int topic) override;

private:
    std::function<void(int)> showHelp_;
};
