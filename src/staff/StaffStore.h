#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "store/Choice.h"
#include "store/RowUpdate.h"

class Db;

// A staff member's record as the staff window edits it. Truth values are plain booleans here;
// the store writes them as -1 and 0.
struct StaffMember {
    qint64 id = -1;
    QString first_name;
    QString last_name;
    QString date_of_birth;  // yyyymmdd as stored; a null text is stored as Null (not known)
    bool medical = false;
    bool OnStaff = false;
    bool Freelance = false;
    qint64 type = -1;  // the primary role, a staff_types id
    QString comments;
    QString address;
    QString country;
    QString telephone;
    QString email_address;
    QString emergencyname;
    QString emergencyaddress;
    QString emergencycountry;
    QString emergencytelephone;
    QString emergencyemail_address;
    QString insurance;
    QString filename;
    bool hasPhoto = false;

    QString fullName() const { return first_name + QLatin1Char(' ') + last_name; }
    bool operator==(const StaffMember&) const = default;
};

// A staff member as pick lists name one.
struct StaffName {
    qint64 id = -1;
    QString firstName;
    QString lastName;

    // "Last, First", as every list of staff shows a member.
    QString listName() const { return lastName + QStringLiteral(", ") + firstName; }
    bool operator==(const StaffName&) const = default;
};

// One of a member's relevant qualifications: a course name of an agency's catalogue.
struct StaffQualification {
    qint64 id = -1;  // the staff_qualifications row
    QString agency;
    QString course;
};

// An agency a member may instruct for, with the member's number there.
struct StaffAgency {
    qint64 id = -1;  // the staff_agencies row
    QString agency;
    QString agencyNo;
};

// The staff, their roles, agency numbers and qualifications (tables staff, staff_types,
// staff_agencies, staff_qualifications), on the connection of one operation. Database failures
// throw DbError.
class StaffStore {
public:
    explicit StaffStore(Db& db) : db_(db) {}

    // Every role, in stored order.
    std::vector<Choice> staffTypes();
    // The members of a role: those on staff first, each part by last name in the user's order.
    std::vector<StaffName> membersOfRole(qint64 typeId);

    std::optional<StaffMember> find(qint64 id);
    // The member's names; nothing when the member is gone.
    std::optional<StaffName> name(qint64 id);
    QByteArray photo(qint64 id);

    // Adds a member and gives the id the insert numbered it with.
    qint64 insert(const StaffMember& member);
    // Writes the fields of `edited` that differ from `stored` (the record as it was read). False
    // when the row is no longer there.
    bool update(const StaffMember& stored, const StaffMember& edited);
    // The same, not overwriting a field another desk changed since `stored` was read.
    RowUpdate::Result save(const StaffMember& stored, const StaffMember& edited);
    // The window's caption of each field `save` writes, in its order.
    static const QStringList& fieldCaptions();
    // Keeps a picture's bytes in the member's row, with the path it came from. False when the
    // row is no longer there.
    bool storePhoto(qint64 id, const QString& fileName, const QByteArray& bytes);

    // Whether the member instructs any course run (and so may not be deleted).
    bool instructsCourseRuns(qint64 id);
    enum class Removal { Removed, Instructor, Missing };
    // Deletes a member who instructs no course run, with the member's agency numbers and
    // qualifications; the member's roster entries stay under their stored names, unlinked. All
    // of it happens, or none of it.
    Removal remove(qint64 id);

    // The member's qualifications, in stored order.
    std::vector<StaffQualification> qualifications(qint64 staffId);
    // The same course may be given twice. Gives the new row's id.
    qint64 addQualification(qint64 staffId, qint64 courseId);
    void removeQualification(qint64 qualificationId);
    // The qualification rows that name a course name of the agency (the agency is going).
    void removeQualificationsOfAgencyCourses(qint64 agencyId);

    // The agencies the member may instruct for, in stored order.
    std::vector<StaffAgency> agencies(qint64 staffId);
    // Gives the new row's id; nothing when the member already has that agency.
    std::optional<qint64> addAgency(qint64 staffId, qint64 agencyId, const QString& agencyNo);
    void removeAgency(qint64 staffAgencyId);
    // The number of one agency row; nothing when the row is gone.
    std::optional<QString> agencyNumber(qint64 staffAgencyId);
    // False when the row is gone.
    bool setAgencyNumber(qint64 staffAgencyId, const QString& agencyNo);

    // Every member with at least one agency, in id order.
    std::vector<StaffName> instructors();
    // The members with the agency, in id order.
    std::vector<StaffName> instructorsOfAgency(qint64 agencyId);
    // The members on staff with the agency, by last and first name.
    std::vector<StaffName> onStaffInstructorsOfAgency(qint64 agencyId);

private:
    std::vector<StaffName> names(const QString& sql, const QVariantList& values);

    Db& db_;
};
