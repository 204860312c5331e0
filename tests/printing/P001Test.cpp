/*
 * Checks P001, a window that runs grid printing on a RecordingCanvas and reports failures through
 * ScriptedMessages in place of real message boxes. The fixture builds a 50-row, 3-column text
 * grid, and callerSettings applies the settings every printing test uses before PrintGridAPI runs.
 * Assertions are taken at two points: inside the canvas's onCall hook, while printing is still
 * under way, or after PrintGridAPI returns, when the window must be hidden again. Failure tests
 * script the canvas to fail on one kind of call and the message stub to give one answer, then
 * check the box shown and which document calls reached the canvas.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "PrintTestGrids.h"
#include "support/RecordingCanvas.h"
#include "printing/P001.h"
#include "support/ScriptedMessages.h"

using Kind = RecordingCanvas::Kind;

namespace {

class P001Test : public ::testing::Test {
protected:
    // The settings the report windows make; a 50-row grid prints on two sheets down.
    void callerSettings() {
        window.GridToPrint(&grid);
        window.ReportTitle(QStringLiteral("Roster"));
        window.TitleFontSize(2);
        window.AllowDialogue(false);
        // 648 is 512 + 128 + 8, which TitleOptions::decode reads as a centred title on all pages
        // with the column headings repeated.
        window.TitlePages(648);
        // 99 is 64 + 32 + 2 + 1, which EffectOptions::decode reads as grid lines, shaded headings
        // and cell fonts.
        window.SetEffects(99);
        window.PrintCopies(1);
        // Each test that needs the window hidden turns this off after calling callerSettings,
        // because the later call wins.
        window.ShowProgress(true);
        window.ShowRosterHead(false);
    }

    // The defaults give 943.3-twip columns and 400-twip rows with one fixed heading row, so the
    // grid needs two sheets down and one across.
    ReportGrid grid = textGrid(50, 3);
    RecordingCanvas canvas;
    ScriptedMessages messages;
    // Members are built in declaration order, so grid, canvas and messages exist before the window
    // that takes them and are destroyed after it.
    P001 window{canvas, messages};
};

TEST_F(P001Test, IsNamedForTheEngineAndHiddenUntilItPrints) {
    EXPECT_EQ(window.objectName(), QStringLiteral("P001"));
    EXPECT_FALSE(window.isVisible());
    // The accessors must return the same children that a lookup by object name finds.
    EXPECT_EQ(window.findChild<QProgressBar*>(QStringLiteral("progressBar")), window.progressBar());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("progressLabel")), window.progressLabel());
}

TEST_F(P001Test, ShowsItsProgressWithoutTakingTheFocusWhilePrinting) {
    callerSettings();
    struct Seen {
        bool visible = false;
        QString title;
        QSize size;
        QString label;
        int value = 0;
        int maximum = 0;
    } seen;
    // The label of page 1 is up when the second page starts.
    canvas.onCall = [&](const RecordingCanvas::Call& call) {
        if (call.kind == Kind::NewPage) {
            seen = {window.isVisible(),
                    window.windowTitle(),
                    window.size(),
                    window.progressLabel()->text(),
                    window.progressBar()->value(),
                    window.progressBar()->maximum()};
        }
    };

    // PrintGridAPI returns only when printing has finished, so every check below sees the final
    // state.
    window.PrintGridAPI();

    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(seen.title, QStringLiteral("Print Progress"));
    EXPECT_EQ(seen.size, QSize(167, 80));
    EXPECT_EQ(seen.label, QStringLiteral("Printing Page 1 of 2"));
    EXPECT_EQ(seen.value, 1);
    EXPECT_EQ(seen.maximum, 2);
    // The screenless test platform activates every window it shows, so what is checked is that
    // the window asks to be shown without activation and never to take the focus.
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // After printing, the window is hidden again, but the label keeps the text of the last page.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.progressLabel()->text(), QStringLiteral("Printing Page 2 of 2"));
    EXPECT_TRUE(window.PrintComplete());
    // An empty list shows that a normal print raises no message box.
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(P001Test, WithoutShowProgressTheWindowStaysHidden) {
    callerSettings();
    window.ShowProgress(false);
    bool everVisible = false;
    canvas.onCall = [&](const RecordingCanvas::Call&) { everVisible |= window.isVisible(); };

    window.PrintGridAPI();

    EXPECT_FALSE(everVisible);
    EXPECT_EQ(canvas.pages(), 2);
}

// Each row pairs the scripted answer with the expected page count and document calls. Abort
// abandons the document after one page, while Retry and Ignore both end it normally.
TEST_F(P001Test, AFailureAsksAbortRetryOrIgnore) {
    const struct {
        Messages::Answer answer;
        int pages;
        int ended;
        int abandoned;
    } cases[] = {
        {Messages::Answer::Abort, 1, 0, 1},
        {Messages::Answer::Retry, 2, 1, 0},
        // The second sheet's rows go on the first sheet: the page could not be started.
        {Messages::Answer::Ignore, 1, 1, 0},
    };
    callerSettings();
    // The fixture is shared by all three cases, so each pass clears the recordings and sets up the
    // failure and its answer again.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        canvas.clear();
        messages.clear();
        // With Retry, the test expects two pages, so the retried NewPage has to succeed.
        canvas.failOn(Kind::NewPage, QStringLiteral("Paper jam"));
        messages.answer(c.answer);

        window.PrintGridAPI();

        // Exactly one box is shown, whichever answer is given.
        ASSERT_EQ(messages.shown().size(), 1u);
        const Messages::Box& box = messages.shown().front();
        EXPECT_EQ(box.title, QStringLiteral("Unexpected Error"));
        EXPECT_EQ(box.icon, Messages::Icon::Warning);
        EXPECT_EQ(box.buttons, Messages::Buttons::AbortRetryIgnore);
        EXPECT_EQ(box.text, QStringLiteral("Unexpected Error Occured.\nPlease note details.\n"
                                           "Paper jam\nin Function:StartNewPage"));
        EXPECT_EQ(canvas.pages(), c.pages);
        EXPECT_EQ(canvas.count(Kind::EndDocument), c.ended);
        EXPECT_EQ(canvas.count(Kind::AbandonDocument), c.abandoned);
        // PrintComplete is still true after an abort, and the window is hidden in every case.
        EXPECT_TRUE(window.PrintComplete());
        EXPECT_FALSE(window.isVisible());
        // The one scripted answer must be taken, which shows the box really was asked.
        EXPECT_TRUE(messages.allAnswersUsed());
    }
}

TEST_F(P001Test, APrinterThatCannotBeUsedIsReportedAsAnError) {
    callerSettings();
    // The fault code and its text are expected to appear word for word in the box.
    canvas.fault = PrinterFault{482, QStringLiteral("No printer is installed.")};

    window.PrintGridAPI();

    ASSERT_EQ(messages.shown().size(), 1u);
    const Messages::Box& box = messages.shown().front();
    EXPECT_EQ(box.title, QStringLiteral("Printer Problems"));
    EXPECT_EQ(box.icon, Messages::Icon::Critical);
    EXPECT_EQ(box.buttons, Messages::Buttons::Ok);
    EXPECT_EQ(box.text, QStringLiteral("This program encountered a problem when checking\n"
                                       "on the default printer for your system.\n"
                                       "The Error Code was: 482\nNo printer is installed.\n\n"
                                       "This problem must be corrected before printing can "
                                       "continue."));
    // No canvas calls are recorded, so the printer fault stops the run before any document is
    // begun.
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
