/*
 * Opens the roster, dive-logging, print and staff or customer record windows from a row of a dive
 * log or from a roster entry, through the workspace's hand-offs. tripOfRow turns a log row into
 * the key those windows find a trip by. When a hand-off yields no window, the call does nothing.
 */
#include "dives/DiveLinks.h"

#include <QString>

#include "dives/RosterStore.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "widgets/ReportList.h"

namespace DiveLinks {

namespace {

struct LoggedTrip {
    QString dateKey;
    QString time;
    qint64 tripType = -1;
    int diveNumber = 0;
};

LoggedTrip tripOfRow(const ReportList& log, int row) {
    // The row shows its date as day/month/year; the trip is known by its date key.
    const QString shown = log.text(row, 0);
    // Characters 6–9, 3–4 and 0–1 of "dd/mm/yyyy" join as yyyymmdd; the time is column 2, the trip
    // type column 6 and the dive number column 1, and a cell that is no number reads as 0.
    return {shown.mid(6, 4) + shown.mid(3, 2) + shown.mid(0, 2), log.text(row, 2),
            log.text(row, 6).toLongLong(), log.text(row, 1).toInt()};
}

}  // namespace

void showLoggedTrip(Workspace& workspace, const ReportList& log, int row) {
    if (row < 0) {
        return;
    }
    const LoggedTrip trip = tripOfRow(log, row);
    BusyCursor busy;
    if (auto* roster = workspace.handOff<RosterHandOff>(QStringLiteral("frmTripList"))) {
        roster->showTrip(trip.dateKey, trip.time, trip.tripType);
    }
}

void showLoggedDive(Workspace& workspace, const ReportList& log, int row) {
    if (row < 0) {
        return;
    }
    const LoggedTrip trip = tripOfRow(log, row);
    BusyCursor busy;
    if (auto* logging = workspace.handOff<DiveLogHandOff>(QStringLiteral("frmDiveLogging"))) {
        logging->showDive(trip.dateKey, trip.time, trip.tripType, trip.diveNumber);
    }
}

void printDiveLog(Workspace& workspace, const DiveLogOwner& owner) {
    // Set before the print window is asked for and cleared after it is closed, so the flag holds
    // only while the printout runs.
    workspace.state().PrintLogForCustomer = owner.customer;
    if (auto* printout = workspace.handOff<DiveLogPrintHandOff>(QStringLiteral("frmPrintLog"))) {
        printout->printLog(owner);
    }
    workspace.close(QStringLiteral("frmPrintLog"));
    workspace.state().PrintLogForCustomer = false;
}

void openParticipantRecord(Workspace& workspace, QWidget* parent, qint64 entryId) {
    EntryLink link;
    if (!attempt(workspace.services().messages, parent,
                 QStringLiteral("The participant's record could not be opened."),
                 [&] {
                     // Opened inside the attempt together with the read; if the attempt fails, or
                     // the entry is no longer stored, the call ends here.
                     Db db = workspace.database().open();
                     link = RosterStore(db).link(entryId);
                 }) ||
        !link.entryFound) {
        return;
    }
    BusyCursor busy;
    // A linked staff member decides: the customer link is then not followed, even when the staff
    // record is gone.
    if (link.staffId > -1) {
        if (link.staffStored) {
            if (auto* staff = workspace.handOff<StaffHandOff>(QStringLiteral("frmStaff"))) {
                staff->showStaffMember(link.staffId);
            }
        }
        return;
    }
    if (link.customerId > -1 && link.customerStored) {
        // Shown afresh, as the search's "View" does, also over a record window that is open
        // on another customer.
        if (auto* record =
                workspace.handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))) {
            record->showCustomer(link.customerId);
        }
    }
}

}  // namespace DiveLinks
