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

}  // namespace FollowingReads
