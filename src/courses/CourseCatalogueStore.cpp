/*
 * Reads and writes the training agencies and their course names through the shared Db. Lists go
 * through choices, which turns each row's id and name into a Choice. Single rows, inserts and
 * updates call the Db's query, insert, exec and scalar directly. Both removals run inside a
 * Transaction and reach into StaffStore or CourseRunStore so that rows depending on what is
 * deleted go with it; each commits only after every step succeeded.
 */
#include "courses/CourseCatalogueStore.h"

#include <QSqlQuery>

#include "courses/CourseRunStore.h"
#include "staff/StaffStore.h"
#include "store/Db.h"

// Each query must select the id first and the name second; the Choice takes the name and then the
// id.
std::vector<Choice> CourseCatalogueStore::choices(const QString& sql, const QVariantList& values) {
    std::vector<Choice> list;
    db_.each(sql, values, [&list](const RowView& r) { list.push_back({r.text(1), r.integer(0)}); });
    return list;
}

// Table order here is id order.
std::vector<Choice> CourseCatalogueStore::agencies() {
    return choices(QStringLiteral("SELECT id, name FROM agencies ORDER BY id"), {});
}

std::vector<Choice> CourseCatalogueStore::agenciesByName() {
    return choices(
        QStringLiteral("SELECT id, name FROM agencies ORDER BY name COLLATE divize_locale, id"),
        {});
}

std::vector<Choice> CourseCatalogueStore::shownAgencies() {
    // A truth value is any number but 0.
    return choices(QStringLiteral("SELECT id, name FROM agencies WHERE show <> 0 ORDER BY id"), {});
}

// Nothing when no row has the id; any non-zero show value reads as true.
std::optional<Agency> CourseCatalogueStore::agency(qint64 id) {
    QSqlQuery q = db_.query(QStringLiteral("SELECT id, name, fullname, show FROM agencies WHERE "
                                           "id = ?"),
                            {Db::id(id)});
    if (!q.next()) {
        return std::nullopt;
    }
    return Agency{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                  q.value(3).toInt() != 0};
}

// A shown agency is stored as -1 and a hidden one as 0, the form the show <> 0 tests read.
qint64 CourseCatalogueStore::addAgency(const Agency& agency) {
    return db_.insert(
        QStringLiteral("INSERT INTO agencies (name, fullname, show) VALUES (?, ?, ?)"),
        {agency.name, agency.fullname, agency.show ? -1 : 0});
}

// Builds an UPDATE of only the changed columns, so unchanged columns are not written. Example:
// only show going from false to true gives 'UPDATE agencies SET show = ? WHERE id = ?' with -1 and
// the id bound.
bool CourseCatalogueStore::updateAgency(const Agency& stored, const Agency& edited) {
    QString set;
    QVariantList bound;
    const auto change = [&](const char* column, bool differs, const QVariant& value) {
        if (!differs) {
            return;
        }
        if (!set.isEmpty()) {
            set += QStringLiteral(", ");
        }
        set += QLatin1String(column) + QStringLiteral(" = ?");
        bound << value;
    };
    // A null and an empty QString compare equal, so nullness is compared as well; turning one into
    // the other is written.
    change("name", stored.name != edited.name || stored.name.isNull() != edited.name.isNull(),
           edited.name);
    change(
        "fullname",
        stored.fullname != edited.fullname || stored.fullname.isNull() != edited.fullname.isNull(),
        edited.fullname);
    change("show", stored.show != edited.show, edited.show ? -1 : 0);
    // With nothing to write, the result still reports whether the row exists, keeping the
    // false-when-gone rule.
    if (set.isEmpty()) {
        return db_
            .scalar(QStringLiteral("SELECT 1 FROM agencies WHERE id = ?"), {Db::id(edited.id)})
            .isValid();
    }
    // The id is bound last, after the SET values, to match the order of the placeholders.
    bound << Db::id(edited.id);
    return db_.exec(QStringLiteral("UPDATE agencies SET ") + set + QStringLiteral(" WHERE id = ?"),
                    bound) > 0;
}

