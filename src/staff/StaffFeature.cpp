/*
 * Registers the staff window as frmStaff and makes the Staff entry open it through the workspace.
 */
#include "staff/StaffFeature.h"

#include "shell/EntryRegistry.h"
#include "staff/frmStaff.h"

void registerStaff(EntryRegistry& entries) {
    entries.addWindow(QStringLiteral("frmStaff"),
                      [](Workspace& ws) -> QWidget* { return new frmStaff(ws); });
    entries.setOpener(QStringLiteral("Staff"),
                      [](Workspace& ws) { ws.show(QStringLiteral("frmStaff")); });
}
