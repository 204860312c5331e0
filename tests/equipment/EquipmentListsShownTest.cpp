// The equipment windows act on the item and the type the user sees highlighted, after a heading
// sort, the keyboard and the refreshes of single rows, and their panels describe that record.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>

#include "equipment/frmEquipment.h"
#include "equipment/frmEquipmentHistory.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/ListUse.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"

namespace {

using ListUse::clickHeading;
using ListUse::clickRow;
using ListUse::press;

// The item list's columns.
constexpr int kModel = 0;
// The shop IDs sort the four items as 01 Fullsuit, 02 Semi, 03 Drysuit, 04 Shorty, and the moves
// below count rows in that order.
constexpr int kShopId = 1;

// Four wetsuits, listed by model: Drysuit 03 (hired out), Fullsuit 01 (in repair), Semi 02
// (in the shop) and Shorty 04 (in repair). Each was lent once before, to its own borrower.
class EquipmentLists : public ::testing::Test {
public:
    // Each item is in exactly one state. The state decides which open record SetUp writes for it
    // and which captions and comment expectShows looks for.
    enum class State { InShop, InRepair, OnHire };
    // The expected facts about one item, kept in items under its id so a test can look them up by
    // the id the list reports.
    struct Item {
        QString model;
        QString shopId;
        State state;
        QString said;  // what its comment tells of it
    };

    // Equipment_type is emptied first, so Wetsuit is the only type, and every history header
    // starts with "Wetsuit - ".
    void SetUp() override {
        world.area().show();
        world.clock.setToday(QDate(2026, 3, 10));
        Db db = world.database().open();
        db.exec(QStringLiteral("DELETE FROM Equipment_type"));
        SchoolRows rows(db);
        const qint64 suits = rows.equipmentType(QStringLiteral("Wetsuit"));
        // Writes one stock item whose hire and repair flags match its state. It then gives the
        // item an open hire or repair record (end -1, which open() treats as still open) and one
        // closed lend to "<model> Borrower". Finally it records the item in items and returns its
        // id.
        const auto item = [&](const char* model, const char* shopId, State state,
                              const char* said) {
            const qint64 id = rows.stockItem({.type = suits,
                                              .model = QLatin1String(model),
                                              .shopId = QLatin1String(shopId),
                                              .onHire = state == State::OnHire,
                                              .repair = state == State::InRepair});
            if (state == State::OnHire) {
                // For a hired item, said is the hirer, which the panel must show after "To: ".
                rows.hire(id, 20260305, -1, QLatin1String(said));
            } else if (state == State::InRepair) {
                // For an item in repair, said is the repair text, which the comment box must end
                // with.
                rows.repairRecord(id, 20260301, -1, QLatin1String(said));
            }
            // Each item's lend names its own borrower, so a history window can be told apart by
            // the names it lists.
            rows.lend(id, 20260101, 20260105,
                      QString(QLatin1String(model) + QStringLiteral(" Borrower")));
            items[id] = {QLatin1String(model), QLatin1String(shopId), state, QLatin1String(said)};
            return id;
        };
        drysuit = item("Drysuit", "03", State::OnHire, "Hana Hire");
        fullsuit = item("Fullsuit", "01", State::InRepair, "Torn seam");
        // The Semi has no open record, so its said stays empty and its panel comment is expected
        // to be empty.
        semi = item("Semi", "02", State::InShop, "");
        shorty = item("Shorty", "04", State::InRepair, "Broken zip");
    }
    // Opens a connection of its own for each query and returns the single value it selects.
    QVariant value(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        return db.scalar(sql, values);
    }
    frmEquipment* openEquipment() {
        // Opens the window through the registry's "View" entry, as a menu choice would, then
        // fetches it from the workspace.
        TestWorld::entries().entry(QStringLiteral("View"))->opener(world.workspace());
        return world.workspace().find<frmEquipment>();
    }
    // Looked up again on each call rather than kept, so it returns whatever frmEquipment the
    // workspace holds at that moment.
    frmEquipment* equipment() { return world.workspace().find<frmEquipment>(); }
    ReportList* list() { return control<ReportList>(equipment(), "lstEquipment"); }
    QPushButton* button(QWidget* window, const char* name) {
        return control<QPushButton>(window, name);
    }
    void click(QWidget* window, const char* name) {
        QTest::mouseClick(button(window, name), Qt::LeftButton);
    }
    // Reads the stored shop_id, not the list's text, so rename checks see what was saved.
    QString shopIdOf(qint64 id) {
        return value(QStringLiteral("SELECT shop_id FROM Equipment_Stock WHERE id = ?"),
                     {Db::id(id)})
            .toString();
    }
    // The items whose repair, hire or lend is still open, by model.
    QString open(const char* table) {
        // Lists the models with an open record (enddate -1) in the given table, in model order and
        // separated by spaces. With the data from SetUp, Equipment_repairs gives "Fullsuit Shorty"
        // and Equipment_hire gives "Drysuit".
        return value(QStringLiteral("SELECT group_concat(model, ' ') FROM (SELECT model FROM "
                                    "Equipment_Stock s JOIN %1 r ON r.equipment_stock_id = s.id "
                                    "WHERE r.enddate = -1 ORDER BY model)")
                         .arg(QLatin1String(table)))
            .toString();
    }

