#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

#include "dives/RosterFeature.h"
#include "shell/HandOffs.h"
#include "shell/MainWindow.h"
#include "shell/Workspace.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/SchoolChanges.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "support/TripViewFakes.h"
#include "support/Typing.h"
#include "widgets/NavigationBar.h"
#include "widgets/ReportList.h"

namespace {

// Today in the test world is 12 December 2026.
const QString kToday = QStringLiteral("20261212");

// Fixture shared by the roster tests: one TestWorld per test, plus helpers that open a short-lived
// Db for each read or write so the test itself never holds a connection the roster would have to
// wait on.
class RosterWindow : public ::testing::Test {
protected:
    // The area is shown and activated first, so the isVisible checks and the coordinate clicks in
    // the tests act on a window that is really on screen.
    void SetUp() override {
        world.area().show();
        world.area().activateWindow();
        // A school with one site, so that the roster can open.
        reef = site("Blue Hole", "North Reef", "Malta");
    }
    // Windows closed during a test are only scheduled for deletion; flushing DeferredDelete here
    // destroys them while the world they use still exists.
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Workspace& ws() { return world.workspace(); }
    // Adds a site under the given area and country and returns its id. The UTF-8 conversion lets
    // callers pass plain literals.
    qint64 site(const char* name, const char* area, const char* country) {
        Db db = world.database().open();
        return SchoolRows(db).site(QString::fromUtf8(name), QString::fromUtf8(area),
                                   QString::fromUtf8(country));
    }
    // Returns the first column of the first row. The connection is closed again on return, so no
    // read stays open while the roster writes.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        return db.scalar(sql, values);
    }
    // Runs a statement on its own connection, standing in for a write the roster did not make
    // itself.
    void exec(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        db.exec(sql, values);
    }
    // Shorthand for parameterless count(*) queries; a null result reads as 0.
    int count(const char* sql) { return scalar(QLatin1String(sql)).toInt(); }
    // Reads every row of a table in id order as plain value lists. Tests take one snapshot before
    // an action and another after it, and compare them to prove the action wrote nothing.
    QList<QVariantList> table(const char* name) {
        Db db = world.database().open();
        QList<QVariantList> all;
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM ") + QLatin1String(name) +
                               QStringLiteral(" ORDER BY id"));
        while (q.next()) {
            QVariantList row;
            // The column count comes from the query's record, so this works for any table without
            // naming its columns.
            for (int i = 0; i < q.record().count(); ++i) {
                row << q.value(i);
            }
            all << row;
        }
        return all;
    }
    // Stores a trip from a designated-initializer description and returns its id in dives.
    qint64 trip(const SchoolRows::Trip& t) {
        Db db = world.database().open();
        return SchoolRows(db).trip(t);
    }
    // Stores one roster entry in triplist and returns its id.
    qint64 entry(const SchoolRows::Entry& e) {
        Db db = world.database().open();
        return SchoolRows(db).entry(e);
    }

    // Opens the roster, or brings it forward if it is already open, and returns the window.
    // Returns nullptr when the roster refused to open, for example with no sites or trip types.
    QWidget* open() {
        openTripRoster(ws());
        return ws().find(QStringLiteral("frmTripList"));
    }
    // Looks up the roster without opening it; nullptr once it has been closed.
    QWidget* roster() { return ws().find(QStringLiteral("frmTripList")); }
    // The roster's programmatic face. The dynamic_cast yields null when no roster is open, which
    // shownTrip relies on.
    RosterHandOff* handOff() { return dynamic_cast<RosterHandOff*>(roster()); }
    // The participants tab list; lstParticipants2 is the equivalent list on the equipment tab.
    ReportList* list() { return control<ReportList>(roster(), "lstParticipants"); }
    ReportList* list2() { return control<ReportList>(roster(), "lstParticipants2"); }
    QComboBox* combo(const char* name) { return control<QComboBox>(roster(), name); }
    QLineEdit* box(const char* name) { return control<QLineEdit>(roster(), name); }
    // Buttons of tabs not shown are clicked as a shortcut would.
    void click(const char* name) { control<QPushButton>(roster(), name)->click(); }
    // Picks an entry as the user does; the list says so.
    static void pick(QComboBox* c, const QString& text) {
        // setCurrentIndex alone does not emit activated, and the roster's save handlers answer
        // activated. Both are done here, so a pick both shows and saves. A failed ASSERT here
        // leaves only this helper, not the calling test.
        const int at = c->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        c->setCurrentIndex(at);
        Q_EMIT c->activated(at);
    }
    // The rows of a list as "text|text|..." with "-" for a separator.
    static QString rowsOf(ReportList* l, int columns) {
        // Flattens the first columns of each row, so two entries in group 1, then a separator,
        // then one entry give "Al|Fun Diver Bo|Fun Diver - Cy|Fun Diver".
        QStringList out;
        for (int i = 0; i < l->rowCount(); ++i) {
            // Separator rows carry no cells worth reading, so they are written as a single dash.
            if (l->isSeparator(i)) {
                out << QStringLiteral("-");
                continue;
            }
            QStringList cells;
            for (int c = 0; c < columns; ++c) {
                cells << l->text(i, c);
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(' '));
    }
    // People on the trip, tanks needed and mixed gas tanks, joined by spaces; two people with 3
    // and 1 tanks and three mixes read "2 4 3".
    QString totals() {
        return box("txtTotalNo")->text() + QLatin1Char(' ') + box("txtTotalTanks")->text() +
               QLatin1Char(' ') + box("txtTotalMixedGas")->text();
    }
    // Selects on the participants list only; the edit combos follow this selection.
    void selectRow(int row) {
        list()->setCurrentRow(row);
    }
    // Activates the roster and shows the tab holding the list, so the row has a real on-screen
    // rectangle, then clicks 6 px from the left of its first cell, where the row icon is drawn.
    void clickIcon(ReportList* l, int row) {
        ws().activate(roster());
        control<QTabWidget>(roster(), "TabStrip1")
            ->setCurrentWidget(l == list() ? control<QWidget>(roster(), "tabParticipants")
                                           : control<QWidget>(roster(), "tabEquipment"));
        const QRect cell = l->visualRect(l->model()->index(row, 0));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 6, cell.center().y()));
    }
    // Delivers a drag-enter and then a drop to the list's viewport, in the order a real drag
    // delivers them, with the text payload as the only MIME content, e.g. "C17".
    void drop(ReportList* l, const QString& text) {
        QMimeData mime;
        mime.setText(text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(l->viewport(), &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(l->viewport(), &dropped);
    }
    // Id of the trip the roster shows, or -1 when no roster is open.
    qint64 shownTrip() { return handOff() ? handOff()->currentDiveId() : -1; }

    TestWorld world;
    // Id of the one site made in SetUp; every trip made without explicit sites points at it.
    qint64 reef = -1;
};

// Checks the window as a user first sees it: fixed size, every button caption, every named combo
// and box, the four tabs and their frames, and the field labels.
TEST_F(RosterWindow, EveryNamedControlIsThereWithItsCaption) {
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Trip Roster"));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"cmdLeft", "<"},
        {"cmdRight", ">"},
        {"cmdDelete", "Remove Selected"},
        {"cmdAdd", "Add Person"},
        {"cmbAddStaff", "Add Staff"},
        {"cmdPrintRoster", "Print Roster"},
        {"cmdMix", "Gas Mixes"},
        {"cmdPrintEquipList", "Print Equipment List"},
        {"cmdSave", "Save Options"},
        {"cmdClose", "Close"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QPushButton>(w, b.name)->text(), QLatin1String(b.caption)) << b.name;
    }
    for (const char* name : {"cmbTime", "cmbTripType", "cmbNoDives", "cmbSite0", "cmbLocation0",
                             "cmbCountry0", "cmbSite3", "cmbLocation3", "cmbCountry3", "cmbRole",
                             "cmbTanks", "cmbGroup", "cmbAddRole", "cmbStaffName",
                             "cmbPrimaryRoleSelect", "cmbDefaultType", "cmbPrintColour"}) {
        // control throws when no child of that name and type exists, so EXPECT_NO_THROW is the
        // existence check.
        EXPECT_NO_THROW(control<QComboBox>(w, name)) << name;
    }
    for (const char* name : {"txtAddName", "txtAddTanks", "txtAddTanksStaff", "txtDefaultTanks",
                             "txtTotalNo", "txtTotalTanks", "txtTotalMixedGas"}) {
        EXPECT_NO_THROW(control<QLineEdit>(w, name)) << name;
    }
    EXPECT_EQ(control<QDateEdit>(w, "dtDate")->displayFormat(), QStringLiteral("dd MMM yyyy"));
    auto* tabs = control<QTabWidget>(w, "TabStrip1");
    ASSERT_EQ(tabs->count(), 4);
    const char* tabNames[] = {"Details", "Participants", "Equipment", "Options"};
    const char* frames[] = {"tabDetails", "tabParticipants", "tabEquipment", "tabOptions"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs->tabText(i), QLatin1String(tabNames[i]));
        EXPECT_EQ(tabs->widget(i)->objectName(), QLatin1String(frames[i]));
    }
    // The Participants tab is the second tab, yet it is the one shown on opening.
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("tabParticipants"));
    QStringList labels;
    for (const QLabel* l : w->findChildren<QLabel*>()) {
        labels << l->text();
    }
    for (const char* caption :
         {"Trip Type:", "Number of Dives:", "Site:", "Area:", "Country:", "Role:", "Tanks:",
          "Group:", "Name:", "No. Tanks:", "Staff Name:", "Primary Role:", "Default No. of Tanks:",
          "Default Participant Role:", "Print Colour Grid?",
          "No. On Trip:", "Tanks Needed:", "Mixed Gas Tanks:"}) {
        EXPECT_TRUE(labels.contains(QLatin1String(caption))) << caption;
    }
    // The header text of the participants list's first column.
    EXPECT_EQ(list()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    // The printouts wait for someone on the roster.
    for (const char* name : {"cmdPrintRoster", "cmdPrintEquipList"}) {
        EXPECT_FALSE(control<QPushButton>(w, name)->isEnabled()) << name;
    }
    // Gas Mixes stays available on an empty roster, unlike the two printouts above.
    EXPECT_TRUE(control<QPushButton>(w, "cmdMix")->isEnabled());
}

