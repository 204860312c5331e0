/*
 * Tests the PrintoutGrids builders on hand-made rows, with no database. The roster, equipment
 * list, gas-mix sheet and dive log each become a ReportGrid whose row 0 holds the headings and row
 * 1 stays empty, with entries from row 2. The tests check texts, alignments, row heights and
 * backgrounds, and the blank rows that separate groups. They also cover the time and title helpers
 * the log and the titles rely on. person builds the entries, and rowText flattens a grid row to
 * "a|b|c" for comparison.
 */
#include <gtest/gtest.h>

#include <QFont>

#include "dives/AllocationStore.h"
#include "dives/DiveFormats.h"
#include "dives/DiveLogStore.h"
#include "dives/GasMixStore.h"
#include "dives/PrintoutGrids.h"
#include "dives/RosterStore.h"
#include "equipment/EquipmentStore.h"
#include "support/QtPrinters.h"

namespace {

using Align = ReportGrid::Alignment;

// The heading font handed to every builder.
QFont bold() {
    QFont font(QStringLiteral("Arial"), 8);
    font.setBold(true);
    return font;
}

// The default role and tank count are the values the roster and equipment rows below expect.
RosterEntry person(qint64 id, const QString& name, int group, const QString& role = "Fun Diver",
                   qint64 tanks = 2) {
    RosterEntry e;
    e.id = id;
    e.name = name;
    e.group = group;
    e.role = role;
    e.tanks = tanks;
    return e;
}

// A grid row as "text|text|...".
QString rowText(const ReportGrid& grid, int row) {
    QStringList cells;
    for (int col = 0; col < grid.cols(); ++col) {
        cells << grid.text(row, col);
    }
    return cells.join(QLatin1Char('|'));
}

// The layout every printout shares: centred headings in the one fixed row, an empty row 1.
void expectCommonLayout(const ReportGrid& grid, const QStringList& headings) {
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.fixedCols(), 0);
    ASSERT_EQ(grid.cols(), headings.size());
    for (int col = 0; col < grid.cols(); ++col) {
        EXPECT_EQ(grid.text(0, col), headings[col]);
        EXPECT_EQ(grid.cellAlignment(0, col), Align::CenterCenter) << col;
        EXPECT_TRUE(grid.text(1, col).isEmpty()) << col;
        // As wide as the widest text plus the air; never the default width.
        EXPECT_GT(grid.colWidth(col), 100) << col;
    }
}

// Each change of group inserts one blank row. Groups 1, 1, 2 put entries at rows 2 and 3, a blank
// at 4 and the last at 5, six rows in all. Groups 0 and 25 each stand alone, while the two 99s sit
// together at 6 and 7.
TEST(PrintoutGrids, RosterAndEquipmentRowsStandInTheirGroupsWithColoursByEntry) {
    struct Case {
        const char* what;
        std::vector<int> groups;
        std::vector<int> rows;  // the grid row of each entry
        int rowCount;
    };
    const std::vector<Case> cases{
        {"groups 1, 1, 2", {1, 1, 2}, {2, 3, 5}, 6},
        {"a single group", {4, 4}, {2, 3}, 4},
        {"odd groups and none", {0, 25, 99, 99}, {2, 4, 6, 7}, 8},
    };
    for (const Case& c : cases) {
        std::vector<RosterEntry> entries;
        for (size_t i = 0; i < c.groups.size(); ++i) {
            entries.push_back(person(100 + static_cast<qint64>(i),
                                     QStringLiteral("Diver %1").arg(i), c.groups[i]));
        }
        // The equipment list gets no shown types and no allocations, so both grids must follow the
        // same row and colour rules.
        const ReportGrid grids[] = {PrintoutGrids::roster(entries, false, bold(), 15),
                                    PrintoutGrids::equipment(entries, {}, {}, bold(), 15)};
        for (const ReportGrid& grid : grids) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(grid.cols()) + " columns");
            ASSERT_EQ(grid.rows(), c.rowCount);
            std::vector<bool> isEntryRow(static_cast<size_t>(grid.rows()), false);
            for (size_t i = 0; i < c.rows.size(); ++i) {
                const int row = c.rows[i];
                isEntryRow[static_cast<size_t>(row)] = true;
                // Each entry row carries the entry id as its row data.
                EXPECT_EQ(grid.rowData(row).toLongLong(), entries[i].id);
                EXPECT_EQ(grid.text(row, 0), entries[i].name);
                EXPECT_EQ(grid.rowHeight(row), 400);
                // Colours alternate by entry index, not by group: the third entry is yellow again
                // although a blank row lies between.
                const QColor expected = i % 2 == 0 ? PrintoutGrids::kYellow : PrintoutGrids::kGreen;
                for (int col = 0; col < grid.cols(); ++col) {
                    EXPECT_EQ(grid.cellBackColour(row, col), expected) << row << "," << col;
                }
            }
            // Rows from 1 on that hold no entry are separators, with no text in any column and no
            // background colour.
            for (int row = 1; row < grid.rows(); ++row) {
                if (!isEntryRow[static_cast<size_t>(row)]) {
                    EXPECT_EQ(rowText(grid, row).remove(QLatin1Char('|')), QString()) << row;
                    EXPECT_FALSE(grid.cellBackColour(row, 0).isValid()) << row;
                }
            }
        }
    }
}

