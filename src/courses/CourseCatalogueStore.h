#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "store/Choice.h"

class Db;

// The training agencies and their course names (tables agencies and courses). Database failures
// throw DbError.
class CourseCatalogueStore {
public:
    explicit CourseCatalogueStore(Db& db) : db_(db) {}

    // Every agency by its short name, in table order.
    std::vector<Choice> agencies();
    // The agency's course names, in table order.
    std::vector<Choice> coursesOfAgency(qint64 agencyId);
    // The agency of a course name; nothing when the course is gone.
    std::optional<qint64> agencyOfCourse(qint64 courseId);

private:
    Db& db_;
};
