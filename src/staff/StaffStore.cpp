/*
 * Reads and writes staff members, their agency memberships and their qualifications through Db.
 * The single column list kColumns drives the select in find, the insert and the row update, and
 * values() yields bound values in the same order, so those three stay in step only by position.
 * Flags are written as -1 and 0 and read back as true for any non-zero value. remove and addAgency
 * each open a Transaction, and commit is reached only on their success path.
 */
#include "staff/StaffStore.h"

#include <QSqlQuery>
#include <QStringList>

#include "dives/RosterStore.h"
#include "store/Db.h"

namespace {

// True is stored as -1, false as 0.
constexpr int kTrue = -1;
constexpr int kFalse = 0;

QVariant truth(bool value) {
    return value ? kTrue : kFalse;
}

// A date of birth nobody has given stays Null; any other value is written as it is.
QVariant dateValue(const QString& key) {
    // QString::isNull is true only for a null string, so an empty but non-null string is written
    // as an empty value, not as Null.
    return key.isNull() ? QVariant() : QVariant(key);
}

// The columns the staff window writes, in the order of `values` below.
const QString kColumns = QStringLiteral(
    "first_name, last_name, date_of_birth, medical, OnStaff, Freelance, type, comments, address, "
    "country, telephone, email_address, emergencyname, emergencyaddress, emergencycountry, "
    "emergencytelephone, emergencyemail_address, insurance");

// Entry i here is the value for column i of kColumns; a new column must be added at the same place
// in both.
QVariantList values(const StaffMember& m) {
    return {m.first_name,
            m.last_name,
            dateValue(m.date_of_birth),
            truth(m.medical),
            truth(m.OnStaff),
            truth(m.Freelance),
            Db::id(m.type),
            m.comments,
            m.address,
            m.country,
            m.telephone,
            m.email_address,
            m.emergencyname,
            m.emergencyaddress,
            m.emergencycountry,
            m.emergencytelephone,
            m.emergencyemail_address,
            m.insurance};
}

QString text(const QSqlQuery& q, int column) {
    return q.value(column).toString();
}

}  // namespace

// Each Choice takes the type name as its text and the row id as its value, in id order.
std::vector<Choice> StaffStore::staffTypes() {
    std::vector<Choice> list;
    db_.each(QStringLiteral("SELECT id, type FROM staff_types ORDER BY id"), {},
             [&list](const RowView& r) {
                 list.push_back({r.text(1), r.integer(0)});
             });
    return list;
}

// The query must return id, first name and last name as columns 0, 1 and 2.
std::vector<StaffName> StaffStore::names(const QString& sql, const QVariantList& values) {
    std::vector<StaffName> list;
    db_.each(sql, values, [&list](const RowView& r) {
        list.push_back({r.integer(0), r.text(1), r.text(2)});
    });
    return list;
}

// The trailing id gives members with identical names a fixed order.
std::vector<StaffName> StaffStore::membersOfRole(qint64 typeId) {
    // On staff first (a truth value is any number but 0); a member whose flag was never set
    // counts as not on staff.
    return names(QStringLiteral("SELECT id, first_name, last_name FROM staff WHERE type = ? "
                                "ORDER BY CASE WHEN OnStaff <> 0 THEN 0 ELSE 1 END, "
                                "last_name COLLATE divize_locale, "
                                "first_name COLLATE divize_locale, id"),
                 {Db::id(typeId)});
}

// Column 0 is id, columns 1 to 18 follow kColumns, column 19 is filename and column 20 is a flag
// computed in SQL, so the photo itself is not read here. No matching row gives nullopt.
std::optional<StaffMember> StaffStore::find(qint64 id) {
    QSqlQuery q =
        db_.query(QStringLiteral("SELECT id, ") + kColumns +
                      QStringLiteral(", filename, photo IS NOT NULL AND length(photo) > 0 "
                                     "FROM staff WHERE id = ?"),
                  {Db::id(id)});
    if (!q.next()) {
        return std::nullopt;
    }
    StaffMember m;
    m.id = q.value(0).toLongLong();
    m.first_name = text(q, 1);
    m.last_name = text(q, 2);
    m.date_of_birth = text(q, 3);
    m.medical = q.value(4).toInt() != 0;
    m.OnStaff = q.value(5).toInt() != 0;
    m.Freelance = q.value(6).toInt() != 0;
    // A Null type reads as -1.
    m.type = q.value(7).isNull() ? -1 : q.value(7).toLongLong();
    m.comments = text(q, 8);
    m.address = text(q, 9);
    m.country = text(q, 10);
    m.telephone = text(q, 11);
    m.email_address = text(q, 12);
    m.emergencyname = text(q, 13);
    m.emergencyaddress = text(q, 14);
    m.emergencycountry = text(q, 15);
    m.emergencytelephone = text(q, 16);
    m.emergencyemail_address = text(q, 17);
    m.insurance = text(q, 18);
    m.filename = text(q, 19);
    // A photo that is Null or has zero length both read as no photo.
    m.hasPhoto = q.value(20).toInt() != 0;
    return m;
}