// With no trip stored, opening makes today's AM trip of the first trip type with two dives, with
// every site slot set to the only site.
TEST_F(RosterWindow, OpensOnTodaysMorningTripOfTheFirstTypeMadeWithTwoDives) {
    open();
    ASSERT_NE(roster(), nullptr);
    EXPECT_TRUE(roster()->isVisible());
    EXPECT_EQ(combo("cmbTime")->currentText(), QStringLiteral("AM"));
    EXPECT_EQ(combo("cmbTripType")->currentText(), QStringLiteral("Boat Dive"));
    EXPECT_EQ(combo("cmbNoDives")->currentText(), QStringLiteral("2"));
    EXPECT_EQ(combo("cmbSite0")->currentText(), QStringLiteral("Blue Hole"));
    EXPECT_EQ(combo("cmbLocation0")->currentText(), QStringLiteral("North Reef"));
    EXPECT_EQ(combo("cmbCountry0")->currentText(), QStringLiteral("Malta"));
    QSqlQuery q;
    Db db = world.database().open();
    q =
        db.query(QStringLiteral("SELECT id, date, time, trip_type, nodives, divesite1, divesite4 "
                                "FROM dives"));
    // Exactly one trip row is expected; the later q.next() check proves opening made no second
    // one.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), shownTrip());
    EXPECT_EQ(ws().state().CurrentDiveID, shownTrip());
    EXPECT_EQ(q.value(1).toString(), kToday);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("AM"));
    // Trip type 1 is the type shown as "Boat Dive" above.
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toInt(), 2);
    // Both the first and fourth site slots hold the only site, so all four slots are filled, even
    // those beyond the two dives.
    EXPECT_EQ(q.value(5).toLongLong(), reef);
    EXPECT_EQ(q.value(6).toLongLong(), reef);
    EXPECT_FALSE(q.next());
    // No entries yet, so people, tanks and mixes are all zero.
    EXPECT_EQ(totals(), QStringLiteral("0 0 0"));
    // Opening it again brings it to the front and makes nothing.
    open();
    // Opening again neither made a second trip nor replaced the first.
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 1);
}

// Another desk's roster entries reach the open roster as announcements: entries of this trip
// read the roster again with the entry the user is on still current; entries of other trips
// change nothing.
TEST_F(RosterWindow, TheRosterFollowsEntriesAnotherDeskWroteOnItsTripOnly) {
    // Three entries on the shown trip, two in group 1 and one with no group, so the list has a
    // separator before the ungrouped entry.
    open();
    const qint64 shown = shownTrip();
    const qint64 al = entry({.trip = shown, .name = QStringLiteral("Al"), .group = 1});
    const qint64 bo = entry({.trip = shown, .name = QStringLiteral("Bo"), .group = 1});
    entry({.trip = shown, .name = QStringLiteral("Cy")});
    // Rereads the list so it shows the entries written straight to the database.
    handOff()->popParticipantList(false);
    list()->setCurrentId(bo);
    // Selecting the second entry lets the test check that a reread keeps it current.
    ASSERT_EQ(rowsOf(list(), 2), QStringLiteral("Al|Fun Diver Bo|Fun Diver - Cy|Fun Diver"));
    // Written at another desk: Al's role on this trip, an entry on another trip.
    exec(QStringLiteral("UPDATE triplist SET role = 'DM' WHERE id = ?"), {al});
    // shown + 1000 is simply an id other than the shown trip's, so this entry belongs elsewhere.
    const qint64 elsewhere = entry({.trip = shown + 1000, .name = QStringLiteral("Ed")});
    ChangedRows rows;
    rows.byTable[QStringLiteral("triplist")] = {elsewhere};
    Q_EMIT ws().changes().rowsChanged(rows);
    // The role change is already stored, yet the list is unchanged: an announcement naming only
    // another trip's rows makes no reread.
    EXPECT_EQ(rowsOf(list(), 2), QStringLiteral("Al|Fun Diver Bo|Fun Diver - Cy|Fun Diver"));

    const qint64 di = entry({.trip = shown, .name = QStringLiteral("Di"), .group = 1});
    rows.byTable[QStringLiteral("triplist")] = {di, elsewhere};
    Q_EMIT ws().changes().rowsChanged(rows);
    // One announced row of this trip rereads the whole list, so the unannounced role change now
    // shows as well.
    EXPECT_EQ(rowsOf(list(), 2),
              QStringLiteral("Al|DM Bo|Fun Diver Di|Fun Diver - Cy|Fun Diver"));
    EXPECT_EQ(list()->currentId(), bo);
    // Four people at the default 2 tanks each give 8 tanks, and no mixes.
    EXPECT_EQ(totals(), QStringLiteral("4 8 0"));

    exec(QStringLiteral("DELETE FROM triplist WHERE id = ?"), {al});
    // The announced id belongs to a row that is no longer stored; the list still drops it and
    // keeps the same current entry.
    rows.byTable[QStringLiteral("triplist")] = {al};
    Q_EMIT ws().changes().rowsChanged(rows);
    EXPECT_EQ(rowsOf(list(), 2), QStringLiteral("Bo|Fun Diver Di|Fun Diver - Cy|Fun Diver"));
    EXPECT_EQ(list()->currentId(), bo);
}

