#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "store/RowUpdate.h"
#include "store/Choice.h"

class Db;
class RowView;

// A dive site's description as the site window shows and edits it. The numbers are kept as the
// row holds them (a Null stays Null), so that saving an unchanged site writes nothing.
struct Site {
    qint64 id = -1;
    QString name;
    QString location;
    QString country;
    QString gps;
    QVariant max_depth;
    QVariant ave_depth;
    QVariant ave_vis;
    QString comments;
    QVariant difficulty;
    QVariant current;
    bool hasMap = false;  // the row holds map bytes
    QString mapfilename;

    bool operator==(const Site&) const = default;
};

// One row of a site's photographs, without its bytes.
struct SitePhoto {
    qint64 id = -1;
    bool hasBytes = false;
    bool operator==(const SitePhoto&) const = default;
};

// A stored picture with the path of the file it was taken from.
struct StoredPicture {
    QByteArray bytes;
    QString fileName;
};

// A dive at the site, read straight from the engine for the site's log list: the texts are the
// stored UTF-8, valid while the row is handed over.
class SiteDiveView {
public:
    explicit SiteDiveView(const RowView& row) : row_(row) {}
    qint64 tripId() const;
    QByteArrayView date() const;  // the trip's date key, yyyymmdd
    QByteArrayView time() const;
    QByteArrayView tripTypeName() const;
    int diveNumber() const;
    qint64 participants() const;  // the trip's roster entries
    qint64 tripType() const;

private:
    const RowView& row_;
};

// The same, copied out.
struct SiteDive {
    qint64 tripId = -1;
    QString date;
    QString time;
    QString tripTypeName;
    int diveNumber = 0;
    qint64 participants = 0;
    qint64 tripType = -1;
    bool operator==(const SiteDive&) const = default;
};

// The dive-site catalogue (tables dive_sites and dive_sites_photos), on the connection of one
// operation. Countries, areas and sites may leave out one site (`except`, the site being
// deleted); a country or area that was never given reads as an empty text. Database failures
// throw DbError.
class SiteStore {
public:
    explicit SiteStore(Db& db) : db_(db) {}

    qint64 count();

    // The countries, the areas of a country and the sites of an area, each in the user's locale
    // order.
    QStringList countries(qint64 except = -1);
    QStringList areas(const QString& country, qint64 except = -1);
    std::vector<Choice> sites(const QString& country, const QString& area, qint64 except = -1);

    std::optional<Site> find(qint64 id);
    // Writes the description fields of `edited` that differ from `stored` (the site as it was
    // read). False when the row is no longer there.
    bool update(const Site& stored, const Site& edited);
    // The same, not overwriting a field another desk changed since `stored` was read.
    RowUpdate::Result save(const Site& stored, const Site& edited);
    // The window's caption of each field `save` writes, in its order.
    static const QStringList& fieldCaptions();
    // Adds a site and gives its id.
    qint64 add(const QString& country, const QString& area, const QString& name);
    // Hands every trip that used the site, as any of its four dives, to `replacement`, then
    // deletes the site; all of it or none of it. False when the site was already gone (the trips
    // are handed on all the same). The site's photographs stay where they are.
    bool remove(qint64 id, qint64 replacement);

    StoredPicture map(qint64 siteId);
    // Puts a map's bytes and its file's path into the site's row, in one statement.
    void storeMap(qint64 siteId, const QString& fileName, const QByteArray& bytes);

    // The site's photographs in id order, saying which hold bytes; no bytes are read.
    std::vector<SitePhoto> photos(qint64 siteId);
    StoredPicture photo(qint64 photoId);
    // Adds a photograph with its bytes and path, in one statement; gives its id.
    qint64 addPhoto(qint64 siteId, const QString& fileName, const QByteArray& bytes);
    void deletePhoto(qint64 photoId);

    // The logged dives at the site: the trips with at least one roster entry that used it as
    // dive n, for n up to the trip's number of dives (a stored number outside 1 to 4 reads as 2).
    // By dive number, then newest trip first.
    void dives(qint64 siteId, const std::function<void(const SiteDiveView&)>& row);
    std::vector<SiteDive> dives(qint64 siteId);

private:
    Db& db_;
};
