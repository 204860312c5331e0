/*
 * Exercises the equipment store and its formatting helpers against a real school database. Each
 * parameterised test gets a fresh school from TestSchool and one Db connection, seeds rows through
 * SchoolRows, drives EquipmentStore, then reads the tables back with raw SQL. A hire, lend or
 * repair is checked as two parts: a flag on the Equipment_Stock row and a record whose enddate of
 * -1 marks it open. Failure cases add SQL triggers that raise an abort, so the rollback of both
 * parts can be seen. Date, comment and parsing rules are tested through EquipmentFormats without a
 * database, and two tests cover a second desk writing the same item.
 */
#include <gtest/gtest.h>


#include <QSqlQuery>
#include <QTemporaryDir>

#include "equipment/EquipmentFormats.h"
#include "equipment/EquipmentStore.h"
#include "store/Database.h"
#include "support/TestSchool.h"
#include "store/Db.h"
#include "store/DbError.h"
#include "support/SchoolRows.h"

namespace {

// The fixed "today" in the yyyymmdd long form the store's date arguments take, so no result
// depends on the clock.
constexpr long kToday = 20260310;

// Parameterised on the school engine. Each test starts with a single equipment type, Wetsuit,
// whose id is kept in suits.
class EquipmentStoreTest : public ::testing::TestWithParam<SchoolEngine> {
protected:
    // Runs after every member initialiser below, so db, rows and store are ready here.
    void SetUp() override {
        // The types a new school comes with are not wanted here.
        db.exec(QStringLiteral("DELETE FROM Equipment_type"));
        // Every typeOrder expectation starts from this single type at colorder 1.
        suits = rows.equipmentType(QStringLiteral("Wetsuit"));
    }
    // Adds one stock item and returns its row id. A type of -1 means the fixture's Wetsuit type,
    // and the default shopId is a null QVariant.
    qint64 item(const QVariant& shopId = {}, const QVariant& model = QStringLiteral("Fullsuit"),
                qint64 type = -1) {
        return rows.stockItem({.type = type < 0 ? suits : type, .model = model, .shopId = shopId});
    }
    // toInt turns a null or invalid scalar into 0, so a count query that finds nothing still
    // compares as a number.
    int count(const QString& sql, const QVariantList& values = {}) {
        return db.scalar(sql, values).toInt();
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) {
        return db.scalar(sql, values);
    }
    // The types as "name:colorder" in display order.
    QStringList typeOrder() {
        QStringList shown;
        // store.types() gives display order, so each entry carries both its place and its stored
        // colorder, which lets tests see gaps and renumbering.
        for (const EquipmentType& t : store.types()) {
            shown << t.name + QLatin1Char(':') + QString::number(t.colorder);
        }
        return shown;
    }
    // Puts all five counters on one line, so a failing case shows every counter at once.
    static QString countsText(const TypeCounts& c) {
        return QStringLiteral("%1 total, %2 available, %3 repair, %4 hired, %5 lent")
            .arg(c.total)
            .arg(c.available)
            .arg(c.inRepair)
            .arg(c.hiredOut)
            .arg(c.lentOut);
    }
    // Members are built in declaration order: school first, then database refers into it, db opens
    // it, and rows and store share that one connection. Reordering these lines would use an
    // unbuilt member.
    TestSchool school{GetParam()};
    QTemporaryDir dir;
    Database& database = school.database();
    Db db = database.open();
    SchoolRows rows{db};
    EquipmentStore store{db};
    // Stays -1 until SetUp stores the Wetsuit type's id.
    qint64 suits = -1;
};

DIVIZE_ON_BOTH_ENGINES(EquipmentStoreTest);

// ---- Counters and the three ways out --------------------------------------------------------

TEST_P(EquipmentStoreTest, CountersFollowEverySequenceAndAlwaysAddUp) {
    using Step = std::function<void(EquipmentStore&, const std::vector<qint64>&)>;
    // Each case runs its steps against four fresh suits, i[0] to i[3], then gives the expected
    // Wetsuit counters as one countsText string.
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* expected;
    } cases[] = {
        {"nothing done", {}, "4 total, 4 available, 0 repair, 0 hired, 0 lent"},
        {"one of each",
         {[](EquipmentStore& s, const auto& i) { s.hireOut(i[0], "Ana", 3, kToday); },
          [](EquipmentStore& s, const auto& i) { s.lendOut(i[1], "Ben", 7, kToday); },
          [](EquipmentStore& s, const auto& i) { s.sendForRepair(i[2], "Leaks", kToday); }},
         "4 total, 1 available, 1 repair, 1 hired, 1 lent"},
        {"hired and back",
         {[](EquipmentStore& s, const auto& i) { s.hireOut(i[0], "Ana", 3, kToday); },
          [](EquipmentStore& s, const auto& i) { s.takeBack(i[0], Outing::Hire, kToday); }},
         "4 total, 4 available, 0 repair, 0 hired, 0 lent"},
        {"a return of another kind changes nothing",
         {[](EquipmentStore& s, const auto& i) { s.lendOut(i[0], "Ben", 7, kToday); },
          [](EquipmentStore& s, const auto& i) { s.takeBack(i[0], Outing::Hire, kToday); }},
         "4 total, 3 available, 0 repair, 0 hired, 1 lent"},
        {"an item already out is not hired again",
         {[](EquipmentStore& s, const auto& i) { s.sendForRepair(i[0], "Leaks", kToday); },
          [](EquipmentStore& s, const auto& i) { s.hireOut(i[0], "Ana", 3, kToday); }},
         "4 total, 3 available, 1 repair, 0 hired, 0 lent"},
        {"deleted items leave every counter, also while out",
         {[](EquipmentStore& s, const auto& i) { s.hireOut(i[0], "Ana", 3, kToday); },
          [](EquipmentStore& s, const auto& i) { s.removeItem(i[0]); },
          [](EquipmentStore& s, const auto& i) { s.removeItem(i[1]); }},
         "2 total, 2 available, 0 repair, 0 hired, 0 lent"},
        {"repaired and hired",
         {[](EquipmentStore& s, const auto& i) { s.sendForRepair(i[3], "Strap", kToday); },
          [](EquipmentStore& s, const auto& i) { s.takeBack(i[3], Outing::Repair, kToday); },
          [](EquipmentStore& s, const auto& i) { s.hireOut(i[3], "Cy", 1, kToday); },
          [](EquipmentStore& s, const auto& i) { s.lendOut(i[2], "Di", 1, kToday); }},
         "4 total, 2 available, 0 repair, 1 hired, 1 lent"},
    };
    // All cases share one database. Each pass therefore wipes Equipment_Stock first and deletes
    // its Fins type last, and the next pass makes Fins anew.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM Equipment_Stock"));
        // Four suits with shop IDs 01 to 04, all in stock, so "nothing done" expects 4 total and 4
        // available.
        const std::vector<qint64> items{item("01"), item("02"), item("03"), item("04")};
        // Another type's items are never counted.
        const qint64 other = rows.equipmentType(QStringLiteral("Fins"));
        // A Fins item beside the suits checks that counts(suits) filters by type.
        item("F1", QStringLiteral("Jet"), other);
        for (const Step& step : c.steps) {
            step(store, items);
        }
        const TypeCounts counts = store.counts(suits);
        EXPECT_EQ(countsText(counts), QLatin1String(c.expected));
        // Whatever the sequence, total must equal the sum of the four states. "One of each" gives
        // 1+1+1+1 = 4, and after two removals 2+0+0+0 = 2, because a removed item leaves total as
        // well.
        EXPECT_EQ(counts.total,
                  counts.available + counts.inRepair + counts.hiredOut + counts.lentOut);
        // Drops only the type row. Its item goes with the stock wipe at the start of the next
        // pass.
        db.exec(QStringLiteral("DELETE FROM Equipment_type WHERE id = ?"), {Db::id(other)});
    }
}