// The trip's own row changed at another desk: the roster shows its number of dives, sites and
// supplies as stored now; a change to another trip changes nothing.
TEST_F(RosterWindow, TheTripsDetailsFollowAnotherDesksChangesToThisTripOnly) {
    open();
    const qint64 shown = shownTrip();
    // A site added at another desk since the roster opened.
    const qint64 wreck = site("Wreck", "South Bay", "Gozo");
    // A second trip on another date, so an announcement can name a dives row other than the shown
    // one.
    const qint64 other = trip({.date = QStringLiteral("20200101"), .entries = 0});
    exec(QStringLiteral("UPDATE dives SET nodives = 4 WHERE id = ?"), {other});
    ChangedRows rows;
    rows.byTable[QStringLiteral("dives")] = {other};
    Q_EMIT ws().changes().rowsChanged(rows);
    // The change to the other trip leaves the shown number of dives at 2.
    EXPECT_EQ(combo("cmbNoDives")->currentText(), QStringLiteral("2"));

    // The shown trip gets 3 dives, a site made after the roster opened, and oxygen -1, which the
    // check box shows as ticked.
    exec(QStringLiteral("UPDATE dives SET nodives = 3, divesite1 = ?, oxygen = -1 WHERE id = ?"),
         {wreck, shown});
    rows.byTable[QStringLiteral("dives")] = {other, shown};
    Q_EMIT ws().changes().rowsChanged(rows);
    EXPECT_EQ(combo("cmbNoDives")->currentText(), QStringLiteral("3"));
    EXPECT_EQ(combo("cmbSite0")->currentText(), QStringLiteral("Wreck"));
    EXPECT_EQ(combo("cmbCountry0")->currentText(), QStringLiteral("Gozo"));
    // The second slot was not changed and still holds the original site.
    EXPECT_EQ(combo("cmbSite1")->currentText(), QStringLiteral("Blue Hole"));
    EXPECT_TRUE(control<QCheckBox>(roster(), "chkOxygen")->isChecked());
    EXPECT_EQ(shownTrip(), shown);
    // Following the change rereads the trip; it creates neither a new trip nor a second row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dives")).toInt(), 2)
        << "following makes no trip";
}

// Each case empties one table the roster needs; the roster must warn, close itself, flag the
// failure and create no trip.
TEST_F(RosterWindow, WithoutSitesOrTripTypesItSaysSoAndDoesNotStayLoaded) {
    const struct {
        const char* empty;
        const char* message;
    } cases[] = {
        {"DELETE FROM dive_sites",
         "Please make sure that you have entered some dive sites before you begin to use the "
         "trip roster!"},
        {"DELETE FROM trip_types",
         "Please add a trip type before you begin to use the trip roster!"},
    };
    for (const auto& c : cases) {
        // A fresh world per case, so the table emptied in one case is not still empty in the next.
        TestWorld fresh;
        Db db = fresh.database().open();
        // A site with default values; the case's DELETE then removes the sites or the trip types.
        SchoolRows(db).site();
        db.exec(QLatin1String(c.empty));
        openTripRoster(fresh.workspace());
        // The failed roster is only scheduled for deletion; flushing lets find report it gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(fresh.workspace().find(QStringLiteral("frmTripList")), nullptr) << c.empty;
        ASSERT_NE(fresh.messages.last(), nullptr);
        EXPECT_EQ(fresh.messages.last()->text, QLatin1String(c.message));
        EXPECT_EQ(fresh.messages.last()->icon, Messages::Icon::Warning);
        // RosterOpenFailed is the workspace state that other windows read after a failed open.
        EXPECT_TRUE(fresh.workspace().state().RosterOpenFailed);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM dives")).toInt(), 0);
    }
}

// The search window's add-to-roster button is enabled only while a roster is open.
TEST_F(RosterWindow, TheSearchsAddButtonFollowsTheRosterOpenFailedAndClosed) {
    ws().show(QStringLiteral("Student_Search"));
    auto* add = control<QPushButton>(ws().find(QStringLiteral("Student_Search")), "cmdAddRoster");
    EXPECT_FALSE(add->isEnabled());
    open();
    EXPECT_TRUE(add->isEnabled());
    click("cmdClose");
    EXPECT_EQ(roster(), nullptr);
    EXPECT_FALSE(add->isEnabled());
    // A roster that cannot open leaves the button disabled, whichever entry opened it.
    exec(QStringLiteral("DELETE FROM dive_sites"));
    // Two tries in a row: a first failed open must not leave anything behind that lets the second
    // open or enable the button.
    for (int i = 0; i < 2; ++i) {
        open();
        EXPECT_EQ(roster(), nullptr);
        EXPECT_FALSE(add->isEnabled());
    }
    // One warning per failed attempt.
    EXPECT_EQ(world.messages.shown().size(), 2u);
}

// Builds a whole MainWindow, so the navigation bar item and the menu action go through the real
// opening path rather than openTripRoster.
TEST(RosterEntries, TheNavigationItemAndTheMenuItemOpenTheRosterOrCloseItWhenItCannot) {
    TestWorld world;
    {
        Db db = world.database().open();
        SchoolRows(db).site();
    }
    MainWindow main(world.services, world.settings(), world.folder(), TestWorld::entries());
    main.fillNavigationBar();
    main.resize(1024, 700);
    main.show();
    Workspace& ws = main.workspace();
    EXPECT_TRUE(main.action(QStringLiteral("TripList"))->isEnabled());
    EXPECT_TRUE(main.navigationBar()->isItemEnabled(QStringLiteral("TripList")));
    ws.show(QStringLiteral("Student_Search"));
    auto* add = control<QPushButton>(ws.find(QStringLiteral("Student_Search")), "cmdAddRoster");
    // Both ways in are run in turn with the same checks, first with sites present and then after
    // the sites are deleted.
    const std::function<void()> entries[] = {
        [&] { main.navigationBar()->click(QStringLiteral("TripList")); },
        [&] { main.action(QStringLiteral("TripList"))->trigger(); },
    };
    for (const auto& openRoster : entries) {
        openRoster();
        ASSERT_NE(ws.find(QStringLiteral("frmTripList")), nullptr);
        EXPECT_TRUE(ws.find(QStringLiteral("frmTripList"))->isVisible());
        EXPECT_TRUE(add->isEnabled());
        // Closing by name must also disable the search's add button.
        ws.close(QStringLiteral("frmTripList"));
        EXPECT_FALSE(add->isEnabled());
    }
    {
        Db db = world.database().open();
        db.exec(QStringLiteral("DELETE FROM dive_sites"));
    }
    for (const auto& openRoster : entries) {
        openRoster();
        EXPECT_EQ(ws.find(QStringLiteral("frmTripList")), nullptr);
        EXPECT_FALSE(add->isEnabled());
    }
    EXPECT_EQ(world.messages.shown().size(), 2u);
    // Deletes the closed windows while the MainWindow that owns the workspace still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The search adds to the trip the roster shows, using the roster's option defaults, and the list
// shows the new row without any further step.
TEST_F(RosterWindow, TheSearchAddsToTheTripShownAndTheRosterShowsItAtOnce) {
    {
        Db db = world.database().open();
        SchoolRows(db).customer({.first = QStringLiteral("Öztürk"), .last = QStringLiteral("Ana")});
    }
    open();
    // Default tanks 3 and default role DM, so the added row shows values that come from the
    // roster's options.
    box("txtDefaultTanks")->setText(QStringLiteral("3"));
    pick(combo("cmbDefaultType"), QStringLiteral("DM"));
    QWidget* search = ws().show(QStringLiteral("Student_Search"));
    QTest::mouseClick(control<QPushButton>(search, "Command1"), Qt::LeftButton);
    // Command1 is clicked first and cmdAddRoster second; the row then appears in the roster.
    QTest::mouseClick(control<QPushButton>(search, "cmdAddRoster"), Qt::LeftButton);
    // Name, role, tanks and group; a new entry has no group and shows "none".
    EXPECT_EQ(rowsOf(list(), 4), QStringLiteral("Öztürk Ana|DM|3|none"));
    EXPECT_EQ(totals(), QStringLiteral("1 3 0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT dive_id FROM triplist")).toLongLong(), shownTrip());
}

