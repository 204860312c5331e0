/*
 * Checks the spreadsheet writers of the course reports against a worksheet that records each cell,
 * its style and the column widths. Each test calls a static CourseWorkbooks function with a
 * selection or title and the report rows, then reads cells back by row and column counted from 1.
 * Titles sit at the top, headings on row 4 and one data row per line from row 5. The title a
 * function returns is also checked as written, so the two must agree. List dates in day/month/year
 * form become real date cells only when they name a valid day.
 */
#include <gtest/gtest.h>

#include "courses/CourseWorkbooks.h"
#include "support/RecordingWorksheet.h"

namespace {

using Kind = CourseListSelection::Kind;

const CellStyle kTitle{.bold = true, .size = 14};
const CellStyle kHeading{.bold = true, .underline = true};
// Date cells must carry this number format string exactly, capital D included, and be
// left-aligned.
const CellStyle kDate{.align = CellStyle::Align::Left, .numberFormat = QStringLiteral("Dd mmmm yyyy")};

// Only CompletedBetween yields a two-line title, so for the other three kinds row 2 must stay
// empty.
TEST(CourseWorkbooks, TheFourTitlesOfTheCourseList) {
    const struct {
        CourseListSelection selection;
        QStringList title;
    } cases[] = {
        {{.kind = Kind::ActiveOn, .date = QDate(2024, 3, 5)},
         {QStringLiteral("Currently Active Courses For: Tue 05 March 2024")}},
        {{.kind = Kind::CompletedBetween,
          .instructor = QStringLiteral("Tran, Ivo"),
          .from = QDate(2024, 2, 29),
          .to = QDate(2024, 12, 1)},
         {QStringLiteral("Courses Instructed by: Tran, Ivo"),
          QStringLiteral("Between: Thu 29 February 2024 and Sun 01 December 2024")}},
        {{.kind = Kind::CompletedOf, .instructor = QStringLiteral("Öztürk, Ana")},
         {QStringLiteral("All Completed Courses Instructed by: Öztürk, Ana")}},
        {{.kind = Kind::OfInstructor, .instructor = QStringLiteral("Tran, Ivo")},
         {QStringLiteral("All Courses Instructed by: Tran, Ivo")}},
    };
    // Each title is checked directly and then as written into an empty report, where row 1 holds
    // the first line and row 2 only a second one.
    for (const auto& c : cases) {
        EXPECT_EQ(CourseWorkbooks::courseListTitle(c.selection), c.title);
        RecordingWorksheet sheet;
        CourseWorkbooks::writeCourseList(sheet, c.selection, {});
        EXPECT_EQ(sheet.at(1, 1).text(), c.title[0]);
        EXPECT_EQ(sheet.at(1, 1).style, kTitle);
        // has() is false for a one-line title, so the writer may not leave even an empty cell on
        // row 2.
        EXPECT_EQ(sheet.has(2, 1), c.title.size() == 2);
        if (c.title.size() == 2) {
            EXPECT_EQ(sheet.at(2, 1).text(), c.title[1]);
            EXPECT_EQ(sheet.at(2, 1).style, kTitle);
        }
    }
}

// With no rows the sheet holds exactly seven cells: one title line and six headings on row 4, with
// rows 2 and 3 left blank.
TEST(CourseWorkbooks, AnEmptyListHasItsTitleAndHeadingsOnly) {
    RecordingWorksheet sheet;
    CourseWorkbooks::writeCourseList(sheet, {.kind = Kind::ActiveOn, .date = QDate(2024, 1, 1)}, {});
    const QStringList headings{QStringLiteral("Date Started"), QStringLiteral("Date Completed"),
                               QStringLiteral("Course Name"),  QStringLiteral("Agency"),
                               QStringLiteral("Instructor"),   QStringLiteral("No. Students")};
    for (int col = 1; col <= 6; ++col) {
        EXPECT_EQ(sheet.at(4, col).text(), headings[col - 1]);
        EXPECT_EQ(sheet.at(4, col).style, kHeading);
    }
    EXPECT_EQ(sheet.lastRow(), 4);
    EXPECT_EQ(sheet.cells.size(), 7u);
}

// Three rows cover a finished course, one still running, and one whose stored dates name no real
// day. Valid dd/MM/yyyy strings become date cells and anything else stays text. The student count
// becomes a number only when it parses.
TEST(CourseWorkbooks, ClosedOpenAndBrokenRowsOfTheCourseList) {
    RecordingWorksheet sheet;
    CourseWorkbooks::writeCourseList(
        sheet, {.kind = Kind::OfInstructor, .instructor = QStringLiteral("Tran, Ivo")},
        {
            {QStringLiteral("01/02/2024"), QStringLiteral("29/02/2024"), QStringLiteral("Open Water"),
             QStringLiteral("Reef"), QStringLiteral("Ivo Tran"), QStringLiteral("4")},
            {QStringLiteral("05/03/2024"), QStringLiteral("Still Active"), QStringLiteral("=1+1"),
             QStringLiteral("3/4"), QStringLiteral("Ivo Tran"), QStringLiteral("12")},
            // A stored date number that is no date shows as it is stored and is kept so.
            {QStringLiteral("99/13/2024"), QStringLiteral("31/02/2024"), QStringLiteral("Rescue"),
             QStringLiteral("Reef"), QStringLiteral("Ivo Tran"), QStringLiteral("n/a")},
        });

    EXPECT_EQ(sheet.at(5, 1).date(), QDate(2024, 2, 1));
    EXPECT_EQ(sheet.at(5, 1).style, kDate);
    EXPECT_EQ(sheet.at(5, 2).date(), QDate(2024, 2, 29));
    EXPECT_EQ(sheet.at(5, 2).style, kDate);
    EXPECT_EQ(sheet.at(5, 3).text(), QStringLiteral("Open Water"));
    EXPECT_EQ(sheet.at(5, 4).text(), QStringLiteral("Reef"));
    EXPECT_EQ(sheet.at(5, 5).text(), QStringLiteral("Ivo Tran"));
    // The sixth column is centred whether it holds a number or, as in row 7, text.
    EXPECT_TRUE(sheet.at(5, 6).isNumber());
    EXPECT_EQ(sheet.at(5, 6).number(), 4);
    EXPECT_EQ(sheet.at(5, 6).style.align, CellStyle::Align::Centre);

    EXPECT_EQ(sheet.at(6, 1).date(), QDate(2024, 3, 5));
    EXPECT_TRUE(sheet.at(6, 2).isText());
    EXPECT_EQ(sheet.at(6, 2).text(), QStringLiteral("Still Active"));
    // Text that looks like a formula or a fraction is kept as plain text, neither evaluated nor
    // turned into a number or date.
    EXPECT_EQ(sheet.at(6, 3).text(), QStringLiteral("=1+1"));
    EXPECT_EQ(sheet.at(6, 4).text(), QStringLiteral("3/4"));
    EXPECT_EQ(sheet.at(6, 6).number(), 12);

    // Month 13 and 31 February are no days, so both cells keep the stored strings as text.
    EXPECT_TRUE(sheet.at(7, 1).isText());
    EXPECT_EQ(sheet.at(7, 1).text(), QStringLiteral("99/13/2024"));
    EXPECT_EQ(sheet.at(7, 2).text(), QStringLiteral("31/02/2024"));
    EXPECT_EQ(sheet.at(7, 6).text(), QStringLiteral("n/a"));
    EXPECT_EQ(sheet.at(7, 6).style.align, CellStyle::Align::Centre);
    EXPECT_EQ(sheet.lastRow(), 7);
}

// Widths are measured with ColumnFit::widthOf from the heading row down, headings in bold, and the
// title rows are left out. Column 1 takes the larger of its heading and the date as displayed with
// the full month name.
TEST(CourseWorkbooks, ColumnsFitTheirWidestTextFromTheHeadingsDown) {
    RecordingWorksheet sheet;
    const QString longCourse = QStringLiteral("Advanced Nitrox and Decompression Procedures");
    CourseWorkbooks::writeCourseList(
        sheet, {.kind = Kind::ActiveOn, .date = QDate(2024, 9, 30)},
        {{QStringLiteral("30/09/2024"), QStringLiteral("Still Active"), longCourse,
          QStringLiteral("R"), QStringLiteral("Ivo Tran"), QStringLiteral("1")}});
    // The title (much longer than any cell) does not widen column 1.
    EXPECT_DOUBLE_EQ(sheet.widths.at(1),
                     std::max(ColumnFit::widthOf(QStringLiteral("Date Started"), true),
                              ColumnFit::widthOf(QStringLiteral("30 September 2024"), false)));
    // The long course name outgrows its heading and sets column 3, while columns 4 and 6 keep
    // their heading widths because their data is shorter.
    EXPECT_DOUBLE_EQ(sheet.widths.at(3), ColumnFit::widthOf(longCourse, false));
    EXPECT_DOUBLE_EQ(sheet.widths.at(4), ColumnFit::widthOf(QStringLiteral("Agency"), true));
    EXPECT_DOUBLE_EQ(sheet.widths.at(6), ColumnFit::widthOf(QStringLiteral("No. Students"), true));
}

// completedTitle formats both days as dd/MM/yyyy. The report puts a fixed first line above that
// title, five headings on row 4 and one row per line.
TEST(CourseWorkbooks, TheCoursesCompletedReport) {
    RecordingWorksheet sheet;
    const QString title = CourseWorkbooks::completedTitle(QDate(2024, 1, 31), QDate(2024, 3, 1));
    EXPECT_EQ(title, QStringLiteral("Courses From: 31/01/2024 To: 01/03/2024"));
    CourseWorkbooks::writeCoursesCompleted(
        sheet, title,
        {{20240229, QStringLiteral("Ivo"), QStringLiteral("Tran"), QStringLiteral("Open Water"),
          QStringLiteral("Reef"), QStringLiteral("O'Brien")},
         {20241340, QStringLiteral("Ana"), QStringLiteral("Öztürk"), QStringLiteral("Rescue"),
          QStringLiteral("Reef"), QStringLiteral("=SUM(A1)")}});

    // Row 1 holds the same fixed text for every range; the title passed in goes to row 2.
    EXPECT_EQ(sheet.at(1, 1).text(), QStringLiteral("Zudezod Uvozuza Razuriru"));
    EXPECT_EQ(sheet.at(1, 1).style, kTitle);
    EXPECT_EQ(sheet.at(2, 1).text(), title);
    EXPECT_EQ(sheet.at(2, 1).style, kTitle);
    const QStringList headings{QStringLiteral("Date Signed Off"), QStringLiteral("Course"),
                               QStringLiteral("Agency"), QStringLiteral("Instructor"),
                               QStringLiteral("Student")};
    for (int col = 1; col <= 5; ++col) {
        EXPECT_EQ(sheet.at(4, col).text(), headings[col - 1]);
        EXPECT_EQ(sheet.at(4, col).style, kHeading);
    }
    // Only five headings are written, so column 6 of row 4 stays absent.
    EXPECT_FALSE(sheet.has(4, 6));
    EXPECT_EQ(sheet.at(5, 1).date(), QDate(2024, 2, 29));
    EXPECT_EQ(sheet.at(5, 1).style, kDate);
    EXPECT_EQ(sheet.at(5, 2).text(), QStringLiteral("Open Water"));
    EXPECT_EQ(sheet.at(5, 3).text(), QStringLiteral("Reef"));
    // The instructor cell joins first and last name with a space.
    EXPECT_EQ(sheet.at(5, 4).text(), QStringLiteral("Ivo Tran"));
    EXPECT_EQ(sheet.at(5, 5).text(), QStringLiteral("O'Brien"));
    // An invalid stored date is written as the list shows it, not dropped.
    EXPECT_EQ(sheet.at(6, 1).text(), QStringLiteral("40/13/2024"));
    EXPECT_EQ(sheet.at(6, 4).text(), QStringLiteral("Ana Öztürk"));
    // A formula-like student name is written as text.
    EXPECT_EQ(sheet.at(6, 5).text(), QStringLiteral("=SUM(A1)"));
    EXPECT_EQ(sheet.lastRow(), 6);
    // Column 1 is as wide as its bold heading; no date in this report measures wider.
    EXPECT_DOUBLE_EQ(sheet.widths.at(1), ColumnFit::widthOf(QStringLiteral("Date Signed Off"), true));
}

// listDate accepts only the two-digit dd/MM/yyyy form. A day missing from its year, single-digit
// parts and an empty string all give an invalid QDate.
TEST(CourseWorkbooks, ListDatesAreReadByPosition) {
    EXPECT_EQ(CourseWorkbooks::listDate(QStringLiteral("05/03/2024")), QDate(2024, 3, 5));
    EXPECT_EQ(CourseWorkbooks::listDate(QStringLiteral("29/02/2023")), QDate());
    EXPECT_EQ(CourseWorkbooks::listDate(QStringLiteral("5/3/2024")), QDate());
    EXPECT_EQ(CourseWorkbooks::listDate(QString()), QDate());
}

}  // namespace
