#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// Types text into a widget key by key, as a user does. QTest::keyClicks knows ASCII keys only;
// other characters ("Ö", "ô") arrive as key presses that carry their text.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}
