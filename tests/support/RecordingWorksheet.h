/*
 * Records an export's writes in maps keyed by (row, column) for cells and by column for widths.
 * Each cell keeps its typed value with its style. A later write to the same cell or column
 * replaces the earlier one, and the accessors let a test read values back by type.
 */
#pragma once

#include <QDate>
#include <QString>
#include <map>
#include <utility>
#include <variant>

#include "platform/XlsxWorkbook.h"

// A worksheet that keeps what was written, for exact assertions of an export's layout.
class RecordingWorksheet final : public Worksheet {
public:
    struct Cell {
        std::variant<QString, double, QDate> value;
        CellStyle style;
        // Gives an empty string for a number or date cell. Likewise number() gives 0 and date() an
        // invalid QDate for a cell of another type.
        QString text() const {
            if (const auto* t = std::get_if<QString>(&value)) {
                return *t;
            }
            return {};
        }
        bool isText() const { return std::holds_alternative<QString>(value); }
        bool isNumber() const { return std::holds_alternative<double>(value); }
        bool isDate() const { return std::holds_alternative<QDate>(value); }
        double number() const { return isNumber() ? std::get<double>(value) : 0; }
        QDate date() const { return isDate() ? std::get<QDate>(value) : QDate(); }
    };

    void text(int row, int col, const QString& text, const CellStyle& style = {}) override {
        cells[{row, col}] = {text, style};
    }
    void number(int row, int col, double value, const CellStyle& style = {}) override {
        cells[{row, col}] = {value, style};
    }
    void date(int row, int col, const QDate& date, const CellStyle& style = {}) override {
        cells[{row, col}] = {date, style};
    }
    void columnWidth(int col, double width) override { widths[col] = width; }

    bool has(int row, int col) const { return cells.count({row, col}) > 0; }
    const Cell& at(int row, int col) const { return cells.at({row, col}); }
    // The map orders keys by row and then by column, so its last key holds the highest row
    // written. An empty sheet gives 0, and so does a sheet written only on row 0.
    int lastRow() const { return cells.empty() ? 0 : cells.rbegin()->first.first; }

    std::map<std::pair<int, int>, Cell> cells;
    std::map<int, double> widths;  // the last width each column was given
};
