/*
 * Lays out the two course exports on a worksheet: title lines from row 1, bold underlined headings
 * on row 4, and one entry per row from row 5. Every cell goes through plainText or dateCell, which
 * also show its text to a ColumnFit, so fit.apply can size the columns once all rows are written.
 * Dates come either as dd/mm/yyyy text from the list of runs or as yyyymmdd date numbers from the
 * report. Both are turned into a QDate and written as real date cells when valid, and kept as text
 * when not.
 */
#include "courses/CourseWorkbooks.h"

#include <QLocale>

#include "platform/XlsxWorkbook.h"
#include "store/Dates.h"

namespace CourseWorkbooks {

namespace {

// The spreadsheet number format given to every date cell; the fit measures dates by shownDate's
// text instead.
const QString kDateFormat = QStringLiteral("Dd mmmm yyyy");

CellStyle titleStyle() {
    return {.bold = true, .size = 14};
}
CellStyle headingStyle() {
    return {.bold = true, .underline = true};
}
CellStyle dateStyle() {
    return {.align = CellStyle::Align::Left, .numberFormat = kDateFormat};
}

// Title dates carry the weekday and are always in English, whatever the system locale is.
QString longDate(const QDate& date) {
    return QLocale(QLocale::English).toString(date, QStringLiteral("ddd dd MMMM yyyy"));
}

// Writes the headings of row 4 and counts them into the fit.
void headings(Worksheet& sheet, ColumnFit& fit, const QStringList& names) {
    for (int col = 1; col <= names.size(); ++col) {
        sheet.text(4, col, names[col - 1], headingStyle());
        fit.see(col, names[col - 1], true);
    }
}

void plainText(Worksheet& sheet, ColumnFit& fit, int row, int col, const QString& text,
               const CellStyle& style = {}) {
    // Empty text writes no cell and leaves the column's width as it is, so a blank name gives a
    // truly empty cell.
    if (text.isEmpty()) {
        return;
    }
    sheet.text(row, col, text, style);
    fit.see(col, text);
}

// A date cell; a text that makes no date (a stored date number that is none) is written as
// the text it is rather than lost.
void dateCell(Worksheet& sheet, ColumnFit& fit, int row, int col, const QDate& date,
              const QString& text) {
    if (date.isValid()) {
        sheet.date(row, col, date, dateStyle());
        // The fit counts the date as it reads ("05 March 2024"), not as its underlying number.
        fit.see(col, shownDate(date));
    } else {
        // The text keeps the date style's left alignment, so it lines up with the real dates in
        // the column.
        plainText(sheet, fit, row, col, text, dateStyle());
    }
}

}  // namespace

QDate listDate(const QString& text) {
    if (text.size() < 10) {
        return {};
    }
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    // Fields are read by position, not by the slashes: "05/03/2024" gives day 5, month 3, year
    // 2024, while "Still Active" fails at the year ("Acti") and gives an invalid date.
    const int year = text.mid(6, 4).toInt(&yearOk);
    const int month = text.mid(3, 2).toInt(&monthOk);
    const int day = text.mid(0, 2).toInt(&dayOk);
    if (!yearOk || !monthOk || !dayOk) {
        return {};
    }
    // Numbers that parse but make no day, such as 31/02/2024, still give QDate's invalid date.
    return QDate(year, month, day);
}

QString shownDate(const QDate& date) {
    return QLocale(QLocale::English).toString(date, QStringLiteral("dd MMMM yyyy"));
}

QStringList courseListTitle(const CourseListSelection& selection) {
    switch (selection.kind) {
        case CourseListSelection::Kind::CompletedBetween:
            return {QStringLiteral("Courses Instructed by: ") + selection.instructor,
                    QStringLiteral("Between: ") + longDate(selection.from) +
                        QStringLiteral(" and ") + longDate(selection.to)};
        case CourseListSelection::Kind::CompletedOf:
            return {QStringLiteral("All Completed Courses Instructed by: ") + selection.instructor};
        case CourseListSelection::Kind::OfInstructor:
            return {QStringLiteral("All Courses Instructed by: ") + selection.instructor};
        case CourseListSelection::Kind::ActiveOn:
            break;
    }
    // ActiveOn breaks out of the switch to this single line, which also serves any kind outside
    // the enum.
    return {QStringLiteral("Currently Active Courses For: ") + longDate(selection.date)};
}

void writeCourseList(Worksheet& sheet, const CourseListSelection& selection,
                     const std::vector<CourseListLine>& lines) {
    const QStringList title = courseListTitle(selection);
    // The title takes row 1, and row 2 as well for CompletedBetween; the headings stay on row 4
    // either way, so a one-line title leaves rows 2 and 3 empty.
    for (int i = 0; i < title.size(); ++i) {
        sheet.text(1 + i, 1, title[i], titleStyle());
    }
    sheet.columnWidth(1, 15);
    ColumnFit fit;
    headings(sheet, fit,
             {QStringLiteral("Date Started"), QStringLiteral("Date Completed"),
              QStringLiteral("Course Name"), QStringLiteral("Agency"), QStringLiteral("Instructor"),
              QStringLiteral("No. Students")});
    const QString stillActive = QStringLiteral("Still Active");
    const CellStyle centred{.align = CellStyle::Align::Centre};
    int row = 5;
    for (const CourseListLine& line : lines) {
        dateCell(sheet, fit, row, 1, listDate(line.started), line.started);
        // "Still Active" is an open run's completion text; it is written as text and never tried
        // as a date.
        if (line.completed == stillActive) {
            plainText(sheet, fit, row, 2, line.completed);
        } else {
            dateCell(sheet, fit, row, 2, listDate(line.completed), line.completed);
        }
        plainText(sheet, fit, row, 3, line.courseName);
        plainText(sheet, fit, row, 4, line.agency);
        plainText(sheet, fit, row, 5, line.instructor);
        // A whole number such as "12" becomes a number cell; any other text stays text, and both
        // are centred.
        bool whole = false;
        const int students = line.students.toInt(&whole);
        if (whole) {
            sheet.number(row, 6, students, centred);
            // The fit is shown the number's own digits, since a number cell has no text of its
            // own.
            fit.see(6, QString::number(students));
        } else {
            plainText(sheet, fit, row, 6, line.students, centred);
        }
        ++row;
    }
    // Widths are set only after every row has been seen, so the widest entry of each column
    // counts.
    fit.apply(sheet);
}

QString completedTitle(const QDate& from, const QDate& to) {
    const QString format = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("Courses From: ") + from.toString(format) + QStringLiteral(" To: ") +
           to.toString(format);
}

void writeCoursesCompleted(Worksheet& sheet, const QString& title,
                           const std::vector<CompletedCourseLine>& rows) {
    // The report's workbook puts the school name on row 1 and the completedTitle text on row 2.
    sheet.text(1, 1, kSchoolName, titleStyle());
    sheet.text(2, 1, title, titleStyle());
    sheet.columnWidth(1, 15);
    ColumnFit fit;
    headings(sheet, fit,
             {QStringLiteral("Date Signed Off"), QStringLiteral("Course"), QStringLiteral("Agency"),
              QStringLiteral("Instructor"), QStringLiteral("Student")});
    int row = 5;
    for (const CompletedCourseLine& c : rows) {
        // A yyyymmdd date number such as 20240305 becomes a date cell; one that makes no date is
        // written as the text Dates::showDate gives for it.
        dateCell(sheet, fit, row, 1, Dates::fromDateNumber(c.signedOff),
                 Dates::showDate(c.signedOff));
        plainText(sheet, fit, row, 2, c.courseName);
        plainText(sheet, fit, row, 3, c.agencyName);
        plainText(sheet, fit, row, 4, c.instructorName());
        plainText(sheet, fit, row, 5, c.studentName);
        ++row;
    }
    fit.apply(sheet);
}

}  // namespace CourseWorkbooks
