/*
 * Registers the four equipment windows under their object names, together with the "View" and
 * "Types" openers. Each opener shows a window by the same name its factory was registered under,
 * so the strings used in the two kinds of call have to match for the opener to find its window.
 */
#include "equipment/EquipmentFeature.h"

#include "equipment/frmEquipTypes.h"
#include "equipment/frmEquipment.h"
#include "equipment/frmEquipmentHistory.h"
#include "equipment/frmEquipmentServiceDate.h"
#include "shell/EntryRegistry.h"

void registerEquipment(EntryRegistry& entries) {
    entries.addWindow(QStringLiteral("frmEquipment"),
                      [](Workspace& ws) -> QWidget* { return new frmEquipment(ws); });
    entries.addWindow(QStringLiteral("frmEquipTypes"),
                      [](Workspace& ws) -> QWidget* { return new frmEquipTypes(ws); });
    entries.addWindow(QStringLiteral("frmEquipmentHistory"),
                      [](Workspace& ws) -> QWidget* { return new frmEquipmentHistory(ws); });
    entries.addWindow(QStringLiteral("frmEquipmentServiceDate"),
                      [](Workspace& ws) -> QWidget* { return new frmEquipmentServiceDate(ws); });
    entries.setOpener(QStringLiteral("View"),
                      [](Workspace& ws) { ws.show(QStringLiteral("frmEquipment")); });
    entries.setOpener(QStringLiteral("Types"),
                      [](Workspace& ws) { ws.show(QStringLiteral("frmEquipTypes")); });
}