TEST_P(EquipmentStoreTest, GoingOutOpensARecordAndSetsTheFlagTogether) {
    const qint64 a = item("01");
    const qint64 b = item("02");
    const qint64 c = item("03");
    // hireOut takes the hirer, the number of days and the start date. Done means both the record
    // and the flag were written.
    EXPECT_EQ(store.hireOut(a, QStringLiteral("O'Hara Dive Club"), 3, kToday),
              EquipmentStore::Outcome::Done);
    // A lend with an empty name and 0 days is still accepted.
    EXPECT_EQ(store.lendOut(b, QString(), 0, kToday), EquipmentStore::Outcome::Done);
    // The repair problem keeps its CRLF line break exactly as given.
    EXPECT_EQ(store.sendForRepair(c, QStringLiteral("Zip broken\r\nSeam open"), kToday),
              EquipmentStore::Outcome::Done);

    QSqlQuery hire = db.query(QStringLiteral("SELECT date, enddate, hireto, days FROM "
                                             "Equipment_hire WHERE equipment_stock_id = ?"),
                              {Db::id(a)});
    ASSERT_TRUE(hire.next());
    EXPECT_EQ(hire.value(0).toLongLong(), kToday);
    // An enddate of -1 marks the hire as still open until a return fills it in.
    EXPECT_EQ(hire.value(1).toLongLong(), -1);
    // The hirer is stored as typed, apostrophe and all.
    EXPECT_EQ(hire.value(2).toString(), QStringLiteral("O'Hara Dive Club"));
    EXPECT_EQ(hire.value(3).toInt(), 3);
    // Nobody named is stored as none.
    EXPECT_TRUE(value(QStringLiteral("SELECT lendto FROM Equipment_lend WHERE "
                                     "equipment_stock_id = ?"),
                      {Db::id(b)})
                    .isNull());
    EXPECT_EQ(value(QStringLiteral("SELECT problem FROM Equipment_repairs")).toString(),
              QStringLiteral("Zip broken\r\nSeam open"));
    // store.item returns an optional. All three items exist, so each optional holds a value.
    EXPECT_EQ(store.item(a)->onHire, true);
    EXPECT_EQ(store.item(b)->onLend, true);
    EXPECT_EQ(store.item(c)->inRepair, true);
    // The table stores the set flag as -1, while StockItem exposes it as true.
    EXPECT_EQ(value(QStringLiteral("SELECT onhire FROM Equipment_Stock WHERE id = ?"), {Db::id(a)})
                  .toInt(),
              -1);
}

