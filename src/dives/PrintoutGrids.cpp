/*
 * Builds the printed grids of a trip, namely a roster form, an equipment sheet, a gas-mix sheet
 * and a diver's log, each as a ReportGrid with centred headings in row 0. Every builder sizes the
 * grid first, fills the entry rows with alternating colours and then fits the column widths to the
 * bold font. roster and equipment share entryRows, which puts an empty row before each new group.
 * The gas-mix and log grids leave row 1 and the last row empty. Cells left blank, or holding only
 * ":" or underscores, are filled in by hand on paper.
 */
#include "dives/PrintoutGrids.h"

#include <QFont>
#include <QHash>
#include <QLocale>
#include <QSet>

#include "dives/AllocationStore.h"
#include "dives/DiveFormats.h"
#include "dives/DiveLogStore.h"
#include "dives/GasMixStore.h"
#include "dives/RosterStore.h"
#include "equipment/EquipmentStore.h"
#include "printing/GridWidths.h"
#include "store/Dates.h"

using Align = ReportGrid::Alignment;

// Gives the date as "d MMM yyyy", then the time in parentheses, then " - " and the trip type.
QString TripPrint::titleTail() const {
    // Month names in English whatever the user's locale: the titles are the school's forms.
    return QLocale::c().toString(date, QStringLiteral("d MMM yyyy")) + QStringLiteral(" (") +
           time + QStringLiteral(") - ") + tripType;
}

namespace PrintoutGrids {

namespace {

// The grid has at least two rows, so an empty list still prints its headings above one empty row.
ReportGrid headed(int rows, const QStringList& headings) {
    ReportGrid grid(std::max(rows, 2), static_cast<int>(headings.size()), 1, 0);
    for (int col = 0; col < grid.cols(); ++col) {
        grid.setText(0, col, headings[col]);
        grid.setCellAlignment(0, col, Align::CenterCenter);
    }
    return grid;
}

// The colour follows the entry index rather than the grid row, so the empty rows between groups do
// not break the yellow/green alternation.
void colourRow(ReportGrid& grid, int row, int index) {
    grid.setRowHeight(row, kRowHeight);
    const QColor& colour = index % 2 == 0 ? kYellow : kGreen;
    for (int col = 0; col < grid.cols(); ++col) {
        grid.setCellBackColour(row, col, colour);
    }
}

// General leaves the cell's alignment untouched instead of setting it.
void put(ReportGrid& grid, int row, int col, const QString& text, Align align = Align::General) {
    grid.setText(row, col, text);
    if (align != Align::General) {
        grid.setCellAlignment(row, col, align);
    }
}

// The grid row of each entry: an empty row before every group that differs from the one
// before (the first group's is row 1), so that the grid has entries + groups + 1 rows.
std::vector<int> entryRows(const std::vector<RosterEntry>& entries, int& rowCount) {
    std::vector<int> rows;
    rows.reserve(entries.size());
    int row = 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        // groupEmpty is compared as well, so an entry stored without a group is separated from a
        // neighbour whose group value happens to be equal.
        if (i == 0 || entries[i].group != entries[i - 1].group ||
            entries[i].groupEmpty != entries[i - 1].groupEmpty) {
            ++row;
        }
        rows.push_back(row);
        ++row;
    }
    // For the groups A, A, B the entries land on rows 2, 3 and 5, and rowCount is 6, which is 3
    // entries + 2 groups + 1.
    rowCount = row;
    return rows;
}

// The group as printed; an entry stored without any group prints it empty, as a group of its
// own.
QString groupText(const RosterEntry& e) {
    return e.groupEmpty ? QString() : DiveFormats::group(e.group);
}

}  // namespace

// A time that DiveFormats cannot read prints as the blank "  :  " to be filled in by hand.
QString timeText(const QString& stored) {
    return DiveFormats::time(stored).value_or(QStringLiteral("  :  "));
}

QString lengthText(const QString& timeIn, const QString& timeOut) {
    return DiveFormats::duration(timeIn, timeOut);
}

