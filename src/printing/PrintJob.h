#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "printing/Pagination.h"
#include "printing/PrintCanvas.h"
#include "printing/PrintOptions.h"

class ReportGrid;

// The heading block at the top of the sheets, in twips.
struct HeadingGeometry {
    double numberSpace = 0;  // N: room for a page number line
    double titleBlock = 0;   // the title's lines, with the roster heading's room when printed
    double titleWidth = 0;
    double h1 = 0;  // above the body on the first sheet down
    double ht = 0;  // the title alone
    double hr = 0;  // the repeated column headings
    double h2 = 0;  // above the body on the later sheets down
    int headingRows = 0;
};

// Everything one print run works out before and while it prints: the settings in force, the
// sheet's measures and the bands. The engine fills it; the page renderer draws from it.
struct PrintJob {
    ReportGrid* grid = nullptr;
    QString title;
    double titleFactor = 1;
    bool rosterHeading = false;
    QString rosterSiteName;

    TitleOptions titleOptions;
    EffectOptions effects;
    PageNumberOptions numbers;
    // Whether the column headings and row captions are repeated in this run: asked for, and
    // the grid has them.
    bool repeatHeadings = false;
    bool repeatCaptions = false;

    QString fontName;
    double fontSize = 10;

    PageMetrics page;
    double marginTop = 0;
    double marginBottom = 0;
    double marginLeft = 0;
    double marginRight = 0;
    // The margins measured from the printable area's edges (L - l, R - r, T - t, B - b).
    double shiftLeft() const { return marginLeft - page.offsetLeft; }
    double shiftRight() const { return marginRight - page.offsetRight(); }
    double shiftTop() const { return marginTop - page.offsetTop; }
    double shiftBottom() const { return marginBottom - page.offsetBottom(); }

    std::vector<double> colWidths;
    std::vector<double> rowHeights;
    double totalWidth = 0;
    double widestColumn = 0;
    double totalHeight = 0;
    double tallestRow = 0;
    double captionWidth = 0;
    double availableWidth = 0;
    double availableHeight = 0;
    HeadingGeometry heading;
    std::vector<Band> colBands;
    std::vector<Band> rowBands;
    // The alignment code of every column (horizontal 2, 4, 8 plus vertical 16, 32, 64).
    std::vector<int> colAlignments;

    int sheetsAcross() const { return static_cast<int>(colBands.size()); }
    int sheetsDown() const { return static_cast<int>(rowBands.size()); }
    int pages() const { return sheetsAcross() * sheetsDown(); }

    bool documentStarted = false;
    int pagesStarted = 0;
};
