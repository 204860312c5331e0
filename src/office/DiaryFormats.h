#pragma once

#include <QDate>
#include <QString>
#include <vector>

struct DiaryTrip;
struct OverdueItem;
struct ServiceItem;

// The texts the diary shows, made from what DiaryStore reads.
namespace DiaryFormats {

// An item as the overdue rows name it: type and model, type and shop ID, or all three.
QString itemName(const QString& type, const QString& model, const QString& shopId);
// "<item> overdue by <n> days".
QString overdueSubject(const OverdueItem& item);
// "Lent out on 01 March 2023 to Ana for 7 days." (hires: "Hired out on ...").
QString overdueBody(const OverdueItem& item, bool hire);
// One line per item, CR LF between them.
QString serviceBody(const std::vector<ServiceItem>& items);
// The trips row's text; "No trips scheduled for this day" without trips.
QString tripsBody(const std::vector<DiaryTrip>& trips);
QString tripsSubject(int trips);
// "Monday, 5 March 2006", as the diary's caption writes its day.
QString longDay(const QDate& day);
// "05 March 2006".
QString dayMonthYear(const QDate& day);
// A stored count of days as a whole number; anything else reads as 0.
int wholeDays(const QString& stored);

}  // namespace DiaryFormats