// A blank form to fill in on paper: the time cells hold only ":", the air cells stay empty and
// each row's data is the entry id.
ReportGrid roster(const std::vector<RosterEntry>& entries, bool imperial, const QFont& bold,
                  double twipsPerPixel) {
    int rowCount = 0;
    const std::vector<int> rows = entryRows(entries, rowCount);
    ReportGrid grid = headed(rowCount, {QStringLiteral("Name"), QStringLiteral("Role"),
                                        QStringLiteral("Group"), QStringLiteral("Time In"),
                                        QStringLiteral("Time Out"), QStringLiteral("Air In"),
                                        QStringLiteral("Air Out"), QStringLiteral("Max Depth"),
                                        QStringLiteral("Performed Dive")});
    // The depth cell is right-aligned, so the unit and its trailing spaces sit at the cell's right
    // edge and the rest of the cell stays blank.
    const QString depth = imperial ? QStringLiteral("ft   ") : QStringLiteral("m   ");
    for (size_t i = 0; i < entries.size(); ++i) {
        const RosterEntry& e = entries[i];
        const int row = rows[i];
        colourRow(grid, row, static_cast<int>(i));
        grid.setRowData(row, e.id);
        put(grid, row, 0, e.name);
        put(grid, row, 1, e.role, Align::CenterCenter);
        put(grid, row, 2, groupText(e), Align::CenterCenter);
        put(grid, row, 3, QStringLiteral(":"), Align::CenterCenter);
        put(grid, row, 4, QStringLiteral(":"), Align::CenterCenter);
        put(grid, row, 7, depth, Align::RightCenter);
        put(grid, row, 8, QStringLiteral("YES / NO"), Align::CenterCenter);
    }
    fitColumnWidths(grid, bold, twipsPerPixel);
    return grid;
}

ReportGrid equipment(const std::vector<RosterEntry>& entries,
                     const std::vector<EquipmentType>& shownTypes,
                     const std::vector<TripAllocation>& allocations, const QFont& bold,
                     double twipsPerPixel) {
    int rowCount = 0;
    const std::vector<int> rows = entryRows(entries, rowCount);
    QStringList headings{QStringLiteral("Name"), QStringLiteral("Group")};
    QHash<qint64, int> columnOfType;
    for (const EquipmentType& type : shownTypes) {
        // Each shown type gets the next column after Name and Group, so two types take columns 2
        // and 3 and Tanks becomes column 4.
        columnOfType.insert(type.id, static_cast<int>(headings.size()));
        headings << type.name;
    }
    const int tanksCol = static_cast<int>(headings.size());
    headings << QStringLiteral("Tanks");
    ReportGrid grid = headed(rowCount, headings);
    for (const EquipmentType& type : shownTypes) {
        grid.setColData(columnOfType.value(type.id), type.id);
    }

    QHash<qint64, int> rowOfEntry;
    for (size_t i = 0; i < entries.size(); ++i) {
        const RosterEntry& e = entries[i];
        const int row = rows[i];
        rowOfEntry.insert(e.id, row);
        colourRow(grid, row, static_cast<int>(i));
        grid.setRowData(row, e.id);
        put(grid, row, 0, e.name);
        put(grid, row, 1, groupText(e), Align::CenterCenter);
        put(grid, row, tanksCol, QString::number(e.tanks));
    }
    // The allocations come in the order they were made, so the first one to reach a cell is the
    // one shown; later items of the same type leave it as it is (also when the first has
    // neither model nor shop ID).
    QSet<qint64> taken;
    // Allocations of an entry not in the list, or of a type not shown, are skipped.
    for (const TripAllocation& a : allocations) {
        const auto row = rowOfEntry.constFind(a.entryId);
        const auto col = columnOfType.constFind(a.typeId);
        if (row == rowOfEntry.constEnd() || col == columnOfType.constEnd()) {
            continue;
        }
        // The row times the column count plus the column gives one key per cell; row 3 of a
        // 5-column grid at column 2 gives 17.
        const qint64 cell = static_cast<qint64>(*row) * grid.cols() + *col;
        if (taken.contains(cell)) {
            continue;
        }
        taken.insert(cell);
        // The cell shows the model, then a space and the shop ID when there is one.
        QString text = a.model;
        if (!a.shopId.isEmpty()) {
            text += QLatin1Char(' ') + a.shopId;
        }
        put(grid, *row, *col, text, Align::CenterCenter);
    }
    fitColumnWidths(grid, bold, twipsPerPixel);
    return grid;
}

