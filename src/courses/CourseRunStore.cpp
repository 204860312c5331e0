/*
 * Reads and changes course runs (table Student_Courses) and their participants
 * (student_courses_students) through the shared Db. Every run list goes through rows, which
 * appends a WHERE and an ORDER BY to kRunRows and copies each result row's eleven columns into a
 * CourseRunRow. find reads one run with a left join instead, so it still finds a run whose course
 * is gone. Dates are day numbers bound through number; completing writes the closed flag as -1
 * with the date, and reopening writes 0 with Dates::kNotCompleted. Steps that belong together run
 * in a Transaction committed only at the end.
 */
#include "courses/CourseRunStore.h"

#include <QDate>
#include <QSqlQuery>

#include "store/Dates.h"
#include "store/Db.h"

namespace {

// The run list: each run with its names, and its participants counted through their index.
// Runs whose course name, agency or instructor is gone are not listed.
const QString kRunRows = QStringLiteral(
    "SELECT a.id, sc.id, sc.Date_Started, sc.date_signedoff, sc.closed, c.name, a.name, "
    "st.first_name, st.last_name, "
    "(SELECT count(*) FROM student_courses_students p WHERE p.student_courses_id = sc.id), "
    "(SELECT count(*) FROM student_courses_students p WHERE p.student_courses_id = sc.id "
    "AND p.signedoff <> 0) "
    "FROM Student_Courses sc "
    "JOIN courses c ON c.id = sc.Course_ID "
    "JOIN agencies a ON a.id = c.agency "
    "JOIN staff st ON st.id = sc.Instructor_ID ");

// Binds a day number as a 64-bit integer, whatever the width of long on the platform.
QVariant number(long value) {
    return QVariant::fromValue(static_cast<qlonglong>(value));
}

}  // namespace

// where and order are pasted after kRunRows as plain text, with values bound in placeholder order;
// each piece must end in a space, as the callers' do. The column numbers below follow the select
// list of kRunRows.
std::vector<CourseRunRow> CourseRunStore::rows(const QString& where, const QString& order,
                                               const QVariantList& values) {
    std::vector<CourseRunRow> list;
    db_.each(kRunRows + where + order, values, [&list](const RowView& r) {
        CourseRunRow row;
        row.agencyId = r.integer(0);
        row.id = r.integer(1);
        row.started = static_cast<long>(r.integer(2));
        row.signedOff = static_cast<long>(r.integer(3));
        row.closed = r.integer(4) != 0;
        row.courseName = r.text(5);
        row.agencyName = r.text(6);
        row.instructorFirst = r.text(7);
        row.instructorLast = r.text(8);
        row.participants = static_cast<int>(r.integer(9));
        row.signedOffParticipants = static_cast<int>(r.integer(10));
        list.push_back(std::move(row));
    });
    return list;
}

// A run counts on the day when it started on or before it and its date_signedoff is on or after
// it. Example: started on day 100 and completed on day 105, it is listed for days 100 through 105.
std::vector<CourseRunRow> CourseRunStore::activeOn(long date) {
    // The runs still open or completed since the day are few for the days a school looks at;
    // ordering by an expression keeps the engine from walking every run by its start instead.
    return rows(QStringLiteral("WHERE sc.Date_Started <= ? AND sc.date_signedoff >= ? "),
                QStringLiteral("ORDER BY +sc.Date_Started DESC, sc.id DESC"),
                {number(date), number(date)});
}

// from and to are used only by CompletedBetween, both bounds inclusive; to is bound before from to
// match the placeholders.
std::vector<CourseRunRow> CourseRunStore::ofInstructor(qint64 instructorId, Filter filter,
                                                       long from, long to) {
    switch (filter) {
        case Filter::CompletedBetween:
            return rows(QStringLiteral("WHERE sc.Instructor_ID = ? AND sc.closed <> 0 AND "
                                       "sc.date_signedoff <= ? AND sc.date_signedoff >= ? "),
                        QStringLiteral("ORDER BY sc.date_signedoff DESC, sc.id DESC"),
                        {Db::id(instructorId), number(to), number(from)});
        case Filter::Completed:
            return rows(QStringLiteral("WHERE sc.Instructor_ID = ? AND sc.closed <> 0 "),
                        QStringLiteral("ORDER BY sc.date_signedoff DESC, sc.id DESC"),
                        {Db::id(instructorId)});
        case Filter::All:
            break;
    }
    // All lists every run of the instructor, newest start first, with the run id breaking ties.
    return rows(QStringLiteral("WHERE sc.Instructor_ID = ? "),
                QStringLiteral("ORDER BY sc.Date_Started DESC, sc.id DESC"),
                {Db::id(instructorId)});
}

