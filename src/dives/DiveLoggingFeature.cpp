/*
 * Registers the dive-logging window under its name and the "DiveLogging" opener, which loads that
 * window hidden through the workspace and calls its openFromEntry.
 */
#include "dives/DiveLoggingFeature.h"

#include "dives/frmDiveLogging.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"

void registerDiveLogging(EntryRegistry& entries) {
    entries.addWindow(QStringLiteral("frmDiveLogging"),
                      [](Workspace& ws) -> QWidget* { return new frmDiveLogging(ws); });
    entries.setOpener(QStringLiteral("DiveLogging"), &openDiveLogging);
}

void openDiveLogging(Workspace& workspace) {
    // If the loaded widget is not a frmDiveLogging, nothing opens.
    if (auto* log = qobject_cast<frmDiveLogging*>(
            workspace.loadHidden(QStringLiteral("frmDiveLogging")))) {
        log->openFromEntry();
    }
}