TEST_F(RosterWindow, GroupsStandApartBySeparatorsThatCannotBeEditedRemovedOrOpened) {
    // A trip made here with no entries, so it is the one the roster opens on today.
    const qint64 t = trip({.date = kToday, .entries = 0});
    const qint64 ana = [&] {
        Db db = world.database().open();
        return SchoolRows(db).customer();
    }();
    entry({.trip = t, .name = QStringLiteral("Cy"), .group = 1, .customer = ana});
    entry({.trip = t, .name = QStringLiteral("Bo"), .group = 1});
    entry({.trip = t, .name = QStringLiteral("Di"), .group = 3});
    // Group 99 is the stored value that the list shows as "none".
    entry({.trip = t, .name = QStringLiteral("Al"), .role = QStringLiteral("DM"), .group = 99});
    open();
    EXPECT_EQ(shownTrip(), t);
    // Groups run in ascending order with "none" last, names are sorted within a group, and a
    // separator row stands between groups.
    EXPECT_EQ(rowsOf(list(), 4), QStringLiteral("Bo|Fun Diver|2|1 Cy|Fun Diver|2|1 - "
                                                "Di|Fun Diver|2|3 - Al|DM|2|none"));
    // Separator keys are BLANK followed by the row index, so they can never match an entry id.
    EXPECT_EQ(list()->key(2), QStringLiteral("BLANK2"));
    EXPECT_EQ(list()->key(0).endsWith(QStringLiteral("ID")), true);
    EXPECT_TRUE(list()->cellBold(0, 0) || list()->row(0).bold);
    // Only the entry linked to a customer gets the information icon.
    EXPECT_FALSE(list()->icon(1).isNull()) << "a linked entry shows the information icon";
    EXPECT_TRUE(list()->icon(0).isNull());
    EXPECT_EQ(rowsOf(list2(), 3), QStringLiteral("Bo|Fun Diver|1 Cy|Fun Diver|1 - "
                                                 "Di|Fun Diver|3 - Al|DM|none"));
    EXPECT_EQ(totals(), QStringLiteral("4 8 0"));

    // Row 2 is the separator between groups 1 and 3; every action below is aimed at it and must
    // leave triplist as it was.
    const auto before = table("triplist");
    selectRow(2);
    pick(combo("cmbGroup"), QStringLiteral("5"));
    pick(combo("cmbRole"), QStringLiteral("Crew"));
    click("cmdDelete");
    clickIcon(list(), 2);
    EXPECT_EQ(table("triplist"), before);
    // No message at all: the delete on a separator does not even ask for confirmation.
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_EQ(ws().find(QStringLiteral("frmCustomers")), nullptr);
}

// The role, tanks and group combos show the selected entry's stored values; only a pick that
// differs from the stored value writes.
TEST_F(RosterWindow, TheEditListsFollowTheSelectedRowAndWriteOnlyWhatIsPicked) {
    const qint64 t = trip({.date = kToday, .entries = 0});
    const qint64 a = entry({.trip = t,
                            .name = QStringLiteral("Al"),
                            .role = QStringLiteral("Student"),
                            .tanks = 15,
                            .group = 2});
    entry({.trip = t,
           .name = QStringLiteral("Bo"),
           .role = QStringLiteral("Wizard"),
           .tanks = 1,
           .group = 2});
    open();
    selectRow(0);
    EXPECT_EQ(combo("cmbRole")->currentText(), QStringLiteral("Student"));
    EXPECT_EQ(combo("cmbTanks")->currentText(), QStringLiteral("15"));
    // Stored tanks of 15 is outside the usual entries, so the combo gains a twelfth entry, against
    // 11 for an entry with 1 tank.
    EXPECT_EQ(combo("cmbTanks")->count(), 12) << "a stored count above 10 is an extra entry";
    EXPECT_EQ(combo("cmbGroup")->currentText(), QStringLiteral("2"));
    const auto before = table("triplist");
    selectRow(1);
    EXPECT_EQ(combo("cmbRole")->currentText(), QStringLiteral("Wizard"));
    EXPECT_EQ(combo("cmbTanks")->count(), 11);
    selectRow(0);
    // Moving between rows fills the combos without emitting activated, so nothing is saved.
    EXPECT_EQ(table("triplist"), before) << "selecting a row writes nothing";

    pick(combo("cmbTanks"), QStringLiteral("15"));
    EXPECT_EQ(table("triplist"), before) << "picking the stored value writes nothing";
    // Choosing "none" stores group 99, as the check that follows reads.
    pick(combo("cmbGroup"), QStringLiteral("none"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT \"group\" FROM triplist WHERE id = ?"), {Db::id(a)}).toInt(),
        99);
    // The entry moved to its new group and stays selected.
    EXPECT_EQ(rowsOf(list(), 4), QStringLiteral("Bo|Wizard|1|2 - Al|Student|15|none"));
    EXPECT_EQ(list()->id(list()->currentRow()), a);
    EXPECT_EQ(combo("cmbGroup")->currentText(), QStringLiteral("none"));
    pick(combo("cmbTanks"), QStringLiteral("4"));
    pick(combo("cmbRole"), QStringLiteral("DM"));
    EXPECT_EQ(rowsOf(list(), 4), QStringLiteral("Bo|Wizard|1|2 - Al|DM|4|none"));
    // The tanks combo drops back to 11 entries once the stored value 4 is one of the usual ones.
    EXPECT_EQ(combo("cmbTanks")->count(), 11);
    // Two people with 1 and 4 tanks give 5 tanks and no mixes.
    EXPECT_EQ(totals(), QStringLiteral("2 5 0"));
}

TEST_F(RosterWindow, TotalsCountPeopleTanksAndMixesAndMixersAreMarkedOnTheEquipmentTab) {
    const qint64 t = trip({.date = kToday, .entries = 0});
    // Three gas mixes stored for one entry on this trip.
    const qint64 mixer = entry({.trip = t, .name = QStringLiteral("Al"), .tanks = 3});
    entry({.trip = t, .name = QStringLiteral("Bo"), .tanks = 1});
    {
        Db db = world.database().open();
        for (int i = 0; i < 3; ++i) {
            SchoolRows(db).gasMix(mixer, t);
        }
    }
    open();
    // Two people, 3 + 1 = 4 tanks, and one mixed gas tank per mix row, giving 3.
    EXPECT_EQ(totals(), QStringLiteral("2 4 3"));
    EXPECT_EQ(list()->text(0, 0), QStringLiteral("Al"));
    // On the equipment tab an entry with mixes is marked by a "(Mix)" suffix; the participants tab
    // shows the bare name.
    EXPECT_EQ(list2()->text(0, 0), QStringLiteral("Al (Mix)"));
    EXPECT_EQ(list2()->text(1, 0), QStringLiteral("Bo"));
    // The fourth equipment column holds the trip id.
    EXPECT_EQ(list2()->text(0, 3), QString::number(t));
}

TEST_F(RosterWindow, ADayForwardWithoutATripMakesOneWithTheSitesShownBefore) {
    const qint64 wreck = site("Wreck", "South", "Gozo");
    const qint64 first =
        trip({.date = kToday, .nodives = 3, .sites = {wreck, reef, wreck, reef}, .entries = 2});
    open();
    EXPECT_EQ(totals(), QStringLiteral("2 0 0"));
    EXPECT_EQ(combo("cmbSite0")->currentText(), QStringLiteral("Wreck"));
    EXPECT_EQ(combo("cmbCountry0")->currentText(), QStringLiteral("Gozo"));
    // No trip exists for 13 December, so moving forward creates one with the default of two dives
    // but the four site slots copied from the trip shown before.
    click("cmdRight");
    EXPECT_EQ(control<QDateEdit>(roster(), "dtDate")->date(), QDate(2026, 12, 13));
    {
        Db db = world.database().open();
        QSqlQuery q =
            db.query(QStringLiteral("SELECT nodives, divesite1, divesite2, divesite3, "
                                    "divesite4, id FROM dives WHERE date = '20261213'"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 2);
        EXPECT_EQ(q.value(1).toLongLong(), wreck);
        EXPECT_EQ(q.value(2).toLongLong(), reef);
        EXPECT_EQ(q.value(3).toLongLong(), wreck);
        EXPECT_EQ(q.value(4).toLongLong(), reef);
        EXPECT_EQ(q.value(5).toLongLong(), shownTrip());
    }
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_EQ(list2()->rowCount(), 0);
    EXPECT_EQ(totals(), QStringLiteral("0 0 0"));
    click("cmdLeft");
    // Going back finds the first trip again rather than making another.
    EXPECT_EQ(shownTrip(), first);
    click("cmdLeft");
    // Another step back reaches 11 December, which has no trip either, so a third trip is made.
    EXPECT_EQ(control<QDateEdit>(roster(), "dtDate")->date(), QDate(2026, 12, 11));
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 3)
        << "an open read elsewhere would keep the roster from writing";
}

