#pragma once

#include <QString>
#include <functional>

class DbError;
class Messages;
class QWidget;

// Runs one step of a user action. When the database or the system refuses, the user is told what
// was not done and why, in one error box, and the step counts as not done: the caller returns
// and shows nothing that was not stored. `what` says what was not done ("The customer could not
// be saved."). Gives true when the step ran through.
bool attempt(Messages& messages, QWidget* parent, const QString& what,
             const std::function<void()>& step);

// The reason of an engine failure in the user's words ("The disk holding the database is full.").
QString describe(const DbError& error);
