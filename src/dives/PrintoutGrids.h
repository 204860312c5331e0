#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "printing/ReportGrid.h"

class QFont;
struct EquipmentType;
struct LoggedDive;
struct RosterEntry;
struct TripAllocation;
struct TripGasMix;

// What the trip roster hands its printouts: the trip as the roster shows it.
struct TripPrint {
    qint64 diveId = -1;
    QDate date;
    QString time;      // "AM", "PM", "Night"
    QString tripType;  // the trip type's name
    // The trip's accepted number of dives, 1 to 4.
    int dives = 2;
    // The roster's print-colour choice, "Yes" or "No".
    QString printColour = QStringLiteral("Yes");
    // The number of mixed-gas tanks on the trip.
    qint64 gasTotal = 0;
    // The site each dive's list shows.
    std::array<QString, 4> sites;

    // 50 prints the rows in their colours, 99 black on white.
    int effects() const { return printColour == QLatin1String("Yes") ? 50 : 99; }
    // "5 Mar 2024 (AM) - Boat Dive", the tail of every title of the trip's printouts.
    QString titleTail() const;
};

// The grids of the roster, equipment and dive-log printouts. Every grid has one fixed heading
// row of centred headings, an empty row 1, and data rows from row 2 that are 400 twips high and
// alternate light yellow and light green. In the roster and the equipment list an empty row
// goes before each new buddy group. Columns are as wide as their widest text in `bold` plus 100
// twips at `twipsPerPixel`.
namespace PrintoutGrids {

inline const QColor kYellow{255, 255, 210};
inline const QColor kGreen{210, 255, 210};
constexpr double kRowHeight = 400;

// A stored time as "hh:nn", or "  :  " when it is no time.
QString timeText(const QString& stored);
// The minutes from time in to time out as "45 mins", counted as DiveFormats::duration counts
// them (the lists show the same lengths), "0 mins" when either is no time.
QString lengthText(const QString& timeIn, const QString& timeOut);

ReportGrid roster(const std::vector<RosterEntry>& entries, bool imperial, const QFont& bold,
                  double twipsPerPixel);
// A column per shown type (in the order given) with the entry's first item of that type.
ReportGrid equipment(const std::vector<RosterEntry>& entries,
                     const std::vector<EquipmentType>& shownTypes,
                     const std::vector<TripAllocation>& allocations, const QFont& bold,
                     double twipsPerPixel);
ReportGrid gasMixes(const std::vector<TripGasMix>& mixes, const QFont& bold,
                    double twipsPerPixel);
ReportGrid diveLog(const std::vector<LoggedDive>& dives, bool imperial, const QFont& bold,
                   double twipsPerPixel);

}  // namespace PrintoutGrids