// No order is needed since at most one row has the id. Nothing when the run is missing or when its
// course, agency or instructor is gone, as the inner joins of kRunRows drop it.
std::optional<CourseRunRow> CourseRunStore::row(qint64 runId) {
    std::vector<CourseRunRow> found = rows(QStringLiteral("WHERE sc.id = ? "), {}, {Db::id(runId)});
    if (found.empty()) {
        return std::nullopt;
    }
    return std::move(found.front());
}

// The left join keeps a run whose course row is gone; its agency then reads as -1, as does a null
// course or instructor.
std::optional<CourseRun> CourseRunStore::find(qint64 runId) {
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT sc.id, sc.Course_ID, sc.Instructor_ID, c.agency, sc.Date_Started, "
                       "sc.date_signedoff, sc.closed FROM Student_Courses sc "
                       "LEFT JOIN courses c ON c.id = sc.Course_ID WHERE sc.id = ?"),
        {Db::id(runId)});
    if (!q.next()) {
        return std::nullopt;
    }
    // A null column reads as -1, the value callers take for none.
    const auto idOrNone = [&q](int column) {
        return q.value(column).isNull() ? qint64(-1) : q.value(column).toLongLong();
    };
    CourseRun run;
    run.id = q.value(0).toLongLong();
    run.courseId = idOrNone(1);
    run.instructorId = idOrNone(2);
    run.agencyId = idOrNone(3);
    run.started = static_cast<long>(q.value(4).toLongLong());
    run.signedOff = static_cast<long>(q.value(5).toLongLong());
    run.closed = q.value(6).toInt() != 0;
    return run;
}

// A participant without a linked customer (a null student_id) gets -1; the list is ordered by name
// in the user's locale order, then by id.
std::vector<Participant> CourseRunStore::participants(qint64 runId) {
    std::vector<Participant> list;
    db_.each(QStringLiteral("SELECT id, student_id, name, signedoff FROM student_courses_students "
                            "WHERE student_courses_id = ? ORDER BY name COLLATE divize_locale, id"),
             {Db::id(runId)}, [&list](const RowView& r) {
                 list.push_back(
                     {r.integer(0), r.isNull(1) ? -1 : r.integer(1), r.text(2), r.integer(3) != 0});
             });
    return list;
}

// Gives the new run's id.
qint64 CourseRunStore::create(qint64 courseId, qint64 instructorId, long started) {
    // The completion date and the closed flag take the table's defaults: an open run.
    return db_.insert(QStringLiteral("INSERT INTO Student_Courses (Course_ID, Instructor_ID, "
                                     "Date_Started) VALUES (?, ?, ?)"),
                      {Db::id(courseId), Db::id(instructorId), number(started)});
}

// True when save reports the row as saved.
bool CourseRunStore::saveDetails(const CourseRun& stored, const CourseRun& edited) {
    return save(stored, edited).saved();
}

// Only the start, the instructor and the completion date are written, through RowUpdate::write,
// which is given the stored and the edited values column by column in the order of columns.
RowUpdate::Result CourseRunStore::save(const CourseRun& stored, const CourseRun& edited) {
    static const QStringList columns = {QStringLiteral("Date_Started"),
                                        QStringLiteral("Instructor_ID"),
                                        QStringLiteral("date_signedoff")};
    // An open run keeps the not-completed marker.
    const long signedOff = stored.closed ? edited.signedOff : stored.signedOff;
    // A run read without an instructor (-1) has none stored.
    const auto instructor = [](qint64 id) { return id < 0 ? QVariant() : Db::id(id); };
    return RowUpdate::write(
        db_, "Student_Courses", edited.id, columns,
        {number(stored.started), instructor(stored.instructorId), number(stored.signedOff)},
        {number(edited.started), instructor(edited.instructorId), number(signedOff)});
}

// Captions for the columns of save, in the same order as its columns list.
const QStringList& CourseRunStore::fieldCaptions() {
    static const QStringList captions = {QStringLiteral("Date Started"),
                                         QStringLiteral("Instructor"),
                                         QStringLiteral("Date Completed")};
    return captions;
}