// The trigger aborts the update of onhire, so hireOut throws DbError. No hire row may remain
// either, which shows the record and the flag are written or dropped together.
TEST_P(EquipmentStoreTest, AFailureMidwayLeavesNeitherRecordNorFlag) {
    const qint64 a = item("01");
    TestSchool::trigger(db,
        QStringLiteral("CREATE TRIGGER fail AFTER UPDATE OF onhire ON Equipment_Stock "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(store.hireOut(a, QStringLiteral("Ana"), 3, kToday), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_hire")), 0);
    EXPECT_FALSE(store.item(a)->onHire);
    // The trigger name "fail" is reused below, so each trigger is dropped before the next one is
    // made.
    TestSchool::dropTrigger(db, "fail");

    // The record fails after the item was claimed: the claim goes too.
    TestSchool::trigger(db, QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON Equipment_lend "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(store.lendOut(a, QStringLiteral("Ana"), 3, kToday), DbError);
    EXPECT_FALSE(store.item(a)->onLend);
    TestSchool::dropTrigger(db, "fail");
    // A real hire this time, so the next trigger can make the return fail.
    store.hireOut(a, QStringLiteral("Ana"), 3, kToday);
    TestSchool::trigger(db,
        QStringLiteral("CREATE TRIGGER fail AFTER UPDATE OF onhire ON Equipment_Stock "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // takeBack must close the record and clear onhire together. With the clearing aborted, the
    // record must stay open (enddate -1) and the flag must stay set.
    EXPECT_THROW(store.takeBack(a, Outing::Hire, 20260312), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_hire WHERE enddate = -1")), 1);
    EXPECT_TRUE(store.item(a)->onHire);
}

// Both a soft-deleted id and an id never created must be refused with Missing by every action, and
// none of them may write a record.
TEST_P(EquipmentStoreTest, ActionsOnAMissingOrDeletedItemAreRefused) {
    const qint64 gone = item("01");
    store.removeItem(gone);
    // The final query checks that no action created a row with this id.
    const qint64 never = 9999;
    for (const qint64 id : {gone, never}) {
        EXPECT_EQ(store.hireOut(id, QStringLiteral("Ana"), 3, kToday),
                  EquipmentStore::Outcome::Missing);
        EXPECT_EQ(store.lendOut(id, QStringLiteral("Ana"), 3, kToday),
                  EquipmentStore::Outcome::Missing);
        EXPECT_EQ(store.sendForRepair(id, QStringLiteral("x"), kToday),
                  EquipmentStore::Outcome::Missing);
        EXPECT_EQ(store.takeBack(id, Outing::Lend, kToday), EquipmentStore::Outcome::Missing);
        EXPECT_EQ(store.changeShopId(id, QStringLiteral("77")),
                  EquipmentStore::ShopIdChange::Missing);
        EXPECT_EQ(store.removeItem(id), EquipmentStore::Outcome::Missing);
    }
    // setServiceDue reports a refusal by returning false rather than an Outcome.
    EXPECT_FALSE(store.setServiceDue(never, 20260401));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_hire")) +
                  count(QStringLiteral("SELECT count(*) FROM Equipment_lend")) +
                  count(QStringLiteral("SELECT count(*) FROM Equipment_repairs")),
              0);
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM Equipment_Stock WHERE id = ?"), {Db::id(never)}),
        0);
}

TEST_P(EquipmentStoreTest, AReturnClosesEveryOpenRecordOfItsOwnKindOnly) {
    // These items are made already flagged, with their records added by hand, so the test can
    // build states the store itself would not produce.
    const qint64 a = rows.stockItem({.type = suits, .onHire = true});
    const qint64 b = rows.stockItem({.type = suits, .onHire = true});
    // Old data may hold two open hires of one item, and open records of the other kinds.
    rows.hire(a, 20260101);
    rows.hire(a, 20260201);
    // The third argument is an end date, so this hire is already closed and must keep 20251205.
    rows.hire(a, 20251201, 20251205);
    rows.lend(a, 20260101);
    rows.repairRecord(a, 20260101);
    const qint64 otherItemsHire = rows.hire(b, 20260201);
    // takeBack closes every open record of that kind for the item, not one per call. Both open
    // hires of a end on kToday, so the count is 2.
    EXPECT_EQ(store.takeBack(a, Outing::Hire, kToday), EquipmentStore::Outcome::Done);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_hire WHERE equipment_stock_id "
                                   "= ? AND enddate = ?"),
                    {Db::id(a), qlonglong(kToday)}),
              2);
    EXPECT_EQ(value(QStringLiteral("SELECT enddate FROM Equipment_hire WHERE date = 20251201"))
                  .toLongLong(),
              20251205);
    // The open lend and the open repair of a are left untouched by a hire return.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_lend WHERE enddate = -1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_repairs WHERE enddate = -1")),
              1);
    // b's hire keeps enddate -1 and b keeps its flag, so the return touches item a only.
    EXPECT_EQ(value(QStringLiteral("SELECT enddate FROM Equipment_hire WHERE id = ?"),
                    {Db::id(otherItemsHire)})
                  .toLongLong(),
              -1);
    EXPECT_FALSE(store.item(a)->onHire);
    EXPECT_TRUE(store.item(b)->onHire);
}

TEST_P(EquipmentStoreTest, LentReturnedAndLentAgainShowsTheSecondLend) {
    const qint64 a = item("01");
    store.lendOut(a, QStringLiteral("Ben Ode"), 7, 20260301);
    store.takeBack(a, Outing::Lend, 20260305);
    // openRecord finds the still-open record of one kind. After the return there is none, and
    // after the second lend it is the new one.
    EXPECT_FALSE(store.openRecord(a, Outing::Lend).has_value());
    store.lendOut(a, QStringLiteral("Cy Lee"), 2, 20260307);
    const std::optional<OutingRecord> open = store.openRecord(a, Outing::Lend);
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->date, 20260307);
    EXPECT_EQ(open->days, 2);
    EXPECT_EQ(open->heldBy, QStringLiteral("Cy Lee"));
    // On 8 March, a lend from 7 March for 2 days is due on the 9th, so the comment has no due or
    // overdue line.
    EXPECT_EQ(EquipmentFormats::outComment(false, open, QDate(2026, 3, 8)),
              QStringLiteral("Lent out on: 07/03/2026 for 2 days\r\nReturn on: 09/03/2026\r\n"
                             "To: Cy Lee"));
}

// ---- Comments and day arithmetic ------------------------------------------------------------

TEST(EquipmentFormatsTest, ALendOfSevenDaysFromTheFirstIsDueOnTheEighth) {
    // The return day is the start plus days: 1 March + 7 = 8 March.
    OutingRecord lend;
    lend.date = 20260301;
    lend.days = 7;
    lend.heldBy = QStringLiteral("Ben Ode");
    const QString head = QStringLiteral(
        "Lent out on: 01/03/2026 for 7 days\r\nReturn on: 08/03/2026\r\nTo: Ben Ode");
    // The day before adds nothing, the due day adds the due line, and each later day counts one
    // more overdue day. From the 8 March due day, 1 April is 23 more days in March plus 1 = 24,
    // and 8 March a year later is 365 days, since that span holds no 29 February.
    const struct {
        QDate today;
        QString expected;
    } cases[] = {
        {QDate(2026, 3, 7), head},
        {QDate(2026, 3, 8), head + QStringLiteral("\r\nDUE BACK TODAY!")},
        {QDate(2026, 3, 9), head + QStringLiteral("\r\nOVERDUE BY 1 DAYS!")},
        {QDate(2026, 3, 10), head + QStringLiteral("\r\nOVERDUE BY 2 DAYS!")},
        // Calendar days, across the end of a month and a year.
        {QDate(2026, 4, 1), head + QStringLiteral("\r\nOVERDUE BY 24 DAYS!")},
        {QDate(2027, 3, 8), head + QStringLiteral("\r\nOVERDUE BY 365 DAYS!")},
    };
    // The ISO date is streamed on failure, naming the case that broke.
    for (const auto& c : cases) {
        EXPECT_EQ(EquipmentFormats::outComment(false, lend, c.today), c.expected)
            << c.today.toString(Qt::ISODate).toStdString();
    }
    // A hire reads the same way with its own words.
    EXPECT_TRUE(EquipmentFormats::outComment(true, lend, QDate(2026, 3, 8))
                    .startsWith(QStringLiteral("Hired out on: 01/03/2026 for 7 days")));
    // A return day across February of a leap year.
    EXPECT_EQ(EquipmentFormats::returnDay(20280226, 4), QDate(2028, 3, 1));
    EXPECT_EQ(EquipmentFormats::daysOverdue(20280226, 4, QDate(2028, 3, 3)), 2);
}

// Without an open record, both the out comment and repairComment fall back to fixed phrases.
TEST(EquipmentFormatsTest, CommentsWithoutAnOpenRecordAndInRepair) {
    const QDate today(2026, 3, 10);
    EXPECT_EQ(EquipmentFormats::outComment(true, std::nullopt, today),
              QStringLiteral("Currently hired out"));
    EXPECT_EQ(EquipmentFormats::outComment(false, std::nullopt, today),
              QStringLiteral("Currently lent out"));
    EXPECT_EQ(EquipmentFormats::repairComment(std::nullopt, today), QStringLiteral("In repair"));
    OutingRecord repair;
    repair.date = 20260225;
    repair.problem = QStringLiteral("Leaks at the seam");
    // Repair days run from 25 February to 10 March: 3 days left in the 28-day February plus 10 =
    // 13.
    EXPECT_EQ(EquipmentFormats::repairComment(repair, today),
              QStringLiteral("In repair from: 25/02/2026 (13 days)\r\nLeaks at the seam"));
    // A service day of 0 means none is set.
    EXPECT_EQ(EquipmentFormats::serviceDue(0), QStringLiteral("None Set"));
    EXPECT_EQ(EquipmentFormats::serviceDue(20260704), QStringLiteral("04/07/2026"));
}

