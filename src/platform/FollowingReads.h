#pragma once

#include <functional>

#include "platform/Messages.h"

// The reads of a list following the other desks (store/SchoolChanges.h).
namespace FollowingReads {

// Runs `step`; false when the database or the system refused it. Nothing is shown: nobody asked
// for this read, a message would come again with every batch of changes while the server is
// away, and the main window says once that the server does not answer. The list keeps what it
// shows and reads itself whole at the next change it hears, or when the server is back.
bool read(const std::function<void()>& step);

// For a window whose reads tell their failures through `attempt`: handed to it in place of the
// program's messages while the window follows the other desks, it shows nothing and keeps
// whether anything would have been said (the window is then behind, as above).
class QuietMessages : public Messages {
public:
    Answer show(const Box& box, QWidget* parent) override;
    QString askPassword(const QString& text, const QString& title, QWidget* parent) override;
    bool said = false;
};

// What a window keeps to follow the other desks through such reads.
class Follower {
public:
    // Where a read tells its failure: nowhere to be seen while a pass runs.
    Messages& messages(Messages& usual) { return passing_ ? quiet_ : usual; }
    // Runs `reads`, made to follow the other desks; the window is behind afterwards when one of
    // them failed, and reads itself whole at the next change it hears.
    void pass(const std::function<void()>& reads);
    bool behind() const { return behind_; }

private:
    QuietMessages quiet_;
    bool passing_ = false;
    bool behind_ = false;
};

}  // namespace FollowingReads
