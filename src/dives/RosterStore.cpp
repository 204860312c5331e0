#include "dives/RosterStore.h"

#include "store/Db.h"
#include "store/TextMatch.h"
#include "store/Texts.h"

#include <QSet>
#include <algorithm>

qint64 RosterStore::addCustomer(qint64 diveId, qint64 customerId, const QString& name,
                                double tanks, const QString& role) {
    return db_.insert(QStringLiteral("INSERT INTO triplist (dive_id, diver_id, name, tanks, role) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {Db::id(diveId), Db::id(customerId), name, tanks, role});
}

void RosterStore::unlinkCustomer(qint64 customerId) {
    db_.exec(QStringLiteral("UPDATE triplist SET diver_id = -1 WHERE diver_id = ?"),
             {Db::id(customerId)});
}

void RosterStore::removeEquipmentAllocationsOfType(qint64 typeId) {
    db_.exec(QStringLiteral("DELETE FROM triplist_equipment WHERE equipment_id IN "
                            "(SELECT id FROM Equipment_Stock WHERE equipment_type = ?)"),
             {Db::id(typeId)});
}

void RosterStore::replaceSite(qint64 siteId, qint64 replacementId) {
    for (const char* column : {"divesite1", "divesite2", "divesite3", "divesite4"}) {
        db_.exec(QStringLiteral("UPDATE dives SET ") + QLatin1String(column) +
                     QStringLiteral(" = ? WHERE ") + QLatin1String(column) + QStringLiteral(" = ?"),
                 {Db::id(replacementId), Db::id(siteId)});
    }
}

void RosterStore::unlinkStaff(qint64 staffId) {
    db_.exec(QStringLiteral("UPDATE triplist SET staff_id = -1 WHERE staff_id = ?"),
             {Db::id(staffId)});
}

int RosterStore::nextFreeGroup(const std::vector<int>& ascendingGroups) {
    int previous = 0;
    for (const int group : ascendingGroups) {
        // Entries without a real group (none stored, 0 or less) take no number.
        if (group <= 0) {
            continue;
        }
        if (group > previous + 1) {
            return previous + 1;
        }
        previous = group;
    }
    return previous + 1;
}

RosterStore::CourseGroupResult RosterStore::addCourseGroup(
    qint64 diveId, const std::optional<CoursePerson>& instructor,
    const std::vector<CoursePerson>& participants, double tanks) {
    CourseGroupResult result;
    Transaction transaction(db_);

    // The trip's entries in one reading; everything after is decided in memory in the order
    // the people are added, so that a name twice in the run is added once and then listed.
    std::vector<int> groups;
    QSet<qint64> staff;
    QSet<QString> names;
    const auto nameKey = [](const QString& name) {
        return TextMatch::caseKey(
            Texts::replaceChars(name, QStringLiteral("'"), QStringLiteral("`")));
    };
    db_.each(QStringLiteral("SELECT t.id, t.\"group\", t.staff_id, t.name FROM dives d "
                            "LEFT JOIN triplist t ON t.dive_id = d.id WHERE d.id = ?"),
             {Db::id(diveId)}, [&](const RowView& r) {
                 result.tripFound = true;
                 if (r.isNull(0)) {
                     return;  // a trip without entries
                 }
                 if (!r.isNull(1)) {
                     groups.push_back(static_cast<int>(r.integer(1)));
                 }
                 if (!r.isNull(2)) {
                     staff.insert(r.integer(2));
                 }
                 names.insert(nameKey(r.text(3)));
             });
    if (!result.tripFound) {
        return result;
    }
    std::sort(groups.begin(), groups.end());
    result.group = nextFreeGroup(groups);
    if (result.group > 20) {
        result.groupsFull = true;
        result.group = 99;
    }

    if (instructor) {
        if (staff.contains(instructor->id)) {
            ++result.alreadyListed;
        } else {
            db_.insert(QStringLiteral("INSERT INTO triplist (dive_id, staff_id, name, tanks, role, "
                                      "\"group\") VALUES (?, ?, ?, ?, 'Instructor', ?)"),
                       {Db::id(diveId), Db::id(instructor->id), instructor->name, tanks,
                        result.group});
            staff.insert(instructor->id);
            names.insert(nameKey(instructor->name));
            ++result.added;
        }
    }
    for (const CoursePerson& person : participants) {
        const QString stored =
            Texts::replaceChars(person.name, QStringLiteral("'"), QStringLiteral("`"));
        const QString key = nameKey(stored);
        if (names.contains(key)) {
            ++result.alreadyListed;
            continue;
        }
        db_.insert(QStringLiteral("INSERT INTO triplist (dive_id, diver_id, name, tanks, role, "
                                  "\"group\") VALUES (?, ?, ?, ?, 'Student', ?)"),
                   {Db::id(diveId), Db::id(person.id), stored, tanks, result.group});
        names.insert(key);
        ++result.added;
    }
    transaction.commit();
    return result;
}
