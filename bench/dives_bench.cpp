// The roster's equipment tab and the gas-mix window on a large school, each action beside the
// bare SQL (the SQLite C API on a connection of its own) that returns the same rows: picking a
// person on the fullest trip (the equipment tree filled, and with its largest type opened),
// ticking an item, and adding a gas mix (the roster refreshed after it). The database is the one
// named by DIVIZE_BENCH_DB; a copy is used, upgraded as the program's start-up would.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeWidget>

#include "support/BenchSchool.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Db.h"
#include "widgets/ReportList.h"

namespace {

struct Trip {
    qint64 id = -1;
    QString date;
    QString time;
    qint64 type = -1;
};

struct World {
    AnswerYes messages;
    SystemClock clock;
    BenchSchool school{messages, clock};
    Workspace* workspace = school.workspace;
    sqlite3* bare = school.bare;
    Trip fullest;

    World() {
        Db db = workspace->database().open();
        QSqlQuery q = db.query(QStringLiteral(
            "SELECT d.id, d.date, d.time, d.trip_type FROM dives d JOIN (SELECT dive_id, "
            "count(*) AS n FROM triplist GROUP BY dive_id ORDER BY n DESC LIMIT 1) f "
            "ON f.dive_id = d.id"));
        q.next();
        fullest = {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                   q.value(3).toLongLong()};
        sqlite3_exec(bare, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    }
};

std::unique_ptr<World> theWorld;

World& world() {
    if (!theWorld) {
        theWorld = std::make_unique<World>();
    }
    return *theWorld;
}

RosterHandOff* roster() {
    return world().workspace->handOff<RosterHandOff>(QStringLiteral("frmTripList"));
}

QWidget* rosterWindow() {
    return world().workspace->find(QStringLiteral("frmTripList"));
}

ReportList* list2() {
    return rosterWindow()->findChild<ReportList*>(QStringLiteral("lstParticipants2"));
}

QTreeWidget* tree() {
    return rosterWindow()->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
}

// The roster on the fullest trip, on its equipment tab, shown as the user sees it.
void showFullestTrip() {
    const Trip& t = world().fullest;
    roster()->showTrip(t.date, t.time, t.type);
    auto* tabs = rosterWindow()->findChild<QTabWidget*>(QStringLiteral("TabStrip1"));
    tabs->setCurrentWidget(rosterWindow()->findChild<QWidget*>(QStringLiteral("tabEquipment")));
    QCoreApplication::sendPostedEvents();
}

// The rows the entries of the equipment list stand on (no separators).
std::vector<int> entryRows() {
    std::vector<int> rows;
    for (int i = 0; i < list2()->rowCount(); ++i) {
        if (!list2()->isSeparator(i)) {
            rows.push_back(i);
        }
    }
    return rows;
}

// Picks a row as a click does.
void pick(int row) {
    list2()->setCurrentRow(row);
}

// The item nodes the tree lists once every type is counted (types as read, not yet opened).
int itemsRead() {
    int n = 0;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* t = tree()->topLevelItem(i);
        n += static_cast<int>(t->data(0, Qt::UserRole + 3).toULongLong() -
                              t->data(0, Qt::UserRole + 2).toULongLong());
    }
    return n;
}

// The type with the most items.
QTreeWidgetItem* largestType() {
    QTreeWidgetItem* largest = nullptr;
    qulonglong most = 0;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* t = tree()->topLevelItem(i);
        const qulonglong n = t->data(0, Qt::UserRole + 3).toULongLong() -
                             t->data(0, Qt::UserRole + 2).toULongLong();
        if (n >= most) {
            most = n;
            largest = t;
        }
    }
    return largest;
}

void settle(benchmark::State& state) {
    state.PauseTiming();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.ResumeTiming();
}

// Runs `sql` on the bare connection with integer parameters and reads every column of every
// row; gives the row count.
int bareRows(const char* sql, const QVariantList& parameters = {}) {
    return world().school.bareRows(sql, parameters);
}

