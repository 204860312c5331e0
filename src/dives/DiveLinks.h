#pragma once

#include <QtGlobal>

class QWidget;
class ReportList;
class Workspace;
struct DiveLogOwner;

// The ways from a person's dive log and from a trip's participants to the other windows, the
// same from every window that lists them.
namespace DiveLinks {

// A row of a customer's or staff member's dive log (date shown day/month/year, dive number,
// time, ..., trip type in column 6) shows its trip in the roster, or its dive in dive logging.
void showLoggedTrip(Workspace& workspace, const ReportList& log, int row);
void showLoggedDive(Workspace& workspace, const ReportList& log, int row);

// Prints the person's dive log; the program-wide customer flag is set for a customer while the
// printout runs and is clear again afterwards, whatever happened.
void printDiveLog(Workspace& workspace, const DiveLogOwner& owner);

// The staff or customer record a roster entry is linked to, when it is still stored.
void openParticipantRecord(Workspace& workspace, QWidget* parent, qint64 entryId);

}  // namespace DiveLinks
