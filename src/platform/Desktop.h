#pragma once

#include <QString>
#include <QUrl>

// What the program asks of the desktop: a web page, a new mail message, a help page.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    // Topic 0 is the contents page.
    virtual void showHelp(int topic) = 0;

    // A new message to `address` in the user's mail program.
    bool sendMail(const QString& address) {
        QUrl url;
        url.setScheme(QStringLiteral("mailto"));
        url.setPath(address.trimmed());
        return openUrl(url);
    }
};
