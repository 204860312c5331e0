// The equipment windows on a large school, each action beside the bare SQL (the SQLite C API on
// a connection of its own) that returns the same rows: choosing the type with the most items,
// clicking an item, hiring an item out and taking it back, moving a type, and the history of
// the item that went on the most trips. The database is the one named by DIVIZE_BENCH_DB
// (samplegen --size large); a copy is used, upgraded as the program's start-up would, so the
// file is never changed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <initializer_list>

#include "app/AllFeatures.h"
#include "support/BenchSchool.h"
#include "equipment/frmEquipTypes.h"
#include "equipment/frmEquipment.h"
#include "equipment/frmEquipmentHistory.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinterChooser.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"
#include "widgets/ReportList.h"

namespace {

// Members are built in declaration order, so messages and clock must stay above school, which
// takes both, and workspace and bare must stay below it, since they are read from school.
struct World {
    QtMessages messages{QStringLiteral("bench")};
    SystemClock clock;
    BenchSchool school{messages, clock, true};
    Workspace* workspace = school.workspace;
    sqlite3* bare = school.bare;

};

// Created on the first call to world() and reset at the end of main, so the windows it owns are
// gone before the QApplication is destroyed.
std::unique_ptr<World> theWorld;

// main calls this once before any benchmark runs, so building the school never falls inside a
// benchmark.
World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

// Runs `sql` on the bare connection with whole-number parameters and reads every column of
// every row; gives the row count.
int bareRows(const char* sql, const QVariantList& parameters = {}) {
    return world().school.bareRows(sql, parameters);
}

// Reads through the program's own database rather than the bare connection; the first value comes
// back as a qint64.
qint64 scalar(const char* sql) {
    Db db = world().workspace->database().open();
    return db.scalar(QLatin1String(sql)).toLongLong();
}

qint64 largestType() {
    // A function-local static runs the query once, on the first call, so later benchmarks that
    // change stock never shift which type is picked; only items not deleted are counted.
    static const qint64 id = scalar(
        "SELECT equipment_type FROM Equipment_Stock WHERE deleted = 0 GROUP BY equipment_type "
        "ORDER BY count(*) DESC LIMIT 1");
    return id;
}

// Only types with at least one live item form a group, so a type with no stock cannot be chosen
// here.
qint64 smallestType() {
    static const qint64 id = scalar(
        "SELECT equipment_type FROM Equipment_Stock WHERE deleted = 0 GROUP BY equipment_type "
        "ORDER BY count(*) LIMIT 1");
    return id;
}

// An item of the largest type that is lent out, so that a click reads its open lend too.
qint64 lentItem() {
    // The lambda runs once; onlend <> 0 is how an item that is out on lend is recognised.
    static const qint64 id = [] {
        Db db = world().workspace->database().open();
        return db
            .scalar(QStringLiteral("SELECT id FROM Equipment_Stock WHERE equipment_type = ? AND "
                                   "deleted = 0 AND onlend <> 0 LIMIT 1"),
                    {Db::id(largestType())})
            .toLongLong();
    }();
    return id;
}

// An available item of the largest type, to hire out and back.
qint64 freeItem() {
    // OFFSET 100 skips the first hundred free items in the list's model, shop_id, id order, so the
    // type needs more than a hundred free items for a row to be found.
    static const qint64 id = [] {
        Db db = world().workspace->database().open();
        return db
            .scalar(QStringLiteral("SELECT id FROM Equipment_Stock WHERE equipment_type = ? AND "
                                   "deleted = 0 AND onlend = 0 AND onhire = 0 AND repair = 0 "
                                   "ORDER BY model, shop_id, id LIMIT 1 OFFSET 100"),
                    {Db::id(largestType())})
            .toLongLong();
    }();
    return id;
}

qint64 mostUsedItem() {
    // Counts how many trip links each item has and keeps the one with the most.
    static const qint64 id = scalar(
        "SELECT equipment_id FROM triplist_equipment GROUP BY equipment_id ORDER BY count(*) "
        "DESC LIMIT 1");
    return id;
}

// What the program's event loop does between two user actions; not part of the timed action.
void settle(benchmark::State& state) {
    // Timing stops so that delivering queued events and freeing objects marked for deletion never
    // counts toward the action that queued them.
    state.PauseTiming();
    QCoreApplication::sendPostedEvents();
    // A plain sendPostedEvents() leaves DeferredDelete events queued, so objects released with
    // deleteLater are only freed by this second call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

// Linear search on each entry's data; gives -1 when the id is absent, and setting index -1 leaves
// the combo box with nothing chosen.
int indexOfType(QComboBox* types, qint64 id) {
    for (int i = 0; i < types->count(); ++i) {
        if (types->itemData(i).toLongLong() == id) {
            return i;
        }
    }
    return -1;
}

// Choosing the type by setting the combo box index stands in for the user picking it from the
// list.
frmEquipment* equipmentOn(qint64 typeId) {
    auto* window = world().workspace->show<frmEquipment>();
    auto* types = window->findChild<QComboBox*>(QStringLiteral("cmbType"));
    types->setCurrentIndex(indexOfType(types, typeId));
    return window;
}

ReportList* itemList(frmEquipment* window) {
    return window->findChild<ReportList*>(QStringLiteral("lstEquipment"));
}

// QAbstractButton::click emits its signals at once, so the button's handler runs inside the timed
// part; a disabled button does nothing.
void click(QWidget* window, const char* button) {
    window->findChild<QPushButton*>(QLatin1String(button))->click();
}

// ---- Choosing the largest type ----

void ChooseLargestType(benchmark::State& state) {
    // The window starts on the smallest type, so each timed step is a switch from small to large.
    frmEquipment* window = equipmentOn(smallestType());
    auto* types = window->findChild<QComboBox*>(QStringLiteral("cmbType"));
    const int largest = indexOfType(types, largestType());
    const int smallest = indexOfType(types, smallestType());
    for (auto _ : state) {
        // Going back to the smallest type is untimed; QComboBox emits no change signal when the
        // index is set to the one already current, so without this step each later pass would do
        // nothing.
        state.PauseTiming();
        types->setCurrentIndex(smallest);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        types->setCurrentIndex(largest);
        settle(state);
    }
    // Reports the size of the list left by the last switch.
    state.counters["rows"] = itemList(window)->rowCount();
}
BENCHMARK(ChooseLargestType)->Unit(benchmark::kMillisecond);

// The list, the first item's state and the type's counters.
void BareSqlChooseLargestType(benchmark::State& state) {
    // Three reads per pass: the type's list, the first item in that order, and the type's
    // counters; rows keeps the first count only.
    const qint64 type = largestType();
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(
            "SELECT id, equipment_type, model, shop_id, onhire, onlend, repair, "
            "deleted, service_due FROM Equipment_Stock WHERE equipment_type = ? AND "
            "deleted = 0 ORDER BY model, shop_id, id",
            {type});
        bareRows(
            "SELECT id, equipment_type, model, shop_id, onhire, onlend, repair, deleted, "
            "service_due FROM Equipment_Stock WHERE id = (SELECT id FROM Equipment_Stock "
            "WHERE equipment_type = ? AND deleted = 0 ORDER BY model, shop_id, id LIMIT 1)",
            {type});
        // In SQLite a comparison gives 0 or 1, so each sum counts the items in that state; the
        // first sum counts items that are neither lent, hired nor in repair.
        bareRows(
            "SELECT count(*), sum(onlend = 0 AND onhire = 0 AND repair = 0), "
            "sum(repair <> 0), sum(onhire <> 0), sum(onlend <> 0) FROM Equipment_Stock "
            "WHERE equipment_type = ? AND deleted = 0",
            {type});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlChooseLargestType)->Unit(benchmark::kMillisecond);

// ---- Clicking an item ----

void ClickLentItem(benchmark::State& state) {
    frmEquipment* window = equipmentOn(largestType());
    ReportList* list = itemList(window);
    // The row is looked up once; nothing in the loop reorders the list, so it stays valid.
    const int row = list->findId(lentItem());
    for (auto _ : state) {
        state.PauseTiming();
        // Away from the item first, so that every click picks it anew.
        list->clearCurrent();
        state.ResumeTiming();
        list->setCurrentRow(row);
        settle(state);
    }
    // A click reads a single item.
    state.counters["rows"] = 1;
}
BENCHMARK(ClickLentItem)->Unit(benchmark::kMillisecond);

// ---- Sorting the largest type by a heading, the item the user is on staying theirs ----

void SortLargestTypeByShopId(benchmark::State& state) {
    frmEquipment* window = equipmentOn(largestType());
    ReportList* list = itemList(window);
    // An item from the middle of the list is made current, so keeping it current through a sort is
    // a real test.
    list->setCurrentRow(list->rowCount() / 2);
    const qint64 current = list->currentId();
    list->clickHeading(1);  // the sort keys are made at the first sort by the column
    for (auto _ : state) {
        list->clickHeading(1);
        settle(state);
    }
    // After all the sorts the same item must still be current; if not, the run is marked as
    // failed.
    if (list->currentId() != current) {
        state.SkipWithError("the current item did not stay current");
    }
    state.counters["rows"] = list->rowCount();
}
BENCHMARK(SortLargestTypeByShopId)->Unit(benchmark::kMillisecond);

void BareSqlLargestTypeByShopId(benchmark::State& state) {
    const qint64 type = largestType();
    int rows = 0;
    for (auto _ : state) {
        // One read only, ordered by shop_id alone, as the sorted window shows it.
        rows = bareRows(
            "SELECT id, model, shop_id, onhire, onlend, repair, service_due FROM "
            "Equipment_Stock WHERE equipment_type = ? AND deleted = 0 ORDER BY shop_id",
            {type});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlLargestTypeByShopId)->Unit(benchmark::kMillisecond);

void BareSqlClickLentItem(benchmark::State& state) {
    const qint64 type = largestType();
    const qint64 item = lentItem();
    int rows = 0;
    for (auto _ : state) {
        rows = bareRows(
            "SELECT id, equipment_type, model, shop_id, onhire, onlend, repair, "
            "deleted, service_due FROM Equipment_Stock WHERE id = ?",
            {item});
        // enddate = -1 marks a lend that is still open; the oldest open one is taken.
        bareRows(
            "SELECT id, equipment_stock_id, date, enddate, days, lendto FROM Equipment_lend "
            "WHERE equipment_stock_id = ? AND enddate = -1 ORDER BY date, id LIMIT 1",
            {item});
        bareRows(
            "SELECT count(*), sum(onlend = 0 AND onhire = 0 AND repair = 0), "
            "sum(repair <> 0), sum(onhire <> 0), sum(onlend <> 0) FROM Equipment_Stock "
            "WHERE equipment_type = ? AND deleted = 0",
            {type});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlClickLentItem)->Unit(benchmark::kMillisecond);

// ---- Hiring out and back ----

void HireOutAndBack(benchmark::State& state) {
    frmEquipment* window = equipmentOn(largestType());
    ReportList* list = itemList(window);
    // The dialog is found as a child of the window and filled once; its name and day count are
    // reused on every pass.
    auto* dialog = window->findChild<QDialog*>(QStringLiteral("frmHireOut"));
    dialog->findChild<QLineEdit*>(QStringLiteral("txtHireto"))->setText(QStringLiteral("Ana Kim"));
    dialog->findChild<QLineEdit*>(QStringLiteral("txtDays"))->setText(QStringLiteral("3"));
    const int row = list->findId(freeItem());
    for (auto _ : state) {
        state.PauseTiming();
        // Making the free item current again is untimed, so each pass starts from the same row.
        list->setCurrentRow(row);
        state.ResumeTiming();
        // Hire out through the dialog, then press the same button again on the item now on hire;
        // the bare version's second transaction does that taking back.
        click(window, "cmdHireOut");
        click(dialog, "cmdSave");
        click(window, "cmdHireOut");
        settle(state);
    }
    // One item written twice, out and back.
    state.counters["rows"] = 2;
}
BENCHMARK(HireOutAndBack)->Unit(benchmark::kMillisecond);

// The writes of both, each in its transaction, and what the window reads after each.
void BareSqlHireOutAndBack(benchmark::State& state) {
    const qint64 type = largestType();
    const qint64 item = freeItem();
    const char* itemRow =
        "SELECT id, equipment_type, model, shop_id, onhire, onlend, repair, deleted, service_due "
        "FROM Equipment_Stock WHERE id = ?";
    // row_number counts from 1, so subtracting 1 gives a 0-based place among the type's live
    // items: the first item in model, shop_id, id order has position 0.
    const char* placed =
        "SELECT position, id, equipment_type, model, shop_id, onhire, onlend, repair, deleted, "
        "service_due FROM (SELECT row_number() OVER (ORDER BY model, shop_id, id) - 1 AS "
        "position, * FROM Equipment_Stock WHERE equipment_type = ? AND deleted = 0) WHERE id = ?";
    const char* counts =
        "SELECT count(*), sum(onlend = 0 AND onhire = 0 AND repair = 0), sum(repair <> 0), "
        "sum(onhire <> 0), sum(onlend <> 0) FROM Equipment_Stock WHERE equipment_type = ? AND "
        "deleted = 0";
    int rows = 0;
    for (auto _ : state) {
        // BEGIN and COMMIT wrap the read, insert and update, so the two writes commit together.
        bareRows("BEGIN");
        bareRows(itemRow, {item});
        bareRows(
            "INSERT INTO Equipment_hire (equipment_stock_id, date, hireto, days) VALUES (?, "
            "20260310, 'Ana Kim', 3)",
            {item});
        // onhire = -1 marks the item as on hire; the hire row inserted above is still open, with
        // enddate -1.
        bareRows("UPDATE Equipment_Stock SET onhire = -1 WHERE id = ?", {item});
        bareRows("COMMIT");
        // Each placed read returns one row, so rows ends each pass at 2.
        rows = bareRows(placed, {type, item});
        bareRows(itemRow, {item});
        bareRows(
            "SELECT id, equipment_stock_id, date, enddate, days, hireto FROM Equipment_hire "
            "WHERE equipment_stock_id = ? AND enddate = -1 ORDER BY date, id LIMIT 1",
            {item});
        bareRows(counts, {type});
        // The second transaction closes the open hire and clears onhire, leaving the item free for
        // the next pass; Equipment_hire still gains one closed row on each pass.
        bareRows("BEGIN");
        bareRows(itemRow, {item});
        bareRows(
            "UPDATE Equipment_hire SET enddate = 20260310 WHERE equipment_stock_id = ? AND "
            "enddate = -1",
            {item});
        bareRows("UPDATE Equipment_Stock SET onhire = 0 WHERE id = ?", {item});
        bareRows("COMMIT");
        rows += bareRows(placed, {type, item});
        bareRows(itemRow, {item});
        bareRows(counts, {type});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlHireOutAndBack)->Unit(benchmark::kMillisecond);

// ---- Moving a type ----

void MoveType(benchmark::State& state) {
    auto* window = world().workspace->show<frmEquipTypes>();
    auto* list = window->findChild<ReportList*>(QStringLiteral("lstEquipmentTypes"));
    // Row 1 is the second type; moves alternate up and down, so the order comes back after every
    // two passes and stays swapped after an odd count.
    list->setCurrentRow(1);
    bool up = true;
    for (auto _ : state) {
        click(window, up ? "cmdMoveUp" : "cmdMoveDown");
        up = !up;
        settle(state);
    }
    state.counters["rows"] = 2;
}
BENCHMARK(MoveType)->Unit(benchmark::kMillisecond);

void BareSqlMoveType(benchmark::State& state) {
    // Both ids are read once, before any move changes colorder.
    const qint64 second = scalar("SELECT id FROM Equipment_type WHERE colorder = 2");
    const qint64 first = scalar("SELECT id FROM Equipment_type WHERE colorder = 1");
    bool up = true;
    int rows = 0;
    for (auto _ : state) {
        // The type on place 2 goes up, then comes back down.
        const qint64 moving = up ? second : first;
        bareRows("BEGIN");
        bareRows("SELECT colorder FROM Equipment_type WHERE id = ?", {moving});
        // The neighbour at place 1 other than the moving type; one row when found, which with the
        // moving type makes the reported 2.
        rows = bareRows("SELECT id FROM Equipment_type WHERE colorder = 1 AND id <> ? LIMIT 1",
                        {moving});
        bareRows("UPDATE Equipment_type SET colorder = 2 WHERE id = ?", {up ? first : second});
        bareRows("UPDATE Equipment_type SET colorder = 1 WHERE id = ?", {moving});
        bareRows("COMMIT");
        bareRows("SELECT colorder FROM Equipment_type WHERE id = ?", {moving});
        up = !up;
    }
    state.counters["rows"] = rows + 1;
}
BENCHMARK(BareSqlMoveType)->Unit(benchmark::kMillisecond);

// ---- The history of the item that went on the most trips ----

void HistoryOfMostUsedItem(benchmark::State& state) {
    auto* window = world().workspace->show<frmEquipmentHistory>();
    const qint64 item = mostUsedItem();
    for (auto _ : state) {
        // The same item on every pass, so each pass builds the whole history again.
        window->popHistory(item);
        settle(state);
    }
    state.counters["rows"] =
        window->findChild<ReportList*>(QStringLiteral("lstHistory"))->rowCount();
}
BENCHMARK(HistoryOfMostUsedItem)->Unit(benchmark::kMillisecond);

void BareSqlHistoryOfMostUsedItem(benchmark::State& state) {
    const qint64 item = mostUsedItem();
    int rows = 0;
    for (auto _ : state) {
        bareRows(
            "SELECT t.type, s.model, s.shop_id FROM Equipment_Stock s JOIN Equipment_type t "
            "ON t.id = s.equipment_type WHERE s.id = ?",
            {item});
        // DISTINCT keeps each trip once even when the item is linked to it more than once; the
        // joins keep only trips whose dive, item and type exist.
        rows = bareRows(
            "SELECT DISTINCT d.date, d.time, l.diver_id, l.staff_id, l.name FROM "
            "triplist_equipment e JOIN triplist l ON l.id = e.triplist_id JOIN dives "
            "d ON d.id = l.dive_id JOIN Equipment_Stock s ON s.id = e.equipment_id "
            "JOIN Equipment_type t ON t.id = s.equipment_type WHERE e.equipment_id = "
            "? ORDER BY d.date, d.time, l.diver_id, l.staff_id, l.name",
            {item});
        // enddate <> -1 leaves out repairs still open; 'n/a' fills the third column, where hires
        // and lends give a name.
        rows += bareRows(
            "SELECT date, enddate, 'n/a' FROM Equipment_repairs WHERE "
            "equipment_stock_id = ? AND enddate <> -1 ORDER BY id",
            {item});
        rows += bareRows(
            "SELECT date, enddate, hireto FROM Equipment_hire WHERE "
            "equipment_stock_id = ? AND enddate <> -1 ORDER BY id",
            {item});
        rows += bareRows(
            "SELECT date, enddate, lendto FROM Equipment_lend WHERE "
            "equipment_stock_id = ? AND enddate <> -1 ORDER BY id",
            {item});
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlHistoryOfMostUsedItem)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is built so that windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Builds the world here so that no benchmark's setup bears its cost.
    world();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows go before the application does.
    theWorld.reset();
    return 0;
}
