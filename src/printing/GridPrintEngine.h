#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "printing/PrintJob.h"

class GridPageRenderer;
class PrintCanvas;
class PrintFailureHandler;
class PrintProgressDisplay;
class PrintStepGuard;
class ReportGrid;

// Prints a filled report grid on the canvas's printer: spreads it over sheets across and down,
// prints the title, the roster heading and page numbers, and repeats the column headings.
// One engine serves one print; it keeps no settings between prints.
//
// The members carry the names the report windows know them by: a property is a pair of a
// setter taking the value and a getter taking nothing (`engine.ReportTitle("Roster")`).
// Failures and progress go to the handler and display given, so the engine shows nothing
// itself.
class GridPrintEngine {
public:
    explicit GridPrintEngine(PrintCanvas& canvas);
    ~GridPrintEngine();
    GridPrintEngine(const GridPrintEngine&) = delete;
    GridPrintEngine& operator=(const GridPrintEngine&) = delete;

    void setFailureHandler(PrintFailureHandler* handler) { failures_ = handler; }
    void setProgressDisplay(PrintProgressDisplay* display) { progress_ = display; }
    // Names the dive site of a dive (0 to 3) for the roster heading; the roster window knows.
    void setRosterSiteLookup(std::function<QString(int dive)> lookup);
    QString RosterSiteName() const;

    // What the report windows set before a print, in the order they set it. The grid must
    // outlive the print.
    void GridToPrint(ReportGrid* grid) { grid_ = grid; }
    ReportGrid* GridToPrint() const { return grid_; }
    void ReportTitle(const QString& title) { title_ = title; }
    QString ReportTitle() const { return title_; }
    // The title's font size as a multiple of the grid's; kept only when 1 or more.
    void TitleFontSize(double factor);
    double TitleFontSize() const { return titleFontSize_; }
    // With false the engine prints at once. This engine has no settings dialogue; it always
    // prints at once.
    void AllowDialogue(bool on) { allowDialogue_ = on; }
    bool AllowDialogue() const { return allowDialogue_; }
    void TitlePages(int flags) { titlePages_ = flags; }
    int TitlePages() const { return titlePages_; }
    void SetEffects(int flags) { setEffects_ = flags; }
    int SetEffects() const { return setEffects_; }
    // A printer position (a number) or a device name or port (a text).
    void SetPrinter(const QVariant& choice) { printerChoice_ = choice; }
    QVariant SetPrinter() const { return printerChoice_; }
    void PrintCopies(int copies) { copies_ = copies < 2 ? 1 : copies; }
    int PrintCopies() const { return copies_; }
    void ShowProgress(bool on) { showProgress_ = on; }
    bool ShowProgress() const { return showProgress_; }
    void ShowRosterHead(bool on) { showRosterHead_ = on; }
    bool ShowRosterHead() const { return showRosterHead_; }
    void CurrDive(int dive) { currDive_ = dive; }
    int CurrDive() const { return currDive_; }

    // Prints the grid with the settings made.
    void PrintGridAPI();

    // Sets the grid, copies and title, takes the title, presentation and dialogue options from
    // the bits of `defSettings`, and prints.
    void PrintGrid(ReportGrid* flexgrid, int numCopies, const QString& printTitle, int defSettings);
    // Paginates as a print would, without printing; the sheets down and across are then in
    // RequestPagesHigh and RequestPagesWide (both 0 for a grid that does not fit the paper).
    void CountGridPages();
    // Abandons the document being printed; the run stops after the current step.
    void CancelPrint();

