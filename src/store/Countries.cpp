#include "store/Countries.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <algorithm>

namespace Countries {

QStringList names() {
    // Locale data also names regions and groupings; they are no country of residence.
    const QSet<QLocale::Territory> notACountry = {
        QLocale::AnyTerritory,  QLocale::World,        QLocale::Europe,
        QLocale::EuropeanUnion, QLocale::LatinAmerica, QLocale::OutlyingOceania,
    };
    QSet<QString> seen;
    QStringList result;
    for (int t = QLocale::AnyTerritory + 1; t <= QLocale::LastTerritory; ++t) {
        const auto territory = static_cast<QLocale::Territory>(t);
        if (notACountry.contains(territory)) {
            continue;
        }
        const QString name = QLocale::territoryToString(territory);
        if (name.isEmpty() || seen.contains(name)) {
            continue;
        }
        seen.insert(name);
        result << name;
    }
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedKingdom));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(result.begin(), result.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return result;
}

}  // namespace Countries
