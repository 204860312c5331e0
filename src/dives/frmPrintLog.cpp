/*
 * Builds and prints the dive log of one customer or staff member. printLog calls fillGrid, which
 * reads the person's performed dives (as a customer or as staff, by owner.customer) and lays them
 * into MSFlexGrid1 through PrintoutGrids::diveLog. fillGrid returns no value on a database failure
 * and the dive count otherwise. With no dives the user is told and nothing prints. Otherwise the
 * grid, titled with the person's name, goes to PrintoutRunner. Because the widget is never shown,
 * every message is parented to the main window.
 */
#include "dives/frmPrintLog.h"

#include <algorithm>

#include "dives/DiveLogStore.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "store/Settings.h"

namespace {

// One failure text for both the database read and the print run.
const QString kFailure = QStringLiteral("The dive logs could not be printed.");

// First and last name joined by one space, as the print title and the no-dives message show it.
QString fullName(const DiveLogOwner& owner) {
    return owner.firstName + QLatin1Char(' ') + owner.lastName;
}

}  // namespace

frmPrintLog::frmPrintLog(Workspace& workspace, QWidget* parent)
    : QWidget(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("frmPrintLog"));
    // The widget exists only for its font and DPI, which fillGrid uses; it is never drawn on
    // screen.
    setAttribute(Qt::WA_DontShowOnScreen);
}

std::optional<int> frmPrintLog::fillGrid(const DiveLogOwner& owner) {
    std::vector<LoggedDive> dives;
    // The window is never shown; what it says belongs to the main window.
    if (!attempt(workspace_.services().messages, workspace_.area().window(), kFailure, [&] {
            // The busy cursor lasts only while the database is read.
            BusyCursor busy;
            Db db = workspace_.database().open();
            dives = DiveLogStore(db).performedDives(
                owner.customer ? DiveLogStore::Diver::Customer : DiveLogStore::Diver::Staff,
                owner.id);
        })) {
        return std::nullopt;
    }
    QFont bold = font();
    bold.setBold(true);
    // 1440 divided by the logical DPI gives twips per pixel: at 96 dpi that is 15. std::max keeps
    // a zero DPI from dividing by zero.
    MSFlexGrid1 = PrintoutGrids::diveLog(dives, workspace_.settings().isImperial(), bold,
                                         1440.0 / std::max(1, logicalDpiX()));
    return static_cast<int>(dives.size());
}

GridRun frmPrintLog::run(const ReportGrid& grid, const DiveLogOwner& owner) {
    // The grid is copied into a shared pointer, so the run does not depend on this widget living
    // on.
    return {.grid = std::make_shared<ReportGrid>(grid),
            .title = QStringLiteral("Logs for - ") + fullName(owner),
            .effects = 99,
            .allowDialogue = true};
}

bool frmPrintLog::printLog(const DiveLogOwner& owner) {
    Services& services = workspace_.services();
    QWidget* caller = workspace_.area().window();
    const std::optional<int> dives = fillGrid(owner);
    if (!dives) {
        return false;
    }
    // Zero dives is not an error: the user is told there is nothing to print, and printLog reports
    // false.
    if (*dives == 0) {
        // The list the user looked at is older than changes made in dive logging since.
        services.messages.information(
            QStringLiteral("There are no logged dives to print for ") + fullName(owner), {},
            caller);
        return false;
    }
    return PrintoutRunner(services.printers, services.files, services.messages)
        .run(caller, kFailure, gridDocument({run(MSFlexGrid1, owner)}, services.messages));
}
