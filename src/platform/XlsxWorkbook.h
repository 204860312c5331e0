#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <map>
#include <variant>
#include <vector>

// How a spreadsheet cell looks. A size of 0 keeps the workbook's default font size.
struct CellStyle {
    enum class Align { General, Left, Centre };
    bool bold = false;
    bool underline = false;
    double size = 0;
    Align align = Align::General;
    // The number format of the cell ("Dd mmmm yyyy"); empty keeps the general one.
    QString numberFormat;
    bool operator==(const CellStyle&) const = default;
};

// One worksheet as the exports fill it. Rows and columns count from 1, as the spreadsheet
// shows them. Texts always stay texts ("=1+1" is not a formula, "3/4" not a date).
class Worksheet {
public:
    virtual ~Worksheet() = default;
    virtual void text(int row, int col, const QString& text, const CellStyle& style = {}) = 0;
    virtual void number(int row, int col, double value, const CellStyle& style = {}) = 0;
    // A date value (the spreadsheet's day number), shown in the style's number format.
    virtual void date(int row, int col, const QDate& date, const CellStyle& style = {}) = 0;
    // A column's width in characters of the default font.
    virtual void columnWidth(int col, double width) = 0;
};

// Widths that fit columns to their contents, as a spreadsheet's "fit" would: each column as
// wide as its widest shown text. Each distinct text of a column is measured once.
class ColumnFit {
public:
    // Counts `shown` (the text the cell shows) into column `col`.
    void see(int col, const QString& shown, bool bold = false);
    // The width that fits column `col`; 0 when it has seen nothing.
    double width(int col) const;
    // Sets the width of every column seen on the sheet.
    void apply(Worksheet& sheet) const;

    // The width, in characters of the default font, that shows `text` whole.
    static double widthOf(const QString& text, bool bold);

private:
    struct Column {
        QHash<QString, bool> seen;  // text -> seen in bold
        double widest = 0;
    };
    std::map<int, Column> columns_;
};

// A workbook of one worksheet, written as an .xlsx file. The cells are kept until save(), which
// writes the file beside the target and renames it into place once it is whole: an old file of
// that name stays as it was when writing fails, and nothing is left over.
class XlsxWorkbook final : public Worksheet {
public:
    void text(int row, int col, const QString& text, const CellStyle& style = {}) override;
    void number(int row, int col, double value, const CellStyle& style = {}) override;
    void date(int row, int col, const QDate& date, const CellStyle& style = {}) override;
    void columnWidth(int col, double width) override;

    // Writes the workbook to `path`. Gives an empty text on success, otherwise what went wrong
    // in words naming the file ("/home/ana/r.xlsx could not be written: the disk holding it is
    // full.").
    QString save(const QString& path) const;

    // The longest text a cell holds; longer texts are cut there.
    static constexpr int kMaxText = 32767;

private:
    struct Cell {
        int row;
        int col;
        std::variant<QString, double, QDate> value;
        int style;
    };
    int styleIndex(const CellStyle& style);

    std::vector<Cell> cells_;
    std::vector<CellStyle> styles_;
    std::map<int, double> widths_;
};