// days accepts 0, 1, 50, 51 and 999, and quantity accepts only 1 to 50 among these cases. Both
// trim surrounding blanks and reject empty text, letters, fractions, signs, exponents, a non-ASCII
// character and an eleven-digit value.
TEST(EquipmentFormatsTest, TypedDaysAndQuantitiesAreWholeNumbersInTheirRanges) {
    const struct {
        const char* typed;
        std::optional<int> days;
        std::optional<int> quantity;
    } cases[] = {
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"0", 0, std::nullopt},
        {"1", 1, 1},
        {"2.5", std::nullopt, std::nullopt},
        {"50", 50, 50},
        {"51", 51, std::nullopt},
        {"999", 999, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {" 7 ", 7, 7},
        {"1e1", std::nullopt, std::nullopt},
        {"٣", std::nullopt, std::nullopt},
        {"99999999999", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The cases are UTF-8 source text, so fromUtf8 keeps the non-ASCII case intact.
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(EquipmentFormats::days(typed), c.days) << c.typed;
        EXPECT_EQ(EquipmentFormats::quantity(typed), c.quantity) << c.typed;
    }
}

// ---- Adding items and shop IDs --------------------------------------------------------------

TEST(EquipmentFormatsTest, ShopIdsCountUpFromTheInitialNumberWithAtLeastTwoDigits) {
    // i is the item's 1-based place in the batch, so item i gets initial + i - 1: "9" with i = 3
    // gives 11. Results below 10 are padded to two digits ("1" gives 01, "007" gives 07), and
    // longer ones are not cut ("99" with i = 2 gives 100).
    const struct {
        const char* initial;
        int i;
        const char* expected;  // null: no shop ID
    } cases[] = {
        {"9", 1, "09"},    {"9", 2, "10"},    {"9", 3, "11"},
        {"1", 1, "01"},    {"12", 1, "12"},   {"99", 2, "100"},
        {"100", 1, "100"}, {"007", 1, "07"},  {"A1", 1, nullptr},
        {"", 1, nullptr},  {"0", 3, nullptr}, {"-5", 1, nullptr},
        {" 4", 2, "05"},   {"12b", 2, "13"},  {"99999999999999999999", 2, "100000000000000000000"},
    };
    // No shop ID means a null string, not merely an empty one, so the else branch checks isNull.
    for (const auto& c : cases) {
        const QString made = EquipmentFormats::numberedShopId(QLatin1String(c.initial), c.i);
        // Text with no leading number ("A1", "") gives none, as do "0" and "-5". A leading blank
        // or trailing letters do not stop the count, and a twenty-digit initial still adds one
        // correctly.
        if (c.expected) {
            EXPECT_EQ(made, QLatin1String(c.expected)) << c.initial << " #" << c.i;
        } else {
            EXPECT_TRUE(made.isNull()) << c.initial << " #" << c.i;
        }
    }
}

TEST_P(EquipmentStoreTest, AddingABatchNumbersTheShopIdsAndKeepsTheRest) {
    // addItems returns the new ids, one per unit of quantity.
    const std::vector<qint64> nine = store.addItems({.type = suits,
                                                     .model = QStringLiteral("Diver's 5mm"),
                                                     .initialId = QStringLiteral("9"),
                                                     .quantity = 3,
                                                     .serviceDue = 20260601});
    ASSERT_EQ(nine.size(), 3u);
    QStringList ids;
    for (const StockItem& s : store.items(suits)) {
        ids << s.shopId;
        // addItems stores the model's apostrophe as a backtick, unlike hireOut, which kept the
        // hirer's apostrophe.
        EXPECT_EQ(s.model, QStringLiteral("Diver`s 5mm"));
        EXPECT_EQ(s.serviceDue, 20260601);
        EXPECT_FALSE(s.isOut());
    }
    // items() lists by model, then by shop ID, so the three show in number order.
    EXPECT_EQ(ids, (QStringList{"09", "10", "11"}));

    // "A1" yields no shop IDs, and no serviceDue is given, which reads back as 0.
    const std::vector<qint64> lettered = store.addItems(
        {.type = suits, .model = QString(), .initialId = QStringLiteral("A1"), .quantity = 2});
    for (const qint64 id : lettered) {
        const std::optional<StockItem> s = store.item(id);
        EXPECT_TRUE(s->shopId.isNull());
        // An empty model is stored as none.
        EXPECT_TRUE(s->model.isNull());
        EXPECT_EQ(s->serviceDue, 0);
    }

    const std::vector<qint64> fifty = store.addItems({.type = suits,
                                                      .model = QStringLiteral("Mask"),
                                                      .initialId = QStringLiteral("1"),
                                                      .quantity = 50});
    // Fifty items from "1" run 01 to 50. With the 3 and 2 added before, the type's total is 55.
    ASSERT_EQ(fifty.size(), 50u);
    EXPECT_EQ(store.item(fifty.front())->shopId, QStringLiteral("01"));
    EXPECT_EQ(store.item(fifty.back())->shopId, QStringLiteral("50"));
    EXPECT_EQ(store.counts(suits).total, 55);
}

TEST_P(EquipmentStoreTest, ABatchFailingMidwayAddsNothing) {
    // The trigger fires only for shop ID 05, the fifth item from initial 1, after four rows went
    // in. The whole batch must still vanish.
    TestSchool::trigger(db,
        QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON Equipment_Stock "
                       "WHEN NEW.shop_id = '05' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(store.addItems({.type = suits,
                                 .model = QStringLiteral("Fins"),
                                 .initialId = QStringLiteral("1"),
                                 .quantity = 10}),
                 DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock")), 0);
}

TEST_P(EquipmentStoreTest, NothingIsAddedToATypeThatIsGone) {
    // With the type gone, addItems returns an empty list and inserts nothing.
    store.removeType(suits);
    EXPECT_TRUE(
        store.addItems({.type = suits, .model = QStringLiteral("Fins"), .quantity = 3}).empty());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock")), 0);
}