    void PageNumbering(int flags) { pageNumbering_ = flags; }
    int PageNumbering() const { return pageNumbering_; }
    void MergeRule(int rule) { mergeRule_ = rule; }
    int MergeRule() const { return mergeRule_; }
    void SelectionPrintRule(int rule) { selectionPrintRule_ = rule; }
    int SelectionPrintRule() const { return selectionPrintRule_; }
    void MultiColumnPrint(int value) { multiColumnPrint_ = value; }
    int MultiColumnPrint() const { return multiColumnPrint_; }
    // 5 = inches, 6 = millimetres; 0 = as the system measures.
    void MarginUnits(int units) { marginUnits_ = units; }
    int MarginUnits() const { return marginUnits_; }
    // 1 = portrait, 2 = landscape; 0 leaves the printer's.
    void PrinterOrientation(int orientation) { orientation_ = orientation; }
    int PrinterOrientation() const { return orientation_; }
    void TopMargin(float margin) { topMargin_ = margin; }
    float TopMargin() const { return topMargin_; }
    void BottomMargin(float margin) { bottomMargin_ = margin; }
    float BottomMargin() const { return bottomMargin_; }
    void LeftMargin(float margin) { leftMargin_ = margin; }
    float LeftMargin() const { return leftMargin_; }
    void RightMargin(float margin) { rightMargin_ = margin; }
    float RightMargin() const { return rightMargin_; }
    void RequestPagesWide(int pages);
    int RequestPagesWide() const { return requestPagesWide_; }
    void RequestPagesHigh(int pages);
    int RequestPagesHigh() const { return requestPagesHigh_; }
    void SetPages(bool on);
    bool SetPages() const { return setPages_; }

    // The state of the last run.
    void PrintComplete(bool on) { printComplete_ = on; }
    bool PrintComplete() const { return printComplete_; }
    int PrintProgress() const { return job_.pagesStarted; }
    int RequestSectionsWide() const { return requestSectionsWide_; }
    int RequestSectionsHigh() const { return requestSectionsHigh_; }
    // Whether the last run was abandoned (the user chose Abort, or CancelPrint), its document
    // thrown away.
    bool PrintAbandoned() const { return abandoned_; }

    // The measures and bands of the last run or count.
    const PrintJob& lastJob() const { return job_; }

private:
    // Runs the preparing steps of a print (fonts, settings, measures, pages). False when
    // nothing is to be printed.
    bool prepare(PrintStepGuard& guard, GridPageRenderer& renderer, const char* where);
    void applySettings();
    void RowHeightSet();
    bool CountPages(PrintStepGuard& guard, GridPageRenderer& renderer);
    void printPages(PrintStepGuard& guard, GridPageRenderer& renderer);
    void abandonDocument();
    void restore();
    bool printerUsable();
    double marginUnitTwips() const;

    PrintCanvas& canvas_;
    PrintFailureHandler* failures_ = nullptr;
    PrintProgressDisplay* progress_ = nullptr;
    std::function<QString(int)> rosterSites_;

    ReportGrid* grid_ = nullptr;
    QString title_;
    double titleFontSize_ = 1;
    bool allowDialogue_ = false;
    int titlePages_ = 0;
    int setEffects_ = 0;
    int pageNumbering_ = 0;
    QVariant printerChoice_;
    int copies_ = 1;
    bool showProgress_ = false;
    bool showRosterHead_ = false;
    int currDive_ = 0;
    int mergeRule_ = 0;
    int selectionPrintRule_ = 0;
    int multiColumnPrint_ = 0;
    int marginUnits_ = 0;
    int orientation_ = 0;
    float topMargin_ = 0;
    float bottomMargin_ = 0;
    float leftMargin_ = 0;
    float rightMargin_ = 0;
    int requestPagesWide_ = 0;
    int requestPagesHigh_ = 0;
    bool setPages_ = false;
    bool printComplete_ = false;
    int requestSectionsWide_ = 0;
    int requestSectionsHigh_ = 0;
    bool cancelled_ = false;
    bool abandoned_ = false;
    bool progressShown_ = false;

    // What a run changes on the printer and the grid, to be put back at its end.
    struct Saved {
        bool valid = false;
        QString fontName;
        double fontSize = 0;
        bool fontBold = false;
        int row = 0;
        int col = 0;
        int rowSel = 0;
        int colSel = 0;
    };
    Saved saved_;
    PrintJob job_;
};