// Gives the completion day written, or nothing when the run is gone. Example: started on day 200
// with today 190, the run is completed on 200; started on 150 with today 190, on 190. A start that
// is no valid date is ignored and today is written.
std::optional<long> CourseRunStore::complete(qint64 runId, long today) {
    const std::optional<CourseRun> run = find(runId);
    if (!run) {
        return std::nullopt;
    }
    // A run cannot end before it began: one that starts later is completed on its start, so
    // that it stays in the lists of its days.
    const QDate start = Dates::fromDateNumber(run->started);
    const long completed = start.isValid() && run->started > today ? run->started : today;
    // -1 marks the run closed, as the closed <> 0 tests read it.
    db_.exec(QStringLiteral("UPDATE Student_Courses SET closed = -1, date_signedoff = ? "
                            "WHERE id = ?"),
             {number(completed), Db::id(runId)});
    return completed;
}

// False when no run has the id.
bool CourseRunStore::reopen(qint64 runId) {
    return db_.exec(QStringLiteral("UPDATE Student_Courses SET closed = 0, date_signedoff = ? "
                                   "WHERE id = ?"),
                    {number(Dates::kNotCompleted), Db::id(runId)}) > 0;
}

// Participants go first, then the run, in one transaction; a missing run returns false before
// commit.
bool CourseRunStore::removeRun(qint64 runId) {
    const QVariant run = Db::id(runId);
    Transaction tx(db_);
    db_.exec(QStringLiteral("DELETE FROM student_courses_students WHERE student_courses_id = ?"),
             {run});
    if (db_.exec(QStringLiteral("DELETE FROM Student_Courses WHERE id = ?"), {run}) == 0) {
        return false;
    }
    tx.commit();
    return true;
}

// Participants are deleted before the runs, while the subquery can still find those runs by
// Course_ID.
void CourseRunStore::removeRunsOfCourse(qint64 courseId) {
    const QVariant course = Db::id(courseId);
    Transaction tx(db_);
    db_.exec(QStringLiteral("DELETE FROM student_courses_students WHERE student_courses_id IN "
                            "(SELECT id FROM Student_Courses WHERE Course_ID = ?)"),
             {course});
    db_.exec(QStringLiteral("DELETE FROM Student_Courses WHERE Course_ID = ?"), {course});
    tx.commit();
}

// Gives RunGone, AlreadyListed or Added; name is stored with the new participant row.
CourseRunStore::Added CourseRunStore::addCustomer(qint64 runId, qint64 customerId,
                                                  const QString& name) {
    const QVariant run = Db::id(runId);
    const QVariant customer = Db::id(customerId);
    Transaction tx(db_);
    // A run deleted meanwhile takes nobody: a participant of no run would be lost to every list.
    // The run is claimed while it is looked at, so that a desk adding the same customer at the
    // same moment waits and then finds them listed.
    if (!db_.claim("Student_Courses", runId)) {
        return Added::RunGone;
    }
    // A customer already on this run is not added a second time; the check looks only at the run
    // and the customer id.
    if (db_.scalar(QStringLiteral("SELECT id FROM student_courses_students "
                                  "WHERE student_courses_id = ? AND student_id = ?"),
                   {run, customer})
            .isValid()) {
        return Added::AlreadyListed;
    }
    db_.insert(QStringLiteral("INSERT INTO student_courses_students "
                              "(student_courses_id, student_id, signedoff, name) "
                              "VALUES (?, ?, 0, ?)"),
               {run, customer, name});
    // The claim, the check and the insert end together here; each early return comes before
    // commit.
    tx.commit();
    return Added::Added;
}

// Adds a participant linked to no customer (student_id -1) and gives its id, or nothing when the
// run is gone. Unlike addCustomer the run is not claimed, and the same name can be added more than
// once.
std::optional<qint64> CourseRunStore::addByName(qint64 runId, const QString& name) {
    const QVariant run = Db::id(runId);
    Transaction tx(db_);
    if (!db_.scalar(QStringLiteral("SELECT 1 FROM Student_Courses WHERE id = ?"), {run})
             .isValid()) {
        return std::nullopt;
    }
    const qint64 id = db_.insert(QStringLiteral("INSERT INTO student_courses_students "
                                                "(student_courses_id, student_id, signedoff, name) "
                                                "VALUES (?, -1, 0, ?)"),
                                 {run, name});
    tx.commit();
    return id;
}

// False when no participant has the id.
bool CourseRunStore::removeParticipant(qint64 participantId) {
    return db_.exec(QStringLiteral("DELETE FROM student_courses_students WHERE id = ?"),
                    {Db::id(participantId)}) > 0;
}

