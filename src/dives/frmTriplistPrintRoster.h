#pragma once

#include <QWidget>
#include <vector>

#include "dives/PrintoutGrids.h"
#include "printing/GridDocument.h"
#include "printing/ReportGrid.h"

class Messages;
class Workspace;

// The trip roster as the boat crew fills it in: one sheet per dive of the trip, each with the
// roster heading naming that dive's site. Never shown: it reads the roster once, builds the
// grid once and prints it for every dive (or shows the preview), and is gone again.
class frmTriplistPrintRoster : public QWidget {
    Q_OBJECT
public:
    explicit frmTriplistPrintRoster(Workspace& workspace, QWidget* parent = nullptr);

    // Reads the trip's entries and fills MSFlexGrid1; false (the user told) when the database
    // failed.
    bool fillGrid(const TripPrint& trip);
    const ReportGrid& grid() const { return MSFlexGrid1; }

    // Asks for the printer and prints the roster for every dive of the trip; false when
    // nothing was printed (the database failed or the user cancelled).
    bool printRoster(const TripPrint& trip);

    // The filled grid once per dive, dive 0 first.
    std::vector<GridRun> runs(const TripPrint& trip) const;
    Printout printout(const TripPrint& trip, Messages& messages) const;

private:
    Workspace& workspace_;
    ReportGrid MSFlexGrid1;
};
