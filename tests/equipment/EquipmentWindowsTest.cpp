/*
 * GoogleTest checks for the equipment windows: the inventory list, the types list, the item
 * history and the service-date window, plus the add, hire, lend and repair dialogs the inventory
 * window owns. Each test adds type and stock rows through SchoolRows, opens windows through the
 * workspace, presses controls found by object name with QTest, and then reads widgets, counters,
 * captured messages and stored rows back with SQL. SetUp sets today to 10 March 2026 and empties
 * Equipment_type, so every date shown and every list rests on that day and on the rows the test
 * itself makes. Answers to questions are queued on world.messages before the click that asks.
 * Writes from another desk come either as change announcements emitted on the workspace's changes
 * object or through a second Database on the same file.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include "equipment/frmEquipTypes.h"
#include "equipment/frmEquipment.h"
#include "equipment/frmEquipmentHistory.h"
#include "equipment/frmEquipmentServiceDate.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/SchoolChanges.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"

namespace {

// The fixture shared by every test. Each database helper opens its own Db from world.database()
// for that one call and reads or writes through it. Each widget helper finds its control by object
// name with control<T>, so a renamed control in a window breaks these tests.
class EquipmentWindows : public ::testing::Test {
protected:
    // The area is shown first so that later isVisible checks on windows and dialogs can be true.
    // 10 March 2026 is the day that every due, overdue, return and start date below is worked out
    // from.
    void SetUp() override {
        world.area().show();
        world.clock.setToday(QDate(2026, 3, 10));
        Db db = world.database().open();
        // The types a new school comes with are not wanted here.
        db.exec(QStringLiteral("DELETE FROM Equipment_type"));
    }
    // Adds a type through SchoolRows and returns its id. The tests treat the stored positions
    // (colorder) of the types as 1, 2, 3 in the order they were made: swapping two types with 3 -
    // colorder only works on that basis.
    qint64 type(const char* name, bool hidden = false) {
        Db db = world.database().open();
        return SchoolRows(db).equipmentType(QString::fromUtf8(name), hidden);
    }
    // Adds one stock item of the given type. A serviceDue of 0 stores no service day, which the
    // list shows as "None Set". Other days are yyyymmdd numbers such as 20260501. Passing
    // QVariant() as the model stores no model, which the Mask test needs.
    qint64 item(qint64 typeId, const QVariant& shopId,
                const QVariant& model = QStringLiteral("Fullsuit"), long serviceDue = 0) {
        Db db = world.database().open();
        return SchoolRows(db).stockItem(
            {.type = typeId, .model = model, .shopId = shopId, .serviceDue = serviceDue});
    }
    // Returns the first column of the first row as an int. It is used mostly for count(*), but
    // also for reading a single flag.
    int count(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        return db.scalar(sql, values).toInt();
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        return db.scalar(sql, values);
    }
    void exec(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        db.exec(sql, values);
    }
    // Runs the "View" entry's opener against the workspace and then looks the window up. When the
    // window was only hidden by Close, the same object comes back, as the close test checks.
    frmEquipment* openEquipment() {
        TestWorld::entries().entry(QStringLiteral("View"))->opener(world.workspace());
        return world.workspace().find<frmEquipment>();
    }
    frmEquipment* equipment() { return world.workspace().find<frmEquipment>(); }
    ReportList* items() { return control<ReportList>(equipment(), "lstEquipment"); }
    QPushButton* button(QWidget* window, const char* name) {
        return control<QPushButton>(window, name);
    }
    void click(QWidget* window, const char* name) {
        QTest::mouseClick(button(window, name), Qt::LeftButton);
    }
    // A click on a row, as the user picks an item.
    void clickRow(ReportList* list, int row) {
        // Scrolling comes first because visualRect of a row outside the viewport is not a point
        // that can be clicked. Column 1 (shop ID) is used because column 0 (model) can be hidden
        // with no width when no item has a model.
        list->scrollTo(list->model()->index(row, 1));
        const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // The add, hire, lend and repair dialogs are looked up under the inventory window, not in the
    // workspace, so this helper only works while that window exists.
    QDialog* dialog(const char* name) { return control<QDialog>(equipment(), name); }
    // Clears the box and then types key by key, so the box's own limits (such as maxLength) act as
    // they would for a user. Pasting, by contrast, is done with insert() in the days test.
    void type(QWidget* window, const char* box, const QString& text) {
        auto* edit = control<QLineEdit>(window, box);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The shown rows' shop IDs, in order.
    QStringList shopIds() {
        // Collects column 1 of every shown row. With rows ordered by model and then shop ID, F1,
        // F2, X9 (all Fullsuit) come before S1 (Shorty).
        QStringList ids;
        for (int i = 0; i < items()->rowCount(); ++i) {
            ids << items()->text(i, 1);
        }
        return ids;
    }
    // Joins the five read-only counters in this order: in stock, available, in repair, on hire, on
    // lend. For example, "3 1 1 1 0" means three items, one free, one in repair, one hired and
    // none lent.
    QString counters() {
        QStringList shown;
        for (const char* name :
             {"txtInStock", "txtAvailable", "txtNoRepair", "txtNoHire", "txtNoLend"}) {
            shown << control<QLineEdit>(equipment(), name)->text();
        }
        return shown.join(QLatin1Char(' '));
    }
    QString comment() { return control<QPlainTextEdit>(equipment(), "txtComment")->toPlainText(); }
    // Hires out whatever row is current. The dialog keeps its previous text, so both boxes are
    // retyped. When validation or the save fails, the dialog stays open and nothing after this
    // call closes it.
    void hireSelected(const QString& to, const QString& days) {
        click(equipment(), "cmdHireOut");
        QDialog* hire = dialog("frmHireOut");
        type(hire, "txtHireto", to);
        type(hire, "txtDays", days);
        click(hire, "cmdSave");
    }
    // Windows shown in the workspace sit inside a frame parent, so the frame's visibility tells
    // whether the window is on screen. Both null checks keep the helper usable with a window that
    // is not there.
    bool frameVisible(QWidget* window) {
        return window && window->parentWidget() && window->parentWidget()->isVisible();
    }
    TestWorld world;
};

// The static shape of every window and dialog: titles, button captions, box lengths, read-only
// state and defaults, checked without using any of them.
TEST_F(EquipmentWindows, EveryNamedControlIsThereWithItsCaption) {
    const qint64 suits = type("Wetsuit");
    item(suits, QStringLiteral("01"));
    frmEquipment* window = openEquipment();
    ASSERT_NE(window, nullptr);
    // loadHidden creates the history and service windows without showing them, so their controls
    // exist and can be looked up here.
    world.workspace().show(QStringLiteral("frmEquipTypes"));
    world.workspace().loadHidden(QStringLiteral("frmEquipmentHistory"));
    world.workspace().loadHidden(QStringLiteral("frmEquipmentServiceDate"));
    // Windows living in the workspace are found there first. Anything else is taken to be a dialog
    // owned by the inventory window.
    const auto find = [&](const char* name) -> QWidget* {
        if (QWidget* open = world.workspace().find(QLatin1String(name))) {
            return open;
        }
        return dialog(name);
    };
    // The leading space in most titles is part of the expected caption and must stay.
    const struct {
        const char* window;
        const char* title;
    } windows[] = {
        {"frmEquipment", " Equipment"},
        {"frmEquipTypes", " Equipment Types"},
        {"frmEquipmentHistory", " Equipment History"},
        {"frmEquipmentServiceDate", "Set Service Date"},
        {"frmAddEquipment", " Add Equipment"},
        {"frmHireOut", " Hire Out Equipment"},
        {"frmLendOut", " Lend Out Equipment"},
        {"frmRepairProblem", " Equipment Repair Problem"},
    };
    for (const auto& w : windows) {
        EXPECT_EQ(find(w.window)->windowTitle(), QLatin1String(w.title)) << w.window;
    }
    const struct {
        const char* window;
        const char* name;
        const char* caption;
    } buttons[] = {
        {"frmEquipment", "cmdEditShopID", "Edit Shop ID"},
        {"frmEquipment", "cmdRepair", "Repair"},
        {"frmEquipment", "cmdLend", "Lend Out"},
        {"frmEquipment", "cmdHireOut", "Hire Out"},
        {"frmEquipment", "cmdChangeService", "Service Date"},
        {"frmEquipment", "cmdDelete", "Delete"},
        {"frmEquipment", "cmdAdd", "Add New"},
        {"frmEquipment", "cmdHistory", "View History"},
        {"frmEquipment", "cmdClose", "Close"},
        {"frmAddEquipment", "cmdLeftStart", "<"},
        {"frmAddEquipment", "cmdRightStart", ">"},
        {"frmAddEquipment", "cmdAdd", "Add"},
        {"frmAddEquipment", "cmdCancel", "Cancel"},
        {"frmHireOut", "cmdSave", "Save"},
        {"frmHireOut", "cmdCancel", "Cancel"},
        {"frmLendOut", "cmdSave", "Save"},
        {"frmLendOut", "cmdCancel", "Cancel"},
        {"frmRepairProblem", "cmdSave", "Save"},
        {"frmRepairProblem", "cmdCancel", "Cancel"},
        {"frmEquipmentServiceDate", "cmdLeftStart", "<"},
        {"frmEquipmentServiceDate", "cmdRightStart", ">"},
        {"frmEquipmentServiceDate", "cmdSave", "Save"},
        {"frmEquipmentServiceDate", "cmdCancel", "Cancel"},
        {"frmEquipTypes", "cmdMoveUp", ""},
        {"frmEquipTypes", "cmdMoveDown", ""},
        {"frmEquipTypes", "cmdHide", "Hide Selected"},
        {"frmEquipTypes", "cmdDelete", "Delete Selected"},
        {"frmEquipTypes", "cmdAdd", "Add New Type"},
        {"frmEquipTypes", "cmdClose", "Close"},
        {"frmEquipmentHistory", "cmdClose", "Close"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QPushButton>(find(b.window), b.name)->text(), QLatin1String(b.caption))
            << b.window << " " << b.name;
    }
    // The expected maxLength values are 50 for names, models and IDs and 3 for the day boxes,
    // which caps a hire or lend at 999 days.
    const struct {
        const char* window;
        const char* name;
        int maxLength;
    } boxes[] = {
        {"frmEquipment", "txtShopID", 50},    {"frmAddEquipment", "txtModel", 50},
        {"frmAddEquipment", "txtInitID", 50}, {"frmHireOut", "txtHireto", 50},
        {"frmHireOut", "txtDays", 3},         {"frmLendOut", "txtLendto", 50},
        {"frmLendOut", "txtDays", 3},         {"frmEquipTypes", "cmdAddType", 50},
    };
    for (const auto& b : boxes) {
        EXPECT_EQ(control<QLineEdit>(find(b.window), b.name)->maxLength(), b.maxLength)
            << b.window << " " << b.name;
    }
    for (const char* name :
         {"txtInStock", "txtAvailable", "txtNoRepair", "txtNoHire", "txtNoLend"}) {
        EXPECT_TRUE(control<QLineEdit>(window, name)->isReadOnly()) << name;
    }
    // The type box in the add dialog is read-only, because the type always comes from the
    // inventory window's current choice. The quantity box starts at 1.
    EXPECT_TRUE(control<QLineEdit>(find("frmAddEquipment"), "txtType")->isReadOnly());
    EXPECT_EQ(control<QLineEdit>(find("frmAddEquipment"), "txtQuantity")->text(),
              QStringLiteral("1"));
    EXPECT_EQ(control<QCheckBox>(find("frmAddEquipment"), "chkUseServiceDate")->text(),
              QStringLiteral("Use Service Date:"));
    // Adding starts with the service day unticked, while the service-date window starts ticked.
    EXPECT_FALSE(control<QCheckBox>(find("frmAddEquipment"), "chkUseServiceDate")->isChecked());
    EXPECT_TRUE(
        control<QCheckBox>(find("frmEquipmentServiceDate"), "chkUseServiceDate")->isChecked());
    EXPECT_EQ(control<QDateEdit>(find("frmAddEquipment"), "DTStart")->displayFormat(),
              QStringLiteral("dd MMM yyyy"));
    // These two lookups check no property; they only reach the controls by name.
    control<QDateEdit>(find("frmEquipmentServiceDate"), "DTStart");
    control<QPlainTextEdit>(find("frmRepairProblem"), "txtProblem");
    EXPECT_TRUE(control<QPlainTextEdit>(window, "txtComment")->isReadOnly());
    EXPECT_FALSE(control<QComboBox>(window, "cmbType")->isEditable());
    // The hidden-choice combo holds "Yes" first, yet a new type defaults to "No".
    auto* hidden = control<QComboBox>(find("frmEquipTypes"), "cmdAddHidden");
    EXPECT_EQ(hidden->count(), 2);
    EXPECT_EQ(hidden->itemText(0), QStringLiteral("Yes"));
    EXPECT_EQ(hidden->currentText(), QStringLiteral("No"));
    control<ReportList>(find("frmEquipTypes"), "lstEquipmentTypes");
    control<ReportList>(find("frmEquipmentHistory"), "lstHistory");
    control<QLabel>(find("frmEquipmentHistory"), "lblHeader");
    // These are the six inventory columns in order; the tests refer to them by index (2 on hire, 3
    // on lend, 4 in repair, 5 service due).
    const QStringList headings{"Model",   "Shop ID",   "On Hire",
                               "On Lend", "In Repair", "Service Due"};
    for (int c = 0; c < headings.size(); ++c) {
        EXPECT_EQ(items()->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
    }
}

TEST_F(EquipmentWindows, TheListShowsEachItemsStateAndTheTypesComeInTheirOrder) {
    const qint64 fins = type("Fins");
    const qint64 suits = type("Wetsuit");
    // With two types at positions 1 and 2, 3 - colorder swaps them, so Wetsuit (made second)
    // becomes first in the combo and is chosen on opening.
    exec(QStringLiteral("UPDATE Equipment_type SET colorder = 3 - colorder"));
    Db db = world.database().open();
    SchoolRows rows(db);
    const qint64 hired = rows.stockItem({.type = suits,
                                         .model = QStringLiteral("Shorty"),
                                         .shopId = QStringLiteral("S1"),
                                         .onHire = true});
    // An end date of -1 marks a hire that is still open. The days value (2) only affects the
    // comment text.
    rows.hire(hired, 20260308, -1, QStringLiteral("Ana Kim"), 2);
    rows.stockItem({.type = suits,
                    .model = QStringLiteral("Fullsuit"),
                    .shopId = QStringLiteral("F2"),
                    .serviceDue = 20260704});
    rows.stockItem({.type = suits,
                    .model = QStringLiteral("Fullsuit"),
                    .shopId = QStringLiteral("F1"),
                    .repair = true});
    // A deleted item is never listed or counted, and the Fins item J1 only shows under Fins, so
    // Wetsuit has exactly three rows.
    rows.stockItem({.type = suits, .shopId = QStringLiteral("GONE"), .deleted = true});
    rows.stockItem({.type = fins, .shopId = QStringLiteral("J1")});
    frmEquipment* window = openEquipment();
    auto* types = control<QComboBox>(window, "cmbType");
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), QStringLiteral("Wetsuit"));
    EXPECT_EQ(types->itemText(1), QStringLiteral("Fins"));
    EXPECT_EQ(types->currentText(), QStringLiteral("Wetsuit"));

    ReportList* list = items();
    // Rows sort by model and then shop ID: Fullsuit F1, Fullsuit F2, Shorty S1. Service days show
    // as dd/MM/yyyy, so 20260704 becomes 04/07/2026.
    ASSERT_EQ(list->rowCount(), 3);
    const QStringList expected[] = {
        {"Fullsuit", "F1", "No", "No", "Yes", "None Set"},
        {"Fullsuit", "F2", "No", "No", "No", "04/07/2026"},
        {"Shorty", "S1", "Yes", "No", "No", "None Set"},
    };
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(list->row(r).texts, expected[r]) << r;
        EXPECT_TRUE(list->cellBold(r, 1));
        EXPECT_FALSE(list->cellBold(r, 0));
        // Only the three flag columns are coloured, red for "Yes" and the default colour
        // otherwise. The shop ID is bold in every row, and the model is not bold.
        for (int c = 2; c <= 4; ++c) {
            EXPECT_EQ(list->cellColour(r, c),
                      list->text(r, c) == QLatin1String("Yes") ? QColor(255, 0, 0) : QColor())
                << r << "," << c;
        }
    }
    EXPECT_FALSE(list->isColumnHidden(0));
    EXPECT_EQ(list->currentRow(), 0);
    // Three items, one available (F2), one in repair (F1), one hired (S1) and none lent.
    EXPECT_EQ(counters(), QStringLiteral("3 1 1 1 0"));

    types->setCurrentIndex(1);
    EXPECT_EQ(shopIds(), QStringList{"J1"});
    EXPECT_EQ(counters(), QStringLiteral("1 1 0 0 0"));
}

// Another desk's writes reach the open list as announcements of stock rows: only the items
// named are read again, in their place, and the item the user is on stays current.
TEST_F(EquipmentWindows, TheListFollowsTheItemsAnotherDeskWroteAndKeepsTheCurrentItem) {
    // Five items are made: four Wetsuit items, where X9 is later deleted and S1 has its own model,
    // and one Fins item that must never enter the Wetsuit list.
    const qint64 suits = type("Wetsuit");
    const qint64 fins = type("Fins");
    const qint64 f1 = item(suits, QStringLiteral("F1"));
    const qint64 f2 = item(suits, QStringLiteral("F2"));
    const qint64 s1 = item(suits, QStringLiteral("S1"), QStringLiteral("Shorty"));
    const qint64 gone = item(suits, QStringLiteral("X9"));
    const qint64 j1 = item(fins, QStringLiteral("J1"));
    frmEquipment* window = openEquipment();
    ReportList* list = items();
    list->setCurrentId(f2);
    // J1 is absent because the list only holds the current type. X9 sits between F2 and S1 because
    // it shares the Fullsuit model.
    ASSERT_EQ(shopIds(), (QStringList{"F1", "F2", "X9", "S1"}));
    // Written at another desk: S1 hired out, X9 deleted, a new A1, J1 of another type; F1
    // changed too, but its announcement is not heard here.
    exec(QStringLiteral("UPDATE Equipment_Stock SET onhire = -1 WHERE id = ?"), {s1});
    exec(QStringLiteral("UPDATE Equipment_Stock SET deleted = -1 WHERE id = ?"), {gone});
    exec(QStringLiteral("UPDATE Equipment_Stock SET service_due = 20260704 WHERE id = ?"), {f1});
    exec(QStringLiteral("UPDATE Equipment_Stock SET onlend = -1 WHERE id = ?"), {j1});
    const qint64 a1 = item(suits, QStringLiteral("A1"));
    ChangedRows rows;
    // The F1 id is announced under customers, not under equipment_stock, so the window must not
    // reread F1 from it; its new service day stays unseen.
    rows.byTable[QStringLiteral("equipment_stock")] = {s1, gone, a1, j1};
    rows.byTable[QStringLiteral("customers")] = {f1};
    Q_EMIT world.workspace().changes().rowsChanged(rows);
    // X9 leaves because it is deleted, A1 enters in its sorted place at the top, and J1 stays out
    // because its type differs, even though all three were announced.
    EXPECT_EQ(shopIds(), (QStringList{"A1", "F1", "F2", "S1"}));
    EXPECT_EQ(list->row(list->findId(s1)).texts.at(2), QStringLiteral("Yes"));
    EXPECT_EQ(list->row(list->findId(f1)).texts.at(5), QStringLiteral("None Set"));
    EXPECT_EQ(list->currentId(), f2);
    // Four Wetsuit items: A1, F1 and F2 are free and S1 is hired, giving 4 3 0 1 0.
    EXPECT_EQ(counters(), QStringLiteral("4 3 0 1 0"));

    // The server answers again after it was lost: the list is read again whole.
    Q_EMIT world.workspace().changes().back();
    // Only a whole reread could reach F1's service day, since its own announcement went to another
    // table.
    EXPECT_EQ(list->row(list->findId(f1)).texts.at(5), QStringLiteral("04/07/2026"));
    EXPECT_EQ(list->currentId(), f2);
    EXPECT_EQ(window->isVisible(), true);
}

// A read made to follow another desk that fails says nothing (nobody asked for it); the list
// keeps what it shows and reads itself whole at the next change it hears.
TEST_F(EquipmentWindows, AFollowingReadThatFailsSaysNothingAndTheNextChangeReadsTheWholeList) {
    // Renaming the stock table makes every read of it fail until it is renamed back, which is how
    // a failing following read is produced here.
    const qint64 suits = type("Wetsuit");
    const qint64 f1 = item(suits, QStringLiteral("F1"));
    const qint64 f2 = item(suits, QStringLiteral("F2"));
    openEquipment();
    items()->setCurrentId(f2);
    exec(QStringLiteral("UPDATE Equipment_Stock SET onhire = -1 WHERE id = ?"), {f1});
    exec(QStringLiteral("ALTER TABLE Equipment_Stock RENAME TO stock_away"));
    // Messages are cleared so the check below sees only what this announcement caused.
    world.messages.clear();
    ChangedRows rows;
    rows.byTable[QStringLiteral("equipment_stock")] = {f1};
    Q_EMIT world.workspace().changes().rowsChanged(rows);
    EXPECT_TRUE(world.messages.shown().empty()) << world.messages.texts().join(' ').toStdString();
    // The list keeps its last rows and the current item, even though F1 was hired in the database.
    EXPECT_EQ(shopIds(), (QStringList{"F1", "F2"}));
    EXPECT_EQ(items()->currentId(), f2);

    // The next change heard, of another item, brings the whole list up to date.
    exec(QStringLiteral("ALTER TABLE stock_away RENAME TO Equipment_Stock"));
    // Only F2 is announced, yet F1's hire appears, which shows that the earlier failure made this
    // read cover the whole list.
    rows.byTable[QStringLiteral("equipment_stock")] = {f2};
    Q_EMIT world.workspace().changes().rowsChanged(rows);
    EXPECT_EQ(items()->row(items()->findId(f1)).texts.at(2), QStringLiteral("Yes"));
    EXPECT_EQ(items()->currentId(), f2);
    EXPECT_TRUE(world.messages.shown().empty());

    // A read the user asked for still says when it fails.
    exec(QStringLiteral("ALTER TABLE Equipment_Stock RENAME TO stock_away"));
    // refreshItem is called directly, standing for a read the user asked for, and it must report
    // the failure.
    equipment()->refreshItem(f1);
    EXPECT_FALSE(world.messages.shown().empty());
    // The table is renamed back so the fixture's database is whole again when the test ends.
    exec(QStringLiteral("ALTER TABLE stock_away RENAME TO Equipment_Stock"));
}

TEST_F(EquipmentWindows, TheModelColumnHidesWithoutModelsAndComesBack) {
    const qint64 masks = type("Mask");
    // Both items store no model, so the model column starts hidden.
    item(masks, QStringLiteral("M1"), QVariant());
    item(masks, QStringLiteral("M2"), QVariant());
    frmEquipment* window = openEquipment();
    EXPECT_TRUE(items()->isColumnHidden(0));
    click(window, "cmdAdd");
    QDialog* add = dialog("frmAddEquipment");
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(control<QLineEdit>(add, "txtType")->text(), QStringLiteral("Mask"));
    // The add dialog takes its type from the inventory's current type, which is also put in the
    // workspace state.
    EXPECT_EQ(world.workspace().state().CurrentEquipmentTypeID, masks);
    type(add, "txtModel", QStringLiteral("Frameless"));
    type(add, "txtInitID", QStringLiteral("7"));
    // The first ID "7" is stored as "07". Because Frameless sorts after a missing model, the new
    // item is the third row.
    click(add, "cmdAdd");
    EXPECT_FALSE(add->isVisible());
    EXPECT_FALSE(items()->isColumnHidden(0));
    EXPECT_GT(items()->columnWidth(0), 0);
    EXPECT_EQ(shopIds(), (QStringList{"M1", "M2", "07"}));
    // The window goes to the first row after adding.
    EXPECT_EQ(items()->currentRow(), 0);
    // Deleting the one item with a model hides the column again.
    clickRow(items(), 2);
    world.messages.answer(Messages::Answer::Yes);
    click(window, "cmdDelete");
    EXPECT_TRUE(items()->isColumnHidden(0));
}

TEST_F(EquipmentWindows, CaptionsEnablingAndCommentFollowTheSelectedItem) {
    const qint64 suits = type("Wetsuit");
    Db db = world.database().open();
    SchoolRows rows(db);
    // Item A is free, B has an open three-day hire and C an open seven-day lend. D is in repair,
    // with a problem text stored with CR LF. E is flagged as on hire but has no hire row.
    const qint64 free = rows.stockItem({.type = suits, .shopId = QStringLiteral("A")});
    const qint64 hired =
        rows.stockItem({.type = suits, .shopId = QStringLiteral("B"), .onHire = true});
    rows.hire(hired, 20260307, -1, QStringLiteral("Ana Kim"), 3);
    const qint64 lent =
        rows.stockItem({.type = suits, .shopId = QStringLiteral("C"), .onLend = true});
    rows.lend(lent, 20260301, -1, QStringLiteral("Ben Ode"), 7);
    const qint64 repaired =
        rows.stockItem({.type = suits, .shopId = QStringLiteral("D"), .repair = true});
    rows.repairRecord(repaired, 20260305, -1, QStringLiteral("Zip\r\nSeam"));
    rows.stockItem({.type = suits, .shopId = QStringLiteral("E"), .onHire = true});
    // Nothing refers to the free item by id; it is found through its shop ID "A".
    Q_UNUSED(free);
    frmEquipment* window = openEquipment();
    // The enabled string lists repair, lend, hire, service, delete and edit as 1 or 0. An item on
    // hire, on lend or in repair leaves only its own action of those three enabled.
    const struct {
        const char* shopId;
        const char* captions;  // repair, lend, hire
        const char* enabled;   // repair, lend, hire, service, delete, edit: 1 or 0
        const char* comment;
    } cases[] = {
        {"A", "Repair Lend Out Hire Out", "111111", ""},
        {"B", "Repair Lend Out Hire Return", "001111",
         "Hired out on: 07/03/2026 for 3 days\nReturn on: 10/03/2026\nTo: Ana Kim\nDUE BACK "
         "TODAY!"},
        {"C", "Repair Lend Return Hire Out", "010111",
         "Lent out on: 01/03/2026 for 7 days\nReturn on: 08/03/2026\nTo: Ben Ode\nOVERDUE BY 2 "
         "DAYS!"},
        {"D", "Fixed Lend Out Hire Out", "100111",
         "In repair from: 05/03/2026 (5 days)\nZip\nSeam"},
        {"E", "Repair Lend Out Hire Return", "001111", "Currently hired out"},
    };
    for (const auto& c : cases) {
        // Rows are found by shop ID each time, because the list order is not the order in which
        // the items were made.
        clickRow(items(), shopIds().indexOf(QLatin1String(c.shopId)));
        const QList<QPushButton*> buttons{
            button(window, "cmdRepair"),  button(window, "cmdLend"),
            button(window, "cmdHireOut"), button(window, "cmdChangeService"),
            button(window, "cmdDelete"),  button(window, "cmdEditShopID")};
        QString enabled;
        for (QPushButton* b : buttons) {
            enabled += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        }
        EXPECT_EQ(buttons[0]->text() + QLatin1Char(' ') + buttons[1]->text() + QLatin1Char(' ') +
                      buttons[2]->text(),
                  QLatin1String(c.captions))
            << c.shopId;
        EXPECT_EQ(enabled, QLatin1String(c.enabled)) << c.shopId;
        EXPECT_EQ(comment(), QString::fromUtf8(c.comment)) << c.shopId;
        EXPECT_EQ(control<QLineEdit>(window, "txtShopID")->text(), QLatin1String(c.shopId));
    }
    // Today comes from the clock.
    world.clock.setToday(QDate(2026, 3, 12));
    clickRow(items(), shopIds().indexOf(QStringLiteral("B")));
    EXPECT_TRUE(comment().endsWith(QStringLiteral("OVERDUE BY 2 DAYS!")));
}

TEST_F(EquipmentWindows, HiringOutAndBackShowsInTheRowTheCountersAndTheHistory) {
    const qint64 suits = type("Wetsuit");
    const qint64 a = item(suits, QStringLiteral("01"));
    item(suits, QStringLiteral("02"));
    frmEquipment* window = openEquipment();
    // The first row (01) is current on opening, so that is the item hired. The apostrophe in the
    // name must reach the comment unchanged.
    hireSelected(QStringLiteral("Ana O'Neil"), QStringLiteral("4"));
    EXPECT_FALSE(dialog("frmHireOut")->isVisible());
    EXPECT_EQ(world.workspace().state().CurrentStockID, a);
    EXPECT_EQ(items()->text(0, 2), QStringLiteral("Yes"));
    EXPECT_EQ(items()->cellColour(0, 2), QColor(255, 0, 0));
    EXPECT_TRUE(items()->cellBold(0, 1));
    // Two items, one available, one on hire: 2 1 0 1 0.
    EXPECT_EQ(counters(), QStringLiteral("2 1 0 1 0"));
    EXPECT_EQ(button(window, "cmdHireOut")->text(), QStringLiteral("Hire Return"));
    EXPECT_TRUE(comment().contains(QStringLiteral("To: Ana O'Neil")));
    // The days typed in the dialog are stored on the hire row as a number.
    EXPECT_EQ(value(QStringLiteral("SELECT days FROM Equipment_hire")).toInt(), 4);

    // An open hire is not history yet.
    click(window, "cmdHistory");
    auto* history = world.workspace().find<frmEquipmentHistory>();
    ASSERT_NE(history, nullptr);
    auto* lines = control<ReportList>(history, "lstHistory");
    // The hire has no end date yet, so history lists nothing. The header still joins the type, the
    // model and the shop ID.
    EXPECT_EQ(lines->rowCount(), 0);
    EXPECT_EQ(control<QLabel>(history, "lblHeader")->text(),
              QStringLiteral("Wetsuit - Fullsuit 01"));

    // The return takes today from the clock, so 13 March becomes the end date of the finished
    // hire.
    world.clock.setToday(QDate(2026, 3, 13));
    click(window, "cmdHireOut");
    EXPECT_EQ(items()->text(0, 2), QStringLiteral("No"));
    EXPECT_EQ(items()->cellColour(0, 2), QColor());
    EXPECT_EQ(counters(), QStringLiteral("2 2 0 0 0"));
    EXPECT_EQ(button(window, "cmdHireOut")->text(), QStringLiteral("Hire Out"));
    click(window, "cmdHistory");
    ASSERT_EQ(lines->rowCount(), 1);
    // A history row holds a sort key (the start as yyyymmdd, hidden in column 0), the start date,
    // the end date, the kind and the person.
    EXPECT_EQ(lines->row(0).texts,
              (QStringList{"20260310", "10/03/2026", "13/03/2026", "Hire", "Ana O'Neil"}));
    EXPECT_TRUE(lines->isColumnHidden(0));
    // Another item's history replaces every row.
    clickRow(items(), 1);
    click(window, "cmdHistory");
    EXPECT_EQ(lines->rowCount(), 0);
    EXPECT_EQ(control<QLabel>(history, "lblHeader")->text(),
              QStringLiteral("Wetsuit - Fullsuit 02"));
}

TEST_F(EquipmentWindows, LendAndRepairOpenTheirDialogsAndReturn) {
    const qint64 suits = type("Wetsuit");
    item(suits, QStringLiteral("01"));
    frmEquipment* window = openEquipment();
    click(window, "cmdLend");
    QDialog* lend = dialog("frmLendOut");
    EXPECT_TRUE(lend->isVisible());
    // The lend dialog is modal, unlike the service window, which leaves the inventory usable.
    EXPECT_TRUE(lend->isModal());
    type(lend, "txtLendto", QStringLiteral("Club"));
    click(lend, "cmdSave");
    // Lending with only a name typed succeeds, and the lend button turns into the return action.
    EXPECT_EQ(button(window, "cmdLend")->text(), QStringLiteral("Lend Return"));
    EXPECT_EQ(counters(), QStringLiteral("1 0 0 0 1"));
    click(window, "cmdLend");
    EXPECT_EQ(counters(), QStringLiteral("1 1 0 0 0"));
    // The return closes the lend row with today's date as yyyymmdd.
    EXPECT_EQ(value(QStringLiteral("SELECT enddate FROM Equipment_lend")).toLongLong(), 20260310);

    click(window, "cmdRepair");
    auto* repair = dialog("frmRepairProblem");
    auto* problem = control<QPlainTextEdit>(repair, "txtProblem");
    EXPECT_EQ(problem->toPlainText(), QStringLiteral("Enter description here..."));
    // Typing replaces the prompt.
    QTest::keyClicks(problem, QStringLiteral("Torn"));
    QTest::keyClick(problem, Qt::Key_Return);
    QTest::keyClicks(problem, QStringLiteral("cuff"));
    click(repair, "cmdSave");
    EXPECT_EQ(value(QStringLiteral("SELECT problem FROM Equipment_repairs")).toString(),
              QStringLiteral("Torn\r\ncuff"));
    // In repair, the repair button becomes "Fixed", and pressing it ends the repair.
    EXPECT_EQ(button(window, "cmdRepair")->text(), QStringLiteral("Fixed"));
    EXPECT_EQ(items()->text(0, 4), QStringLiteral("Yes"));
    click(window, "cmdRepair");
    EXPECT_EQ(items()->text(0, 4), QStringLiteral("No"));
    // The prompt is back every time the dialog opens.
    click(window, "cmdRepair");
    EXPECT_EQ(problem->toPlainText(), QStringLiteral("Enter description here..."));
    click(repair, "cmdCancel");
    EXPECT_FALSE(repair->isVisible());
    // Cancel writes nothing, so only the one saved repair row exists.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_repairs")), 1);
}

TEST_F(EquipmentWindows, DaysMustBeAWholeNumberAndTheBoxesKeepTheirTextBetweenUses) {
    const qint64 suits = type("Wetsuit");
    item(suits, QStringLiteral("01"));
    frmEquipment* window = openEquipment();
    click(window, "cmdHireOut");
    QDialog* hire = dialog("frmHireOut");
    // A new hire starts with 1 day and an empty name.
    EXPECT_EQ(control<QLineEdit>(hire, "txtDays")->text(), QStringLiteral("1"));
    EXPECT_EQ(control<QLineEdit>(hire, "txtHireto")->text(), QString());
    type(hire, "txtHireto", QStringLiteral("Ana"));
    // Each of these strings must be refused with one warning: empty, letters, a fraction, a
    // negative number and two numbers. Each time the dialog stays open, keeps the text typed and
    // stores no hire row.
    for (const char* bad : {"", "abc", "1.5", "-1", "1 2"}) {
        type(hire, "txtDays", QLatin1String(bad));
        world.messages.clear();
        click(hire, "cmdSave");
        ASSERT_EQ(world.messages.shown().size(), 1u) << bad;
        EXPECT_EQ(world.messages.last()->text,
                  QStringLiteral("Please enter the number of days as a whole number."));
        EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
        EXPECT_TRUE(hire->isVisible()) << bad;
        EXPECT_EQ(control<QLineEdit>(hire, "txtDays")->text(), QLatin1String(bad));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_hire")), 0);
    }
    // A pasted name longer than the box takes is cut to 50 characters.
    control<QLineEdit>(hire, "txtHireto")->clear();
    control<QLineEdit>(hire, "txtHireto")->insert(QString(80, QLatin1Char('x')));
    // Zero days is accepted as a whole number. It makes the item due back on the hire day, so the
    // comment ends with "DUE BACK TODAY!".
    type(hire, "txtDays", QStringLiteral("0"));
    click(hire, "cmdSave");
    EXPECT_FALSE(hire->isVisible());
    EXPECT_EQ(value(QStringLiteral("SELECT hireto FROM Equipment_hire")).toString().size(), 50);
    EXPECT_EQ(comment().split(QLatin1Char('\n')).last(), QStringLiteral("DUE BACK TODAY!"));
    // The first click returns the hire and the second opens the dialog again; the boxes still hold
    // the 50 characters and the 0 days last saved.
    click(window, "cmdHireOut");
    click(window, "cmdHireOut");
    EXPECT_EQ(control<QLineEdit>(hire, "txtHireto")->text(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(control<QLineEdit>(hire, "txtDays")->text(), QStringLiteral("0"));
    click(hire, "cmdCancel");
    EXPECT_FALSE(hire->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_hire")), 1);
}

TEST_F(EquipmentWindows, TheSelectedPositionStaysAfterHiringOrDeletingTheLastRow) {
    const qint64 suits = type("Wetsuit");
    for (const char* id : {"01", "02", "03"}) {
        item(suits, QLatin1String(id));
    }
    frmEquipment* window = openEquipment();
    // Row 2 is the last row, so both the hire and the delete below act on the end of the list.
    clickRow(items(), 2);
    hireSelected(QStringLiteral("Ana"), QStringLiteral("2"));
    EXPECT_EQ(items()->currentRow(), 2);
    EXPECT_EQ(items()->text(2, 2), QStringLiteral("Yes"));
    world.messages.answer(Messages::Answer::Yes);
    click(window, "cmdDelete");
    // Deleting shows two messages: the Yes/No question and then the "Deleted" notice, so the
    // question is second from last.
    ASSERT_GE(world.messages.shown().size(), 2u);
    const Messages::Box& question = world.messages.shown()[world.messages.shown().size() - 2];
    EXPECT_EQ(question.text, QStringLiteral("Are you sure you wish to delete this item?"));
    EXPECT_EQ(question.title, QStringLiteral("Delete Equipment"));
    EXPECT_EQ(question.buttons, Messages::Buttons::YesNo);
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Deleted"));
    EXPECT_EQ(shopIds(), (QStringList{"01", "02"}));
    // With the last row gone, the selection moves up to the new last row (02), and the shop ID box
    // follows it.
    EXPECT_EQ(items()->currentRow(), 1);
    EXPECT_EQ(control<QLineEdit>(window, "txtShopID")->text(), QStringLiteral("02"));
    EXPECT_EQ(counters(), QStringLiteral("2 2 0 0 0"));
    // The deleted item's open hire stays as it was.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_hire WHERE enddate = -1")), 1);
    // Deleting the first row selects the one that moves into its place; "No" keeps the item.
    clickRow(items(), 0);
    // No must leave the item in place. The following Yes then removes 01, and 02 moves up into row
    // 0.
    world.messages.answer(Messages::Answer::No);
    click(window, "cmdDelete");
    EXPECT_EQ(items()->rowCount(), 2);
    world.messages.answer(Messages::Answer::Yes);
    click(window, "cmdDelete");
    EXPECT_EQ(shopIds(), QStringList{"02"});
    EXPECT_EQ(items()->currentRow(), 0);
    world.messages.answer(Messages::Answer::Yes);
    click(window, "cmdDelete");
    EXPECT_EQ(items()->rowCount(), 0);
    // An empty list shows "-" as the shop ID and leaves only Add enabled among the item buttons.
    EXPECT_EQ(control<QLineEdit>(window, "txtShopID")->text(), QStringLiteral("-"));
    for (const char* name : {"cmdRepair", "cmdLend", "cmdHireOut", "cmdChangeService", "cmdDelete",
                             "cmdEditShopID", "cmdHistory"}) {
        EXPECT_FALSE(button(window, name)->isEnabled()) << name;
    }
    EXPECT_TRUE(button(window, "cmdAdd")->isEnabled());
}

TEST_F(EquipmentWindows, TheServiceWindowSavesToItsOwnItemWhileTheInventoryMovesOn) {
    const qint64 suits = type("Wetsuit");
    // Item 01 has a service day of 1 May 2026, and item 02 has none.
    const qint64 a = item(suits, QStringLiteral("01"), QStringLiteral("Fullsuit"), 20260501);
    const qint64 b = item(suits, QStringLiteral("02"));
    frmEquipment* window = openEquipment();
    click(window, "cmdChangeService");
    auto* service = world.workspace().find<frmEquipmentServiceDate>();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(frameVisible(service));
    // The service window opens on row 0, so it works on item 01, and its picker starts on that
    // item's stored day.
    EXPECT_EQ(world.workspace().state().CurrentStockID, a);
    auto* picker = control<QDateEdit>(service, "DTStart");
    EXPECT_EQ(picker->date(), QDate(2026, 5, 1));
    click(service, "cmdRightStart");
    click(service, "cmdRightStart");
    click(service, "cmdLeftStart");
    // Two steps forward and one back leave the picker one day on, at 2 May.
    EXPECT_EQ(picker->date(), QDate(2026, 5, 2));

    // The inventory stays usable: another item is hired out meanwhile.
    clickRow(items(), 1);
    hireSelected(QStringLiteral("Ana"), QStringLiteral("3"));
    // Hiring item 02 makes it the workspace's current stock item, even though the open service
    // window still belongs to 01.
    EXPECT_EQ(world.workspace().state().CurrentStockID, b);
    // Unlike the old program, which wrote to whichever item a dialog was last opened for, the
    // service day goes to the item the window was opened on.
    click(service, "cmdSave");
    EXPECT_FALSE(frameVisible(service));
    EXPECT_EQ(
        value(QStringLiteral("SELECT service_due FROM Equipment_Stock WHERE id = ?"), {Db::id(a)})
            .toLongLong(),
        20260502);
    EXPECT_EQ(
        value(QStringLiteral("SELECT service_due FROM Equipment_Stock WHERE id = ?"), {Db::id(b)})
            .toLongLong(),
        0);
    // Row 0 shows the new day while row 1 stays current, so the save did not move the selection.
    EXPECT_EQ(items()->text(0, 5), QStringLiteral("02/05/2026"));
    EXPECT_EQ(items()->currentRow(), 1);

    // Unticked, the item has no service day; an item without one starts on today.
    clickRow(items(), 0);
    click(window, "cmdChangeService");
    // Saving with the box unticked stores 0, which shows as "None Set".
    control<QCheckBox>(service, "chkUseServiceDate")->setChecked(false);
    click(service, "cmdSave");
    EXPECT_EQ(items()->text(0, 5), QStringLiteral("None Set"));
    click(window, "cmdChangeService");
    EXPECT_FALSE(control<QCheckBox>(service, "chkUseServiceDate")->isChecked());
    // An item without a service day opens unticked, with the picker on today (10 March).
    EXPECT_EQ(picker->date(), QDate(2026, 3, 10));
    click(service, "cmdCancel");
    EXPECT_FALSE(frameVisible(service));

    // An item removed meanwhile cannot take a service day.
    click(window, "cmdChangeService");
    control<QCheckBox>(service, "chkUseServiceDate")->setChecked(true);
    // The item is deleted underneath the open window, so the save finds no row to update; the
    // message is shown and the window closes anyway.
    exec(QStringLiteral("DELETE FROM Equipment_Stock WHERE id = %1").arg(a));
    click(service, "cmdSave");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Error in updating the Service Date"));
    EXPECT_FALSE(frameVisible(service));
}

TEST_F(EquipmentWindows, AddingChecksTheQuantityAndAsksAboutEmptyModelAndId) {
    const qint64 suits = type("Wetsuit");
    frmEquipment* window = openEquipment();
    click(window, "cmdAdd");
    QDialog* add = dialog("frmAddEquipment");
    auto* picker = control<QDateEdit>(add, "DTStart");
    // The service day picker starts on today and stays disabled until the box is ticked.
    EXPECT_EQ(picker->date(), QDate(2026, 3, 10));
    EXPECT_FALSE(picker->isEnabled());
    type(add, "txtModel", QStringLiteral("Shorty"));
    // Each of these must be refused with the same message, leaving the dialog open: empty,
    // letters, 0, a fraction, one over the cap of 50, and a negative number.
    for (const char* bad : {"", "abc", "0", "2.5", "51", "-3"}) {
        type(add, "txtQuantity", QLatin1String(bad));
        world.messages.clear();
        click(add, "cmdAdd");
        ASSERT_EQ(world.messages.shown().size(), 1u) << bad;
        EXPECT_EQ(world.messages.last()->text,
                  QStringLiteral("Please enter a Quantity value between 1 and 50"));
        EXPECT_TRUE(add->isVisible());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock")), 0);

    // Both boxes empty: the question, and No keeps the dialog open with nothing added.
    control<QLineEdit>(add, "txtModel")->clear();
    type(add, "txtQuantity", QStringLiteral("2"));
    world.messages.clear();
    world.messages.answer(Messages::Answer::No);
    click(add, "cmdAdd");
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("Both the Model and ID boxes are empty, this can cause confusion")));
    EXPECT_EQ(world.messages.last()->buttons, Messages::Buttons::YesNo);
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock")), 0);
    world.messages.answer(Messages::Answer::Yes);
    click(add, "cmdAdd");
    EXPECT_FALSE(add->isVisible());
    // Yes adds both items with neither a model nor a shop ID stored, rather than empty strings.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock WHERE model IS NULL AND "
                                   "shop_id IS NULL")),
              2);

    // The first ID and the quantity stay; the model box starts empty; apostrophes become
    // backticks, in the box too; the service day is one day on.
    click(window, "cmdAdd");
    EXPECT_EQ(control<QLineEdit>(add, "txtQuantity")->text(), QStringLiteral("2"));
    EXPECT_EQ(control<QLineEdit>(add, "txtModel")->text(), QString());
    type(add, "txtModel", QStringLiteral("Diver's"));
    type(add, "txtInitID", QStringLiteral("9"));
    type(add, "txtQuantity", QStringLiteral("3"));
    control<QCheckBox>(add, "chkUseServiceDate")->setChecked(true);
    // One step right from today (10 March) gives a service day of 20260311 for all three new
    // items.
    click(add, "cmdRightStart");
    click(add, "cmdAdd");
    // The apostrophe is swapped for a backtick both in the box and in the three rows stored.
    EXPECT_EQ(control<QLineEdit>(add, "txtModel")->text(), QStringLiteral("Diver`s"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock WHERE model = "
                                   "'Diver`s' AND service_due = 20260311 AND equipment_type = ?"),
                    {Db::id(suits)}),
              3);
    // The two items without a model or ID sort first and show empty IDs. The first ID 9 then
    // numbers the three new items 09, 10 and 11, padded to two digits.
    EXPECT_EQ(shopIds(), (QStringList{"", "", "09", "10", "11"}));
    EXPECT_EQ(counters(), QStringLiteral("5 5 0 0 0"));
    click(window, "cmdAdd");
    // The first ID box keeps the 9 as typed rather than moving on past 11. The ticked box stays
    // ticked, but the day goes back to today.
    EXPECT_EQ(control<QLineEdit>(add, "txtInitID")->text(), QStringLiteral("9"));
    EXPECT_TRUE(control<QCheckBox>(add, "chkUseServiceDate")->isChecked());
    EXPECT_EQ(picker->date(), QDate(2026, 3, 10));
    click(add, "cmdCancel");
}

TEST_F(EquipmentWindows, EditingTheShopIdRefusesDuplicatesInTheType) {
    const qint64 suits = type("Wetsuit");
    const qint64 fins = type("Fins");
    item(suits, QStringLiteral("01"));
    const qint64 b = item(suits, QStringLiteral("02"));
    item(fins, QStringLiteral("77"));
    frmEquipment* window = openEquipment();
    clickRow(items(), 1);
    auto* box = control<QLineEdit>(window, "txtShopID");
    // Its own ID counts as taken, and so does another item's.
    for (const char* taken : {"02", "01"}) {
        type(window, "txtShopID", QLatin1String(taken));
        world.messages.clear();
        QTest::keyClick(box, Qt::Key_Return);
        ASSERT_EQ(world.messages.shown().size(), 1u);
        EXPECT_EQ(world.messages.last()->text,
                  QStringLiteral("Sorry, there is already an item of this type with the same shop "
                                 "ID. Please enter another ID"));
        // The stored ID is back in the box, ready to be typed over.
        EXPECT_EQ(box->text(), QStringLiteral("02")) << taken;
        EXPECT_EQ(box->selectedText(), QStringLiteral("02")) << taken;
    }
    // Neither refused edit reached the stored row.
    EXPECT_EQ(value(QStringLiteral("SELECT shop_id FROM Equipment_Stock WHERE id = ?"), {Db::id(b)})
                  .toString(),
              QStringLiteral("02"));
    // Another type's ID is free here. The renamed item moves to its place and stays the one
    // shown: the next edit is still its own.
    type(window, "txtShopID", QStringLiteral("77"));
    world.messages.clear();
    click(window, "cmdEditShopID");
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_EQ(shopIds(), (QStringList{"01", "77"}));
    type(window, "txtShopID", QStringLiteral("00"));
    QTest::keyClick(box, Qt::Key_Return);
    // Renamed to 00, item b moves from row 1 to row 0 and stays current, so the next edit still
    // goes to b.
    EXPECT_EQ(shopIds(), (QStringList{"00", "01"}));
    EXPECT_EQ(items()->currentId(), b);
    EXPECT_EQ(items()->currentRow(), 0);
    EXPECT_EQ(box->text(), QStringLiteral("00"));
    type(window, "txtShopID", QStringLiteral("03"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(value(QStringLiteral("SELECT shop_id FROM Equipment_Stock WHERE id = ?"), {Db::id(b)})
                  .toString(),
              QStringLiteral("03"));
    EXPECT_EQ(shopIds(), (QStringList{"01", "03"}));
}

TEST_F(EquipmentWindows, WithoutAnyTypeOnlyCloseWorks) {
    frmEquipment* window = openEquipment();
    // With no types, the combo is empty, every item action and Add are disabled, and Return in the
    // shop ID box does nothing.
    EXPECT_EQ(control<QComboBox>(window, "cmbType")->count(), 0);
    for (const char* name : {"cmdRepair", "cmdLend", "cmdHireOut", "cmdChangeService", "cmdDelete",
                             "cmdEditShopID", "cmdHistory", "cmdAdd"}) {
        EXPECT_FALSE(button(window, name)->isEnabled()) << name;
    }
    EXPECT_TRUE(button(window, "cmdClose")->isEnabled());
    EXPECT_EQ(counters(), QStringLiteral("0 0 0 0 0"));
    EXPECT_EQ(control<QLineEdit>(window, "txtShopID")->text(), QStringLiteral("-"));
    QTest::keyClick(control<QLineEdit>(window, "txtShopID"), Qt::Key_Return);
    EXPECT_TRUE(world.messages.shown().empty());
    // The first type added in the types window comes in at once.
    QWidget* types = world.workspace().show(QStringLiteral("frmEquipTypes"));
    // The name box of the types window carries the object name cmdAddType.
    type(types, "cmdAddType", QStringLiteral("Fins"));
    click(types, "cmdAdd");
    // The new type appears in the open inventory window at once and becomes its current type,
    // which enables Add.
    EXPECT_EQ(control<QComboBox>(window, "cmbType")->currentText(), QStringLiteral("Fins"));
    EXPECT_TRUE(button(window, "cmdAdd")->isEnabled());
}

TEST_F(EquipmentWindows, CloseHidesAndShowingAgainKeepsTheChosenTypeAndRow) {
    type("Wetsuit");
    const qint64 fins = type("Fins");
    item(fins, QStringLiteral("F1"));
    item(fins, QStringLiteral("F2"));
    frmEquipment* window = openEquipment();
    control<QComboBox>(window, "cmbType")->setCurrentIndex(1);
    clickRow(items(), 1);
    // Close only hides the frame: the same window object is still found in the workspace
    // afterwards.
    click(window, "cmdClose");
    EXPECT_FALSE(frameVisible(window));
    EXPECT_EQ(world.workspace().find<frmEquipment>(), window);
    EXPECT_EQ(openEquipment(), window);
    EXPECT_TRUE(frameVisible(window));
    EXPECT_EQ(control<QComboBox>(window, "cmbType")->currentText(), QStringLiteral("Fins"));
    // Showing the window again keeps the Fins choice and row 1 current, rather than going back to
    // the first type and first row.
    EXPECT_EQ(items()->currentRow(), 1);
}

TEST_F(EquipmentWindows, ATypeDeletedWhileTheWindowIsHiddenIsGoneWhenItIsShown) {
    const qint64 suits = type("Wetsuit");
    const qint64 fins = type("Fins");
    const qint64 a = item(fins, QStringLiteral("F1"));
    item(suits, QStringLiteral("S1"));
    frmEquipment* window = openEquipment();
    control<QComboBox>(window, "cmbType")->setCurrentIndex(1);
    EXPECT_EQ(shopIds(), QStringList{"F1"});
    click(window, "cmdClose");

    QWidget* types = world.workspace().show(QStringLiteral("frmEquipTypes"));
    auto* list = control<ReportList>(types, "lstEquipmentTypes");
    // Types are listed in their stored order, Wetsuit and then Fins, so row 1 is Fins.
    clickRow(list, 1);
    world.messages.answer(Messages::Answer::Yes);
    click(types, "cmdDelete");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to delete 'Fins'"));
    EXPECT_EQ(world.messages.last()->title, QStringLiteral("Delete?"));
    // Deleting a type removes its stock rows too, so Fins' item F1 is gone from Equipment_Stock.
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM Equipment_Stock WHERE id = ?"), {Db::id(a)}), 0);

    openEquipment();
    auto* combo = control<QComboBox>(window, "cmbType");
    // The hidden window reloads its types when shown again, so the deleted Fins, which was its
    // current type, is gone and Wetsuit is chosen.
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Wetsuit"));
    EXPECT_EQ(shopIds(), QStringList{"S1"});
    EXPECT_EQ(counters(), QStringLiteral("1 1 0 0 0"));
    // New items go to a type that exists.
    click(window, "cmdAdd");
    QDialog* add = dialog("frmAddEquipment");
    type(add, "txtModel", QStringLiteral("Shorty"));
    click(add, "cmdAdd");
    // The new item goes to Wetsuit, the one type left, so Wetsuit now has S1 and the new item,
    // while Fins has none.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock WHERE equipment_type = ?"),
                    {Db::id(suits)}),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock WHERE equipment_type = ?"),
                    {Db::id(fins)}),
              0);
}

TEST_F(EquipmentWindows, AnItemOrTypeRemovedBehindTheWindowsBackIsRefusedWithAMessage) {
    const qint64 suits = type("Wetsuit");
    const qint64 a = item(suits, QStringLiteral("01"));
    item(suits, QStringLiteral("02"));
    frmEquipment* window = openEquipment();
    // Item 01 is deleted directly in the database while its row is still current in the window.
    exec(QStringLiteral("DELETE FROM Equipment_Stock WHERE id = %1").arg(a));
    hireSelected(QStringLiteral("Ana"), QStringLiteral("2"));
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("This item is no longer in the inventory; nothing was changed."));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_hire")), 0);
    // The refusal also rereads the list, so the vanished item's row leaves.
    EXPECT_EQ(shopIds(), QStringList{"02"});

    // Every type is removed underneath the window, including the one the add dialog will use.
    exec(QStringLiteral("DELETE FROM Equipment_type"));
    click(window, "cmdAdd");
    QDialog* add = dialog("frmAddEquipment");
    type(add, "txtModel", QStringLiteral("Shorty"));
    click(add, "cmdAdd");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("This equipment type no longer exists; nothing was added."));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock WHERE model = 'Shorty'")),
              0);
    // The refused add also rereads the types: the combo empties and Add is disabled.
    EXPECT_EQ(control<QComboBox>(window, "cmbType")->count(), 0);
    EXPECT_FALSE(button(window, "cmdAdd")->isEnabled());
}

TEST_F(EquipmentWindows, ADatabaseFailureIsToldAndNothingIsClaimed) {
    const qint64 suits = type("Wetsuit");
    item(suits, QStringLiteral("01"));
    frmEquipment* window = openEquipment();
    // The trigger aborts every insert into Equipment_hire, so the hire fails in the database after
    // the dialog's checks have passed.
    exec(
        QStringLiteral("CREATE TRIGGER fail AFTER INSERT ON Equipment_hire "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    hireSelected(QStringLiteral("Ana"), QStringLiteral("2"));
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The item could not be hired out; nothing was changed.")));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    // The dialog stays with what was typed; nothing is stored or shown as out.
    QDialog* hire = dialog("frmHireOut");
    EXPECT_TRUE(hire->isVisible());
    EXPECT_EQ(control<QLineEdit>(hire, "txtHireto")->text(), QStringLiteral("Ana"));
    click(hire, "cmdCancel");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_hire")), 0);
    // This reads the single item's onhire flag through count(), which must still be 0 after the
    // failed hire.
    EXPECT_EQ(count(QStringLiteral("SELECT onhire FROM Equipment_Stock")), 0);
    EXPECT_EQ(items()->text(0, 2), QStringLiteral("No"));
    EXPECT_EQ(button(window, "cmdHireOut")->text(), QStringLiteral("Hire Out"));

    // This second trigger aborts the update of the deleted flag, so the delete fails after the
    // question was answered Yes.
    exec(
        QStringLiteral("CREATE TRIGGER failDelete BEFORE UPDATE OF deleted ON Equipment_Stock "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    world.messages.clear();
    world.messages.answer(Messages::Answer::Yes);
    click(window, "cmdDelete");
    EXPECT_FALSE(world.messages.texts().contains(QStringLiteral("Deleted")));
    // A failed delete shows no "Deleted" notice and keeps the row.
    EXPECT_EQ(items()->rowCount(), 1);
}

// ---- Equipment types ------------------------------------------------------------------------

TEST_F(EquipmentWindows, MovingATypeKeepsItSelectedAndSetsTheArrows) {
    // Three types are made at positions 1, 2 and 3.
    type("A");
    type("B");
    type("C");
    QWidget* window = world.workspace().show(QStringLiteral("frmEquipTypes"));
    auto* list = control<ReportList>(window, "lstEquipmentTypes");
    const auto names = [list] {
        QStringList shown;
        for (int i = 0; i < list->rowCount(); ++i) {
            shown << list->text(i, 0);
        }
        return shown.join(QLatin1Char(' '));
    };
    EXPECT_EQ(names(), QStringLiteral("A B C"));
    EXPECT_EQ(list->currentRow(), 0);
    // The up arrow is off on the first row and the down arrow on the last. Each move keeps the
    // moved type selected.
    EXPECT_FALSE(button(window, "cmdMoveUp")->isEnabled());
    EXPECT_TRUE(button(window, "cmdMoveDown")->isEnabled());
    clickRow(list, 1);
    EXPECT_TRUE(button(window, "cmdMoveUp")->isEnabled());
    click(window, "cmdMoveUp");
    EXPECT_EQ(names(), QStringLiteral("B A C"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_FALSE(button(window, "cmdMoveUp")->isEnabled());
    EXPECT_TRUE(button(window, "cmdMoveDown")->isEnabled());
    click(window, "cmdMoveDown");
    click(window, "cmdMoveDown");
    // From B A C, two moves down take A to the middle and then to the end, giving A C B, with B
    // selected as row 2. Wait: the first move swaps B and A giving A B C? The selection is B at
    // row 0, so moving it down twice gives A C B, with B at row 2.
    EXPECT_EQ(names(), QStringLiteral("A C B"));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_FALSE(button(window, "cmdMoveDown")->isEnabled());
    // The new order is stored in colorder, not only shown.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(type, ' ') FROM (SELECT type FROM "
                                   "Equipment_type ORDER BY colorder)"))
                  .toString(),
              QStringLiteral("A C B"));
    // The open equipment window follows at once.
    frmEquipment* equipmentWindow = openEquipment();
    // The types window is activated again because opening the inventory window brought that window
    // to the front.
    world.workspace().activate(window);
    click(window, "cmdMoveUp");
    auto* combo = control<QComboBox>(equipmentWindow, "cmbType");
    // Moving B up gives A B C. The open inventory combo follows at once, and its current choice
    // stays A.
    EXPECT_EQ(combo->itemText(1), QStringLiteral("B"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("A"));
}

TEST_F(EquipmentWindows, AGapInTheStoredOrderLeavesNoArrowThatDoesNothing) {
    const qint64 a = type("A");
    const qint64 b = type("B");
    const qint64 c = type("C");
    // An older file's order: a gap, and a position past the number of types.
    exec(QStringLiteral("UPDATE Equipment_type SET colorder = 3 WHERE id = ?"), {Db::id(b)});
    exec(QStringLiteral("UPDATE Equipment_type SET colorder = 7 WHERE id = ?"), {Db::id(c)});
    Q_UNUSED(a);
    QWidget* window = world.workspace().show(QStringLiteral("frmEquipTypes"));
    auto* list = control<ReportList>(window, "lstEquipmentTypes");
    clickRow(list, 1);  // B, stored at 3 of 3 types
    EXPECT_TRUE(button(window, "cmdMoveDown")->isEnabled());
    click(window, "cmdMoveDown");
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(type || colorder, ' ') FROM (SELECT type, "
                                   "colorder FROM Equipment_type ORDER BY colorder)"))
                  .toString(),
              QStringLiteral("A1 C2 B3"));
    EXPECT_EQ(list->currentId(), b);
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_FALSE(button(window, "cmdMoveDown")->isEnabled());
    EXPECT_TRUE(button(window, "cmdMoveUp")->isEnabled());
}

TEST_F(EquipmentWindows, HidingAddingAndDeletingTypes) {
    type("A");
    type("B");
    QWidget* window = world.workspace().show(QStringLiteral("frmEquipTypes"));
    auto* list = control<ReportList>(window, "lstEquipmentTypes");
    // Row 0 (A) is current on opening, so Hide acts on A.
    click(window, "cmdHide");
    EXPECT_EQ(list->text(0, 1), QStringLiteral("Yes"));
    EXPECT_EQ(button(window, "cmdHide")->text(), QStringLiteral("Show Selected"));
    // A hidden type is stored as -1, and the button caption switches to the opposite action.
    EXPECT_EQ(value(QStringLiteral("SELECT hidden FROM Equipment_type WHERE type = 'A'")).toInt(),
              -1);
    click(window, "cmdHide");
    EXPECT_EQ(list->text(0, 1), QStringLiteral("No"));
    EXPECT_EQ(button(window, "cmdHide")->text(), QStringLiteral("Hide Selected"));

    // A blank name adds nothing.
    type(window, "cmdAddType", QStringLiteral("   "));
    click(window, "cmdAdd");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("You must enter a type name!"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_type")), 2);
    type(window, "cmdAddType", QStringLiteral("Diver's kit"));
    control<QComboBox>(window, "cmdAddHidden")->setCurrentText(QStringLiteral("Yes"));
    click(window, "cmdAdd");
    ASSERT_EQ(list->rowCount(), 3);
    // The new type goes to the end of the list with colorder 3, after A and B. Its apostrophe
    // becomes a backtick and its hidden choice shows as "Yes".
    EXPECT_EQ(list->row(2).texts, (QStringList{"Diver`s kit", "Yes"}));
    EXPECT_EQ(control<QLineEdit>(window, "cmdAddType")->text(), QString());
    EXPECT_EQ(
        value(QStringLiteral("SELECT colorder FROM Equipment_type WHERE type = 'Diver`s kit'"))
            .toInt(),
        3);
    // Adding a type clears the name box but leaves the selection on row 0.
    EXPECT_EQ(list->currentRow(), 0);

    // Deleting the first selects the one moving up; deleting the last selects the first.
    world.messages.answer(Messages::Answer::Yes);
    click(window, "cmdDelete");
    EXPECT_EQ(list->text(list->currentRow(), 0), QStringLiteral("B"));
    // After A is deleted the rows are B and Diver`s kit, so row 1 is the last one.
    clickRow(list, 1);
    world.messages.answer(Messages::Answer::No);
    click(window, "cmdDelete");
    EXPECT_EQ(list->rowCount(), 2);
    world.messages.answer(Messages::Answer::Yes);
    click(window, "cmdDelete");
    EXPECT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    // Deleting renumbers the positions, so B, the one type left, moves from 2 to 1.
    EXPECT_EQ(value(QStringLiteral("SELECT colorder FROM Equipment_type WHERE type = 'B'")).toInt(),
              1);
    click(window, "cmdClose");
    // Close on the types window removes it from the workspace, unlike the inventory window, which
    // only hides.
    EXPECT_EQ(world.workspace().find(QStringLiteral("frmEquipTypes")), nullptr);
}

TEST_F(EquipmentWindows, HistoryListsTripsNewestFirst) {
    const qint64 suits = type("Wetsuit");
    // Item 01 gets two trip allocations, on 5 January and 20 February, plus a lend from 10 to 12
    // January.
    const qint64 a = item(suits, QStringLiteral("01"), QStringLiteral("Shorty"));
    Db db = world.database().open();
    SchoolRows rows(db);
    const SchoolRows::Dive first =
        rows.loggedDive({.date = QStringLiteral("20260105"), .name = QStringLiteral("Ana Kim")});
    const SchoolRows::Dive second =
        rows.loggedDive({.date = QStringLiteral("20260220"), .name = QStringLiteral("Ben Ode")});
    rows.allocation(first.entry, a, first.trip);
    rows.allocation(second.entry, a, second.trip);
    rows.lend(a, 20260110, 20260112, QStringLiteral("Club"));
    auto* history = world.workspace().loadHidden<frmEquipmentHistory>();
    // The history is filled directly for the item, without going through the inventory window.
    history->popHistory(a);
    auto* lines = control<ReportList>(history, "lstHistory");
    // Trips and lends are merged and sorted by the hidden start key, newest first. A trip has the
    // same start and end date.
    ASSERT_EQ(lines->rowCount(), 3);
    EXPECT_EQ(lines->row(0).texts,
              (QStringList{"20260220", "20/02/2026", "20/02/2026", "Trip Roster", "Ben Ode"}));
    EXPECT_EQ(lines->row(1).texts,
              (QStringList{"20260110", "10/01/2026", "12/01/2026", "Lend", "Club"}));
    EXPECT_EQ(lines->row(2).texts,
              (QStringList{"20260105", "05/01/2026", "05/01/2026", "Trip Roster", "Ana Kim"}));
    EXPECT_EQ(control<QLabel>(history, "lblHeader")->text(), QStringLiteral("Wetsuit - Shorty 01"));
    // The date columns sort as dates.
    lines->clickHeading(2);
    EXPECT_EQ(lines->text(0, 2), QStringLiteral("05/01/2026"));
    click(history, "cmdClose");
    EXPECT_EQ(world.workspace().find(QStringLiteral("frmEquipmentHistory")), nullptr);
}

}  // namespace

namespace {

// Another desk (a connection of its own to the same school) writes to the item while this
// desk shows it.
TEST_F(EquipmentWindows, AShopIdOrServiceDaySavedOverAnotherDesksChangeIsNamedAndKept) {
    // Item 01 has a service day of 1 May and item 02 has none. The desk built here is a second
    // Database on the same file, so its writes reach the stored rows without the window being
    // told.
    const qint64 suits = type("Wetsuit");
    const qint64 a = item(suits, QStringLiteral("01"), QStringLiteral("Fullsuit"), 20260501);
    const qint64 b = item(suits, QStringLiteral("02"));
    Database desk(world.database().path());
    // Runs one UPDATE on the given item through the other desk's own connection.
    const auto elsewhere = [&desk](const char* set, qint64 id) {
        Db other = desk.open();
        other.exec(QStringLiteral("UPDATE Equipment_Stock SET %1 WHERE id = ?")
                       .arg(QLatin1String(set)),
                   {Db::id(id)});
    };
    const auto stored = [this](const char* column, qint64 id) {
        return value(QStringLiteral("SELECT %1 FROM Equipment_Stock WHERE id = ?")
                         .arg(QLatin1String(column)),
                     {Db::id(id)})
            .toString();
    };
    frmEquipment* window = openEquipment();
    clickRow(items(), 1);
    auto* box = control<QLineEdit>(window, "txtShopID");
    // The other desk changes item 02's shop ID to 05 after this window has read 02.
    elsewhere("shop_id = '05'", b);
    type(window, "txtShopID", QStringLiteral("09"));
    world.messages.clear();
    click(window, "cmdEditShopID");
    ASSERT_FALSE(world.messages.shown().empty());
    const QString said = world.messages.last()->text;
    // The message names the changed field and then its stored value, here "Shop ID: 05". The
    // stored value is kept and the typed 09 stays in the box.
    EXPECT_TRUE(said.startsWith(QStringLiteral("This item was changed at another desk since you "
                                               "opened it: Shop ID. Your changes were not "
                                               "saved.")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Shop ID: 05"))) << said.toStdString();
    EXPECT_EQ(stored("shop_id", b), QStringLiteral("05"));
    EXPECT_EQ(box->text(), QStringLiteral("09")) << "what was typed stays";
    // Saved again on purpose.
    click(window, "cmdEditShopID");
    EXPECT_EQ(stored("shop_id", b), QStringLiteral("09"));
    EXPECT_EQ(stored("shop_id", a), QStringLiteral("01"));

    // The service day, changed at the other desk while the service window is open on the item.
    clickRow(items(), 0);
    click(window, "cmdChangeService");
    auto* service = world.workspace().find<frmEquipmentServiceDate>();
    ASSERT_NE(service, nullptr);
    // The box is ticked and the day moved one step, from 1 May to 2 May, before the other desk
    // stores 1 June.
    control<QCheckBox>(service, "chkUseServiceDate")->setChecked(true);
    click(service, "cmdRightStart");
    auto* picker = control<QDateEdit>(service, "DTStart");
    EXPECT_EQ(picker->date(), QDate(2026, 5, 2));
    elsewhere("service_due = 20260601", a);
    world.messages.clear();
    click(service, "cmdSave");
    ASSERT_FALSE(world.messages.shown().empty());
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("This item was changed at another desk since you opened it: Service "
                       "Date.")))
        << world.messages.last()->text.toStdString();
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("Service Date: 01/06/2026")))
        << world.messages.last()->text.toStdString();
    // Unlike the deleted-item case, the window stays open with its picked day after the conflict,
    // and 1 June stays stored.
    EXPECT_TRUE(frameVisible(service)) << "the window stays with the day picked";
    EXPECT_EQ(picker->date(), QDate(2026, 5, 2));
    EXPECT_EQ(stored("service_due", a), QStringLiteral("20260601"));
    // Saving again writes 2 May over the other desk's day and closes the window.
    click(service, "cmdSave");
    EXPECT_FALSE(frameVisible(service));
    EXPECT_EQ(stored("service_due", a), QStringLiteral("20260502"));

    // Deleted at the other desk: said, and never made again.
    clickRow(items(), 1);
    {
        Db other = desk.open();
        other.exec(QStringLiteral("DELETE FROM Equipment_Stock WHERE id = ?"), {Db::id(b)});
    }
    type(window, "txtShopID", QStringLiteral("10"));
    world.messages.clear();
    click(window, "cmdEditShopID");
    ASSERT_FALSE(world.messages.shown().empty());
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("This item is no longer in the inventory; nothing was changed."));
    // The edit must not bring the deleted item back, so only item 01 remains.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Equipment_Stock")), 1);
}

}  // namespace
