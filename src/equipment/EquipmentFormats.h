#pragma once

#include <QDate>
#include <QString>
#include <optional>

struct OutingRecord;

// The texts the equipment window shows for an item's state, and the day arithmetic of hires
// and lends that the diary shares. Dates are date numbers (yyyymmdd); days are calendar days.
namespace EquipmentFormats {

// The day a hire or lend begun on `start` for `days` days is due back.
QDate returnDay(long start, int days);
// Calendar days from the return day to `today`: above 0 overdue, 0 due back today, below 0 not
// due yet. 0 when the start is not a date.
int daysOverdue(long start, int days, const QDate& today);

// The item's comment while in repair: since when, for how many days, and the fault. Without an
// open repair record, "In repair". Lines end in CR LF.
QString repairComment(const std::optional<OutingRecord>& open, const QDate& today);
// The comment while hired out (`hire`) or lent out: since when, for how long, the return day,
// who has it and, when it is due, "DUE BACK TODAY!" or "OVERDUE BY n DAYS!". Lines end in CR LF.
QString outComment(bool hire, const std::optional<OutingRecord>& open, const QDate& today);

// The list's "Service Due" text: the day as dd/mm/yyyy, or "None Set".
QString serviceDue(long dateNumber);

// The shop ID of the `i`th item (from 1) of a batch whose first ID is `initial`: the number
// `initial` starts with, counted up by i - 1 and written with at least two digits ("9" gives
// "09", "10", ...). A null text when `initial` does not start with a number above 0.
QString numberedShopId(const QString& initial, int i);

// A whole number of days from 0 to 999 typed in a box; nothing for any other text.
std::optional<int> days(const QString& typed);
// A whole quantity from 1 to 50 typed in a box; nothing for any other text.
std::optional<int> quantity(const QString& typed);

}  // namespace EquipmentFormats
