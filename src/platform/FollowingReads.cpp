#include "platform/FollowingReads.h"

#include <QScopedValueRollback>
#include <exception>

namespace FollowingReads {

bool read(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        // DbError and the system's failures alike; see the header for why nothing is shown.
        return false;
    }
}

Messages::Answer QuietMessages::show(const Box&, QWidget*) {
    said = true;
    return Answer::Cancel;
}

QString QuietMessages::askPassword(const QString&, const QString&, QWidget*) {
    said = true;
    return {};
}

void Follower::pass(const std::function<void()>& reads) {
    const QScopedValueRollback<bool> quietly(passing_, true);
    quiet_.said = false;
    reads();
    behind_ = quiet_.said;
}

}  // namespace FollowingReads
