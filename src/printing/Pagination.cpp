/*
 * Cuts a list of column widths or row heights into bands of consecutive entries, one band per
 * sheet. columnBands and rowBands return a single band when everything fits the first sheet.
 * Otherwise bands does the cutting, giving the first sheet and the later ones different room.
 */
#include "printing/Pagination.h"

#include <numeric>

std::vector<Band> Pagination::bands(const std::vector<double>& sizes, double firstRoom,
                                    double laterRoom) {
    std::vector<Band> result;
    Band band{0, -1, 0};
    double room = firstRoom;
    bool anyVisible = false;
    // Example: sizes 600, 0, 500 with room 1000 and then 800 give bands 0..1 (600) and 2..2 (500),
    // and the hidden entry joins the band before it. An empty list gives the one band {0, -1, 0}.
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
        const double size = sizes[i];
        // A band always takes its first visible column or row, so that a heading too big for
        // the sheet can neither leave an empty sheet nor stop the bands from advancing.
        if (size > 0 && anyVisible && band.size + size > room) {
            result.push_back(band);
            band = Band{i, i - 1, 0};
            room = laterRoom;
            anyVisible = false;
        }
        band.last = i;
        band.size += size;
        anyVisible = anyVisible || size > 0;
    }
    result.push_back(band);
    return result;
}

std::vector<Band> Pagination::columnBands(const std::vector<double>& widths, double available,
                                          double captionWidth) {
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    if (total + captionWidth <= available) {
        return {Band{0, static_cast<int>(widths.size()) - 1, total}};
    }
    return bands(widths, available, available - captionWidth);
}

std::vector<Band> Pagination::rowBands(const std::vector<double>& heights, double firstRoom,
                                       double laterRoom) {
    const double total = std::accumulate(heights.begin(), heights.end(), 0.0);
    if (total <= firstRoom) {
        return {Band{0, static_cast<int>(heights.size()) - 1, total}};
    }
    return bands(heights, firstRoom, laterRoom);
}

Pagination::Sheet Pagination::sheetOfPage(int page, int sheetsAcross) {
    const int across = sheetsAcross < 1 ? 1 : sheetsAcross;
    Sheet s;
    // Page 5 with 2 sheets across is row band 5/2 + 1 = 3 and column band 1; page 4 is row band 2
    // and column band 2.
    s.rowBand = page / across + (page % across != 0 ? 1 : 0);
    s.colBand = page % across == 0 ? across : page % across;
    return s;
}