// Trips are told apart by date, time and type together, so two types at the same day and time are
// separate trips.
TEST_F(RosterWindow, TwoTypesOnOneDayAndTimeAreTwoTripsWithTheirOwnRosters) {
    const qint64 boat = trip({.date = kToday, .tripType = 1, .entries = 1});
    const qint64 shore = trip({.date = kToday, .tripType = 2, .entries = 3});
    open();
    EXPECT_EQ(shownTrip(), boat);
    pick(combo("cmbTripType"), QStringLiteral("Shore Dive"));
    EXPECT_EQ(shownTrip(), shore);
    EXPECT_EQ(list()->rowCount(), 3);
    // Changing the number of dives writes only the trip shown, not the other type's trip.
    pick(combo("cmbNoDives"), QStringLiteral("4"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT nodives FROM dives WHERE id = ?"), {Db::id(shore)}).toInt(),
        4);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT nodives FROM dives WHERE id = ?"), {Db::id(boat)}).toInt(),
        2);
    // Night at the same date and type has no trip, so a third one is made with an empty roster.
    pick(combo("cmbTime"), QStringLiteral("Night"));
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 3);
    EXPECT_EQ(list()->rowCount(), 0);
}

// Picking a country fills the area and site combos below it, and each pick along the way is
// written to the trip's site slot at once.
TEST_F(RosterWindow, SitesCascadeAndEveryPickIsSaved) {
    const qint64 arch = site("Arch", "West", "Gozo");
    const qint64 cave = site("Cave", "West", "Gozo");
    const qint64 wall = site("Wall", "East", "Gozo");
    const qint64 t = trip({.date = kToday, .sites = {reef, reef, reef, reef}, .entries = 0});
    open();
    auto sites = [&] {
        Db db = world.database().open();
        QSqlQuery q = db.query(QStringLiteral("SELECT divesite1, divesite2, divesite3, divesite4 "
                                              "FROM dives WHERE id = ?"),
                               {Db::id(t)});
        q.next();
        return QList<qint64>{q.value(0).toLongLong(), q.value(1).toLongLong(),
                             q.value(2).toLongLong(), q.value(3).toLongLong()};
    };
    // Two countries exist: the one from SetUp and Gozo.
    EXPECT_EQ(combo("cmbCountry1")->count(), 2);
    pick(combo("cmbCountry1"), QStringLiteral("Gozo"));
    // The first area of Gozo ("East") and its first site.
    EXPECT_EQ(combo("cmbLocation1")->currentText(), QStringLiteral("East"));
    // The cascade landed on the first site of that area, which is stored in the second slot only.
    EXPECT_EQ(sites(), (QList<qint64>{reef, wall, reef, reef}));
    pick(combo("cmbLocation1"), QStringLiteral("West"));
    // West holds two sites, Arch and Cave; the first of them is stored on picking the area.
    EXPECT_EQ(combo("cmbSite1")->count(), 2);
    EXPECT_EQ(sites(), (QList<qint64>{reef, arch, reef, reef}));
    pick(combo("cmbSite1"), QStringLiteral("Cave"));
    EXPECT_EQ(sites(), (QList<qint64>{reef, cave, reef, reef}));
    // Rows beyond the number of dives are hidden but still stored.
    EXPECT_FALSE(control<QWidget>(roster(), "fraDive1")->isHidden());
    EXPECT_TRUE(control<QWidget>(roster(), "fraDive2")->isHidden());
    pick(combo("cmbNoDives"), QStringLiteral("3"));
    EXPECT_FALSE(control<QWidget>(roster(), "fraDive2")->isHidden());
    EXPECT_TRUE(control<QWidget>(roster(), "fraDive3")->isHidden());
}

TEST_F(RosterWindow, TheNumberOfDivesTakesOneToFourOnly) {
    const qint64 t = trip({.date = kToday, .entries = 0});
    open();
    QComboBox* dives = combo("cmbNoDives");
    // Each typed value must leave the box empty or at 1, since only 1 to 4 are accepted.
    for (const char* typed : {"7", "x", "0", "-", "12"}) {
        // Cleared before each try so the characters are not appended to what an earlier try left.
        dives->lineEdit()->clear();
        typeText(dives->lineEdit(), QLatin1String(typed));
        EXPECT_TRUE(dives->currentText().isEmpty() || dives->currentText() == QStringLiteral("1"))
            << typed << " gave " << dives->currentText().toStdString();
    }
    // Only "12" saved anything, its leading digit.
    EXPECT_EQ(scalar(QStringLiteral("SELECT nodives FROM dives WHERE id = ?"), {Db::id(t)}).toInt(),
              1)
        << "only the 1 of \"12\" was taken";
    dives->lineEdit()->clear();
    typeText(dives->lineEdit(), QStringLiteral("3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT nodives FROM dives WHERE id = ?"), {Db::id(t)}).toInt(),
              3);
    // An empty box keeps the stored number when a site is picked.
    dives->lineEdit()->clear();
    // Picking a site saves the trip; with the box empty, the stored count of 3 remains.
    pick(combo("cmbCountry0"), QStringLiteral("Malta"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT nodives FROM dives WHERE id = ?"), {Db::id(t)}).toInt(),
              3);
}

TEST_F(RosterWindow, ATripWhoseSiteIsGoneShowsThatRowEmptyAndIsNotRewritten) {
    const qint64 gone = site("Gone", "North Reef", "Malta");
    // Slots 2 and 3 point at a site about to be deleted and slot 4 holds -1; only two dives are
    // set.
    const qint64 t =
        trip({.date = kToday, .nodives = 2, .sites = {reef, gone, gone, -1}, .entries = 0});
    exec(QStringLiteral("DELETE FROM dive_sites WHERE id = ?"), {Db::id(gone)});
    const auto before = table("dives");
    open();
    EXPECT_EQ(shownTrip(), t);
    EXPECT_EQ(combo("cmbSite0")->currentText(), QStringLiteral("Blue Hole"));
    // A slot whose site is gone leaves its site and country combos with no selection.
    EXPECT_EQ(combo("cmbSite1")->currentIndex(), -1);
    EXPECT_EQ(combo("cmbCountry1")->currentIndex(), -1);
    // Opening and filling the combos leaves the stored trip exactly as it was.
    EXPECT_EQ(table("dives"), before);
    // Picking another row's site writes that row only.
    pick(combo("cmbNoDives"), QStringLiteral("3"));
    // Raising the number of dives leaves the dangling second slot unchanged.
    EXPECT_EQ(scalar(QStringLiteral("SELECT divesite2 FROM dives")).toLongLong(), gone);
    pick(combo("cmbCountry1"), QStringLiteral("Malta"));
    // Picking the country for the second dive writes the first site of that country to slot 2
    // only; slot 3 keeps its dangling value.
    EXPECT_EQ(scalar(QStringLiteral("SELECT divesite2 FROM dives")).toLongLong(), reef);
    EXPECT_EQ(scalar(QStringLiteral("SELECT divesite3 FROM dives")).toLongLong(), gone);
}

