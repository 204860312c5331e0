#pragma once

#include <functional>

// The reads of a list following the other desks (store/SchoolChanges.h).
namespace FollowingReads {

// Runs `step`; false when the database or the system refused it. Nothing is shown: nobody asked
// for this read, a message would come again with every batch of changes while the server is
// away, and the main window says once that the server does not answer. The list keeps what it
// shows and reads itself whole at the next change it hears, or when the server is back.
bool read(const std::function<void()>& step);

}  // namespace FollowingReads
