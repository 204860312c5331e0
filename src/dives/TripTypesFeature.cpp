/*
 * Registers the trip types window under the name frmTripTypes, and a TripTypes opener that shows
 * that window in the workspace.
 */
#include "dives/TripTypesFeature.h"

#include "dives/frmTripTypes.h"
#include "shell/EntryRegistry.h"

void registerTripTypes(EntryRegistry& entries) {
    entries.addWindow(QStringLiteral("frmTripTypes"),
                      [](Workspace& ws) -> QWidget* { return new frmTripTypes(ws); });
    entries.setOpener(QStringLiteral("TripTypes"),
                      [](Workspace& ws) { ws.show(QStringLiteral("frmTripTypes")); });
}
