#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

#include "printing/ReportGrid.h"

class PrintCanvas;
class PrintStepGuard;
struct PrintJob;

// The colours of one printed cell.
struct CellColours {
    QColor background;
    QColor text;
    QColor lines;
};

// A cell text made to fit its cell: one line, or the wrapped lines that fit, and their size.
struct FittedText {
    QStringList lines;
    double width = 0;
    double height = 0;

    bool empty() const { return lines.isEmpty(); }
};

// Where the lines of the roster heading go on a sheet, from their top.
struct RosterHeadingLayout {
    double lineTop[3] = {0, 0, 0};
    double end = 0;
};

// Draws the sheets of a print run: the page heading (title, roster heading, page number, the
// repeated column headings) and each grid row with its cell boxes, colours and fitted texts.
// Positions come from the run's measures in the print job; everything is in twips.
class GridPageRenderer {
public:
    // The platform's colours for heading cells, which stand in for the grid's own.
    static QColor buttonFace() { return QColor(240, 240, 240); }
    static QColor buttonText() { return QColor(Qt::black); }

    GridPageRenderer(PrintJob& job, PrintCanvas& canvas, PrintStepGuard& guard);

    // Measures the title block and the heading heights H1, HT, HR and H2 of the job. Needs the
    // page number space of the job's heading.
    void ReadHeadings();

    // Starts page p (from 1) and draws its heading; leaves the print position at the top of the
    // sheet's body.
    bool StartNewPage(int page);
    double printY() const { return printY_; }

    // Prints the grid's fixed rows again under the title, for a later sheet down.
    void PrintHeadingRows(int colBand);

    // Prints one grid row of column band c (from 1) with its top at y.
    void PrintRowOnPage(int row, int colBand, double y);

    FittedText TruncateAndWrapC(const QString& text, double cellWidth, double rowHeight) const;
    CellColours GetColours(int row, int col) const;
    // Bold 1 + italic 2 + underline 4.
    int GetGridFont(int row, int col) const;

    // Works out the alignment code of every column once for the run.
    void ReadColumnAlignments();
    // The alignment code a cell prints with.
    int cellAlignment(int row, int col) const;
    static int columnAlignmentCode(ReportGrid::Alignment alignment);
    // Whether a (trimmed) cell text reads as a number or a date, so that a general column
    // holding only such texts prints right-aligned.
    static bool isNumberOrDate(const QString& text);

    // The top of the body on sheets of row band r (from 1).
    double bodyTop(int rowBand) const;
    RosterHeadingLayout rosterHeadingLayout() const;

private:
    enum class TitlePiece { None, Whole, LeftHalf, RightHalf };
    TitlePiece titlePieceOn(int rowBand, int colBand, int page) const;
    void printTitle(TitlePiece piece);
    void printRosterHeading();
    void printPageNumber(int page);
    void printFittedText(int row, int col, double x, double y, double width, double height);

    PrintJob& job_;
    PrintCanvas& canvas_;
    PrintStepGuard& guard_;
    double printY_ = 0;
    // The line colour of the previous row on this sheet, for the shared edge.
    std::optional<QColor> previousLineColour_;
};
