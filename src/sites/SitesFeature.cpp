/*
 * Registers the two site windows and the "DiveSites" opener with the entry registry; the opener
 * loads the site window hidden and leaves it to `open` to decide whether it shows.
 */
#include "sites/SitesFeature.h"

#include "shell/EntryRegistry.h"
#include "sites/frmDiveSites.h"
#include "sites/frmImageShow.h"

void registerSites(EntryRegistry& entries) {
    entries.addWindow(QStringLiteral("frmDiveSites"),
                      [](Workspace& ws) -> QWidget* { return new frmDiveSites(ws); });
    entries.addWindow(QStringLiteral("frmImageShow"),
                      [](Workspace& ws) -> QWidget* { return new frmImageShow(ws); });
    entries.setOpener(QStringLiteral("DiveSites"), &openDiveSites);
}

// The cast fails, and nothing opens, when the loaded window is not a frmDiveSites.
void openDiveSites(Workspace& workspace) {
    if (auto* sites = qobject_cast<frmDiveSites*>(
            workspace.loadHidden(QStringLiteral("frmDiveSites")))) {
        sites->open();
    }
}
