/*
 * Reads the bundled country list, one name per line, and returns the names trimmed, without blank
 * lines or repeats, sorted case-insensitively in British English collation order. A resource that
 * cannot be opened gives an empty list.
 */
#include "store/Countries.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <algorithm>

namespace Countries {

QStringList names() {
    QFile file(QStringLiteral(":/store/countries.txt"));
    QStringList result;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QString name = line.trimmed();
            if (!name.isEmpty() && !result.contains(name)) {
                result << name;
            }
        }
    }
    QCollator collator(QLocale(QLocale::English, QLocale::UnitedKingdom));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(result.begin(), result.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
    return result;
}

}  // namespace Countries
