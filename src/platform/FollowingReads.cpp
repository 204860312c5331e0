#include "platform/FollowingReads.h"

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

}  // namespace FollowingReads
