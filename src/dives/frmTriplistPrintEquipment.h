#pragma once

#include <QWidget>
#include <vector>

#include "dives/PrintoutGrids.h"
#include "printing/GridDocument.h"
#include "printing/ReportGrid.h"

class Messages;
class Workspace;

// The trip's equipment list (who takes which rented item of each shown type, and how many
// tanks), followed on request by the mixed-gas sheet for filling and checking the mixes. Never
// shown: it asks about the gas sheet, reads what it prints in one go, and prints both as one
// document (or shows their preview).
class frmTriplistPrintEquipment : public QWidget {
    Q_OBJECT
public:
    explicit frmTriplistPrintEquipment(Workspace& workspace, QWidget* parent = nullptr);

    // Reads the entries, shown types and allocations (and the mixes when the gas sheet is
    // wanted) and fills MSFlexGrid1 and the gas sheet's grid; false (the user told) when the
    // database failed.
    bool fillGrids(const TripPrint& trip, bool withGasSheet);
    const ReportGrid& grid() const { return MSFlexGrid1; }
    const ReportGrid& gasGrid() const { return gasSheet_; }

    // Asks whether the gas sheet follows when the trip has mixes, then for the printer, and
    // prints; false when nothing was printed.
    bool printEquipment(const TripPrint& trip);

    // The equipment list, then the gas sheet when it was filled.
    std::vector<GridRun> runs(const TripPrint& trip) const;
    Printout printout(const TripPrint& trip, Messages& messages) const;

private:
    Workspace& workspace_;
    ReportGrid MSFlexGrid1;
    ReportGrid gasSheet_;
    bool withGasSheet_ = false;
};
