#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "store/Choice.h"

class Db;

// A training agency as the agency window edits it.
struct Agency {
    qint64 id = -1;
    QString name;       // the short name every list shows
    QString fullname;   // the long name
    bool show = false;  // offered when a course run is made or a staff member given an agency
    bool operator==(const Agency&) const = default;
};

// The training agencies and their course names (tables agencies and courses). Database failures
// throw DbError.
class CourseCatalogueStore {
public:
    explicit CourseCatalogueStore(Db& db) : db_(db) {}

    // Every agency by its short name, in table order.
    std::vector<Choice> agencies();
    // Every agency, hidden ones too, by short name in the user's order.
    std::vector<Choice> agenciesByName();
    // The agencies shown in lists (offered for new course runs and staff), in table order.
    std::vector<Choice> shownAgencies();
    std::optional<Agency> agency(qint64 id);
    // Adds an agency and gives the id the insert numbered it with.
    qint64 addAgency(const Agency& agency);
    // Writes the fields of `edited` that differ from `stored`. False when the row is gone.
    bool updateAgency(const Agency& stored, const Agency& edited);

    enum class AgencyRemoval { Removed, InUse, Missing };
    // Deletes an agency that no course run uses, with its course names and their qualification
    // rows; the staff's numbers at the agency stay. All of it happens, or none of it.
    AgencyRemoval removeAgency(qint64 id);

    // The agency's course names, in table order.
    std::vector<Choice> coursesOfAgency(qint64 agencyId);
    // The agency's course names by name in the user's order.
    std::vector<Choice> courseNamesByName(qint64 agencyId);
    // The agency of a course name; nothing when the course is gone.
    std::optional<qint64> agencyOfCourse(qint64 courseId);

    // Whether the agency has a course name equal to `name`, ignoring case in every script (but
    // not accents). The name is compared as given: the caller applies the backtick rule first.
    bool courseNameTaken(qint64 agencyId, const QString& name);
    qint64 addCourseName(qint64 agencyId, const QString& name);
    // False when the course name is gone.
    bool renameCourse(qint64 courseId, const QString& name);
    // The participants of every run of the course name.
    int participantsOfCourse(qint64 courseId);
    // Deletes a course name with every run of it and their participants; the qualification rows
    // that name it stay. All of it happens, or none of it. False when the course name is gone.
    bool removeCourseName(qint64 courseId);

private:
    std::vector<Choice> choices(const QString& sql, const QVariantList& values);

    Db& db_;
};
