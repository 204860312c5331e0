#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "PrintTestGrids.h"
#include "support/RecordingCanvas.h"
#include "printing/GridPageRenderer.h"
#include "printing/GridPrintEngine.h"
#include "printing/PrintJob.h"
#include "printing/PrintStepGuard.h"

using Kind = RecordingCanvas::Kind;
using Align = ReportGrid::Alignment;

namespace {

// Sheet measures of the recording canvas's default sheet (see GridPrintEngineTest).
constexpr double kPrintableWidth = 11520;
// Paper width less printable width is 720, half of it 360; the centred rows below start 360 left
// of their paper-centred position.
constexpr double kPaperWidth = 12240;

// Prints through the whole engine and looks at what came out.
class PageRenderingTest : public ::testing::Test {
protected:
    // Clears the canvas first so each call's assertions see only its own run. The defaults 99 and
    // 19 are the settings the cases below name "plain" and "top right (the default)".
    void print(ReportGrid& grid, int titlePages, int effects = 99, int numbering = 19,
               const QString& title = QStringLiteral("Report")) {
        canvas.clear();
        engine.GridToPrint(&grid);
        engine.ReportTitle(title);
        engine.TitleFontSize(2);
        engine.TitlePages(titlePages);
        engine.SetEffects(effects);
        engine.PageNumbering(numbering);
        engine.PrintGridAPI();
    }

    // Matches whole text items exactly, so the split halves of a title are not counted as the
    // whole title.
    std::set<int> pagesWith(const QString& text) const {
        std::set<int> pages;
        for (const auto& c : canvas.all(Kind::Text)) {
            if (c.text == text) {
                pages.insert(c.page);
            }
        }
        return pages;
    }

    RecordingCanvas canvas;
    // Declared after canvas because members are built in declaration order and the engine is built
    // on the canvas.
    GridPrintEngine engine{canvas};
};

// Works on one renderer with a job made by hand, for the procedures that need no print run.
class RendererTest : public ::testing::Test {
protected:
    // The renderer is declared after the job, canvas and guard it is given, so they exist before
    // it is built. Font size 10 is what the fitting tests count with at 100 twips per character.
    RendererTest() : guard(nullptr), renderer(job, canvas, guard) {
        canvas.setFontSize(10);
        job.grid = &grid;
        job.page = canvas.metrics();
        job.fontName = QStringLiteral("Arial");
        job.fontSize = 10;
    }

    // Makes one band of all columns, each printed `width` wide, and rows `height` high.
    void layOut(double width, double height) {
        // Every column gets the same printed width and every row the same height, so each band's
        // total is width or height times the count. ReadColumnAlignments then fills
        // job.colAlignments from the grid.
        job.colWidths.assign(grid.cols(), width);
        job.rowHeights.assign(grid.rows(), height);
        job.colBands = {Band{0, grid.cols() - 1, width * grid.cols()}};
        job.rowBands = {Band{0, grid.rows() - 1, height * grid.rows()}};
        renderer.ReadColumnAlignments();
    }

    ReportGrid grid = textGrid(3, 3);
    RecordingCanvas canvas;
    PrintJob job;
    PrintStepGuard guard;
    GridPageRenderer renderer;
};

TEST_F(PageRenderingTest, TitleGoesOnTheSheetsItsPlacementNames) {
    // Nine columns of 3600 over three sheets across, 50 rows over two sheets down:
    // pages 1-3 are the first row of sheets, pages 4-6 the second.
    ReportGrid grid = textGrid(50, 9, 3543.3);
    // The title Report is 6 characters at 200 each, 1200 wide: centred puts it at (11520 - 1200) /
    // 2 = 5160, and right puts it at 11520 - 1600 = 9920.
    const double left = 0;
    const double centred = (kPrintableWidth - 1200) / 2;
    const double right = kPrintableWidth - (1200 + 400);
    const struct {
        const char* what;
        int titlePages;
        std::set<int> pages;
        double x;
    } cases[] = {
        {"all pages", 8 + 128, {1, 2, 3, 4, 5, 6}, centred},
        {"first page only", 4, {1}, left},
        {"first row of sheets, left", 32, {1}, left},
        {"first row of sheets, right", 32 + 256, {3}, right},
        {"first row of sheets, centred", 32 + 128, {2}, centred},
        {"each row of sheets, left", 16, {1, 4}, left},
        {"each row of sheets, right", 16 + 256, {3, 6}, right},
        {"each row of sheets, centred", 16 + 128, {2, 5}, centred},
        {"right wins over centred", 8 + 128 + 256, {1, 2, 3, 4, 5, 6}, right},
        {"no placement", 1024, {}, 0},
        {"all pages wins over first page", 4 + 8, {1, 2, 3, 4, 5, 6}, left},
        {"first row wins over all pages", 8 + 32 + 256, {3}, right},
        {"each row wins over first row", 16 + 32, {1, 4}, left},
    };
    // Each case reprints the same six-sheet grid: bits 4, 8, 16 and 32 choose the sheets, and 128
    // or 256 the position, with the precedence the last cases name. 1024 alone has no placement
    // bit, so it prints no title.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        print(grid, c.titlePages);
        ASSERT_EQ(canvas.pages(), 6);
        EXPECT_EQ(pagesWith(QStringLiteral("Report")), c.pages);
        for (const auto& t : canvas.all(Kind::Text)) {
            if (t.text == QStringLiteral("Report")) {
                // Every copy of the title sits at the case's x and at the very top of its sheet.
                EXPECT_DOUBLE_EQ(t.x1, c.x);
                EXPECT_DOUBLE_EQ(t.y1, 0);
            }
        }
    }
}

