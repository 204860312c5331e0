#include "courses/CourseRunStore.h"

#include "store/Db.h"

bool CourseRunStore::addCustomer(qint64 runId, qint64 customerId, const QString& name) {
    const QVariant run = Db::id(runId);
    const QVariant customer = Db::id(customerId);
    Transaction tx(db_);
    if (db_.scalar(QStringLiteral("SELECT id FROM student_courses_students "
                                  "WHERE student_courses_id = ? AND student_id = ?"),
                   {run, customer})
            .isValid()) {
        return false;
    }
    db_.insert(QStringLiteral("INSERT INTO student_courses_students "
                              "(student_courses_id, student_id, signedoff, name) "
                              "VALUES (?, ?, 0, ?)"),
               {run, customer, name});
    tx.commit();
    return true;
}

void CourseRunStore::unlinkCustomer(qint64 customerId) {
    db_.exec(QStringLiteral("UPDATE student_courses_students SET student_id = -1 "
                            "WHERE student_id = ?"),
             {Db::id(customerId)});
}
