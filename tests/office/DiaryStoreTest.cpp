/*
 * Checks how DiaryStore gathers one day's diary entries from a school database and how
 * DiaryFormats words them, on both storage engines. Each test writes rows through the inherited
 * rows helper, builds a fresh DiaryStore over *db and reads either one list (overdueLends,
 * overdueHires, trips) or the merged entries(day, today). As these tests show, the merged list
 * runs overdue lends and hires first, then notes, the service entry and the trips entry last. A
 * default stock item is named "BCD Drift-07", so most expected subjects start with that text.
 */
#include <algorithm>

#include "StoreFixture.h"
#include "office/DiaryFormats.h"
#include "office/DiaryStore.h"
#include "store/Dates.h"

namespace {

// Adds only a date helper to the shared office-store fixture, which provides db and rows.
class DiaryStoreTest : public OfficeStoreTest {
protected:
    // Builds a QDate from year, month and day so that case tables stay short.
    static QDate d(int y, int m, int day) { return QDate(y, m, day); }
};

// Runs every TEST_P below once per engine; GetParam() tells which engine is running.
DIVIZE_ON_BOTH_ENGINES(DiaryStoreTest);

// A 7-day lend from 1 March is due back on 8 March, so on a day in March it is that day minus 8
// days overdue; for example, 20 March gives 12.
TEST_P(DiaryStoreTest, ALendIsOverdueByCalendarDaysOnlyUpToToday) {
    const qint64 item = rows->stockItem();
    rows->lend({.item = item, .date = 20260301, .days = 7});
    const QDate today = d(2026, 3, 20);
    const struct {
        QDate day;
        int overdue;  // 0: not listed
    } cases[] = {
        {d(2026, 3, 1), 0},    // the day it went out
        {d(2026, 3, 8), 0},    // due back that day
        {d(2026, 3, 9), 1},    // a day late
        {d(2026, 3, 20), 12},  // today
        {d(2026, 3, 21), 0},   // after today nothing is overdue yet
        {d(2026, 4, 30), 0},
    };
    // overdueLends is only asked about days up to today; for a later day found stays empty, and
    // only the entries list shows that nothing is overdue.
    for (const auto& c : cases) {
        const std::vector<OverdueItem> found =
            c.day <= today ? DiaryStore(*db).overdueLends(c.day) : std::vector<OverdueItem>{};
        const std::vector<DiaryEntry> entries = DiaryStore(*db).entries(c.day, today);
        // front() relies on entries never being empty; a day without trips still yields the trips
        // entry, as a later test shows.
        const bool listed = entries.front().kind == DiaryEntry::Kind::Overdue;
        EXPECT_EQ(listed, c.overdue > 0) << c.day.toString().toStdString();
        // The count and subject are checked only for listed days, since found is empty for the
        // others.
        if (c.overdue > 0) {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].overdueDays, c.overdue);
            EXPECT_EQ(entries.front().subject,
                      QStringLiteral("BCD Drift-07 overdue by %1 days").arg(c.overdue));
        }
    }
}

TEST_P(DiaryStoreTest, AHireOverTheEndOfFebruaryCountsCalendarDays) {
    const qint64 item = rows->stockItem({.type = 2, .model = QStringLiteral("Mk2"), .shopId = {}});
    rows->hire({.item = item, .date = 20230227, .days = 3, .person = QStringLiteral("Reef Club")});
    // 27 February to 3 March 2023 is four days, not the 76 that subtracting the numbers gives.
    const std::vector<OverdueItem> found = DiaryStore(*db).overdueHires(d(2023, 3, 3));
    // The hire is due back on 2 March (27 February plus 3 days over a 28-day February), so 3 March
    // is one day late and 2 March, checked last, is not.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].overdueDays, 1);
    const std::vector<DiaryEntry> entries = DiaryStore(*db).entries(d(2023, 3, 3), d(2023, 3, 3));
    // The two entries are the overdue hire and the trips entry, which here counts no trips.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].subject, QStringLiteral("Regulator Mk2 overdue by 1 days"));
    EXPECT_EQ(entries[0].body,
              QStringLiteral("Hired out on 27 February 2023 to Reef Club for 3 days."));
    // An overdue entry carries the date the item went out, not the day viewed; it is urgent and
    // uses -1 as its note id because it is no note.
    EXPECT_EQ(entries[0].date, 20230227);
    EXPECT_TRUE(entries[0].urgent);
    EXPECT_EQ(entries[0].noteId, -1);
    EXPECT_TRUE(DiaryStore(*db).overdueHires(d(2023, 3, 2)).empty());
}