TEST_F(RosterWindow, AddPersonNeedsANameKeepsApostrophesAndCountsEmptyTanksAsNone) {
    open();
    QLineEdit* name = box("txtAddName");
    // A name of only spaces counts as empty and gets a warning with nothing stored.
    typeText(name, QStringLiteral("   "));
    click("cmdAdd");
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Please enter a name for the person to add!"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    EXPECT_EQ(count("SELECT count(*) FROM triplist"), 0);
    name->clear();
    // The box stops at 100 characters, so the trailing x's are cut.
    typeText(name, QStringLiteral("Öztürk O'Neil") + QString(100, QLatin1Char('x')));
    EXPECT_EQ(name->text().size(), 100);
    box("txtAddTanks")->clear();
    typeText(box("txtAddTanks"), QStringLiteral("a1234"));
    // The tanks box drops the letter and takes at most three digits, leaving 123.
    EXPECT_EQ(box("txtAddTanks")->text(), QStringLiteral("123"));
    pick(combo("cmbAddRole"), QStringLiteral("Passenger"));
    click("cmdAdd");
    box("txtAddTanks")->clear();
    // A second add with the tanks box empty stores 0 tanks; the name box still holds the same
    // text.
    click("cmdAdd");
    Db db = world.database().open();
    QSqlQuery q =
        db.query(QStringLiteral("SELECT name, tanks, role, \"group\", diver_id, "
                                "staff_id FROM triplist ORDER BY id"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.value(0).toString().startsWith(QStringLiteral("Öztürk O'Neil")));
    EXPECT_EQ(q.value(1).toInt(), 123);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Passenger"));
    // A person added by name has no group (99) and no customer or staff link (-1 for both).
    EXPECT_EQ(q.value(3).toInt(), 99);
    EXPECT_EQ(q.value(4).toInt(), -1);
    EXPECT_EQ(q.value(5).toInt(), -1);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(name->text().size(), 100) << "the name box keeps its text";
    // Two people with 123 and 0 tanks.
    EXPECT_EQ(totals(), QStringLiteral("2 123 0"));
}

TEST_F(RosterWindow, StaffAreListedByPrimaryRoleAndAddedUnderTheirTripRole) {
    qint64 ivo = -1;
    qint64 desk = -1;
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        ivo = rows.staff({.first = QStringLiteral("Ivo"), .last = QStringLiteral("Tran")});
        // A member who is not on staff must not be offered.
        rows.staff(
            {.first = QStringLiteral("Al"), .last = QStringLiteral("Away"), .onStaff = false});
        const qint64 type =
            db.insert(QStringLiteral("INSERT INTO staff_types (type) VALUES ('Desk')"));
        // A staff member of a newly added staff type, to see how a type without a trip role is
        // handled.
        desk = rows.staff(
            {.first = QStringLiteral("Di"), .last = QStringLiteral("Desk"), .type = type});
    }
    open();
    QComboBox* names = combo("cmbStaffName");
    EXPECT_EQ(combo("cmbPrimaryRoleSelect")->currentText(), QStringLiteral("Instructor"));
    // The Instructor list offers only the one member of that role who is on staff.
    ASSERT_EQ(names->count(), 1);
    EXPECT_EQ(names->currentText(), QStringLiteral("Tran, Ivo"));
    pick(combo("cmbPrimaryRoleSelect"), QStringLiteral("Divemaster"));
    // A role without staff shows a placeholder entry; adding with it must store nothing.
    EXPECT_EQ(names->currentText(), QStringLiteral("No staff for this role"));
    click("cmbAddStaff");
    EXPECT_EQ(count("SELECT count(*) FROM triplist"), 0);
    pick(combo("cmbPrimaryRoleSelect"), QStringLiteral("Desk"));
    EXPECT_EQ(names->currentData().toLongLong(), desk);
    click("cmbAddStaff");
    EXPECT_EQ(count("SELECT count(*) FROM triplist"), 0) << "a type without trip role adds nobody";
    pick(combo("cmbPrimaryRoleSelect"), QStringLiteral("Instructor"));
    box("txtAddTanksStaff")->setText(QStringLiteral("1"));
    click("cmbAddStaff");
    EXPECT_EQ(rowsOf(list(), 5),
              QStringLiteral("Ivo Tran|Instructor|1|none|") + QString::number(ivo));
    // A staff entry shows the information icon just as a customer entry does.
    EXPECT_FALSE(list()->icon(0).isNull());
}

// Deleting an entry asks first; once confirmed it removes the entry with the logged dives, gas
// mixes and equipment allocations it owns, and if any step fails, nothing is removed.
TEST_F(RosterWindow, RemovingAskedAndConfirmedTakesTheEntryWithAllItOwnsOrNothing) {
    const qint64 t = trip({.date = kToday, .entries = 0});
    qint64 al = -1;
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        al = rows.entry({.trip = t, .name = QStringLiteral("Al")});
        rows.entry({.trip = t, .name = QStringLiteral("Bo")});
        // The first entry owns a logged dive, a gas mix and an equipment allocation; the second
        // owns nothing.
        rows.logAnotherDive(al, 1);
        rows.gasMix(al, t);
        rows.allocation(al, rows.stockItem(), t);
    }
    open();
    selectRow(0);
    // The next question is answered No, so the delete must stop at the question.
    world.messages.answer(Messages::Answer::No);
    click("cmdDelete");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to delete this participant?"));
    EXPECT_EQ(count("SELECT count(*) FROM triplist"), 2);

    // The trigger makes every delete on triplist fail, so the rows the entry owns must be kept as
    // well.
    exec(
        QStringLiteral("CREATE TRIGGER test_failure BEFORE DELETE ON triplist BEGIN "
                       "SELECT RAISE(ABORT, 'disk full'); END"));
    const auto details = table("triplist_dive_details");
    world.messages.answer(Messages::Answer::Yes);
    click("cmdDelete");
    // The failure is reported as a critical message and the list still shows both entries.
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    EXPECT_EQ(table("triplist_dive_details"), details);
    EXPECT_EQ(count("SELECT count(*) FROM triplist_gasmixes"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM triplist_equipment"), 1);
    EXPECT_EQ(list()->rowCount(), 2);

    exec(QStringLiteral("DROP TRIGGER test_failure"));
    world.messages.answer(Messages::Answer::Yes);
    click("cmdDelete");
    EXPECT_EQ(rowsOf(list(), 1), QStringLiteral("Bo"));
    for (const char* sql :
         {"SELECT count(*) FROM triplist_dive_details", "SELECT count(*) FROM triplist_gasmixes",
          "SELECT count(*) FROM triplist_equipment"}) {
        EXPECT_EQ(count(sql), 0) << sql;
    }
    // Every queued answer was consumed, so each delete click asked exactly once.
    EXPECT_TRUE(world.messages.allAnswersUsed());
}

TEST_F(RosterWindow, ACustomerDroppedOnEitherListIsAddedAndAnythingElseIsNot) {
    qint64 ana = -1;
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        // Sixteen customers first, so the one dropped later gets id 17, which the assert below
        // confirms.
        for (int i = 0; i < 16; ++i) {
            rows.customer({.first = QStringLiteral("Filler")});
        }
        ana = rows.customer({.first = QStringLiteral("Ana"), .last = QStringLiteral("Kim")});
    }
    ASSERT_EQ(ana, 17);
    open();
    // Each payload must be refused: no prefix, no number, an unknown id, trailing text, a bare
    // number, lowercase, and two ids at once.
    for (const char* bad : {"X", "C", "C9999", "C17x", "17", "c17 C18"}) {
        drop(list(), QLatin1String(bad));
        EXPECT_EQ(count("SELECT count(*) FROM triplist"), 0) << bad;
    }
    // The same customer dropped once on each list adds two entries; a repeated customer is not
    // refused.
    drop(list(), QStringLiteral("C17"));
    drop(list2(), QStringLiteral("C17"));
    // Both entries sit on the participants list with the default role and tanks and no group.
    EXPECT_EQ(rowsOf(list(), 4), QStringLiteral("Ana Kim|Student|2|none Ana Kim|Student|2|none"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM triplist WHERE diver_id = 17 AND "
                                    "dive_id = ?"),
                     {Db::id(shownTrip())})
                  .toInt(),
              2);
}

