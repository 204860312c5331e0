#pragma once

#include <QString>
#include <optional>

// What one feature's window asks of another feature's window. A window that others hand work
// to implements the matching interface; the asking feature gets it from the workspace by object
// name, without including the window:
//
//   if (auto* record = ws.handOff<CustomerRecordHandOff>("frmCustomers")) {
//       record->showCustomer(id);      // loaded hidden first when it was not open
//   }
//   if (auto* roster = ws.findAs<RosterHandOff>("frmTripList")) { ... }   // only when open
//
// Ids are qint64 throughout.

// The customer record, object name "frmCustomers".
class CustomerRecordHandOff {
public:
    virtual ~CustomerRecordHandOff() = default;
    // Shows that customer's record afresh, in front, with the focus; the only way the record
    // is opened on a customer. False when the window holds a new record not saved yet and the
    // user keeps it.
    virtual bool showCustomer(qint64 customerId) = 0;
    // The same for an empty record of a new customer.
    virtual bool showNewCustomer() = 0;
    // The customer shown; -1 while a new record is not saved yet.
    virtual qint64 customerId() const = 0;
    // Fills the list of completed courses again (after course runs or course names changed).
    virtual void refreshCustomerCourseList() = 0;
};

// The customer search, object name "Student_Search".
class CustomerSearchHandOff {
public:
    virtual ~CustomerSearchHandOff() = default;
    // Brings one customer's row up to date after a change: it changes, joins or leaves the
    // list as a new search with the last search's name parts would have it.
    virtual void refreshCustomer(qint64 customerId) = 0;
    // Enables "Add to Open Course" exactly while course management lists a course run.
    virtual void updateAddToCourse() = 0;
};

// The trip roster, object name "frmTripList".
class RosterHandOff {
public:
    virtual ~RosterHandOff() = default;
    // The trip the roster shows.
    virtual qint64 currentDiveId() const = 0;
    // The number in the roster's default-tanks box.
    virtual double defaultTanks() const = 0;
    // The text of the roster's default-role list.
    virtual QString defaultRole() const = 0;
    // Refreshes the roster's lists; with blnLeaveGroup false the role, tanks and group lists
    // follow the selected entry.
    virtual void popParticipantList(bool blnLeaveGroup) = 0;
    // Shows the trip of that date key (yyyymmdd), time ("AM", "PM", "Night") and trip type, in
    // front, loading it once (and creating no trip for any other combination on the way).
    virtual void showTrip(const QString& dateKey, const QString& time, qint64 tripTypeId) = 0;
};

// A window that shows one trip (the roster "frmTripList", dive logging "frmDiveLogging"): what
// it must do when the trip's sites or the trip types changed elsewhere.
class TripViewHandOff {
public:
    virtual ~TripViewHandOff() = default;
    // Loads the shown trip again, as after a change of its trip type.
    virtual void reloadTrip() = 0;
    // Fills the trip-type list again, keeping the selected type while it exists.
    virtual void reloadTripTypes() = 0;
};

// Dive logging, object name "frmDiveLogging".
class DiveLogHandOff {
public:
    virtual ~DiveLogHandOff() = default;
    // Shows that trip in front, loaded once, with that dive selected (the first when it is no
    // longer listed).
    virtual void showDive(const QString& dateKey, const QString& time, qint64 tripTypeId,
                          int diveNumber) = 0;
};

// The staff records, object name "frmStaff".
class StaffHandOff {
public:
    virtual ~StaffHandOff() = default;
    // Shows that staff member in front: the member's role is selected, then the member.
    virtual void showStaffMember(qint64 staffId) = 0;
};

// The dive sites, object name "frmDiveSites".
class SiteHandOff {
public:
    virtual ~SiteHandOff() = default;
    // Shows that site in front, loaded once.
    virtual void showSite(qint64 siteId) = 0;
};

// Course management, object name "frmCourses".
class CourseHandOff {
public:
    virtual ~CourseHandOff() = default;
    // Whether its list of course runs has any row.
    virtual bool hasCourseRuns() const = 0;
    // The run selected in that list.
    virtual std::optional<qint64> selectedCourseRun() const = 0;
    // Loads the selected run's participants again, as a click on its row does.
    virtual void refreshSelectedCourseRun() = 0;
    // Lists the course runs again in the window's current mode (1: by date, 2: by instructor).
    virtual void updatePage(int intSearchType) = 0;
    // Whether the window lists course runs by date (else by instructor).
    virtual bool byDate() const = 0;
    // Shows that course run's details in front, listing runs by date on its start date.
    virtual void gotoCourse(qint64 runId) = 0;
};

// The contact import dialog, object name "frmImportContacts".
class ContactImportHandOff {
public:
    virtual ~ContactImportHandOff() = default;
    // Runs the import as a modal dialog; it closes itself when done or cancelled.
    virtual void importContacts() = 0;
};

// Whose dive logs are printed: a customer or a staff member, as their window shows them.
struct DiveLogOwner {
    qint64 id = -1;
    QString firstName;
    QString lastName;
    bool customer = true;  // false: a staff member
};

// The dive-log printout, object name "frmPrintLog"; the caller closes it when it returns.
class DiveLogPrintHandOff {
public:
    virtual ~DiveLogPrintHandOff() = default;
    // Prints the dives the person performed, newest first (printer choice first, or a
    // preview); when none is stored any longer, says so and prints nothing. False when
    // nothing was printed.
    virtual bool printLog(const DiveLogOwner& owner) = 0;
};
