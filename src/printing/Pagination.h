#pragma once

#include <vector>

// A run of grid columns printed on one sheet across, or of rows printed on one sheet down.
struct Band {
    int first = 0;
    int last = -1;  // before `first` for a band without columns or rows
    double size = 0;
};

// Spreads the grid's columns over sheets across and its rows over sheets down.
class Pagination {
public:
    // Columns are taken from the left while they fit the available width; a column that does
    // not fit starts the next band. Bands after the first make room for the repeated row
    // captions. A hidden column (width 0) always fits.
    static std::vector<Band> columnBands(const std::vector<double>& widths, double available,
                                         double captionWidth);

    // Rows are taken from the top while they fit the room left under the page heading: the
    // first sheet down has `firstRoom`, every later one `laterRoom`.
    static std::vector<Band> rowBands(const std::vector<double>& heights, double firstRoom,
                                      double laterRoom);

    // Sheets are printed across first: the row band and column band (both from 1) of page p.
    struct Sheet {
        int rowBand = 1;
        int colBand = 1;
    };
    static Sheet sheetOfPage(int page, int sheetsAcross);

private:
    static std::vector<Band> bands(const std::vector<double>& sizes, double firstRoom,
                                   double laterRoom);
};