TEST(PrintoutGrids, AnEntryWithoutAnyGroupPrintsEmptyAsAGroupOfItsOwn) {
    std::vector<RosterEntry> entries{person(1, QStringLiteral("Ana"), 1),
                                     person(2, QStringLiteral("Bo"), 99),
                                     person(3, QStringLiteral("Cy"), 99)};
    // Cy shares Bo's group number, but groupEmpty blanks the group cell and puts Cy after a blank
    // row of its own, giving seven rows.
    entries[2].groupEmpty = true;
    const ReportGrid roster = PrintoutGrids::roster(entries, false, bold(), 15);
    const ReportGrid equipment = PrintoutGrids::equipment(entries, {}, {}, bold(), 15);
    // The group is the third column on the roster and the second on the equipment list.
    for (const auto& [grid, groupColumn] : {std::pair{&roster, 2}, std::pair{&equipment, 1}}) {
        ASSERT_EQ(grid->rows(), 7);
        // Group 99 prints as "none", and an empty group as an empty cell.
        const std::pair<int, const char*> shown[] = {{2, "1"}, {4, "none"}, {6, ""}};
        for (const auto& [row, group] : shown) {
            EXPECT_EQ(grid->text(row, groupColumn), QLatin1String(group)) << row;
        }
    }
}

TEST(PrintoutGrids, TheRosterIsAFormForTheCrew) {
    // The backtick and the non-ASCII letters pass through unchanged.
    const std::vector<RosterEntry> entries{person(7, QStringLiteral("O`Neil Öztürk"), 99,
                                                  QStringLiteral("Instructor")),
                                           person(8, QStringLiteral("Ana Kim"), 3)};
    const QStringList headings{"Name",     "Role",    "Group",     "Time In",      "Time Out",
                               "Air In",   "Air Out", "Max Depth", "Performed Dive"};
    for (const bool imperial : {false, true}) {
        const ReportGrid grid = PrintoutGrids::roster(entries, imperial, bold(), 15);
        expectCommonLayout(grid, headings);
        // The depth cell holds only the unit and three spaces, to be filled in by hand.
        const QString unit = imperial ? QStringLiteral("ft   ") : QStringLiteral("m   ");
        EXPECT_EQ(rowText(grid, 2),
                  QStringLiteral("O`Neil Öztürk|Instructor|none|:|:|||%1|YES / NO").arg(unit));
        // Ana Kim stands at row 4, after the blank row the change of group inserts.
        EXPECT_EQ(rowText(grid, 4), QStringLiteral("Ana Kim|Fun Diver|3|:|:|||%1|YES / NO").arg(unit));
        const Align expected[] = {Align::General,      Align::CenterCenter, Align::CenterCenter,
                                  Align::CenterCenter, Align::CenterCenter, Align::General,
                                  Align::General,      Align::RightCenter,  Align::CenterCenter};
        for (int col = 0; col < 9; ++col) {
            EXPECT_EQ(grid.cellAlignment(2, col), expected[col]) << col;
        }
    }
}

