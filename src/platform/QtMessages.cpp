/*
 * Shows the program's message boxes and password prompt with Qt's dialogs, placed over the given
 * parent or else the active window, and titled with the application's title when the box has none.
 * show() maps the icon and the button set onto QMessageBox, runs it modally and turns the pressed
 * button back into an Answer.
 */
#include "platform/QtMessages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

QString QtMessages::askPassword(const QString& text, const QString& title, QWidget* parent) {
    bool ok = false;
    // A cancelled dialog gives an empty string, and so does an empty password accepted with OK.
    const QString typed = QInputDialog::getText(parent ? parent : QApplication::activeWindow(),
                                                title.isEmpty() ? applicationTitle_ : title, text,
                                                QLineEdit::Password, QString(), &ok);
    return ok ? typed : QString();
}

Messages::Answer QtMessages::show(const Box& box, QWidget* parent) {
    QMessageBox mb(parent ? parent : QApplication::activeWindow());
    mb.setWindowTitle(box.title.isEmpty() ? applicationTitle_ : box.title);
    mb.setText(box.text);
    switch (box.icon) {
        case Icon::None:
            mb.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Information:
            mb.setIcon(QMessageBox::Information);
            break;
        case Icon::Warning:
            mb.setIcon(QMessageBox::Warning);
            break;
        case Icon::Question:
            mb.setIcon(QMessageBox::Question);
            break;
        case Icon::Critical:
            mb.setIcon(QMessageBox::Critical);
            break;
    }
    switch (box.buttons) {
        case Buttons::Ok:
            mb.setStandardButtons(QMessageBox::Ok);
            break;
        case Buttons::OkCancel:
            mb.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case Buttons::YesNo:
            mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case Buttons::YesNoCancel:
            mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case Buttons::AbortRetryIgnore:
            mb.setStandardButtons(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
            break;
        case Buttons::RetryCancel:
            mb.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
            break;
        // The three choices reuse Retry, Ignore and Abort under new captions, so the caller gets
        // Retry, Ignore or Abort back; Enter tries again and Escape quits.
        case Buttons::TryAgainUseFileQuit:
            mb.setStandardButtons(QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::Abort);
            mb.button(QMessageBox::Retry)->setText(QStringLiteral("&Try Again"));
            mb.button(QMessageBox::Ignore)->setText(QStringLiteral("&Use the School File"));
            mb.button(QMessageBox::Abort)->setText(QStringLiteral("&Quit"));
            mb.setDefaultButton(QMessageBox::Retry);
            mb.setEscapeButton(QMessageBox::Abort);
            break;
    }
    // exec() returns the pressed standard button; Ok and anything not mapped here fall through to
    // the lines below.
    switch (mb.exec()) {
        case QMessageBox::Cancel:
            return Answer::Cancel;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Abort:
            return Answer::Abort;
        case QMessageBox::Retry:
            return Answer::Retry;
        case QMessageBox::Ignore:
            return Answer::Ignore;
        default:
            break;
    }
    // Closing a Yes/No box with the window's close button reads as the safe answer.
    if (box.buttons == Buttons::YesNo) {
        return Answer::No;
    }
    // Ok, and any result not matched above from a box that is not Yes/No, reads as Ok.
    return Answer::Ok;
}
