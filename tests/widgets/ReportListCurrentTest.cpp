// The record the user sees in a list stays the one they chose, whatever the program does to the
// rows, and every change of it reaches the window once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "widgets/ReportList.h"

namespace {

ReportList::Row record(qint64 id, const QString& name, const QString& born = {}) {
    ReportList::Row r;
    r.id = id;
    r.texts = {name, born};
    return r;
}

ReportList::Row keyed(const QString& key, const QString& name) {
    ReportList::Row r;
    r.key = key;
    r.texts = {name, QString()};
    return r;
}

ReportList::Row separator(int n) {
    ReportList::Row r;
    r.key = QStringLiteral("BLANK") + QString::number(n);
    r.separator = true;
    return r;
}

// Six records, shown in this order until a heading is clicked.
std::vector<ReportList::Row> sixRecords() {
    return {record(1, QStringLiteral("Moss"), QStringLiteral("03/04/1990")),
            record(2, QStringLiteral("Adams"), QStringLiteral("01/01/1980")),
            record(3, QStringLiteral("Öztürk"), QStringLiteral("15/06/1975")),
            record(4, QStringLiteral("Beck"), QStringLiteral("28/02/2001")),
            record(5, QStringLiteral("Zed"), QStringLiteral("30/11/1969")),
            record(6, QStringLiteral("Cole"), QStringLiteral("12/12/1999"))};
}

// What the user sees: the highlighted rows, and the row the view's cursor is on.
QList<int> highlighted(const ReportList& list) {
    QList<int> rows;
    for (const QModelIndex& i : list.selectionModel()->selectedRows()) {
        rows << i.row();
    }
    return rows;
}

class ReportListCurrent : public ::testing::Test {
public:
    void SetUp() override {
        list = std::make_unique<ReportList>();
        list->setColumns({QStringLiteral("Name"), QStringLiteral("Born")}, {160, 100});
        list->setColumnKind(1, ReportList::Kind::Date);
        list->resize(320, 400);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }

    // The record stands, highlighted, where the list now shows it; the cursor is on it.
    void expectShown(qint64 id, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(list->currentId(), id);
        if (id < 0) {
            EXPECT_FALSE(list->hasCurrent());
            EXPECT_TRUE(highlighted(*list).isEmpty());
            return;
        }
        ASSERT_TRUE(list->hasCurrent());
        EXPECT_EQ(list->id(list->currentRow()), id);
        EXPECT_EQ(highlighted(*list), QList<int>{list->currentRow()});
        EXPECT_EQ(list->currentIndex().row(), list->currentRow());
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(list.get(), k, modifiers);
    }

