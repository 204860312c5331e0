/*
 * Holds the SQL for dive sites, their maps and photos, and the dives made at a site, on top of the
 * Db wrapper. Country and area lists group names with the divize_casefold function and sort with
 * the divize_locale collation, which the connection must know. Each list query leaves out one site
 * by id. Pictures are read and written as raw bytes, and a separate query only tells whether each
 * photo holds bytes, which keeps photo lists small. A site's dives come from one UNION ALL query
 * built once, either as views on each row or copied into SiteDive values.
 */
#include "sites/SiteStore.h"

#include <QSqlQuery>

#include "dives/RosterStore.h"
#include "store/Db.h"

namespace {

// Countries and areas are compared as a duplicate check compares names: case is ignored in
// every script, so "Malta" and "MALTA" are one country. A site without one reads as empty.
const QString kCountry = QStringLiteral("divize_casefold(ifnull(country, ''))");
const QString kArea = QStringLiteral("divize_casefold(ifnull(location, ''))");

// The site's dives as dive n: trips that name the site in column divesite<n> and have at least
// one roster entry, for n up to the trip's number of dives. One indexed branch per dive number.
QString diveBranch(int n) {
    // For n = 3 this selects 3 AS dive, where d.divesite3 = ?1 and the trip counts at least 3
    // dives; the numbered ?1 lets every branch share the one bound site id.
    const QString number = QString::number(n);
    QString branch = QStringLiteral("SELECT d.id, d.date, d.time, t.type, ") + number +
                     QStringLiteral(
                         " AS dive, (SELECT count(*) FROM triplist l WHERE l.dive_id = d.id) AS "
                         "people, d.trip_type FROM dives d JOIN trip_types t ON t.id = d.trip_type "
                         "WHERE d.divesite") +
                     number + QStringLiteral(" = ?1");
    // Dive 1 has no count condition. A trip whose nodives is 0 or NULL counts as 2, so its
    // divesite2 counts but its divesite3 does not.
    if (n > 1) {
        // A number of dives outside 1 to 4, or none, counts as 2.
        branch += QStringLiteral(
                      " AND (CASE WHEN d.nodives IN (1, 2, 3, 4) THEN d.nodives ELSE 2 "
                      "END) >= ") +
                  number;
    }
    return branch;
}

const QString kSiteDives = []() -> QString {
    QString sql = QStringLiteral("SELECT id, date, time, type, dive, people, trip_type FROM (");
    for (int n = 1; n <= 4; ++n) {
        if (n > 1) {
            sql += QStringLiteral(" UNION ALL ");
        }
        sql += diveBranch(n);
    }
    // people > 0 drops trips without roster entries; rows come by dive number, then newest date,
    // then highest id.
    return sql + QStringLiteral(") AS site_dives WHERE people > 0 ORDER BY dive, date DESC, id DESC");
}();

// The description columns the site window writes, in the order of `values` below.
const QStringList kColumns{QStringLiteral("gps"),        QStringLiteral("max_depth"),
                           QStringLiteral("ave_depth"),  QStringLiteral("ave_vis"),
                           QStringLiteral("comments"),   QStringLiteral("difficulty"),
                           QStringLiteral("\"current\"")};

// Must stay in kColumns order, since both lists go to RowUpdate::write side by side; fieldCaptions
// follows the same order.
QVariantList values(const Site& s) {
    return {s.gps, s.max_depth, s.ave_depth, s.ave_vis, s.comments, s.difficulty, s.current};
}

}  // namespace

// Column numbers follow kSiteDives: id, date, time, type, dive, people, trip_type. A
// QByteArrayView does not own its bytes, so it is good only while the row it points into is.
qint64 SiteDiveView::tripId() const {
    return row_.integer(0);
}
QByteArrayView SiteDiveView::date() const {
    return row_.utf8(1);
}
QByteArrayView SiteDiveView::time() const {
    return row_.utf8(2);
}
QByteArrayView SiteDiveView::tripTypeName() const {
    return row_.utf8(3);
}
int SiteDiveView::diveNumber() const {
    return static_cast<int>(row_.integer(4));
}
qint64 SiteDiveView::participants() const {
    return row_.integer(5);
}
qint64 SiteDiveView::tripType() const {
    return row_.integer(6);
}

