/*
 * Tests a navigation bar of captioned items in named groups, driving it with real mouse events on
 * each group's list widget. The fixture builds two groups holding three items that share one
 * 32-pixel icon. It sizes the bar to 111 by 600 and waits until the window is exposed, because
 * item rectangles and click positions only hold once the widget is laid out on screen. The tests
 * check that itemClicked carries the item's key once per click or double click, that a disabled
 * item emits nothing, and that each caption fits at that width.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include "widgets/NavigationBar.h"

namespace {

class NavigationBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::darkBlue);
        bar.setIcons({QIcon(pixmap)});
        bar.addGroup(QStringLiteral("Courses"), QStringLiteral("Courses"));
        bar.addItem(QStringLiteral("Courses"), QStringLiteral("coursemgmt"),
                    QStringLiteral("Course Management"), 1, QStringLiteral("Manage Courses"));
        bar.addItem(QStringLiteral("Courses"), QStringLiteral("courseedit"),
                    QStringLiteral("Edit Training Courses"), 1, {});
        bar.addGroup(QStringLiteral("Configuration"), QStringLiteral("Settings"));
        bar.addItem(QStringLiteral("Configuration"), QStringLiteral("settings"),
                    QStringLiteral("Main Settings"), 1, {});
        // As wide as the main window's navigation panel.
        bar.resize(111, 600);
        bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    }
    // Each group is its own QListWidget, so the item's own list gives the rectangle. The centre is
    // in that list's viewport coordinates, which is what QTest mouse calls on the viewport expect.
    QPoint centreOf(const QString& key) {
        QListWidgetItem* item = bar.item(key);
        return item->listWidget()->visualItemRect(item).center();
    }
    NavigationBar bar;
};

TEST_F(NavigationBarTest, AClickOrADoubleClickRunsAnItemOnce) {
    QSignalSpy chosen(&bar, &NavigationBar::itemClicked);
    QListWidget* list = bar.group(QStringLiteral("Courses"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("coursemgmt")));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toString(), QStringLiteral("coursemgmt"));
    // A double click on the other item: press, release, press as a double click, release.
    const QPoint at = centreOf(QStringLiteral("courseedit"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // mouseDClick sends only the double-click press, so the release that follows is sent by hand;
    // the count of 2 means the click and double click together emit just once more.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(chosen.count(), 2);
}

TEST_F(NavigationBarTest, ADisabledItemDoesNothing) {
    bar.setItemEnabled(QStringLiteral("coursemgmt"), false);
    QSignalSpy chosen(&bar, &NavigationBar::itemClicked);
    QListWidget* list = bar.group(QStringLiteral("Courses"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(QStringLiteral("coursemgmt")));
    // The program's click is checked as well as the mouse, so a disabled item is refused on both
    // paths.
    bar.click(QStringLiteral("coursemgmt"));
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_FALSE(bar.isItemEnabled(QStringLiteral("coursemgmt")));
    EXPECT_TRUE(bar.isItemEnabled(QStringLiteral("courseedit")));
}

TEST_F(NavigationBarTest, EveryCaptionShowsWholeAtTheBarsWidth) {
    for (const QString& group : bar.groupKeys()) {
        QListWidget* list = bar.group(group);
        const QFontMetrics metrics(list->font());
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const QRect cell = list->visualItemRect(item);
            // Four pixels are taken off the cell width as a margin; the rectangle's height is the
            // wrapped caption's height at that width.
            const QRect text = metrics.boundingRect(QRect(0, 0, cell.width() - 4, 1000),
                                                    Qt::AlignHCenter | Qt::TextWordWrap,
                                                    item->text());
            // Every word fits the cell's width, and all lines fit under the icon.
            for (const QString& word : item->text().split(QLatin1Char(' '))) {
                EXPECT_LE(metrics.horizontalAdvance(word), cell.width() - 4) << word.toStdString();
            }
            // 32 is the icon height from SetUp, so the icon plus every wrapped line must fit
            // within the item's cell.
            EXPECT_LE(32 + text.height(), cell.height()) << item->text().toStdString();
        }
    }
}

}  // namespace
