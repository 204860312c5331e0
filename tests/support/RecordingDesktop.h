#pragma once

#include <QList>
#include <QUrl>

#include "platform/Desktop.h"

// Keeps the addresses and help topics the program asked the desktop to open.
class RecordingDesktop final : public Desktop {
public:
    bool openUrl(const QUrl& url) override {
        urls.push_back(url);
        return opens;
    }
    void showHelp(int topic) override { helpTopics.push_back(topic); }

    QList<QUrl> urls;
    QList<int> helpTopics;
    // Whether the desktop manages to open what it is asked to.
    bool opens = true;
};
