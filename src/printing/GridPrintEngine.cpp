/*
 * Prints a ReportGrid through the canvas: the property setters collect settings, and PrintGridAPI
 * checks the printer, builds a fresh PrintJob, prepares it, prints its pages and then restores
 * what it changed. Preparing saves the canvas fonts and grid selection, sets the grid's plain
 * font, applies printer, margin and option settings, measures columns and rows, and paginates them
 * into bands. The shared job_ carries each step's results to the next, so that order is fixed:
 * margins before measures, measures before pagination. CountGridPages runs only the preparing
 * steps and reports the sheet counts. A PrintAborted escaping a step throws the document away.
 */
#include "printing/GridPrintEngine.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <algorithm>
#include <stdexcept>

#include "printing/GridPageRenderer.h"
#include "printing/PrintCanvas.h"
#include "printing/PrintFailureHandler.h"
#include "printing/PrintProgressDisplay.h"
#include "printing/PrintStepGuard.h"
#include "printing/PrinterSelection.h"
#include "printing/ReportGrid.h"

namespace {

// A column or row of 2 screen pixels or less is hidden in the grid and takes no paper.
constexpr double kHiddenSize = 30;
// Every printed column gets 1 mm of air.
constexpr double kColumnSpace = 56.7;

// The hourglass for the length of a run, where there is a pointer at all.
class BusyPointer {
public:
    // The cursor is touched only under a QGuiApplication, and the destructor restores only what
    // the constructor set, so the override stays paired; copying is deleted so that restore runs
    // once.
    BusyPointer() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (on_) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
    }
    ~BusyPointer() {
        if (on_) {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool on_;
};

}  // namespace

GridPrintEngine::GridPrintEngine(PrintCanvas& canvas) : canvas_(canvas) {}

GridPrintEngine::~GridPrintEngine() = default;

void GridPrintEngine::setRosterSiteLookup(std::function<QString(int)> lookup) {
    rosterSites_ = std::move(lookup);
}

QString GridPrintEngine::RosterSiteName() const {
    // Without a lookup the site name is empty text; currDive_ is passed on unchecked.
    return rosterSites_ ? rosterSites_(currDive_) : QString();
}

void GridPrintEngine::TitleFontSize(double factor) {
    // A factor below 1, such as 0.8, is ignored and the earlier size stays.
    if (factor >= 1) {
        titleFontSize_ = factor;
    }
}

void GridPrintEngine::RequestPagesWide(int pages) {
    requestPagesWide_ = std::max(0, pages);
}

void GridPrintEngine::RequestPagesHigh(int pages) {
    requestPagesHigh_ = std::max(0, pages);
}

void GridPrintEngine::SetPages(bool on) {
    // Stays false unless both requests are already positive, so the requests must be set before
    // this call.
    setPages_ = on && requestPagesWide_ > 0 && requestPagesHigh_ > 0;
}

void GridPrintEngine::PrintGrid(ReportGrid* flexgrid, int numCopies, const QString& printTitle,
                                int defSettings) {
    GridToPrint(flexgrid);
    PrintCopies(numCopies);
    ReportTitle(printTitle);
    // The dialogue, title, effect and numbering options all come from the bits of one number,
    // decoded before the print starts.
    const QuickPrintSettings settings = QuickPrintSettings::decode(defSettings);
    AllowDialogue(settings.allowDialogue);
    TitlePages(settings.titlePages);
    SetEffects(settings.setEffects);
    PageNumbering(settings.pageNumbering);
    PrintGridAPI();
}

bool GridPrintEngine::printerUsable() {
    const std::optional<PrinterFault> fault = canvas_.prepare();
    if (!fault) {
        return true;
    }
    // With no handler the fault is dropped and the run just ends.
    if (failures_ != nullptr) {
        failures_->printerProblem(
            PrintFailureHandler::printerProblemText(fault->code, fault->message));
    }
    return false;
}

void GridPrintEngine::PrintGridAPI() {
    // Flags and the whole job are reset on every run, so no measures or bands carry over from a
    // previous print or count.
    printComplete_ = false;
    cancelled_ = false;
    abandoned_ = false;
    job_ = PrintJob{};
    if (!printerUsable()) {
        return;
    }
    // A document held open by an earlier run goes on: its first sheet here is a new page.
    job_.documentStarted = canvas_.heldDocumentOpen();
    // Made only after the printer check, so a printer that fails shows no hourglass; all three
    // live until the end of the run, past restore.
    BusyPointer busy;
    PrintStepGuard guard(failures_);
    GridPageRenderer renderer(job_, canvas_, guard);
    try {
        if (prepare(guard, renderer, "Sub:PrintGrid")) {
            printPages(guard, renderer);
        }
    } catch (const PrintAborted&) {
        abandonDocument();
        abandoned_ = true;
    }
    // A cancel through CancelPrint also counts as abandoned, even when no exception reached this
    // level.
    abandoned_ = abandoned_ || cancelled_;
    // Runs after success, failure or abort alike; printComplete_ is set even when the run was
    // abandoned.
    restore();
    printComplete_ = true;
}

void GridPrintEngine::CountGridPages() {
    cancelled_ = false;
    job_ = PrintJob{};
    // Zeroed first, so a count that fails or does not fit reports 0 by 0.
    requestPagesWide_ = 0;
    requestPagesHigh_ = 0;
    if (!printerUsable()) {
        return;
    }
    BusyPointer busy;
    PrintStepGuard guard(failures_);
    GridPageRenderer renderer(job_, canvas_, guard);
    bool fits = false;
    try {
        fits = prepare(guard, renderer, "Sub:CountGridPages");
    } catch (const PrintAborted&) {
        fits = false;
    }
    restore();
    if (fits) {
        requestPagesWide_ = job_.sheetsAcross();
        requestPagesHigh_ = job_.sheetsDown();
    }
}

void GridPrintEngine::CancelPrint() {
    cancelled_ = true;
    abandonDocument();
}

void GridPrintEngine::abandonDocument() {
    // The flag is cleared before the canvas is called, so a second call, for example CancelPrint
    // followed by an abort, does nothing.
    if (!job_.documentStarted) {
        return;
    }
    job_.documentStarted = false;
    canvas_.setHeldDocumentOpen(false);
    try {
        canvas_.abandonDocument();
    } catch (...) {
        // The document is being thrown away; a printer that objects changes nothing.
    }
}

bool GridPrintEngine::prepare(PrintStepGuard& guard, GridPageRenderer& renderer,
                              const char* where) {
    guard.run(where, [&] {
        if (grid_ == nullptr) {
            throw std::runtime_error("There is no grid to print.");
        }
    });
    // The grid is checked again after the guarded step, so the run stops here whenever that step
    // returns.
    if (grid_ == nullptr) {
        return false;
    }
    // Saved before anything is changed, and marked valid, so restore puts back only what a run
    // really took.
    saved_.valid = true;
    saved_.fontName = canvas_.fontName();
    saved_.fontSize = canvas_.fontSize();
    saved_.fontBold = canvas_.fontBold();
    saved_.row = grid_->row();
    saved_.col = grid_->col();
    saved_.rowSel = grid_->rowSel();
    saved_.colSel = grid_->colSel();
    job_.grid = grid_;

    guard.run(where, [&] {
        canvas_.setFontName(grid_->fontName());
        canvas_.setFontSize(grid_->fontSize());
        // The cells print in the grid's plain face; only the title and cell fonts change it.
        canvas_.setFontBold(false);
        canvas_.setFontItalic(false);
        canvas_.setFontUnderline(false);
        canvas_.setLineWidth(1);
    });
    // Order matters: applySettings fixes the page and margins, RowHeightSet the column widths and
    // row heights, and CountPages needs both.
    guard.run(where, [&] { applySettings(); });
    guard.run("Sub:RowHeightSet", [&] { RowHeightSet(); });
    bool fits = false;
    guard.run("Sub:CountPages", [&] { fits = CountPages(guard, renderer); });
    return fits;
}

double GridPrintEngine::marginUnitTwips() const {
    // 5 gives inches (1440 twips) and 6 gives millimetres (56.7 twips); any other code follows the
    // system, with inches only for the US system. For example, a margin of 0.5 in inches is 720
    // twips.
    switch (marginUnits_) {
        case 5:
            return 1440;
        case 6:
            return 56.7;
        default:
            return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? 1440 : 56.7;
    }
}

void GridPrintEngine::applySettings() {
    try {
        if (const std::optional<int> chosen =
                PrinterSelection::find(printerChoice_, canvas_.installedPrinters())) {
            canvas_.selectPrinter(*chosen);
        }
    } catch (const std::exception&) {
        // Without word from the system about its printers the current one prints.
    }
    if (orientation_ == 1 || orientation_ == 2) {
        canvas_.setOrientation(orientation_ == 2 ? PageOrientation::Landscape
                                                 : PageOrientation::Portrait);
    }
    job_.page = canvas_.metrics();
    const PageMetrics& page = job_.page;
    // With all four margins at 0 the printer's unprintable offsets are used; otherwise each margin
    // is at least its offset, so 5 mm (283.5 twips) against an offset of 360 gives 360.
    if (topMargin_ == 0 && bottomMargin_ == 0 && leftMargin_ == 0 && rightMargin_ == 0) {
        job_.marginTop = page.offsetTop;
        job_.marginBottom = page.offsetBottom();
        job_.marginLeft = page.offsetLeft;
        job_.marginRight = page.offsetRight();
    } else {
        const double unit = marginUnitTwips();
        job_.marginTop = std::max<double>(topMargin_ * unit, page.offsetTop);
        job_.marginBottom = std::max<double>(bottomMargin_ * unit, page.offsetBottom());
        job_.marginLeft = std::max<double>(leftMargin_ * unit, page.offsetLeft);
        job_.marginRight = std::max<double>(rightMargin_ * unit, page.offsetRight());
    }

    // A flag set of 0 means the defaults.
    job_.titleOptions =
        TitleOptions::decode(titlePages_ != 0 ? titlePages_ : TitleOptions::kDefault);
    job_.effects = EffectOptions::decode(setEffects_ != 0 ? setEffects_ : EffectOptions::kDefault);
    job_.numbers = PageNumberOptions::decode(pageNumbering_ != 0 ? pageNumbering_
                                                                 : PageNumberOptions::kDefault);
    job_.repeatHeadings = job_.titleOptions.repeatColumnHeadings && grid_->fixedRows() > 0;
    job_.repeatCaptions = job_.titleOptions.repeatRowCaptions && grid_->fixedCols() > 0;
    // copies_ is kept at 1 or more.
    if (copies_ < 1) {
        copies_ = 1;
    }
    job_.title = title_;
    job_.titleFactor = titleFontSize_;
    job_.rosterHeading = showRosterHead_;
    job_.rosterSiteName = showRosterHead_ ? RosterSiteName() : QString();
    job_.fontName = grid_->fontName();
    job_.fontSize = grid_->fontSize();
}

void GridPrintEngine::RowHeightSet() {
    const ReportGrid& grid = *grid_;
    job_.colWidths.assign(grid.cols(), 0);
    job_.totalWidth = 0;
    job_.widestColumn = 0;
    for (int c = 0; c < grid.cols(); ++c) {
        const double width = grid.colWidth(c);
        // A width of 30 twips or less prints as 0; any other width gets the column space added, so
        // 1000 becomes 1056.7. The largest value feeds the fit check in CountPages.
        job_.colWidths[c] = width <= kHiddenSize ? 0 : width + kColumnSpace;
        job_.totalWidth += job_.colWidths[c];
        job_.widestColumn = std::max(job_.widestColumn, job_.colWidths[c]);
    }
    job_.rowHeights.assign(grid.rows(), 0);
    job_.totalHeight = 0;
    job_.tallestRow = 0;
    for (int r = 0; r < grid.rows(); ++r) {
        const double height = grid.rowHeight(r);
        job_.rowHeights[r] = height <= kHiddenSize ? 0 : height;
        job_.totalHeight += job_.rowHeights[r];
        job_.tallestRow = std::max(job_.tallestRow, job_.rowHeights[r]);
    }
}

bool GridPrintEngine::CountPages(PrintStepGuard& guard, GridPageRenderer& renderer) {
    HeadingGeometry& h = job_.heading;
    const bool numbersAtBottom = job_.numbers.on() && !job_.numbers.atTop();
    // The height of "P" plus 1 mm, or 0 without numbering; it must be set before ReadHeadings
    // reads it.
    h.numberSpace = job_.numbers.on() ? canvas_.textHeight(QStringLiteral("P")) + 56.7 : 0;
    guard.run("Function:ReadHeadings", [&] { renderer.ReadHeadings(); });

    const PageMetrics& page = job_.page;
    job_.availableWidth = page.printableWidth - (job_.marginLeft + job_.marginRight);
    job_.availableHeight = page.printableHeight - (job_.marginTop + job_.marginBottom) -
                           (numbersAtBottom ? h.numberSpace : 0);
    const double aw = job_.availableWidth;
    const double ah = job_.availableHeight;

    job_.captionWidth = 0;
    if (job_.repeatCaptions) {
        // The fixed columns repeated on every sheet across; the size check keeps the index inside
        // colWidths.
        for (int c = 0; c < grid_->fixedCols() && c < static_cast<int>(job_.colWidths.size());
             ++c) {
            job_.captionWidth += job_.colWidths[c];
        }
    }

    // The body also has to end above the sheet's bottom edge (and its page number): the gap
    // under the heading is not part of the heading heights, and with narrow unprintable
    // borders it would push the last rows off the sheet.
    const double bottom =
        page.printableHeight - job_.shiftBottom() - (numbersAtBottom ? h.numberSpace : 0);
    // The room on later sheets is the smaller of the height left under the repeated headings and
    // the space from the band-2 body top down to the bottom edge.
    const auto laterRoom = [&] { return std::min(ah - h.h2, bottom - renderer.bodyTop(2)); };

    // Headings repeated on a sheet with no room left under them would stop the sheets from
    // advancing; that print goes without them.
    if (job_.repeatHeadings && (h.h2 > ah || laterRoom() < job_.tallestRow)) {
        job_.repeatHeadings = false;
        h.hr = 0;
        h.h2 = h.ht;
    }

    // A single row or column larger than the sheet cannot be split, so nothing is paginated and
    // the count reports 0.
    if (job_.tallestRow > ah || job_.widestColumn > aw) {
        return false;
    }
    const double firstRoom = std::min(ah - h.h1, bottom - renderer.bodyTop(1));
    job_.colBands = Pagination::columnBands(job_.colWidths, aw, job_.captionWidth);
    job_.rowBands = Pagination::rowBands(job_.rowHeights, firstRoom, laterRoom());
    // Recorded for RequestSectionsWide and RequestSectionsHigh.
    requestSectionsWide_ = job_.sheetsAcross();
    requestSectionsHigh_ = job_.sheetsDown();
    return true;
}

void GridPrintEngine::printPages(PrintStepGuard& guard, GridPageRenderer& renderer) {
    canvas_.setCopies(copies_);
    canvas_.setTransparentText(true);
    guard.run("Sub:PrintGrid", [&] { renderer.ReadColumnAlignments(); });
    // Redraw is switched back on in restore.
    grid_->setRedraw(false);

    const int total = job_.pages();
    if (showProgress_ && progress_ != nullptr) {
        progress_->showProgress(total);
        progressShown_ = true;
    }
    // Each page maps to a row band and a column band. Rows of zero height are skipped without
    // moving y, and a cancel stops both loops.
    for (int p = 1; p <= total && !cancelled_; ++p) {
        renderer.StartNewPage(p);
        if (progressShown_) {
            progress_->setProgress(p, QStringLiteral("Printing Page ") + QString::number(p) +
                                          QStringLiteral(" of ") + QString::number(total));
        }
        const Pagination::Sheet sheet = Pagination::sheetOfPage(p, job_.sheetsAcross());
        const Band& rows = job_.rowBands[sheet.rowBand - 1];
        double y = renderer.printY();
        for (int r = rows.first; r <= rows.last && !cancelled_; ++r) {
            if (job_.rowHeights[r] > 0) {
                renderer.PrintRowOnPage(r, sheet.colBand, y);
                y += job_.rowHeights[r];
            }
        }
    }
    // After a full run, a canvas that holds its document keeps it open for the next run, whose
    // first sheet then starts a new page; otherwise the document ends here.
    if (!cancelled_ && job_.documentStarted) {
        if (canvas_.documentHeld()) {
            canvas_.setHeldDocumentOpen(true);
        } else {
            guard.run("Sub:PrintGrid", [&] { canvas_.endDocument(); });
        }
        job_.documentStarted = false;
    }
}

void GridPrintEngine::restore() {
    // Nothing is put back unless prepare got as far as saving, and the saved values are cleared
    // after use.
    if (saved_.valid && grid_ != nullptr) {
        grid_->setSelection(saved_.row, saved_.col, saved_.rowSel, saved_.colSel);
        grid_->setRedraw(true);
        canvas_.setFontName(saved_.fontName);
        canvas_.setFontSize(saved_.fontSize);
        canvas_.setFontBold(saved_.fontBold);
    }
    saved_ = Saved{};
    if (progressShown_ && progress_ != nullptr) {
        progress_->hideProgress();
    }
    progressShown_ = false;
}
