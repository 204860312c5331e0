/*
 * Hooks the customer windows and commands into the program's entry registry and carries out the
 * e-mail address export. registerCustomers maps two window names to factories and three commands
 * to openers. exportEmailAddresses asks for a file, reads the addresses on a fresh connection and
 * writes them with EmailExport, reporting either outcome to the user.
 */
#include "customers/CustomersFeature.h"

#include "customers/CustomerStore.h"
#include "customers/EmailExport.h"
#include "customers/Student_Search.h"
#include "customers/frmCustomers.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "shell/EntryRegistry.h"
#include "shell/HandOffs.h"
#include "store/Db.h"
#include "store/FileWriting.h"

void registerCustomers(EntryRegistry& entries) {
    entries.addWindow(QStringLiteral("Student_Search"),
                      [](Workspace& ws) -> QWidget* { return new Student_Search(ws); });
    entries.addWindow(QStringLiteral("frmCustomers"),
                      [](Workspace& ws) -> QWidget* { return new frmCustomers(ws); });
    entries.setOpener(QStringLiteral("Search"),
                      [](Workspace& ws) { ws.show(QStringLiteral("Student_Search")); });
    entries.setOpener(QStringLiteral("Add"), [](Workspace& ws) {
        // A blank record is shown only when the workspace gives a customer-record hand-off for
        // that window; otherwise the opener does nothing.
        if (auto* record = ws.handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))) {
            record->showNewCustomer();
        }
    });
    entries.setOpener(QStringLiteral("Emails"), &exportEmailAddresses);
}

void exportEmailAddresses(Workspace& workspace) {
    Services& services = workspace.services();
    QWidget* parent = workspace.area().window();
    const QString path =
        services.files.saveFileName(parent, QStringLiteral("Text Files (*.txt)|*.txt"));
    // An empty path means the dialog was cancelled, so nothing is read or written.
    if (path.isEmpty()) {
        return;
    }
    QString error;
    {
        BusyCursor busy;
        QStringList addresses;
        if (!attempt(services.messages, parent,
                     QStringLiteral("The e-mail addresses could not be exported to ") + path +
                         QLatin1Char('.'),
                     [&] {
                         Db db = workspace.database().open();
                         addresses = CustomerStore(db).emailAddresses();
                     })) {
            return;
        }
        error = EmailExport::write(path, addresses);
    }
    if (!error.isEmpty()) {
        services.messages.error(
            FileWriting::failure(QStringLiteral("The e-mail addresses could not be exported"),
                                 path, error),
            {}, parent);
        return;
    }
    services.messages.information(QStringLiteral("Emails successfully exported to ") + path, {},
                                  parent);
}
