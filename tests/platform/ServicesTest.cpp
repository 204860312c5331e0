/*
 * Checks three small platform services on their own: turning pipe-separated file filters into Qt's
 * filter syntax, building a desktop mail link from an address, and recording message forms in a
 * scripted message service with their icons, titles and buttons.
 */
#include <gtest/gtest.h>

#include "platform/FileDialogs.h"
#include "support/RecordingDesktop.h"
#include "support/ScriptedMessages.h"

namespace {

// Each given filter is a label and its patterns joined by '|'. The Qt form keeps the label, turns
// commas or extra blanks between patterns into single spaces, adds the patterns in brackets to a
// label that has none, and joins several pairs with ';;'. An empty filter stays empty.
TEST(FileDialogFilters, BecomeQtFilters) {
    const struct {
        const char* given;
        const char* qt;
    } cases[] = {
        {"Text Files (*.txt)|*.txt", "Text Files (*.txt)"},
        {"Image files (*.jpg, *.gif)|*.jpg;*.gif", "Image files (*.jpg *.gif)"},
        {"Image Files (*.jpg *.bmp *.gif)|*.jpg;*.bmp;*.gif", "Image Files (*.jpg *.bmp *.gif)"},
        {"Database Files (*.mdb)|*.mdb", "Database Files (*.mdb)"},
        {"Image files (*.png )|*.png", "Image files (*.png)"},
        {"Excel Files (*.xls)|*.xls|All files|*.*", "Excel Files (*.xls);;All files (*.*)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileDialogs::toQtFilter(QLatin1String(c.given)), QLatin1String(c.qt)) << c.given;
    }
}

TEST(SendMail, OpensAMailtoAddress) {
    RecordingDesktop desktop;
    // The address comes with blanks around it; the recorded link has them trimmed and the mailto
    // scheme in front.
    desktop.sendMail(QStringLiteral(" anna.kim@example.com "));
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls.first().toString(), QStringLiteral("mailto:anna.kim@example.com"));
}

TEST(MessageForms, CarryTheirIconsAndButtons) {
    ScriptedMessages messages;
    messages.information(QStringLiteral("i"));
    messages.warning(QStringLiteral("w"), QStringLiteral("T"));
    messages.error(QStringLiteral("e"));
    messages.ok(QStringLiteral("o"));
    messages.answer(Messages::Answer::Yes);
    EXPECT_TRUE(messages.askYesNo(QStringLiteral("q?"), QStringLiteral("Q")));
    messages.answer(Messages::Answer::No);
    EXPECT_FALSE(messages.askYesNo(QStringLiteral("q2?")));
    const auto& shown = messages.shown();
    // Six forms are expected in call order: the four plain messages, then the two questions. Each
    // askYesNo returns the answer queued just before it, so Yes gives true and No gives false.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].icon, Messages::Icon::Information);
    EXPECT_EQ(shown[1].icon, Messages::Icon::Warning);
    EXPECT_EQ(shown[1].title, QStringLiteral("T"));
    EXPECT_EQ(shown[2].icon, Messages::Icon::Critical);
    EXPECT_EQ(shown[3].icon, Messages::Icon::None);
    EXPECT_EQ(shown[4].buttons, Messages::Buttons::YesNo);
    EXPECT_EQ(shown[4].icon, Messages::Icon::None);
}

}  // namespace
