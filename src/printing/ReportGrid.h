#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <vector>

// The grid that report windows fill and the print engine prints: rows and columns with their
// fixed (heading) rows and columns, sizes in twips, texts, alignments, colours and fonts.
// A plain value: it draws nothing itself.
//
// Colours that are not set are invalid QColors; a cell without its own colours takes the
// grid's when printed.
class ReportGrid {
public:
    // The alignments a grid cell or column can have; General lets the printer decide from the
    // column's contents.
    enum class Alignment {
        LeftTop,
        LeftCenter,
        LeftBottom,
        CenterTop,
        CenterCenter,
        CenterBottom,
        RightTop,
        RightCenter,
        RightBottom,
        General,
    };

    static constexpr double kDefaultColWidth = 960;
    static constexpr double kDefaultRowHeight = 240;

    explicit ReportGrid(int rows = 2, int cols = 2, int fixedRows = 1, int fixedCols = 1);

    int rows() const { return rows_; }
    void setRows(int rows);
    int cols() const { return cols_; }
    void setCols(int cols);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int count);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int count);

    double colWidth(int col) const;
    void setColWidth(int col, double twips);
    double rowHeight(int row) const;
    void setRowHeight(int row, double twips);

    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);

    Alignment cellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, Alignment alignment);
    Alignment colAlignment(int col) const;
    void setColAlignment(int col, Alignment alignment);

    QColor cellBackColour(int row, int col) const;
    void setCellBackColour(int row, int col, const QColor& colour);
    QColor cellForeColour(int row, int col) const;
    void setCellForeColour(int row, int col, const QColor& colour);
    bool cellBold(int row, int col) const;
    void setCellBold(int row, int col, bool on);
    bool cellItalic(int row, int col) const;
    void setCellItalic(int row, int col, bool on);
    bool cellUnderline(int row, int col) const;
    void setCellUnderline(int row, int col, bool on);

    QColor backColour() const { return backColour_; }
    void setBackColour(const QColor& colour) { backColour_ = colour; }
    QColor backColourFixed() const { return backColourFixed_; }
    void setBackColourFixed(const QColor& colour) { backColourFixed_ = colour; }
    QColor foreColourFixed() const { return foreColourFixed_; }
    void setForeColourFixed(const QColor& colour) { foreColourFixed_ = colour; }
    QColor gridColour() const { return gridColour_; }
    void setGridColour(const QColor& colour) { gridColour_ = colour; }
    QColor gridColourFixed() const { return gridColourFixed_; }
    void setGridColourFixed(const QColor& colour) { gridColourFixed_ = colour; }

    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on) { wordWrap_ = on; }
    QString fontName() const { return fontName_; }
    void setFontName(const QString& name) { fontName_ = name; }
    double fontSize() const { return fontSize_; }
    void setFontSize(double points) { fontSize_ = points; }

    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant& data);
    QVariant colData(int col) const;
    void setColData(int col, const QVariant& data);

    // The current cell and the selection, which runs from the current cell to (rowSel, colSel).
    int row() const { return row_; }
    int col() const { return col_; }
    int rowSel() const { return rowSel_; }
    int colSel() const { return colSel_; }
    // Makes (row, col) current and the selection that one cell.
    void setCurrentCell(int row, int col);
    void setSelection(int row, int col, int rowSel, int colSel);

    bool redraw() const { return redraw_; }
    void setRedraw(bool on) { redraw_ = on; }

    // Empties every cell and resets the cells' own formats; sizes and grid settings stay.
    void clear();

private:
    struct Cell {
        QString text;
        QColor back;
        QColor fore;
        Alignment alignment = Alignment::General;
        bool bold = false;
        bool italic = false;
        bool underline = false;
    };

    bool valid(int row, int col) const {
        return row >= 0 && row < rows_ && col >= 0 && col < cols_;
    }
    const Cell* cell(int row, int col) const;
    Cell* cell(int row, int col);
    void clampCurrent();

    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    std::vector<Cell> cells_;
    std::vector<double> colWidths_;
    std::vector<Alignment> colAlignments_;
    std::vector<QVariant> colData_;
    std::vector<double> rowHeights_;
    std::vector<QVariant> rowData_;
    QColor backColour_ = Qt::white;
    QColor backColourFixed_ = QColor(240, 240, 240);
    QColor foreColourFixed_ = Qt::black;
    QColor gridColour_ = QColor(192, 192, 192);
    QColor gridColourFixed_ = Qt::black;
    bool wordWrap_ = false;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 8.25;
    int row_ = 0;
    int col_ = 0;
    int rowSel_ = 0;
    int colSel_ = 0;
    bool redraw_ = true;
};
