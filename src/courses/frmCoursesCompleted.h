#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "courses/CourseRunStore.h"

class QComboBox;
class QDateEdit;
class QPushButton;
class Workspace;

// The courses-completed report: every participant signed off on a run completed between two
// days, of all instructors or one, by date, instructor or course; printed through the grid
// engine or exported as a workbook.
class frmCoursesCompleted : public QWidget {
    Q_OBJECT
public:
    explicit frmCoursesCompleted(Workspace& workspace);

    // The report's lines for the choices made; nothing when reading failed (the user told).
    std::optional<std::vector<CompletedCourseLine>> reportLines();
    // "Courses From: dd/mm/yyyy To: dd/mm/yyyy" for the chosen days.
    QString title() const;

private:
    void fillInstructors();
    void printReport();
    void exportReport();

    Workspace& workspace_;

    QComboBox* Instructor = nullptr;
    QDateEdit* calendar1 = nullptr;
    QDateEdit* calendar2 = nullptr;
    QComboBox* cmbGroupBy = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnClose = nullptr;
};
