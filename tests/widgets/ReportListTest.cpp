/*
 * Tests a report list's sorting and row handling without showing it, except where mouse clicks or
 * drops need a real window. Sorting is checked per column kind (text, day-first dates and numbers)
 * and must persist through a full refill and through single-row appends, edits and removals.
 * Further tests check ids taken from keys, filling through the Rows builder, drag text, header
 * clicks that are switched off, cell formatting that moves with its row, icon clicks and text
 * drops. Most tests fill rows with the row helper and read the shown order back with column.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "widgets/ReportList.h"

namespace {

// Reads column c in the order the list now shows it, so after a sort the result is the visible
// order.
QStringList column(const ReportList& list, int c) {
    QStringList texts;
    for (int i = 0; i < list.rowCount(); ++i) {
        texts << list.text(i, c);
    }
    return texts;
}

// Builds a plain record: only the id and texts are set, so there is no key, no separator and no
// icon.
ReportList::Row row(qint64 id, QStringList texts) {
    ReportList::Row r;
    r.id = id;
    r.texts = std::move(texts);
    return r;
}

// Column 1 holds dates and column 2 numbers; sorting needs no layout, so the list is never shown.
class ReportListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.setColumns({QStringLiteral("Name"), QStringLiteral("Born"), QStringLiteral("Dives")});
        list.setColumnKind(1, ReportList::Kind::Date);
        list.setColumnKind(2, ReportList::Kind::Number);
    }
    ReportList list;
};

TEST_F(ReportListTest, EachKindOfColumnSortsByWhatItShows) {
    list.setRows({row(1, {QStringLiteral("émile"), QStringLiteral("15/03/1990"), QStringLiteral("9")}),
                  row(2, {QStringLiteral("Zed"), QStringLiteral("01/12/1985"), QStringLiteral("10")}),
                  row(3, {QStringLiteral("adams"), QString(), QStringLiteral("")}),
                  row(4, {QStringLiteral("Eve"), QStringLiteral("31/01/2001"), QStringLiteral("100")}),
                  row(5, {QString(), QStringLiteral("02/01/1985"), QStringLiteral("abc")})});
    // One click sorts ascending and a second reverses it. Example for column 1 clicked twice: Eve
    // 2001, émile 1990, Zed 1 Dec 1985, the unnamed row from 2 Jan 1985, then adams, which has no
    // date.
    const struct {
        int column;
        int clicks;
        QStringList names;
    } cases[] = {
        // Texts in the locale's order, ignoring case and accents; empty texts last.
        {0, 1, {"adams", "émile", "Eve", "Zed", ""}},
        {0, 2, {"Zed", "Eve", "émile", "adams", ""}},
        // Dates as dates (not by their day-first text), oldest first; empty last both ways.
        {1, 1, {"", "Zed", "émile", "Eve", "adams"}},
        {1, 2, {"Eve", "émile", "Zed", "", "adams"}},
        // Numbers as numbers (9 before 10 before 100); empty and unreadable last.
        {2, 1, {"émile", "Zed", "Eve", "adams", ""}},
    };
    for (const auto& c : cases) {
        // A fresh list for each case means clicks from an earlier case cannot carry over. The
        // fixture's list is never sorted, so row(i) copies the rows in their given order.
        ReportList fresh;
        fresh.setColumns({QStringLiteral("Name"), QStringLiteral("Born"), QStringLiteral("Dives")});
        fresh.setColumnKind(1, ReportList::Kind::Date);
        fresh.setColumnKind(2, ReportList::Kind::Number);
        std::vector<ReportList::Row> rows;
        for (int i = 0; i < list.rowCount(); ++i) {
            rows.push_back(list.row(i));
        }
        fresh.setRows(std::move(rows));
        for (int k = 0; k < c.clicks; ++k) {
            fresh.clickHeading(c.column);
        }
        EXPECT_EQ(column(fresh, 0), c.names) << "column " << c.column << ", clicks " << c.clicks;
    }
}

TEST_F(ReportListTest, ASortIsKeptWhenRowsAreFilledAgainAndWhenOneRowChanges) {
    list.setRows({row(1, {QStringLiteral("Moss")}), row(2, {QStringLiteral("Adams")})});
    list.clickHeading(0);
    // The refill arrives unsorted; the expected order shows that the earlier name sort was applied
    // to the new rows.
    list.setRows({row(1, {QStringLiteral("Moss")}), row(2, {QStringLiteral("Zed")}),
                  row(3, {QStringLiteral("Beck")})});
    EXPECT_EQ(column(list, 0), (QStringList{"Beck", "Moss", "Zed"}));
    // A new row joins in its sorted place; a changed one moves; a removed one leaves.
    list.appendRow(row(4, {QStringLiteral("Cole")}));
    EXPECT_EQ(column(list, 0), (QStringList{"Beck", "Cole", "Moss", "Zed"}));
    // Row numbers move under a sort, so the record is found by id. Moss becomes Able and rises to
    // the top.
    list.setRow(list.findId(1), row(1, {QStringLiteral("Able")}));
    EXPECT_EQ(column(list, 0), (QStringList{"Able", "Beck", "Cole", "Zed"}));
    list.removeRow(list.findId(3));
    EXPECT_EQ(column(list, 0), (QStringList{"Able", "Cole", "Zed"}));
    // Row 0 is record 1, so the row's id moved along with its new text.
    EXPECT_EQ(list.id(0), 1);
    EXPECT_EQ(list.findId(3), -1);
}

// With no heading clicked, a new row goes last and a replaced row stays where it was.
TEST_F(ReportListTest, UnsortedListsTakeNewRowsAtTheEndAndKeepTheirOrder) {
    list.setRows({row(7, {QStringLiteral("b")}), row(3, {QStringLiteral("a")})});
    list.appendRow(row(9, {QStringLiteral("c")}));
    list.setRow(0, row(7, {QStringLiteral("B")}));
    EXPECT_EQ(column(list, 0), (QStringList{"B", "a", "c"}));
    EXPECT_EQ(list.id(2), 9);
}


// leadingNumber reads the ASCII digits at the start of a key, with a leading minus allowed. A key
// with no leading digit gives 0, and so do digits of other scripts.
TEST(ReportListKeys, IdsComeFromTheIdOrTheNumberAtTheStartOfTheKey) {
    const struct {
        const char* key;
        qint64 id;
    } keys[] = {
        {"17K", 17}, {"4ID2", 4}, {"1234567890123ID", 1234567890123LL}, {"-1ID", -1},
        {"BLANK3", 0}, {"", 0}, {"K17", 0}, {"٣ID", 0},  // an Arabic-Indic digit is no id
    };
    for (const auto& k : keys) {
        EXPECT_EQ(ReportList::leadingNumber(QString::fromUtf8(k.key)), k.id) << k.key;
    }
    ReportList list;
    list.setColumns({QStringLiteral("Name")});
    ReportList::Row keyed;
    keyed.key = QStringLiteral("42ID3");
    keyed.texts = {QStringLiteral("x")};
    // A keyed row takes its id from the key (42), while a plain row keeps the id it was given (8).
    list.setRows({keyed, row(8, {QStringLiteral("y")})});
    EXPECT_EQ(list.id(0), 42);
    EXPECT_EQ(list.key(0), QStringLiteral("42ID3"));
    EXPECT_EQ(list.id(1), 8);
    EXPECT_EQ(list.findKey(QStringLiteral("42ID3")), 0);
    // A row number past the end gives -1 rather than failing.
    EXPECT_EQ(list.id(5), -1);  // past the end: no row
}

// add starts the next record with its id, and each utf8 or dateUtf8 call fills the next cell.
// dateUtf8 turns the year-month-day text 19800131 into the shown 31/01/1980, and turns an empty
// text into an empty cell.
TEST(ReportListRows, LongListsFillStraightFromEngineText) {
    ReportList list;
    list.setColumns({QStringLiteral("Last"), QStringLiteral("Born"), QStringLiteral("Country")});
    ReportList::Rows rows(3);
    rows.add(5);
    rows.utf8(QByteArrayView("\xc3\x96zt\xc3\xbcrk"));  // Öztürk
    rows.dateUtf8(QByteArrayView("19800131"));
    rows.utf8(QByteArrayView("Malta"));
    rows.add(6);
    rows.utf8(QByteArrayView("Short"));  // a row given fewer texts ends with empty cells
    rows.add(7);
    rows.utf8(QByteArrayView("Long"));
    rows.dateUtf8(QByteArrayView(""));
    rows.utf8(QByteArrayView("Fiji"));
    rows.utf8(QByteArrayView("extra"));  // more texts than columns: not shown
    list.setRows(std::move(rows));
    ASSERT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.row(0).texts, (QStringList{QStringLiteral("Öztürk"), "31/01/1980", "Malta"}));
    // The cells that were never given are filled with empty texts, up to the column count.
    EXPECT_EQ(list.row(1).texts, (QStringList{"Short", "", ""}));
    // The fourth text has no column, so it is dropped.
    EXPECT_EQ(list.row(2).texts, (QStringList{"Long", "", "Fiji"}));
    EXPECT_EQ(list.id(2), 7);
}

// Drag text comes only from the function given to setDragText. Separators and row numbers past the
// end give none, and a separator cannot become the current row.
TEST(ReportListDrag, ADraggedRowCarriesItsTextAndSeparatorsCarryNothing) {
    ReportList list;
    list.setColumns({QStringLiteral("Name")});
    ReportList::Row separator;
    separator.key = QStringLiteral("BLANK1");
    separator.separator = true;
    list.setRows({row(3, {QStringLiteral("Ana")}), separator});
    EXPECT_EQ(list.dragText(0), QString());  // no drag text set: rows are not dragged
    list.setDragText(
        [&list](int r) -> QString { return QStringLiteral("C") + QString::number(list.id(r)); });
    EXPECT_EQ(list.dragText(0), QStringLiteral("C3"));
    EXPECT_EQ(list.dragText(1), QString());
    EXPECT_EQ(list.dragText(2), QString());
    EXPECT_TRUE(list.isSeparator(1));
    list.setCurrentRow(1);
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_FALSE(list.hasCurrent());
}

// The header is clicked with the mouse, five pixels into the first section. A click while the list
// is not sortable leaves the order as given, and the same click after re-enabling sorts it
// ascending.
TEST(ReportListHeadings, AListWhoseOrderMeansSomethingDoesNotSort) {
    ReportList list;
    list.setColumns({QStringLiteral("Name")});
    list.setRows({row(1, {QStringLiteral("b")}), row(2, {QStringLiteral("a")})});
    list.setSortable(false);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    auto* header = list.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(column(list, 0), (QStringList{"b", "a"}));
    list.setSortable(true);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(column(list, 0), (QStringList{"a", "b"}));
}

TEST(ReportListCells, BoldAndColourBelongToTheRowTheyWereGivenEvenAfterSorting) {
    ReportList list;
    list.setColumns({QStringLiteral("Name"), QStringLiteral("Out")});
    list.setRows({row(1, {QStringLiteral("b"), QStringLiteral("Yes")}),
                  row(2, {QStringLiteral("a"), QStringLiteral("No")})});
    // The formatting is given to row 0, the "b" record; after the sort that record stands at row
    // 1, and its bold and colour go with it.
    list.setCellColour(0, 1, Qt::red);
    list.setCellBold(0, 0, true);
    list.clickHeading(0);
    EXPECT_EQ(list.text(1, 0), QStringLiteral("b"));
    EXPECT_EQ(list.cellColour(1, 1), QColor(Qt::red));
    EXPECT_TRUE(list.cellBold(1, 0));
    EXPECT_FALSE(list.cellBold(0, 0));
    EXPECT_FALSE(list.cellColour(0, 1).isValid());
}

// A click 150 pixels into the 200-wide cell misses the 16-pixel icon, so it picks the record and
// emits no iconClicked. A click 6 pixels in lands on the icon and reports row 0.
TEST(ReportListClicks, ClicksOnRowsAndOnIconsAreReported) {
    ReportList list;
    list.setColumns({QStringLiteral("Name")}, {200});
    ReportList::Row withIcon = row(4, {QStringLiteral("Ana")});
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::blue);
    withIcon.icon = QIcon(pixmap);
    list.setRows({withIcon});
    list.resize(300, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QSignalSpy rows(&list, &ReportList::currentRecordChanged);
    QSignalSpy icons(&list, &ReportList::iconClicked);
    const QRect cell = list.visualRect(list.model()->index(0, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 150, cell.center().y()));
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(list.currentId(), 4);
    EXPECT_EQ(icons.count(), 0);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 6, cell.center().y()));
    EXPECT_EQ(icons.count(), 1);
    EXPECT_EQ(icons.first().first().toInt(), 0);
}

TEST(ReportListDrops, DroppedTextIsHandedOnOnlyWhenDropsAreAccepted) {
    ReportList list;
    list.setColumns({QStringLiteral("Name")});
    QSignalSpy dropped(&list, &ReportList::textDropped);
    list.setAcceptsTextDrops(true);
    list.resize(200, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QMimeData mime;
    mime.setText(QStringLiteral("C17"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list.viewport(), &drop);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.first().first().toString(), QStringLiteral("C17"));
    // A list that takes no drops refuses the drag at once.
    list.setAcceptsTextDrops(false);
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    // A Qt event starts out accepted, so it is ignored first; it ends accepted only if the list
    // takes the drag.
    refused.ignore();
    QCoreApplication::sendEvent(list.viewport(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(dropped.count(), 1);
}

}  // namespace