TEST(PrintoutGrids, TheEquipmentListShowsEachEntrysFirstItemOfEveryShownType) {
    const std::vector<RosterEntry> entries{person(1, QStringLiteral("Ana Kim"), 1, "Fun Diver", 2),
                                           person(2, QStringLiteral("Ben Ode"), 1, "Fun Diver", 1)};
    std::vector<EquipmentType> shown;
    // colorder puts BCD before Regulator, and colData on each of those columns carries the type
    // id.
    shown.push_back({.id = 10, .name = QStringLiteral("BCD"), .colorder = 1});
    shown.push_back({.id = 11, .name = QStringLiteral("Regulator"), .colorder = 2});
    // itemId is given the allocation id.
    auto item = [](qint64 id, qint64 entry, qint64 type, const char* model, const char* shop) {
        return TripAllocation{.id = id, .entryId = entry, .itemId = id, .typeId = type,
                              .model = QString::fromUtf8(model), .shopId = QString::fromUtf8(shop)};
    };
    // Ana's second regulator and her torch (a hidden type: no column) do not show; Ben's
    // first regulator has neither model nor shop ID, so his second does not show either.
    const std::vector<TripAllocation> allocations{
        item(1, 1, 11, "Apeks", "R1"), item(2, 1, 11, "Mares", "R2"), item(3, 1, 10, "Drift", ""),
        item(4, 1, 12, "Torch", "T1"), item(5, 2, 11, "", ""),       item(6, 2, 11, "Mares", "R3"),
        item(7, 2, 10, "", "B7")};
    const ReportGrid grid = PrintoutGrids::equipment(entries, shown, allocations, bold(), 15);
    expectCommonLayout(grid, {"Name", "Group", "BCD", "Regulator", "Tanks"});
    EXPECT_EQ(grid.colData(2).toLongLong(), 10);
    EXPECT_EQ(grid.colData(3).toLongLong(), 11);
    // Each cell joins model and shop ID with a space. A model without a shop ID prints "Drift",
    // and a shop ID without a model prints " B7" with a leading space. Tanks shows the entry's
    // tank count.
    EXPECT_EQ(rowText(grid, 2), QStringLiteral("Ana Kim|1|Drift|Apeks R1|2"));
    // Both entries are in group 1, so their rows follow each other with no blank row between.
    EXPECT_EQ(rowText(grid, 3), QStringLiteral("Ben Ode|1| B7||1"));
    EXPECT_EQ(grid.cellAlignment(2, 1), Align::CenterCenter);
    EXPECT_EQ(grid.cellAlignment(2, 3), Align::CenterCenter);
}

TEST(PrintoutGrids, TheGasSheetHasARowPerMixAndRoomToWriteTheMeasuredValues) {
    // Values are given as stored text and printed with a percent sign added.
    const std::vector<TripGasMix> mixes{{QStringLiteral("Ana Kim"), "32", "68", "0"},
                                        {QStringLiteral("Ben Ode"), "21.5", "43.5", "35"}};
    const ReportGrid grid = PrintoutGrids::gasMixes(mixes, bold(), 15);
    expectCommonLayout(grid, {"Name", "O² Mix", "N² Mix", "HE Mix", "O² Actual", "N² Actual",
                              "HE Actual", "Signature"});
    // Mix rows follow each other from row 2 without separators, and one empty row closes the
    // sheet.
    ASSERT_EQ(grid.rows(), 5);
    EXPECT_EQ(rowText(grid, 2),
              QStringLiteral("Ana Kim|32%|68%|0%|______%|______%|______%|______________________"));
    EXPECT_EQ(rowText(grid, 3),
              QStringLiteral("Ben Ode|21.5%|43.5%|35%|______%|______%|______%|______________________"));
    // The second mix's row is green as far as the signature column, as colours alternate per row.
    EXPECT_EQ(grid.cellBackColour(3, 7), PrintoutGrids::kGreen);
    EXPECT_EQ(rowText(grid, 4).remove(QLatin1Char('|')), QString());
    for (int col = 0; col < 8; ++col) {
        EXPECT_EQ(grid.cellAlignment(2, col), Align::CenterCenter) << col;
    }
}

