/*
 * Lays out and draws the pages of a report grid on a print canvas, keeping its measurements in the
 * shared print job. ReadHeadings() and ReadColumnAlignments() fill the job's heading geometry and
 * column alignments. They must run before pages are drawn, because bodyTop() and cellAlignment()
 * read them. StartNewPage() opens a sheet, draws its title, roster heading, repeated heading rows
 * and page number, and sets printY_ to where the body starts. PrintRowOnPage() draws one row of a
 * column band, fitting each cell's text with TruncateAndWrapC(); each drawing step runs through
 * the step guard under a step name.
 */
#include "printing/GridPageRenderer.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "printing/Pagination.h"
#include "printing/PrintCanvas.h"
#include "printing/PrintJob.h"
#include "printing/PrintStepGuard.h"

namespace {

constexpr double kTextInset = 56.7;  // 1 mm between a cell's left edge and its text
constexpr double kRowShift = 360;    // rows start this far left of the centred position
constexpr double kRosterHeadingRoom = 1320;

constexpr int kLeft = 2;
constexpr int kCentre = 4;
constexpr int kRight = 8;

const char* const kStartNewPage = "Function:StartNewPage";
const char* const kPrintRowOnPage = "Sub:PrintRowOnPage";

// The roster heading's labels, line by line: left field, right field.
const char* const kRosterLabels[3][2] = {
    {"Dive Site:", "Current / Visibility:"},
    {"Time Departed Base:", "Time Departed Site:"},
    {"Time Arrived Site:", "Time Arrived Base:"},
};

// A valid colour whose red, green and blue are all zero (black) counts as unset, whatever its
// alpha. GetColours() then falls back to the grid's own background.
bool colourSet(const QColor& colour) {
    // A colour of 0 stands for "not set", as in the grids the reports were designed on.
    return colour.isValid() && (colour.rgb() & 0xFFFFFF) != 0;
}

// Restores the canvas font size, bold and underline at the end of a scope, also when a drawing
// call fails half way.
class FontScope {
public:
    // Takes its snapshot on construction; italic, face, text colour and fill are not restored.
    explicit FontScope(PrintCanvas& canvas)
        : canvas_(canvas),
          size_(canvas.fontSize()),
          bold_(canvas.fontBold()),
          underline_(canvas.fontUnderline()) {}
    ~FontScope() {
        canvas_.setFontBold(bold_);
        canvas_.setFontUnderline(underline_);
        canvas_.setFontSize(size_);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    PrintCanvas& canvas_;
    double size_;
    bool bold_;
    bool underline_;
};

}  // namespace

GridPageRenderer::GridPageRenderer(PrintJob& job, PrintCanvas& canvas, PrintStepGuard& guard)
    : job_(job), canvas_(canvas), guard_(guard) {}

// Example with a roster heading: a title block of 300 grows to 1620. With page numbers at the top
// and a numberSpace of 400, h1 stays 1620 and ht is 300. Two repeated heading rows of 250 give hr
// 500, so h2 is 800. h1 is the top room of the first row of sheets; h2 is that of later rows,
// where the heading rows repeat below the title.
void GridPageRenderer::ReadHeadings() {
    HeadingGeometry& h = job_.heading;
    h.titleBlock = 0;
    h.titleWidth = 0;
    // Without a title, or with a placement of None, the title takes no room.
    if (!job_.title.isEmpty() && job_.titleOptions.placement != TitlePlacement::None) {
        FontScope restore(canvas_);
        // A factor below 1 leaves the title at the current size while it is measured.
        if (job_.titleFactor >= 1) {
            canvas_.setFontSize(canvas_.fontSize() * job_.titleFactor);
        }
        canvas_.setFontBold(job_.titleOptions.bold);
        canvas_.setFontUnderline(job_.titleOptions.underline);
        // The title block is one and a half title lines high.
        h.titleBlock = 1.5 * canvas_.textHeight(QStringLiteral("X"));
        h.titleWidth = canvas_.textWidth(job_.title);
    }
    // The roster heading needs its room also on a report without a title.
    if (job_.rosterHeading) {
        h.titleBlock += kRosterHeadingRoom;
    }
    h.h1 = h.titleBlock;
    if (job_.numbers.on() && job_.numbers.atTop()) {
        h.h1 = std::max(h.h1, h.numberSpace);
    }
    h.ht = job_.rosterHeading ? h.h1 - kRosterHeadingRoom : h.h1;
    // Heading rows are the grid's fixed rows; a heading row with no stored height adds nothing to
    // hr.
    h.headingRows = job_.grid != nullptr ? job_.grid->fixedRows() : 0;
    h.hr = 0;
    if (job_.repeatHeadings) {
        for (int r = 0; r < h.headingRows && r < static_cast<int>(job_.rowHeights.size()); ++r) {
            h.hr += job_.rowHeights[r];
        }
    }
    h.h2 = h.ht + h.hr;
}

// Lines follow one another with 300 between them. The first line starts 300 below the top of the
// roster room, which is the last 1320 of h1. bodyTop() and printRosterHeading() both use this
// layout, so the body starts below the lines the heading draws.
RosterHeadingLayout GridPageRenderer::rosterHeadingLayout() const {
    FontScope restore(canvas_);
    canvas_.setFontSize(job_.fontSize * 1.2);
    RosterHeadingLayout l;
    l.lineTop[0] = job_.shiftTop() + job_.heading.h1 - kRosterHeadingRoom + 300;
    l.lineTop[1] =
        l.lineTop[0] + canvas_.textHeight(QString::fromLatin1(kRosterLabels[0][0])) + 300;
    l.lineTop[2] =
        l.lineTop[1] + canvas_.textHeight(QString::fromLatin1(kRosterLabels[1][0])) + 300;
    l.end = l.lineTop[2] + canvas_.textHeight(QString::fromLatin1(kRosterLabels[2][0]));
    return l;
}

// Row band 0 is treated like the first. Example with shiftTop 500, h1 1000 and no roster: the body
// of a first-band sheet starts at 2100, and with h2 800 the later bands start at 1600.
double GridPageRenderer::bodyTop(int rowBand) const {
    if (rowBand <= 1) {
        if (job_.rosterHeading) {
            return rosterHeadingLayout().end + 300;
        }
        return job_.shiftTop() + job_.heading.h1 + 600;
    }
    return job_.shiftTop() + job_.heading.h2 + 300;
}

// Example with the title centred: over 3 sheets across, only sheet 2 gets it whole; over 4, sheet
// 2 gets the left half and sheet 3 the right half.
GridPageRenderer::TitlePiece GridPageRenderer::titlePieceOn(int rowBand, int colBand,
                                                            int page) const {
    if (job_.title.isEmpty()) {
        return TitlePiece::None;
    }
    // Once on a row of sheets: on the sheet where the justification puts it; a centred title
    // over an even number of sheets is split over the two middle ones.
    const auto onceInRow = [&]() {
        const int across = job_.sheetsAcross();
        switch (job_.titleOptions.justification) {
            case TitleJustification::Left:
                return colBand == 1 ? TitlePiece::Whole : TitlePiece::None;
            case TitleJustification::Right:
                return colBand == across ? TitlePiece::Whole : TitlePiece::None;
            case TitleJustification::Centre:
                if (across % 2 == 1) {
                    return colBand == across / 2 + 1 ? TitlePiece::Whole : TitlePiece::None;
                }
                if (colBand == across / 2) {
                    return TitlePiece::LeftHalf;
                }
                return colBand == across / 2 + 1 ? TitlePiece::RightHalf : TitlePiece::None;
        }
        return TitlePiece::None;
    };
    switch (job_.titleOptions.placement) {
        case TitlePlacement::None:
            return TitlePiece::None;
        case TitlePlacement::FirstPageOnly:
            // FirstPageOnly looks at the page number, not at the sheet's bands.
            return page == 1 ? TitlePiece::Whole : TitlePiece::None;
        case TitlePlacement::AllPages:
            return TitlePiece::Whole;
        case TitlePlacement::FirstRowOfSheets:
            return rowBand == 1 ? onceInRow() : TitlePiece::None;
        case TitlePlacement::EachRowOfSheets:
            return onceInRow();
    }
    return TitlePiece::None;
}

// Pages must come in order. The first call begins the canvas document, and each later call starts
// a new page. The page's bands come from Pagination. Always returns true.
bool GridPageRenderer::StartNewPage(int page) {
    const Pagination::Sheet sheet = Pagination::sheetOfPage(page, job_.sheetsAcross());
    guard_.run(kStartNewPage, [&] {
        if (job_.documentStarted) {
            canvas_.newPage();
        } else {
            canvas_.beginDocument();
            job_.documentStarted = true;
        }
    });
    ++job_.pagesStarted;
    // The first row drawn on a page must not take the previous page's last line colour for its top
    // edge.
    previousLineColour_.reset();

    const TitlePiece piece = titlePieceOn(sheet.rowBand, sheet.colBand, page);
    if (piece != TitlePiece::None) {
        guard_.run(kStartNewPage, [&] { printTitle(piece); });
    }
    if (job_.rosterHeading && sheet.rowBand == 1) {
        guard_.run(kStartNewPage, [&] { printRosterHeading(); });
    }
    canvas_.setTransparentText(true);
    const double bodyY = bodyTop(sheet.rowBand);
    // Only sheets below the first row of sheets repeat the heading rows. They are drawn from ht
    // down, above the body start worked out just before.
    if (sheet.rowBand > 1 && job_.repeatHeadings) {
        PrintHeadingRows(sheet.colBand);
    }
    if (job_.numbers.numbers(page)) {
        guard_.run(kStartNewPage, [&] { printPageNumber(page); });
    }
    printY_ = bodyY;
    return true;
}

// The left half of a split title is cut at half the character count and ends at the right margin
// of its sheet. The right half starts at the left margin of the next sheet, so the two join across
// the sheets. A centred title wider than its room stays at the left margin. A right-justified
// title ends two "X" widths short of the right margin.
void GridPageRenderer::printTitle(TitlePiece piece) {
    FontScope restore(canvas_);
    // A factor of 0 or 1 keeps the current size; any other factor scales the grid's font size.
    if (job_.titleFactor != 0 && job_.titleFactor != 1) {
        canvas_.setFontSize(job_.fontSize * job_.titleFactor);
    }
    canvas_.setFontBold(job_.titleOptions.bold);
    canvas_.setFontUnderline(job_.titleOptions.underline);
    canvas_.setTextColour(Qt::black);

    const double w = job_.page.printableWidth;
    const double y = job_.shiftTop();
    QString text = job_.title;
    double x = job_.shiftLeft();
    if (piece == TitlePiece::LeftHalf) {
        // The two halves meet at the join of the two middle sheets.
        text = job_.title.left(job_.title.size() / 2);
        x = w - job_.shiftRight() - canvas_.textWidth(text);
    } else if (piece == TitlePiece::RightHalf) {
        text = job_.title.mid(job_.title.size() / 2);
    } else if (job_.titleOptions.justification == TitleJustification::Centre) {
        const double room = w - job_.shiftLeft() - job_.shiftRight();
        const double width = canvas_.textWidth(text);
        if (room - width > 0) {
            x = (room - width) / 2;
        }
    } else if (job_.titleOptions.justification == TitleJustification::Right) {
        x = w - job_.shiftRight() -
            (canvas_.textWidth(text) + canvas_.textWidth(QStringLiteral("XX")));
    }
    canvas_.printText(x, y, text);
    canvas_.setFontBold(false);
    canvas_.setFontUnderline(false);
    canvas_.setFontSize(job_.fontSize);
    // Small sizes may have been served by another face; the grid's face is asked for again.
    if (job_.fontSize < 8) {
        canvas_.setFontName(job_.fontName);
    }
}

// Each of three lines has two fields: a label, then an underline at the line's foot running from
// just past the label to a fixed end. Example on paper 12000 wide: the left underline ends at
// 5000, and the right label starts at 6000 with its underline ending at 10500. The dive site, when
// known, is written on the first left underline, 200 past its label.
void GridPageRenderer::printRosterHeading() {
    const RosterHeadingLayout layout = rosterHeadingLayout();
    FontScope restore(canvas_);
    canvas_.setFontSize(job_.fontSize * 1.2);
    canvas_.setTextColour(Qt::black);
    const double pw = job_.page.paperWidth;
    const double labelX[2] = {500, pw / 2};
    const double lineEnd[2] = {pw / 2 - 1000, pw - 1500};
    for (int line = 0; line < 3; ++line) {
        const double y = layout.lineTop[line];
        for (int field = 0; field < 2; ++field) {
            const QString label = QString::fromLatin1(kRosterLabels[line][field]);
            const double labelEnd = labelX[field] + canvas_.textWidth(label);
            const double foot = y + canvas_.textHeight(label);
            canvas_.printText(labelX[field], y, label);
            canvas_.drawLine(labelEnd + 50, foot, lineEnd[field], foot, Qt::black);
            if (line == 0 && field == 0 && !job_.rosterSiteName.isEmpty()) {
                const QString& site = job_.rosterSiteName;
                canvas_.printText(labelEnd + 200, foot - 20 - canvas_.textHeight(site), site);
            }
        }
    }
}

// Gives texts like "Page: 3 of 7", with the count taken from job_.pages(). A number at the bottom
// sits one text height plus the bottom shift above the foot of the printable area. A right-hand
// number ends two "X" widths short of the right margin.
void GridPageRenderer::printPageNumber(int page) {
    QString text = QStringLiteral("Page: ") + QString::number(page);
    if (job_.numbers.withPageCount) {
        text += QStringLiteral(" of ") + QString::number(job_.pages());
    }
    canvas_.setTextColour(Qt::black);
    const double w = job_.page.printableWidth;
    const double y = job_.numbers.atTop()
                         ? job_.shiftTop()
                         : job_.page.printableHeight - canvas_.textHeight(QStringLiteral("P")) -
                               job_.shiftBottom();
    double x = job_.shiftLeft();
    switch (job_.numbers.location) {
        case PageNumberLocation::TopRight:
        case PageNumberLocation::BottomRight:
            x = w - job_.shiftRight() - canvas_.textWidth(QStringLiteral("XX") + text);
            break;
        case PageNumberLocation::TopCentre:
        case PageNumberLocation::BottomCentre:
            x = (w - job_.shiftLeft() - job_.shiftRight() - canvas_.textWidth(text)) / 2;
            break;
        case PageNumberLocation::TopLeft:
        case PageNumberLocation::BottomLeft:
            break;
    }
    canvas_.printText(x, y, text);
}

// Rows with no height are skipped and take no room, so they leave no gap.
void GridPageRenderer::PrintHeadingRows(int colBand) {
    double y = job_.shiftTop() + job_.heading.ht;
    const int fixed = job_.grid != nullptr ? job_.grid->fixedRows() : 0;
    for (int r = 0; r < fixed && r < static_cast<int>(job_.rowHeights.size()); ++r) {
        if (job_.rowHeights[r] > 0) {
            PrintRowOnPage(r, colBand, y);
            y += job_.rowHeights[r];
        }
    }
}

// Out-of-range bands or rows draw nothing. On bands after the first, the fixed columns go before
// the band's own columns when captions repeat.
void GridPageRenderer::PrintRowOnPage(int row, int colBand, double y) {
    if (job_.grid == nullptr || colBand < 1 || colBand > job_.sheetsAcross() || row < 0 ||
        row >= static_cast<int>(job_.rowHeights.size())) {
        return;
    }
    const ReportGrid& grid = *job_.grid;
    const double height = job_.rowHeights[row];

    std::vector<int> columns;
    if (job_.repeatCaptions && colBand > 1) {
        for (int c = 0; c < grid.fixedCols(); ++c) {
            columns.push_back(c);
        }
    }
    const Band& band = job_.colBands[colBand - 1];
    for (int c = band.first; c <= band.last; ++c) {
        columns.push_back(c);
    }
    double total = 0;
    for (int c : columns) {
        total += job_.colWidths[c];
    }
    // The row is centred on the paper, then moved 360 to the left. Example: on paper 12000 wide,
    // columns totalling 8000 give x0 2000, so the first cell starts at 1640. A row wider than the
    // paper starts at 0 before the shift.
    double x0 = std::round(job_.page.paperWidth / 2 - total / 2);
    if (x0 < 1) {
        x0 = 0;
    }
    double x = x0 - kRowShift;

    std::optional<QColor> rowLineColour;
    for (int c : columns) {
        const double width = job_.colWidths[c];
        // Columns of no width are neither drawn nor move x.
        if (width <= 0) {
            continue;
        }
        guard_.run(kPrintRowOnPage, [&] {
            // These defaults apply when GetColours() fails inside its guard: a white fill, with
            // lines and text in the button text colour.
            CellColours colours{Qt::white, buttonText(), buttonText()};
            guard_.run("Function:GetColours", [&] { colours = GetColours(row, c); });
            rowLineColour = colours.lines;
            if (job_.effects.gridLines) {
                canvas_.setFillColour(colours.background);
                canvas_.setFillStyle(FillStyle::Solid);
                canvas_.setLineStyle(LineStyle::Solid);
                canvas_.drawBox(x, y, x + width, y + height, colours.lines);
                // Where the row above was drawn in another line colour, this cell's top edge is
                // drawn again in that colour.
                if (previousLineColour_ && *previousLineColour_ != colours.lines) {
                    canvas_.drawLine(x, y, x + width, y, *previousLineColour_);
                }
            } else if (job_.effects.shadeHeadings) {
                canvas_.setFillColour(colours.background);
                canvas_.setFillStyle(FillStyle::Solid);
                canvas_.setLineStyle(LineStyle::Invisible);
                canvas_.drawBox(x, y, x + width, y + height, colours.lines);
                canvas_.setLineStyle(LineStyle::Solid);
            }
            canvas_.setTextColour(colours.text);
            printFittedText(row, c, x, y, width, height);
        });
        x += width;
    }
    // A row whose cells all had no width keeps the previous row's colour for the next comparison.
    if (rowLineColour) {
        previousLineColour_ = rowLineColour;
    }
}

// Alignment code bits are 2 left, 4 centre and 8 right. Example: 40 masks to 8 and ends the text
// at the cell's right edge, while 36 gives 4 and centres it. 1 (general) masks to 0 and, like
// left, starts at the 1 mm inset.
void GridPageRenderer::printFittedText(int row, int col, double x, double y, double width,
                                       double height) {
    FittedText fitted;
    const QString text = job_.grid->text(row, col);
    if (text.isEmpty()) {
        return;
    }
    guard_.run("Function:TruncateAndWrapC",
               [&] { fitted = TruncateAndWrapC(text, width, height); });
    if (fitted.empty()) {
        return;
    }
    const int horizontal = cellAlignment(row, col) & (kLeft | kCentre | kRight);
    double tx = x + kTextInset;
    if (horizontal == kCentre) {
        tx = x + (width - fitted.width) / 2;
    } else if (horizontal == kRight) {
        tx = x + width - fitted.width;
    }
    // Cell font bits are 1 bold, 2 italic and 4 underline. Without cell fonts, the canvas font is
    // left as it is.
    int font = 0;
    if (job_.effects.cellFonts) {
        guard_.run("Function:GetGridFont", [&] { font = GetGridFont(row, col); });
        canvas_.setFontBold((font & 1) != 0);
        canvas_.setFontItalic((font & 2) != 0);
        canvas_.setFontUnderline((font & 4) != 0);
    }
    if (fitted.lines.size() == 1) {
        // Taller rows than the heading row get their single line lowered towards the middle.
        const double firstRow = job_.rowHeights.empty() ? 0 : job_.rowHeights[0];
        const double ty = height > firstRow ? y + height / 3.5 : y;
        canvas_.printText(tx, ty, fitted.lines.front());
    } else {
        double ly = y;
        for (const QString& line : fitted.lines) {
            canvas_.printText(tx, ly, line);
            ly += canvas_.textHeight(line);
        }
    }
    // Bold, italic and underline are cleared again only when some font bit was set.
    if (font != 0) {
        canvas_.setFontBold(false);
        canvas_.setFontItalic(false);
        canvas_.setFontUnderline(false);
    }
}

// Without word wrap, only the first line is kept: it is cut at the first CR or LF, then shortened
// to its longest prefix that fits the width less the inset. With wrap, line ends become LF and
// each paragraph is filled word by word. Blank lines are then dropped, and the last lines removed
// until the rest fits the row height less two pixels. The width and height of the lines joined by
// CRLF are reported for placing the text.
FittedText GridPageRenderer::TruncateAndWrapC(const QString& text, double cellWidth,
                                              double rowHeight) const {
    FittedText fitted;
    if (text.isEmpty()) {
        return fitted;
    }
    const double availableWidth = cellWidth - kTextInset;
    const double availableHeight = rowHeight - 2 * canvas_.twipsPerPixelY();
    const bool wrap = job_.grid != nullptr && job_.grid->wordWrap();
    if (!wrap) {
        QString line = text;
        const qsizetype cr = line.indexOf(QLatin1Char('\r'));
        if (cr >= 0) {
            line.truncate(cr);
        }
        const qsizetype lf = line.indexOf(QLatin1Char('\n'));
        if (lf >= 0) {
            line.truncate(lf);
        }
        if (canvas_.textWidth(line) > availableWidth) {
            // Widths grow with the length, so the longest part that fits is found by halving.
            qsizetype fits = 0;
            qsizetype tooLong = line.size();
            // The search keeps left(fits) fitting and left(tooLong) not. For a 10-character line
            // it tries 5, then 7 or 2, and so on until the two are one apart.
            while (tooLong - fits > 1) {
                const qsizetype mid = (fits + tooLong) / 2;
                if (canvas_.textWidth(line.left(mid)) <= availableWidth) {
                    fits = mid;
                } else {
                    tooLong = mid;
                }
            }
            line.truncate(fits);
        }
        if (!line.isEmpty()) {
            fitted.lines.push_back(line);
        }
    } else {
        QString unified = text;
        unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QStringList lines;
        for (const QString& paragraph : unified.split(QLatin1Char('\n'))) {
            QString current;
            for (const QString& word : paragraph.split(QLatin1Char(' '))) {
                const QString candidate =
                    current.isEmpty() ? word : current + QLatin1Char(' ') + word;
                // The first word of a line is always taken, however wide, so a word wider than the
                // cell keeps a line of its own, uncut.
                if (!current.isEmpty() && canvas_.textWidth(candidate) > availableWidth) {
                    lines.push_back(current);
                    current = word;
                } else {
                    current = candidate;
                }
            }
            lines.push_back(current);
        }
        for (QString& line : lines) {
            line = line.trimmed();
        }
        lines.removeAll(QString());
        // If even one line is too tall, no lines are left and nothing is printed.
        while (!lines.isEmpty() &&
               canvas_.textHeight(lines.join(QStringLiteral("\r\n"))) > availableHeight) {
            lines.removeLast();
        }
        fitted.lines = lines;
    }
    if (fitted.lines.isEmpty()) {
        return fitted;
    }
    const QString joined = fitted.lines.join(QStringLiteral("\r\n"));
    fitted.width = canvas_.textWidth(joined);
    fitted.height = canvas_.textHeight(joined);
    return fitted;
}

// Fixed rows and columns take the grid's fixed colours when the effects ask for grid colours;
// otherwise the background is button face or white, and text and lines use button text. Body cells
// use their own background unless it is unset (see colourSet), then the grid's background. Their
// text uses the cell's own colour, or black when it has none.
CellColours GridPageRenderer::GetColours(int row, int col) const {
    const ReportGrid& grid = *job_.grid;
    const EffectOptions& fx = job_.effects;
    CellColours colours;
    if (row < grid.fixedRows() || col < grid.fixedCols()) {
        colours.background = fx.gridBackgrounds ? grid.backColourFixed()
                             : fx.shadeHeadings ? buttonFace()
                                                : QColor(Qt::white);
        colours.text = fx.gridTextColours ? grid.foreColourFixed() : buttonText();
        colours.lines = fx.gridLineColours ? grid.gridColourFixed() : buttonText();
    } else {
        colours.background = QColor(Qt::white);
        if (fx.gridBackgrounds) {
            const QColor own = grid.cellBackColour(row, col);
            colours.background = colourSet(own) ? own : grid.backColour();
        }
        colours.text = buttonText();
        if (fx.gridTextColours) {
            const QColor own = grid.cellForeColour(row, col);
            colours.text = own.isValid() ? own : QColor(Qt::black);
        }
        colours.lines = fx.gridLineColours ? grid.gridColour() : buttonText();
    }
    return colours;
}

// Example: a bold, underlined cell gives 1 + 4 = 5.
int GridPageRenderer::GetGridFont(int row, int col) const {
    const ReportGrid& grid = *job_.grid;
    return (grid.cellBold(row, col) ? 1 : 0) + (grid.cellItalic(row, col) ? 2 : 0) +
           (grid.cellUnderline(row, col) ? 4 : 0);
}

// Each code adds a horizontal bit (2 left, 4 centre, 8 right) to a vertical one (16 top, 32
// centre, 64 bottom), so 18 is 2 + 16. General gives 1, which has no horizontal bit.
int GridPageRenderer::columnAlignmentCode(ReportGrid::Alignment alignment) {
    using A = ReportGrid::Alignment;
    switch (alignment) {
        case A::LeftTop:
            return 18;
        case A::LeftCenter:
            return 34;
        case A::LeftBottom:
            return 66;
        case A::CenterTop:
            return 20;
        case A::CenterCenter:
            return 36;
        case A::CenterBottom:
            return 68;
        case A::RightTop:
            return 24;
        case A::RightCenter:
            return 40;
        case A::RightBottom:
            return 72;
        case A::General:
            return 1;
    }
    return 1;
}

// A cell aligned LeftTop or General takes its column's code, or 18 when the column has none
// stored.
int GridPageRenderer::cellAlignment(int row, int col) const {
    const ReportGrid::Alignment own = job_.grid->cellAlignment(row, col);
    if (own == ReportGrid::Alignment::LeftTop || own == ReportGrid::Alignment::General) {
        return col < static_cast<int>(job_.colAlignments.size()) ? job_.colAlignments[col] : 18;
    }
    return columnAlignmentCode(own);
}

// A column's own alignment wins. A general column becomes right-aligned (24) when every sampled
// body cell is empty, a number, a date or a time, and left-aligned (18) otherwise. A column with
// no body rows therefore also ends up right-aligned.
void GridPageRenderer::ReadColumnAlignments() {
    const ReportGrid& grid = *job_.grid;
    job_.colAlignments.assign(grid.cols(), 18);
    const int lastRow = grid.rows() - 1;
    for (int c = 0; c < grid.cols(); ++c) {
        const int code = columnAlignmentCode(grid.colAlignment(c));
        if (code != 1) {
            job_.colAlignments[c] = code;
            continue;
        }
        // A general column is read from its first and last fifty-odd rows, which is enough for
        // a report's columns and keeps long reports quick.
        int result = 24;
        for (int r = grid.fixedRows(); r <= lastRow; ++r) {
            // Trace with lastRow 1000: after row 50, r = 51 is moved to 949, and the loop's step
            // makes it 950, so rows 950 to 1000 are read next. Grids of up to about 101 rows are
            // read whole.
            if (r > 50 && r < lastRow - 50) {
                r = lastRow - 51;
                continue;
            }
            if (!isNumberOrDate(grid.text(r, c).trimmed())) {
                result = 18;
                break;
            }
        }
        job_.colAlignments[c] = result;
    }
}

// Empty text counts, so blank cells do not turn a column to the left.
bool GridPageRenderer::isNumberOrDate(const QString& text) {
    if (text.isEmpty()) {
        return true;
    }
    // "nan" and "inf" parse as numbers but are words to whoever reads the report.
    const auto number = [&](const QLocale& locale) {
        bool ok = false;
        const double value = locale.toDouble(text, &ok);
        return ok && std::isfinite(value);
    };
    const QLocale system = QLocale::system();
    // The C locale, the system locale and US English are tried in turn, so numbers written in the
    // system's style or in the C or US style are all taken.
    if (number(QLocale::c()) || number(system) ||
        number(QLocale(QLocale::English, QLocale::UnitedStates))) {
        return true;
    }
    static const char* const dateFormats[] = {
        "d/M/yyyy",   "M/d/yyyy",    "d/M/yy",      "d-M-yyyy",     "yyyy-M-d",   "d.M.yyyy",
        "d MMM yyyy", "d MMMM yyyy", "MMM d, yyyy", "MMMM d, yyyy", "d-MMM-yyyy", "yyyy/M/d",
    };
    // The fixed date formats are tried before the system's short and long date forms, and a time
    // of day also counts.
    for (const char* format : dateFormats) {
        if (QDate::fromString(text, QString::fromLatin1(format)).isValid()) {
            return true;
        }
    }
    static const char* const timeFormats[] = {"h:mm", "h:mm:ss", "h:mm AP", "h:mm:ss AP"};
    for (const char* format : timeFormats) {
        if (QTime::fromString(text, QString::fromLatin1(format)).isValid()) {
            return true;
        }
    }
    return system.toDate(text, QLocale::ShortFormat).isValid() ||
           system.toDate(text, QLocale::LongFormat).isValid();
}
