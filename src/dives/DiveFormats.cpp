#include "dives/DiveFormats.h"

#include <QTime>

namespace DiveFormats {

namespace {

std::optional<QTime> maskedTime(const QString& value) {
    const QString trimmed = value.trimmed();
    for (const char* format : {"H:mm", "H:m"}) {
        const QTime t = QTime::fromString(trimmed, QLatin1String(format));
        if (t.isValid()) {
            return t;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> minutes(const QString& timeIn, const QString& timeOut) {
    const std::optional<QTime> in = maskedTime(timeIn);
    const std::optional<QTime> out = maskedTime(timeOut);
    if (!in || !out) {
        return std::nullopt;
    }
    int m = in->secsTo(*out) / 60;
    if (m < 0) {
        m += 24 * 60;
    }
    return m;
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
