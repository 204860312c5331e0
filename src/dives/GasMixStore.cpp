#include "dives/GasMixStore.h"

#include "store/Db.h"

namespace {

// A stored percentage as a number reads back: 32.0 as "32", 20.5 as "20.5".
QString number(const RowView& r, int column) {
    return r.isNull(column) ? QString() : QString::number(r.real(column), 'g', 15);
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