// showTrip on a roster that is not open yet opens it directly on the trip asked for, without first
// creating today's morning trip.
TEST_F(RosterWindow, ShowTripLoadsTheAskedTripOnceAndMakesNoOtherOnTheWay) {
    const qint64 night = trip({.date = QStringLiteral("20250301"),
                               .time = QStringLiteral("Night"),
                               .tripType = 3,
                               .entries = 2});
    // Obtains the roster's hand-off from the workspace before any roster window exists.
    auto* asked = ws().handOff<RosterHandOff>(QStringLiteral("frmTripList"));
    ASSERT_NE(asked, nullptr);
    asked->showTrip(QStringLiteral("20250301"), QStringLiteral("Night"), 3);
    // Only the stored night trip exists, so the path to it made no other trip.
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 1) << "not even today's morning trip";
    EXPECT_EQ(shownTrip(), night);
    EXPECT_TRUE(roster()->isVisible());
    EXPECT_EQ(list()->rowCount(), 2);
    EXPECT_EQ(combo("cmbTripType")->currentText(), QStringLiteral("Training Dive"));
    // On an open roster, a trip not stored yet is the only one made, also of a type added
    // since the roster filled its list.
    exec(QStringLiteral("INSERT INTO trip_types (type, listorder) VALUES ('Wreck Tour', 9)"));
    // The id of the type just added; the roster's type list predates it.
    const qint64 wreckTour = scalar(QStringLiteral("SELECT max(id) FROM trip_types")).toLongLong();
    asked->showTrip(QStringLiteral("20250418"), QStringLiteral("AM"), wreckTour);
    EXPECT_EQ(combo("cmbTripType")->currentText(), QStringLiteral("Wreck Tour"));
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 2);
    // A trip not yet stored is made exactly once, with the asked date, time and type.
    asked->showTrip(QStringLiteral("20250417"), QStringLiteral("PM"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dives WHERE date = '20250417' AND "
                                    "time = 'PM' AND trip_type = 2"))
                  .toInt(),
              1);
}

// The information icon opens the customer record on the entry's customer even when the record is
// already showing another customer.
TEST_F(RosterWindow, TheInformationIconOpensTheCustomerAfreshOverAnOpenRecord) {
    qint64 ana = -1;
    qint64 ben = -1;
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        ana = rows.customer({.first = QStringLiteral("Ana")});
        ben = rows.customer({.first = QStringLiteral("Ben")});
    }
    const qint64 t = trip({.date = kToday, .entries = 0});
    entry({.trip = t, .name = QStringLiteral("Ben Kim"), .group = 1, .customer = ben});
    // The second entry's customer id matches no stored customer.
    entry({.trip = t, .name = QStringLiteral("Gone"), .group = 2, .customer = 999});
    auto* record = ws().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
    ASSERT_NE(record, nullptr);
    // The record starts on another customer, so the icon must replace what it shows.
    record->showCustomer(ana);
    open();
    clickIcon(list(), 0);
    EXPECT_EQ(record->customerId(), ben);
    // The customer window also becomes the active subwindow.
    EXPECT_EQ(ws().area().activeSubWindow()->widget()->objectName(),
              QStringLiteral("frmCustomers"));
    record->showCustomer(ana);
    // A customer no longer stored opens nothing.
    clickIcon(list(), 2);
    EXPECT_EQ(record->customerId(), ana);
    // The equipment tab's icon opens the record too.
    clickIcon(list2(), 0);
    EXPECT_EQ(record->customerId(), ben);
}

TEST_F(RosterWindow, TheInformationIconOfStaffOpensTheStaffWindowOnThatMember) {
    qint64 ivo = -1;
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        // A first staff member, so the staff window must move away from whatever it would show
        // first.
        rows.staff({.first = QStringLiteral("Al"), .last = QStringLiteral("Abe")});
        ivo =
            rows.staff({.first = QStringLiteral("Ivo"), .last = QStringLiteral("Tran"), .type = 2});
    }
    const qint64 t = trip({.date = kToday, .entries = 0});
    entry({.trip = t, .name = QStringLiteral("Ivo Tran"), .staffMember = ivo});
    open();
    // The icon of a staff entry opens the staff window rather than the customer record.
    clickIcon(list(), 0);
    QWidget* staff = ws().find(QStringLiteral("frmStaff"));
    ASSERT_NE(staff, nullptr);
    ASSERT_NE(staff, nullptr);
    // The staff window selects the member and shows the primary role of that member's type.
    EXPECT_EQ(control<QComboBox>(staff, "cmbName")->currentData().toLongLong(), ivo);
    EXPECT_EQ(control<QComboBox>(staff, "cmbPrimaryRoleSelect")->currentText(),
              QStringLiteral("Divemaster"));
}

// Unreadable option settings fall back to defaults on opening, except an unknown role, which is
// kept; saving writes what the Options tab shows.
TEST_F(RosterWindow, OptionsReadAsDefaultsWhenNotValidAndSaveAsShown) {
    world.settings().setDefaultTanks(QStringLiteral("lots"));
    world.settings().setDefaultType(QStringLiteral("Astronaut"));
    world.settings().setPrintColour(QStringLiteral("Maybe"));
    open();
    // A tank count that is not a number reads as the default 2, and the two add boxes take the
    // same value.
    EXPECT_EQ(box("txtDefaultTanks")->text(), QStringLiteral("2"));
    EXPECT_EQ(box("txtAddTanks")->text(), QStringLiteral("2"));
    EXPECT_EQ(box("txtAddTanksStaff")->text(), QStringLiteral("2"));
    // An unknown role is kept as an extra entry, so that saving keeps it.
    EXPECT_EQ(combo("cmbDefaultType")->currentText(), QStringLiteral("Astronaut"));
    // Six roles plus the kept unknown one.
    EXPECT_EQ(combo("cmbDefaultType")->count(), 7);
    EXPECT_EQ(handOff()->defaultRole(), QStringLiteral("Astronaut"));
    // A print colour other than Yes or No shows as Yes.
    EXPECT_EQ(combo("cmbPrintColour")->currentText(), QStringLiteral("Yes"));
    box("txtDefaultTanks")->setText(QStringLiteral("4"));
    // The hand-off reads the box as it is now, without a save.
    EXPECT_EQ(handOff()->defaultTanks(), 4.0);
    pick(combo("cmbDefaultType"), QStringLiteral("DM"));
    pick(combo("cmbPrintColour"), QStringLiteral("No"));
    click("cmdSave");
    EXPECT_EQ(world.settings().defaultTanks(), QStringLiteral("4"));
    EXPECT_EQ(world.settings().defaultType(), QStringLiteral("DM"));
    EXPECT_EQ(world.settings().printColour(), QStringLiteral("No"));
}

// Reloading the trip types keeps the shown type as long as its row exists, even under a new name;
// once it is gone, the first type in list order is shown with that type's trip.
TEST_F(RosterWindow, TripTypesReloadKeepingTheShownTypeWhileItExists) {
    open();
    // Picking Night Dive moves the roster to the trip of that type, which is made if it is
    // missing.
    pick(combo("cmbTripType"), QStringLiteral("Night Dive"));
    const qint64 nightTrip = shownTrip();
    exec(QStringLiteral("UPDATE trip_types SET type = 'Moon Dive' WHERE type = 'Night Dive'"));
    // listorder 0 puts the new type first in the combo.
    exec(QStringLiteral("INSERT INTO trip_types (type, listorder) VALUES ('Wreck Tour', 0)"));
    auto* view = dynamic_cast<TripViewHandOff*>(roster());
    view->reloadTripTypes();
    EXPECT_EQ(combo("cmbTripType")->currentText(), QStringLiteral("Moon Dive"));
    EXPECT_EQ(combo("cmbTripType")->itemText(0), QStringLiteral("Wreck Tour"));
    // The rename kept the type's id, so the same trip is still shown.
    EXPECT_EQ(shownTrip(), nightTrip);
    exec(QStringLiteral("DELETE FROM trip_types WHERE type = 'Moon Dive'"));
    view->reloadTripTypes();
    // With the shown type deleted, the combo falls back to the first entry and the roster moves to
    // another trip.
    EXPECT_EQ(combo("cmbTripType")->currentText(), QStringLiteral("Wreck Tour"));
    EXPECT_NE(shownTrip(), nightTrip);
    // A site change elsewhere: the trip is read again.
    const qint64 arch = site("Arch", "West", "Gozo");
    exec(QStringLiteral("UPDATE dives SET divesite1 = ? WHERE id = ?"),
         {Db::id(arch), Db::id(shownTrip())});
    // reloadTrip rereads the shown trip's row, so the site written elsewhere appears in the first
    // slot.
    view->reloadTrip();
    EXPECT_EQ(combo("cmbSite0")->currentText(), QStringLiteral("Arch"));
}

