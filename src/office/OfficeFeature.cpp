/*
 * Registers the four office windows with the entry registry, each under its form name with a
 * factory that builds it for a workspace. It also registers one opener for each of the four
 * entries, which shows that window through the workspace by the same form name.
 */
#include "office/OfficeFeature.h"

#include "office/frmContacts.h"
#include "office/frmDiary.h"
#include "office/frmEmergency.h"
#include "office/frmNotes.h"
#include "shell/EntryRegistry.h"

void registerOffice(EntryRegistry& entries) {
    entries.addWindow(QStringLiteral("frmDiary"),
                      [](Workspace& ws) -> QWidget* { return new frmDiary(ws); });
    entries.addWindow(QStringLiteral("frmNotes"),
                      [](Workspace& ws) -> QWidget* { return new frmNotes(ws); });
    entries.addWindow(QStringLiteral("frmContacts"),
                      [](Workspace& ws) -> QWidget* { return new frmContacts(ws); });
    entries.addWindow(QStringLiteral("frmEmergency"),
                      [](Workspace& ws) -> QWidget* { return new frmEmergency(ws); });
    // An opener's name differs from the window name it shows: "Diary" shows "frmDiary". Each shown
    // string must equal a name given to addWindow above.
    entries.setOpener(QStringLiteral("Diary"),
                      [](Workspace& ws) { ws.show(QStringLiteral("frmDiary")); });
    entries.setOpener(QStringLiteral("Notes"),
                      [](Workspace& ws) { ws.show(QStringLiteral("frmNotes")); });
    entries.setOpener(QStringLiteral("Contacts"),
                      [](Workspace& ws) { ws.show(QStringLiteral("frmContacts")); });
    entries.setOpener(QStringLiteral("Emergency"),
                      [](Workspace& ws) { ws.show(QStringLiteral("frmEmergency")); });
}
