#pragma once

#include <QDate>
#include <QString>
#include <vector>

class Db;

// An item still out on a lend or hire whose agreed days have run out by the day looked at.
struct OverdueItem {
    QString type;
    QString model;   // empty when not stored
    QString shopId;  // empty when not stored
    QString person;  // the person or company it went to; empty when not stored
    long date = 0;   // date number of the day it went out
    QString days;    // the agreed days as stored
    int overdueDays = 0;
};

// An item whose service date has come by the day looked at.
struct ServiceItem {
    QString type;
    QString model;
    QString shopId;
    long serviceDue = 0;  // date number
};

// A trip of the day with people on its roster.
struct DiaryTrip {
    QString tripType;
    QString time;  // "AM", "PM" or "Night"
    int participants = 0;
    // The names of the trip's dive sites that exist, in dive order.
    std::vector<QString> sites;
};

// One row of the diary of a day.
struct DiaryEntry {
    // In the order the diary lists them.
    enum class Kind { Overdue, Note, Service, Trips };
    Kind kind = Kind::Note;
    long date = 0;  // date number shown in the date cell
    QString subject;
    QString body;
    bool urgent = false;
    qint64 noteId = -1;  // the note of a note row; -1 for every other row

    bool isNote() const { return kind == Kind::Note; }
};

// What the diary shows for one day: equipment overdue back from lends and hires, the day's
// notes, equipment due for service and the day's trips. It reads the equipment, trip and site
// tables and writes nothing. Database failures throw DbError.
class DiaryStore {
public:
    explicit DiaryStore(Db& db) : db_(db) {}

    // The diary's rows for `day` in their order: overdue lends, overdue hires, the day's notes,
    // the service row (when any item is due) and the trips row (always). Overdue equipment is
    // only looked for when `day` is not after `today`.
    std::vector<DiaryEntry> entries(const QDate& day, const QDate& today);
    // The parts of those rows, so that a list following other desks reads only the part a
    // change can touch: the overdue rows (none after `today`), the service row (none when no
    // item is due) and the trips row.
    std::vector<DiaryEntry> overdueEntries(const QDate& day, const QDate& today);
    std::vector<DiaryEntry> serviceEntries(const QDate& day);
    DiaryEntry tripsEntry(const QDate& day);

    // Open lends (hires) of items not deleted that went out before `day` and whose agreed days
    // have run out by it, counted in calendar days. A row whose start is no date is left out.
    std::vector<OverdueItem> overdueLends(const QDate& day);
    std::vector<OverdueItem> overdueHires(const QDate& day);
    // Items, deleted ones too, whose service date is set and not after `day`, by type.
    std::vector<ServiceItem> dueForService(const QDate& day);
    // The day's trips with people on their roster, by trip type order, then AM, PM, Night.
    std::vector<DiaryTrip> trips(const QDate& day);

private:
    std::vector<OverdueItem> overdue(const QString& table, const QString& personColumn,
                                     const QDate& day);

    Db& db_;
};
