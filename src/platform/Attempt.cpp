/*
 * Turns database and other exceptions into one error message box. attempt runs a step and returns
 * true when it finishes. Otherwise it shows the caller's sentence followed by a reason from
 * describe and returns false. describe treats a five-character native code as a server SQLSTATE
 * and any other code as a numeric file-database code, and falls back to the error's own text.
 */
#include "platform/Attempt.h"

#include <exception>

#include "platform/Messages.h"
#include "store/DbError.h"

namespace {

// The school server's reasons come as SQLSTATE codes: five characters, of which the first two
// name the class.
QString describeServer(const DbError& error) {
    const QString& state = error.nativeCode();
    const QString detail = QStringLiteral(" (") + error.text() + QStringLiteral(")");
    // The first checks go by class prefix, so every code in the 08 class gets the connection
    // sentence. The later checks each match one full code.
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"))) {
        return QStringLiteral("The connection to the school server was lost or could not be "
                              "made") +
               detail +
               QStringLiteral(". Nothing of this action was kept; the next action connects "
                              "again.");
    }
    if (state.startsWith(QLatin1String("28"))) {
        return QStringLiteral("The school server refused this login") + detail +
               QStringLiteral(".");
    }
    if (state == QLatin1String("53100")) {
        return QStringLiteral("The disk holding the school server's data is full.");
    }
    if (state == QLatin1String("40001") || state == QLatin1String("40P01")) {
        return QStringLiteral("Another desk was changing the same records at the same moment. "
                              "Nothing was changed; try again.");
    }
    if (state == QLatin1String("42501")) {
        return QStringLiteral("This login may not change the school on the server") + detail +
               QStringLiteral(".");
    }
    if (state == QLatin1String("25006")) {
        return QStringLiteral("The school server takes no changes now (it is read-only).");
    }
    // Any other SQLSTATE shows the server's text unchanged.
    return error.text();
}

}  // namespace

QString describe(const DbError& error) {
    // A five-character code is taken as SQLSTATE; anything else is tried as a number.
    if (error.nativeCode().size() == 5) {
        return describeServer(error);
    }
    bool ok = false;
    // Only the low eight bits are compared, so an extended code counts as its primary one: 261 &
    // 0xff gives 5, the busy case. A code that is not a number leaves ok false and falls through
    // to the error's text.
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
        // Returns true only when the step ends without throwing. Exceptions that are neither
        // DbError nor std::exception are not caught here.
        step();
        return true;
    } catch (const DbError& e) {
        reason = describe(e);
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    }
    // The caller's sentence comes first, then a blank line, then the reason.
    messages.error(what + QStringLiteral("\n\n") + reason, {}, parent);
    return false;
}