qint64 SiteStore::count() {
    return db_.scalar(QStringLiteral("SELECT count(*) FROM dive_sites")).toLongLong();
}

QStringList SiteStore::countries(qint64 except) {
    QStringList list;
    // Names group without regard to case, and min shows one spelling per group: "Malta" and
    // "MALTA" show as "MALTA", since 'A' sorts before 'a'. Sites without a country give one empty
    // entry. `except` leaves out the site being edited.
    db_.each(QStringLiteral("SELECT min(ifnull(country, '')) AS c FROM dive_sites WHERE id <> ? "
                            "GROUP BY ") +
                 kCountry + QStringLiteral(" ORDER BY min(ifnull(country, '')) COLLATE divize_locale"),
             {Db::id(except)}, [&list](const RowView& r) { list << r.text(0); });
    return list;
}

QStringList SiteStore::areas(const QString& country, qint64 except) {
    QStringList list;
    // The country is case-folded on both sides, so any spelling of it matches.
    db_.each(QStringLiteral("SELECT min(ifnull(location, '')) AS a FROM dive_sites WHERE id <> ? "
                            "AND ") +
                 kCountry + QStringLiteral(" = divize_casefold(?) GROUP BY ") + kArea +
                 QStringLiteral(" ORDER BY min(ifnull(location, '')) COLLATE divize_locale"),
             {Db::id(except), country}, [&list](const RowView& r) { list << r.text(0); });
    return list;
}

std::vector<Choice> SiteStore::sites(const QString& country, const QString& area, qint64 except) {
    std::vector<Choice> list;
    // Equal names are ordered by id, so they keep a fixed order.
    db_.each(QStringLiteral("SELECT id, ifnull(name, '') AS n FROM dive_sites WHERE id <> ? AND ") +
                 kCountry + QStringLiteral(" = divize_casefold(?) AND ") + kArea +
                 QStringLiteral(" = divize_casefold(?) ORDER BY ifnull(name, '') COLLATE "
                                "divize_locale, id"),
             {Db::id(except), country, area}, [&list](const RowView& r) {
                 list.push_back({r.text(1), r.integer(0)});
             });
    return list;
}

std::optional<Site> SiteStore::find(qint64 id) {
    // Column 11 is true only for a map of at least one byte; the map itself is not read here.
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT id, name, location, country, gps, max_depth, ave_depth, ave_vis, "
                       "comments, difficulty, \"current\", map IS NOT NULL AND length(map) > 0, "
                       "mapfilename FROM dive_sites WHERE id = ?"),
        {Db::id(id)});
    if (!q.next()) {
        return std::nullopt;
    }
    Site s;
    s.id = q.value(0).toLongLong();
    s.name = q.value(1).toString();
    s.location = q.value(2).toString();
    s.country = q.value(3).toString();
    s.gps = q.value(4).toString();
    // Kept as QVariant, so a NULL stays apart from 0.
    s.max_depth = q.value(5);
    s.ave_depth = q.value(6);
    s.ave_vis = q.value(7);
    s.comments = q.value(8).toString();
    s.difficulty = q.value(9);
    s.current = q.value(10);
    s.hasMap = q.value(11).toInt() != 0;
    s.mapfilename = q.value(12).toString();
    return s;
}

bool SiteStore::update(const Site& stored, const Site& edited) {
    return save(stored, edited).saved();
}

RowUpdate::Result SiteStore::save(const Site& stored, const Site& edited) {
    // Passes the values as read and as edited; update reduces the Result to saved().
    return RowUpdate::write(db_, "dive_sites", edited.id, kColumns, values(stored), values(edited));
}