    // The list has the item current and highlighted, and the panel speaks of it.
    void expectShows(qint64 id, const char* when) {
        SCOPED_TRACE(when);
        const Item& item = items.at(id);
        // An assert, because if the wrong item is current, every later check would be comparing
        // against another record.
        ASSERT_EQ(list()->currentId(), id);
        // Exactly one row is highlighted, and it is the current row.
        EXPECT_EQ(ListUse::highlighted(list()), QList<int>{list()->currentRow()});
        // Compared with the list's text rather than the stored value, so the check also holds
        // right after a rename.
        EXPECT_EQ(control<QLineEdit>(equipment(), "txtShopID")->text(),
                  list()->text(list()->currentRow(), kShopId));
        const QString comment = control<QPlainTextEdit>(equipment(), "txtComment")->toPlainText();
        // An item in repair must offer "Fixed" and one on hire "Hire Return". An item in the shop
        // shows both starting captions and no comment.
        switch (item.state) {
            case State::InRepair:
                EXPECT_EQ(button(equipment(), "cmdRepair")->text(), QStringLiteral("Fixed"));
                // Only the end of the comment is checked, so text placed before the repair's own
                // wording does not fail the test.
                EXPECT_TRUE(comment.endsWith(item.said)) << comment.toStdString();
                break;
            case State::OnHire:
                EXPECT_EQ(button(equipment(), "cmdHireOut")->text(), QStringLiteral("Hire Return"));
                EXPECT_TRUE(comment.contains(QStringLiteral("To: ") + item.said))
                    << comment.toStdString();
                break;
            case State::InShop:
                EXPECT_EQ(button(equipment(), "cmdRepair")->text(), QStringLiteral("Repair"));
                EXPECT_EQ(button(equipment(), "cmdHireOut")->text(), QStringLiteral("Hire Out"));
                EXPECT_EQ(comment, QString());
                break;
        }
    }