TEST(PrintoutGrids, TheLogPrintsStoredValuesReadablyWhateverTheyHold) {
    struct Case {
        const char* what;
        LoggedDive dive;
        bool imperial;
        QString row;
    };
    auto dive = [](const char* timeIn, const char* timeOut, const char* depth, const char* site,
                   const char* airIn, const char* airOut) {
        LoggedDive d;
        d.date = QStringLiteral("20260305");
        d.timeIn = QString::fromUtf8(timeIn);
        d.timeOut = QString::fromUtf8(timeOut);
        d.maxDepth = QString::fromUtf8(depth);
        d.site = QString::fromUtf8(site);
        d.airIn = QString::fromUtf8(airIn);
        d.airOut = QString::fromUtf8(airOut);
        return d;
    };
    // Dates stored as year, month and day print as day/month/year, and an empty site prints
    // "Unknown Site". An unreadable or blank time prints "  :  " with a length of 0 mins. An empty
    // depth prints the unit alone, and an empty air value prints 0. 10:05 to 10:50 gives 45 mins.
    const std::vector<Case> cases{
        {"a whole dive", dive("10:05", "10:50", "18", "Blue Hole", "200", "50"), false,
         "05/03/2026|Blue Hole|10:05|10:50|45 mins|18 m   |200|50"},
        {"an unpadded time", dive("9:5", "9:45", "18", "Blue Hole", "200", "50"), false,
         "05/03/2026|Blue Hole|09:05|09:45|40 mins|18 m   |200|50"},
        {"impossible and blank times", dive("25:70", "  :  ", "", "", "", ""), false,
         "05/03/2026|Unknown Site|  :  |  :  |0 mins| m   |0|0"},
        {"an empty time", dive("", "10:00", "60", "Wreck", "3000", ""), true,
         "05/03/2026|Wreck|  :  |10:00|0 mins|60 ft   |3000|0"},
    };
    std::vector<LoggedDive> dives;
    for (const Case& c : cases) {
        dives.clear();
        dives.push_back(c.dive);
        const ReportGrid grid = PrintoutGrids::diveLog(dives, c.imperial, bold(), 15);
        expectCommonLayout(grid, {"Date", "Site", "Time In", "Time Out", "Length", "Max Depth",
                                  "Air In", "Air Out"});
        // One dive gives the heading, the empty row, the dive and a closing empty row.
        EXPECT_EQ(grid.rows(), 4) << c.what;
        EXPECT_EQ(rowText(grid, 2), c.row) << c.what;
        EXPECT_EQ(grid.cellAlignment(2, 0), Align::CenterCenter) << c.what;
        EXPECT_EQ(grid.cellAlignment(2, 1), Align::General) << c.what;
    }
}

// Logs read their times by hand for speed: what is a time, and what is not.
TEST(PrintoutGrids, TimesAndLengthsReadAsTheListsReadThem) {
    // Accepted times are an hour of one or two digits up to 23, a colon, and a minute of one or
    // two digits up to 59, ignoring outer spaces. 24:00, minute 60, signs, inner spaces, missing
    // parts and three-digit parts are rejected.
    const struct {
        const char* stored;
        int minute;  // of the day; -1: no time
    } cases[] = {{"10:05", 605}, {"9:5", 545},    {"09:05", 545},  {" 9:05 ", 545},
                 {"0:00", 0},    {"23:59", 1439}, {"24:00", -1},   {"25:70", -1},
                 {"10:60", -1},  {"  :  ", -1},   {"", -1},        {"10:5x", -1},
                 {"1005", -1},   {"10:", -1},     {":05", -1},     {"-1:05", -1},
                 {"+9:05", -1},  {"9 :05", -1},   {"010:05", -1},  {"10:005", -1}};
    for (const auto& c : cases) {
        const QString stored = QLatin1String(c.stored);
        // The minute of the day is hours times 60 plus minutes: 10:05 gives 605, 23:59 gives 1439.
        EXPECT_EQ(DiveFormats::minuteOfDay(stored).value_or(-1), c.minute) << c.stored;
        EXPECT_EQ(PrintoutGrids::timeText(stored) != QStringLiteral("  :  "), c.minute >= 0)
            << c.stored;
        const QString length = PrintoutGrids::lengthText(stored, QStringLiteral("10:50"));
        // The end, 10:50, is minute 650, and the expected length wraps past midnight: 10:05 gives
        // 45 mins, while 23:59 gives (650 - 1439 + 1440) % 1440 = 651 mins.
        EXPECT_EQ(length, c.minute < 0 ? QStringLiteral("0 mins")
                                       : QString::number((650 - c.minute + 1440) % 1440) +
                                             QStringLiteral(" mins"))
            << c.stored;
    }
    EXPECT_EQ(PrintoutGrids::timeText(QStringLiteral(" 9:5 ")), QStringLiteral("09:05"));
    // 23:50 to 0:20 crosses midnight: (20 - 1430 + 1440) % 1440 = 30.
    EXPECT_EQ(PrintoutGrids::lengthText(QStringLiteral("23:50"), QStringLiteral("0:20")),
              QStringLiteral("30 mins"));
}

TEST(PrintoutGrids, TitlesNameTheTripWithItsDateWrittenOut) {
    TripPrint trip;
    trip.date = QDate(2024, 3, 5);
    trip.time = QStringLiteral("AM");
    trip.tripType = QStringLiteral("Boat `Dive`");
    // The day prints without a leading zero and the month as three letters, followed by the time
    // in brackets and the trip type unchanged.
    EXPECT_EQ(trip.titleTail(), QStringLiteral("5 Mar 2024 (AM) - Boat `Dive`"));
    trip.date = QDate(2026, 12, 25);
    trip.time = QStringLiteral("Night");
    EXPECT_EQ(trip.titleTail(), QStringLiteral("25 Dec 2026 (Night) - Boat `Dive`"));
}

}  // namespace