// Of three items, only O1's lend counts: R1's lend has an end date, and D1 is deleted, which also
// drops its hire.
TEST_P(DiaryStoreTest, ReturnedLendsAndDeletedItemsAreNeverOverdue) {
    const qint64 returned = rows->stockItem({.shopId = QStringLiteral("R1")});
    rows->lend({.item = returned, .date = 20260301, .days = 1, .endDate = 20260305});
    const qint64 deleted = rows->stockItem({.shopId = QStringLiteral("D1"), .deleted = true});
    rows->lend({.item = deleted, .date = 20260301, .days = 1});
    rows->hire({.item = deleted, .date = 20260301, .days = 1});
    const qint64 out = rows->stockItem({.shopId = QStringLiteral("O1")});
    rows->lend({.item = out, .date = 20260301, .days = 1});
    const std::vector<OverdueItem> lends = DiaryStore(*db).overdueLends(d(2026, 3, 10));
    ASSERT_EQ(lends.size(), 1u);
    EXPECT_EQ(lends[0].shopId, QStringLiteral("O1"));
    EXPECT_TRUE(DiaryStore(*db).overdueHires(d(2026, 3, 10)).empty());
}

// A name is the type name, a space, then model and shop ID joined by a hyphen; an empty string
// counts as missing, and with neither present the trailing space remains.
TEST_P(DiaryStoreTest, AnItemIsNamedByWhatItHas) {
    const struct {
        QVariant model;
        QVariant shopId;
        const char* name;
    } cases[] = {
        {QVariant(), QStringLiteral("07"), "BCD 07"},
        {QStringLiteral(""), QStringLiteral("07"), "BCD 07"},
        {QStringLiteral("Drift"), QVariant(), "BCD Drift"},
        {QStringLiteral("Drift"), QStringLiteral(""), "BCD Drift"},
        {QStringLiteral("Drift"), QStringLiteral("07"), "BCD Drift-07"},
        {QVariant(), QVariant(), "BCD "},
    };
    for (const auto& c : cases) {
        // Clearing the lends keeps one overdue row per case; items from earlier cases stay but
        // have no lend.
        db->exec(QStringLiteral("DELETE FROM Equipment_lend"));
        const qint64 item = rows->stockItem({.model = c.model, .shopId = c.shopId});
        rows->lend({.item = item, .date = 20260301, .days = 1, .person = QVariant()});
        // Lent on 1 March for 1 day, so due on 2 March, each case is 2 days overdue on 4 March.
        const std::vector<OverdueItem> found = DiaryStore(*db).overdueLends(d(2026, 3, 4));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(DiaryFormats::overdueSubject(found[0]),
                  QLatin1String(c.name) + QStringLiteral(" overdue by 2 days"))
            << c.name;
        // A lend to nobody named still reads as a sentence.
        EXPECT_EQ(DiaryFormats::overdueBody(found[0], false),
                  QStringLiteral("Lent out on 01 March 2026 to  for 1 days."));
    }
}

