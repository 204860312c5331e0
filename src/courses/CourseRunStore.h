#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "store/RowUpdate.h"

class Db;

// One row of course management's list of runs: the run with its course name, agency,
// instructor and participant counts.
struct CourseRunRow {
    qint64 id = -1;
    qint64 agencyId = -1;
    long started = 0;    // date number; 0 when none is stored
    long signedOff = 0;  // date number; 99999999 while the run is open
    bool closed = false;
    QString courseName;
    QString agencyName;
    QString instructorFirst;
    QString instructorLast;
    int participants = 0;
    int signedOffParticipants = 0;

    // What "No. Students" counts: the signed-off participants of a closed run, every participant
    // of an open one.
    int shownCount() const { return closed ? signedOffParticipants : participants; }
    QString instructorName() const { return instructorFirst + QLatin1Char(' ') + instructorLast; }
};

// A course run as its details show it.
struct CourseRun {
    qint64 id = -1;
    qint64 courseId = -1;
    qint64 instructorId = -1;
    qint64 agencyId = -1;  // the agency of its course name; -1 when the course name is gone
    long started = 0;
    long signedOff = 99999999;
    bool closed = false;
    bool operator==(const CourseRun&) const = default;
};

// A participant of a course run: a customer, or a person typed in by name (customer -1).
struct Participant {
    qint64 id = -1;  // the student_courses_students row
    qint64 customerId = -1;
    QString name;
    bool signedOff = false;
};

// One line of the courses-completed report: a participant signed off on a closed run.
struct CompletedCourseLine {
    long signedOff = 0;  // date number
    QString instructorFirst;
    QString instructorLast;
    QString courseName;
    QString agencyName;
    QString studentName;

    QString instructorName() const { return instructorFirst + QLatin1Char(' ') + instructorLast; }
};

// The orders of the courses-completed report, as its "Group By" list numbers them.
enum class CompletedOrder { Date = 0, Instructor = 1, Course = 2 };

// The course runs and their participants (tables Student_Courses and student_courses_students).
// Date numbers are yyyymmdd; an open run carries 99999999 as its completion date. Database
// failures throw DbError.
class CourseRunStore {
public:
    explicit CourseRunStore(Db& db) : db_(db) {}

    // The runs active on a day: started on or before it and not completed before it (open runs
    // included), latest start first.
    std::vector<CourseRunRow> activeOn(long date);
    // Which runs of an instructor are listed.
    enum class Filter {
        All,              // every run, latest start first
        Completed,        // closed runs, latest completion first
        CompletedBetween  // closed runs completed from `from` to `to` inclusive, latest first
    };
    std::vector<CourseRunRow> ofInstructor(qint64 instructorId, Filter filter, long from = 0,
                                           long to = 0);
    // One run as the list shows it; nothing when it is gone (or its course name, agency or
    // instructor is).
    std::optional<CourseRunRow> row(qint64 runId);

    std::optional<CourseRun> find(qint64 runId);
    // The run's participants by name in the user's order.
    std::vector<Participant> participants(qint64 runId);

    // A new, open run; gives its id.
    qint64 create(qint64 courseId, qint64 instructorId, long started);
    // Writes the start, the instructor and (for a closed run) the completion date of `edited`
    // where they differ from `stored`. False when the run is gone.
    bool saveDetails(const CourseRun& stored, const CourseRun& edited);
    // The same, not overwriting a detail another desk changed since `stored` was read; a run
    // deleted there is Gone and is never made again.
    RowUpdate::Result save(const CourseRun& stored, const CourseRun& edited);
    // The window's caption of each detail `save` writes, in its order.
    static const QStringList& fieldCaptions();
    // The instructor's place among them; the others are days.
    static constexpr int kInstructorField = 1;
    // Closes the run on `today`, or on its start when it starts later; gives the completion date,
    // nothing when the run is gone. The participants' sign-offs stay as they are.
    std::optional<long> complete(qint64 runId, long today);
    // Opens the run again; the participants' sign-offs stay. False when the run is gone.
    bool reopen(qint64 runId);
    // Deletes a run with its participants. All of it happens, or none of it. False when the run
    // is gone.
    bool removeRun(qint64 runId);
    // Deletes every run of a course name with their participants (the course name is going).
    void removeRunsOfCourse(qint64 courseId);

    // Makes a customer a participant of a course run, unless already one or the run is gone.
    enum class Added { Added, AlreadyListed, RunGone };
    Added addCustomer(qint64 runId, qint64 customerId, const QString& name);
    // Adds a person by name only (no customer); gives the participant's id, nothing when the run
    // is gone.
    std::optional<qint64> addByName(qint64 runId, const QString& name);
    // False when the participant is gone.
    bool removeParticipant(qint64 participantId);
    // Signs a participant off, or takes the sign-off back; gives the new state, nothing when the
    // participant is gone.
    std::optional<bool> toggleSignOff(qint64 participantId);
    // A deleted customer's places stay on their runs under the stored name, unlinked (-1).
    void unlinkCustomer(qint64 customerId);

    // The courses-completed report: every participant signed off on a run closed from `from` to
    // `to` (date numbers, both days included), of one instructor or of all (none given).
    std::vector<CompletedCourseLine> coursesCompleted(long from, long to,
                                                  std::optional<qint64> instructorId,
                                                  CompletedOrder order);
    // Every staff member, the report's choice of instructors: by last name, then first name.
    std::vector<std::pair<qint64, QString>> reportInstructors();

private:
    std::vector<CourseRunRow> rows(const QString& where, const QString& order,
                                   const QVariantList& values);

    Db& db_;
};
