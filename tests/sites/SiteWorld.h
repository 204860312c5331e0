#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "sites/SitesFeature.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "support/TripViewFakes.h"
#include "support/Typing.h"

// A window test of the site or trip-type windows, with stand-ins for the roster and dive logging
// registered by name (not opened until a test opens them).
class SiteWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world.area().show();
        // Focus moves as on a screen: boxes are left, and say so.
        world.area().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&world.area()));
        world.workspace().registerWindow(QStringLiteral("frmTripList"),
                                         [](Workspace&) -> QWidget* { return new StandInRoster; });
        world.workspace().registerWindow(QStringLiteral("frmDiveLogging"),
                                         [](Workspace&) -> QWidget* { return new StandInDiveLog; });
    }
    void TearDown() override {
        // Dialogs left open by a test go with their windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Workspace& ws() { return world.workspace(); }
    qint64 site(const char* name, const char* area = "North Reef", const char* country = "Malta") {
        Db db = world.database().open();
        return SchoolRows(db).site(QString::fromUtf8(name), QString::fromUtf8(area),
                                   QString::fromUtf8(country));
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        return db.scalar(sql, values);
    }
    void exec(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        db.exec(sql, values);
    }
    // Every column of every row of a table, for comparing before and after.
    QList<QVariantList> table(const char* name) {
        Db db = world.database().open();
        QList<QVariantList> all;
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(name) +
                               QStringLiteral(" ORDER BY id"));
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i) {
                row << q.value(i);
            }
            all << row;
        }
        return all;
    }

    // The site window as "Dive Sites" opens it.
    QWidget* openSites() {
        openDiveSites(ws());
        return ws().find(QStringLiteral("frmDiveSites"));
    }
    QWidget* sites() { return ws().find(QStringLiteral("frmDiveSites")); }

    // A shown dialog of that object name, or null.
    static QDialog* dialog(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible()) {
                return qobject_cast<QDialog*>(w);
            }
        }
        return nullptr;
    }
    static void click(QWidget* window, const char* button) {
        QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
    }
    // Picks an entry of a drop-down list with the keyboard, as a user does.
    static void pick(QComboBox* combo, const QString& text) {
        const int target = combo->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        if (combo->currentIndex() < 0) {
            QTest::keyClick(combo, Qt::Key_Home);
        }
        while (combo->currentIndex() < target) {
            QTest::keyClick(combo, Qt::Key_Down);
        }
        while (combo->currentIndex() > target) {
            QTest::keyClick(combo, Qt::Key_Up);
        }
    }
    static void type(QComboBox* combo, const QString& text) {
        combo->lineEdit()->clear();
        typeText(combo->lineEdit(), text);
    }
    static void type(QLineEdit* edit, const QString& text) {
        edit->clear();
        typeText(edit, text);
    }
    static QStringList items(const QComboBox* combo) {
        QStringList list;
        for (int i = 0; i < combo->count(); ++i) {
            list << combo->itemText(i);
        }
        return list;
    }
    // A picture file of that size and format in the test's folder.
    QString picture(const char* name, QSize size, const char* format = "PNG") {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(0x2a, 0x7f, 0xc9));
        const QString path = world.path(QLatin1String(name));
        image.save(path, format);
        return path;
    }
    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestWorld world;
};
