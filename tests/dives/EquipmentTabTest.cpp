/*
 * GUI tests for the trip roster's equipment tab. They drive the real widgets with mouse clicks and
 * key presses against a seeded test database. The fixture builds one trip for today with two
 * entries, Ana and Bo. It also adds a BCD allocated to Ana, a regulator on hire, a free regulator
 * and a deleted wetsuit. Each test opens the roster on the equipment tab and acts through the
 * participant list, the equipment tree and the buttons. It then checks the tree through the
 * flattened string from shown(), the stored rows through scalar() and allocations(), and the
 * user's warnings through world.messages.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "dives/RosterFeature.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"

namespace {

// Today in the test world is 12 December 2026: the roster opens on today's morning trip.
const QString kToday = QStringLiteral("20261212");
// Equipment type ids used both when seeding stock and in the tree's type keys built by key("TYPE",
// ...). Only deleted stock has type kWetsuit, so the tree never shows a node for it.
constexpr qint64 kBcd = 1;
constexpr qint64 kRegulator = 2;
constexpr qint64 kWetsuit = 3;

// Seeds the same school data before every test and keeps the ids of the seeded rows for the
// checks.
class EquipmentTab : public ::testing::Test {
protected:
    // The area is shown and activated so that QTest mouse and key events reach visible widgets and
    // a modal dialog can become the active modal widget.
    void SetUp() override {
        world.area().show();
        world.area().activateWindow();
        Db db = world.database().open();
        SchoolRows rows(db);
        rows.site(QStringLiteral("Blue Hole"), QStringLiteral("North Reef"), QStringLiteral("Malta"));
        trip = rows.trip({.date = kToday, .entries = 0});
        // Ana is in group 1 and Bo in group 2, so the equipment list reads Ana, a separator, then
        // Bo: rows 0, 1 and 2 in the tests.
        ana = rows.entry({.trip = trip, .name = QStringLiteral("Ana"), .group = 1});
        bo = rows.entry({.trip = trip, .name = QStringLiteral("Bo"), .group = 2});
        drift = rows.stockItem({.type = kBcd, .model = QStringLiteral("Drift"), .shopId = "07"});
        // With this allocation the Drift BCD is ticked when Ana is picked, and grey and inert when
        // Bo is picked.
        rows.allocation(ana, drift, trip);
        // Flagged on hire with a hire record dated before the trip, so it shows grey unless the
        // Hide Out setting lets out items be taken.
        hired = rows.stockItem(
            {.type = kRegulator, .model = QStringLiteral("Apex"), .shopId = "1", .onHire = true});
        rows.hire(hired, 20261201);
        free = rows.stockItem({.type = kRegulator, .model = QStringLiteral("Apex"), .shopId = "2"});
        // Deleted stock gets no node, which leaves exactly two type nodes in the tree.
        rows.stockItem({.type = kWetsuit, .model = QStringLiteral("Old"), .deleted = true});
    }
    // Closes a gas-mix dialog a test left open, then flushes deferred deletes so objects queued
    // with deleteLater are destroyed before the world goes.
    void TearDown() override {
        if (QDialog* d = mixes()) {
            d->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Workspace& ws() { return world.workspace(); }
    // Opens a Db handle only for this one statement, apart from the handle the roster uses.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        return db.scalar(sql, values);
    }
    void exec(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        db.exec(sql, values);
    }
    // Counts every equipment row of an entry, whatever the trip or item: right after SetUp, Ana
    // has 1 and Bo has 0.
    int allocations(qint64 entry) {
        return scalar(QStringLiteral("SELECT count(*) FROM triplist_equipment WHERE triplist_id = ?"),
                      {Db::id(entry)})
            .toInt();
    }
    // Returns nullptr when the roster is not found. The tab is switched only after the window
    // exists, and the tree is filled only while its tab is shown.
    QWidget* open() {
        openTripRoster(ws());
        QWidget* w = ws().find(QStringLiteral("frmTripList"));
        if (w) {
            control<QTabWidget>(w, "TabStrip1")->setCurrentWidget(control<QWidget>(w, "tabEquipment"));
        }
        return w;
    }
    QWidget* roster() { return ws().find(QStringLiteral("frmTripList")); }
    // These helpers look the controls up by name on each call, so they always act on the roster
    // window that is open at the time.
    ReportList* list2() { return control<ReportList>(roster(), "lstParticipants2"); }
    QTreeWidget* tree() { return control<QTreeWidget>(roster(), "TreeView1"); }
    QCheckBox* check(const char* name) { return control<QCheckBox>(roster(), name); }
    QDialog* mixes() {
        return qobject_cast<QDialog*>(ws().find(QStringLiteral("frmMixedGases")));
    }
    // Picks a row of the equipment tab's list with the mouse.
    void pickRow(int row) {
        ReportList* l = list2();
        // Clicks the centre of column 1 of the row, so selection changes go through the same mouse
        // path a user takes.
        const QRect cell = l->visualRect(l->model()->index(row, 1));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QTreeWidgetItem* typeNode(const QString& name) {
        // Without Qt::MatchRecursive, findItems searches only the top-level nodes, which are the
        // type nodes. A missing type, such as the wetsuits, gives nullptr.
        const auto found = tree()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    QTreeWidgetItem* itemNode(QTreeWidgetItem* type, const QString& text) {
        // A null type gives nullptr with no crash, so a chained typeNode/itemNode lookup fails
        // only at the caller's assertion.
        for (int i = 0; type && i < type->childCount(); ++i) {
            if (type->child(i)->text(0) == text) {
                return type->child(i);
            }
        }
        return nullptr;
    }
    void clickNode(QTreeWidgetItem* node) {
        // A fatal assertion here returns only from this helper; the calling test carries on after
        // a null node.
        ASSERT_NE(node, nullptr);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualItemRect(node).center());
    }
    // "text key state" of every top-level node and, for open types, their items: state is
    // "+"/"-" for a closed/open type, "[x]"/"[ ]" for an item with "~" when grey and inert.
    QString shown() {
        QStringList out;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* t = tree()->topLevelItem(i);
            // The key is the node's Qt::UserRole data. With Ana picked and both types closed, the
            // result is "BCD 1TYPE +|Regulator 2TYPE +".
            out << t->text(0) + QLatin1Char(' ') + t->data(0, Qt::UserRole).toString() +
                       (t->isExpanded() ? QStringLiteral(" -") : QStringLiteral(" +"));
            if (!t->isExpanded()) {
                continue;
            }
            for (int c = 0; c < t->childCount(); ++c) {
                QTreeWidgetItem* n = t->child(c);
                const bool inert = !(n->flags() & Qt::ItemIsEnabled);
                // Checked for every child that is listed, so each call of shown() also checks that
                // grey text (200, 200, 200) goes with a disabled node and nothing else.
                EXPECT_EQ(inert, n->foreground(0).color() == QColor(200, 200, 200))
                    << n->text(0).toStdString() << ": grey exactly when inert";
                out << QStringLiteral("  ") + n->text(0) + QLatin1Char(' ') +
                           n->data(0, Qt::UserRole).toString() +
                           (n->checkState(0) == Qt::Checked ? QStringLiteral(" [x]")
                                                            : QStringLiteral(" [ ]")) +
                           (inert ? QStringLiteral("~") : QString());
            }
        }
        return out.join(QLatin1Char('|'));
    }
    // For example, key("STOCK", 5) gives "5STOCK": the id comes first and the suffix last, as in
    // the nodes' data.
    QString key(const char* suffix, qint64 id) { return QString::number(id) + QLatin1String(suffix); }

    TestWorld world;
    // These stay -1 until SetUp stores the ids of the seeded rows.
    qint64 trip = -1;
    qint64 ana = -1;
    qint64 bo = -1;
    qint64 drift = -1;
    qint64 hired = -1;
    qint64 free = -1;
};

TEST_F(EquipmentTab, EveryNamedControlIsThereWithItsCaption) {
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    // Each supply box must carry exactly this caption.
    const struct {
        const char* name;
        const char* caption;
    } boxes[] = {{"chkOxygen", "Oxygen:"},
                 {"chkFirstAid", "First Aid Kit:"},
                 {"chkFood", "Food:"},
                 {"chkDrink", "Drink:"}};
    for (const auto& b : boxes) {
        EXPECT_EQ(check(b.name)->text(), QLatin1String(b.caption)) << b.name;
        // The parent must be tabEquipment itself, not a widget nested inside it.
        EXPECT_EQ(check(b.name)->parent()->objectName(), QStringLiteral("tabEquipment")) << b.name;
    }
    for (const char* name : {"TreeView1", "lstParticipants2", "cmdMix", "cmdPrintEquipList"}) {
        EXPECT_EQ(control<QWidget>(w, name)->parent()->objectName(), QStringLiteral("tabEquipment"))
            << name;
    }
    QStringList labels;
    for (const QLabel* l : w->findChildren<QLabel*>()) {
        labels << l->text();
    }
    // The label is searched anywhere in the roster, not only on the tab.
    EXPECT_TRUE(labels.contains(QStringLiteral("Selected Equipment")));
}

TEST_F(EquipmentTab, TheTreeShowsTypesClosedOneOpenAtATimeWithTakenAndOutItemsGrey) {
    open();
    const QString bcd = QStringLiteral("BCD ") + key("TYPE", kBcd);
    const QString regulator = QStringLiteral("Regulator ") + key("TYPE", kRegulator);
    // Ana is selected first; the wetsuits are all deleted and have no node.
    EXPECT_EQ(list2()->currentRow(), 0);
    EXPECT_EQ(shown(), bcd + QStringLiteral(" +|") + regulator + QStringLiteral(" +"));

    // Opening BCD lists Drift 07 ticked, because the tree stands for Ana.
    clickNode(typeNode(QStringLiteral("BCD")));
    EXPECT_EQ(shown(), bcd + QStringLiteral(" -|  Drift 07 ") + key("STOCK", drift) +
                           QStringLiteral(" [x]|") + regulator + QStringLiteral(" +"));
    clickNode(typeNode(QStringLiteral("Regulator")));
    // Apex 1 is on hire and shows "[ ]~". Apex 2 is free and shows a plain "[ ]". The BCD type
    // falls back to closed.
    EXPECT_EQ(shown(), bcd + QStringLiteral(" +|") + regulator + QStringLiteral(" -|  Apex 1 ") +
                           key("STOCK", hired) + QStringLiteral(" [ ]~|  Apex 2 ") +
                           key("STOCK", free) + QStringLiteral(" [ ]"))
        << "opening one type closes the other; the hired item is grey";
    EXPECT_EQ(tree()->currentItem(), typeNode(QStringLiteral("Regulator")));
    clickNode(typeNode(QStringLiteral("Regulator")));
    EXPECT_FALSE(typeNode(QStringLiteral("Regulator"))->isExpanded()) << "a click closes it again";

    // A click on the expand arrow opens the type once, not twice.
    QTreeWidgetItem* t = typeNode(QStringLiteral("BCD"));
    const QRect row = tree()->visualItemRect(t);
    // Half an indentation to the left of the item's rectangle falls on the branch arrow, not on
    // the item text.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      QPoint(row.left() - tree()->indentation() / 2, row.center().y()));
    EXPECT_TRUE(t->isExpanded());

    // Bo: the item Ana holds is grey and unticked, and a click on it changes nothing.
    pickRow(2);
    EXPECT_EQ(list2()->text(2, 0), QStringLiteral("Bo"));
    clickNode(typeNode(QStringLiteral("BCD")));
    EXPECT_EQ(shown(), bcd + QStringLiteral(" -|  Drift 07 ") + key("STOCK", drift) +
                           QStringLiteral(" [ ]~|") + regulator + QStringLiteral(" +"));
    // Clicking the inert node writes nothing and shows no message: Bo stays at 0 rows and Ana
    // keeps her 1.
    clickNode(itemNode(typeNode(QStringLiteral("BCD")), QStringLiteral("Drift 07")));
    EXPECT_EQ(allocations(bo), 0);
    EXPECT_EQ(allocations(ana), 1);
    EXPECT_TRUE(world.messages.shown().empty());

    // A separator row empties the tree.
    ASSERT_TRUE(list2()->isSeparator(1));
    pickRow(1);
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    // Going back to Ana fills the tree again with its two type nodes.
    pickRow(0);
    EXPECT_EQ(tree()->topLevelItemCount(), 2);
}

TEST_F(EquipmentTab, HideOutTrueLetsOutItemsBeTakenButNotThoseOfAnotherEntry) {
    const struct {
        const char* setting;
        bool hiredFree;
    } cases[] = {{"True", true}, {"yes", true}, {"-1", true}, {"False", false},
                 {"0", false},   {"maybe", false}};
    for (const auto& c : cases) {
        world.settings().setValue(QStringLiteral("Configuration"), QStringLiteral("Hide Out"),
                                  QLatin1String(c.setting));
        // The roster opens on the first case only; later cases reuse the same window.
        if (!roster()) {
            open();
        }
        // Away and back to Bo: the tree reads the setting when it is filled for a person.
        pickRow(0);
        pickRow(2);
        clickNode(typeNode(QStringLiteral("Regulator")));
        QTreeWidgetItem* apex = itemNode(typeNode(QStringLiteral("Regulator")), QStringLiteral("Apex 1"));
        ASSERT_NE(apex, nullptr) << c.setting;
        // The hired Apex 1 is enabled exactly when the setting counts as true.
        EXPECT_EQ(bool(apex->flags() & Qt::ItemIsEnabled), c.hiredFree) << c.setting;
        clickNode(typeNode(QStringLiteral("BCD")));
        QTreeWidgetItem* held = itemNode(typeNode(QStringLiteral("BCD")), QStringLiteral("Drift 07"));
        ASSERT_NE(held, nullptr) << c.setting;
        // Whatever the setting, an item held by another entry on the trip stays inert.
        EXPECT_FALSE(held->flags() & Qt::ItemIsEnabled) << c.setting;
        // Opening BCD closed Regulator, so Regulator is opened again before Apex 1 is clicked.
        clickNode(typeNode(QStringLiteral("Regulator")));
        clickNode(itemNode(typeNode(QStringLiteral("Regulator")), QStringLiteral("Apex 1")));
        EXPECT_EQ(allocations(bo), c.hiredFree ? 1 : 0) << c.setting;
        // Clears Bo's rows so the next case starts with Apex 1 free again.
        exec(QStringLiteral("DELETE FROM triplist_equipment WHERE triplist_id = ?"), {Db::id(bo)});
    }
}

TEST_F(EquipmentTab, AClickTicksOnceStoredAndAFailedWriteLeavesNoTickAndNoRow) {
    open();
    clickNode(typeNode(QStringLiteral("Regulator")));
    QTreeWidgetItem* apex = itemNode(typeNode(QStringLiteral("Regulator")), QStringLiteral("Apex 2"));
    clickNode(apex);
    EXPECT_EQ(apex->checkState(0), Qt::Checked);
    // The stored row joins the entry, the stock item and the trip.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM triplist_equipment WHERE triplist_id = ? "
                                    "AND equipment_id = ? AND dive_id = ?"),
                     {Db::id(ana), Db::id(free), Db::id(trip)})
                  .toInt(),
              1);
    clickNode(apex);
    EXPECT_EQ(apex->checkState(0), Qt::Unchecked);
    // A second click unticks the item and deletes its row.
    EXPECT_EQ(allocations(ana), 1) << "only the BCD is left";

    // Every insert into the allocation table now aborts, which makes the next tick fail to write.
    exec(QStringLiteral("CREATE TRIGGER test_failure BEFORE INSERT ON triplist_equipment BEGIN "
                        "SELECT RAISE(ABORT, 'disk full'); END"));
    clickNode(apex);
    // The failed write leaves the box unticked and no row stored.
    EXPECT_EQ(apex->checkState(0), Qt::Unchecked);
    EXPECT_EQ(allocations(ana), 1);
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The item could not be allocated; nothing was changed.")));

    // The space bar ticks the current item as a click does.
    exec(QStringLiteral("DROP TRIGGER test_failure"));
    tree()->setCurrentItem(apex);
    QTest::keyClick(tree(), Qt::Key_Space);
    EXPECT_EQ(apex->checkState(0), Qt::Checked);
    // Ana's two rows are the Drift BCD and Apex 2.
    EXPECT_EQ(allocations(ana), 2);
}

TEST_F(EquipmentTab, AnItemTakenMeanwhileIsRefusedAndShownAsItIsNow) {
    open();
    pickRow(2);  // Bo
    clickNode(typeNode(QStringLiteral("Regulator")));
    QTreeWidgetItem* apex = itemNode(typeNode(QStringLiteral("Regulator")), QStringLiteral("Apex 2"));
    ASSERT_TRUE(apex->flags() & Qt::ItemIsEnabled);
    // Ana takes it from another window meanwhile.
    {
        Db db = world.database().open();
        // Written through a separate handle while Bo's tree still shows Apex 2 enabled, as another
        // window would write it.
        SchoolRows(db).allocation(ana, free, trip);
    }
    clickNode(apex);
    EXPECT_EQ(allocations(bo), 0);
    // The refused click leaves the node as the store now has it: disabled and unticked.
    EXPECT_FALSE(apex->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(apex->checkState(0), Qt::Unchecked);
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("This item has been allocated to another person on this trip."));
}

TEST_F(EquipmentTab, AnItemDeletedOrGoneOutMeanwhileIsRefusedWithItsOwnWarning) {
    // What another window does meanwhile: the flag and the open record, as the equipment
    // window writes them.
    const auto out = [](Db& db, qint64 item, const char* flag, const char* table) {
        db.exec(QStringLiteral("UPDATE Equipment_Stock SET ") + QLatin1String(flag) +
                    QStringLiteral(" = -1 WHERE id = ?"),
                {Db::id(item)});
        db.exec(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                    QStringLiteral(" (equipment_stock_id, date) VALUES (?, 20261201)"),
                {Db::id(item)});
    };
    const QString outWarning =
        QStringLiteral("This item is out on hire, on lend or in repair at the date of this trip.");
    const struct {
        const char* what;
        std::function<void(Db&, qint64)> meanwhile;
        QString warning;
        // Deleted stock loses its node. Items that are out keep their node, greyed.
        bool nodeStays;
    } cases[] = {
        {"deleted from stock",
         [](Db& db, qint64 item) {
             db.exec(QStringLiteral("UPDATE Equipment_Stock SET deleted = -1 WHERE id = ?"),
                     {Db::id(item)});
         },
         QStringLiteral("This item is no longer in stock."), false},
        {"hired out", [&](Db& db, qint64 item) { out(db, item, "onhire", "Equipment_hire"); },
         outWarning, true},
        {"lent out", [&](Db& db, qint64 item) { out(db, item, "onlend", "Equipment_lend"); },
         outWarning, true},
        {"sent for repair",
         [&](Db& db, qint64 item) { out(db, item, "repair", "Equipment_repairs"); }, outWarning,
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A free item of its own for each case, listed when the tree is filled for Bo.
        const QString shopId = QString::number(++n);
        qint64 item = -1;
        {
            Db db = world.database().open();
            item = SchoolRows(db).stockItem(
                {.type = kRegulator, .model = QStringLiteral("Case"), .shopId = shopId});
        }
        if (!roster()) {
            open();
        }
        // Going to Ana and back to Bo fills the tree again, so it lists the item just added.
        pickRow(0);
        pickRow(2);  // Bo
        clickNode(typeNode(QStringLiteral("Regulator")));
        const QString text = QStringLiteral("Case ") + shopId;
        QTreeWidgetItem* node = itemNode(typeNode(QStringLiteral("Regulator")), text);
        ASSERT_NE(node, nullptr) << c.what;
        ASSERT_TRUE(node->flags() & Qt::ItemIsEnabled) << c.what;
        {
            Db db = world.database().open();
            c.meanwhile(db, item);
        }
        // Cleared so that last() is the warning from this click alone.
        world.messages.clear();
        clickNode(node);
        EXPECT_EQ(allocations(bo), 0) << c.what;
        ASSERT_NE(world.messages.last(), nullptr) << c.what;
        EXPECT_EQ(world.messages.last()->text, c.warning) << c.what;
        EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning) << c.what;
        QTreeWidgetItem* now = itemNode(typeNode(QStringLiteral("Regulator")), text);
        if (c.nodeStays) {
            // Shown as it is now: grey and unticked.
            ASSERT_NE(now, nullptr) << c.what;
            EXPECT_FALSE(now->flags() & Qt::ItemIsEnabled) << c.what;
            EXPECT_EQ(now->checkState(0), Qt::Unchecked) << c.what;
        } else {
            EXPECT_EQ(now, nullptr) << c.what;
        }
    }
}

TEST_F(EquipmentTab, SuppliesShowTheTripAndWriteOnlyWhenTheUserTicks) {
    // Both -1 and 1 are stored truth values; the boxes show both as ticked.
    exec(QStringLiteral("UPDATE dives SET oxygen = -1, food = 1 WHERE id = ?"), {Db::id(trip)});
    // Any write of the trip row fails: showing the trip must write nothing.
    exec(QStringLiteral("CREATE TRIGGER test_failure BEFORE UPDATE ON dives BEGIN "
                        "SELECT RAISE(ABORT, 'disk full'); END"));
    open();
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_TRUE(check("chkOxygen")->isChecked());
    EXPECT_FALSE(check("chkFirstAid")->isChecked());
    EXPECT_TRUE(check("chkFood")->isChecked());
    EXPECT_FALSE(check("chkDrink")->isChecked());
    // The next day has a new trip with nothing ticked; back again shows the flags again.
    control<QPushButton>(roster(), "cmdRight")->click();
    for (const char* name : {"chkOxygen", "chkFirstAid", "chkFood", "chkDrink"}) {
        EXPECT_FALSE(check(name)->isChecked()) << name;
    }
    control<QPushButton>(roster(), "cmdLeft")->click();
    EXPECT_TRUE(check("chkOxygen")->isChecked());
    EXPECT_TRUE(world.messages.shown().empty());

    // A failed write says so and the box shows what is stored.
    check("chkDrink")->click();
    EXPECT_FALSE(check("chkDrink")->isChecked());
    ASSERT_EQ(world.messages.shown().size(), 1U);
    exec(QStringLiteral("DROP TRIGGER test_failure"));
    check("chkDrink")->click();
    check("chkOxygen")->click();
    // Ticking drink stores -1, unticking oxygen stores 0, and food keeps its 1: "-1 0 1".
    EXPECT_EQ(scalar(QStringLiteral("SELECT drink || ' ' || oxygen || ' ' || food FROM dives "
                                    "WHERE id = ?"),
                     {Db::id(trip)})
                  .toString(),
              QStringLiteral("-1 0 1"));
}

TEST_F(EquipmentTab, GasMixesOpensModallyOnTheSelectedEntryAndNotOnASeparator) {
    {
        Db db = world.database().open();
        // A 32% mix for Bo marks his list row as "Bo (Mix)".
        SchoolRows(db).gasMix(bo, trip, 32);
    }
    open();
    EXPECT_EQ(list2()->text(2, 0), QStringLiteral("Bo (Mix)"));
    // The button does nothing on the separator row, so no dialog is found.
    pickRow(1);
    control<QPushButton>(roster(), "cmdMix")->click();
    EXPECT_EQ(mixes(), nullptr) << "a separator is nobody";
    pickRow(2);
    control<QPushButton>(roster(), "cmdMix")->click();
    QDialog* d = mixes();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    // The dialog must be the application's active modal widget while it stays open.
    EXPECT_EQ(QApplication::activeModalWidget(), d);
    auto* gases = control<ReportList>(d, "lstGases");
    ASSERT_EQ(gases->rowCount(), 1);
    EXPECT_EQ(gases->text(0, 0), QStringLiteral("32%"));
    // The dialog gets the picked entry's id and the trip's id in these two fields.
    EXPECT_EQ(control<QLineEdit>(d, "txtTriplistID")->text(), QString::number(bo));
    EXPECT_EQ(control<QLineEdit>(d, "txtDiveID")->text(), QString::number(trip));
}

TEST_F(EquipmentTab, ARosterRefreshKeepsThePersonPickedOnTheEquipmentTab) {
    open();
    pickRow(2);
    // Refreshes the roster through its hand-off interface.
    dynamic_cast<RosterHandOff*>(roster())->popParticipantList(false);
    // After the refresh the list stays on Bo in row 2.
    EXPECT_EQ(list2()->currentRow(), 2);
    // The tree stands for Bo: the BCD Ana holds is grey.
    clickNode(typeNode(QStringLiteral("BCD")));
    EXPECT_FALSE(itemNode(typeNode(QStringLiteral("BCD")), QStringLiteral("Drift 07"))->flags() &
                 Qt::ItemIsEnabled);
}

}  // namespace

namespace {

TEST_F(EquipmentTab, TheTreeIsFilledWhenItsTabIsShownAfterChangesElsewhere) {
    // Opened without switching tabs, so the participants tab is still current and the tree has not
    // been read.
    openTripRoster(ws());
    auto* tabs = control<QTabWidget>(roster(), "TabStrip1");
    ASSERT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("tabParticipants"));
    EXPECT_EQ(tree()->topLevelItemCount(), 0) << "not read while its tab is hidden";
    tabs->setCurrentWidget(control<QWidget>(roster(), "tabEquipment"));
    EXPECT_EQ(tree()->topLevelItemCount(), 2);

    // Ana's BCD is released elsewhere while the participants tab is shown; the roster refreshes.
    tabs->setCurrentWidget(control<QWidget>(roster(), "tabParticipants"));
    // Drops every allocation, Ana's BCD included, while the equipment tab is hidden.
    exec(QStringLiteral("DELETE FROM triplist_equipment"));
    dynamic_cast<RosterHandOff*>(roster())->popParticipantList(false);
    // Showing the tab again fills the tree from the store, so Drift 07 is no longer ticked.
    tabs->setCurrentWidget(control<QWidget>(roster(), "tabEquipment"));
    clickNode(typeNode(QStringLiteral("BCD")));
    EXPECT_EQ(itemNode(typeNode(QStringLiteral("BCD")), QStringLiteral("Drift 07"))->checkState(0),
              Qt::Unchecked);
}

}  // namespace
