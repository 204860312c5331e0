#pragma once

#include <QWidget>
#include <vector>

#include "courses/CourseRunStore.h"
#include "printing/PrintoutRunner.h"
#include "printing/ReportGrid.h"

class GridPrintEngine;
class Messages;
class Workspace;

// The courses-completed report as the grid engine prints it. Never shown: it builds the printed
// grid from the report's lines, runs the print (printer choice, then paper or a preview) and is
// gone again.
class frmPrintCoursesCompleted : public QWidget {
    Q_OBJECT
public:
    explicit frmPrintCoursesCompleted(Workspace& workspace, QWidget* parent = nullptr);

    // Builds MSFlexGrid1 from the lines: headings, an empty row, the lines in their colours and
    // an empty row; columns as wide as their widest text in this window's font in bold.
    void fillGrid(const std::vector<CompletedCourseLine>& lines);
    const ReportGrid& grid() const { return MSFlexGrid1; }

    // Asks for the printer and prints the grid under `title` (or shows its preview).
    void printReport(const QString& title);

    // The printout of a filled grid: the engine set up as the report sets it, in its order.
    static Printout printout(const ReportGrid& grid, const QString& title, Messages& messages);
    static void setUpEngine(GridPrintEngine& engine, ReportGrid* grid, const QString& title,
                            const PrintTarget& target);

    static inline const QColor kYellow{255, 255, 210};
    static inline const QColor kGreen{210, 255, 210};

private:
    Workspace& workspace_;
    ReportGrid MSFlexGrid1;
};
