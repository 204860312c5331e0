// How fast the grid print engine paginates and renders a long report, and how much memory it
// takes: a 10,000-row, 5-column roster-like grid printed to a PDF file.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include "printing/GridPrintEngine.h"
#include "printing/PainterCanvas.h"
#include "printing/ReportGrid.h"

namespace {

// The number of data rows in the printed grid.
constexpr int kRows = 10000;

ReportGrid longGrid() {
    const QStringList names{QStringLiteral("Anna Lindqvist"), QStringLiteral("Marco Bellini"),
                            QStringLiteral("Sione Taufa"),    QStringLiteral("Priya Raman"),
                            QStringLiteral("Keiko Tanaka"),   QStringLiteral("Fatima Haddad")};
    const QStringList roles{QStringLiteral("Diver"), QStringLiteral("Student"),
                            QStringLiteral("Instructor")};
    // Has kRows + 3 rows. Row 0 holds the headings and row 1 is left empty. Data fills rows 2 to
    // kRows + 1, and the last row stays empty.
    ReportGrid grid(kRows + 3, 5, 1, 0);
    grid.setFontName(QStringLiteral("Arial"));
    grid.setFontSize(8.25);
    const QStringList headings{QStringLiteral("Name"), QStringLiteral("Role"),
                               QStringLiteral("Group"), QStringLiteral("Time In"),
                               QStringLiteral("Max Depth")};
    const double widths[] = {2400, 1300, 800, 900, 1200};
    for (int c = 0; c < 5; ++c) {
        grid.setText(0, c, headings.at(c));
        grid.setColWidth(c, widths[c]);
        grid.setCellAlignment(0, c, ReportGrid::Alignment::CenterCenter);
    }
    for (int i = 0; i < kRows; ++i) {
        const int r = i + 2;
        grid.setRowHeight(r, 400);
        // For i = 61 the row reads "Marco Bellini 61" (61 % 6 = 1), "Student" (61 % 3 = 1), group
        // 16 (61 / 4 + 1), "09:01" and "11 m" (10 + 61 % 30).
        grid.setText(r, 0, names.at(i % names.size()) + QStringLiteral(" ") + QString::number(i));
        grid.setText(r, 1, roles.at(i % roles.size()));
        grid.setText(r, 2, QString::number(i / 4 + 1));
        grid.setText(r, 3, QStringLiteral("09:%1").arg(i % 60, 2, 10, QLatin1Char('0')));
        grid.setText(r, 4, QStringLiteral("%1 m").arg(10 + i % 30));
        for (int c = 0; c < 5; ++c) {
            // Even and odd rows alternate between two background colours, so a run with colours
            // shows banding on every page.
            grid.setCellBackColour(r, c,
                                   i % 2 == 0 ? QColor(255, 255, 210) : QColor(210, 255, 210));
        }
    }
    return grid;
}

// The setup both benchmarks share. Only effects differs between runs.
void setUp(GridPrintEngine& engine, ReportGrid& grid, int effects) {
    engine.GridToPrint(&grid);
    engine.ReportTitle(QStringLiteral("Roster - 12 May 2024 (AM) - Boat Dive"));
    engine.TitleFontSize(2);
    engine.TitlePages(648);
    engine.SetEffects(effects);
}

// ru_maxrss is the peak resident size of the whole process so far. It never falls, so a later
// benchmark reports at least the peak of an earlier one.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

// Pagination alone: fonts, measures, headings and bands.
void BM_Paginate(benchmark::State& state) {
    ReportGrid grid = longGrid();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("count.pdf")));
    PainterCanvas canvas(printer);
    GridPrintEngine engine(canvas);
    setUp(engine, grid, 50);
    int pages = 0;
    for (auto _ : state) {
        engine.CountGridPages();
        pages = engine.RequestPagesHigh() * engine.RequestPagesWide();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Paginate)->Unit(benchmark::kMillisecond);

// The whole print run into a PDF file, as a report window starts it.
void BM_PrintToPdf(benchmark::State& state) {
    ReportGrid grid = longGrid();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    int pages = 0;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        PainterCanvas canvas(printer);
        GridPrintEngine engine(canvas);
        setUp(engine, grid, static_cast<int>(state.range(0)));
        engine.PrintGridAPI();
        pages = engine.PrintProgress();
        if (!engine.PrintComplete() || pages == 0) {
            state.SkipWithError("the print did not complete");
            break;
        }
    }
    state.counters["pages"] = pages;
    // kIsRate divides by the elapsed time of all iterations. The page count is therefore
    // multiplied by the number of iterations.
    state.counters["pages_per_second"] = benchmark::Counter(
        static_cast<double>(pages) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = peakMegabytes();
}
// 99: plain, 50: in the grid's colours.
BENCHMARK(BM_PrintToPdf)->Arg(99)->Arg(50)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used only when none is set, so a run can still pick a real
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown arguments left after Qt and the benchmark library have taken theirs end the program
    // with exit status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