// Gives the new state, or nothing when the participant is gone. Example: signedoff -1 becomes 0
// and false is given; 0 or null becomes -1 and true is given.
std::optional<bool> CourseRunStore::toggleSignOff(qint64 participantId) {
    const QVariant id = Db::id(participantId);
    Transaction tx(db_);
    const QVariant now = db_.scalar(
        QStringLiteral("SELECT coalesce(signedoff, 0) FROM student_courses_students WHERE id = ?"),
        {id});
    if (!now.isValid()) {
        return std::nullopt;
    }
    // Anything but a sign-off (No, or a value never set) becomes one.
    const bool signedOff = now.toInt() == 0;
    db_.exec(QStringLiteral("UPDATE student_courses_students SET signedoff = ? WHERE id = ?"),
             {signedOff ? -1 : 0, id});
    tx.commit();
    return signedOff;
}

// The customer's participant rows stay, with their names, but are linked to no customer through
// -1, the same marker addByName writes.
void CourseRunStore::unlinkCustomer(qint64 customerId) {
    db_.exec(QStringLiteral("UPDATE student_courses_students SET student_id = -1 "
                            "WHERE student_id = ?"),
             {Db::id(customerId)});
}

// Lists each signed-off participant of each closed run completed from from through to, both
// inclusive, optionally of one instructor. Runs whose course, agency or instructor is gone are
// left out by the inner joins.
std::vector<CompletedCourseLine> CourseRunStore::coursesCompleted(long from, long to,
                                                              std::optional<qint64> instructorId,
                                                              CompletedOrder order) {
    // The orders break ties on the next columns as the report's groupings ask, names in the
    // user's locale order; the participant's row id keeps equal lines in one order.
    QString orderBy;
    switch (order) {
        case CompletedOrder::Instructor:
            orderBy = QStringLiteral(
                "ORDER BY st.last_name COLLATE divize_locale, sc.date_signedoff, "
                "c.name COLLATE divize_locale, p.name COLLATE divize_locale, p.id");
            break;
        case CompletedOrder::Course:
            orderBy = QStringLiteral(
                "ORDER BY c.name COLLATE divize_locale, sc.date_signedoff, "
                "st.last_name COLLATE divize_locale, p.name COLLATE divize_locale, p.id");
            break;
        case CompletedOrder::Date:
            orderBy = QStringLiteral(
                "ORDER BY sc.date_signedoff, st.last_name COLLATE divize_locale, "
                "c.name COLLATE divize_locale, p.name COLLATE divize_locale, p.id");
            break;
    }
    // from and to are bound first; the instructor id, when given, is appended after them to match
    // the placeholder added to where.
    QVariantList values{number(from), number(to)};
    QString where = QStringLiteral(
        "WHERE sc.date_signedoff >= ? AND sc.date_signedoff <= ? AND sc.closed <> 0 "
        "AND p.signedoff <> 0 ");
    if (instructorId) {
        where += QStringLiteral("AND sc.Instructor_ID = ? ");
        values.append(Db::id(*instructorId));
    }
    std::vector<CompletedCourseLine> list;
    db_.each(QStringLiteral("SELECT sc.date_signedoff, st.first_name, st.last_name, c.name, "
                            "a.name, p.name "
                            "FROM Student_Courses sc "
                            "JOIN student_courses_students p ON p.student_courses_id = sc.id "
                            "JOIN courses c ON c.id = sc.Course_ID "
                            "JOIN agencies a ON a.id = c.agency "
                            "JOIN staff st ON st.id = sc.Instructor_ID ") +
                 where + orderBy,
             values, [&list](const RowView& r) {
                 list.push_back({static_cast<long>(r.integer(0)), r.text(1), r.text(2), r.text(3),
                                 r.text(4), r.text(5)});
             });
    return list;
}

// Every staff member shown as 'Last, First', ordered by last and then first name; the id breaks
// ties between equal names.
std::vector<std::pair<qint64, QString>> CourseRunStore::reportInstructors() {
    std::vector<std::pair<qint64, QString>> list;
    db_.each(QStringLiteral("SELECT id, last_name, first_name FROM staff "
                            "ORDER BY last_name COLLATE divize_locale, "
                            "first_name COLLATE divize_locale, id"),
             {}, [&list](const RowView& r) {
                 list.emplace_back(r.integer(0), r.text(1) + QStringLiteral(", ") + r.text(2));
             });
    return list;
}
