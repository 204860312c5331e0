/*
 * Converts calendar dates to and from the eight-digit yyyymmdd form, as text or as a number, and
 * formats stored values as day/month/year. Key parsing goes through fromDateNumber, and every
 * showDate text splits the digits by position.
 */
#include "store/Dates.h"

#include <algorithm>

namespace Dates {

QString dateKey(const QDate& date) {
    return date.toString(QStringLiteral("yyyyMMdd"));
}

long dateNumber(const QDate& date) {
    return date.year() * 10000L + date.month() * 100L + date.day();
}

QDate fromDateKey(const QString& key) {
    if (key.size() != 8) {
        return {};
    }
    bool ok = false;
    const long n = key.toLong(&ok);
    return ok ? fromDateNumber(n) : QDate();
}

QDate fromDateNumber(long number) {
    // Values outside the eight-digit range are refused here; QDate itself gives an invalid date
    // for in-range digits that make no date, such as month 13.
    if (number < 10000101L || number > 99991231L) {
        return {};
    }
    return QDate(static_cast<int>(number / 10000), static_cast<int>(number / 100 % 100),
                 static_cast<int>(number % 100));
}

DateParts splitDateNumber(const QString& value) {
    return {value.mid(6, 2), value.mid(4, 2), value.left(4)};
}

DateParts splitDateNumber(long value) {
    return splitDateNumber(QString::number(value));
}

QString showDate(const QString& value) {
    const DateParts p = splitDateNumber(value);
    return p.day + QLatin1Char('/') + p.month + QLatin1Char('/') + p.year;
}

QString showDate(QByteArrayView value) {
    if (value.isEmpty()) {
        return {};
    }
    const auto part = [value](qsizetype from, qsizetype length) {
        // Clamping keeps a short value from slicing past its end: with five bytes, part(6, 2)
        // starts at 5 with length 0 and gives empty text, and part(4, 2) gives one byte.
        return QLatin1StringView(value.sliced(
            std::min(from, value.size()), std::clamp<qsizetype>(value.size() - from, 0, length)));
    };
    QString shown;
    shown.reserve(10);
    shown.append(part(6, 2))
        .append(QLatin1Char('/'))
        .append(part(4, 2))
        .append(QLatin1Char('/'))
        .append(part(0, 4));
    return shown;
}

QString showDate(long value) {
    return showDate(QString::number(value));
}

}  // namespace Dates