    void click(int row, Qt::KeyboardModifiers modifiers = {}) {
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    std::unique_ptr<ReportList> list;
};

// Record 3 ("Öztürk") is current; then the program changes the rows. The record stays current
// and highlighted, and the window hears nothing, unless the record itself left.
TEST_F(ReportListCurrent, RefreshesKeepTheRecordNotTheRowNumber) {
    const struct {
        const char* what;
        std::function<void(ReportList&)> change;
        qint64 current;
        int announcements;
    } cases[] = {
        {"sorted by name", [](ReportList& l) { l.clickHeading(0); }, 3, 0},
        {"sorted by name, reversed",
         [](ReportList& l) {
             l.clickHeading(0);
             l.clickHeading(0);
         },
         3, 0},
        {"sorted by date", [](ReportList& l) { l.clickHeading(1); }, 3, 0},
        {"its own row changed",
         [](ReportList& l) { l.setRow(l.findId(3), record(3, QStringLiteral("Ozturk-Berg"))); }, 3,
         0},
        {"its own row changed in a sorted list, moving it",
         [](ReportList& l) {
             l.clickHeading(0);
             l.setRow(l.findId(3), record(3, QStringLiteral("Aaron")));
         },
         3, 0},
        {"another row changed in a sorted list, moving past it",
         [](ReportList& l) {
             l.clickHeading(0);
             l.setRow(l.findId(5), record(5, QStringLiteral("Able")));
         },
         3, 0},
        {"the row before it removed", [](ReportList& l) { l.removeRow(l.findId(3) - 1); }, 3, 0},
        {"the row after it removed", [](ReportList& l) { l.removeRow(l.findId(3) + 1); }, 3, 0},
        {"a row inserted before it",
         [](ReportList& l) { l.insertRow(0, record(7, QStringLiteral("New"))); }, 3, 0},
        {"a row appended to a sorted list",
         [](ReportList& l) {
             l.clickHeading(0);
             l.appendRow(record(7, QStringLiteral("Aaa")));
         },
         3, 0},
        {"refilled in another order",
         [](ReportList& l) {
             auto rows = sixRecords();
             std::reverse(rows.begin(), rows.end());
             l.setRows(rows);
         },
         3, 0},
        {"refilled in a sorted list",
         [](ReportList& l) {
             l.clickHeading(1);
             l.setRows(sixRecords());
         },
         3, 0},
        // The record itself leaves: the list says so, once, and shows no record.
        {"its own row removed", [](ReportList& l) { l.removeRow(l.findId(3)); }, -1, 1},
        {"refilled without it",
         [](ReportList& l) {
             auto rows = sixRecords();
             rows.erase(rows.begin() + 2);
             l.setRows(rows);
         },
         -1, 1},
        {"refilled without it, falling back to the first record",
         [](ReportList& l) {
             auto rows = sixRecords();
             rows.erase(rows.begin() + 2);
             l.setRows(rows, ReportList::Fallback::FirstRecord);
         },
         1, 1},
        {"emptied", [](ReportList& l) { l.clear(); }, -1, 1},
        {"its row given another record's key",
         [](ReportList& l) { l.setRow(l.findId(3), record(9, QStringLiteral("Other"))); }, -1, 1},
        {"several changes grouped, its row taken out and put back",
         [](ReportList& l) {
             const ReportList::Change change(l);
             const ReportList::Row kept = l.row(l.findId(3));
             l.removeRow(l.findId(3));
             l.appendRow(kept);
         },
         3, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        list->setRows(sixRecords());
        list->setCurrentId(3);
        QSignalSpy heard(list.get(), &ReportList::currentRecordChanged);
        c.change(*list);
        EXPECT_EQ(heard.count(), c.announcements) << c.what;
        expectShown(c.current, c.what);
    }
}

// The same through the user's eyes: after a sort, the next action acts on the record that is
// highlighted, not on whatever now stands in the old row number.
TEST_F(ReportListCurrent, AfterASortTheKeyboardGoesOnFromTheRecord) {
    list->setRows(sixRecords());
    list->setCurrentId(3);  // Öztürk, row 2 unsorted
    list->clickHeading(0);  // Adams Beck Cole Moss Öztürk Zed
    ASSERT_EQ(list->currentRow(), 4);
    list->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(list->currentId(), 5);  // Zed, not the row after the old row number
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(list->currentId(), 1);  // Moss
}

TEST_F(ReportListCurrent, EveryUserMoveIsAnnouncedOnce) {
    std::vector<ReportList::Row> rows = sixRecords();
    for (int i = 7; i <= 60; ++i) {
        rows.push_back(record(i, QStringLiteral("Diver %1").arg(i, 2, 10, QLatin1Char('0'))));
    }
    const struct {
        const char* what;
        std::function<void(ReportListCurrent&)> move;
        qint64 current;
        int announcements;
    } cases[] = {
        {"down", [](ReportListCurrent& t) { t.key(Qt::Key_Down); }, 4, 1},
        {"up", [](ReportListCurrent& t) { t.key(Qt::Key_Up); }, 2, 1},
        {"home", [](ReportListCurrent& t) { t.key(Qt::Key_Home); }, 1, 1},
        {"end", [](ReportListCurrent& t) { t.key(Qt::Key_End); }, 60, 1},
        {"page down", [](ReportListCurrent& t) { t.key(Qt::Key_PageDown); }, -2, 1},
        {"a letter", [](ReportListCurrent& t) { QTest::keyClicks(t.list.get(), "b"); }, 4, 1},
        {"a click on another row", [](ReportListCurrent& t) { t.click(4); }, 5, 1},
        {"a click on its own row", [](ReportListCurrent& t) { t.click(2); }, 3, 0},
        {"a control-click on its own row",
         [](ReportListCurrent& t) { t.click(2, Qt::ControlModifier); }, 3, 0},
        {"a program's pick", [](ReportListCurrent& t) { t.list->setCurrentId(6); }, 6, 1},
        {"a program's pick of the same record",
         [](ReportListCurrent& t) { t.list->setCurrentId(3); }, 3, 0},
        {"a program's pick of a record not listed",
         [](ReportListCurrent& t) { EXPECT_FALSE(t.list->setCurrentId(99)); }, 3, 0},
        {"cleared by the program", [](ReportListCurrent& t) { t.list->clearCurrent(); }, -1, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        list->setRows(rows);
        list->setCurrentId(3);
        list->setFocus();
        QSignalSpy heard(list.get(), &ReportList::currentRecordChanged);
        c.move(*this);
        EXPECT_EQ(heard.count(), c.announcements) << c.what;
        if (c.current == -2) {
            // A page further down: some record well past the third.
            EXPECT_GT(list->currentRow(), 3) << c.what;
            expectShown(list->id(list->currentRow()), c.what);
        } else {
            expectShown(c.current, c.what);
        }
    }
}

TEST_F(ReportListCurrent, AfterASortTheRecordIsBroughtIntoSight) {
    std::vector<ReportList::Row> rows;
    for (int i = 1; i <= 80; ++i) {
        rows.push_back(record(i, QStringLiteral("Diver %1").arg(i, 2, 10, QLatin1Char('0'))));
    }
    list->setRows(rows);
    list->setCurrentId(80);  // the last row, scrolled to the bottom
    list->clickHeading(0);
    list->clickHeading(0);  // reversed: now the first row, far above the part shown before
    ASSERT_EQ(list->currentRow(), 0);
    QApplication::processEvents();
    const QRect shown = list->visualRect(list->model()->index(list->currentRow(), 0));
    EXPECT_TRUE(list->viewport()->rect().intersects(shown));
}

TEST_F(ReportListCurrent, ASeparatorIsNoRecordForTheMouseAndTheKeyboardAlike) {
    list->setSortable(false);
    const std::vector<ReportList::Row> rows = {
        keyed(QStringLiteral("11ID"), QStringLiteral("Ana")),
        keyed(QStringLiteral("12ID"), QStringLiteral("Ben")),
        separator(1),
        keyed(QStringLiteral("13ID"), QStringLiteral("Cleo")),
        keyed(QStringLiteral("14ID"), QStringLiteral("Dan")),
        separator(2),
        keyed(QStringLiteral("15ID"), QStringLiteral("Eve")),
    };
    list->setRows(rows);
    list->setCurrentKey(QStringLiteral("12ID"));
    list->setFocus();
    QSignalSpy heard(list.get(), &ReportList::currentRecordChanged);

    key(Qt::Key_Down);  // onto the separator
    EXPECT_EQ(heard.count(), 1);
    expectShown(-1, "keyboard onto a separator");
    EXPECT_EQ(list->currentKey(), QString());
    key(Qt::Key_Down);  // and on to the next record
    EXPECT_EQ(heard.count(), 2);
    EXPECT_EQ(list->currentKey(), QStringLiteral("13ID"));

    click(5);  // the second separator, by mouse
    EXPECT_EQ(heard.count(), 3);
    expectShown(-1, "mouse onto a separator");
    click(5);  // again: still no record, nothing new to say
    EXPECT_EQ(heard.count(), 3);
    click(6);
    EXPECT_EQ(heard.count(), 4);
    EXPECT_EQ(list->currentKey(), QStringLiteral("15ID"));

    // The program cannot pick a separator either.
    list->setCurrentRow(2);
    EXPECT_FALSE(list->hasCurrent());
    EXPECT_FALSE(list->setCurrentKey(QStringLiteral("BLANK1")));
}

TEST_F(ReportListCurrent, RecordsWithKeysAreKeptByKeyThroughARefill) {
    list->setSortable(false);
    list->setRows({keyed(QStringLiteral("4ID"), QStringLiteral("Ana")),
                   keyed(QStringLiteral("4K"), QStringLiteral("Ana (staff)")),
                   keyed(QStringLiteral("5ID"), QStringLiteral("Ben"))});
    list->setCurrentKey(QStringLiteral("4K"));
    QSignalSpy heard(list.get(), &ReportList::currentRecordChanged);
    // The same id under another key is another record: the customer is not the staff member.
    list->setRows({separator(1), keyed(QStringLiteral("5ID"), QStringLiteral("Ben")),
                   keyed(QStringLiteral("4ID"), QStringLiteral("Ana")),
                   keyed(QStringLiteral("4K"), QStringLiteral("Ana (staff)"))});
    EXPECT_EQ(heard.count(), 0);
    EXPECT_EQ(list->currentKey(), QStringLiteral("4K"));
    EXPECT_EQ(list->currentRow(), 3);
}

TEST_F(ReportListCurrent, GivingTheListTheFocusPicksNothing) {
    list->setRows(sixRecords());
    QSignalSpy heard(list.get(), &ReportList::currentRecordChanged);
    QWidget other;
    other.show();
    other.setFocus();
    list->activateWindow();
    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(heard.count(), 0);
    expectShown(-1, "focus");
    key(Qt::Key_Down);  // the keyboard then starts at the top
    EXPECT_EQ(heard.count(), 1);
    EXPECT_EQ(list->currentId(), 1);
}

TEST_F(ReportListCurrent, AWindowThatRefillsWhenTheRecordChangesSeesTheRecordItWasTold) {
    // A window's handler that rebuilds the list while the press is being handled must not end
    // with the highlight on the row that now stands under the pointer.
    list->setRows(sixRecords());
    list->setCurrentId(1);
    std::vector<qint64> told;
    QObject::connect(list.get(), &ReportList::currentRecordChanged, list.get(), [&] {
        told.push_back(list->currentId());
        auto rows = sixRecords();
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());  // everything moves up a row
        list->setRows(rows);
    });
    click(3);  // Beck
    ASSERT_EQ(told, std::vector<qint64>{4});
    expectShown(4, "after a refill in the handler");
}

}  // namespace
