#include "printing/GridWidths.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>

#include "printing/ReportGrid.h"

void fitColumnWidths(ReportGrid& grid, const QFont& font, double twipsPerPixel) {
    const QFontMetricsF metrics(font);
    QHash<QString, double> measured;
    for (int col = 0; col < grid.cols(); ++col) {
        double widest = 0;
        for (int row = 0; row < grid.rows(); ++row) {
            const QString text = grid.text(row, col);
            if (text.isEmpty()) {
                continue;
            }
            auto known = measured.constFind(text);
            if (known == measured.constEnd()) {
                known = measured.insert(text, metrics.horizontalAdvance(text));
            }
            widest = std::max(widest, *known);
        }
        grid.setColWidth(col, widest * twipsPerPixel + 100);
    }
}
