#pragma once

class QFont;
class ReportGrid;

// Makes every column of the grid as wide as its widest text in `font` plus 100 twips, at
// `twipsPerPixel` (the screen's, as the grid is measured on screen). A report grid repeats its
// texts a lot (groups, units, blank times, fill-in lines), so each distinct text is measured once.
void fitColumnWidths(ReportGrid& grid, const QFont& font, double twipsPerPixel);