// Duplicates are matched within one type, ignoring case (Ö and ö too), but accents still make a
// different ID.
TEST_P(EquipmentStoreTest, ShopIdDuplicatesAreRefusedWithinTheTypeOnly) {
    const qint64 fins = rows.equipmentType(QStringLiteral("Fins"));
    const qint64 a = item("WS-01");
    const qint64 b = item("WS-02");
    item("ÖZ-1");
    // A soft-deleted suit holds GONE, so taking that ID must still succeed.
    rows.stockItem({.type = suits, .shopId = QStringLiteral("GONE"), .deleted = true});
    const qint64 f = item("F-01", QStringLiteral("Jet"), fins);
    const struct {
        qint64 item;
        const char* typed;
        EquipmentStore::ShopIdChange expected;
        const char* stored;  // null: none
    } cases[] = {
        // The item's own ID counts as taken.
        {a, "WS-01", EquipmentStore::ShopIdChange::Duplicate, "WS-01"},
        {b, "ws-01", EquipmentStore::ShopIdChange::Duplicate, "WS-02"},
        {b, "öz-1", EquipmentStore::ShopIdChange::Duplicate, "WS-02"},
        // Accents make another ID.
        {b, "OZ-1", EquipmentStore::ShopIdChange::Changed, "OZ-1"},
        // Deleted items and other types do not count.
        {b, "GONE", EquipmentStore::ShopIdChange::Changed, "GONE"},
        {f, "WS-01", EquipmentStore::ShopIdChange::Changed, "WS-01"},
        {a, "Ana's", EquipmentStore::ShopIdChange::Changed, "Ana`s"},
        // An emptied ID is none, and never a duplicate.
        {a, "", EquipmentStore::ShopIdChange::Changed, nullptr},
        {b, "  ", EquipmentStore::ShopIdChange::Changed, nullptr},
    };
    // The cases run in order on the same items, so each sees what earlier ones stored. After a is
    // emptied, emptying b must not clash with a's empty ID.
    for (const auto& c : cases) {
        // store.item reads the row again, so the check sees what the table now holds.
        EXPECT_EQ(store.changeShopId(c.item, QString::fromUtf8(c.typed)), c.expected) << c.typed;
        const QString stored = store.item(c.item)->shopId;
        if (c.stored) {
            EXPECT_EQ(stored, QString::fromUtf8(c.stored)) << c.typed;
        } else {
            EXPECT_TRUE(stored.isNull()) << c.typed;
        }
    }
}

// The listing puts a missing model first and compares models regardless of case, so "a" comes
// before "B". The soft-deleted "A" item is left out.
TEST_P(EquipmentStoreTest, ItemsAreListedByModelThenShopIdWithTheirPlaces) {
    const qint64 b2 = item("02", QStringLiteral("B"));
    const qint64 a9 = item("09", QStringLiteral("a"));
    const qint64 none = item("05", QVariant());
    const qint64 b1 = item("01", QStringLiteral("B"));
    rows.stockItem({.type = suits, .model = QStringLiteral("A"), .deleted = true});
    QList<qint64> order;
    for (const StockItem& s : store.items(suits)) {
        order << s.id;
    }
    EXPECT_EQ(order, (QList<qint64>{none, a9, b1, b2}));
    // placed returns each requested item of the type with its index in that listing. Here they
    // come back in listing order rather than the order asked, and 4242, which is not there, is
    // dropped.
    const std::vector<PlacedItem> placed = store.placed(suits, {b2, none, 4242});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].item.id, none);
    EXPECT_EQ(placed[0].position, 0);
    EXPECT_EQ(placed[1].item.id, b2);
    EXPECT_EQ(placed[1].position, 3);
    // A changed shop ID moves the item.
    store.changeShopId(b2, QStringLiteral("00"));
    EXPECT_EQ(store.placed(suits, {b2})[0].position, 2);
}

TEST_P(EquipmentStoreTest, ServiceDaysAreSetAndCleared) {
    const qint64 a = item("01");
    // setServiceDue returns true for a live item, and 0 clears the day again.
    EXPECT_TRUE(store.setServiceDue(a, 20260415));
    EXPECT_EQ(store.item(a)->serviceDue, 20260415);
    EXPECT_TRUE(store.setServiceDue(a, 0));
    EXPECT_EQ(store.item(a)->serviceDue, 0);
}

// ---- Types ----------------------------------------------------------------------------------

TEST_P(EquipmentStoreTest, MovingATypeSwapsItWithItsNeighbour) {
    // The wipe leaves only A, B and C, at colorder 1, 2 and 3.
    db.exec(QStringLiteral("DELETE FROM Equipment_type"));
    const qint64 a = rows.equipmentType(QStringLiteral("A"));
    const qint64 b = rows.equipmentType(QStringLiteral("B"));
    const qint64 c = rows.equipmentType(QStringLiteral("C"));
    // The steps run in order on the same types. moveType returns the new 0-based index, or nullopt
    // when the type is already at that end or does not exist, and then nothing changes. B up from
    // place 2 gives index 0, and later C down from last and B up from first do nothing.
    const struct {
        qint64 type;
        bool up;
        std::optional<int> to;
        QStringList expected;
    } steps[] = {
        {b, true, 0, {"B:1", "A:2", "C:3"}},          {b, true, std::nullopt, {"B:1", "A:2", "C:3"}},
        {c, false, std::nullopt, {"B:1", "A:2", "C:3"}}, {a, false, 2, {"B:1", "C:2", "A:3"}},
        {a, true, 1, {"B:1", "A:2", "C:3"}},          {4242, true, std::nullopt, {"B:1", "A:2", "C:3"}},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(store.moveType(s.type, s.up), s.to);
        EXPECT_EQ(typeOrder(), s.expected);
    }
}

TEST_P(EquipmentStoreTest, AMoveNextToAGapInTheOrderMovesAndNumbersTheOrderAgain) {
    db.exec(QStringLiteral("DELETE FROM Equipment_type"));
    const qint64 a = rows.equipmentType(QStringLiteral("A"));
    const qint64 b = rows.equipmentType(QStringLiteral("B"));
    const qint64 c = rows.equipmentType(QStringLiteral("C"));
    // A gap (no 2) and a position past the count, as an older file may hold them.
    db.exec(QStringLiteral("UPDATE Equipment_type SET colorder = 5 WHERE id = ?"), {Db::id(b)});
    db.exec(QStringLiteral("UPDATE Equipment_type SET colorder = 3 WHERE id = ?"), {Db::id(c)});
    ASSERT_EQ(typeOrder(), (QStringList{"A:1", "C:3", "B:5"}));
    // C moves above A, and the whole order is renumbered 1, 2, 3 from display order, so B's 5
    // becomes 3.
    EXPECT_EQ(store.moveType(c, true), 0);
    EXPECT_EQ(typeOrder(), (QStringList{"C:1", "A:2", "B:3"}));
    // After renumbering, A at index 1 swaps with B and lands at index 2.
    EXPECT_EQ(store.moveType(a, false), 2);
    EXPECT_EQ(typeOrder(), (QStringList{"C:1", "B:2", "A:3"}));
}

TEST_P(EquipmentStoreTest, ANewTypeNameIsStoredWithoutTheBlanksAroundIt) {
    // Leading and trailing blanks, the tab included, are trimmed from the name.
    const qint64 added = store.addType(QStringLiteral("  Reef hook \t"), false);
    EXPECT_EQ(store.type(added)->name, QStringLiteral("Reef hook"));
}

