#pragma once

#include <QString>
#include <optional>

// What one window asks of another that is open. A window that others hand work to implements
// the matching interface; the asking window finds it in the workspace by its name, so that the
// hand-off works as soon as that window is part of the program.

// The trip roster, object name "frmTripList".
class RosterHandOff {
public:
    virtual ~RosterHandOff() = default;
    // The trip the roster shows.
    virtual long currentDiveId() const = 0;
    // The number in the roster's default-tanks box.
    virtual double defaultTanks() const = 0;
    // The text of the roster's default-role list.
    virtual QString defaultRole() const = 0;
    // Refreshes the roster's lists; with blnLeaveGroup false the role, tanks and group lists
    // follow the selected entry.
    virtual void popParticipantList(bool blnLeaveGroup) = 0;
};

// Course management, object name "frmCourses".
class CourseHandOff {
public:
    virtual ~CourseHandOff() = default;
    // Whether its list of course runs has any row.
    virtual bool hasCourseRuns() const = 0;
    // The run selected in that list.
    virtual std::optional<long> selectedCourseRun() const = 0;
    // Loads the selected run's details again, as a click on its row does.
    virtual void refreshSelectedCourseRun() = 0;
};
