/*
 * Reads and writes the mixed-gas tanks of roster entries through Db. tripMixes joins each tank of
 * a dive to its entry's name, entryMixes lists one entry's tanks by id, add inserts only while the
 * entry still exists, and remove deletes by id. check and percent are static helpers that validate
 * a mix and format a share without touching the database.
 */
#include "dives/GasMixStore.h"

#include <cmath>

#include "store/Db.h"

namespace {

// A stored percentage as a number reads back: 32.0 as "32", 20.5 as "20.5".
QString number(const RowView& r, int column) {
    // The 'g' format with 15 significant digits drops trailing zeros, so 32.0 gives "32"; a NULL
    // column gives an empty text rather than "0".
    return r.isNull(column) ? QString() : QString::number(r.real(column), 'g', 15);
}

bool outsideShare(double value) {
    // The negated range test makes NaN count as outside, because every comparison with NaN is
    // false.
    return !(value >= 0 && value <= 100);
}

}  // namespace

std::vector<TripGasMix> GasMixStore::tripMixes(qint64 diveId) {
    std::vector<TripGasMix> mixes;
    db_.each(QStringLiteral("SELECT l.name, m.o2mix, m.n2mix, m.hemix "
                            "FROM triplist_gasmixes m JOIN triplist l ON l.id = m.triplist_id "
                            "WHERE m.dive_id = ? "
                            "ORDER BY l.name COLLATE divize_locale, m.o2mix, m.id"),
             {Db::id(diveId)}, [&mixes](const RowView& r) {
                 mixes.push_back({.name = r.text(0),
                                  .o2 = number(r, 1),
                                  .n2 = number(r, 2),
                                  .he = number(r, 3)});
             });
    return mixes;
}

std::vector<GasMix> GasMixStore::entryMixes(qint64 entryId) {
    std::vector<GasMix> mixes;
    // ifnull turns a missing share into 0, so each GasMix field always holds a number.
    db_.each(QStringLiteral("SELECT id, ifnull(o2mix, 0), ifnull(n2mix, 0), ifnull(hemix, 0) "
                            "FROM triplist_gasmixes WHERE triplist_id = ? ORDER BY id"),
             {Db::id(entryId)}, [&mixes](const RowView& r) {
                 mixes.push_back(
                     {.id = r.integer(0), .o2 = r.real(1), .n2 = r.real(2), .he = r.real(3)});
             });
    return mixes;
}

std::optional<qint64> GasMixStore::add(qint64 entryId, qint64 diveId, double o2, double n2,
                                       double he) {
    // The entry check and the insert run in one transaction, so the entry cannot vanish between
    // them; returning early without commit writes nothing.
    Transaction tx(db_);
    // A tank for an entry removed meanwhile would belong to nobody.
    if (!db_.scalar(QStringLiteral("SELECT 1 FROM triplist WHERE id = ?"), {Db::id(entryId)})
             .isValid()) {
        return std::nullopt;
    }
    const qint64 id = db_.insert(QStringLiteral("INSERT INTO triplist_gasmixes (triplist_id, "
                                                "dive_id, o2mix, n2mix, hemix) "
                                                "VALUES (?, ?, ?, ?, ?)"),
                                 {Db::id(entryId), Db::id(diveId), o2, n2, he});
    tx.commit();
    return id;
}

bool GasMixStore::remove(qint64 mixId) {
    // The count of deleted rows is 0 when the id is already gone.
    return db_.exec(QStringLiteral("DELETE FROM triplist_gasmixes WHERE id = ?"),
                    {Db::id(mixId)}) > 0;
}

GasMixStore::Problem GasMixStore::check(double o2, double n2, double he) {
    if (outsideShare(o2)) {
        return Problem::O2;
    }
    if (outsideShare(n2)) {
        return Problem::N2;
    }
    if (outsideShare(he)) {
        return Problem::He;
    }
    // The sum is rounded before the test, so 32.4 + 67.4 + 0 = 99.8 passes as 100, while 32 + 60 +
    // 0 = 92 gives Sum.
    if (std::lround(o2 + n2 + he) != 100) {
        return Problem::Sum;
    }
    return Problem::None;
}

QString GasMixStore::percent(double value) {
    return QString::number(value, 'g', 15);
}