TEST_P(EquipmentStoreTest, AddedTypesGoLastWithBackticksAndTheirHiddenFlag) {
    rows.equipmentType(QStringLiteral("Fins"));
    rows.equipmentType(QStringLiteral("Mask"));
    rows.equipmentType(QStringLiteral("Torch"));
    // With Wetsuit, Fins, Mask and Torch at 1 to 4, the new type goes one past the last, to 5. Its
    // apostrophe becomes a backtick, as item models do.
    const qint64 added = store.addType(QStringLiteral("Diver's kit"), true);
    const std::optional<EquipmentType> t = store.type(added);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->name, QStringLiteral("Diver`s kit"));
    EXPECT_EQ(t->colorder, 5);
    EXPECT_TRUE(t->hidden);
    // typeColumnOrder gives the stored colorder, or -1 for an unknown id.
    EXPECT_EQ(store.typeColumnOrder(added), 5);
    EXPECT_EQ(store.typeColumnOrder(4242), -1);
    // Two types may share a name.
    store.addType(QStringLiteral("Fins"), false);
    EXPECT_EQ(typeOrder().last(), QStringLiteral("Fins:6"));
    EXPECT_TRUE(store.setTypeHidden(suits, true));
    // Six types now exist. The added kit and Wetsuit are hidden, which leaves 4 printed.
    EXPECT_EQ(store.printedTypes().size(), 4u);
    EXPECT_FALSE(store.setTypeHidden(4242, true));
}

// The cases remove types in order from Wetsuit 1, Fins 2, Mask 3 and Torch 4. Each removal closes
// the gap, so the remaining types are numbered from 1 again.
TEST_P(EquipmentStoreTest, DeletingATypeTakesItsItemsAndAllocationsAndClosesTheGap) {
    const qint64 fins = rows.equipmentType(QStringLiteral("Fins"));
    const qint64 masks = rows.equipmentType(QStringLiteral("Mask"));
    const qint64 torches = rows.equipmentType(QStringLiteral("Torch"));
    const struct {
        const char* name;
        qint64 type;
        QStringList expected;
    } cases[] = {
        {"the middle one", fins, {"Wetsuit:1", "Mask:2", "Torch:3"}},
        {"the first one", suits, {"Mask:1", "Torch:2"}},
        {"the last one", torches, {"Mask:1"}},
    };
    // One logged dive supplies the trip and entry for every allocation below.
    const SchoolRows::Dive trip = rows.loggedDive({});
    // An item of a type that stays keeps its place on the roster.
    const qint64 kept = item("M1", QStringLiteral("Frameless"), masks);
    const qint64 keptAllocation = rows.allocation(trip.entry, kept, trip.trip);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each removed type gets a live hired item and a soft-deleted one, both allocated to the
        // trip.
        const qint64 live = rows.stockItem({.type = c.type, .onHire = true});
        const qint64 deleted = rows.stockItem({.type = c.type, .deleted = true});
        rows.allocation(trip.entry, live, trip.trip);
        rows.allocation(trip.entry, deleted, trip.trip);
        // The removed items' hires stay in their table.
        rows.hire(live, 20260101);
        const int hires = count(QStringLiteral("SELECT count(*) FROM Equipment_hire"));
        // removeType returns true when the type existed. Its items, the soft-deleted ones too, and
        // their allocations go, while the hire count is unchanged.
        EXPECT_TRUE(store.removeType(c.type));
        EXPECT_EQ(typeOrder(), c.expected);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock WHERE "
                                       "equipment_type = ?"),
                        {Db::id(c.type)}),
                  0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM triplist_equipment WHERE "
                                       "equipment_id IN (?, ?)"),
                        {Db::id(live), Db::id(deleted)}),
                  0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_hire")), hires);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM triplist_equipment WHERE id = ?"),
                    {Db::id(keptAllocation)}),
              1);
    EXPECT_TRUE(store.item(kept).has_value());
    // Wetsuit was removed in the second case, so removing it again returns false.
    EXPECT_FALSE(store.removeType(suits));
}