std::optional<StaffName> StaffStore::name(qint64 id) {
    std::vector<StaffName> found = names(
        QStringLiteral("SELECT id, first_name, last_name FROM staff WHERE id = ?"), {Db::id(id)});
    if (found.empty()) {
        return std::nullopt;
    }
    return std::move(found.front());
}

// The photo's bytes are read only here, separately from find.
QByteArray StaffStore::photo(qint64 id) {
    return db_.scalar(QStringLiteral("SELECT photo FROM staff WHERE id = ?"), {Db::id(id)})
        .toByteArray();
}

// The 18 placeholders match the 18 columns of kColumns.
qint64 StaffStore::insert(const StaffMember& member) {
    return db_.insert(QStringLiteral("INSERT INTO staff (") + kColumns +
                          QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                         "?, ?, ?)"),
                      values(member));
}

bool StaffStore::update(const StaffMember& stored, const StaffMember& edited) {
    return save(stored, edited).saved();
}

// Splitting on ", " gives the 18 column names in the order values() uses; the list is built once
// and reused. RowUpdate::write is given the stored and edited values in that same order.
RowUpdate::Result StaffStore::save(const StaffMember& stored, const StaffMember& edited) {
    static const QStringList columns = kColumns.split(QStringLiteral(", "));
    return RowUpdate::write(db_, "staff", edited.id, columns, values(stored), values(edited));
}

// The captions are in kColumns order, one for each of the 18 columns, so caption i names column i.
const QStringList& StaffStore::fieldCaptions() {
    static const QStringList captions = {
        QStringLiteral("First Name"),        QStringLiteral("Last Name"),
        QStringLiteral("Date of Birth"),     QStringLiteral("Medical"),
        QStringLiteral("On Staff"),          QStringLiteral("Freelance"),
        QStringLiteral("Primary Role"),      QStringLiteral("Comments"),
        QStringLiteral("Address"),           QStringLiteral("Country"),
        QStringLiteral("Telephone"),         QStringLiteral("Email"),
        QStringLiteral("Emergency Contact Name"), QStringLiteral("Emergency Address"),
        QStringLiteral("Emergency Country"), QStringLiteral("Emergency Telephone"),
        QStringLiteral("Emergency Email"),   QStringLiteral("Insurance details")};
    return captions;
}

// Returns true only when the update changed a row, so an id with no row gives false.
bool StaffStore::storePhoto(qint64 id, const QString& fileName, const QByteArray& bytes) {
    return db_.exec(QStringLiteral("UPDATE staff SET photo = ?, filename = ? WHERE id = ?"),
                    {bytes, fileName, Db::id(id)}) > 0;
}

// True as soon as one course run names this member as its instructor.
bool StaffStore::instructsCourseRuns(qint64 id) {
    return db_
        .scalar(QStringLiteral("SELECT 1 FROM Student_Courses WHERE Instructor_ID = ? LIMIT 1"),
                {Db::id(id)})
        .isValid();
}

// The instructor check comes before any delete, so a member who instructs a course run is left
// untouched. Roster links, qualifications and agency memberships are removed before the staff row;
// if no staff row is deleted, Missing is returned and commit is not reached.
StaffStore::Removal StaffStore::remove(qint64 id) {
    const QVariant member = Db::id(id);
    Transaction tx(db_);
    if (instructsCourseRuns(id)) {
        return Removal::Instructor;
    }
    RosterStore(db_).unlinkStaff(id);
    db_.exec(QStringLiteral("DELETE FROM staff_qualifications WHERE staff_id = ?"), {member});
    db_.exec(QStringLiteral("DELETE FROM staff_agencies WHERE staff_id = ?"), {member});
    if (db_.exec(QStringLiteral("DELETE FROM staff WHERE id = ?"), {member}) == 0) {
        return Removal::Missing;
    }
    tx.commit();
    return Removal::Removed;
}

// The inner joins list only qualifications whose course and that course's agency both exist.
std::vector<StaffQualification> StaffStore::qualifications(qint64 staffId) {
    std::vector<StaffQualification> list;
    db_.each(QStringLiteral("SELECT q.id, a.name, c.name FROM staff_qualifications q "
                            "JOIN courses c ON c.id = q.course_id "
                            "JOIN agencies a ON a.id = c.agency "
                            "WHERE q.staff_id = ? ORDER BY q.id"),
             {Db::id(staffId)}, [&list](const RowView& r) {
                 list.push_back({r.integer(0), r.text(1), r.text(2)});
             });
    return list;
}