// ---- The buttons of other windows that open the roster on a trip ----------------------------

class RosterLinks : public RosterWindow {
protected:
    // The roster factory is replaced by one that makes a StandInRoster, which records each trip it
    // is asked to show instead of opening a real roster.
    void SetUp() override {
        RosterWindow::SetUp();
        ws().registerWindow(QStringLiteral("frmTripList"),
                            [](Workspace&) -> QWidget* { return new StandInRoster; });
    }
};

TEST_F(RosterLinks, TheCustomerAndStaffLogsShowTheSelectedDivesTrip) {
    qint64 ana = -1;
    qint64 ivo = -1;
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        ana = rows.customer();
        ivo = rows.staff();
        // One logged dive for the customer and one for the staff member, each on its own date,
        // time and type.
        rows.loggedDive({.date = QStringLiteral("20260305"),
                         .time = QStringLiteral("PM"),
                         .tripType = 4,
                         .customer = ana});
        rows.loggedDive({.date = QStringLiteral("20250101"),
                         .time = QStringLiteral("Night"),
                         .tripType = 2,
                         .staffMember = ivo});
    }
    ws().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))->showCustomer(ana);
    QWidget* customer = ws().find(QStringLiteral("frmCustomers"));
    auto* button = control<QPushButton>(customer, "cmdShowRoster");
    EXPECT_TRUE(button->isEnabled());
    // The log link lives as soon as dive logging is part of the program.
    EXPECT_EQ(control<QPushButton>(customer, "cmdShowLog")->isEnabled(),
              ws().hasFactory(QStringLiteral("frmDiveLogging")));
    // The log printout lives with a log to print.
    EXPECT_TRUE(control<QPushButton>(customer, "cmdPrintLog")->isEnabled());
    button->click();
    auto* stand = dynamic_cast<StandInRoster*>(roster());
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->shown, QStringList{QStringLiteral("20260305|PM|4")});

    ws().handOff<StaffHandOff>(QStringLiteral("frmStaff"))->showStaffMember(ivo);
    QWidget* staff = ws().find(QStringLiteral("frmStaff"));
    ASSERT_NE(staff, nullptr);
    // The staff window reads the log when its tab is shown.
    auto* staffTabs = control<QTabWidget>(staff, "TabStrip1");
    // The log tab is the staff window's last tab, and the log is read only when it is shown.
    staffTabs->setCurrentIndex(staffTabs->count() - 1);
    ASSERT_EQ(control<ReportList>(staff, "lstLog")->rowCount(), 1);
    EXPECT_EQ(control<ReportList>(staff, "lstLog")->currentRow(), 0);
    EXPECT_TRUE(control<QPushButton>(staff, "cmdShowRoster")->isEnabled());
    control<QPushButton>(staff, "cmdShowRoster")->click();
    EXPECT_EQ(stand->shown.last(), QStringLiteral("20250101|Night|2"));
}

}  // namespace

namespace {

// Another desk (a connection of its own to the same school) writes to the trip and its roster
// while they are shown here; every pick is saved at once.
TEST_F(RosterWindow, APickOverAnotherDesksChangeIsNamedAndTheStoredValueShown) {
    const qint64 arch = site("Arch", "West", "Gozo");
    const qint64 cave = site("Cave", "West", "Gozo");
    const qint64 t = trip({.date = kToday, .sites = {reef, reef, reef, reef}, .entries = 0});
    const qint64 al = entry({.trip = t, .name = QStringLiteral("Al"),
                             .role = QStringLiteral("Student"), .group = 1});
    const qint64 bo = entry({.trip = t, .name = QStringLiteral("Bo"),
                             .role = QStringLiteral("Student"), .group = 1});
    open();
    selectRow(0);
    ASSERT_EQ(list()->currentId(), al);
    // A second Database on the same file is a separate connection, so its writes reach the roster
    // only when the roster reads again.
    Database desk(world.database().path());
    // Runs one statement on the other desk's connection and closes it, as a write at another desk
    // would.
    const auto elsewhere = [&desk](const QString& sql, const QVariantList& values) {
        Db other = desk.open();
        other.exec(sql, values);
    };
    const auto stored = [this](const char* sql, qint64 id) {
        return scalar(QLatin1String(sql), {Db::id(id)}).toString();
    };

    // The role changes elsewhere after the roster has read it as Student.
    elsewhere(QStringLiteral("UPDATE triplist SET role = 'DM' WHERE id = ?"), {Db::id(al)});
    // Clearing first means any message seen below comes from this pick.
    world.messages.clear();
    // The pick is refused because the stored role no longer matches what the roster read; the
    // message names the field and the stored value.
    pick(combo("cmbRole"), QStringLiteral("Crew"));
    ASSERT_FALSE(world.messages.shown().empty());
    QString said = world.messages.last()->text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("This participant was changed at another desk "
                                               "since you opened it: Role. Your changes were "
                                               "not saved.")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Role: DM"))) << said.toStdString();
    EXPECT_EQ(stored("SELECT role FROM triplist WHERE id = ?", al), QStringLiteral("DM"));
    EXPECT_EQ(list()->currentId(), al);
    EXPECT_EQ(combo("cmbRole")->currentText(), QStringLiteral("DM")) << "the stored role is shown";
    // Picked again on purpose.
    pick(combo("cmbRole"), QStringLiteral("Crew"));
    EXPECT_EQ(stored("SELECT role FROM triplist WHERE id = ?", al), QStringLiteral("Crew"));
    EXPECT_EQ(stored("SELECT role FROM triplist WHERE id = ?", bo), QStringLiteral("Student"));

    // A site changed at both desks: the other desk's is named and shown.
    elsewhere(QStringLiteral("UPDATE dives SET divesite2 = ? WHERE id = ?"),
              {Db::id(cave), Db::id(t)});
    world.messages.clear();
    pick(combo("cmbCountry1"), QStringLiteral("Gozo"));
    ASSERT_FALSE(world.messages.shown().empty());
    said = world.messages.last()->text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("This trip was changed at another desk since you "
                                               "opened it: Dive 2 Site.")))
        << said.toStdString();
    // The message names the changed slot with the other desk's site, and that site stays stored
    // and shown.
    EXPECT_TRUE(said.contains(QStringLiteral("Dive 2 Site: Cave"))) << said.toStdString();
    EXPECT_EQ(stored("SELECT divesite2 FROM dives WHERE id = ?", t).toLongLong(), cave);
    EXPECT_EQ(combo("cmbSite1")->currentText(), QStringLiteral("Cave"));
    // Picked again after the conflict was shown, the site is written.
    pick(combo("cmbSite1"), QStringLiteral("Arch"));
    EXPECT_EQ(stored("SELECT divesite2 FROM dives WHERE id = ?", t).toLongLong(), arch);

    // Deleted at the other desk: said, and never made again.
    elsewhere(QStringLiteral("DELETE FROM dives WHERE id = ?"), {Db::id(t)});
    world.messages.clear();
    pick(combo("cmbNoDives"), QStringLiteral("3"));
    ASSERT_FALSE(world.messages.shown().empty());
    // The pick reports the deletion and saves nothing.
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("This trip no longer exists: it was deleted at another desk. Your "
                             "changes were not saved."));
    // The roster does not make the deleted trip again.
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 0);
}

}  // namespace
