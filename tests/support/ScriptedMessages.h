#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Messages.h"

// Answers message boxes from a script and keeps every box shown. A box with only an OK button
// needs no script; any other box without a scripted answer fails the test.
class ScriptedMessages final : public Messages {
public:
    Answer show(const Box& box, QWidget* parent) override;

    void answer(Answer a) { answers_.push_back(a); }
    QString askPassword(const QString& text, const QString& title, QWidget* parent) override;
    // The passwords typed, in turn; a question for one without a scripted answer fails the test.
    void typePassword(const QString& p) { passwords_.push_back(p); }
    QStringList passwordQuestions;
    // Runs while a box is shown, before it is answered: as if the user left it open meanwhile.
    std::function<void(const Box&)> whileShown;
    const std::vector<Box>& shown() const { return shown_; }
    const Box* last() const { return shown_.empty() ? nullptr : &shown_.back(); }
    QStringList texts() const;
    void clear() {
        shown_.clear();
        answers_.clear();
    }
    bool allAnswersUsed() const { return answers_.empty(); }

private:
    std::deque<Answer> answers_;
    std::deque<QString> passwords_;
    std::vector<Box> shown_;
};
