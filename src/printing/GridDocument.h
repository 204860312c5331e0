#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "printing/PrintoutRunner.h"
#include "printing/ReportGrid.h"

class GridPrintEngine;
class Messages;

// One grid of a printed document with the engine settings its report makes for it.
struct GridRun {
    std::shared_ptr<ReportGrid> grid;
    QString title;
    // 50: the grid's own background colours; 99: plain, black on white.
    int effects = 99;
    // Whether the report lets the engine's dialogue be on before switching it off again.
    bool allowDialogue = false;
    // The roster heading of dive `currDive` (0 for the first dive).
    bool rosterHead = false;
    int currDive = 0;
};

// A printout of one or more grids as one document: each grid after the first starts a new
// sheet with its own title and page numbers, so that paper, a preview and a PDF file hold them
// all. `sites` names the dive sites of the roster heading (dive 0 to 3). When the printer fails
// and the user abandons a grid, the grids after it are not printed.
Printout gridDocument(std::vector<GridRun> runs, Messages& messages,
                      std::array<QString, 4> sites = {});

// Makes the engine settings of one grid in the order the reports make them.
void setUpGridRun(GridPrintEngine& engine, const GridRun& run, const PrintTarget& target);
