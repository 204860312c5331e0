#pragma once

#include <QString>

class Db;

// The course runs and their participants (tables Student_Courses and student_courses_students).
// Database failures throw DbError.
class CourseRunStore {
public:
    explicit CourseRunStore(Db& db) : db_(db) {}

    // Makes a customer a participant of a course run, unless already one. True when added.
    bool addCustomer(qint64 runId, qint64 customerId, const QString& name);
    // A deleted customer's places stay on their runs under the stored name, unlinked (-1).
    void unlinkCustomer(qint64 customerId);

private:
    Db& db_;
};
