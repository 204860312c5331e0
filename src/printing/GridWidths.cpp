#include "printing/GridWidths.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>

#include "printing/ReportGrid.h"

namespace {

// Whether every digit of the font is as wide as every other (tabular figures, as most fonts
// have): then "12/03/2024" is as wide as "00/00/0000", and a column of thousands of dates,
// times or numbers is measured in a few texts.
bool tabularDigits(const QFontMetricsF& metrics) {
    const double zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char digit = '1'; digit <= '9'; ++digit) {
        if (metrics.horizontalAdvance(QLatin1Char(digit)) != zero) {
            return false;
        }
    }
    return true;
}

}  // namespace

void fitColumnWidths(ReportGrid& grid, const QFont& font, double twipsPerPixel) {
    const QFontMetricsF metrics(font);
    const bool sameDigits = tabularDigits(metrics);
    QHash<QString, double> measured;
    QString shape;
    for (int col = 0; col < grid.cols(); ++col) {
        double widest = 0;
        for (int row = 0; row < grid.rows(); ++row) {
            const QString text = grid.text(row, col);
            if (text.isEmpty()) {
                continue;
            }
            shape = text;
            if (sameDigits) {
                for (QChar& c : shape) {
                    if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) {
                        c = QLatin1Char('0');
                    }
                }
            }
            auto known = measured.constFind(shape);
            if (known == measured.constEnd()) {
                known = measured.insert(shape, metrics.horizontalAdvance(shape));
            }
            widest = std::max(widest, *known);
        }
        grid.setColWidth(col, widest * twipsPerPixel + 100);
    }
}
