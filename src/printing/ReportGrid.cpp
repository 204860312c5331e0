/*
 * Keeps a report's grid as plain data: one row-major vector of cells indexed row * cols + col,
 * with per-column and per-row vectors beside it for sizes, alignments and data. Resizing keeps
 * those vectors at the lengths of rows_ and cols_, pulls the fixed counts down to fit, and clamps
 * the current cell and selection back into range. Every cell, row and column accessor checks its
 * indices: getters give a default value and setters do nothing when the indices are out of range.
 */
#include "printing/ReportGrid.h"

#include <algorithm>

ReportGrid::ReportGrid(int rows, int cols, int fixedRows, int fixedCols) {
    // Columns are set while rows_ is still 0, so no cells are moved, and setRows then makes all of
    // them. The fixed counts come after the sizes because they are clamped to them.
    setCols(cols);
    setRows(rows);
    setFixedRows(fixedRows);
    setFixedCols(fixedCols);
    // The first cell past the headings becomes current only when there is one; otherwise the
    // current cell stays at (0, 0).
    if (rows_ > fixedRows_ && cols_ > fixedCols_) {
        setCurrentCell(fixedRows_, fixedCols_);
    }
}

void ReportGrid::setRows(int rows) {
    rows_ = std::max(0, rows);
    // Rows are added or cut at the end of the row-major vector, so the cells that stay keep their
    // places.
    cells_.resize(static_cast<size_t>(rows_) * cols_);
    rowHeights_.resize(rows_, kDefaultRowHeight);
    rowData_.resize(rows_);
    fixedRows_ = std::min(fixedRows_, rows_);
    clampCurrent();
}

void ReportGrid::setCols(int cols) {
    cols = std::max(0, cols);
    // A new width moves where every row starts, so the cells are copied row by row: going from 3
    // columns to 2, cell (1, 0) moves from index 3 to 2 and column 2 is dropped.
    if (cols != cols_) {
        std::vector<Cell> cells(static_cast<size_t>(rows_) * cols);
        const int keep = std::min(cols, cols_);
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < keep; ++c) {
                cells[static_cast<size_t>(r) * cols + c] =
                    std::move(cells_[static_cast<size_t>(r) * cols_ + c]);
            }
        }
        cells_ = std::move(cells);
        cols_ = cols;
    }
    // New columns get the default width and General alignment.
    colWidths_.resize(cols_, kDefaultColWidth);
    colAlignments_.resize(cols_, Alignment::General);
    colData_.resize(cols_);
    fixedCols_ = std::min(fixedCols_, cols_);
    clampCurrent();
}

void ReportGrid::setFixedRows(int count) {
    fixedRows_ = std::clamp(count, 0, rows_);
}

void ReportGrid::setFixedCols(int count) {
    fixedCols_ = std::clamp(count, 0, cols_);
}

double ReportGrid::colWidth(int col) const {
    return col >= 0 && col < cols_ ? colWidths_[col] : 0.0;
}

void ReportGrid::setColWidth(int col, double twips) {
    if (col >= 0 && col < cols_) {
        // Negative sizes are stored as 0.
        colWidths_[col] = std::max(0.0, twips);
    }
}

double ReportGrid::rowHeight(int row) const {
    return row >= 0 && row < rows_ ? rowHeights_[row] : 0.0;
}

void ReportGrid::setRowHeight(int row, double twips) {
    if (row >= 0 && row < rows_) {
        rowHeights_[row] = std::max(0.0, twips);
    }
}

const ReportGrid::Cell* ReportGrid::cell(int row, int col) const {
    return valid(row, col) ? &cells_[static_cast<size_t>(row) * cols_ + col] : nullptr;
}

ReportGrid::Cell* ReportGrid::cell(int row, int col) {
    return valid(row, col) ? &cells_[static_cast<size_t>(row) * cols_ + col] : nullptr;
}

QString ReportGrid::text(int row, int col) const {
    const Cell* c = cell(row, col);
    return c != nullptr ? c->text : QString();
}

