/*
 * Holds the text and day arithmetic for the equipment window. It parses typed days and quantities,
 * numbers the shop IDs of a new batch, and builds the repair, hire and lend comments from an open
 * outing record. returnDay and daysOverdue are the base that the comment builders and the store's
 * overdue check both rely on.
 */
#include "equipment/EquipmentFormats.h"

#include "equipment/EquipmentStore.h"
#include "store/Dates.h"

namespace EquipmentFormats {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// A whole number typed in a box, blanks around it allowed; nothing for anything else.
std::optional<int> wholeNumber(const QString& typed, int lowest, int highest) {
    const QString text = typed.trimmed();
    // At most 9 digits are read, so toInt cannot overflow an int. Empty or all-blank text is
    // refused.
    if (text.isEmpty() || text.size() > 9) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        // Only ASCII digits pass: signs, decimal points and blanks inside the number are all
        // refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    const int value = text.toInt();
    if (value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

// Adds a small number to a number written in decimal digits, of any length.
QString addTo(QString digits, int add) {
    // Adds column by column from the last digit and stops once there is no carry. For example,
    // "99" plus 2 first gives "01" with a carry of 1, which is then prepended to give "101".
    int carry = add;
    for (qsizetype i = digits.size() - 1; i >= 0 && carry > 0; --i) {
        const int sum = digits[i].digitValue() + carry;
        digits[i] = QLatin1Char(static_cast<char>('0' + sum % 10));
        carry = sum / 10;
    }
    if (carry > 0) {
        digits.prepend(QString::number(carry));
    }
    return digits;
}

}  // namespace

QDate returnDay(long start, int days) {
    return Dates::fromDateNumber(start).addDays(days);
}

int daysOverdue(long start, int days, const QDate& today) {
    const QDate due = returnDay(start, days);
    // The result is 0 when either the start or today is not a valid date.
    return due.isValid() && today.isValid() ? static_cast<int>(due.daysTo(today)) : 0;
}

QString repairComment(const std::optional<OutingRecord>& open, const QDate& today) {
    if (!open) {
        return QStringLiteral("In repair");
    }
    const QDate from = Dates::fromDateNumber(open->date);
    // The day count is 0 when either date is invalid.
    const qint64 inRepair = from.isValid() && today.isValid() ? from.daysTo(today) : 0;
    return QStringLiteral("In repair from: ") + Dates::showDate(open->date) + QStringLiteral(" (") +
           QString::number(inRepair) + QStringLiteral(" days)") + kLineBreak + open->problem;
}

QString outComment(bool hire, const std::optional<OutingRecord>& open, const QDate& today) {
    if (!open) {
        return hire ? QStringLiteral("Currently hired out") : QStringLiteral("Currently lent out");
    }
    const QDate back = returnDay(open->date, open->days);
    QString text = (hire ? QStringLiteral("Hired out on: ") : QStringLiteral("Lent out on: ")) +
                   Dates::showDate(open->date) + QStringLiteral(" for ") +
                   QString::number(open->days) + QStringLiteral(" days") + kLineBreak +
                   QStringLiteral("Return on: ") +
                   (back.isValid() ? Dates::showDate(Dates::dateNumber(back)) : QString()) +
                   kLineBreak + QStringLiteral("To: ") + open->heldBy;
    // Without a valid return day, neither the due line nor the overdue line is added. A negative
    // count, meaning not due yet, also adds nothing.
    if (back.isValid()) {
        const int overdue = daysOverdue(open->date, open->days, today);
        if (overdue > 0) {
            text += kLineBreak + QStringLiteral("OVERDUE BY ") + QString::number(overdue) +
                    QStringLiteral(" DAYS!");
        } else if (overdue == 0) {
            text += kLineBreak + QStringLiteral("DUE BACK TODAY!");
        }
    }
    return text;
}

QString serviceDue(long dateNumber) {
    // Zero or a negative number means that no service day is set.
    return dateNumber > 0 ? Dates::showDate(dateNumber) : QStringLiteral("None Set");
}

QString numberedShopId(const QString& initial, int i) {
    // As the number at the start of the text: blanks before it are skipped, anything after it
    // is not part of it ("A1" has none).
    qsizetype at = 0;
    while (at < initial.size() && initial[at].isSpace()) {
        ++at;
    }
    QString digits;
    for (;
         at < initial.size() && initial[at] >= QLatin1Char('0') && initial[at] <= QLatin1Char('9');
         ++at) {
        // Leading zeros are dropped, so "007" counts as 7. A lone "0" leaves no digits and gives a
        // null text.
        if (digits.isEmpty() && initial[at] == QLatin1Char('0')) {
            continue;  // leading zeros add nothing to the number
        }
        digits += initial[at];
    }
    if (digits.isEmpty()) {
        return {};
    }
    // With "9", items 1 to 3 get "9", "10" and "11" before padding. Because addTo works on digits,
    // the count can grow past the int range.
    const QString counted = addTo(digits, i - 1);
    // A single digit is padded with "0", so "9" becomes "09".
    return counted.size() < 2 ? QLatin1Char('0') + counted : counted;
}

std::optional<int> days(const QString& typed) {
    return wholeNumber(typed, 0, 999);
}

std::optional<int> quantity(const QString& typed) {
    return wholeNumber(typed, 1, 50);
}

}  // namespace EquipmentFormats
