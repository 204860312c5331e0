/*
 * Answers message boxes and password prompts from queued answers. Every box and every prompt text
 * is recorded before the answer is taken, so a test can check them even when the answer fails.
 */
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QStringList>

Messages::Answer ScriptedMessages::show(const Box& box, QWidget* parent) {
    Q_UNUSED(parent);
    shown_.push_back(box);
    // whileShown runs before an answer is taken, with the box already recorded.
    if (whileShown) {
        whileShown(box);
    }
    if (!answers_.empty()) {
        const Answer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    // With no queued answer, only a plain Ok box passes. Any other box fails the test and gets a
    // refusal: No for Yes/No, Cancel otherwise.
    if (box.buttons == Buttons::Ok) {
        return Answer::Ok;
    }
    ADD_FAILURE() << "Unexpected question: " << box.text.toStdString();
    return box.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

QString ScriptedMessages::askPassword(const QString& text, const QString& title,
                                      QWidget* parent) {
    Q_UNUSED(title);
    Q_UNUSED(parent);
    passwordQuestions << text;
    if (passwords_.empty()) {
        ADD_FAILURE() << "Unexpected password question: " << text.toStdString();
        return {};
    }
    const QString p = passwords_.front();
    passwords_.pop_front();
    return p;
}

QStringList ScriptedMessages::texts() const {
    QStringList result;
    for (const Box& box : shown_) {
        result << box.text;
    }
    return result;
}
