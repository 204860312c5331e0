/*
 * Keeps a one-sheet spreadsheet in memory, writes it as an .xlsx file with libxlsxwriter, and
 * estimates column widths from the texts a sheet shows. The Worksheet calls only append cells;
 * each cell refers to its style by an index into a list of distinct styles. save() turns each
 * listed style into one library format, in list order, so a cell's index picks its format. Rows
 * and columns arrive counting from 1 and become the library's 0-based ones on writing. ColumnFit
 * keeps the widest measured text of each column and hands those widths to any Worksheet through
 * apply().
 */
#include "platform/XlsxWorkbook.h"

#include <xlsxwriter.h>
#include <QFile>
#include <algorithm>
#include <cerrno>

#include "store/FileWriting.h"

namespace {

// Letters that take two columns of a fixed-width cell: the wide scripts of East Asia.
bool wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The widest column a spreadsheet allows.
constexpr double kWidestColumn = 255;

}  // namespace

// Wide letters count twice, so two of them count 4, giving 4 × 1.05 + 1.5 = 5.7. "Total" in bold
// gives 5 × 1.15 + 1.5 = 7.25. An empty text gives 0, which apply() reads as nothing to set.
double ColumnFit::widthOf(const QString& text, bool bold) {
    double characters = 0;
    for (const char32_t c : text.toUcs4()) {
        characters += wide(c) ? 2 : 1;
    }
    if (characters == 0) {
        return 0;
    }
    // A default-font character is about as wide as a digit; letters run a little wider on
    // average, bold ones wider still. The rest is the cell's margins.
    return std::min(kWidestColumn, characters * (bold ? 1.15 : 1.05) + 1.5);
}

void ColumnFit::see(int col, const QString& shown, bool bold) {
    Column& column = columns_[col];
    auto found = column.seen.find(shown);
    // Nothing to do when the text was measured in bold before, or was measured plain and comes
    // plain again. A plain text seen again in bold is measured once more, because bold is wider.
    if (found != column.seen.end() && (found.value() || !bold)) {
        return;
    }
    // Once a text is marked bold, the mark never goes back to plain, and widest only grows.
    column.seen.insert(shown, bold || (found != column.seen.end() && found.value()));
    column.widest = std::max(column.widest, widthOf(shown, bold));
}

double ColumnFit::width(int col) const {
    const auto found = columns_.find(col);
    return found == columns_.end() ? 0 : found->second.widest;
}

void ColumnFit::apply(Worksheet& sheet) const {
    for (const auto& [col, column] : columns_) {
        if (column.widest > 0) {
            sheet.columnWidth(col, column.widest);
        }
    }
}

int XlsxWorkbook::styleIndex(const CellStyle& style) {
    // A linear search keeps equal styles at one index, so the list holds each distinct style once
    // and save() makes one format for each.
    const auto found = std::find(styles_.begin(), styles_.end(), style);
    if (found != styles_.end()) {
        return static_cast<int>(found - styles_.begin());
    }
    styles_.push_back(style);
    return static_cast<int>(styles_.size()) - 1;
}

void XlsxWorkbook::text(int row, int col, const QString& text, const CellStyle& style) {
    // The text is cut to kMaxText characters before it is stored.
    cells_.push_back({row, col, text.left(kMaxText), styleIndex(style)});
}

void XlsxWorkbook::number(int row, int col, double value, const CellStyle& style) {
    cells_.push_back({row, col, value, styleIndex(style)});
}

void XlsxWorkbook::date(int row, int col, const QDate& date, const CellStyle& style) {
    cells_.push_back({row, col, date, styleIndex(style)});
}

void XlsxWorkbook::columnWidth(int col, double width) {
    // A later width for the same column replaces the earlier one.
    widths_[col] = width;
}

QString XlsxWorkbook::save(const QString& path) const {
    return FileWriting::replaceThrough(path, [this, &path](const QString& workPath) -> QString {
        // The work file is named in the file system's encoding, while error messages still name
        // the target path the caller gave.
        const QByteArray name = QFile::encodeName(workPath);
        lxw_workbook* book = workbook_new(name.constData());
        if (book == nullptr) {
            // When the library fails without leaving an errno, the failure is reported as lacking
            // permission.
            return FileWriting::describeError(errno != 0 ? errno : EACCES, path);
        }
        // A null name lets the library give the sheet its default name.
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);

        std::vector<lxw_format*> formats;
        formats.reserve(styles_.size());
        // Formats are made in the order of styles_, so formats[i] belongs to the style of index i
        // that styleIndex() handed out.
        for (const CellStyle& style : styles_) {
            lxw_format* format = workbook_add_format(book);
            if (style.bold) {
                format_set_bold(format);
            }
            if (style.underline) {
                format_set_underline(format, LXW_UNDERLINE_SINGLE);
            }
            if (style.size > 0) {
                format_set_font_size(format, style.size);
            }
            if (style.align == CellStyle::Align::Left) {
                format_set_align(format, LXW_ALIGN_LEFT);
            } else if (style.align == CellStyle::Align::Centre) {
                format_set_align(format, LXW_ALIGN_CENTER);
            }
            if (!style.numberFormat.isEmpty()) {
                format_set_num_format(format, style.numberFormat.toUtf8().constData());
            }
            formats.push_back(format);
        }

        for (const auto& [col, width] : widths_) {
            // Each width is set on a range of one column.
            worksheet_set_column(sheet, static_cast<lxw_col_t>(col - 1),
                                 static_cast<lxw_col_t>(col - 1), width, nullptr);
        }
        for (const Cell& cell : cells_) {
            const auto row = static_cast<lxw_row_t>(cell.row - 1);
            const auto col = static_cast<lxw_col_t>(cell.col - 1);
            lxw_format* format = formats[static_cast<size_t>(cell.style)];
            if (const auto* text = std::get_if<QString>(&cell.value)) {
                worksheet_write_string(sheet, row, col, text->toUtf8().constData(), format);
            } else if (const auto* value = std::get_if<double>(&cell.value)) {
                worksheet_write_number(sheet, row, col, *value, format);
            } else {
                // A date is written as that day at midnight in the style's format, so the cell
                // holds a date value, not text.
                const QDate& date = std::get<QDate>(cell.value);
                lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, row, col, &when, format);
            }
        }

        // errno is cleared first so that a value left by earlier calls is not blamed on closing.
        // After a failure, a set errno gives the system's reason; otherwise the library's own
        // error text is used.
        errno = 0;
        const lxw_error closed = workbook_close(book);  // frees the workbook in every case
        if (closed == LXW_NO_ERROR) {
            return {};
        }
        if (errno != 0) {
            return FileWriting::describeError(errno, path);
        }
        return QStringLiteral("%1 could not be written: %2.")
            .arg(path, QString::fromUtf8(lxw_strerror(closed)));
    });
}
