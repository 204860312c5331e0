/*
 * Tests GridPrintEngine by printing small generated grids onto a RecordingCanvas, which records
 * each drawing and document call, and then checking the recorded calls, the engine's properties
 * and its last job layout. The fixture connects the engine to a ScriptedFailures handler, which
 * answers failures with scripted choices, and to a RecordingProgress display that logs what it is
 * told. Most tests apply the standard caller settings, run either PrintGridAPI (prints) or
 * CountGridPages (only paginates), and then inspect the result. Looped cases reuse one engine and
 * canvas, so each case applies its settings again and clears the canvas before it runs.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PrintTestGrids.h"
#include "support/RecordingCanvas.h"
#include "printing/GridPrintEngine.h"

using Kind = RecordingCanvas::Kind;
using Choice = PrintFailureHandler::Choice;

namespace {

// The recording canvas's default sheet, in the engine's terms: a printable area of
// 11520 x 15120 twips with a 360 border, so that with the default margins the available
// width is 10800 and the available height 14400. The callers' title ("Report" at twice the
// 10-point grid font) makes a 600-twip title block: the first sheet's body starts at 1200.
constexpr double kPrintableWidth = 11520;
// Positions that the canvas records are relative to the printable area, not to the paper, so
// expected coordinates start from zero at the printable top-left corner.
constexpr double kPrintableHeight = 15120;

// Member order matters: canvas is declared before engine, so the canvas already exists when the
// engine is built around it.
class GridPrintEngineTest : public ::testing::Test {
protected:
    // Every test starts with the handler and progress display attached; a test that needs no
    // handler detaches it itself.
    void SetUp() override {
        engine.setFailureHandler(&failures);
        engine.setProgressDisplay(&progress);
    }

    // The settings every report window of the program makes.
    void callerSettings(ReportGrid& grid, const QString& title = QStringLiteral("Report")) {
        // These setters overwrite any properties left over from an earlier case, so looped tests
        // call this again for each case.
        engine.GridToPrint(&grid);
        engine.ReportTitle(title);
        engine.TitleFontSize(2);
        engine.AllowDialogue(false);
        engine.TitlePages(648);
        engine.SetEffects(99);
        engine.PrintCopies(1);
        engine.ShowProgress(true);
        engine.ShowRosterHead(false);
    }

    // Keeps only the "Page:" strings from one recorded page, which isolates the page-number text
    // from the cell text.
    QStringList pageNumbers(int page) const {
        return canvas.textStrings(page).filter(QStringLiteral("Page:"));
    }

    // Records every call the engine makes, together with its page number, coordinates and font,
    // for the assertions to inspect.
    RecordingCanvas canvas;
    // Logs each error and each printer problem it is shown, and answers them in order from its
    // scripted choices.
    ScriptedFailures failures;
    // Logs show, text and hide events, and lets a test run code when a page is announced.
    RecordingProgress progress;
    GridPrintEngine engine{canvas};
};

TEST_F(GridPrintEngineTest, GridThatFitsPrintsOnePageWithoutPageNumber) {
    ReportGrid grid = textGrid(5, 3);
    callerSettings(grid);

    engine.PrintGridAPI();

    EXPECT_EQ(canvas.count(Kind::BeginDocument), 1);
    EXPECT_EQ(canvas.count(Kind::NewPage), 0);
    EXPECT_EQ(canvas.count(Kind::EndDocument), 1);
    EXPECT_EQ(canvas.count(Kind::AbandonDocument), 0);
    EXPECT_TRUE(pageNumbers(1).isEmpty());
    EXPECT_TRUE(engine.PrintComplete());
    // A one-page run reports progress 1, the number of pages that were printed.
    EXPECT_EQ(engine.PrintProgress(), 1);
    EXPECT_TRUE(failures.errors.isEmpty());
}

TEST_F(GridPrintEngineTest, FirstSheetPlacesTitleAndCentredRowsBelowIt) {
    ReportGrid grid = textGrid(5, 3);
    callerSettings(grid);

    engine.PrintGridAPI();

    const auto* title = canvas.findText(QStringLiteral("Report"));
    ASSERT_NE(title, nullptr);
    // With a printable width of 11520, the title is expected at x = (11520 - 1200) / 2 = 5160.
    EXPECT_DOUBLE_EQ(title->x1, (kPrintableWidth - 1200) / 2);
    EXPECT_DOUBLE_EQ(title->y1, 0);
    EXPECT_EQ(title->fontSize, 20);
    // Three printed columns of 1000 on a 12240 paper: x0 = 6120 - 1500, the row 360 left of it.
    const double rowX = 4620 - 360;
    const auto* heading = canvas.findText(cellText(0, 0));
    ASSERT_NE(heading, nullptr);
    // Cell text sits 56.7 twips inside its cell's left edge, so the heading is expected at 4260 +
    // 56.7 = 4316.7.
    EXPECT_DOUBLE_EQ(heading->x1, rowX + 56.7);
    EXPECT_DOUBLE_EQ(heading->y1, 1200);
    const auto* cell = canvas.findText(cellText(1, 1));
    ASSERT_NE(cell, nullptr);
    EXPECT_DOUBLE_EQ(cell->x1, rowX + 1000 + 56.7);
    // Rows are 400 high: the heading starts the body at 1200, so row 1 starts at 1600.
    EXPECT_DOUBLE_EQ(cell->y1, 1600);
    // The box for cell (1,2) spans one 1000-wide column and one 400-high row: from (6260, 1600) to
    // (7260, 2000).
    const auto* box = canvas.findBox(rowX + 2000, 1600);
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->x2, rowX + 3000);
    EXPECT_DOUBLE_EQ(box->y2, 2000);
}

TEST_F(GridPrintEngineTest, GridTwiceAsWideAsThePaperPrintsAcrossFirst) {
    // Six columns of 3600 are twice the available 10800; 50 rows of 400 need two sheets down
    // (34 rows under the first title, the rest under the repeated headings).
    ReportGrid grid = textGrid(50, 6, 3543.3);
    callerSettings(grid);

    engine.PrintGridAPI();

    ASSERT_EQ(canvas.pages(), 4);
    const struct {
        int page;
        int firstRow;
        int firstCol;
        int lastCol;
    } sheets[] = {{1, 1, 0, 2}, {2, 1, 3, 5}, {3, 34, 0, 2}, {4, 34, 3, 5}};
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.page);
        const QStringList texts = canvas.textStrings(s.page);
        EXPECT_TRUE(texts.contains(cellText(s.firstRow, s.firstCol)));
        EXPECT_TRUE(texts.contains(cellText(s.firstRow, s.lastCol)));
        // Checks that the column just across the band edge is absent, and the next line checks the
        // row just across the sheet edge.
        EXPECT_FALSE(texts.contains(cellText(s.firstRow, s.firstCol == 0 ? 3 : 2)));
        EXPECT_FALSE(texts.contains(cellText(s.page <= 2 ? 34 : 33, s.firstCol)));
    }
    EXPECT_TRUE(pageNumbers(1).isEmpty());
    EXPECT_EQ(pageNumbers(2), QStringList{QStringLiteral("Page: 2")});
    EXPECT_EQ(pageNumbers(3), QStringList{QStringLiteral("Page: 3")});
    EXPECT_EQ(pageNumbers(4), QStringList{QStringLiteral("Page: 4")});
    // The number of sections across and down should match the 2 by 2 sheet layout.
    EXPECT_EQ(engine.RequestSectionsWide(), 2);
    EXPECT_EQ(engine.RequestSectionsHigh(), 2);
}

TEST_F(GridPrintEngineTest, ColumnHeadingsRepeatUnderTheTitleOnLaterSheetsDown) {
    ReportGrid grid = textGrid(50, 3);
    callerSettings(grid);

    engine.PrintGridAPI();

    ASSERT_EQ(canvas.pages(), 2);
    // Under the 600 title block, then 300 of air before the body.
    const auto* heading = canvas.findText(cellText(0, 0), 2);
    ASSERT_NE(heading, nullptr);
    EXPECT_DOUBLE_EQ(heading->y1, 600);
    const auto* firstRow = canvas.findText(cellText(34, 0), 2);
    ASSERT_NE(firstRow, nullptr);
    // Below the repeated heading, which is 400 high and starts at 600, the first body row starts
    // after the 300 gap.
    EXPECT_DOUBLE_EQ(firstRow->y1, 600 + 400 + 300);
}

TEST_F(GridPrintEngineTest, WithoutRepeatTheLaterSheetsStartWithTheirRows) {
    ReportGrid grid = textGrid(50, 3);
    callerSettings(grid);
    // A TitlePages value without the repeat-headings option; only the effect on sheet 2 is
    // checked.
    engine.TitlePages(8 + 128);

    engine.PrintGridAPI();

    ASSERT_EQ(canvas.pages(), 2);
    EXPECT_EQ(canvas.findText(cellText(0, 0), 2), nullptr);
    // Without the repeated headings more rows fit under the first title as well.
    const auto* firstRow = canvas.findText(cellText(34, 0), 2);
    ASSERT_NE(firstRow, nullptr);
    EXPECT_DOUBLE_EQ(firstRow->y1, 600 + 300);
}

TEST_F(GridPrintEngineTest, ColumnAsWideAsTheRemainingWidthStaysOneTwipMoreStartsABand) {
    const struct {
        double firstWidth;
        int lastColOfFirstBand;
    } cases[] = {{3543.3, 2}, {3544.3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstWidth);
        ReportGrid grid = textGrid(3, 4, 3543.3);
        grid.setColWidth(0, c.firstWidth);
        callerSettings(grid);
        canvas.clear();

        engine.PrintGridAPI();

        // lastJob() exposes the layout computed by the run, so the band split can be checked
        // directly as well as through the printed text.
        ASSERT_EQ(engine.lastJob().colBands.size(), 2u);
        EXPECT_EQ(engine.lastJob().colBands[0].last, c.lastColOfFirstBand);
        EXPECT_TRUE(canvas.textStrings(1).contains(cellText(1, c.lastColOfFirstBand)));
        EXPECT_TRUE(canvas.textStrings(2).contains(cellText(1, c.lastColOfFirstBand + 1)));
    }
}

TEST_F(GridPrintEngineTest, HiddenColumnsAndRowsTakeNoSpace) {
    ReportGrid grid = textGrid(5, 4);
    grid.setColWidth(1, 30);   // 2 screen pixels: hidden
    // Printed at 31 + 56.7 = 87.7, which the cell's text cannot fit into.
    grid.setColWidth(3, 31);   // one twip more: printed, too narrow for any text
    grid.setRowHeight(2, 30);  // hidden
    callerSettings(grid);

    engine.PrintGridAPI();

    EXPECT_EQ(canvas.findText(cellText(1, 1)), nullptr);
    EXPECT_EQ(canvas.findText(cellText(2, 0)), nullptr);
    const auto* c0 = canvas.findText(cellText(1, 0));
    const auto* c2 = canvas.findText(cellText(1, 2));
    const auto* below = canvas.findText(cellText(3, 0));
    ASSERT_NE(c0, nullptr);
    ASSERT_NE(c2, nullptr);
    ASSERT_NE(below, nullptr);
    // Hidden column 1 and hidden row 2 add nothing: column 2 follows column 0 after one 1000-twip
    // column, and row 3 follows row 1 after one 400-twip row.
    EXPECT_DOUBLE_EQ(c2->x1, c0->x1 + 1000);
    EXPECT_DOUBLE_EQ(below->y1, c0->y1 + 400);
    // The printed width is 1000 + 1000 + 87.7, centred on the paper.
    const double rowX = std::round(6120 - 2087.7 / 2) - 360;
    EXPECT_DOUBLE_EQ(c0->x1, rowX + 56.7);
    const auto* narrow = canvas.findBox(rowX + 2000, c0->y1);
    ASSERT_NE(narrow, nullptr);
    EXPECT_DOUBLE_EQ(narrow->x2, rowX + 2087.7);
}

TEST_F(GridPrintEngineTest, GridThatDoesNotFitThePaperPrintsNothing) {
    const struct {
        const char* what;
        double rowHeight;
        double colWidth;
    } cases[] = {
        {"row taller than the available height", 14401, 943.3},
        {"column wider than the available width", 400, 10800 - 56.7 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportGrid grid = textGrid(3, 2);
        grid.setRowHeight(1, c.rowHeight);
        grid.setColWidth(1, c.colWidth);
        callerSettings(grid);
        canvas.clear();

        engine.PrintGridAPI();

        // A grid that cannot fit makes no canvas call, not even BeginDocument, yet still counts as
        // complete and reports no error.
        EXPECT_TRUE(canvas.calls.empty());
        EXPECT_TRUE(engine.PrintComplete());
        EXPECT_TRUE(failures.errors.isEmpty());
    }
}

TEST_F(GridPrintEngineTest, CopiesBelowOnePrintOne) {
    const struct {
        int asked;
        int printed;
    } cases[] = {{-2, 1}, {0, 1}, {1, 1}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        ReportGrid grid = textGrid(3, 2);
        callerSettings(grid);
        // Set after callerSettings, because callerSettings sets the copy count to 1.
        engine.PrintCopies(c.asked);
        canvas.clear();

        engine.PrintGridAPI();

        EXPECT_EQ(engine.PrintCopies(), c.printed);
        const auto begins = canvas.all(Kind::BeginDocument);
        ASSERT_EQ(begins.size(), 1u);
        // Copies go to the printer as one document with a copy count; each case still records one
        // page.
        EXPECT_EQ(begins.front().copies, c.printed);
        EXPECT_EQ(canvas.pages(), 1);
    }
}

TEST_F(GridPrintEngineTest, HeadingsTooTallToRepeatAreNotRepeatedForThatPrint) {
    // With the title, a 13900 heading row leaves no room on later sheets (H2 > 14400).
    ReportGrid grid = textGrid(4, 1, 943.3, 5000);
    // 600 of title, 300 of gap and 13900 of heading come to 14800, more than the 14400 available,
    // so sheet 2 gets no heading.
    grid.setRowHeight(0, 13900);
    callerSettings(grid);

    engine.PrintGridAPI();

    ASSERT_EQ(canvas.pages(), 3);
    EXPECT_EQ(canvas.findText(cellText(0, 0), 2), nullptr);
    const auto* first = canvas.findText(cellText(1, 0), 2);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->y1, 600 + 300);
    // The rows are 5000 high: rows 1 and 2 fit on sheet 2 (900 + 10000), and row 3 would reach
    // 15900, so it goes to sheet 3.
    EXPECT_TRUE(canvas.textStrings(3).contains(cellText(3, 0)));
    EXPECT_EQ(canvas.count(Kind::EndDocument), 1);
}

TEST_F(GridPrintEngineTest, HeadingsAreNotRepeatedWhenARowWouldNotFitUnderThem) {
    // Under a repeated 3000 heading a later sheet has 10800 left: an 11000 row cannot go there.
    ReportGrid grid = textGrid(3, 1, 943.3, 11000);
    grid.setRowHeight(0, 3000);
    callerSettings(grid);

    engine.PrintGridAPI();

    ASSERT_EQ(canvas.pages(), 3);
    // The heading is dropped for the whole run, not only for the sheet where row 1 would not fit.
    EXPECT_EQ(canvas.findText(cellText(0, 0), 2), nullptr);
    // Taller than the heading row, its one line is lowered by a 3.5th of its height.
    EXPECT_DOUBLE_EQ(canvas.printed(cellText(1, 0), 2).y1, 600 + 300 + 11000 / 3.5);
}

TEST_F(GridPrintEngineTest, RowsStayOnTheSheetWithNarrowUnprintableBorders) {
    // A 100-twip border leaves less than the 600 of air under the title: counted by the heading
    // heights alone, the last rows would run off the sheet.
    canvas.setSheet(12240, 15840, 100);
    ReportGrid grid = textGrid(80, 3);
    callerSettings(grid);

    engine.PrintGridAPI();

    ASSERT_GT(canvas.pages(), 1);
    for (const auto& box : canvas.all(Kind::Box)) {
        // Every box has to end inside the printable height; the message names the page of any box
        // that does not.
        EXPECT_LE(box.y2, canvas.sheet.printableHeight) << "page " << box.page;
    }
}

TEST_F(GridPrintEngineTest, CancelPrintAbandonsTheDocumentAndStops) {
    ReportGrid grid = textGrid(120, 3);
    callerSettings(grid);
    progress.onPage = [&](int page) {
        // Cancelling while page 2 is announced stops the run before the rows of page 2 are
        // printed.
        if (page == 2) {
            engine.CancelPrint();
        }
    };

    engine.PrintGridAPI();

    EXPECT_EQ(canvas.count(Kind::AbandonDocument), 1);
    EXPECT_EQ(canvas.count(Kind::EndDocument), 0);
    // Only the one page break reached before the cancel is recorded.
    EXPECT_EQ(canvas.count(Kind::NewPage), 1);
    EXPECT_TRUE(canvas.textStrings(2).filter(QStringLiteral("r4")).isEmpty());
    // Progress stays at the page that was being started when the run was cancelled.
    EXPECT_EQ(engine.PrintProgress(), 2);
    EXPECT_TRUE(engine.PrintComplete());
}

TEST_F(GridPrintEngineTest, AbortAfterAFailureAbandonsTheDocument) {
    ReportGrid grid = textGrid(50, 3);
    callerSettings(grid);
    canvas.failOn(Kind::NewPage, QStringLiteral("Paper jam"));
    failures.answers = {Choice::Abort};

    engine.PrintGridAPI();

    // Abort ends the run after one message and abandons the document instead of ending it.
    ASSERT_EQ(failures.errors.size(), 1);
    EXPECT_EQ(failures.errors.front(),
              QStringLiteral("Unexpected Error Occured.\nPlease note details.\nPaper jam\n"
                             "in Function:StartNewPage"));
    EXPECT_EQ(canvas.count(Kind::AbandonDocument), 1);
    EXPECT_EQ(canvas.count(Kind::EndDocument), 0);
    EXPECT_TRUE(engine.PrintComplete());
    // Even after an abort, the grid's redraw is turned back on and the progress display is hidden.
    EXPECT_EQ(grid.redraw(), true);
    EXPECT_EQ(progress.events.last(), QStringLiteral("hide"));
}

TEST_F(GridPrintEngineTest, RetryRunsTheFailedStepAgain) {
    ReportGrid grid = textGrid(50, 3);
    callerSettings(grid);
    canvas.failOn(Kind::NewPage, QStringLiteral("Paper jam"));
    failures.answers = {Choice::Retry};

    engine.PrintGridAPI();

    EXPECT_EQ(failures.errors.size(), 1);
    // The failed attempt records nothing, and the retried one records the single page break, so
    // row 34 still starts sheet 2.
    EXPECT_EQ(canvas.count(Kind::NewPage), 1);
    EXPECT_EQ(canvas.pages(), 2);
    EXPECT_TRUE(canvas.textStrings(2).contains(cellText(34, 0)));
    EXPECT_EQ(canvas.count(Kind::EndDocument), 1);
}

TEST_F(GridPrintEngineTest, IgnoreGoesOnWithTheNextStep) {
    ReportGrid grid = textGrid(3, 3);
    callerSettings(grid);
    // The fifth box is the second cell of the first body row.
    canvas.failOn(Kind::Box, QStringLiteral("Out of toner"), 1, 4);
    failures.answers = {Choice::Ignore};

    engine.PrintGridAPI();

    ASSERT_EQ(failures.errors.size(), 1);
    EXPECT_TRUE(
        failures.errors.front().endsWith(QStringLiteral("Out of toner\nin Sub:PrintRowOnPage")));
    EXPECT_EQ(canvas.findText(cellText(1, 1)), nullptr);
    EXPECT_NE(canvas.findText(cellText(1, 2)), nullptr);
    // After Ignore the rest of the row and the later rows still print, and the document ends
    // normally.
    EXPECT_NE(canvas.findText(cellText(2, 0)), nullptr);
    EXPECT_EQ(canvas.count(Kind::EndDocument), 1);
}

TEST_F(GridPrintEngineTest, WithoutAFailureHandlerAFailureEndsTheRunQuietly) {
    ReportGrid grid = textGrid(50, 3);
    callerSettings(grid);
    engine.setFailureHandler(nullptr);
    canvas.failOn(Kind::NewPage, QStringLiteral("Paper jam"));

    engine.PrintGridAPI();

    // With no handler there is no one to choose, so the failure abandons the document.
    EXPECT_EQ(canvas.count(Kind::AbandonDocument), 1);
    EXPECT_EQ(canvas.count(Kind::EndDocument), 0);
}

TEST_F(GridPrintEngineTest, PrinterThatCannotBeUsedIsReportedAndNothingPrints) {
    ReportGrid grid = textGrid(3, 3);
    callerSettings(grid);
    // Set before the run so that checking the printer fails with this code and text.
    canvas.fault = PrinterFault{482, QStringLiteral("No printer is installed.")};

    engine.PrintGridAPI();

    ASSERT_EQ(failures.problems.size(), 1);
    EXPECT_EQ(failures.problems.front(),
              QStringLiteral("This program encountered a problem when checking\n"
                             "on the default printer for your system.\n"
                             "The Error Code was: 482\nNo printer is installed.\n\n"
                             "This problem must be corrected before printing can continue."));
    EXPECT_TRUE(canvas.calls.empty());
    // Unlike a grid too large to fit, a printer problem leaves PrintComplete false.
    EXPECT_FALSE(engine.PrintComplete());
}

TEST_F(GridPrintEngineTest, NoGridIsReportedAsAFailure) {
    engine.ReportTitle(QStringLiteral("Report"));
    // Ignore lets the run go on after the missing-grid error, but no canvas call follows.
    failures.answers = {Choice::Ignore};

    engine.PrintGridAPI();

    ASSERT_EQ(failures.errors.size(), 1);
    EXPECT_TRUE(failures.errors.front().endsWith(QStringLiteral("in Sub:PrintGrid")));
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(GridPrintEngineTest, CountGridPagesPaginatesWithoutPrinting) {
    ReportGrid grid = textGrid(50, 9, 3543.3);
    // setSelection takes (row, col, rowSel, colSel); the checks below show that paginating leaves
    // the selection as it was.
    grid.setSelection(3, 2, 5, 4);
    callerSettings(grid);

    engine.CountGridPages();

    // Nine columns that print 3600 wide fill three bands of 10800, and 50 rows of 400 fill two
    // sheets.
    EXPECT_EQ(engine.RequestPagesWide(), 3);
    EXPECT_EQ(engine.RequestPagesHigh(), 2);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_FALSE(engine.PrintComplete());
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.colSel(), 4);
}

TEST_F(GridPrintEngineTest, CountGridPagesOfAGridThatDoesNotFitIsZero) {
    ReportGrid grid = textGrid(3, 2);
    grid.setRowHeight(1, 20000);
    callerSettings(grid);
    // Set beforehand to show that a grid that cannot fit resets the count to 0 instead of keeping
    // it.
    engine.RequestPagesWide(4);

    engine.CountGridPages();

    EXPECT_EQ(engine.RequestPagesWide(), 0);
    EXPECT_EQ(engine.RequestPagesHigh(), 0);
}

TEST_F(GridPrintEngineTest, PropertiesKeepOnlyValuesTheyAccept) {
    engine.TitleFontSize(2.5);
    // 0.5 is rejected and the earlier 2.5 stays.
    engine.TitleFontSize(0.5);
    EXPECT_EQ(engine.TitleFontSize(), 2.5);
    engine.RequestPagesWide(-3);
    engine.RequestPagesHigh(2);
    EXPECT_EQ(engine.RequestPagesWide(), 0);
    // SetPages(true) is refused while the page count across is 0, even though the count down is 2,
    // and is accepted once the count across is 1.
    engine.SetPages(true);
    EXPECT_FALSE(engine.SetPages());
    engine.RequestPagesWide(1);
    engine.SetPages(true);
    EXPECT_TRUE(engine.SetPages());
    engine.PrintCopies(0);
    // 0 copies becomes 1, as in the copies test.
    EXPECT_EQ(engine.PrintCopies(), 1);
}

TEST_F(GridPrintEngineTest, RunPutsBackTheGridSelectionRedrawAndPrinterFont) {
    ReportGrid grid = textGrid(50, 3);
    grid.setSelection(3, 1, 7, 2);
    canvas.setFontName(QStringLiteral("Courier New"));
    canvas.setFontSize(12);
    canvas.setFontBold(true);
    callerSettings(grid);
    bool redrawWhilePrinting = true;
    // Records the grid's redraw state at each canvas call, so redraw has to stay off for the whole
    // print, not only at its start.
    canvas.onCall = [&](const RecordingCanvas::Call&) { redrawWhilePrinting = grid.redraw(); };

    engine.PrintGridAPI();

    EXPECT_FALSE(redrawWhilePrinting);
    EXPECT_TRUE(grid.redraw());
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.rowSel(), 7);
    EXPECT_EQ(grid.colSel(), 2);
    // The printer's font, name, size and bold alike, is set back to what it was before the run.
    EXPECT_EQ(canvas.fontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(canvas.fontSize(), 12);
    EXPECT_TRUE(canvas.fontBold());
    // While printing, the grid's font was the printer's.
    EXPECT_EQ(canvas.printed(cellText(1, 0)).fontName, QStringLiteral("Arial"));
    EXPECT_EQ(canvas.printed(cellText(1, 0)).fontSize, 10);
    EXPECT_FALSE(canvas.printed(cellText(1, 0)).bold);
}

TEST_F(GridPrintEngineTest, ProgressShowsEveryPageAndHidesAtTheEnd) {
    ReportGrid grid = textGrid(50, 3);
    callerSettings(grid);

    engine.PrintGridAPI();

    // "show 2" gives the page total first, then one message for each page, then hide.
    EXPECT_EQ(progress.events,
              (QStringList{QStringLiteral("show 2"), QStringLiteral("Printing Page 1 of 2"),
                           QStringLiteral("Printing Page 2 of 2"), QStringLiteral("hide")}));

    progress.events.clear();
    // With progress turned off, a second run on the same engine logs nothing.
    engine.ShowProgress(false);
    engine.PrintGridAPI();
    EXPECT_TRUE(progress.events.isEmpty());
}

TEST_F(GridPrintEngineTest, SetPrinterSelectsByNumberNameOrPort) {
    // Two printers, each with a name and a port; SetPrinter is expected to match a number against
    // the list index.
    canvas.printers = {{QStringLiteral("Office Laser"), QStringLiteral("LPT1:")},
                       {QStringLiteral("Label Printer"), QStringLiteral("USB001")}};
    const struct {
        QVariant choice;
        int selected;
    } cases[] = {
        {QVariant(1), 1},
        {QVariant(0), 0},
        {QVariant(2), -1},
        {QVariant(QStringLiteral(" label printer ")), 1},
        {QVariant(QStringLiteral("lpt1:")), 0},
        {QVariant(QStringLiteral("Garage Printer")), -1},
        {QVariant(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice.toString().toStdString());
        ReportGrid grid = textGrid(3, 2);
        callerSettings(grid);
        // Reset before each case, so -1 afterwards means that no printer was selected.
        canvas.selectedPrinter = -1;
        engine.SetPrinter(c.choice);

        engine.PrintGridAPI();

        EXPECT_EQ(canvas.selectedPrinter, c.selected);
    }
}

TEST_F(GridPrintEngineTest, PrintGridTakesItsOptionsFromTheSettingsWord) {
    ReportGrid grid = textGrid(50, 3);

    // PrintGrid unpacks one settings word into the separate properties checked below; the expected
    // values are the ones the engine reports.
    engine.PrintGrid(&grid, 0, QStringLiteral("Quick"), 1 + 2 + 8 + 16 + 64 + 256 + 512);

    EXPECT_TRUE(engine.AllowDialogue());
    EXPECT_EQ(engine.TitlePages(), 1 + 4 + 512 + 3072);
    EXPECT_EQ(engine.SetEffects(), 33 + 2 + 64);
    // The page numbering here equals the default numbering described in the test below.
    EXPECT_EQ(engine.PageNumbering(), 19);
    EXPECT_EQ(engine.PrintCopies(), 1);
    EXPECT_EQ(engine.GridToPrint(), &grid);
    // Title on the first page only, bold and underlined, left-justified.
    const auto* title = canvas.findText(QStringLiteral("Quick"), 1);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->bold);
    EXPECT_TRUE(title->underline);
    EXPECT_DOUBLE_EQ(title->x1, 0);
    // The title is on sheet 1 only, even though the 50 rows need two sheets.
    EXPECT_EQ(canvas.findText(QStringLiteral("Quick"), 2), nullptr);
    EXPECT_TRUE(engine.PrintComplete());
}

TEST_F(GridPrintEngineTest, ZeroFlagWordsMeanTheDefaults) {
    ReportGrid grid = textGrid(50, 3);
    engine.GridToPrint(&grid);
    engine.ReportTitle(QStringLiteral("Plain"));

    engine.PrintGridAPI();

    // 3141: title on the first page only, bold, underlined; 19: numbers from page 2 at the top
    // right; 99: grey heading boxes.
    const auto* title = canvas.findText(QStringLiteral("Plain"), 1);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->bold);
    EXPECT_TRUE(title->underline);
    EXPECT_EQ(canvas.findText(QStringLiteral("Plain"), 2), nullptr);
    EXPECT_TRUE(pageNumbers(1).isEmpty());
    EXPECT_EQ(pageNumbers(2), QStringList{QStringLiteral("Page: 2")});
    const auto boxes = canvas.all(Kind::Box, 1);
    ASSERT_FALSE(boxes.empty());
    // Heading boxes on page 1 are filled with RGB (240, 240, 240).
    EXPECT_EQ(boxes.front().fillColour, QColor(240, 240, 240));
}

TEST_F(GridPrintEngineTest, MarginsAreAtLeastTheUnprintableBorders) {
    const struct {
        int units;
        float top;
        float left;
        double expectTop;
        double expectLeft;
    } cases[] = {
        {5, 1.0f, 0.1f, 1440, 360},  // inches; a tenth of an inch is inside the border
        {6, 20.0f, 0, 20 * 56.7, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        ReportGrid grid = textGrid(3, 2);
        callerSettings(grid);
        engine.MarginUnits(c.units);
        engine.TopMargin(c.top);
        engine.LeftMargin(c.left);

        // Paginating is enough to fill lastJob() with margins, without printing.
        engine.CountGridPages();

        EXPECT_NEAR(engine.lastJob().marginTop, c.expectTop, 1e-3);
        EXPECT_NEAR(engine.lastJob().marginLeft, c.expectLeft, 1e-3);
        // A bottom margin that is not set is also raised to the 360 border.
        EXPECT_NEAR(engine.lastJob().marginBottom, 360, 1e-3);
    }
}

TEST_F(GridPrintEngineTest, MarginsTakeRoomFromTheBody) {
    ReportGrid grid = textGrid(3, 2);
    callerSettings(grid);
    engine.MarginUnits(5);
    engine.TopMargin(1);

    engine.PrintGridAPI();

    // The top margin is 1080 below the printable area's top edge.
    EXPECT_DOUBLE_EQ(canvas.printed(QStringLiteral("Report")).y1, 1080);
    // A one-inch margin takes 1080 more from the top, so the first row moves from 1200 to 2280.
    EXPECT_DOUBLE_EQ(canvas.printed(cellText(0, 0)).y1, 1080 + 1200);
    // 15120 - 1440 - 360 = 13320 twips remain for the body.
    EXPECT_DOUBLE_EQ(engine.lastJob().availableHeight, kPrintableHeight - 1440 - 360);
}

TEST_F(GridPrintEngineTest, OrientationIsSetOnlyWhenAsked) {
    ReportGrid grid = textGrid(3, 2);
    callerSettings(grid);
    engine.PrintGridAPI();
    // A printer orientation that is not set leaves the printer's own orientation alone.
    EXPECT_FALSE(canvas.orientation.has_value());

    engine.PrinterOrientation(2);
    // The orientation is kept by the engine, so the next run on the same engine uses it.
    engine.PrintGridAPI();
    EXPECT_EQ(canvas.orientation, PageOrientation::Landscape);
}

}  // namespace
