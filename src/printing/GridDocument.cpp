/*
 * Turns a list of grid runs into one printout. The returned callable prints every run through a
 * single engine onto the canvas it is given. It holds the canvas as one document from the first
 * grid to the last, and stops early once a grid is abandoned. setUpGridRun() makes each run's
 * engine settings just before that grid is printed.
 */
#include "printing/GridDocument.h"

#include <QVariant>

#include "printing/P001.h"
#include "printing/PrintCanvas.h"

void setUpGridRun(GridPrintEngine& engine, const GridRun& run, const PrintTarget& target) {
    engine.GridToPrint(run.grid.get());
    engine.ReportTitle(run.title);
    engine.TitleFontSize(2);
    if (run.allowDialogue) {
        engine.AllowDialogue(true);
    }
    engine.TitlePages(648);
    engine.SetEffects(run.effects);
    // The dialogue is switched off after the title and effects are set, whatever the run allowed.
    engine.AllowDialogue(false);
    // A preview or a PDF file names no printer, so that the engine keeps the one it was given.
    engine.SetPrinter(target.printerName.isEmpty() ? QVariant() : QVariant(target.printerName));
    engine.PrintCopies(target.copies);
    engine.ShowProgress(true);
    engine.ShowRosterHead(run.rosterHead);
    // Only runs with a roster heading set the dive, so other runs leave the engine's previous one.
    if (run.rosterHead) {
        engine.CurrDive(run.currDive);
    }
}

Printout gridDocument(std::vector<GridRun> runs, Messages& messages,
                      std::array<QString, 4> sites) {
    // The runs and sites are moved or copied into the callable, but messages is captured by
    // reference and must outlive the printout.
    return [runs = std::move(runs), &messages, sites](PrintCanvas& canvas,
                                                       const PrintTarget& target) {
        P001 engine(canvas, messages);
        engine.setRosterSiteLookup([sites](int dive) {
            return dive >= 0 && dive < static_cast<int>(sites.size())
                       ? sites[static_cast<size_t>(dive)]
                       : QString();
        });
        canvas.holdDocument();
        for (const GridRun& run : runs) {
            setUpGridRun(engine, run, target);
            engine.PrintGridAPI();
            // The user abandoned the document: the grids after it go nowhere.
            if (engine.PrintAbandoned()) {
                break;
            }
        }
        canvas.releaseDocument();
    };
}