    TestWorld world;
    // These stay -1 until SetUp stores each item's id.
    qint64 drysuit = -1;
    qint64 fullsuit = -1;
    qint64 semi = -1;
    qint64 shorty = -1;
    // Keyed by stock id; std::map visits the items in id order.
    std::map<qint64, Item> items;
};

// What the user (or another window) does to the item list before acting, and the item it leaves
// current.
struct ItemMove {
    // Used as the test name suffix and, through PrintTo, in failure output.
    const char* name;
    // Runs the user's or the other window's steps against the fixture.
    std::function<void(EquipmentLists&)> move;
    // The model expected to be current after the move; target() turns it into an id.
    const char* model;
};

class EquipmentListsMoved : public EquipmentLists, public ::testing::WithParamInterface<ItemMove> {
public:
    // Finds the id by matching models in items, and returns -1 if no item has that model.
    qint64 target() {
        for (const auto& [id, item] : items) {
            if (item.model == QLatin1String(GetParam().model)) {
                return id;
            }
        }
        return -1;
    }
};

// Lets gtest print a parameter by its name instead of by its raw bytes.
void PrintTo(const ItemMove& move, std::ostream* os) {
    *os << move.name;
}

// Each case reaches a known current item by a different route: sorts, keys, type-ahead, or rows
// changed from outside.
const ItemMove kItemMoves[] = {
    // Chosen first, then the list sorted under it: the Fullsuit moves from the second row to the
    // first, and the second row is the Semi's.
    {"ClickThenHeading",
     [](EquipmentLists& t) {
         // In model order the Fullsuit is row 1. After the shop-ID sort it becomes row 0, and the
         // current item must move with it.
         clickRow(t.list(), ListUse::rowOf(t.list(), kModel, QStringLiteral("Fullsuit")));
         clickHeading(t.list(), kShopId);
     },
     "Fullsuit"},
    {"ClickThenHeadingTwice",
     [](EquipmentLists& t) {
         clickRow(t.list(), ListUse::rowOf(t.list(), kModel, QStringLiteral("Shorty")));
         // The second click on the same heading reverses the order to 04 03 02 01. The Shorty goes
         // from row 3 to row 0 and must stay current.
         clickHeading(t.list(), kShopId);
         clickHeading(t.list(), kShopId);
     },
     "Shorty"},
    {"HeadingThenHomeAndDown",
     [](EquipmentLists& t) {
         clickHeading(t.list(), kShopId);
         // Home lands on 01 Fullsuit, then Down lands on 02 Semi.
         press(t.list(), {Qt::Key_Home, Qt::Key_Down});
     },
     "Semi"},
    {"HeadingReversedThenEnd",
     [](EquipmentLists& t) {
         clickHeading(t.list(), kShopId);
         clickHeading(t.list(), kShopId);
         // In reversed order 04 03 02 01, End lands on 01 Fullsuit.
         press(t.list(), Qt::Key_End);
     },
     "Fullsuit"},
    {"Letters",
     [](EquipmentLists& t) {
         clickRow(t.list(), 0, kModel);
         // Type-ahead on "sh" starts from the Drysuit in row 0. The second letter rules out the
         // Semi, so the match is the Shorty.
         QTest::keyClicks(t.list(), "sh");
     },
     "Shorty"},
    // Another window changes a row: it moves to its sorted place past the item chosen.
    {"AnotherRowRefreshedInASortedList",
     [](EquipmentLists& t) {
         // The list is sorted by shop ID and the Drysuit (03) is clicked at row 2.
         clickHeading(t.list(), kShopId);  // 01 02 03 04
         clickRow(t.list(), 2);            // the Drysuit
         {
             Db db = t.world.database().open();
             db.exec(QStringLiteral("UPDATE Equipment_Stock SET shop_id = '05' WHERE id = ?"),
                     {Db::id(t.semi)});
         }
         // After the Semi's ID is stored as 05, refreshing only that row moves it to the end. The
         // Drysuit drops to row 1 but must stay current.
         t.equipment()->refreshItem(t.semi);
         ASSERT_EQ(ListUse::column(t.list(), kModel),
                   (QStringList{"Fullsuit", "Drysuit", "Shorty", "Semi"}));
     },
     "Drysuit"},
    {"ANeighbourRemovedElsewhere",
     [](EquipmentLists& t) {
         clickHeading(t.list(), kShopId);  // 01 02 03 04
         clickRow(t.list(), 2);            // the Drysuit
         {
             Db db = t.world.database().open();
             // A nonzero deleted value is what the deletion test counts as deleted.
             db.exec(QStringLiteral("UPDATE Equipment_Stock SET deleted = -1 WHERE id = ?"),
                     {Db::id(t.semi)});
         }
         t.equipment()->refreshItem(t.semi);
         // Once the Semi is refreshed as deleted it leaves the list, and the Drysuit moves from
         // row 2 to row 1.
         ASSERT_EQ(t.list()->rowCount(), 3);
     },
     "Drysuit"},
};

INSTANTIATE_TEST_SUITE_P(Moves, EquipmentListsMoved, ::testing::ValuesIn(kItemMoves),
                         [](const ::testing::TestParamInfo<ItemMove>& param) {
                             // The case name becomes the test's suffix, for example
                             // Moves/EveryActionReachesTheItemShown/Letters.
                             return std::string(param.param.name);
                         });

// "Fixed", "Hire Return" and "Hire Out", the shop ID typed in and "View History" all reach the
// item highlighted, which the panel describes.
TEST_P(EquipmentListsMoved, EveryActionReachesTheItemShown) {
    openEquipment();
    ASSERT_EQ(list()->rowCount(), 4);
    const qint64 id = target();
    GetParam().move(*this);
    expectShows(id, "after the move");
    const QString model = items.at(id).model;

    // The open records are taken first, so each branch can check that only the target's record
    // closed.
    const QString repairsBefore = open("Equipment_repairs");
    const QString hiresBefore = open("Equipment_hire");
    switch (items.at(id).state) {
        case State::InRepair:
            click(equipment(), "cmdRepair");
            // For the Fullsuit, "Fullsuit Shorty" with "Fullsuit" removed becomes " Shorty", and
            // simplified() trims it to "Shorty".
            EXPECT_EQ(open("Equipment_repairs"), QString(repairsBefore).remove(model).simplified());
            EXPECT_EQ(open("Equipment_hire"), hiresBefore);
            break;
        case State::OnHire:
            click(equipment(), "cmdHireOut");
            EXPECT_EQ(open("Equipment_hire"), QString(hiresBefore).remove(model).simplified());
            EXPECT_EQ(open("Equipment_repairs"), repairsBefore);
            break;
        case State::InShop: {
            // For an item in the shop, Hire Out opens a frmHireOut dialog. Once it is filled in
            // and saved, the hire to "Club" must belong to the target item.
            click(equipment(), "cmdHireOut");
            auto* hire = control<QDialog>(equipment(), "frmHireOut");
            control<QLineEdit>(hire, "txtHireto")->setText(QStringLiteral("Club"));
            control<QLineEdit>(hire, "txtDays")->setText(QStringLiteral("2"));
            click(hire, "cmdSave");
            EXPECT_EQ(value(QStringLiteral("SELECT equipment_stock_id FROM Equipment_hire WHERE "
                                           "hireto = 'Club'"))
                          .toLongLong(),
                      id);
            // Hiring an item from the shop must leave the open repairs untouched.
            EXPECT_EQ(open("Equipment_repairs"), repairsBefore);
            break;
        }
    }
    // After the action the same item stays current, and the panel still shows its shop ID from
    // SetUp.
    ASSERT_EQ(list()->currentId(), id);
    EXPECT_EQ(control<QLineEdit>(equipment(), "txtShopID")->text(), items.at(id).shopId);

    // A shop ID typed in renames the item shown, and no other.
    std::map<qint64, QString> before;
    // The stored shop IDs of all four items are recorded, so the rename can be shown to touch only
    // one.
    for (const auto& [other, item] : items) {
        before[other] = shopIdOf(other);
    }
    auto* box = control<QLineEdit>(equipment(), "txtShopID");
    box->clear();
    QTest::keyClicks(box, "9X");
    // Return commits the typed ID. Only the target's stored ID may change to 9X.
    QTest::keyClick(box, Qt::Key_Return);
    for (const auto& [other, was] : before) {
        EXPECT_EQ(shopIdOf(other), other == id ? QStringLiteral("9X") : was)
            << items.at(other).model.toStdString();
    }
    EXPECT_EQ(list()->currentId(), id);
    EXPECT_EQ(list()->text(list()->currentRow(), kShopId), QStringLiteral("9X"));
    EXPECT_EQ(box->text(), QStringLiteral("9X"));

    // The history is the item's own.
    click(equipment(), "cmdHistory");
    // The history window is the one cmdHistory opened.
    auto* history = world.workspace().find<frmEquipmentHistory>();
    ASSERT_NE(history, nullptr);
    // The header reads "<type> - <model> <shop ID>", so it must already carry the new 9X.
    EXPECT_EQ(control<QLabel>(history, "lblHeader")->text(),
              QStringLiteral("Wetsuit - ") + model + QStringLiteral(" 9X"));
    // Column 4 of the history holds borrower names, and only the target's own borrower may appear
    // there.
    const QStringList names = ListUse::column(control<ReportList>(history, "lstHistory"), 4);
    EXPECT_TRUE(names.contains(model + QStringLiteral(" Borrower")))
        << names.join(',').toStdString();
    for (const auto& [other, item] : items) {
        if (other != id) {
            EXPECT_FALSE(names.contains(item.model + QStringLiteral(" Borrower")))
                << item.model.toStdString();
        }
    }
}

TEST_P(EquipmentListsMoved, DeletingDeletesTheItemShown) {
    openEquipment();
    const qint64 id = target();
    GetParam().move(*this);
    // The count of rows already marked deleted is taken first, so the check is for exactly one
    // more.
    const int deleted =
        value(QStringLiteral("SELECT count(*) FROM Equipment_Stock WHERE deleted")).toInt();
    // Answers Yes to the question the delete asks, without showing a dialog.
    world.messages.answer(Messages::Answer::Yes);
    click(equipment(), "cmdDelete");
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM Equipment_Stock WHERE deleted")).toInt(),
              deleted + 1);
    EXPECT_NE(
        value(QStringLiteral("SELECT deleted FROM Equipment_Stock WHERE id = ?"), {Db::id(id)})
            .toInt(),
        0);
    // The deleted item must be gone from the list.
    EXPECT_EQ(list()->findId(id), -1);
    // The item now current is the one the panel speaks of.
    ASSERT_TRUE(list()->hasCurrent());
    // Whichever item becomes current after the deletion, the panel must describe it.
    expectShows(list()->currentId(), "after the deletion");
}

