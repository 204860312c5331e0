/*
 * Builds and prints a trip's equipment list and, when the user wants it, a mixed-gas sheet.
 * printEquipment asks about the gas sheet and then calls fillGrids, which reads everything through
 * one database connection and turns it into report grids held in this object. runs and printout
 * wrap those held grids as one document for PrintoutRunner, so they show the trip only after
 * fillGrids has succeeded. The widget is kept off screen and only lends its font and screen
 * resolution to the grids.
 */
#include "dives/frmTriplistPrintEquipment.h"

#include "dives/AllocationStore.h"
#include "dives/GasMixStore.h"
#include "dives/RosterStore.h"
#include "equipment/EquipmentStore.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "shell/Workspace.h"
#include "store/Db.h"

namespace {

// One message serves both the database attempt and the print run, so either failure reads the same
// to the user.
const QString kFailure = QStringLiteral("The equipment list could not be printed.");

}  // namespace

frmTriplistPrintEquipment::frmTriplistPrintEquipment(Workspace& workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("frmTriplistPrintEquipment"));
    // Although it never appears, the widget still supplies font() and logicalDpiX() for building
    // the grids.
    setAttribute(Qt::WA_DontShowOnScreen);
}

bool frmTriplistPrintEquipment::fillGrids(const TripPrint& trip, bool withGasSheet) {
    std::vector<RosterEntry> entries;
    std::vector<EquipmentType> types;
    std::vector<TripAllocation> allocations;
    std::vector<TripGasMix> mixes;
    // All reads happen in one attempt. A failure anywhere returns false and leaves the held grids
    // and withGasSheet_ as they were.
    if (!attempt(workspace_.services().messages, parentWidget(), kFailure, [&] {
            BusyCursor busy;
            Db db = workspace_.database().open();
            entries = RosterStore(db).entries(trip.diveId);
            types = EquipmentStore(db).printedTypes();
            allocations = AllocationStore(db).tripAllocations(trip.diveId);
            if (withGasSheet) {
                mixes = GasMixStore(db).tripMixes(trip.diveId);
            }
        })) {
        return false;
    }
    QFont bold = font();
    bold.setBold(true);
    // Twips per pixel, from 1440 twips per inch: at 96 dpi this is 15. The max keeps a zero
    // resolution from dividing by zero.
    const double twipsPerPixel = 1440.0 / std::max(1, logicalDpiX());
    MSFlexGrid1 = PrintoutGrids::equipment(entries, types, allocations, bold, twipsPerPixel);
    withGasSheet_ = withGasSheet;
    // Without the gas sheet the held grid is emptied, so a gas sheet from an earlier fill is not
    // kept.
    gasSheet_ = withGasSheet ? PrintoutGrids::gasMixes(mixes, bold, twipsPerPixel) : ReportGrid();
    return true;
}

std::vector<GridRun> frmTriplistPrintEquipment::runs(const TripPrint& trip) const {
    std::vector<GridRun> result;
    result.push_back({.grid = std::make_shared<ReportGrid>(MSFlexGrid1),
                      .title = QStringLiteral("Equipment - ") + trip.titleTail(),
                      .effects = trip.effects()});
    if (withGasSheet_) {
        result.push_back({.grid = std::make_shared<ReportGrid>(gasSheet_),
                          .title = QStringLiteral("Gas Mixes - ") + trip.titleTail(),
                          .effects = trip.effects()});
    }
    return result;
}

Printout frmTriplistPrintEquipment::printout(const TripPrint& trip, Messages& messages) const {
    return gridDocument(runs(trip), messages);
}

bool frmTriplistPrintEquipment::printEquipment(const TripPrint& trip) {
    Services& services = workspace_.services();
    // The question is only asked when the trip has gas, so a trip with gasTotal 0 never gets the
    // sheet and the user is not asked.
    const bool withGasSheet =
        trip.gasTotal > 0 &&
        services.messages.askYesNo(
            QStringLiteral("Do you wish to also print out a Mixed Gas sheet?"), {},
            Messages::Icon::Question, parentWidget());
    if (!fillGrids(trip, withGasSheet)) {
        return false;
    }
    return PrintoutRunner(services.printers, services.files, services.messages)
        .run(parentWidget(), kFailure, printout(trip, services.messages));
}
