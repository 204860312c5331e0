/*
 * Drives the trip types window through its workspace the way a user would, clicking buttons and
 * list rows, and checks each result against both the list on screen and the trip_types and dives
 * tables. The fixture seeds its own types and trips and registers fake roster and dive log windows
 * so their reload counts can be read. Small helpers turn the listed names, the stored rows and the
 * move buttons' states into short strings that the tests compare whole. Confirmation answers are
 * set on world.messages before the click that asks, and the last message shown is checked after
 * it. A final test reaches the window from the main window's navigation bar and action.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "shell/MainWindow.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "support/TripViewFakes.h"
#include "support/Typing.h"
#include "widgets/NavigationBar.h"
#include "widgets/ReportList.h"

namespace {

class TripTypeWindows : public ::testing::Test {
protected:
    // Registers fakes under the roster and dive logging window names, so when they are shown
    // through the workspace the tests get objects that count their reloads instead of real
    // windows.
    void SetUp() override {
        world.area().show();
        ws().registerWindow(QStringLiteral("frmTripList"),
                            [](Workspace&) -> QWidget* { return new StandInRoster; });
        ws().registerWindow(QStringLiteral("frmDiveLogging"),
                            [](Workspace&) -> QWidget* { return new StandInDiveLog; });
    }
    Workspace& ws() { return world.workspace(); }
    // Starts from the types given, in that order, instead of the file's own.
    void typesAre(std::initializer_list<const char*> names) {
        Db db = world.database().open();
        // Clears the types the database starts with, so only the names passed are listed.
        db.exec(QStringLiteral("DELETE FROM trip_types"));
        qint64 order = 1;
        for (const char* name : names) {
            // listorder counts up from 1 in the order given, and ids[i] is the i-th name's row id;
            // ids is never cleared, so a second call in one test would shift these indexes.
            ids << SchoolRows(db).tripType(QString::fromUtf8(name), order++);
        }
    }
    // date is yyyymmdd text and entries is the number of people on the trip, which decides whether
    // the window lists the trip and whether its type may be deleted.
    qint64 trip(qint64 type, const char* date, int entries, const char* time = "AM") {
        Db db = world.database().open();
        return SchoolRows(db).trip({.date = QLatin1String(date),
                                    .time = QLatin1String(time),
                                    .tripType = type,
                                    .entries = entries});
    }
    // Returns the first value of sql as an int, read through its own connection.
    int count(const char* sql) {
        Db db = world.database().open();
        return db.scalar(QLatin1String(sql)).toInt();
    }
    // open goes through the workspace's show, while window only looks the window up and gives null
    // once it has been closed and deleted.
    QWidget* open() { return ws().show(QStringLiteral("frmTripTypes")); }
    QWidget* window() { return ws().find(QStringLiteral("frmTripTypes")); }
    ReportList* types() { return control<ReportList>(window(), "lstTripTypes"); }
    ReportList* trips() { return control<ReportList>(window(), "lstDives"); }
    QPushButton* button(const char* name) { return control<QPushButton>(window(), name); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Listed names joined by single spaces, for example "A C B"; names holding spaces make this
    // ambiguous, so tests compare the whole string.
    QString listed() {
        QStringList names;
        for (int i = 0; i < types()->rowCount(); ++i) {
            names << types()->text(i, 0);
        }
        return names.join(QLatin1Char(' '));
    }
    // Each stored type as name:listorder, sorted by listorder then id, so "A:1 C:3" reveals a gap
    // left by a deletion that the screen order hides.
    QString stored() {
        Db db = world.database().open();
        QStringList names;
        QSqlQuery q = db.query(
            QStringLiteral("SELECT type, listorder FROM trip_types ORDER BY listorder, id"));
        while (q.next()) {
            names << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
        }
        return names.join(QLatin1Char(' '));
    }
    QString selected() {
        // "-" when no row is current, otherwise the current row's name.
        const int row = types()->currentRow();
        return row < 0 ? QStringLiteral("-") : types()->text(row, 0);
    }
    // Clicks the centre of the row's cell on the viewport, so the selection changes through the
    // mouse path a user takes and the move buttons are updated as a result.
    void select(int row) {
        QTest::mouseClick(types()->viewport(), Qt::LeftButton, {},
                          types()->visualRect(types()->model()->index(row, 0)).center());
    }
    // "up down": which move buttons are enabled.
    QString moves() {
        // A disabled button shows as "-": the first row gives "- down" and the last "up -".
        return QString::fromLatin1(button("cmdMoveUp")->isEnabled() ? "up" : "-") +
               QLatin1Char(' ') +
               QString::fromLatin1(button("cmdMoveDown")->isEnabled() ? "down" : "-");
    }
    // Only visible top-level widgets count, so a hidden or closed dialog gives null; a visible
    // widget of that name that is not a QDialog also gives null through qobject_cast.
    static QDialog* dialog(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible()) {
                return qobject_cast<QDialog*>(w);
            }
        }
        return nullptr;
    }
    // Types a name into the add dialog and presses "Add Trip type".
    QDialog* addType(const QString& name) {
        // A refused name leaves the dialog open, so an open one is reused and the window's add
        // button is clicked only when none is showing.
        QDialog* add = dialog("frmAddTripType");
        if (!add) {
            click("cmdAdd");
            add = dialog("frmAddTripType");
        }
        auto* box = control<QLineEdit>(add, "txtTripType");
        // Removes what a refused attempt left in the box before the next name is typed.
        box->clear();
        typeText(box, name);
        QTest::mouseClick(control<QPushButton>(add, "cmdAdd"), Qt::LeftButton);
        return add;
    }
    // Opening the roster puts it in front, so the trip types window is activated again afterwards;
    // the result is null if the workspace gave anything other than the fake.
    StandInRoster* openRoster() {
        auto* roster = dynamic_cast<StandInRoster*>(ws().show(QStringLiteral("frmTripList")));
        ws().activate(window());
        return roster;
    }
    // Each test gets its own world: database, workspace and recorded messages.
    TestWorld world;
    QList<qint64> ids;
};

TEST_F(TripTypeWindows, EveryNamedControlIsThereWithItsCaption) {
    open();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral(" Trip Types"));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(window()->minimumSize(), window()->maximumSize());
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"cmdMoveUp", "\u25B2"},
        {"cmdMoveDown", "\u25BC"},
        {"cmdDelete", "Delete Trip Type"},
        {"cmdAdd", "Add New Trip Type"},
        {"cmdShowLog", "Show Selected Trip's Log"},
        {"cmdClose", "Close"},
    };
    for (const auto& b : buttons) {
        // Streaming the name makes a failure say which button had the wrong caption.
        EXPECT_EQ(button(b.name)->text(), QString::fromUtf8(b.caption)) << b.name;
    }
    QStringList labels;
    for (const QLabel* l : window()->findChildren<QLabel*>()) {
        labels << l->text();
    }
    for (const char* text : {"Trip Types:", "Move selected up:", "Move selected down:",
                             "Trips Logged for this trip type:"}) {
        EXPECT_TRUE(labels.contains(QLatin1String(text))) << text;
    }
    EXPECT_EQ(types()->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Trip Type"));
    QStringList headings;
    for (int c = 0; c < trips()->model()->columnCount(); ++c) {
        headings << trips()->model()->headerData(c, Qt::Horizontal).toString();
    }
    // The last column is headed id but its cells stay empty; the trip's id is kept as the row key.
    EXPECT_EQ(headings, (QStringList{"Date", "Time", "No of People", "id"}));

    click("cmdAdd");
    QDialog* add = dialog("frmAddTripType");
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isModal());
    EXPECT_EQ(add->windowTitle(), QStringLiteral(" Add New Trip Type"));
    EXPECT_EQ(control<QLineEdit>(add, "txtTripType")->maxLength(), 100);
    EXPECT_EQ(control<QPushButton>(add, "cmdAdd")->text(), QStringLiteral("Add Trip type"));
    EXPECT_EQ(control<QPushButton>(add, "cmdCancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(add->findChild<QLabel*>()->text(), QStringLiteral("New Trip Type Name:"));
    QTest::mouseClick(control<QPushButton>(add, "cmdCancel"), Qt::LeftButton);
    EXPECT_EQ(dialog("frmAddTripType"), nullptr);
    // The database starts with five types, and cancelling added none.
    EXPECT_EQ(count("SELECT count(*) FROM trip_types"), 5);
}

TEST_F(TripTypeWindows, ATypesTripsAreThoseWithPeopleAndAClickShowsAnothersTrips) {
    typesAre({"Boat Dive", "Shore Dive"});
    const qint64 boat = trip(ids[0], "20250301", 3);
    // Nobody is on this trip, so Boat Dive's list leaves it out.
    trip(ids[0], "20260101", 0);
    const qint64 night = trip(ids[0], "20251224", 1, "Night");
    trip(ids[1], "20251225", 2);
    open();
    EXPECT_EQ(listed(), QStringLiteral("Boat Dive Shore Dive"));
    // A row's key is its row id followed by "ID".
    EXPECT_EQ(types()->key(0), QString::number(ids[0]) + QStringLiteral("ID"));
    // Opening selects the first type and fills the trips list for it.
    EXPECT_EQ(selected(), QStringLiteral("Boat Dive"));
    ASSERT_EQ(trips()->rowCount(), 2);
    // Trips are listed newest date first: 24/12/2025 comes before 01/03/2025.
    EXPECT_EQ(trips()->key(0), QString::number(night) + QStringLiteral("ID"));
    // Dates stored as yyyymmdd show as dd/mm/yyyy, and the id column shows no text.
    EXPECT_EQ(trips()->row(0).texts, (QStringList{"24/12/2025", "Night", "1", ""}));
    EXPECT_EQ(trips()->row(1).texts, (QStringList{"01/03/2025", "AM", "3", ""}));
    EXPECT_EQ(trips()->id(1), boat);
    select(1);
    EXPECT_EQ(selected(), QStringLiteral("Shore Dive"));
    EXPECT_EQ(trips()->rowCount(), 1);
    EXPECT_EQ(trips()->text(0, 0), QStringLiteral("25/12/2025"));
    // Shore Dive is the last row, so only up is enabled.
    EXPECT_EQ(moves(), QStringLiteral("up -"));
}

TEST_F(TripTypeWindows, MovingCUpGivesACBWithCStillSelected) {
    typesAre({"A", "B", "C"});
    open();
    auto* roster = openRoster();
    // Right after opening, A in the first row is selected.
    EXPECT_EQ(moves(), QStringLiteral("- down"));
    select(2);
    EXPECT_EQ(moves(), QStringLiteral("up -"));
    // Moving up swaps the stored listorder of C and B: 3 and 2 become 2 and 3.
    click("cmdMoveUp");
    EXPECT_EQ(listed(), QStringLiteral("A C B"));
    EXPECT_EQ(stored(), QStringLiteral("A:1 C:2 B:3"));
    EXPECT_EQ(selected(), QStringLiteral("C"));
    EXPECT_EQ(moves(), QStringLiteral("up down"));
    // The change of order made the roster reload its types once.
    EXPECT_EQ(roster->typeReloads, 1);
    select(0);
    EXPECT_EQ(moves(), QStringLiteral("- down"));
    select(2);
    EXPECT_EQ(selected(), QStringLiteral("B"));
    EXPECT_EQ(moves(), QStringLiteral("up -"));
    // B is now last, so down is disabled: the click moves nothing and reloads nothing.
    click("cmdMoveDown");
    EXPECT_EQ(listed(), QStringLiteral("A C B"));
    EXPECT_EQ(roster->typeReloads, 1);
    // Reordering types did not reload the roster's trips.
    EXPECT_EQ(roster->tripReloads, 0);
}

TEST_F(TripTypeWindows, AfterBIsDeletedCStillMovesAndItsButtonsFollowItsPlace) {
    // Stored A (1), C (3) once B (2) is gone. Moving by stored numbers would leave "up" doing
    // nothing and "down" enabled for C; moving by place, C goes up and "down" is off for the
    // last row.
    typesAre({"A", "B", "C"});
    open();
    select(1);
    // Yes is set before the click, as deleting asks for confirmation.
    world.messages.answer(Messages::Answer::Yes);
    click("cmdDelete");
    EXPECT_EQ(listed(), QStringLiteral("A C"));
    EXPECT_EQ(stored(), QStringLiteral("A:1 C:3"));
    // After row 1 is deleted the selection stays on row 1, which is now C.
    EXPECT_EQ(selected(), QStringLiteral("C"));
    EXPECT_EQ(moves(), QStringLiteral("up -"));
    click("cmdMoveUp");
    EXPECT_EQ(listed(), QStringLiteral("C A"));
    // Moving renumbers the rows by place, C to 1 and A to 2, which closes the gap.
    EXPECT_EQ(stored(), QStringLiteral("C:1 A:2"));
    EXPECT_EQ(moves(), QStringLiteral("- down"));
}

TEST_F(TripTypeWindows, ATypeWithPeopleOrTheLastTypeIsNotDeleted) {
    typesAre({"A", "B", "C"});
    trip(ids[0], "20260101", 2);
    trip(ids[1], "20260102", 0);
    trip(ids[1], "20260103", 0);
    open();
    auto* roster = openRoster();
    // The dive log fake is opened too, to check that a deletion reloads its types as well.
    auto* log = dynamic_cast<StandInDiveLog*>(ws().show(QStringLiteral("frmDiveLogging")));
    ws().activate(window());

    // A, selected on opening, has a trip with two people, so its deletion is refused with a
    // warning.
    click("cmdDelete");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("You cannot delete this trip type as it already has dives associated "
                             "with it"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    EXPECT_EQ(count("SELECT count(*) FROM trip_types"), 3);

    // B's trips have nobody on them: they go with it.
    select(1);
    EXPECT_EQ(trips()->rowCount(), 0);
    // Answering No keeps all three types.
    world.messages.answer(Messages::Answer::No);
    click("cmdDelete");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to delete this trip type?"));
    EXPECT_EQ(count("SELECT count(*) FROM trip_types"), 3);
    world.messages.answer(Messages::Answer::Yes);
    click("cmdDelete");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Selected trip type has been deleted"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::None);
    // B's two empty trips went with it; only A's trip is left in dives.
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 1);
    EXPECT_EQ(listed(), QStringLiteral("A C"));
    EXPECT_EQ(roster->typeReloads, 1);
    EXPECT_EQ(log->typeReloads, 1);

    // A trip given people after the window listed the type is seen before deleting.
    const qint64 late = trip(ids[2], "20260104", 1);
    select(1);
    click("cmdDelete");
    EXPECT_EQ(trips()->rowCount(), 1);
    EXPECT_EQ(trips()->id(0), late);
    EXPECT_EQ(count("SELECT count(*) FROM trip_types"), 2);

    {
        // Removes every roster entry and type A directly in the database, leaving C alone; the
        // window is reopened so it lists only C.
        Db db = world.database().open();
        db.exec(QStringLiteral("DELETE FROM triplist"));
        db.exec(QStringLiteral("DELETE FROM trip_types WHERE type = 'A'"));
    }
    ws().close(QStringLiteral("frmTripTypes"));
    open();
    // Clearing first shows the refusal is the only message: no confirmation is asked for the last
    // type.
    world.messages.clear();
    click("cmdDelete");
    EXPECT_EQ(world.messages.texts(),
              QStringList{"You must have at least 1 trip type at any one time"});
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    EXPECT_EQ(count("SELECT count(*) FROM trip_types"), 1);
}

TEST_F(TripTypeWindows, ADeletionThatFailsMidwayChangesNothing) {
    typesAre({"A", "B"});
    trip(ids[1], "20260102", 0);
    {
        Db db = world.database().open();
        // The trigger makes every delete from trip_types fail.
        db.exec(
            QStringLiteral("CREATE TRIGGER no_deleting BEFORE DELETE ON trip_types BEGIN "
                           "SELECT RAISE(ABORT, 'refused by test'); END"));
    }
    open();
    auto* roster = openRoster();
    select(1);
    world.messages.answer(Messages::Answer::Yes);
    click("cmdDelete");
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    // Only the start of the text is fixed, hence startsWith.
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The trip type could not be deleted; nothing was changed.")));
    // B's empty trip is still there: the trips and the type were removed or kept together.
    EXPECT_EQ(count("SELECT count(*) FROM dives"), 1);
    EXPECT_EQ(stored(), QStringLiteral("A:1 B:2"));
    EXPECT_EQ(listed(), QStringLiteral("A B"));
    // Nothing changed, so the roster was not told to reload.
    EXPECT_EQ(roster->typeReloads, 0);
}

TEST_F(TripTypeWindows, TheAddDialogRefusesShortAndTakenNamesAndAppendsANewOne) {
    typesAre({"Boat Dive", "Öztürk Tours"});
    open();
    auto* roster = openRoster();
    const struct {
        const char* typed;
        const char* message;
        const char* shown;  // the box afterwards
    } refused[] = {
        {"ab", "Please enter a trip type name that is at least 3 characters long", "ab"},
        {"  x  ", "Please enter a trip type name that is at least 3 characters long", "  x  "},
        {"boat dive", "There is already a triplist with this name, please enter a new name",
         "boat dive"},
        {" ÖZTÜRK TOURS ", "There is already a triplist with this name, please enter a new name",
         "ÖZTÜRK TOURS"},
    };
    // Each refused name must leave the same dialog open, with one warning as the only message.
    for (const auto& r : refused) {
        world.messages.clear();
        QDialog* add = addType(QString::fromUtf8(r.typed));
        ASSERT_NE(world.messages.last(), nullptr) << r.typed;
        EXPECT_EQ(world.messages.texts(), QStringList{QString::fromUtf8(r.message)}) << r.typed;
        EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
        EXPECT_EQ(dialog("frmAddTripType"), add) << r.typed;
        // The box keeps a too-short name as typed but shows a taken name trimmed, so " ÖZTÜRK
        // TOURS " becomes "ÖZTÜRK TOURS".
        EXPECT_EQ(control<QLineEdit>(add, "txtTripType")->text(), QString::fromUtf8(r.shown));
    }
    // Names are trimmed before the length check ("  x  " is refused) and compared without case,
    // letters outside ASCII included.
    EXPECT_EQ(listed(), QStringLiteral("Boat Dive Öztürk Tours"));
    EXPECT_EQ(roster->typeReloads, 0);

    world.messages.clear();
    // The apostrophe is stored as a backtick and the type is appended with the next listorder, 3.
    addType(QStringLiteral("Captain's Charter"));
    EXPECT_EQ(world.messages.texts(), QStringList{"New trip type added successfully"});
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    EXPECT_EQ(dialog("frmAddTripType"), nullptr);
    EXPECT_EQ(stored(), QStringLiteral("Boat Dive:1 Öztürk Tours:2 Captain`s Charter:3"));
    EXPECT_EQ(listed(), QStringLiteral("Boat Dive Öztürk Tours Captain`s Charter"));
    // Adding leaves the selection on the first row.
    EXPECT_EQ(selected(), QStringLiteral("Boat Dive"));
    // The successful add reloaded the roster's types once; the refusals did not.
    EXPECT_EQ(roster->typeReloads, 1);

    // The apostrophe was replaced before the check: the same name again is taken.
    world.messages.clear();
    QDialog* again = addType(QStringLiteral("captain's charter"));
    EXPECT_EQ(world.messages.texts(),
              QStringList{"There is already a triplist with this name, please enter a new name"});
    // The box shows the name after the apostrophe was replaced.
    EXPECT_EQ(control<QLineEdit>(again, "txtTripType")->text(),
              QStringLiteral("captain`s charter"));
    QTest::mouseClick(control<QPushButton>(again, "cmdCancel"), Qt::LeftButton);
}

TEST_F(TripTypeWindows, ShowSelectedTripsLogOpensTheRosterOnThatTrip) {
    typesAre({"Boat Dive", "Shore Dive"});
    trip(ids[1], "20251224", 2, "Night");
    open();
    // The button is enabled only when the workspace has a roster factory, which SetUp registered.
    EXPECT_EQ(button("cmdShowLog")->isEnabled(), ws().hasFactory(QStringLiteral("frmTripList")));
    select(1);
    click("cmdShowLog");
    auto* roster = dynamic_cast<StandInRoster*>(ws().find(QStringLiteral("frmTripList")));
    ASSERT_NE(roster, nullptr);
    // The roster is asked to show the trip as date|time|type id.
    EXPECT_EQ(roster->shown,
              QStringList{QStringLiteral("20251224|Night|") + QString::number(ids[1])});
    // Nothing listed: nothing opened.
    ws().activate(window());
    select(0);
    click("cmdShowLog");
    EXPECT_EQ(roster->shown.size(), 1);
}

TEST_F(TripTypeWindows, ClosingTheWindowTakesItsOpenAddDialogWithIt) {
    open();
    click("cmdAdd");
    ASSERT_NE(dialog("frmAddTripType"), nullptr);
    ws().close(QStringLiteral("frmTripTypes"));
    // Closing deletes the window later; processing deferred deletes now lets the checks see the
    // window and its dialog gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(dialog("frmAddTripType"), nullptr);
    // The dialog closing with the window added no type.
    EXPECT_EQ(count("SELECT count(*) FROM trip_types"), 5);
}

TEST(TripTypesFromTheMainWindow, TheEntryIsEnabledAndOpensTheWindow) {
    TestWorld world;
    // A real main window over a fresh test world, with no fakes registered.
    MainWindow main(world.services, world.settings(), world.folder(), TestWorld::entries());
    main.fillNavigationBar();
    EXPECT_TRUE(main.action(QStringLiteral("TripTypes"))->isEnabled());
    EXPECT_TRUE(main.navigationBar()->isItemEnabled(QStringLiteral("TripTypes")));
    // Clicking the navigation entry opens the window listing the five starting types.
    main.navigationBar()->click(QStringLiteral("TripTypes"));
    QWidget* w = main.workspace().find(QStringLiteral("frmTripTypes"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(control<ReportList>(w, "lstTripTypes")->rowCount(), 5);
    // Triggering the action while the window is open does not add a second sub-window.
    main.action(QStringLiteral("TripTypes"))->trigger();
    EXPECT_EQ(main.workspace().area().subWindowList().size(), 1);
}

}  // namespace