// The history window follows the item chosen in the equipment window and starts from its first
// line for each item, whatever order its own list was put in.
TEST_F(EquipmentLists, TheHistoryShowsTheItemChosenWhateverEitherListDid) {
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        // A second lend gives the Semi two history lines, so the history's own list has something
        // to re-sort.
        rows.lend(semi, 20260201, 20260203, QStringLiteral("Semi Second"));
    }
    openEquipment();
    clickHeading(list(), kShopId);
    // With the list sorted by shop ID, Home then Down lands on 02, the Semi.
    press(list(), {Qt::Key_Home, Qt::Key_Down});  // 02, the Semi
    click(equipment(), "cmdHistory");
    auto* history = world.workspace().find<frmEquipmentHistory>();
    ASSERT_NE(history, nullptr);
    auto* lines = control<ReportList>(history, "lstHistory");
    EXPECT_EQ(control<QLabel>(history, "lblHeader")->text(), QStringLiteral("Wetsuit - Semi 02"));
    EXPECT_EQ(ListUse::column(lines, 4), (QStringList{"Semi Second", "Semi Borrower"}));
    // Sorting the history by name and pressing End moves its current line away from the first row.
    clickHeading(lines, 4);
    press(lines, Qt::Key_End);
    ASSERT_EQ(ListUse::current(lines, 4), QStringLiteral("Semi Second"));

    // The equipment window is activated so the key press reaches its list rather than the history.
    world.workspace().activate(equipment());
    press(list(), Qt::Key_Down);  // 03, the Drysuit
    click(equipment(), "cmdHistory");
    EXPECT_EQ(control<QLabel>(history, "lblHeader")->text(),
              QStringLiteral("Wetsuit - Drysuit 03"));
    // The same history window is reloaded for the Drysuit. Its current line must be back at row 0
    // despite the earlier sort and End.
    EXPECT_EQ(ListUse::column(lines, 4), QStringList{"Drysuit Borrower"});
    EXPECT_EQ(lines->currentRow(), 0);
}