// Every stock item not deleted with its type and its state for one entry of the trip:
// ?1 entry, ?2 trip, ?3 the trip's date number.
const char* const kBareItems =
    "WITH alloc AS (SELECT equipment_id AS item, max(triplist_id = ?1) AS mine, "
    "max(dive_id = ?2 AND triplist_id <> ?1) AS held FROM triplist_equipment "
    "WHERE triplist_id = ?1 OR dive_id = ?2 GROUP BY equipment_id), "
    "outs AS (SELECT item, max(kind = 1) AS hire, max(kind = 2) AS lend, max(kind = 3) AS repair "
    "FROM (SELECT equipment_stock_id AS item, 1 AS kind FROM Equipment_hire "
    "WHERE enddate = -1 AND date <= ?3 "
    "UNION ALL SELECT equipment_stock_id, 2 FROM Equipment_lend WHERE enddate = -1 AND date <= ?3 "
    "UNION ALL SELECT equipment_stock_id, 3 FROM Equipment_repairs "
    "WHERE enddate = -1 AND date <= ?3) GROUP BY item) "
    "SELECT t.id, t.type, s.id, s.model, s.shop_id, ifnull(a.mine, 0), ifnull(a.held, 0), "
    "(s.onhire <> 0 AND ifnull(o.hire, 0)) OR (s.onlend <> 0 AND ifnull(o.lend, 0)) OR "
    "(s.repair <> 0 AND ifnull(o.repair, 0)) "
    "FROM Equipment_Stock s JOIN Equipment_type t ON t.id = s.equipment_type "
    "LEFT JOIN alloc a ON a.item = s.id LEFT JOIN outs o ON o.item = s.id "
    "WHERE s.deleted = 0";
const char* const kBareItemsOrder = " ORDER BY t.type, t.id, s.model, s.shop_id, s.id";
const char* const kBareEntries =
    "SELECT l.id, l.name, l.role, l.tanks, l.\"group\", l.diver_id, l.staff_id, m.n FROM "
    "triplist l LEFT JOIN (SELECT x.triplist_id, count(*) AS n FROM triplist_gasmixes x JOIN "
    "triplist y ON y.id = x.triplist_id WHERE y.dive_id = ?1 GROUP BY x.triplist_id) m ON "
    "m.triplist_id = l.id WHERE l.dive_id = ?1 ORDER BY l.\"group\", l.role, l.name";

qint64 tripDate() {
    return world().fullest.date.toLongLong();
}

int bareItems(qint64 entry) {
    static const std::string sql = std::string(kBareItems) + kBareItemsOrder;
    return bareRows(sql.c_str(), {entry, world().fullest.id, tripDate()});
}

void PickPersonOnFullestTrip(benchmark::State& state) {
    showFullestTrip();
    const std::vector<int> rows = entryRows();
    std::size_t at = 0;
    for (auto _ : state) {
        pick(rows[at]);
        at = (at + 1) % rows.size();
        settle(state);
    }
    state.counters["rows"] = itemsRead();
}
BENCHMARK(PickPersonOnFullestTrip)->Unit(benchmark::kMillisecond);

void PickPersonAndOpenLargestType(benchmark::State& state) {
    showFullestTrip();
    const std::vector<int> rows = entryRows();
    std::size_t at = 0;
    int shown = 0;
    for (auto _ : state) {
        pick(rows[at]);
        at = (at + 1) % rows.size();
        QTreeWidgetItem* type = largestType();
        type->setExpanded(true);
        settle(state);
        shown = type->childCount();
    }
    state.counters["rows"] = itemsRead();
    state.counters["opened"] = shown;
}
BENCHMARK(PickPersonAndOpenLargestType)->Unit(benchmark::kMillisecond);

void BareSqlItemsForAPerson(benchmark::State& state) {
    showFullestTrip();
    const std::vector<int> rows = entryRows();
    std::vector<qint64> entries;
    for (int r : rows) {
        entries.push_back(list2()->id(r));
    }
    std::size_t at = 0;
    int read = 0;
    for (auto _ : state) {
        read = bareItems(entries[at]);
        at = (at + 1) % entries.size();
    }
    state.counters["rows"] = read;
}
BENCHMARK(BareSqlItemsForAPerson)->Unit(benchmark::kMillisecond);

// The first item of the largest type that the person picked may take.
QTreeWidgetItem* freeItem() {
    QTreeWidgetItem* type = largestType();
    type->setExpanded(true);
    for (int i = 0; i < type->childCount(); ++i) {
        QTreeWidgetItem* node = type->child(i);
        if ((node->flags() & Qt::ItemIsEnabled) && node->checkState(0) == Qt::Unchecked) {
            return node;
        }
    }
    return nullptr;
}

