#pragma once

#include <QString>

class QWidget;

// Every message box of the program goes through this interface, so that tests can answer it and
// see what was asked.
class Messages {
public:
    enum class Icon { None, Information, Warning, Question, Critical };
    // TryAgainUseFileQuit: "Try Again" (Retry), "Use the School File" (Ignore), "Quit" (Abort),
    // for a school server that cannot be reached at start-up.
    enum class Buttons {
        Ok,
        OkCancel,
        YesNo,
        YesNoCancel,
        AbortRetryIgnore,
        RetryCancel,
        TryAgainUseFileQuit
    };
    enum class Answer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

    struct Box {
        QString text;
        QString title;
        Icon icon = Icon::None;
        Buttons buttons = Buttons::Ok;
    };

    virtual ~Messages() = default;
    virtual Answer show(const Box& box, QWidget* parent) = 0;
    // Asks for a password, shown as dots; empty when the user cancels. What is typed is kept by
    // the caller in memory only.
    virtual QString askPassword(const QString& text, const QString& title, QWidget* parent) = 0;

    // The usual forms.
    void information(const QString& text, const QString& title = {}, QWidget* parent = nullptr);
    void warning(const QString& text, const QString& title = {}, QWidget* parent = nullptr);
    void error(const QString& text, const QString& title = {}, QWidget* parent = nullptr);
    void ok(const QString& text, const QString& title = {}, QWidget* parent = nullptr);
    // A Yes/No question; true for Yes.
    bool askYesNo(const QString& text, const QString& title = {}, Icon icon = Icon::None,
                  QWidget* parent = nullptr);
};
