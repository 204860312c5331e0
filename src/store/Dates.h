#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>

// Dates are stored as eight digits yyyymmdd: as text ("date keys", trips) or as a number ("date
// numbers", course runs, hires, loans, repairs, notes, service dates).
namespace Dates {

// A course run not yet completed carries this as its completion date.
constexpr long kNotCompleted = 99999999;
// A hire, loan or repair still open carries this as its end date.
constexpr long kOpenEnd = -1;

QString dateKey(const QDate& date);
long dateNumber(const QDate& date);
// The date of a key or number; an invalid date when the digits do not make one.
QDate fromDateKey(const QString& key);
QDate fromDateNumber(long number);

struct DateParts {
    QString day;
    QString month;
    QString year;
};

// Day = characters 7-8, month = 5-6, year = 1-4 of the value's text. A shorter value gives
// whatever those positions hold, and empty texts where there is nothing.
DateParts splitDateNumber(const QString& value);
DateParts splitDateNumber(long value);

// day "/" month "/" year, as every list shows a stored date.
QString showDate(const QString& value);
QString showDate(long value);
// The same for a stored text read straight from the engine, made in one piece; an empty value
// gives an empty text.
QString showDate(QByteArrayView value);

}  // namespace Dates
