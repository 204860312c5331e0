/*
 * Tests the tip-of-the-day dialog frmTip, which is built from the settings store and program
 * folder of a TestWorld and, optionally, a source of random fractions. The tests cover how
 * TIPOFDAY.TXT in that folder is split into tips and which tip a given fraction picks. They also
 * check what the label shows when the file is missing or empty, and that the startup check box
 * writes its setting at once. The last test reads the tip file kept in the source tree rather than
 * a generated one.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "shell/frmTip.h"
#include "support/Controls.h"
#include "support/TestWorld.h"

namespace {

// A random source that gives the fractions it was handed, in turn.
std::function<double()> fractions(std::vector<double> values) {
    // The values and the read position sit behind a shared pointer, so every copy of the returned
    // function, including the one std::function stores, advances one counter.
    auto state = std::make_shared<std::pair<std::vector<double>, size_t>>(std::move(values), 0);
    return [state] {
        // The position is taken modulo the count, so the values repeat after the last one: {0.1,
        // 0.99, 0.5} yields 0.1, 0.99, 0.5, 0.1 and so on.
        const double v = state->first[state->second % state->first.size()];
        ++state->second;
        return v;
    };
}

// With no TIPOFDAY.TXT in the folder the tip list stays empty and the label carries instructions
// instead; the leading space of the title and the CR LF pairs and trailing space of the text are
// part of what is expected.
TEST(TipOfTheDay, AMissingFileExplainsWhatToDo) {
    TestWorld world;
    frmTip tip(world.settings(), world.folder());
    EXPECT_EQ(tip.windowTitle(), QStringLiteral(" Tip of the Day"));
    EXPECT_EQ(control<QLabel>(&tip, "lblTipText")->text(),
              QStringLiteral("That the TIPOFDAY.TXT file was not found? \r\n\r\nCreate a text file "
                             "named TIPOFDAY.TXT using NotePad with 1 tip per line. Then place it "
                             "in the same directory as the application. "));
    EXPECT_TRUE(tip.tips().isEmpty());
}

// An empty file gives no tips and an empty label, and asking for the next tip afterwards leaves
// the current tip at 0, below the first tip's number 1.
TEST(TipOfTheDay, AnEmptyFileShowsNothing) {
    TestWorld world;
    world.writeFile(QStringLiteral("TIPOFDAY.TXT"), QByteArray());
    frmTip tip(world.settings(), world.folder());
    EXPECT_TRUE(tip.tips().isEmpty());
    EXPECT_EQ(control<QLabel>(&tip, "lblTipText")->text(), QString());
    tip.showNextTip();
    EXPECT_EQ(tip.currentTip(), 0);
}

// CR LF and a lone LF both end a line, and the blank line between the first and third tip is kept
// as an empty tip, so four lines give four tips rather than three.
TEST(TipOfTheDay, EveryLineIsATipEmptyOnesIncluded) {
    TestWorld world;
    world.writeFile(QStringLiteral("TIPOFDAY.TXT"), "First tip.\r\n\r\nThird tip.\nFourth tip.");
    frmTip tip(world.settings(), world.folder(), nullptr, fractions({0.0}));
    EXPECT_EQ(tip.tips(),
              (QStringList{QStringLiteral("First tip."), QString(), QStringLiteral("Third tip."),
                           QStringLiteral("Fourth tip.")}));
}

// Tips are numbered from 1. With four tips the cases expect the fraction times four, rounded down,
// plus one: 0.2499 gives 0.9996 and tip 1, 0.25 gives exactly 1 and tip 2, and 0.9999999 stays
// under 4 and gives tip 4, never a fifth.
TEST(TipOfTheDay, TheRandomFractionPicksOneToN) {
    TestWorld world;
    world.writeFile(QStringLiteral("TIPOFDAY.TXT"), "one\ntwo\nthree\nfour\n");
    const struct {
        double fraction;
        int tip;
    } cases[] = {{0.0, 1}, {0.2499, 1}, {0.25, 2}, {0.5, 3}, {0.9999999, 4}};
    for (const auto& c : cases) {
        frmTip tip(world.settings(), world.folder(), nullptr, fractions({c.fraction}));
        EXPECT_EQ(tip.currentTip(), c.tip) << c.fraction;
        // The list is indexed from 0 while tip numbers start at 1, hence the minus one.
        EXPECT_EQ(control<QLabel>(&tip, "lblTipText")->text(), tip.tips()[c.tip - 1]);
    }
}

// With one tip every fraction lands on it, so each of the three clicks on the next-tip button
// draws a fresh fraction and still shows the same text.
TEST(TipOfTheDay, OneLineIsAlwaysThatLineAndNextTipPicksAgain) {
    TestWorld world;
    world.writeFile(QStringLiteral("TIPOFDAY.TXT"), "Press F1 for help.\n");
    frmTip tip(world.settings(), world.folder(), nullptr, fractions({0.1, 0.99, 0.5}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(control<QLabel>(&tip, "lblTipText")->text(), QStringLiteral("Press F1 for help."));
        QTest::mouseClick(control<QPushButton>(&tip, "cmdNextTip"), Qt::LeftButton);
    }
}

// The box starts checked. Each click is stored straight away as "0" or "1" under Setup, without
// closing the dialog, and a second click turns it back on.
TEST(TipOfTheDay, TheCheckBoxWritesTheSettingAtOnce) {
    TestWorld world;
    frmTip tip(world.settings(), world.folder());
    EXPECT_TRUE(control<QCheckBox>(&tip, "chkLoadTipsAtStartup")->isChecked());
    control<QCheckBox>(&tip, "chkLoadTipsAtStartup")->click();
    EXPECT_EQ(
        world.settings().value(QStringLiteral("Setup"), QStringLiteral("Show Tips at Startup")),
        QStringLiteral("0"));
    // A new Settings opened on the same file path reads what was stored, apart from the object the
    // dialog writes through.
    EXPECT_FALSE(Settings(world.settings().filePath()).showTipsAtStartup());
    control<QCheckBox>(&tip, "chkLoadTipsAtStartup")->click();
    EXPECT_EQ(
        world.settings().value(QStringLiteral("Setup"), QStringLiteral("Show Tips at Startup")),
        QStringLiteral("1"));
}

// At least 25 non-empty lines, each longer than 20 characters once trimmed. Text mode turns CR LF
// into LF on reading, so splitting on '\n' leaves no CR at the line ends.
TEST(TipOfTheDay, TheShippedTipFileHasUsefulTips) {
    QFile file(QStringLiteral(DIVIZE_SOURCE_DIR "/resources/TIPOFDAY.TXT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_GE(lines.size(), 25);
    for (const QString& line : lines) {
        EXPECT_GT(line.trimmed().size(), 20) << line.toStdString();
    }
}

}  // namespace
