#include "platform/Attempt.h"

#include <exception>

#include "platform/Messages.h"
#include "store/DbError.h"

QString describe(const DbError& error) {
    bool ok = false;
    const int code = error.nativeCode().toInt(&ok) & 0xff;
    if (ok) {
        switch (code) {
            case 5:  // busy
            case 6:  // locked
                return QStringLiteral(
                    "The database is in use by another program. Try again in a moment.");
            case 8:  // read-only
                return QStringLiteral("The database file cannot be written to (it is read-only).");
            case 11:  // corrupt
            case 26:  // not a database
                return QStringLiteral("The database file is damaged (") + error.text() +
                       QStringLiteral(").");
            case 13:  // full
                return QStringLiteral("The disk holding the database is full.");
            case 10:  // I/O
                return QStringLiteral("The database file could not be read or written (") +
                       error.text() + QStringLiteral(").");
            case 23:  // auth
                return QStringLiteral("The database file may not be opened by this user.");
            default:
                break;
        }
    }
    return error.text();
}

bool attempt(Messages& messages, QWidget* parent, const QString& what,
             const std::function<void()>& step) {
    QString reason;
    try {
        step();
        return true;
    } catch (const DbError& e) {
        reason = describe(e);
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    }
    messages.error(what + QStringLiteral("\n\n") + reason, {}, parent);
    return false;
}
