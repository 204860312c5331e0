// Prints sample reports to PDF files through the real grid print engine: a long grid over many
// sheets down, a grid too wide for one sheet across, and a trip roster with its roster heading.

#include <QCommandLineParser>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPrinter>
#include <cstdio>

#include "printing/GridPrintEngine.h"
#include "printing/PainterCanvas.h"
#include "printing/PrintFailureHandler.h"
#include "printing/ReportGrid.h"

namespace {

// Background colours for the data rows: colourRow gives kYellow to even indexes and kGreen to odd
// ones.
const QColor kYellow(255, 255, 210);
const QColor kGreen(210, 255, 210);

// Nobody is there to answer: every failure is told on the terminal and ends the print.
class TerminalFailures final : public PrintFailureHandler {
public:
    // Abort stops the print at the first unexpected error with no question asked, and the flag
    // makes print() return false.
    Choice unexpectedError(const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        failed = true;
        return Choice::Abort;
    }
    // There is no choice to give back here, so the flag alone carries the failure to print().
    void printerProblem(const QString& text) override {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        failed = true;
    }
    // print() reads this after PrintGridAPI returns; it stays false when the engine reported
    // nothing.
    bool failed = false;
};

// Column widths as the report windows make them: the widest text in bold, plus 100 twips.
void fitColumns(ReportGrid& grid) {
    QFont font(grid.fontName());
    font.setPointSizeF(grid.fontSize());
    font.setBold(true);
    const QFontMetricsF metrics(font);
    // fontDpi is pixels per inch and an inch is 1440 twips, so at 96 dpi a pixel is 15 twips, a
    // 60-pixel text measures 900 twips and its column gets 1000.
    const double twipsPerPixel = 1440.0 / metrics.fontDpi();
    for (int c = 0; c < grid.cols(); ++c) {
        double widest = 0;
        for (int r = 0; r < grid.rows(); ++r) {
            // Every row is measured in bold, the headings included, so a heading wider than its
            // data still fits.
            widest = std::max(widest, metrics.horizontalAdvance(grid.text(r, c)) * twipsPerPixel);
        }
        grid.setColWidth(c, widest + 100);
    }
}

// A heading row, an empty row, then the data rows in alternating colours, 400 twips high.
ReportGrid reportGrid(const QStringList& headings, int dataRows) {
    // dataRows + 3 rows: heading in row 0, empty row 1, data from row 2, and one row more at the
    // end; with 300 data rows that is 303 rows, data in 2 to 301 and row 302 left over.
    ReportGrid grid(dataRows + 3, static_cast<int>(headings.size()), 1, 0);
    grid.setFontName(QStringLiteral("Arial"));
    grid.setFontSize(8.25);
    for (int c = 0; c < headings.size(); ++c) {
        grid.setText(0, c, headings.at(c));
        grid.setCellAlignment(0, c, ReportGrid::Alignment::CenterCenter);
    }
    // Row 2 onwards only, so the heading and the empty row keep the grid's own height; the
    // leftover last row gets 400 too.
    for (int r = 2; r < grid.rows(); ++r) {
        grid.setRowHeight(r, 400);
    }
    return grid;
}

// index is the person's count, not the grid row, so in roster() the empty rows between groups do
// not break the alternation.
void colourRow(ReportGrid& grid, int row, int index) {
    for (int c = 0; c < grid.cols(); ++c) {
        grid.setCellBackColour(row, c, index % 2 == 0 ? kYellow : kGreen);
    }
}

// Used by index modulo the list size, so the 12 names repeat through long grids.
const QStringList kNames{
    QStringLiteral("Anna Lindqvist"), QStringLiteral("Marco Bellini"),
    QStringLiteral("Sione Taufa"),    QStringLiteral("Priya Raman"),
    QStringLiteral("Tom O`Neill"),    QStringLiteral("Keiko Tanaka"),
    QStringLiteral("Lars Eriksen"),   QStringLiteral("Fatima Haddad"),
    QStringLiteral("Jack Murray"),    QStringLiteral("Chloe Dubois"),
    QStringLiteral("Ben Adeyemi"),    QStringLiteral("Rosa Jimenez"),
};
const QStringList kRoles{QStringLiteral("Diver"), QStringLiteral("Student"),
                         QStringLiteral("Instructor"), QStringLiteral("Divemaster")};

// Writes one A4 PDF at path; effects and pageNumbering go to the engine unchanged, and the result
// is true only when the failure handler saw no failure.
bool print(const QString& path, ReportGrid& grid, const QString& title, int effects,
           bool rosterHead, int pageNumbering = 0) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    PainterCanvas canvas(printer);
    TerminalFailures failures;
    GridPrintEngine engine(canvas);
    engine.setFailureHandler(&failures);
    // The roster heading asks for the site of a dive by its number: dive 0, which CurrDive sets
    // below, gets "Blue Hole", any other "Coral Garden".
    engine.setRosterSiteLookup([](int dive) {
        return dive == 0 ? QStringLiteral("Blue Hole") : QStringLiteral("Coral Garden");
    });
    // The settings of the program's report windows.
    engine.GridToPrint(&grid);
    engine.ReportTitle(title);
    engine.TitleFontSize(2);
    engine.AllowDialogue(false);
    engine.TitlePages(648);
    engine.SetEffects(effects);
    engine.PageNumbering(pageNumbering);
    engine.PrintCopies(1);
    engine.ShowRosterHead(rosterHead);
    engine.CurrDive(0);
    // The settings above are all made before this call, which does the printing.
    engine.PrintGridAPI();
    // The value of PrintProgress after printing is what is shown as the page count.
    std::printf("%s: %d page(s)\n", qPrintable(QDir::toNativeSeparators(path)),
                engine.PrintProgress());
    return !failures.failed;
}

