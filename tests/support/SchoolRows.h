#pragma once

#include <QString>
#include <QVariant>
#include <array>

class Db;

// Small row builders for test fixtures: each puts one row of the school in place with sensible
// defaults and gives its id, so that a test names only what it is about.
//
//   SchoolRows rows(db);
//   const qint64 ana = rows.customer({.first = "Ana", .last = "Kim"});
//   const auto run = rows.signedOffRun({.customer = ana, .signedOff = 20260105});
class SchoolRows {
public:
    explicit SchoolRows(Db& db) : db_(db) {}

    struct Customer {
        QString first = QStringLiteral("Ana");
        QString last = QStringLiteral("Kim");
        QVariant born = QStringLiteral("19800131");  // a date key, or Null
        QString country = QStringLiteral("Malta");
        QVariant email;
        QString address;
    };
    qint64 customer(const Customer& c);
    qint64 customer() { return customer(Customer{}); }

    qint64 agency(const QString& name = QStringLiteral("Reef Academy"), bool show = true);
    qint64 course(qint64 agencyId, const QString& name = QStringLiteral("Open Water Diver"));

    struct Staff {
        QString first = QStringLiteral("Ivo");
        QString last = QStringLiteral("Tran");
        qint64 type = 1;  // the primary role: 1 is "Instructor"
        bool onStaff = true;
    };
    qint64 staff(const Staff& s);
    qint64 staff() { return staff(Staff{}); }
    qint64 staffAgency(qint64 staffId, qint64 agencyId, const QString& number);

    // A course run with one participant signed off: agency, course and instructor are made
    // when not given.
    struct SignedOffRun {
        qint64 customer = -1;
        QString name;  // the participant's stored name; the customer's names when empty
        qint64 course = -1;
        qint64 instructor = -1;
        long started = 20260101;
        long signedOff = 20260110;
    };
    struct Run {
        qint64 run;
        qint64 course;
        qint64 instructor;
        qint64 participant;
    };
    Run signedOffRun(const SignedOffRun& r);

    qint64 site(const QString& name = QStringLiteral("Blue Hole"));

    // A trip with one roster entry that logged one dive.
    struct LoggedDive {
        QString date = QStringLiteral("20260102");
        QString time = QStringLiteral("AM");
        qint64 tripType = 1;
        std::array<qint64, 4> sites{-1, -1, -1, -1};
        qint64 customer = -1;
        qint64 staffMember = -1;
        QString name = QStringLiteral("Ana Kim");
        int diveNumber = 1;
        QString timeIn = QStringLiteral("10:05");
        QString timeOut = QStringLiteral("10:50");
        QVariant maxDepth = 18;
        bool dived = true;
    };
    struct Dive {
        qint64 trip;
        qint64 entry;
        qint64 details;
    };
    Dive loggedDive(const LoggedDive& d);
    // Another logged dive of an existing roster entry.
    qint64 logAnotherDive(qint64 entry, int diveNumber, const QString& timeIn = {},
                          const QString& timeOut = {}, const QVariant& maxDepth = {});

    // An equipment type shown after the others (or at `colorder` when given).
    qint64 equipmentType(const QString& name = QStringLiteral("Wetsuit"), bool hidden = false,
                         int colorder = -1);
    // A stock item; a model or shop ID given as a null QVariant is stored as none.
    struct StockItem {
        qint64 type = 1;  // "BCD" in a new school
        QVariant model = QStringLiteral("Drift");
        QVariant shopId = QStringLiteral("07");
        bool onHire = false;
        bool onLend = false;
        bool repair = false;
        bool deleted = false;
        long serviceDue = 0;
    };
    qint64 stockItem(const StockItem& s);
    qint64 stockItem() { return stockItem(StockItem{}); }
    // A hire, lend or repair record of an item; `enddate` -1 leaves it open.
    qint64 hire(qint64 item, long date, long enddate = -1,
                const QVariant& to = QStringLiteral("Ana Kim"), int days = 3);
    qint64 lend(qint64 item, long date, long enddate = -1,
                const QVariant& to = QStringLiteral("Ben Ode"), int days = 7);
    qint64 repairRecord(qint64 item, long date, long enddate = -1,
                        const QString& problem = QStringLiteral("Leaks"));
    // A lend or hire of an item, open (end date -1) unless an end date is given. The start and
    // the days are stored as given, so that a fixture can store what no window would.
    struct ItemOut {
        qint64 item = -1;
        QVariant date = 20260301;
        QVariant days = 7;
        QVariant person = QStringLiteral("Ana Kim");
        long endDate = -1;
    };
    qint64 lend(const ItemOut& o);
    qint64 hire(const ItemOut& o);
    qint64 note(long date, const QString& subject, const QString& text = {}, int urgent = 0);
    qint64 contact(const QString& displayname, const QString& telephone = {},
                   const QString& mobile = {});
    // An item allocated to a roster entry of a trip.
    qint64 allocation(qint64 entry, qint64 item, qint64 trip);
    // A site under a country and an area.
    qint64 site(const QString& name, const QString& area, const QString& country);
    // A photograph of a site; empty bytes leave the row without a picture.
    qint64 sitePhoto(qint64 siteId, const QByteArray& bytes,
                     const QString& fileName = QStringLiteral("/photos/reef.jpg"));
    qint64 tripType(const QString& name, const QVariant& listorder);

    // A trip with a number of roster entries (none: a trip only browsed to in the roster).
    struct Trip {
        QString date = QStringLiteral("20260102");
        QString time = QStringLiteral("AM");
        qint64 tripType = 1;
        QVariant nodives = 2;  // as stored: a number, a text or Null
        std::array<qint64, 4> sites{-1, -1, -1, -1};
        int entries = 1;
    };
    qint64 trip(const Trip& t);
    // A course run without participants: open, or closed when `closed` is set. The course and
    // the instructor are made when not given.
    struct NewRun {
        qint64 course = -1;
        qint64 instructor = -1;
        long started = 20260101;
        long signedOff = 99999999;
        bool closed = false;
    };
    qint64 run(const NewRun& r);
    // A participant of a run: a customer, or a name only (customer -1).
    qint64 participant(qint64 runId, qint64 customerId, const QString& name,
                       bool signedOff = false);
    qint64 qualification(qint64 staffId, qint64 courseId);
    // A roster entry of a trip, stored as given (a Null group or tanks stays Null).
    struct Entry {
        qint64 trip = -1;
        QString name = QStringLiteral("Ana Kim");
        QString role = QStringLiteral("Fun Diver");
        QVariant tanks = 2;
        QVariant group = 99;
        qint64 customer = -1;
        qint64 staffMember = -1;
    };
    qint64 entry(const Entry& e);
    // A gas mix (one mixed-gas tank) of a roster entry.
    qint64 gasMix(qint64 entry, qint64 trip, double o2 = 32);

private:
    Db& db_;
};
