/*
 * Registers the settings window with the entry registry, and names an opener, "settings", that
 * shows that window in the workspace.
 */
#include "settings/SettingsFeature.h"

#include "settings/frmSettings.h"
#include "shell/EntryRegistry.h"

void registerSettings(EntryRegistry& entries) {
    entries.addWindow(QStringLiteral("frmSettings"),
                      [](Workspace& ws) -> QWidget* { return new frmSettings(ws); });
    entries.setOpener(QStringLiteral("settings"),
                      [](Workspace& ws) { ws.show(QStringLiteral("frmSettings")); });
}
