#include "courses/CourseCatalogueStore.h"

#include "store/Db.h"

std::vector<Choice> CourseCatalogueStore::agencies() {
    std::vector<Choice> list;
    db_.each(QStringLiteral("SELECT id, name FROM agencies ORDER BY id"), {},
             [&list](const RowView& r) { list.push_back({r.text(1), r.integer(0)}); });
    return list;
}

std::vector<Choice> CourseCatalogueStore::coursesOfAgency(qint64 agencyId) {
    std::vector<Choice> list;
    db_.each(QStringLiteral("SELECT id, name FROM courses WHERE agency = ? ORDER BY id"),
             {Db::id(agencyId)},
             [&list](const RowView& r) { list.push_back({r.text(1), r.integer(0)}); });
    return list;
}

std::optional<qint64> CourseCatalogueStore::agencyOfCourse(qint64 courseId) {
    const QVariant agency =
        db_.scalar(QStringLiteral("SELECT agency FROM courses WHERE id = ?"), {Db::id(courseId)});
    if (!agency.isValid()) {
        return std::nullopt;
    }
    return agency.toLongLong();
}