// Ticks and unticks in turn: each iteration is one click.
void TickItem(benchmark::State& state) {
    showFullestTrip();
    pick(entryRows().front());
    QTreeWidgetItem* node = freeItem();
    if (!node) {
        state.SkipWithError("no free item");
        return;
    }
    for (auto _ : state) {
        Q_EMIT tree()->itemClicked(node, 0);
        settle(state);
    }
    state.counters["rows"] = 1;
}
BENCHMARK(TickItem)->Unit(benchmark::kMillisecond);

void BareSqlTickItem(benchmark::State& state) {
    showFullestTrip();
    const qint64 entry = list2()->id(entryRows().front());
    QTreeWidgetItem* node = freeItem();
    if (!node) {
        state.SkipWithError("no free item");
        return;
    }
    const qint64 item = node->data(0, Qt::UserRole + 1).toLongLong();
    static const std::string one = std::string(kBareItems) + " AND s.id = ?4";
    bool add = true;
    for (auto _ : state) {
        // The check, the write and the item read back, as one transaction.
        sqlite3_exec(world().bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bareRows("SELECT l.dive_id, d.date FROM triplist l LEFT JOIN dives d ON d.id = l.dive_id "
                 "WHERE l.id = ?",
                 {entry});
        bareRows(one.c_str(), {entry, world().fullest.id, tripDate(), item});
        if (add) {
            bareRows("INSERT INTO triplist_equipment (triplist_id, equipment_id, dive_id) "
                     "VALUES (?, ?, ?)",
                     {entry, item, world().fullest.id});
        } else {
            bareRows("DELETE FROM triplist_equipment WHERE triplist_id = ? AND equipment_id = ?",
                     {entry, item});
        }
        sqlite3_exec(world().bare, "COMMIT", nullptr, nullptr, nullptr);
        bareRows(one.c_str(), {entry, world().fullest.id, tripDate(), item});
        add = !add;
    }
    state.counters["rows"] = 1;
}
BENCHMARK(BareSqlTickItem)->Unit(benchmark::kMillisecond);

void removeMixesAbove(qint64 above) {
    Db db = world().workspace->database().open();
    db.exec(QStringLiteral("DELETE FROM triplist_gasmixes WHERE id > ?"), {Db::id(above)});
}

qint64 lastMix() {
    Db db = world().workspace->database().open();
    return db.scalar(QStringLiteral("SELECT ifnull(max(id), 0) FROM triplist_gasmixes")).toLongLong();
}

// "Add New Mix" with 32% oxygen: the row stored, listed, and the roster refreshed (its lists,
// totals and the equipment tree of the person picked).
void AddGasMix(benchmark::State& state) {
    showFullestTrip();
    pick(entryRows().front());
    rosterWindow()->findChild<QPushButton*>(QStringLiteral("cmdMix"))->click();
    auto* dialog = qobject_cast<QDialog*>(world().workspace->find(QStringLiteral("frmMixedGases")));
    dialog->findChild<QLineEdit*>(QStringLiteral("txto2"))->setText(QStringLiteral("32"));
    dialog->findChild<QLineEdit*>(QStringLiteral("txtn2"))->setText(QStringLiteral("68"));
    auto* add = dialog->findChild<QPushButton*>(QStringLiteral("cmdAdd"));
    const qint64 above = lastMix();
    int rows = 0;
    for (auto _ : state) {
        add->click();
        settle(state);
        state.PauseTiming();
        // The entries listed (the separators between groups not counted).
        rows = rosterWindow()->findChild<QLineEdit*>(QStringLiteral("txtTotalNo"))->text().toInt();
        removeMixesAbove(above);
        state.ResumeTiming();
    }
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state.counters["rows"] = rows;
}
BENCHMARK(AddGasMix)->Unit(benchmark::kMillisecond);

void BareSqlAddGasMix(benchmark::State& state) {
    showFullestTrip();
    const qint64 entry = list2()->id(entryRows().front());
    const qint64 above = lastMix();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_exec(world().bare, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        bareRows("SELECT 1 FROM triplist WHERE id = ?", {entry});
        bareRows("INSERT INTO triplist_gasmixes (triplist_id, dive_id, o2mix, n2mix, hemix) "
                 "VALUES (?, ?, 32, 68, 0)",
                 {entry, world().fullest.id});
        sqlite3_exec(world().bare, "COMMIT", nullptr, nullptr, nullptr);
        rows = bareRows(kBareEntries, {world().fullest.id});
        bareItems(entry);
        state.PauseTiming();
        removeMixesAbove(above);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BareSqlAddGasMix)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    world();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The windows go before the application does.
    theWorld.reset();
    return 0;
}
