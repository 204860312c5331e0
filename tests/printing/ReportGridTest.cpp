/*
 * Checks ReportGrid's bounds rules through its setters and getters. Resizing keeps the cells that
 * are still inside the grid, and new rows and columns get the class's default sizes. Fixed rows,
 * fixed columns and the selection are clamped to the grid. Reads outside the grid return empty or
 * default values, and writes there are ignored. Per-cell formats and row and column data read back
 * unset until they are given.
 */
#include <gtest/gtest.h>

#include "printing/ReportGrid.h"

namespace {

TEST(ReportGrid, ResizingKeepsTheCellsThatRemain) {
    ReportGrid grid(3, 3, 1, 1);
    grid.setText(1, 1, QStringLiteral("kept"));
    grid.setText(2, 2, QStringLiteral("dropped"));
    grid.setCellBackColour(1, 1, Qt::yellow);

    // Shrinking to two columns drops column 2, so the text at (2,2) is gone even after the grid
    // grows to five columns, while cell (1,1) keeps its text and colour through every step.
    grid.setCols(2);
    grid.setRows(4);
    grid.setCols(5);

    EXPECT_EQ(grid.text(1, 1), QStringLiteral("kept"));
    EXPECT_EQ(grid.cellBackColour(1, 1), QColor(Qt::yellow));
    EXPECT_TRUE(grid.text(2, 2).isEmpty());
    EXPECT_TRUE(grid.text(3, 4).isEmpty());
    // Column 4 and row 3 did not exist before the resize, so they take the class defaults.
    EXPECT_EQ(grid.colWidth(4), ReportGrid::kDefaultColWidth);
    EXPECT_EQ(grid.rowHeight(3), ReportGrid::kDefaultRowHeight);
}

TEST(ReportGrid, FixedRowsAndColumnsNeverExceedTheGrid) {
    ReportGrid grid(3, 3, 1, 1);
    // Five fixed rows on a three-row grid clamp to 3; cutting the grid to one row then pulls them
    // down to 1, and zero columns leave zero fixed columns.
    grid.setFixedRows(5);
    EXPECT_EQ(grid.fixedRows(), 3);
    grid.setRows(1);
    EXPECT_EQ(grid.fixedRows(), 1);
    grid.setCols(0);
    EXPECT_EQ(grid.fixedCols(), 0);
}

TEST(ReportGrid, CellsOutsideTheGridReadEmptyAndIgnoreWrites) {
    ReportGrid grid(2, 2);
    grid.setText(5, 0, QStringLiteral("x"));
    grid.setColWidth(-1, 100);
    EXPECT_TRUE(grid.text(5, 0).isEmpty());
    EXPECT_EQ(grid.colWidth(7), 0);
    EXPECT_EQ(grid.cellAlignment(9, 9), ReportGrid::Alignment::General);
    EXPECT_FALSE(grid.cellBackColour(-1, 0).isValid());
}

TEST(ReportGrid, CellFormatsAreUnsetUntilGiven) {
    ReportGrid grid(3, 3);
    EXPECT_FALSE(grid.cellBackColour(1, 1).isValid());
    EXPECT_FALSE(grid.cellForeColour(1, 1).isValid());
    EXPECT_EQ(grid.cellAlignment(1, 1), ReportGrid::Alignment::General);
    EXPECT_EQ(grid.colAlignment(1), ReportGrid::Alignment::General);
    grid.setCellBold(1, 1, true);
    grid.setCellItalic(1, 1, true);
    grid.setCellUnderline(1, 2, true);
    EXPECT_TRUE(grid.cellBold(1, 1));
    EXPECT_TRUE(grid.cellItalic(1, 1));
    EXPECT_FALSE(grid.cellUnderline(1, 1));
    EXPECT_TRUE(grid.cellUnderline(1, 2));
    grid.clear();
    EXPECT_FALSE(grid.cellBold(1, 1));
}

TEST(ReportGrid, SelectionStaysInsideTheGrid) {
    ReportGrid grid(4, 3);
    // In a 4-by-3 grid the far corner (9,9) clamps to the last row 3 and the last column 2;
    // shrinking to two rows then pulls both the selection end and the current row to 1.
    grid.setSelection(1, 1, 9, 9);
    EXPECT_EQ(grid.rowSel(), 3);
    EXPECT_EQ(grid.colSel(), 2);
    grid.setRows(2);
    EXPECT_EQ(grid.rowSel(), 1);
    EXPECT_EQ(grid.row(), 1);
}

TEST(ReportGrid, RowAndColumnDataAreKept) {
    ReportGrid grid(3, 3);
    grid.setRowData(2, 42);
    grid.setColData(1, QStringLiteral("7TYPE"));
    EXPECT_EQ(grid.rowData(2).toInt(), 42);
    EXPECT_EQ(grid.colData(1).toString(), QStringLiteral("7TYPE"));
    EXPECT_FALSE(grid.rowData(1).isValid());
}

}  // namespace
