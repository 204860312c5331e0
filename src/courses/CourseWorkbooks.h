#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "courses/CourseRunStore.h"

class Worksheet;

// What course management's list of runs shows, and so what its export is titled by.
struct CourseListSelection {
    enum class Kind {
        ActiveOn,          // date mode: the runs active on `date`
        OfInstructor,      // every run of the instructor
        CompletedOf,       // the instructor's completed runs
        CompletedBetween,  // the instructor's runs completed from `from` to `to`
    };
    Kind kind = Kind::ActiveOn;
    QDate date;
    QString instructor;  // as the instructor list shows the name
    QDate from;
    QDate to;
};

// One row of the list of runs, as its columns show it.
struct CourseListLine {
    QString started;    // dd/mm/yyyy
    QString completed;  // dd/mm/yyyy or "Still Active"
    QString courseName;
    QString agency;
    QString instructor;
    QString students;
};

// The two spreadsheet exports of the courses: course management's list of runs and the
// courses-completed report, laid out on a worksheet.
namespace CourseWorkbooks {

// The list's title lines: one, or two for runs completed between two dates. Day and month
// names are English, as the exported sheet has always shown them ("Tue 05 March 2024").
QStringList courseListTitle(const CourseListSelection& selection);
void writeCourseList(Worksheet& sheet, const CourseListSelection& selection,
                     const std::vector<CourseListLine>& lines);

// "Courses From: 01/02/2024 To: 29/02/2024": the title of the report's printout and workbook.
QString completedTitle(const QDate& from, const QDate& to);
void writeCoursesCompleted(Worksheet& sheet, const QString& title,
                           const std::vector<CompletedCourseLine>& rows);

// The date a list shows as dd/mm/yyyy (year from characters 7-10, month 4-5, day 1-2); an
// invalid date when the text makes none.
QDate listDate(const QString& text);
// How a date cell shows its day ("05 March 2024").
QString shownDate(const QDate& date);

// The name of the school the report is printed for, at the top of its workbook.
inline const QString kSchoolName = QStringLiteral("Zudezod Uvozuza Razuriru");

}  // namespace CourseWorkbooks
