/*
 * Reads stored times of day into minutes since midnight and formats logged dives' times,
 * durations, depths and buddy groups. time and minutes both parse through minuteOfDay, and
 * duration formats what minutes counts, so what counts as a time is decided in one place.
 */
#include "dives/DiveFormats.h"

namespace DiveFormats {

namespace {

// One or two digits as a number; -1 for anything else.
int smallNumber(QStringView digits) {
    if (digits.isEmpty() || digits.size() > 2) {
        return -1;
    }
    int value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return -1;
        }
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

QString twoDigits(int value) {
    // Tens then units; the callers here pass an hour 0–23 or a minute 0–59, so two digits suffice:
    // 5 gives "05".
    const QChar digits[] = {QChar(u'0' + value / 10), QChar(u'0' + value % 10)};
    return QString(digits, 2);
}

}  // namespace

std::optional<int> minuteOfDay(const QString& stored) {
    const QStringView text = QStringView(stored).trimmed();
    // Split at the first colon, so "10:05:00" leaves "05:00" as the minute, which smallNumber
    // rejects.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        return std::nullopt;
    }
    const int hour = smallNumber(text.left(colon));
    const int minute = smallNumber(text.mid(colon + 1));
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        return std::nullopt;
    }
    return hour * 60 + minute;
}

std::optional<QString> time(const QString& stored) {
    const std::optional<int> m = minuteOfDay(stored);
    if (!m) {
        return std::nullopt;
    }
    return twoDigits(*m / 60) + QLatin1Char(':') + twoDigits(*m % 60);
}

std::optional<int> minutes(const QString& timeIn, const QString& timeOut) {
    const std::optional<int> in = minuteOfDay(timeIn);
    const std::optional<int> out = minuteOfDay(timeOut);
    if (!in || !out) {
        return std::nullopt;
    }
    // An earlier out time wraps past midnight: in 23:50 (1430) and out 00:20 (20) give 20 − 1430 +
    // 1440 = 30; equal times give 0.
    return *out >= *in ? *out - *in : *out - *in + 24 * 60;
}

QString duration(const QString& timeIn, const QString& timeOut) {
    return QString::number(minutes(timeIn, timeOut).value_or(0)) + QStringLiteral(" mins");
}

QString depth(const QString& maxDepth, bool imperial) {
    return maxDepth + (imperial ? QStringLiteral(" ft") : QStringLiteral(" m"));
}

QString group(int group) {
    return group == 99 ? QStringLiteral("none") : QString::number(group);
}

}  // namespace DiveFormats
