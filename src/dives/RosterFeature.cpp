/*
 * Registers the roster's three windows by name with the entry registry, each built on the
 * workspace when asked for, and binds the entry "TripList" to openTripRoster, which loads the
 * roster window through the workspace and lets it open itself.
 */
#include "dives/RosterFeature.h"

#include "dives/frmMixedGases.h"
#include "dives/frmPrintLog.h"
#include "dives/frmTripList.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"

void registerRoster(EntryRegistry& entries) {
    entries.addWindow(QStringLiteral("frmTripList"),
                      [](Workspace& ws) -> QWidget* { return new frmTripList(ws); });
    entries.setOpener(QStringLiteral("TripList"), &openTripRoster);
    entries.addWindow(QStringLiteral("frmMixedGases"),
                      [](Workspace& ws) -> QWidget* { return new frmMixedGases(ws); });
    entries.addWindow(QStringLiteral("frmPrintLog"),
                      [](Workspace& ws) -> QWidget* { return new frmPrintLog(ws); });
}

void openTripRoster(Workspace& workspace) {
    // qobject_cast yields null when nothing loads or the loaded widget is no frmTripList, and then
    // nothing opens.
    if (auto* roster =
            qobject_cast<frmTripList*>(workspace.loadHidden(QStringLiteral("frmTripList")))) {
        roster->openFromEntry();
    }
}