// The equipment types stand in the order they are shown in elsewhere: a heading click leaves it,
// and the buttons act on the type highlighted, which their captions describe.
TEST_F(EquipmentLists, TheTypesButtonsActOnTheTypeShown) {
    const struct {
        const char* what;
        std::function<void(EquipmentLists&, QWidget*, ReportList*)> move;
        const char* type;
    } cases[] = {
        {"End, then Up",
         [](EquipmentLists&, QWidget*, ReportList* l) {
             // In the order Apron, Boots, Cape, Dive light, End then Up lands on row 2, the Cape.
             press(l, {Qt::Key_End, Qt::Key_Up});
         },
         "Cape"},
        {"a letter",
         [](EquipmentLists&, QWidget*, ReportList* l) {
             l->setFocus();
             // The letter "d" jumps to the only type starting with it.
             QTest::keyClicks(l, "d");
         },
         "Dive light"},
        {"heading clicks, then a click",
         [](EquipmentLists&, QWidget*, ReportList* l) {
             clickHeading(l, 0);
             clickHeading(l, 1);
             // Clicking the headings must leave the types in their stored order, so row 1 is still
             // the Boots.
             EXPECT_EQ(ListUse::column(l, 0),
                       (QStringList{"Apron", "Boots", "Cape", "Dive light"}));
             clickRow(l, 1, 0);
         },
         "Boots"},
        {"a type added after it",
         [](EquipmentLists& t, QWidget* w, ReportList* l) {
             clickRow(l, 2, 0);
             control<QLineEdit>(w, "cmdAddType")->setText(QStringLiteral("Anorak"));
             t.click(w, "cmdAdd");
             // Adding Anorak while the Cape is chosen leaves five rows, and the Cape must stay
             // current.
             ASSERT_EQ(l->rowCount(), 5);
         },
         "Cape"},
        {"moved up",
         [](EquipmentLists& t, QWidget* w, ReportList* l) {
             clickRow(l, 2, 0);
             t.click(w, "cmdMoveUp");
             // Moving the Cape up takes it from row 2 to row 1, and it must stay current.
             ASSERT_EQ(ListUse::column(l, 0),
                       (QStringList{"Apron", "Cape", "Boots", "Dive light"}));
         },
         "Cape"},
        {"the one before it deleted",
         [](EquipmentLists& t, QWidget* w, ReportList* l) {
             clickRow(l, 1, 0);
             t.world.messages.answer(Messages::Answer::Yes);
             // Deleting the Boots moves the Cape from row 2 to row 1, and it must then be current.
             t.click(w, "cmdDelete");
         },
         "Cape"},
    };
    // Each case starts from freshly written types in a newly shown window.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window left by the previous case is closed, so show() builds a new one.
        world.workspace().close(QStringLiteral("frmEquipTypes"));
        {
            Db db = world.database().open();
            db.exec(QStringLiteral("DELETE FROM Equipment_type"));
            for (const char* name : {"Apron", "Boots", "Cape", "Dive light"}) {
                // The second argument is true only for Boots, the one name starting with B.
                SchoolRows(db).equipmentType(QLatin1String(name), name[0] == 'B');
            }
        }
        QWidget* w = world.workspace().show(QStringLiteral("frmEquipTypes"));
        auto* l = control<ReportList>(w, "lstEquipmentTypes");
        ASSERT_EQ(ListUse::column(l, 0), (QStringList{"Apron", "Boots", "Cape", "Dive light"}));
        c.move(*this, w, l);
        const QString type = QLatin1String(c.type);
        ASSERT_EQ(ListUse::current(l, 0), type);
        EXPECT_EQ(ListUse::highlighted(l), QList<int>{l->currentRow()});
        // Returns the hidden types' names in name order, split from a single joined value.
        const auto hiddenTypes = [this] {
            return value(QStringLiteral("SELECT group_concat(type, '|') FROM (SELECT type FROM "
                                        "Equipment_type WHERE hidden ORDER BY type)"))
                .toString()
                .split(QLatin1Char('|'), Qt::SkipEmptyParts);
        };
        const QStringList hiddenBefore = hiddenTypes();
        const bool wasHidden = hiddenBefore.contains(type);
        EXPECT_EQ(button(w, "cmdHide")->text(),
                  wasHidden ? QStringLiteral("Show Selected") : QStringLiteral("Hide Selected"));
        // Move Up is enabled except on the first row, and Move Down except on the last. For the
        // Cape at row 2 of 4, both are enabled.
        EXPECT_EQ(button(w, "cmdMoveUp")->isEnabled(), l->currentRow() > 0);
        EXPECT_EQ(button(w, "cmdMoveDown")->isEnabled(), l->currentRow() < l->rowCount() - 1);
        const QStringList orderBefore = ListUse::column(l, 0);
        // Hide toggles the type's hidden flag. The list order, the current type and the caption
        // must follow.
        click(w, "cmdHide");
        QStringList hiddenNow = hiddenBefore;
        if (wasHidden) {
            hiddenNow.removeAll(type);
        } else {
            hiddenNow << type;
            // The list is sorted to match the query's ORDER BY type.
            hiddenNow.sort();
        }
        EXPECT_EQ(hiddenTypes(), hiddenNow);
        EXPECT_EQ(ListUse::column(l, 0), orderBefore);
        EXPECT_EQ(ListUse::current(l, 0), type);
        EXPECT_EQ(button(w, "cmdHide")->text(),
                  wasHidden ? QStringLiteral("Hide Selected") : QStringLiteral("Show Selected"));
        // Moved down, it is still the one moved and shown.
        if (button(w, "cmdMoveDown")->isEnabled()) {
            const int at = l->currentRow();
            click(w, "cmdMoveDown");
            EXPECT_EQ(l->text(at + 1, 0), type);
            EXPECT_EQ(ListUse::current(l, 0), type);
            // colorder counts from 1, so a type moved down from row at is stored as at + 2. For
            // the Cape at row 2, it moves to row 3 and is stored as 4.
            EXPECT_EQ(
                value(QStringLiteral("SELECT colorder FROM Equipment_type WHERE type = ?"), {type})
                    .toInt(),
                at + 2);
        }
    }
}

}  // namespace