// Six columns make two sheets across; the centred title is cut into ABCD and EFGH, each 4
// characters or 800 wide, one half on each of the middle two sheets.
TEST_F(PageRenderingTest, CentredTitleOverAnEvenNumberOfSheetsIsSplitOverTheMiddleTwo) {
    ReportGrid grid = textGrid(50, 6, 3543.3);  // two sheets across, two down
    const struct {
        int titlePages;
        std::set<int> leftHalf;
        std::set<int> rightHalf;
    } cases[] = {{16 + 128, {1, 3}, {2, 4}}, {32 + 128, {1}, {2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titlePages);
        print(grid, c.titlePages, 99, 19, QStringLiteral("ABCDEFGH"));
        EXPECT_EQ(pagesWith(QStringLiteral("ABCD")), c.leftHalf);
        EXPECT_EQ(pagesWith(QStringLiteral("EFGH")), c.rightHalf);
        EXPECT_TRUE(pagesWith(QStringLiteral("ABCDEFGH")).empty());
        // The left half ends at the left sheet's right edge; the right half starts at the
        // right sheet's left edge.
        EXPECT_DOUBLE_EQ(canvas.printed(QStringLiteral("ABCD")).x1, kPrintableWidth - 800);
        EXPECT_DOUBLE_EQ(canvas.printed(QStringLiteral("EFGH")).x1, 0);
    }
}

// 8 + 1024 + 2048 sets both the bold and underline flags together with all pages. The title prints
// at 20 points from TitleFontSize 2, and the cell printed afterwards must be back to plain 10
// points.
TEST_F(PageRenderingTest, TitleFollowsItsBoldAndUnderlineFlagsAndTheFontReturnsAfterIt) {
    ReportGrid grid = textGrid(3, 2);
    print(grid, 8 + 1024 + 2048);

    const auto* title = canvas.findText(QStringLiteral("Report"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->bold);
    EXPECT_TRUE(title->underline);
    EXPECT_EQ(title->fontSize, 20);
    const auto* cell = canvas.findText(cellText(1, 0));
    EXPECT_FALSE(cell->bold);
    EXPECT_FALSE(cell->underline);
    EXPECT_EQ(cell->fontSize, 10);
}

// The centred position (11520 - 12000) / 2 would be negative, so the title is held at the left
// margin instead.
TEST_F(PageRenderingTest, CentredTitleWiderThanTheSheetStartsAtTheLeftMargin) {
    ReportGrid grid = textGrid(3, 2);
    const QString wide(60, QLatin1Char('W'));  // 12000 twips at 20 points
    print(grid, 8 + 128, 99, 19, wide);
    EXPECT_DOUBLE_EQ(canvas.printed(wide).x1, 0);
}

// Page: 2 is 7 characters, 700 wide. Right places it 200 short of the edge (11520 - 900), centre
// at (11520 - 700) / 2, and Page: 2 of 2, 1200 wide, at 11520 - 1400. Bottom places it 200 above
// 15120.
TEST_F(PageRenderingTest, PageNumbersGoWhereTheirLocationSays) {
    ReportGrid grid = textGrid(50, 3);  // two sheets down
    const double top = 0;
    const double bottom = 15120 - 200;
    const struct {
        const char* what;
        int numbering;
        const char* text;
        double x;
        double y;
    } cases[] = {
        {"top right (the default)", 19, "Page: 2", kPrintableWidth - 900, top},
        {"top left", 2 + 8, "Page: 2", 0, top},
        {"top centre", 2 + 2048, "Page: 2", (kPrintableWidth - 700) / 2, top},
        {"bottom left", 2 + 32, "Page: 2", 0, bottom},
        {"bottom centre", 2 + 64, "Page: 2", (kPrintableWidth - 700) / 2, bottom},
        {"bottom right", 2 + 128, "Page: 2", kPrintableWidth - 900, bottom},
        {"with the page count", 2 + 256, "Page: 2 of 2", kPrintableWidth - 1400, top},
        {"bottom right wins", 2 + 8 + 32 + 64 + 128 + 2048, "Page: 2", kPrintableWidth - 900,
         bottom},
        {"top left wins over top centre", 2 + 8 + 2048, "Page: 2", 0, top},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        print(grid, 648, 99, c.numbering);
        ASSERT_EQ(canvas.pages(), 2);
        // Under each of these settings the first sheet carries no number.
        EXPECT_TRUE(canvas.textStrings(1).filter(QStringLiteral("Page:")).isEmpty());
        const auto* number = canvas.findText(QString::fromLatin1(c.text), 2);
        ASSERT_NE(number, nullptr);
        EXPECT_DOUBLE_EQ(number->x1, c.x);
        EXPECT_DOUBLE_EQ(number->y1, c.y);
        EXPECT_EQ(number->fontSize, 10);
    }
}

// Adding 4 numbers the first sheet as well, including the count form Page: 1 of 2.
TEST_F(PageRenderingTest, NumberingEverySheetNumbersTheFirstToo) {
    ReportGrid grid = textGrid(50, 3);
    const struct {
        int numbering;
        const char* first;
    } cases[] = {{4, "Page: 1"}, {4 + 2, "Page: 1"}, {4 + 256, "Page: 1 of 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numbering);
        print(grid, 648, 99, c.numbering);
        EXPECT_NE(canvas.findText(QString::fromLatin1(c.first), 1), nullptr);
    }
    print(grid, 648, 99, 256 + 8);  // a location without a numbering bit: no numbers
    EXPECT_TRUE(canvas.textStrings().filter(QStringLiteral("Page:")).isEmpty());
}

TEST_F(PageRenderingTest, RosterHeadingHasItsLabelledFillInLinesOnTheFirstRowOfSheets) {
    ReportGrid grid = textGrid(50, 3);
    const QStringList sites{QStringLiteral("Reef"), QStringLiteral("Blue Hole")};
    // The lookup maps dive 1 to Blue Hole; the heading shows that name, and the engine reports it
    // through RosterSiteName.
    engine.setRosterSiteLookup([&](int dive) { return sites.value(dive); });
    engine.ShowRosterHead(true);
    engine.CurrDive(1);
    print(grid, 648, 99, 19, QStringLiteral("Roster"));

    // Title block 600 + 1320: the heading starts 300 below the title block's end less 1320.
    // At 12 points a label character is 120 twips and a line 240.
    const struct {
        const char* label;
        double x;
        double y;
        double lineFrom;
        double lineTo;
    } labels[] = {
        {"Dive Site:", 500, 900, 500 + 1200 + 50, kPaperWidth / 2 - 1000},
        {"Current / Visibility:", kPaperWidth / 2, 900, kPaperWidth / 2 + 2520 + 50,
         kPaperWidth - 1500},
        {"Time Departed Base:", 500, 1440, 500 + 2280 + 50, kPaperWidth / 2 - 1000},
        {"Time Departed Site:", kPaperWidth / 2, 1440, kPaperWidth / 2 + 2280 + 50,
         kPaperWidth - 1500},
        {"Time Arrived Site:", 500, 1980, 500 + 2160 + 50, kPaperWidth / 2 - 1000},
        {"Time Arrived Base:", kPaperWidth / 2, 1980, kPaperWidth / 2 + 2160 + 50,
         kPaperWidth - 1500},
    };
    // Labels take 120 per character at 12 points. Dive Site: is 10 characters, 1200 wide, so its
    // fill-in line starts 50 after it at 1750 and ends 1000 short of the paper's middle.
    // Right-hand labels start at the middle, and their lines end 1500 short of the paper edge.
    // Every line sits 240 below its label.
    const auto lines = canvas.all(Kind::Line, 1);
    for (const auto& l : labels) {
        SCOPED_TRACE(l.label);
        const auto* text = canvas.findText(QString::fromLatin1(l.label), 1);
        ASSERT_NE(text, nullptr);
        EXPECT_DOUBLE_EQ(text->x1, l.x);
        EXPECT_DOUBLE_EQ(text->y1, l.y);
        EXPECT_EQ(text->fontSize, 12);
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
            return line.x1 == l.lineFrom && line.x2 == l.lineTo && line.y1 == l.y + 240 &&
                   line.y2 == l.y + 240;
        });
        EXPECT_TRUE(found);
        // Later sheets repeat none of the labels.
        EXPECT_EQ(canvas.findText(QString::fromLatin1(l.label), 2), nullptr);
    }
    const auto* site = canvas.findText(QStringLiteral("Blue Hole"), 1);
    ASSERT_NE(site, nullptr);
    // The site name starts 200 past the label rather than 50, and sits at 900 + 240 - 20 - 240 =
    // 880, just above the fill-in line.
    EXPECT_DOUBLE_EQ(site->x1, 500 + 1200 + 200);
    EXPECT_DOUBLE_EQ(site->y1, 900 + 240 - 20 - 240);
    // The body starts 300 below the heading's end; later sheets have no roster heading.
    EXPECT_DOUBLE_EQ(canvas.printed(cellText(0, 0), 1).y1, 1980 + 240 + 300);
    EXPECT_DOUBLE_EQ(canvas.printed(cellText(0, 0), 2).y1, 600);
    EXPECT_EQ(engine.RosterSiteName(), QStringLiteral("Blue Hole"));
}

TEST_F(PageRenderingTest, CellTextIsPlacedByItsAlignment) {
    // One printed column of 1000 centred on the paper: the cell's left edge is at 5260.
    const double cellX = std::round(kPaperWidth / 2 - 500) - 360;
    const struct {
        const char* what;
        Align cell;
        Align column;
        const char* text;
        double x;
    } cases[] = {
        {"left", Align::LeftCenter, Align::General, "AB", cellX + 56.7},
        {"left bottom", Align::LeftBottom, Align::General, "AB", cellX + 56.7},
        {"centre", Align::CenterCenter, Align::General, "AB", cellX + 400},
        {"centre top", Align::CenterTop, Align::General, "AB", cellX + 400},
        {"right", Align::RightCenter, Align::General, "AB", cellX + 800},
        {"right bottom", Align::RightBottom, Align::General, "AB", cellX + 800},
        {"left top takes the column's", Align::LeftTop, Align::RightCenter, "AB", cellX + 800},
        {"general takes the column's", Align::General, Align::CenterTop, "AB", cellX + 400},
        {"general column of text", Align::General, Align::General, "AB", cellX + 56.7},
        {"general column of numbers", Align::General, Align::General, "12", cellX + 800},
    };
    // Two characters take 200, so in the 1000 column left text sits 56.7 in, centred (1000 - 200)
    // / 2 = 400 in, and right 1000 - 200 = 800 in. A left-top or general cell defers to the column
    // alignment, and a general column right-aligns numbers.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReportGrid grid = textGrid(3, 1);
        grid.setText(1, 0, QString::fromLatin1(c.text));
        // Row 2 is emptied so only row 1 decides whether the general column reads as numbers; an
        // empty cell counts as one.
        grid.setText(2, 0, QString());
        grid.setCellAlignment(1, 0, c.cell);
        grid.setColAlignment(0, c.column);
        print(grid, 648);
        const auto* text = canvas.findText(QString::fromLatin1(c.text));
        ASSERT_NE(text, nullptr);
        EXPECT_DOUBLE_EQ(text->x1, c.x);
    }
}