// 300 people over many sheets down, in colour, with "Page: n of m" at the bottom.
bool longGrid(const QDir& out) {
    ReportGrid grid =
        reportGrid({QStringLiteral("Name"), QStringLiteral("Role"), QStringLiteral("Group"),
                    QStringLiteral("Time In"), QStringLiteral("Max Depth")},
                   300);
    for (int i = 0; i < 300; ++i) {
        const int r = i + 2;
        grid.setText(r, 0,
                     kNames.at(i % kNames.size()) + QStringLiteral(" ") + QString::number(i + 1));
        grid.setText(r, 1, kRoles.at(i % kRoles.size()));
        grid.setCellAlignment(r, 1, ReportGrid::Alignment::CenterCenter);
        // Four people to a group: i 0 to 3 are group 1, i = 299 is group 75.
        grid.setText(r, 2, QString::number(i / 4 + 1));
        grid.setText(
            r, 3, QStringLiteral("%1:%2").arg(8 + i % 3).arg(i * 7 % 60, 2, 10, QLatin1Char('0')));
        // Depths run 12 to 36 m, repeating every 25 rows.
        grid.setText(r, 4, QStringLiteral("%1 m").arg(12 + i % 25));
        colourRow(grid, r, i);
    }
    fitColumns(grid);
    // The only sample with a page numbering value, 4 + 64 + 256 = 324; the others leave it 0.
    return print(out.filePath(QStringLiteral("long-grid.pdf")), grid,
                 QStringLiteral("Roster - 12 May 2024 (AM) - Boat Dive"), 50, false, 4 + 64 + 256);
}

// Fourteen wide columns: two sheets across, and two down, numbered from the second sheet.
bool wideGrid(const QDir& out) {
    // Name plus 13 equipment columns makes 14.
    QStringList headings{QStringLiteral("Name")};
    for (int c = 1; c < 14; ++c) {
        headings << QStringLiteral("Equipment type %1").arg(c);
    }
    ReportGrid grid = reportGrid(headings, 45);
    for (int i = 0; i < 45; ++i) {
        const int r = i + 2;
        grid.setText(r, 0, kNames.at(i % kNames.size()));
        for (int c = 1; c < 14; ++c) {
            grid.setText(r, c,
                         QStringLiteral("Model %1 #%2").arg(QChar(u'A' + c)).arg(100 + i * c));
            grid.setCellAlignment(r, c, ReportGrid::Alignment::CenterCenter);
        }
        colourRow(grid, r, i);
    }
    fitColumns(grid);
    return print(out.filePath(QStringLiteral("wide-grid.pdf")), grid,
                 QStringLiteral("Equipment - 12 May 2024 (AM) - Boat Dive"), 99, false);
}

// A trip roster as the roster printout builds it: groups parted by an empty row, and the
// roster heading with the dive conditions to fill in.
bool roster(const QDir& out) {
    const QStringList headings{
        QStringLiteral("Name"),    QStringLiteral("Role"),      QStringLiteral("Group"),
        QStringLiteral("Time In"), QStringLiteral("Time Out"),  QStringLiteral("Air In"),
        QStringLiteral("Air Out"), QStringLiteral("Max Depth"), QStringLiteral("Performed Dive")};
    const int people = 14;
    const int groups = 5;
    // 14 people and 4 empty rows between 5 groups fill rows 2 to 19; 17 data rows + 3 make 20
    // rows, so the leftover last row of reportGrid is used here.
    ReportGrid grid = reportGrid(headings, people + groups - 2);
    int row = 2;
    int previousGroup = 0;
    for (int i = 0; i < people; ++i) {
        // i * 5 / 14 + 1 gives groups of 3, 3, 3, 3 and 2: i = 0..2 is group 1, i = 12 and 13 are
        // group 5.
        const int group = i * groups / people + 1;
        if (i > 0 && group != previousGroup) {
            ++row;  // an empty row before each new group
        }
        previousGroup = group;
        grid.setText(row, 0, kNames.at(i % kNames.size()));
        grid.setText(row, 1, kRoles.at(i % kRoles.size()));
        grid.setText(row, 2, QString::number(group));
        grid.setText(row, 3, QStringLiteral(":"));
        grid.setText(row, 4, QStringLiteral(":"));
        grid.setText(row, 7, QStringLiteral("m   "));
        grid.setText(row, 8, QStringLiteral("YES / NO"));
        for (int c : {1, 2, 3, 4, 8}) {
            grid.setCellAlignment(row, c, ReportGrid::Alignment::CenterCenter);
        }
        grid.setCellAlignment(row, 7, ReportGrid::Alignment::RightCenter);
        colourRow(grid, row, i);
        ++row;
    }
    fitColumns(grid);
    return print(out.filePath(QStringLiteral("roster.pdf")), grid,
                 QStringLiteral("Roster - 12 May 2024 (AM) - Boat Dive"), 50, true);
}

}  // namespace

int main(int argc, char** argv) {
    // Falls back to the offscreen platform only when there is no display and no platform chosen,
    // so the tool runs without a screen; a QT_QPA_PLATFORM already set is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes sample reports to PDF files through the grid print engine."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Folder for the PDF files."),
                                       QStringLiteral("DIR"), QStringLiteral("."));
    parser.addOption(outOption);
    parser.process(app);

    // Defaults to ".", the working folder.
    const QDir out(parser.value(outOption));
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(out.absolutePath())) {
        std::fprintf(stderr, "Cannot make the folder %s\n", qPrintable(out.absolutePath()));
        return 1;
    }
    // && stops at the first sample that fails, so the later PDFs are not written.
    const bool ok = longGrid(out) && wideGrid(out) && roster(out);
    return ok ? 0 : 1;
}
