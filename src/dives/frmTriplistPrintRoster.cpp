/*
 * Prints a trip's roster as one sheet per dive. fillGrid reads the roster entries under a busy
 * cursor and builds MSFlexGrid1 in the unit system the settings choose. runs repeats that one grid
 * under the roster heading for each dive, and printout hands the runs and the trip's sites to
 * gridDocument. printRoster ties these steps together behind PrintoutRunner, and fillGrid must
 * succeed before the others print anything for the trip.
 */
#include "dives/frmTriplistPrintRoster.h"

#include <algorithm>

#include "dives/RosterStore.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/Services.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "store/Settings.h"

frmTriplistPrintRoster::frmTriplistPrintRoster(Workspace& workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("frmTriplistPrintRoster"));
    setAttribute(Qt::WA_DontShowOnScreen);
}

bool frmTriplistPrintRoster::fillGrid(const TripPrint& trip) {
    std::vector<RosterEntry> entries;
    if (!attempt(workspace_.services().messages, parentWidget(),
                 QStringLiteral("The trip roster could not be printed."), [&] {
                     BusyCursor busy;
                     Db db = workspace_.database().open();
                     entries = RosterStore(db).entries(trip.diveId);
                 })) {
        return false;
    }
    QFont bold = font();
    bold.setBold(true);
    // The last argument turns pixels into twips at 1440 per inch, which is 15 at 96 dpi. The max
    // guards against a zero resolution.
    MSFlexGrid1 = PrintoutGrids::roster(entries, workspace_.settings().isImperial(), bold,
                                        1440.0 / std::max(1, logicalDpiX()));
    return true;
}

std::vector<GridRun> frmTriplistPrintRoster::runs(const TripPrint& trip) const {
    // One grid serves every dive: only the heading differs.
    auto grid = std::make_shared<ReportGrid>(MSFlexGrid1);
    std::vector<GridRun> result;
    // Between one and four sheets are printed: a trip with 0 dives still gets one sheet, and a
    // trip with 6 gets four.
    const int dives = std::clamp(trip.dives, 1, 4);
    for (int dive = 0; dive < dives; ++dive) {
        // currDive counts from 0 and tells the run which dive's heading to print, while
        // allowDialogue and rosterHead are the same for every sheet.
        result.push_back({.grid = grid,
                          .title = QStringLiteral("Roster - ") + trip.titleTail(),
                          .effects = trip.effects(),
                          .allowDialogue = true,
                          .rosterHead = true,
                          .currDive = dive});
    }
    return result;
}

Printout frmTriplistPrintRoster::printout(const TripPrint& trip, Messages& messages) const {
    return gridDocument(runs(trip), messages, trip.sites);
}

bool frmTriplistPrintRoster::printRoster(const TripPrint& trip) {
    if (!fillGrid(trip)) {
        return false;
    }
    Services& services = workspace_.services();
    return PrintoutRunner(services.printers, services.files, services.messages)
        .run(parentWidget(), QStringLiteral("The trip roster could not be printed."),
             printout(trip, services.messages));
}