// Unlike addAgency, this does not check for an existing row, so the same course can be added
// twice.
qint64 StaffStore::addQualification(qint64 staffId, qint64 courseId) {
    return db_.insert(
        QStringLiteral("INSERT INTO staff_qualifications (staff_id, course_id) VALUES (?, ?)"),
        {Db::id(staffId), Db::id(courseId)});
}

void StaffStore::removeQualification(qint64 qualificationId) {
    db_.exec(QStringLiteral("DELETE FROM staff_qualifications WHERE id = ?"),
             {Db::id(qualificationId)});
}

// Removes every member's qualifications in every course of the given agency.
void StaffStore::removeQualificationsOfAgencyCourses(qint64 agencyId) {
    db_.exec(QStringLiteral("DELETE FROM staff_qualifications WHERE course_id IN "
                            "(SELECT id FROM courses WHERE agency = ?)"),
             {Db::id(agencyId)});
}

std::vector<StaffAgency> StaffStore::agencies(qint64 staffId) {
    std::vector<StaffAgency> list;
    db_.each(QStringLiteral("SELECT sa.id, a.name, sa.agency_no FROM staff_agencies sa "
                            "JOIN agencies a ON a.id = sa.agency_id "
                            "WHERE sa.staff_id = ? ORDER BY sa.id"),
             {Db::id(staffId)}, [&list](const RowView& r) {
                 list.push_back({r.integer(0), r.text(1), r.text(2)});
             });
    return list;
}

// Returns nullopt when the member already belongs to this agency; the check and the insert run
// inside one transaction. The insert lists agency_no before agency_id, and the bound values follow
// that order.
std::optional<qint64> StaffStore::addAgency(qint64 staffId, qint64 agencyId,
                                            const QString& agencyNo) {
    const QVariant member = Db::id(staffId);
    const QVariant agency = Db::id(agencyId);
    Transaction tx(db_);
    if (db_.scalar(QStringLiteral("SELECT 1 FROM staff_agencies WHERE staff_id = ? AND "
                                  "agency_id = ? LIMIT 1"),
                   {member, agency})
            .isValid()) {
        return std::nullopt;
    }
    const qint64 id = db_.insert(QStringLiteral("INSERT INTO staff_agencies (staff_id, agency_no, "
                                                "agency_id) VALUES (?, ?, ?)"),
                                 {member, agencyNo, agency});
    tx.commit();
    return id;
}

void StaffStore::removeAgency(qint64 staffAgencyId) {
    db_.exec(QStringLiteral("DELETE FROM staff_agencies WHERE id = ?"), {Db::id(staffAgencyId)});
}

// nullopt means no such membership, while an empty string is a membership with an empty number.
std::optional<QString> StaffStore::agencyNumber(qint64 staffAgencyId) {
    QSqlQuery q = db_.query(QStringLiteral("SELECT agency_no FROM staff_agencies WHERE id = ?"),
                            {Db::id(staffAgencyId)});
    if (!q.next()) {
        return std::nullopt;
    }
    return q.value(0).toString();
}

// True only when a membership row was updated.
bool StaffStore::setAgencyNumber(qint64 staffAgencyId, const QString& agencyNo) {
    return db_.exec(QStringLiteral("UPDATE staff_agencies SET agency_no = ? WHERE id = ?"),
                    {agencyNo, Db::id(staffAgencyId)}) > 0;
}

// An instructor here is any staff member with at least one agency membership, listed in id order.
std::vector<StaffName> StaffStore::instructors() {
    return names(QStringLiteral("SELECT st.id, st.first_name, st.last_name FROM staff st "
                                "WHERE EXISTS (SELECT 1 FROM staff_agencies sa "
                                "WHERE sa.staff_id = st.id) ORDER BY st.id"),
                 {});
}

std::vector<StaffName> StaffStore::instructorsOfAgency(qint64 agencyId) {
    return names(QStringLiteral("SELECT st.id, st.first_name, st.last_name FROM staff st "
                                "WHERE EXISTS (SELECT 1 FROM staff_agencies sa "
                                "WHERE sa.staff_id = st.id AND sa.agency_id = ?) ORDER BY st.id"),
                 {Db::id(agencyId)});
}

// Only members whose OnStaff flag is non-zero, sorted by last name, then first name, then id.
std::vector<StaffName> StaffStore::onStaffInstructorsOfAgency(qint64 agencyId) {
    return names(QStringLiteral("SELECT st.id, st.first_name, st.last_name FROM staff st "
                                "WHERE st.OnStaff <> 0 AND EXISTS (SELECT 1 FROM staff_agencies "
                                "sa WHERE sa.staff_id = st.id AND sa.agency_id = ?) "
                                "ORDER BY st.last_name COLLATE divize_locale, "
                                "st.first_name COLLATE divize_locale, st.id"),
                 {Db::id(agencyId)});
}