// Stores text and fractions where dates and day counts belong; the rows that can still be read
// must come back.
TEST_P(DiaryStoreTest, StoredValuesThatAreNoDateOrNoNumberDoNotStopTheFill) {
    DIVIZE_FILE_ONLY_VALUES();
    const qint64 item = rows->stockItem();
    // A start that is no date is left out; the rows after it still show.
    rows->lend({.item = item, .date = 20260231, .days = 1});
    // A text start date is left out, just as 31 February is.
    rows->lend({.item = item, .date = QStringLiteral("yesterday"), .days = 1});
    // Days given as text read as zero, so Bo's lend from 2 March is due that day and 8 days
    // overdue on 10 March, while the body repeats the stored text as it stands.
    rows->lend({.item = item,
                .date = 20260302,
                .days = QStringLiteral("a week"),
                .person = QStringLiteral("Bo")});
    // A day count of 2.5 and a null one also read as zero, giving 7 and 6 days overdue for lends
    // from 3 and 4 March.
    rows->lend({.item = item, .date = 20260303, .days = 2.5, .person = QStringLiteral("Cy")});
    rows->lend(
        {.item = item, .date = 20260304, .days = QVariant(), .person = QStringLiteral("Di")});
    const std::vector<OverdueItem> found = DiaryStore(*db).overdueLends(d(2026, 3, 10));
    // The results come in start-date order: Bo, Cy, Di.
    ASSERT_EQ(found.size(), 3u);
    // Days that are not a whole number read as none: overdue from the day after it went out.
    EXPECT_EQ(found[0].person, QStringLiteral("Bo"));
    EXPECT_EQ(found[0].overdueDays, 8);
    EXPECT_EQ(DiaryFormats::overdueBody(found[0], false),
              QStringLiteral("Lent out on 02 March 2026 to Bo for a week days."));
    EXPECT_EQ(found[1].overdueDays, 7);
    EXPECT_EQ(found[2].overdueDays, 6);
    // wholeDays trims spaces and accepts 7.0, but a number too large to hold reads as 0.
    EXPECT_EQ(DiaryFormats::wholeDays(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(DiaryFormats::wholeDays(QStringLiteral("7.0")), 7);
    EXPECT_EQ(DiaryFormats::wholeDays(QStringLiteral("1e9999")), 0);
}

// An item is listed for service from its due day onward, deleted items included, while a due value
// of 0 never lists it. The body lines do not follow the due date: R9, due first, comes after the
// two BCD items.
TEST_P(DiaryStoreTest, ServiceDatesFromTheirDayOnDeletedItemsIncluded) {
    rows->stockItem(
        {.model = QStringLiteral("Drift"), .shopId = QStringLiteral("A1"), .serviceDue = 20260310});
    rows->stockItem({.type = 2,
                     .model = QVariant(),
                     .shopId = QStringLiteral("R9"),
                     .deleted = true,
                     .serviceDue = 20260305});
    rows->stockItem({.model = QStringLiteral("Never"), .serviceDue = 0});
    rows->stockItem({.model = QStringLiteral("Later"), .serviceDue = 20260311});
    const QDate today = d(2026, 1, 1);
    const struct {
        QDate day;
        QStringList lines;
    } cases[] = {
        {d(2026, 3, 4), {}},
        {d(2026, 3, 9), {"Item due for service on 05/03/2026: (Regulator)  - Shop ID: R9"}},
        {d(2026, 3, 10),
         {"Item due for service on 10/03/2026: (BCD) Drift - Shop ID: A1",
          "Item due for service on 05/03/2026: (Regulator)  - Shop ID: R9"}},
        {d(2026, 3, 20),
         {"Item due for service on 10/03/2026: (BCD) Drift - Shop ID: A1",
          "Item due for service on 11/03/2026: (BCD) Later - Shop ID: 07",
          "Item due for service on 05/03/2026: (Regulator)  - Shop ID: R9"}},
    };
    for (const auto& c : cases) {
        // The service entry is found by kind because its position depends on which other entries
        // the day has.
        const std::vector<DiaryEntry> entries = DiaryStore(*db).entries(c.day, today);
        const auto service = std::find_if(entries.begin(), entries.end(), [](const DiaryEntry& e) {
            return e.kind == DiaryEntry::Kind::Service;
        });
        if (c.lines.isEmpty()) {
            EXPECT_EQ(service, entries.end()) << c.day.toString().toStdString();
            continue;
        }
        ASSERT_NE(service, entries.end()) << c.day.toString().toStdString();
        EXPECT_EQ(service->subject, QStringLiteral("Equipment due for service"));
        // Lines are joined with CRLF; a null model leaves nothing between the closing parenthesis
        // and the hyphen, hence the double space.
        EXPECT_EQ(service->body, c.lines.join(QStringLiteral("\r\n")));
        // The entry is dated with the viewed day, not with any item's due date, and is not urgent.
        EXPECT_EQ(service->date, Dates::dateNumber(c.day));
        EXPECT_FALSE(service->urgent);
        EXPECT_FALSE(service->isNote());
    }
}

// Trips group by their type's order value (Boat 1 before Night 2), then by time. Each block gives
// the type in capitals, the participant count and the names of sites that exist, so -1 and 999 add
// no line.
TEST_P(DiaryStoreTest, TripsByTypeOrderAndTimeWithTheirSites) {
    // Emptying trip_types leaves only the two types made here, so their order values are known.
    db->exec(QStringLiteral("DELETE FROM trip_types"));
    const qint64 night = rows->tripType(QStringLiteral("Night Dive"), 2);
    const qint64 boat = rows->tripType(QStringLiteral("Boat Dive"), 1);
    const qint64 reef = rows->site(QStringLiteral("Reef"));
    const qint64 wall = rows->site(QStringLiteral("Wall"));
    const QString day = QStringLiteral("20260704");
    rows->trip({.date = day,
                .time = QStringLiteral("Night"),
                .tripType = night,
                .nodives = 1,
                .sites = {wall, -1, -1, -1},
                .entries = 3});
    rows->trip({.date = day,
                .time = QStringLiteral("PM"),
                .tripType = boat,
                .nodives = 2,
                .sites = {reef, 999, -1, -1},
                .entries = 2});
    // With nodives 3, only the first three of the four site slots are named: Reef, Wall, Reef.
    rows->trip({.date = day,
                .time = QStringLiteral("AM"),
                .tripType = boat,
                .nodives = 3,
                .sites = {reef, wall, reef, wall},
                .entries = 4});
    // A trip nobody is on is neither mentioned nor counted.
    rows->trip({.date = day, .time = QStringLiteral("AM"), .tripType = night, .entries = 0});
    // Another day's trip.
    rows->trip({.date = QStringLiteral("20260705"), .tripType = boat, .entries = 1});
    const std::vector<DiaryEntry> entries = DiaryStore(*db).entries(d(2026, 7, 4), d(2026, 1, 1));
    // No lends, notes or service dates exist, so the trips entry stands alone; its subject counts
    // only the three trips that have participants.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, DiaryEntry::Kind::Trips);
    EXPECT_EQ(entries[0].subject, QStringLiteral("3 Scheduled trips for this day"));
    EXPECT_EQ(entries[0].date, 20260704);
    EXPECT_EQ(entries[0].noteId, -1);
    EXPECT_EQ(entries[0].body, QStringLiteral("BOAT DIVE\nAM trip with 4 participants.\n"
                                              "Dive Sites:\nReef\nWall\nReef\n\n"
                                              "BOAT DIVE\nPM trip with 2 participants.\n"
                                              "Dive Sites:\nReef\n\n"
                                              "NIGHT DIVE\nNight trip with 3 participants.\n"
                                              "Dive Sites:\nWall\n\n"));
}

// A nodives value from 1 to 4 picks that many site slots, and anything else (text, empty, null or
// 0) uses two. Slots that point to no site are dropped, so 4 names only A, B and C.
TEST_P(DiaryStoreTest, ANumberOfDivesOutsideOneToFourReadsAsTwo) {
    const qint64 a = rows->site(QStringLiteral("A"));
    const qint64 b = rows->site(QStringLiteral("B"));
    const qint64 c = rows->site(QStringLiteral("C"));
    const struct {
        QVariant nodives;
        std::vector<QString> sites;
    } cases[] = {
        {QStringLiteral("7"), {"A", "B"}},
        {QStringLiteral(""), {"A", "B"}},
        {QVariant(), {"A", "B"}},
        {0, {"A", "B"}},
        {QStringLiteral("x"), {"A", "B"}},
        {1, {"A"}},
        {4, {"A", "B", "C"}},  // the fourth site does not exist
    };
    for (const auto& t : cases) {
        // The server engine skips the values that serverHolds says it cannot store.
        if (GetParam() == SchoolEngine::Server && !serverHolds(t.nodives)) {
            continue;  // only an old file's untyped column holds it
        }
        // Clearing dives leaves one trip per case.
        db->exec(QStringLiteral("DELETE FROM dives"));
        rows->trip(
            {.date = QStringLiteral("20260704"), .nodives = t.nodives, .sites = {a, b, c, 12345}});
        const std::vector<DiaryTrip> trips = DiaryStore(*db).trips(d(2026, 7, 4));
        ASSERT_EQ(trips.size(), 1u) << t.nodives.toString().toStdString();
        EXPECT_EQ(trips[0].sites, t.sites) << t.nodives.toString().toStdString();
    }
}

// Two ways to have no trips: a day with none (5 July), and a day whose trip has lost its type once
// trip_types is emptied. Both give the zero subject and the fixed body.
TEST_P(DiaryStoreTest, ADayWithoutTripsOrTripTypesSaysSo) {
    rows->trip({.date = QStringLiteral("20260704")});
    for (bool withTypes : {true, false}) {
        if (!withTypes) {
            db->exec(QStringLiteral("DELETE FROM trip_types"));
        }
        const QDate day = withTypes ? d(2026, 7, 5) : d(2026, 7, 4);
        const std::vector<DiaryEntry> entries = DiaryStore(*db).entries(day, day);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].subject, QStringLiteral("0 Scheduled trips for this day"));
        EXPECT_EQ(entries[0].body, QStringLiteral("No trips scheduled for this day"));
    }
}