const QStringList& SiteStore::fieldCaptions() {
    static const QStringList captions = {
        QStringLiteral("GPS Location"),       QStringLiteral("Maximum Depth"),
        QStringLiteral("Average Depth"),      QStringLiteral("Average Visibility"),
        QStringLiteral("Comments"),           QStringLiteral("Difficulty"),
        QStringLiteral("Current")};
    return captions;
}

qint64 SiteStore::add(const QString& country, const QString& area, const QString& name) {
    // Only the name, area and country are stored; the id of the new row is returned.
    return db_.insert(
        QStringLiteral("INSERT INTO dive_sites (name, location, country) VALUES (?, ?, ?)"),
        {name, area, country});
}

bool SiteStore::remove(qint64 id, qint64 replacement) {
    // Dives naming the site move to the replacement before the delete; the commit is reached only
    // when both steps complete.
    Transaction tx(db_);
    RosterStore(db_).replaceSite(id, replacement);
    // False when no site had this id.
    const bool existed =
        db_.exec(QStringLiteral("DELETE FROM dive_sites WHERE id = ?"), {Db::id(id)}) > 0;
    tx.commit();
    return existed;
}

StoredPicture SiteStore::map(qint64 siteId) {
    QSqlQuery q = db_.query(QStringLiteral("SELECT map, mapfilename FROM dive_sites WHERE id = ?"),
                            {Db::id(siteId)});
    if (!q.next()) {
        // An unknown site gives an empty StoredPicture.
        return {};
    }
    return {q.value(0).toByteArray(), q.value(1).toString()};
}

void SiteStore::storeMap(qint64 siteId, const QString& fileName, const QByteArray& bytes) {
    db_.exec(QStringLiteral("UPDATE dive_sites SET map = ?, mapfilename = ? WHERE id = ?"),
             {bytes, fileName, Db::id(siteId)});
}

std::vector<SitePhoto> SiteStore::photos(qint64 siteId) {
    // length() of a stored picture is known without reading the picture.
    std::vector<SitePhoto> list;
    db_.each(QStringLiteral("SELECT id, photo IS NOT NULL AND length(photo) > 0 FROM "
                            "dive_sites_photos WHERE dive_sites_id = ? ORDER BY id"),
             {Db::id(siteId)}, [&list](const RowView& r) {
                 // hasBytes comes from the second column, true only for a photo of at least one
                 // byte.
                 list.push_back({r.integer(0), r.integer(1) != 0});
             });
    return list;
}

StoredPicture SiteStore::photo(qint64 photoId) {
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT photo, photo_filename FROM dive_sites_photos WHERE id = ?"),
        {Db::id(photoId)});
    if (!q.next()) {
        return {};
    }
    return {q.value(0).toByteArray(), q.value(1).toString()};
}

qint64 SiteStore::addPhoto(qint64 siteId, const QString& fileName, const QByteArray& bytes) {
    return db_.insert(QStringLiteral("INSERT INTO dive_sites_photos (dive_sites_id, photo, "
                                     "photo_filename) VALUES (?, ?, ?)"),
                      {Db::id(siteId), bytes, fileName});
}

void SiteStore::deletePhoto(qint64 photoId) {
    // An id that matches no row deletes nothing and reports nothing.
    db_.exec(QStringLiteral("DELETE FROM dive_sites_photos WHERE id = ?"), {Db::id(photoId)});
}

void SiteStore::dives(qint64 siteId, const std::function<void(const SiteDiveView&)>& row) {
    // The site id is bound once and serves all four branches through ?1.
    db_.each(kSiteDives, {Db::id(siteId)}, [&row](const RowView& r) { row(SiteDiveView(r)); });
}

std::vector<SiteDive> SiteStore::dives(qint64 siteId) {
    std::vector<SiteDive> list;
    dives(siteId, [&list](const SiteDiveView& d) {
        // The text is copied out of each view before the next row replaces it.
        list.push_back({d.tripId(), QString::fromUtf8(d.date()), QString::fromUtf8(d.time()),
                        QString::fromUtf8(d.tripTypeName()), d.diveNumber(), d.participants(),
                        d.tripType()});
    });
    return list;
}
