/*
 * Checks that gridDocument joins several grid runs into one printout on a canvas: the document
 * begins once and ends once, and each grid starts a new sheet under its own title and page
 * numbering. A RecordingCanvas records every call, and documentCalls reduces that record to the
 * document's lifecycle, so sheet counts and abandonment read as short strings. ScriptedMessages
 * supplies answers to prompts, such as the abort after a paper jam. Further tests cover the
 * preview path through PrintoutRunner, the engine settings setUpGridRun derives from a run, and
 * the column widths fitColumnWidths computes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>

#include "PrintTestGrids.h"
#include "printing/GridDocument.h"
#include "printing/GridPrintEngine.h"
#include "printing/GridWidths.h"
#include "support/QtPrinters.h"
#include "support/RecordingCanvas.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/ScriptedPrinterChooser.h"

using Kind = RecordingCanvas::Kind;

namespace {

// Each call makes its own shared grid of three columns, so runs share no grid unless a test passes
// the same one to several runs, as the roster test does.
GridRun runOf(int rows, const QString& title) {
    return {.grid = std::make_shared<ReportGrid>(textGrid(rows, 3)), .title = title};
}

// The kinds of the document calls, in order: "B" begin, "N" new page, "E" end, "A" abandon.
QString documentCalls(const RecordingCanvas& canvas) {
    // Drawing calls fall through to the default case, so the string holds only lifecycle letters;
    // for example, two grids over three sheets read "BNNE".
    QString out;
    for (const RecordingCanvas::Call& call : canvas.calls) {
        switch (call.kind) {
            case Kind::BeginDocument:
                out += QLatin1Char('B');
                break;
            case Kind::NewPage:
                out += QLatin1Char('N');
                break;
            case Kind::EndDocument:
                out += QLatin1Char('E');
                break;
            case Kind::AbandonDocument:
                out += QLatin1Char('A');
                break;
            default:
                break;
        }
    }
    return out;
}

// Google Test builds a new fixture for every test, so each test starts with a fresh canvas and a
// fresh message script.
class GridDocumentTest : public ::testing::Test {
protected:
    RecordingCanvas canvas;
    ScriptedMessages messages;
};

// A 50-row grid takes two sheets; the grid after it starts a third with its own title, and its
// numbering starts again (the first sheet of a grid carries no number).
TEST_F(GridDocumentTest, EveryGridStartsANewSheetOfOneDocumentWithItsOwnTitleAndNumbers) {
    // The 50-row grid fills two sheets and the 5-row grid fills one, so the document begins once,
    // turns the page twice (once inside Equipment, once for Gas Mixes) and ends once.
    gridDocument({runOf(50, QStringLiteral("Equipment")), runOf(5, QStringLiteral("Gas Mixes"))},
                 messages)(canvas, {});
    EXPECT_EQ(documentCalls(canvas), QStringLiteral("BNNE"));
    ASSERT_EQ(canvas.pages(), 3);
    const QStringList titles{QStringLiteral("Equipment"), QStringLiteral("Equipment"),
                             QStringLiteral("Gas Mixes")};
    for (int page = 1; page <= 3; ++page) {
        // Sheets 1 and 2 both carry Equipment because the title repeats on every sheet of its
        // grid.
        EXPECT_NE(canvas.findText(titles[page - 1], page), nullptr) << page;
    }
    // The second title must not leak onto the first grid's sheets.
    EXPECT_EQ(canvas.findText(QStringLiteral("Gas Mixes"), 1), nullptr);
    EXPECT_NE(canvas.findText(QStringLiteral("Page: 2"), 2), nullptr);
    // The third sheet is the first of Gas Mixes, so its numbering has restarted: it carries
    // neither Page: 3 nor Page: 1.
    EXPECT_EQ(canvas.findText(QStringLiteral("Page: 3"), 3), nullptr);
    EXPECT_EQ(canvas.findText(QStringLiteral("Page: 1"), 3), nullptr);
    // The canvas holds nothing open once the printout is drawn.
    EXPECT_FALSE(canvas.documentHeld());
    EXPECT_FALSE(canvas.heldDocumentOpen());
}

TEST_F(GridDocumentTest, EachRosterSheetNamesTheSiteOfItsDive) {
    // One grid serves all three runs and only currDive differs; that index picks which entry of
    // the site list heads each sheet.
    auto grid = std::make_shared<ReportGrid>(textGrid(4, 3));
    std::vector<GridRun> runs;
    for (int dive = 0; dive < 3; ++dive) {
        runs.push_back({.grid = grid, .title = QStringLiteral("Roster"), .rosterHead = true,
                        .currDive = dive});
    }
    // No run has dive index 3, so the fourth site must appear on no sheet.
    gridDocument(runs, messages, {QStringLiteral("Blue Hole"), QStringLiteral("Wreck"),
                                  QStringLiteral("Cave"), QStringLiteral("Unused")})(canvas, {});
    EXPECT_EQ(documentCalls(canvas), QStringLiteral("BNNE"));
    const QStringList sites{QStringLiteral("Blue Hole"), QStringLiteral("Wreck"),
                            QStringLiteral("Cave")};
    for (int page = 1; page <= 3; ++page) {
        for (int other = 0; other < 3; ++other) {
            // Each sheet must hold exactly its own dive's site and neither of the other two.
            EXPECT_EQ(canvas.findText(sites[other], page) != nullptr, other == page - 1)
                << page << " " << sites[other].toStdString();
        }
        EXPECT_NE(canvas.findText(QStringLiteral("Dive Site:"), page), nullptr);
    }
}

// Abandoning a grid throws the whole document away, and no grid after it starts a document of
// its own.
TEST_F(GridDocumentTest, AnAbandonedGridEndsTheWholeDocument) {
    struct Case {
        const char* what;
        Kind failing;
        QString calls;
    };
    // Each grid has 5 rows and fits on one sheet, so a failing NewPage hits the second grid's
    // first sheet after the first grid has printed, giving begin then abandon. When BeginDocument
    // itself fails, no lifecycle call is recorded at all.
    const std::vector<Case> cases{{"the second grid's first sheet", Kind::NewPage, "BA"},
                                  {"the first grid's first sheet", Kind::BeginDocument, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate canvas per case keeps one case's scripted failure from reaching the next
        // case.
        RecordingCanvas paper;
        paper.failOn(c.failing, QStringLiteral("Paper jam"));
        // The script is reset and given a single Abort answer; allAnswersUsed then confirms that
        // the failure prompt consumed it.
        messages.clear();
        messages.answer(Messages::Answer::Abort);
        gridDocument({runOf(5, QStringLiteral("One")), runOf(5, QStringLiteral("Two")),
                      runOf(5, QStringLiteral("Three"))},
                     messages)(paper, {});
        EXPECT_EQ(documentCalls(paper), c.calls);
        // Once the document is abandoned, no later grid's title reaches the paper.
        EXPECT_EQ(paper.findText(QStringLiteral("Two")), nullptr);
        EXPECT_EQ(paper.findText(QStringLiteral("Three")), nullptr);
        EXPECT_FALSE(paper.heldDocumentOpen());
        EXPECT_TRUE(messages.allAnswersUsed());
    }
}

// A grid too wide for the paper prints nothing; the document goes on with the next grid.
TEST_F(GridDocumentTest, AGridThatDoesNotFitIsLeftOutAndTheOthersPrint) {
    // A single column 20000 wide is wider than any sheet, so this run yields no page. The other
    // two runs give one begin, one page turn and one end.
    GridRun wide{.grid = std::make_shared<ReportGrid>(textGrid(3, 1, 20000)),
                 .title = QStringLiteral("Wide")};
    gridDocument({runOf(5, QStringLiteral("One")), wide, runOf(5, QStringLiteral("Three"))},
                 messages)(canvas, {});
    EXPECT_EQ(documentCalls(canvas), QStringLiteral("BNE"));
    // The third grid moves up to sheet 2 because the wide grid took no sheet.
    EXPECT_NE(canvas.findText(QStringLiteral("Three"), 2), nullptr);
    EXPECT_EQ(canvas.findText(QStringLiteral("Wide")), nullptr);
}

// The preview draws on a printer without an output file: the engine prints into it all the
// same, every grid of the document.
TEST_F(GridDocumentTest, APreviewShowsEveryGridOfTheDocument) {
    ScriptedPrinterChooser printers;
    ScriptedFileDialogs files;
    // Scripts the printer chooser to pick the preview, which draws on a printer with no output
    // file.
    printers.preview();
    EXPECT_TRUE(PrintoutRunner(printers, files, messages)
                    .run(nullptr, QStringLiteral("Not printed."),
                         gridDocument({runOf(50, QStringLiteral("Equipment")),
                                       runOf(5, QStringLiteral("Gas Mixes"))},
                                      messages)));
    PrintPreview* preview = nullptr;
    // The runner returns only success, so the preview has to be found among the visible top-level
    // windows.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<PrintPreview*>(w); shown && shown->isVisible()) {
            preview = shown;
        }
    }
    // A missing preview would make the page count below meaningless, hence the hard assertion.
    ASSERT_NE(preview, nullptr);
    // A4 takes the 50 rows on two sheets, and the gas mixes on a third.
    EXPECT_EQ(preview->pageCount(), 3);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(", ").toStdString();
    // Closing the window and processing events lets it go before another test scans the top-level
    // widgets.
    preview->close();
    QApplication::processEvents();
}

// The engine settings of a run, as the reports make them.
TEST(GridRunSettings, AreMadeAsTheReportsMakeThem) {
    RecordingCanvas canvas;
    struct Case {
        GridRun run;
        PrintTarget target;
        bool rosterHead;
        int currDive;
        QVariant printer;
        int copies;
    };
    const auto grid = std::make_shared<ReportGrid>(textGrid(3, 3));
    // The first run asks for a roster heading, dive 2, effects 50 and a dialogue, and targets
    // printer Office with 3 copies. The second run leaves the target at its defaults, which reach
    // the engine as a null printer and one copy.
    const std::vector<Case> cases{
        {{.grid = grid, .title = QStringLiteral("R"), .effects = 50, .allowDialogue = true,
          .rosterHead = true, .currDive = 2},
         {QStringLiteral("Office"), 3}, true, 2, QStringLiteral("Office"), 3},
        {{.grid = grid, .title = QStringLiteral("E"), .effects = 99}, {}, false, 0, QVariant(), 1},
    };
    for (const Case& c : cases) {
        // A new engine per case keeps the first case's settings from standing in for the second's.
        GridPrintEngine engine(canvas);
        setUpGridRun(engine, c.run, c.target);
        EXPECT_EQ(engine.GridToPrint(), grid.get());
        EXPECT_EQ(engine.ReportTitle(), c.run.title);
        // Title font size, title pages, no dialogue and a progress display are fixed by
        // setUpGridRun whatever the run holds: allowDialogue true in the first case still yields
        // false.
        EXPECT_EQ(engine.TitleFontSize(), 2);
        EXPECT_EQ(engine.TitlePages(), 648);
        EXPECT_EQ(engine.SetEffects(), c.run.effects);
        EXPECT_FALSE(engine.AllowDialogue());
        EXPECT_EQ(engine.SetPrinter(), c.printer);
        EXPECT_EQ(engine.PrintCopies(), c.copies);
        EXPECT_TRUE(engine.ShowProgress());
        EXPECT_EQ(engine.ShowRosterHead(), c.rosterHead);
        EXPECT_EQ(engine.CurrDive(), c.currDive);
    }
}

// Expected widths come from a QFontMetricsF of the same bold 10-point Arial that the function is
// given, so both sides measure with whatever font Qt resolves. Each width is the widest advance
// times 15, plus 100.
TEST(GridWidths, EachColumnIsItsWidestTextPlus100Twips) {
    ReportGrid grid(4, 3, 1, 0);
    grid.setText(0, 0, QStringLiteral("Name"));
    // Row 1 stays empty and the widest text sits in a body row, so the width comes from the
    // longest string of any row, heading row included.
    grid.setText(2, 0, QStringLiteral("Öztürk Wide Name"));
    grid.setText(3, 0, QStringLiteral("Al"));
    grid.setText(0, 1, QStringLiteral("Group"));
    grid.setText(2, 1, QStringLiteral("none"));
    // An empty column keeps only the air.
    QFont bold(QStringLiteral("Arial"), 10);
    bold.setBold(true);
    const QFontMetricsF metrics(bold);
    fitColumnWidths(grid, bold, 15);
    EXPECT_DOUBLE_EQ(grid.colWidth(0),
                     metrics.horizontalAdvance(QStringLiteral("Öztürk Wide Name")) * 15 + 100);
    EXPECT_DOUBLE_EQ(grid.colWidth(1),
                     std::max(metrics.horizontalAdvance(QStringLiteral("Group")),
                              metrics.horizontalAdvance(QStringLiteral("none"))) *
                             15 +
                         100);
    // Column 2 has no text at all, so its width is the 100 alone.
    EXPECT_DOUBLE_EQ(grid.colWidth(2), 100);
}

}  // namespace
