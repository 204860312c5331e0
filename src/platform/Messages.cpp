/*
 * Builds each usual form as a Box with its icon and buttons and hands it to the subclass's show(),
 * so one implementation serves them all.
 */
#include "platform/Messages.h"

void Messages::information(const QString& text, const QString& title, QWidget* parent) {
    show({text, title, Icon::Information, Buttons::Ok}, parent);
}

void Messages::warning(const QString& text, const QString& title, QWidget* parent) {
    show({text, title, Icon::Warning, Buttons::Ok}, parent);
}

void Messages::error(const QString& text, const QString& title, QWidget* parent) {
    show({text, title, Icon::Critical, Buttons::Ok}, parent);
}

void Messages::ok(const QString& text, const QString& title, QWidget* parent) {
    show({text, title, Icon::None, Buttons::Ok}, parent);
}

// Only Yes gives true; any other answer, such as a closed box, reads as No.
bool Messages::askYesNo(const QString& text, const QString& title, Icon icon, QWidget* parent) {
    return show({text, title, icon, Buttons::YesNo}, parent) == Answer::Yes;
}