TEST_P(EquipmentStoreTest, ADeletionFailingMidwayLeavesTypesItemsAndAllocations) {
    const qint64 fins = rows.equipmentType(QStringLiteral("Fins"));
    const qint64 a = item("01");
    const SchoolRows::Dive trip = rows.loggedDive({});
    rows.allocation(trip.entry, a, trip.trip);
    // Removing Wetsuit must renumber Fins from 2 to 1. This trigger blocks every colorder update,
    // so the call throws and the type, the item and the allocation all stay.
    TestSchool::trigger(db,
        QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE OF colorder ON Equipment_type "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_THROW(store.removeType(suits), DbError);
    EXPECT_EQ(typeOrder(), (QStringList{"Wetsuit:1", "Fins:2"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM triplist_equipment")), 1);
    // Moving fails whole too: never two types on one place.
    EXPECT_THROW(store.moveType(fins, true), DbError);
    EXPECT_EQ(typeOrder(), (QStringList{"Wetsuit:1", "Fins:2"}));
}

// ---- History and what other windows ask -----------------------------------------------------

TEST_P(EquipmentStoreTest, HistoryListsTripsAndFinishedOutingsNewestFirst) {
    const qint64 a = item("01");
    const qint64 other = item("02");
    const SchoolRows::Dive first =
        rows.loggedDive({.date = QStringLiteral("20260105"), .name = QStringLiteral("Ana Kim")});
    const SchoolRows::Dive second =
        rows.loggedDive({.date = QStringLiteral("20260220"), .name = QStringLiteral("Ben Ode")});
    rows.allocation(first.entry, a, first.trip);
    rows.allocation(second.entry, a, second.trip);
    rows.allocation(second.entry, other, second.trip);
    rows.hire(a, 20260220, 20260223, QStringLiteral("Cy Lee"));
    rows.lend(a, 20260110, 20260111, QStringLiteral("Di Roe"));
    rows.repairRecord(a, 20260220, 20260301);
    rows.hire(a, 20260305);  // still out: not history yet
    rows.hire(other, 20260101, 20260102);

    QStringList shown;
    // history(a) holds a's trip allocations and its closed hires, lends and repairs only. The open
    // hire of 5 March and the other item's records are absent.
    for (const HistoryEntry& e : store.history(a)) {
        // Each row prints as date, returned date, kind and name. A trip's returned date is its own
        // date, and a repair's name is n/a.
        shown << QStringLiteral("%1 %2 %3 %4").arg(e.date).arg(e.returned).arg(e.kind, e.name);
    }
    EXPECT_EQ(shown, (QStringList{
                         // One day: trips, repairs, hires, lends.
                         "20260220 20260220 Trip Roster Ben Ode",
                         "20260220 20260301 Repairs n/a",
                         "20260220 20260223 Hire Cy Lee",
                         "20260110 20260111 Lend Di Roe",
                         "20260105 20260105 Trip Roster Ana Kim",
                     }));
    // label gives the type name, model and shop ID, or nothing for an unknown id.
    const std::optional<ItemLabel> label = store.label(a);
    ASSERT_TRUE(label.has_value());
    EXPECT_EQ(label->type, QStringLiteral("Wetsuit"));
    EXPECT_EQ(label->model, QStringLiteral("Fullsuit"));
    EXPECT_EQ(label->shopId, QStringLiteral("01"));
    EXPECT_FALSE(store.label(4242).has_value());
}

TEST_P(EquipmentStoreTest, ItemsOutOnADayAreThoseFlaggedWithAnOutingBegunByThen) {
    const qint64 hired = rows.stockItem({.type = suits, .onHire = true});
    rows.hire(hired, 20260305, -1, QStringLiteral("Ana Kim"));
    const qint64 lent = rows.stockItem({.type = suits, .onLend = true});
    rows.lend(lent, 20260301, -1, QStringLiteral("Ben Ode"));
    const qint64 repaired = rows.stockItem({.type = suits, .repair = true});
    rows.repairRecord(repaired, 20260309);
    // Returned: its flag is clear.
    const qint64 back = item("04");
    rows.hire(back, 20260301, 20260303);
    // A flagged item is listed from the start day of its open record onward. The lend shows from 1
    // March, the hire on its own start day of 5 March, and the repair from 9 March with an empty
    // holder.
    const struct {
        long day;
        QStringList expected;
    } cases[] = {
        {20260228, {}},
        {20260304, {QStringLiteral("%1 lend 20260301 Ben Ode").arg(lent)}},
        // Out from the very day the hire began.
        {20260305,
         {QStringLiteral("%1 hire 20260305 Ana Kim").arg(hired),
          QStringLiteral("%1 lend 20260301 Ben Ode").arg(lent)}},
        {20260310,
         {QStringLiteral("%1 hire 20260305 Ana Kim").arg(hired),
          QStringLiteral("%1 lend 20260301 Ben Ode").arg(lent),
          QStringLiteral("%1 repair 20260309 ").arg(repaired)}},
    };
    for (const auto& c : cases) {
        QStringList out;
        for (const ItemOut& o : store.itemsOutOn(c.day)) {
            const char* kind = o.outing == Outing::Hire   ? "hire"
                               : o.outing == Outing::Lend ? "lend"
                                                          : "repair";
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(o.item)
                       .arg(QLatin1String(kind))
                       .arg(o.since)
                       .arg(o.heldBy);
        }
        // Both sides are sorted, since the order of itemsOutOn is not what this test checks.
        out.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(out, expected) << c.day;
    }
}

TEST_P(EquipmentStoreTest, OverdueHiresAndLendsCountCalendarDays) {
    const qint64 lent =
        rows.stockItem({.type = suits, .shopId = QStringLiteral("07"), .onLend = true});
    // A lend from 1 March for 7 days is due on the 8th, so it is 1 day overdue on the 9th and 2 on
    // the 10th.
    rows.lend(lent, 20260301, -1, QStringLiteral("Ben Ode"), 7);
    const qint64 hired = rows.stockItem({.type = suits, .onHire = true});
    // A hire from 25 February for 3 days is due on 28 February, since 2026 has no 29 February. It
    // is 1 day overdue on 1 March and 10 on 10 March.
    rows.hire(hired, 20260225, -1, QStringLiteral("Ana Kim"), 3);
    // Returned, or deleted: never overdue.
    rows.lend(item("08"), 20260101, 20260102, QStringLiteral("Cy"), 1);
    // Soft-deleted, yet flagged and with an open lend from January, this item must never be
    // listed.
    const qint64 deleted = rows.stockItem({.type = suits, .onLend = true, .deleted = true});
    rows.lend(deleted, 20260101, -1, QStringLiteral("Di"), 1);
    const struct {
        long day;
        QStringList expected;
    } cases[] = {
        {20260228, {}},
        {20260301, {"hire 1"}},
        {20260308, {"hire 8"}},
        {20260309, {"lend 1", "hire 9"}},
        {20260310, {"lend 2", "hire 10"}},
    };
    for (const auto& c : cases) {
        QStringList shown;
        // overdueOn lists outings past their return day as of the given day, with the item's type,
        // shop ID and holder.
        for (const OverdueOuting& o : store.overdueOn(c.day)) {
            shown << (o.outing == Outing::Lend ? QStringLiteral("lend ")
                                               : QStringLiteral("hire ")) +
                         QString::number(o.daysOverdue);
            if (o.outing == Outing::Lend) {
                EXPECT_EQ(o.shopId, QStringLiteral("07"));
                EXPECT_EQ(o.heldBy, QStringLiteral("Ben Ode"));
                EXPECT_EQ(o.type, QStringLiteral("Wetsuit"));
            }
        }
        // The lists are compared in order, so the order overdueOn returns is checked too.
        EXPECT_EQ(shown, c.expected) << c.day;
    }
}

TEST_P(EquipmentStoreTest, ItemsDueForServiceIncludeDeletedOnes) {
    const qint64 due = rows.stockItem({.type = suits, .serviceDue = 20260310});
    const qint64 gone = rows.stockItem({.type = suits, .deleted = true, .serviceDue = 20260101});
    rows.stockItem({.type = suits, .serviceDue = 20260311});
    rows.stockItem({.type = suits, .serviceDue = 0});
    QList<qint64> listed;
    // dueForService lists items whose service day is on or before the given day, deleted ones
    // included. A day of 0 means none and is never listed.
    for (const ServiceDue& s : store.dueForService(20260310)) {
        listed << s.item;
    }
    EXPECT_EQ(listed, (QList<qint64>{due, gone}));
    // On the 9th, only the item due in January remains.
    EXPECT_TRUE(store.dueForService(20260309).size() == 1);
}

}  // namespace

namespace {

// Two desks send the same item out at the same moment, many times over: exactly one gets it
// each time, the other is told it is out, and one record is written.
TEST(ContendedStock, OfTwoDesksHiringTheSameItemAtOnceExactlyOneWins) {
    // The test is skipped unless the test run named a school server.
    if (TestSchool::server().isEmpty()) {
        GTEST_SKIP() << "the test command starts the school server";
    }
    TestSchool school(SchoolEngine::Server);
    Db db = school.database().open();
    SchoolRows rows(db);
    // A fresh item per round means every round contends for an untouched item.
    constexpr int kRounds = 40;
    std::vector<qint64> items;
    for (int i = 0; i < kRounds; ++i) {
        items.push_back(rows.stockItem());
    }
    // The test reads the returned outcomes as [desk][round], with which naming the desk.
    const auto outcomes = twoDesksAtOnce<EquipmentStore::Outcome>(
        school.where(), kRounds, [&items](Db& desk, int which, int round) {
            // Each desk builds its own EquipmentStore on its own Db.
            return EquipmentStore(desk).hireOut(items[static_cast<size_t>(round)],
                                                QStringLiteral("Desk %1").arg(which), 1, 20260301);
        });
    for (int i = 0; i < kRounds; ++i) {
        const auto a = outcomes[0][static_cast<size_t>(i)];
        const auto b = outcomes[1][static_cast<size_t>(i)];
        // Exactly one desk gets Done. The other must get NotPossible, not Missing or an exception.
        EXPECT_TRUE((a == EquipmentStore::Outcome::Done && b == EquipmentStore::Outcome::NotPossible) ||
                    (b == EquipmentStore::Outcome::Done && a == EquipmentStore::Outcome::NotPossible))
            << "round " << i;
        // Exactly one hire record per item shows the losing desk wrote nothing.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Equipment_hire WHERE "
                                           "equipment_stock_id = ?"),
                            {Db::id(items[static_cast<size_t>(i)])})
                      .toInt(),
                  1)
            << "round " << i;
    }
}

}  // namespace

