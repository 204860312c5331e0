#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialog>
#include <QTest>

#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"

// A test world with the office windows' helpers: rows put in place, statements made to fail,
// and the mouse gestures the grids answer.
class OfficeWindowTest : public ::testing::Test {
protected:
    void SetUp() override { world.area().show(); }

    template <class Build>
    auto put(Build build) {
        Db db = world.database().open();
        SchoolRows rows(db);
        return build(rows);
    }
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {}) {
        Db db = world.database().open();
        return db.scalar(sql, values);
    }
    void exec(const QString& sql, std::initializer_list<QVariant> values = {}) {
        Db db = world.database().open();
        db.exec(sql, values);
    }
    // A statement that fails from now on, as a full disk or a lock would.
    void failOn(const char* event, const char* table) {
        exec(QStringLiteral("CREATE TRIGGER test_failure BEFORE %1 ON %2 BEGIN "
                            "SELECT RAISE(ABORT, 'disk full'); END")
                 .arg(QLatin1String(event), QLatin1String(table)));
    }
    QWidget* open(const char* name) { return world.workspace().show(QLatin1String(name)); }
    // A dialog the window opened, or a readable failure.
    QDialog* dialog(QWidget* window, const char* name) { return control<QDialog>(window, name); }
    void click(QWidget* window, const char* button) {
        QTest::mouseClick(control<QAbstractButton>(window, button), Qt::LeftButton);
    }
    // Where the user points at a cell: on its first line.
    static QPoint pointAt(QAbstractItemView* view, const QModelIndex& index, int x = -1) {
        const QRect r = view->visualRect(index);
        return QPoint(x < 0 ? r.center().x() : r.left() + x, r.top() + 9);
    }
    static void clickCell(QAbstractItemView* view, const QModelIndex& index, int x = -1) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pointAt(view, index, x));
    }
    // A real double click: press, release, the double click, release.
    static void doubleClick(QAbstractItemView* view, const QModelIndex& index, int x = -1) {
        const QPoint at = pointAt(view, index, x);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    }

    TestWorld world;
};
