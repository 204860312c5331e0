#include "courses/frmPrintCoursesCompleted.h"

#include <QFontMetricsF>
#include <QHash>
#include <memory>

#include "platform/Services.h"
#include "printing/P001.h"
#include "shell/Workspace.h"
#include "store/Dates.h"

frmPrintCoursesCompleted::frmPrintCoursesCompleted(Workspace& workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("frmPrintCoursesCompleted"));
    setAttribute(Qt::WA_DontShowOnScreen);
}

void frmPrintCoursesCompleted::fillGrid(const std::vector<CompletedCourseLine>& lines) {
    const int count = static_cast<int>(lines.size());
    MSFlexGrid1 = ReportGrid(count == 0 ? 2 : count + 3, 5, 1, 0);
    const QStringList headings{QStringLiteral("Date Signed Off"), QStringLiteral("Course"),
                               QStringLiteral("Agency"), QStringLiteral("Instructor"),
                               QStringLiteral("Student")};
    for (int col = 0; col < 5; ++col) {
        MSFlexGrid1.setText(0, col, headings[col]);
        MSFlexGrid1.setCellAlignment(0, col, ReportGrid::Alignment::CenterCenter);
    }
    for (int i = 0; i < count; ++i) {
        const CompletedCourseLine& line = lines[static_cast<size_t>(i)];
        const int row = i + 2;
        MSFlexGrid1.setText(row, 0, Dates::showDate(line.signedOff));
        MSFlexGrid1.setText(row, 1, line.courseName);
        MSFlexGrid1.setText(row, 2, line.agencyName);
        MSFlexGrid1.setText(row, 3, line.instructorName());
        MSFlexGrid1.setText(row, 4, line.studentName);
        MSFlexGrid1.setRowHeight(row, 400);
        const QColor& colour = i % 2 == 0 ? kYellow : kGreen;
        for (int col = 0; col < 5; ++col) {
            MSFlexGrid1.setCellBackColour(row, col, colour);
        }
    }

    // Each distinct text of a column is measured once: names and dates repeat a great deal.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetricsF metrics(bold);
    const double twipsPerPixel = 1440.0 / std::max(1, logicalDpiX());
    for (int col = 0; col < 5; ++col) {
        QHash<QString, bool> measured;
        double widest = 0;
        for (int row = 0; row < MSFlexGrid1.rows(); ++row) {
            const QString text = MSFlexGrid1.text(row, col);
            if (measured.contains(text)) {
                continue;
            }
            measured.insert(text, true);
            widest = std::max(widest, metrics.horizontalAdvance(text) * twipsPerPixel);
        }
        MSFlexGrid1.setColWidth(col, widest + 100);
    }
}

void frmPrintCoursesCompleted::setUpEngine(GridPrintEngine& engine, ReportGrid* grid,
                                           const QString& title, const PrintTarget& target) {
    engine.GridToPrint(grid);
    engine.ReportTitle(title);
    engine.TitleFontSize(2);
    engine.TitlePages(648);
    engine.SetEffects(50);
    engine.AllowDialogue(false);
    // A preview or a PDF file names no printer, so that the engine keeps the one it was given.
    engine.SetPrinter(target.printerName.isEmpty() ? QVariant() : QVariant(target.printerName));
    engine.PrintCopies(target.copies);
    engine.ShowProgress(true);
    engine.ShowRosterHead(false);
}

Printout frmPrintCoursesCompleted::printout(const ReportGrid& grid, const QString& title,
                                            Messages& messages) {
    auto kept = std::make_shared<ReportGrid>(grid);
    return [kept, title, &messages](PrintCanvas& canvas, const PrintTarget& target) {
        P001 engine(canvas, messages);
        setUpEngine(engine, kept.get(), title, target);
        engine.PrintGridAPI();
    };
}

void frmPrintCoursesCompleted::printReport(const QString& title) {
    Services& services = workspace_.services();
    PrintoutRunner(services.printers, services.files, services.messages)
        .run(parentWidget(), QStringLiteral("The report could not be printed."),
             printout(MSFlexGrid1, title, services.messages));
}