// Rows 0 and 2 are 240 high, and row 1 keeps its default of 400 (the sums below show it). Only row
// 1, taller than row 0, lowers its single line, by 400 / 3.5.
TEST_F(PageRenderingTest, SingleLineIsLoweredInRowsTallerThanTheFirst) {
    ReportGrid grid = textGrid(4, 1);
    grid.setRowHeight(0, 240);
    grid.setRowHeight(2, 240);
    print(grid, 648);

    EXPECT_DOUBLE_EQ(canvas.printed(cellText(0, 0)).y1, 1200);
    EXPECT_DOUBLE_EQ(canvas.printed(cellText(1, 0)).y1, 1200 + 240 + 400 / 3.5);
    EXPECT_DOUBLE_EQ(canvas.printed(cellText(2, 0)).y1, 1200 + 240 + 400);
}

TEST_F(PageRenderingTest, WrappedLinesArePrintedOneUnderTheOther) {
    // The one-two-three-four text splits as one two (7 characters), then three, then four; the
    // lines are 200 apart, and row 1 starts 400 below row 0.
    ReportGrid grid = textGrid(3, 1, 800);  // 856.7 printed: 8 characters of text
    grid.setWordWrap(true);
    grid.setRowHeight(1, 700);
    grid.setText(1, 0, QStringLiteral("one two three four"));
    print(grid, 648);

    const auto* first = canvas.findText(QStringLiteral("one two"));
    const auto* second = canvas.findText(QStringLiteral("three"));
    const auto* third = canvas.findText(QStringLiteral("four"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_DOUBLE_EQ(second->y1, first->y1 + 200);
    EXPECT_DOUBLE_EQ(third->y1, first->y1 + 400);
    EXPECT_DOUBLE_EQ(first->y1, 1200 + 400);
    EXPECT_DOUBLE_EQ(second->x1, first->x1);
}

// Boxes come out row by row: 0 and 1 are the heading row, 2 is cell (1, 0) with its own
// background, and 3 is cell (1, 1) without one. Plain (99) gives a grey heading and white body,
// colour (50) uses the grid's colours, and 32 keeps fills but draws no outlines.
TEST_F(PageRenderingTest, CellBoxesFollowThePresentationSetting) {
    ReportGrid grid = textGrid(3, 2);
    grid.setBackColourFixed(QColor(200, 200, 255));
    grid.setBackColour(QColor(250, 250, 250));
    grid.setCellBackColour(1, 0, QColor(255, 255, 210));
    const struct {
        const char* what;
        int effects;
        QColor heading;
        QColor ownBackground;
        QColor plainBody;
        LineStyle outline;
    } cases[] = {
        {"plain", 99, QColor(240, 240, 240), Qt::white, Qt::white, LineStyle::Solid},
        {"colour", 50, QColor(200, 200, 255), QColor(255, 255, 210), QColor(250, 250, 250),
         LineStyle::Solid},
        {"shaded without lines", 32, QColor(240, 240, 240), Qt::white, Qt::white,
         LineStyle::Invisible},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        print(grid, 648, c.effects);
        const auto boxes = canvas.all(Kind::Box);
        ASSERT_EQ(boxes.size(), 6u);
        EXPECT_EQ(boxes[0].fillColour, c.heading);
        EXPECT_EQ(boxes[1].fillColour, c.heading);
        EXPECT_EQ(boxes[2].fillColour, c.ownBackground);
        EXPECT_EQ(boxes[3].fillColour, c.plainBody);
        for (const auto& box : boxes) {
            EXPECT_EQ(box.fillStyle, FillStyle::Solid);
            EXPECT_EQ(box.lineStyle, c.outline);
            EXPECT_EQ(box.lineColour, QColor(Qt::black));
            EXPECT_DOUBLE_EQ(box.y2 - box.y1, 400);
        }
    }
    // With 16 + 8 the cells get no boxes at all.
    print(grid, 648, 16 + 8);
    EXPECT_EQ(canvas.count(Kind::Box), 0);
}

TEST_F(PageRenderingTest, SharedEdgeIsDrawnAgainInThePreviousRowsLineColour) {
    ReportGrid grid = textGrid(3, 2);
    grid.setGridColourFixed(Qt::red);
    grid.setGridColour(Qt::green);
    // Effects 2 + 4 use red heading lines and green body lines; where row 1 meets the red row
    // above, its top edge is drawn again in red, one line per cell.
    print(grid, 648, 2 + 4);

    const auto boxes = canvas.all(Kind::Box);
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_EQ(boxes[0].lineColour, QColor(Qt::red));
    EXPECT_EQ(boxes[2].lineColour, QColor(Qt::green));
    // Only the first body row meets a row of another colour.
    const auto lines = canvas.all(Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(lines[i].lineColour, QColor(Qt::red));
        EXPECT_DOUBLE_EQ(lines[i].x1, boxes[2 + i].x1);
        EXPECT_DOUBLE_EQ(lines[i].x2, boxes[2 + i].x2);
        EXPECT_DOUBLE_EQ(lines[i].y1, boxes[2 + i].y1);
        EXPECT_DOUBLE_EQ(lines[i].y2, boxes[2 + i].y1);
    }
}

TEST_F(PageRenderingTest, CellFontsAndTextColoursOnlyWhenAsked) {
    ReportGrid grid = textGrid(3, 2);
    grid.setCellBold(1, 0, true);
    grid.setCellItalic(1, 0, true);
    grid.setCellForeColour(1, 0, Qt::blue);
    grid.setForeColourFixed(Qt::darkRed);
    // 99 keeps the cell's bold and italic but not its colour, 50 drops both, and 2 + 8 + 64 keeps
    // both and takes heading text from the fixed colour; the neighbouring cell stays plain.
    const struct {
        int effects;
        bool fonts;
        QColor body;
        QColor heading;
    } cases[] = {
        {99, true, Qt::black, Qt::black},
        {50, false, Qt::black, Qt::black},
        {2 + 8 + 64, true, Qt::blue, Qt::darkRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.effects);
        print(grid, 648, c.effects);
        const auto* styled = canvas.findText(cellText(1, 0));
        EXPECT_EQ(styled->bold, c.fonts);
        EXPECT_EQ(styled->italic, c.fonts);
        EXPECT_FALSE(styled->underline);
        EXPECT_EQ(styled->textColour, c.body);
        EXPECT_FALSE(canvas.printed(cellText(1, 1)).bold);
        EXPECT_EQ(canvas.printed(cellText(0, 0)).textColour, c.heading);
    }
}

TEST_F(RendererTest, ColoursForPlainAndColourSettings) {
    // In this grid both row 0 and column 0 read as headings. GetColours is asked directly after
    // each case decodes its effects, with no printing.
    grid = textGrid(3, 3, 943.3, 400, 1, 1);
    grid.setBackColourFixed(QColor(200, 200, 255));
    grid.setForeColourFixed(Qt::blue);
    grid.setGridColourFixed(Qt::red);
    grid.setBackColour(QColor(250, 250, 250));
    grid.setGridColour(Qt::green);
    grid.setCellBackColour(1, 1, Qt::yellow);
    grid.setCellForeColour(1, 1, Qt::magenta);
    grid.setCellBackColour(2, 2, QColor(0, 0, 0));  // 0: not set
    const QColor face(240, 240, 240);
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    const QColor gridBack(250, 250, 250);
    const struct {
        const char* what;
        int effects;
        int row;
        int col;
        CellColours expected;
    } cases[] = {
        {"plain heading row", 99, 0, 1, {face, black, black}},
        {"plain heading column", 99, 1, 0, {face, black, black}},
        {"plain body", 99, 1, 1, {white, black, black}},
        {"colour heading", 50, 0, 1, {QColor(200, 200, 255), black, black}},
        {"colour heading column", 50, 2, 0, {QColor(200, 200, 255), black, black}},
        {"colour body with its own background", 50, 1, 1, {Qt::yellow, black, black}},
        {"colour body without", 50, 1, 2, {gridBack, black, black}},
        {"colour body with black background", 50, 2, 2, {gridBack, black, black}},
        {"grid colours heading", 2 + 4 + 8 + 16, 0, 2, {QColor(200, 200, 255), Qt::blue, Qt::red}},
        {"grid colours body", 2 + 4 + 8 + 16, 1, 1, {Qt::yellow, Qt::magenta, Qt::green}},
        {"grid colours body, text not set", 2 + 4 + 8 + 16, 1, 2, {gridBack, black, Qt::green}},
        {"lines only heading", 2, 0, 1, {white, black, black}},
    };
    // A black cell background counts as unset and falls back to the grid background. Lines only
    // (2) leaves the heading white.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        job.effects = EffectOptions::decode(c.effects);
        const CellColours got = renderer.GetColours(c.row, c.col);
        EXPECT_EQ(got.background, c.expected.background);
        EXPECT_EQ(got.text, c.expected.text);
        EXPECT_EQ(got.lines, c.expected.lines);
    }
}

// The font code adds 1 for bold and 4 for underline; 6 for italic with underline leaves 2 for
// italic, and a plain cell is 0.
TEST_F(RendererTest, GridFontAddsBoldItalicAndUnderline) {
    grid.setCellBold(1, 1, true);
    grid.setCellUnderline(1, 2, true);
    grid.setCellItalic(2, 1, true);
    grid.setCellUnderline(2, 1, true);
    EXPECT_EQ(renderer.GetGridFont(1, 1), 1);
    EXPECT_EQ(renderer.GetGridFont(1, 2), 4);
    EXPECT_EQ(renderer.GetGridFont(2, 1), 6);
    EXPECT_EQ(renderer.GetGridFont(2, 2), 0);
}

// A row is centred on the paper, then shifted 360 left: 3000 gives (12240 - 3000) / 2 - 360 =
// 4260, and 12238 gives 1 - 360. A row as wide as the paper or wider starts at -360 and goes no
// further left.
TEST_F(RendererTest, RowStartsLeftOfTheCentredPosition) {
    const struct {
        double total;
        double x;
    } cases[] = {
        {3000, 4620 - 360},
        {12238, 1 - 360},
        {12240, -360},  // as wide as the paper
        {14000, -360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // Three equal columns of total / 3 mean the last box's right edge must land at x plus
        // total, up to rounding.
        layOut(c.total / 3, 400);
        job.effects = EffectOptions::decode(99);
        canvas.clear();
        renderer.PrintRowOnPage(1, 1, 500);
        const auto boxes = canvas.all(Kind::Box);
        ASSERT_EQ(boxes.size(), 3u);
        EXPECT_DOUBLE_EQ(boxes[0].x1, c.x);
        EXPECT_DOUBLE_EQ(boxes[0].y1, 500);
        EXPECT_NEAR(boxes[2].x2, c.x + c.total, 1e-6);
    }
}

TEST_F(RendererTest, RepeatedRowCaptionsComeFirstOnLaterSheetsAcross) {
    // Columns fall into two bands of two. Printing band 2, as PrintRowOnPage counts them from 1,
    // with repeated captions sends column 0 first and then columns 2 and 3.
    grid = textGrid(3, 4, 943.3, 400, 1, 1);
    job.colWidths.assign(4, 1000);
    job.rowHeights.assign(3, 400);
    job.colBands = {Band{0, 1, 2000}, Band{2, 3, 2000}};
    job.repeatCaptions = true;
    job.effects = EffectOptions::decode(99);
    renderer.ReadColumnAlignments();

    renderer.PrintRowOnPage(1, 2, 0);

    EXPECT_EQ(canvas.textStrings(), (QStringList{cellText(1, 0), cellText(1, 2), cellText(1, 3)}));
    // Three printed columns centred on the paper.
    EXPECT_DOUBLE_EQ(canvas.all(Kind::Box).front().x1, 6120 - 1500 - 360);
}

TEST_F(RendererTest, TextIsFittedToItsCell) {
    // A cell printed 656.7 wide leaves 600 for text: 6 characters.
    const struct {
        const char* what;
        bool wrap;
        double rowHeight;
        const char* text;
        QStringList lines;
    } cases[] = {
        {"fits", false, 400, "ABCDEF", {"ABCDEF"}},
        {"cut without an ellipsis", false, 400, "ABCDEFGHIJ", {"ABCDEF"}},
        {"first line only at a carriage return", false, 400, "AB\rCD", {"AB"}},
        {"first line only at a line feed", false, 400, "AB\nCD", {"AB"}},
        {"first line only at both", false, 400, "ABC\r\nDEF", {"ABC"}},
        {"first line cut as well", false, 400, "ABCDEFGH\nXY", {"ABCDEF"}},
        {"empty", false, 400, "", {}},
        {"empty first line", false, 400, "\r\nAB", {}},
        {"wrapped at spaces", true, 604, "AB CD EFGH IJ", {"AB CD", "EFGH", "IJ"}},
        {"wrapped at breaks, empty lines dropped",
         true,
         604,
         "AB\r\n\r\n  CD  \nEF",
         {"AB", "CD", "EF"}},
        {"a long word keeps its line", true, 604, "ABCDEFGHIJ KL", {"ABCDEFGHIJ", "KL"}},
        {"lines that do not fit are dropped from the bottom",
         true,
         603,
         "AB\nCD\nEF",
         {"AB", "CD"}},
        {"no line fits", true, 203, "AB CD", {}},
        {"only spaces", true, 604, "   ", {}},
    };
    // Without wrapping, only the first line (split at CR, LF or both) is kept, cut to 6 characters
    // with no ellipsis. With wrapping, text breaks at spaces and line ends, blank lines and edge
    // spaces go, and a longer word keeps an uncut line. Lines past the row height drop from the
    // bottom: 604 holds three 200-high lines, 603 two, 203 none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid.setWordWrap(c.wrap);
        const FittedText fitted =
            renderer.TruncateAndWrapC(QString::fromLatin1(c.text), 656.7, c.rowHeight);
        EXPECT_EQ(fitted.lines, c.lines);
        qsizetype widest = 0;
        for (const QString& line : c.lines) {
            widest = std::max(widest, line.size());
        }
        // Width is 100 per character of the widest line and height 200 per line; both are zero
        // when nothing is kept.
        EXPECT_DOUBLE_EQ(fitted.width, 100.0 * widest);
        EXPECT_DOUBLE_EQ(fitted.height, c.lines.isEmpty() ? 0 : 200.0 * c.lines.size());
    }
}

// 24 and 18 are the right-top and left-top codes of the mapping test. The heading row is never
// examined; rows 1 to 50 and the last 51 rows are. So in 200 rows a word at 50, 149 or 199 turns
// the column left, while one at 51, 120 or 148 does not.
TEST_F(RendererTest, GeneralColumnIsRightAlignedOnlyWhileItsExaminedCellsAreNumbersOrDates) {
    const struct {
        const char* what;
        int rows;
        int wordAt;  // -1: none
        int code;
    } cases[] = {
        {"numbers only", 10, -1, 24},
        {"a word among them", 10, 5, 18},
        {"a word in the heading row is not examined", 10, 0, 24},
        {"a word at row 50 is examined", 200, 50, 18},
        {"a word at row 51 is skipped", 200, 51, 24},
        {"a word in the middle is skipped", 200, 120, 24},
        {"a word 51 rows above the last row is skipped", 200, 148, 24},
        {"a word 50 rows above the last row is examined", 200, 149, 18},
        {"a word in the last row is examined", 200, 199, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid = ReportGrid(c.rows, 2, 1, 0);
        for (int r = 1; r < c.rows; ++r) {
            // Column 0 holds decimals such as 1.5, column 1 dates on even rows and empty text on
            // odd ones, and all of these count as numbers or dates.
            grid.setText(r, 0, QString::number(r * 1.5));
            grid.setText(r, 1, r % 2 == 0 ? QStringLiteral("12/05/2023") : QString());
        }
        grid.setText(0, 0, QStringLiteral("Depth"));
        if (c.wordAt >= 0) {
            grid.setText(c.wordAt, 0, QStringLiteral(" deep "));
        }
        renderer.ReadColumnAlignments();
        EXPECT_EQ(job.colAlignments[0], c.code);
        EXPECT_EQ(job.colAlignments[1], 24);
    }
}

// Each code adds a horizontal part (2, 4 or 8 for left, centre, right) to a vertical part (16, 32
// or 64 for top, centre, bottom).
TEST_F(RendererTest, ColumnAlignmentsMapToTheirCodes) {
    const struct {
        Align alignment;
        int code;
    } cases[] = {
        {Align::LeftTop, 18},   {Align::LeftCenter, 34},   {Align::LeftBottom, 66},
        {Align::CenterTop, 20}, {Align::CenterCenter, 36}, {Align::CenterBottom, 68},
        {Align::RightTop, 24},  {Align::RightCenter, 40},  {Align::RightBottom, 72},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        grid.setColAlignment(1, c.alignment);
        renderer.ReadColumnAlignments();
        EXPECT_EQ(job.colAlignments[1], c.code);
    }
}

// Empty text, grouped and exponent numbers, several date forms and a time all count; text with a
// unit, a lone colon, or letters such as nan and inf do not.
TEST(NumberOrDate, RecognisesNumbersDatesAndTimes) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"", true},           {"12", true},         {"-3.25", true},      {"1,234", true},
        {"1e3", true},        {"12/05/2023", true}, {"5/12/23", true},    {"2023-05-12", true},
        {"1 Jan 2024", true}, {"09:30", true},      {"YES / NO", false},  {"m", false},
        {":", false},         {"12 m", false},      {"Blue Hole", false}, {"none", false},
        {"nan", false},       {"inf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GridPageRenderer::isNumberOrDate(QString::fromLatin1(c.text)), c.expected);
    }
}

}  // namespace