// The in-use check and every deletion share one transaction; each early return comes before
// commit.
CourseCatalogueStore::AgencyRemoval CourseCatalogueStore::removeAgency(qint64 id) {
    const QVariant agency = Db::id(id);
    Transaction tx(db_);
    // An agency is in use as soon as any course name of it has a run; one such row is enough,
    // hence LIMIT 1.
    if (db_.scalar(QStringLiteral("SELECT 1 FROM courses c JOIN Student_Courses sc "
                                  "ON sc.Course_ID = c.id WHERE c.agency = ? LIMIT 1"),
                   {agency})
            .isValid()) {
        return AgencyRemoval::InUse;
    }
    // Runs before the agency's course rows are deleted, with the agency id alone.
    StaffStore(db_).removeQualificationsOfAgencyCourses(id);
    db_.exec(QStringLiteral("DELETE FROM courses WHERE agency = ?"), {agency});
    // No agency row deleted means the id was never there or is already gone: Missing, without
    // commit.
    if (db_.exec(QStringLiteral("DELETE FROM agencies WHERE id = ?"), {agency}) == 0) {
        return AgencyRemoval::Missing;
    }
    tx.commit();
    return AgencyRemoval::Removed;
}

std::vector<Choice> CourseCatalogueStore::coursesOfAgency(qint64 agencyId) {
    return choices(QStringLiteral("SELECT id, name FROM courses WHERE agency = ? ORDER BY id"),
                   {Db::id(agencyId)});
}

std::vector<Choice> CourseCatalogueStore::courseNamesByName(qint64 agencyId) {
    return choices(QStringLiteral("SELECT id, name FROM courses WHERE agency = ? "
                                  "ORDER BY name COLLATE divize_locale, id"),
                   {Db::id(agencyId)});
}

// The agency id when a course row has the id; nothing otherwise.
std::optional<qint64> CourseCatalogueStore::agencyOfCourse(qint64 courseId) {
    const QVariant agency =
        db_.scalar(QStringLiteral("SELECT agency FROM courses WHERE id = ?"), {Db::id(courseId)});
    if (!agency.isValid()) {
        return std::nullopt;
    }
    return agency.toLongLong();
}

// Both sides pass through the database's divize_casefold, so 'Open Water' and 'OPEN WATER' count
// as the same name; LIMIT 1 stops at the first match.
bool CourseCatalogueStore::courseNameTaken(qint64 agencyId, const QString& name) {
    return db_
        .scalar(QStringLiteral("SELECT 1 FROM courses WHERE agency = ? AND "
                               "divize_casefold(name) = divize_casefold(?) LIMIT 1"),
                {Db::id(agencyId), name})
        .isValid();
}

qint64 CourseCatalogueStore::addCourseName(qint64 agencyId, const QString& name) {
    return db_.insert(QStringLiteral("INSERT INTO courses (name, agency) VALUES (?, ?)"),
                      {name, Db::id(agencyId)});
}

bool CourseCatalogueStore::renameCourse(qint64 courseId, const QString& name) {
    return db_.exec(QStringLiteral("UPDATE courses SET name = ? WHERE id = ?"),
                    {name, Db::id(courseId)}) > 0;
}

// Counts participant rows across every run of the course through the join to Student_Courses; zero
// when there are none.
int CourseCatalogueStore::participantsOfCourse(qint64 courseId) {
    return db_
        .scalar(QStringLiteral("SELECT count(*) FROM student_courses_students p "
                               "JOIN Student_Courses sc ON p.student_courses_id = sc.id "
                               "WHERE sc.Course_ID = ?"),
                {Db::id(courseId)})
        .toInt();
}

// The existence check and the deletions share one transaction, so a course already gone returns
// false before anything is deleted.
bool CourseCatalogueStore::removeCourseName(qint64 courseId) {
    Transaction tx(db_);
    if (!db_.scalar(QStringLiteral("SELECT 1 FROM courses WHERE id = ?"), {Db::id(courseId)})
             .isValid()) {
        return false;
    }
    // Runs without participants go too: left behind they would name no course, vanish from
    // every list, and still keep their instructor from being deleted.
    CourseRunStore(db_).removeRunsOfCourse(courseId);
    db_.exec(QStringLiteral("DELETE FROM courses WHERE id = ?"), {Db::id(courseId)});
    tx.commit();
    return true;
}
