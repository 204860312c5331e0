/*
 * Builds the English texts of the diary's entries: the name of a hired or lent item, overdue
 * subjects and bodies, service reminders and a day's trip list. Dates are formatted through a
 * fixed UK English locale, whatever the system's locale is. wholeDays() reads a stored day count
 * that may come back either as an integer or as a real.
 */
#include "office/DiaryFormats.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "office/DiaryStore.h"
#include "store/Dates.h"

namespace DiaryFormats {

namespace {

// Day and month names in the language of the rest of the program's texts.
const QLocale& english() {
    // Built once, on first use.
    static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
    return locale;
}

QString dayText(long dateNumber) {
    const QDate date = Dates::fromDateNumber(dateNumber);
    // A number that does not give a valid date still shows, through Dates::showDate().
    return date.isValid() ? dayMonthYear(date) : Dates::showDate(dateNumber);
}

}  // namespace

QString itemName(const QString& type, const QString& model, const QString& shopId) {
    const QString space = QStringLiteral(" ");
    // For example, type "Tank", model "X" and shop id "7" give "Tank X-7"; without a model "Tank
    // 7", without a shop id "Tank X". When both are empty the text ends in a space.
    if (model.isEmpty()) {
        return type + space + shopId;
    }
    if (shopId.isEmpty()) {
        return type + space + model;
    }
    return type + space + model + QLatin1Char('-') + shopId;
}

QString overdueSubject(const OverdueItem& item) {
    return itemName(item.type, item.model, item.shopId) + QStringLiteral(" overdue by ") +
           QString::number(item.overdueDays) + QStringLiteral(" days");
}

QString overdueBody(const OverdueItem& item, bool hire) {
    return (hire ? QStringLiteral("Hired out on ") : QStringLiteral("Lent out on ")) +
           dayText(item.date) + QStringLiteral(" to ") + item.person + QStringLiteral(" for ") +
           item.days + QStringLiteral(" days.");
}

QString serviceBody(const std::vector<ServiceItem>& items) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(items.size()));
    for (const ServiceItem& i : items) {
        lines << QStringLiteral("Item due for service on ") + Dates::showDate(i.serviceDue) +
                     QStringLiteral(": (") + i.type + QStringLiteral(") ") + i.model +
                     QStringLiteral(" - Shop ID: ") + i.shopId;
    }
    // Lines are joined with CR LF, with none after the last.
    return lines.join(QStringLiteral("\r\n"));
}

QString tripsBody(const std::vector<DiaryTrip>& trips) {
    if (trips.empty()) {
        return QStringLiteral("No trips scheduled for this day");
    }
    // The trip list uses LF alone, and each trip ends with a blank line, the last one included.
    const QChar lf = QLatin1Char('\n');
    QString text;
    for (const DiaryTrip& t : trips) {
        text += t.tripType.toUpper() + lf;
        text += t.time + QStringLiteral(" trip with ") + QString::number(t.participants) +
                QStringLiteral(" participants.") + lf;
        text += QStringLiteral("Dive Sites:") + lf;
        for (const QString& site : t.sites) {
            text += site + lf;
        }
        text += lf;
    }
    return text;
}

QString tripsSubject(int trips) {
    return QString::number(trips) + QStringLiteral(" Scheduled trips for this day");
}

QString longDay(const QDate& day) {
    // Weekday name, day without a leading zero, full month name, four-digit year.
    return english().toString(day, QStringLiteral("dddd, d MMMM yyyy"));
}

QString dayMonthYear(const QDate& day) {
    // The day always has two digits here.
    return english().toString(day, QStringLiteral("dd MMMM yyyy"));
}

int wholeDays(const QString& stored) {
    // Whole numbers are clamped to plus or minus 100000: "12" gives 12 and "1000000000" gives
    // 100000. " 7.0 " gives 7 through the real path, while "7.5", "abc" and "2e5" give 0, since a
    // real beyond 100000 is refused rather than clamped.
    const QString text = stored.trimmed();
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) {
        return static_cast<int>(std::clamp<qlonglong>(whole, -100000, 100000));
    }
    // A number the engine kept as a real ("7.0") is whole when it has no fraction.
    const double real = text.toDouble(&ok);
    if (ok && std::isfinite(real) && real == std::floor(real) && std::abs(real) <= 100000) {
        return static_cast<int>(real);
    }
    return 0;
}

}  // namespace DiaryFormats
