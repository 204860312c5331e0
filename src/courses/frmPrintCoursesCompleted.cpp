/*
 * Builds the courses-completed report's grid and prints it through the grid print engine, from a
 * window that is never displayed. fillGrid turns the report lines into the ReportGrid held in
 * MSFlexGrid1 and sizes its columns with this window's font. printReport then hands a printout of
 * that grid to PrintoutRunner. printout copies the grid so that the printing closure does not
 * depend on this window, and setUpEngine sets the engine the same way for each print.
 */
#include "courses/frmPrintCoursesCompleted.h"

#include <QFontMetricsF>
#include <QSet>
#include <algorithm>
#include <memory>

#include "platform/Services.h"
#include "printing/P001.h"
#include "shell/Workspace.h"
#include "store/Dates.h"

frmPrintCoursesCompleted::frmPrintCoursesCompleted(Workspace& workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("frmPrintCoursesCompleted"));
    // The window is never shown but is still a widget, so its font and logical DPI are available
    // for sizing the columns.
    setAttribute(Qt::WA_DontShowOnScreen);
}

void frmPrintCoursesCompleted::fillGrid(const std::vector<CompletedCourseLine>& lines) {
    const int count = static_cast<int>(lines.size());
    // For example, three lines make six rows: headings at 0, an empty row 1, the lines at 2 to 4
    // and an empty row 5. No lines leave only the headings and one empty row.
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
        // The first line is yellow, and the colours alternate from there.
        const QColor& colour = i % 2 == 0 ? kYellow : kGreen;
        for (int col = 0; col < 5; ++col) {
            MSFlexGrid1.setCellBackColour(row, col, colour);
        }
    }

    // Each distinct text of a column is measured once, longest first: a text of Latin letters
    // can be no wider than its letters at the font's widest letter, so once that bound falls
    // below the widest text measured, no shorter one can win. Letters of other scripts may come
    // from other fonts: such texts are always measured.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetricsF metrics(bold);
    const double widestLetter = metrics.maxWidth();
    // Widths are in twips, 1440 per inch; at 96 dpi a pixel is 15 twips. The max guards against a
    // DPI of zero.
    const double twipsPerPixel = 1440.0 / std::max(1, logicalDpiX());
    for (int col = 0; col < 5; ++col) {
        QSet<QString> distinct;
        for (int row = 0; row < MSFlexGrid1.rows(); ++row) {
            distinct.insert(MSFlexGrid1.text(row, col));
        }
        std::vector<QString> texts(distinct.begin(), distinct.end());
        std::sort(texts.begin(), texts.end(),
                  [](const QString& a, const QString& b) { return a.size() > b.size(); });
        const auto latin = [](const QString& text) {
            return std::all_of(text.begin(), text.end(),
                               [](QChar c) { return c.unicode() < 0x0250; });
        };
        double widest = 0;
        for (const QString& text : texts) {
            // For example, with the widest letter at 12 pixels and 150 measured so far, a
            // 10-letter Latin text is at most 120 wide and is skipped. A zero maxWidth turns the
            // skip off, since every bound would then be zero.
            if (widestLetter > 0 && text.size() * widestLetter < widest && latin(text)) {
                continue;
            }
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        // For example, 120 pixels at 96 dpi give 1800 twips, plus 100 of margin, so the column is
        // 1900 twips wide.
        MSFlexGrid1.setColWidth(col, widest * twipsPerPixel + 100);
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
    // Every copy of the returned closure shares this one copy of the grid, so printing still works
    // after this window and MSFlexGrid1 are gone; messages is held by reference and must outlive
    // the printout.
    auto kept = std::make_shared<ReportGrid>(grid);
    return [kept, title, &messages](PrintCanvas& canvas, const PrintTarget& target) {
        P001 engine(canvas, messages);
        setUpEngine(engine, kept.get(), title, target);
        engine.PrintGridAPI();
    };
}

void frmPrintCoursesCompleted::printReport(const QString& title) {
    Services& services = workspace_.services();
    // The print dialogs are parented to parentWidget() rather than to this window, since this
    // window is never on screen.
    PrintoutRunner(services.printers, services.files, services.messages)
        .run(parentWidget(), QStringLiteral("The report could not be printed."),
             printout(MSFlexGrid1, title, services.messages));
}