namespace {

// Another desk, on a connection of its own, writes to an item between this desk's read and its
// save.
TEST_P(EquipmentStoreTest, AnItemSaveNeverOverwritesWhatAnotherDeskChangedAndMergesTheRest) {
    using Kind = RowUpdate::Result::Kind;
    const qint64 a = item("A1");
    const qint64 b = item("B1");
    const qint64 c = item("C1");
    // An item from before service days: none stored at all, which reads as 0.
    db.exec(QStringLiteral("UPDATE Equipment_Stock SET service_due = NULL WHERE id = ?"),
            {Db::id(c)});
    // A second Database on the same school with the same engine stands for another desk, with a
    // connection separate from db.
    Database desk(school.where(), GetParam() == SchoolEngine::Server ? Database::Engine::Server
                                                                     : Database::Engine::File);
    Db other = desk.open();
    // elsewhere applies a raw SET clause through the other connection, bypassing the store.
    const auto elsewhere = [&other](const char* set, qint64 id) {
        other.exec(QStringLiteral("UPDATE Equipment_Stock SET %1 WHERE id = ?")
                       .arg(QLatin1String(set)),
                   {Db::id(id)});
    };
    // Gives the shop ID and service day of every live suit, in listing order.
    const auto shopIds = [this] {
        QStringList all;
        for (const StockItem& s : store.items(suits)) {
            all << s.shopId + QLatin1Char('/') + QString::number(s.serviceDue);
        }
        return all;
    };

    // The same field: refused, named, with what it holds now; nothing written.
    StockItem read = *store.item(a);
    elsewhere("shop_id = 'A7'", a);
    EquipmentStore::ShopIdSave s = store.saveShopId(read, QStringLiteral("A9"));
    EXPECT_FALSE(s.duplicate);
    // Column 0 is the shop ID, and storedNow returns what the other desk wrote, so the caller can
    // show it.
    EXPECT_EQ(s.saved.kind, Kind::ChangedElsewhere);
    ASSERT_EQ(s.saved.columns, QList<int>{0});
    EXPECT_EQ(EquipmentStore::itemFieldCaptions()[0], QStringLiteral("Shop ID"));
    EXPECT_EQ(s.saved.storedNow, QVariantList{QStringLiteral("A7")});
    EXPECT_EQ(shopIds(), (QStringList{QStringLiteral("A7/0"), QStringLiteral("B1/0"),
                                      QStringLiteral("C1/0")}));

    // Another field changed elsewhere is kept beside this desk's change.
    read = *store.item(b);
    // b's service day changes elsewhere while this desk changes only the shop ID, so both changes
    // survive.
    elsewhere("service_due = 20260501", b);
    s = store.saveShopId(read, QStringLiteral("B2"));
    EXPECT_EQ(s.saved.kind, Kind::Written);
    EXPECT_EQ(shopIds(), (QStringList{QStringLiteral("A7/0"), QStringLiteral("B2/20260501"),
                                      QStringLiteral("C1/0")}));

    // The service day changed at both desks: refused and named.
    StockItem edited = read;
    edited.serviceDue = 20260601;
    // read for b still has service day 0 while the table holds 20260501, and edited asks for
    // 20260601. The result is a clash on column 1, and the stored value stays.
    RowUpdate::Result r = store.saveItem(read, edited);
    EXPECT_EQ(r.kind, Kind::ChangedElsewhere);
    ASSERT_EQ(r.columns, QList<int>{1});
    EXPECT_EQ(EquipmentStore::itemFieldCaptions()[1], QStringLiteral("Service Date"));
    EXPECT_EQ(r.storedNow.value(0).toLongLong(), 20260501);
    EXPECT_EQ(store.item(b)->serviceDue, 20260501);

    // None stored is what the window read: no change elsewhere, and saving it unchanged
    // writes nothing.
    read = *store.item(c);
    // A stored NULL and the 0 that was read count as equal, so an unchanged save is Unchanged and
    // leaves the NULL in place.
    EXPECT_EQ(store.saveItem(read, read).kind, Kind::Unchanged);
    EXPECT_TRUE(value(QStringLiteral("SELECT service_due FROM Equipment_Stock WHERE id = ?"),
                      {Db::id(c)})
                    .isNull());
    edited = read;
    edited.serviceDue = 20260415;
    // A real edit to the same item then writes.
    EXPECT_EQ(store.saveItem(read, edited).kind, Kind::Written);
    EXPECT_EQ(store.item(c)->serviceDue, 20260415);

    // Marked deleted, or deleted outright, at the other desk: gone, and nothing is written.
    read = *store.item(a);
    elsewhere("deleted = -1", a);
    // A soft deletion at the other desk counts as Gone, and the shop ID stays A7.
    EXPECT_EQ(store.saveShopId(read, QStringLiteral("A8")).saved.kind, Kind::Gone);
    EXPECT_EQ(store.item(a)->shopId, QStringLiteral("A7"));
    read = *store.item(c);
    other.exec(QStringLiteral("DELETE FROM Equipment_Stock WHERE id = ?"), {Db::id(c)});
    edited = read;
    edited.serviceDue = 20260420;
    // A row deleted outright is Gone as well, and nothing is written.
    EXPECT_EQ(store.saveItem(read, edited).kind, Kind::Gone);
    EXPECT_FALSE(store.item(c));
    // Only b is left, since a was soft-deleted and c removed.
    EXPECT_EQ(shopIds(), (QStringList{QStringLiteral("B2/20260501")}));
}

}  // namespace