ReportGrid gasMixes(const std::vector<TripGasMix>& mixes, const QFont& bold,
                    double twipsPerPixel) {
    // The mixes fill rows 2 onward, leaving row 1 and the last row empty; two mixes give rows 2
    // and 3 in a five-row grid.
    ReportGrid grid = headed(static_cast<int>(mixes.size()) + 3,
                             {QStringLiteral("Name"), QStringLiteral("O² Mix"),
                              QStringLiteral("N² Mix"), QStringLiteral("HE Mix"),
                              QStringLiteral("O² Actual"), QStringLiteral("N² Actual"),
                              QStringLiteral("HE Actual"), QStringLiteral("Signature")});
    const QString percent = QStringLiteral("%");
    for (size_t i = 0; i < mixes.size(); ++i) {
        const TripGasMix& m = mixes[i];
        const int row = static_cast<int>(i) + 2;
        colourRow(grid, row, static_cast<int>(i));
        // The Actual and Signature cells are underscore lines to be written on after filling.
        const QStringList texts{m.name,
                                m.o2 + percent,
                                m.n2 + percent,
                                m.he + percent,
                                QStringLiteral("______%"),
                                QStringLiteral("______%"),
                                QStringLiteral("______%"),
                                QStringLiteral("______________________")};
        for (int col = 0; col < 8; ++col) {
            put(grid, row, col, texts[col], Align::CenterCenter);
        }
    }
    fitColumnWidths(grid, bold, twipsPerPixel);
    return grid;
}

ReportGrid diveLog(const std::vector<LoggedDive>& dives, bool imperial, const QFont& bold,
                   double twipsPerPixel) {
    // The layout is the same as gasMixes: the dives fill rows 2 onward, with the blank row 1 and a
    // blank last row.
    ReportGrid grid = headed(static_cast<int>(dives.size()) + 3,
                             {QStringLiteral("Date"), QStringLiteral("Site"),
                              QStringLiteral("Time In"), QStringLiteral("Time Out"),
                              QStringLiteral("Length"), QStringLiteral("Max Depth"),
                              QStringLiteral("Air In"), QStringLiteral("Air Out")});
    const QString unit = imperial ? QStringLiteral(" ft   ") : QStringLiteral(" m   ");
    const auto air = [](const QString& stored) {
        return stored.isEmpty() ? QStringLiteral("0") : stored;
    };
    for (size_t i = 0; i < dives.size(); ++i) {
        const LoggedDive& d = dives[i];
        const int row = static_cast<int>(i) + 2;
        colourRow(grid, row, static_cast<int>(i));
        put(grid, row, 0, Dates::showDate(d.date), Align::CenterCenter);
        // A dive whose trip names no site for that dive number prints "Unknown Site".
        put(grid, row, 1, d.site.isEmpty() ? QStringLiteral("Unknown Site") : d.site);
        put(grid, row, 2, timeText(d.timeIn), Align::CenterCenter);
        put(grid, row, 3, timeText(d.timeOut), Align::CenterCenter);
        put(grid, row, 4, lengthText(d.timeIn, d.timeOut), Align::CenterCenter);
        // The depth is printed as typed, followed by the metre or foot unit.
        put(grid, row, 5, d.maxDepth + unit, Align::CenterCenter);
        put(grid, row, 6, air(d.airIn), Align::CenterCenter);
        put(grid, row, 7, air(d.airOut), Align::CenterCenter);
    }
    fitColumnWidths(grid, bold, twipsPerPixel);
    return grid;
}

}  // namespace PrintoutGrids