// Two trips of the same type whose times match once case is set aside count once, with the first
// row's 2 participants and the time shown as AM.
TEST_P(DiaryStoreTest, TheFirstTripOfATypeAndTimeIsTheOneCounted) {
    rows->trip({.date = QStringLiteral("20260704"), .entries = 2});
    rows->trip({.date = QStringLiteral("20260704"), .time = QStringLiteral("am"), .entries = 5});
    const std::vector<DiaryTrip> trips = DiaryStore(*db).trips(d(2026, 7, 4));
    ASSERT_EQ(trips.size(), 1u);
    EXPECT_EQ(trips[0].participants, 2);
    EXPECT_EQ(trips[0].time, QStringLiteral("AM"));
}

// Builds one row of each kind on 10 March to pin the merged order: lends by start date (Earlier
// before Later, though written after it), then the hire, then notes, service and trips.
TEST_P(DiaryStoreTest, RowsStandInTheirOrder) {
    const qint64 item = rows->stockItem({.serviceDue = 20260301});
    rows->hire({.item = item, .date = 20260301, .days = 1, .person = QStringLiteral("Hirer")});
    rows->lend({.item = item, .date = 20260302, .days = 1, .person = QStringLiteral("Later")});
    rows->lend({.item = item, .date = 20260301, .days = 1, .person = QStringLiteral("Earlier")});
    const qint64 zebra = rows->note(20260310, QStringLiteral("zebra"), QStringLiteral("z"));
    // The trailing 1 marks Apple urgent, which is checked on entries[3].
    const qint64 apple = rows->note(20260310, QStringLiteral("Apple"), QStringLiteral("a"), 1);
    const qint64 eclair = rows->note(20260310, QStringLiteral("Éclair"), QStringLiteral("e"));
    // This note is not shown, because notes are taken only from the viewed day.
    rows->note(20260311, QStringLiteral("another day"));
    rows->trip({.date = QStringLiteral("20260310")});
    const std::vector<DiaryEntry> entries = DiaryStore(*db).entries(d(2026, 3, 10), d(2026, 3, 10));
    std::vector<DiaryEntry::Kind> kinds;
    QStringList bodies;
    std::vector<qint64> notes;
    for (const DiaryEntry& e : entries) {
        kinds.push_back(e.kind);
        if (e.isNote()) {
            notes.push_back(e.noteId);
            bodies << e.body;
        }
    }
    using K = DiaryEntry::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Overdue, K::Overdue, K::Overdue, K::Note, K::Note, K::Note,
                                     K::Service, K::Trips}));
    EXPECT_TRUE(entries[0].body.contains(QStringLiteral("Earlier")));
    EXPECT_TRUE(entries[1].body.contains(QStringLiteral("Later")));
    EXPECT_TRUE(entries[2].body.startsWith(QStringLiteral("Hired out on")));
    // Notes by subject in the reader's order, accents and case aside.
    EXPECT_EQ(notes, (std::vector<qint64>{apple, eclair, zebra}));
    EXPECT_TRUE(entries[3].urgent);
    EXPECT_FALSE(entries[4].urgent);
    // The trips entry sits at index 7, after three overdue entries, three notes and the service
    // entry.
    EXPECT_EQ(entries[7].subject, QStringLiteral("1 Scheduled trips for this day"));
}

// A plain TEST: the caption needs no database, so it runs once rather than once per engine.
TEST(DiaryFormats, TheCaptionWritesTheDayInFull) {
    // The day has no leading zero, and the weekday and month are spelled out in full.
    EXPECT_EQ(DiaryFormats::longDay(QDate(2006, 3, 5)), QStringLiteral("Sunday, 5 March 2006"));
    EXPECT_EQ(DiaryFormats::longDay(QDate(2026, 12, 12)),
              QStringLiteral("Saturday, 12 December 2026"));
}

}  // namespace