void ReportGrid::setText(int row, int col, const QString& text) {
    if (Cell* c = cell(row, col)) {
        c->text = text;
    }
}

ReportGrid::Alignment ReportGrid::cellAlignment(int row, int col) const {
    const Cell* c = cell(row, col);
    return c != nullptr ? c->alignment : Alignment::General;
}

void ReportGrid::setCellAlignment(int row, int col, Alignment alignment) {
    if (Cell* c = cell(row, col)) {
        c->alignment = alignment;
    }
}

ReportGrid::Alignment ReportGrid::colAlignment(int col) const {
    return col >= 0 && col < cols_ ? colAlignments_[col] : Alignment::General;
}

void ReportGrid::setColAlignment(int col, Alignment alignment) {
    if (col >= 0 && col < cols_) {
        colAlignments_[col] = alignment;
    }
}

QColor ReportGrid::cellBackColour(int row, int col) const {
    const Cell* c = cell(row, col);
    return c != nullptr ? c->back : QColor();
}

void ReportGrid::setCellBackColour(int row, int col, const QColor& colour) {
    if (Cell* c = cell(row, col)) {
        c->back = colour;
    }
}

QColor ReportGrid::cellForeColour(int row, int col) const {
    const Cell* c = cell(row, col);
    return c != nullptr ? c->fore : QColor();
}

void ReportGrid::setCellForeColour(int row, int col, const QColor& colour) {
    if (Cell* c = cell(row, col)) {
        c->fore = colour;
    }
}

bool ReportGrid::cellBold(int row, int col) const {
    const Cell* c = cell(row, col);
    return c != nullptr && c->bold;
}

void ReportGrid::setCellBold(int row, int col, bool on) {
    if (Cell* c = cell(row, col)) {
        c->bold = on;
    }
}

bool ReportGrid::cellItalic(int row, int col) const {
    const Cell* c = cell(row, col);
    return c != nullptr && c->italic;
}

void ReportGrid::setCellItalic(int row, int col, bool on) {
    if (Cell* c = cell(row, col)) {
        c->italic = on;
    }
}

bool ReportGrid::cellUnderline(int row, int col) const {
    const Cell* c = cell(row, col);
    return c != nullptr && c->underline;
}

void ReportGrid::setCellUnderline(int row, int col, bool on) {
    if (Cell* c = cell(row, col)) {
        c->underline = on;
    }
}

QVariant ReportGrid::rowData(int row) const {
    return row >= 0 && row < rows_ ? rowData_[row] : QVariant();
}

void ReportGrid::setRowData(int row, const QVariant& data) {
    if (row >= 0 && row < rows_) {
        rowData_[row] = data;
    }
}

QVariant ReportGrid::colData(int col) const {
    return col >= 0 && col < cols_ ? colData_[col] : QVariant();
}

void ReportGrid::setColData(int col, const QVariant& data) {
    if (col >= 0 && col < cols_) {
        colData_[col] = data;
    }
}

void ReportGrid::setCurrentCell(int row, int col) {
    setSelection(row, col, row, col);
}

// The four values are taken as given and then clamped, so rowSel and colSel may lie before the
// current cell.
void ReportGrid::setSelection(int row, int col, int rowSel, int colSel) {
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    clampCurrent();
}

void ReportGrid::clampCurrent() {
    // With no rows or no columns the limit is 0, so the current cell stays at (0, 0) although no
    // cell is there.
    const int lastRow = std::max(0, rows_ - 1);
    const int lastCol = std::max(0, cols_ - 1);
    row_ = std::clamp(row_, 0, lastRow);
    rowSel_ = std::clamp(rowSel_, 0, lastRow);
    col_ = std::clamp(col_, 0, lastCol);
    colSel_ = std::clamp(colSel_, 0, lastCol);
}

void ReportGrid::clear() {
    for (Cell& c : cells_) {
        // Only the cells are reset; row and column data, sizes and column alignments stay.
        c = Cell{};
    }
}
