/*
 * Drives the dive logging window through its named controls in a test world whose school database
 * is seeded for each test, and checks both what the window shows and what reaches the database. A
 * fixture opens the window through the workspace and finds its controls by object name. It types
 * into boxes key by key, picks combo entries by setting the index and emitting activated, and
 * reads tables back with plain SQL. Each test seeds trips and participants through SchoolRows
 * before opening the window or picking a combo entry. The later tests open a second connection to
 * the same database file to act as another desk and check the conflict messages.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

#include "dives/DiveLoggingFeature.h"
#include "dives/frmDiveLogging.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Database.h"
#include "store/Db.h"
#include "store/ProgramState.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"

namespace {

// Today in the test world is 12 December 2026.
const QString kToday = QStringLiteral("20261212");

// Fixture owning one TestWorld per test. Each helper opens a fresh Db from the world's database
// for its own query instead of holding one handle across the test. reef is the Blue Hole site
// seeded in SetUp, used as the dives' site unless a test gives another.
class DiveLoggingWindow : public ::testing::Test {
protected:
    // The work area is shown and activated first so that visibility and focus checks, such as
    // showsNone and the caret test, see real widget state; a widget in a hidden window reports
    // isVisible as false.
    void SetUp() override {
        world.area().show();
        world.area().activateWindow();
        Db db = world.database().open();
        reef = SchoolRows(db).site(QStringLiteral("Blue Hole"), QStringLiteral("North Reef"),
                                   QStringLiteral("Malta"));
    }
    // Runs pending deleteLater requests, so windows closed during a test are destroyed while the
    // world they belong to still exists; TearDown runs before the fixture's members are destroyed.
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Workspace& ws() { return world.workspace(); }
    Db db() { return world.database().open(); }
    // Runs a one-value query with bound values; the tests use it for counts, SQLite's
    // total_changes() and concatenated column checks.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        Db d = db();
        return d.scalar(sql, values);
    }
    // The literal SQL is wrapped as Latin-1 and its single value read as an int; a NULL result
    // reads as 0.
    int count(const char* sql) { return scalar(QLatin1String(sql)).toInt(); }
    void exec(const QString& sql) {
        Db d = db();
        d.exec(sql);
    }
    // Dumps every row of a table, ordered by id, as pipe-joined cells, one line per row, with NULL
    // written out. This lets a whole table be compared before and after a refused or failed save.
    // The name is spliced into the SQL, so only literal table names from the tests are passed.
    QString table(const char* name) {
        Db d = db();
        QStringList out;
        QSqlQuery q = d.query(QStringLiteral("SELECT * FROM ") + QLatin1String(name) +
                              QStringLiteral(" ORDER BY id"));
        while (q.next()) {
            QStringList cells;
            // Every column of the row is included in table order, however many the table has.
            for (int i = 0; i < q.record().count(); ++i) {
                cells << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char('\n'));
    }
    // Seeds a trip row and returns its id; fields left out of the designated initializer take
    // SchoolRows' defaults.
    qint64 trip(const SchoolRows::Trip& t) {
        Db d = db();
        return SchoolRows(d).trip(t);
    }
    // Seeds a participant on a trip and returns the entry id, which triplist_dive_details rows are
    // keyed by through triplist_id.
    qint64 entry(const SchoolRows::Entry& e) {
        Db d = db();
        return SchoolRows(d).entry(e);
    }
    // "time_in time_out max_depth air_in air_out dived" of an entry's details of a dive.
    QString details(qint64 entryId, int dive) {
        Db d = db();
        QSqlQuery q = d.query(QStringLiteral("SELECT ifnull(time_in, 'NULL'), "
                                             "ifnull(time_out, 'NULL'), max_depth, air_in, "
                                             "air_out, dived FROM triplist_dive_details WHERE "
                                             "triplist_id = ? AND dive_number = ?"),
                              {Db::id(entryId), dive});
        // No details row yields none, which tells a refused save apart from a save of empty boxes.
        // For example, a ticked save of 10:05, 10:50, 18, 200 and 50.5 reads 10:05 10:50 18 200
        // 50.5 -1.
        if (!q.next()) {
            return QStringLiteral("none");
        }
        QStringList cells;
        for (int i = 0; i < 6; ++i) {
            cells << q.value(i).toString();
        }
        return cells.join(QLatin1Char(' '));
    }

    // Opens the window through the feature's entry point and fetches it by its object name.
    QWidget* open() {
        openDiveLogging(ws());
        return ws().find(QStringLiteral("frmDiveLogging"));
    }
    // Finds the same window again without opening it, for use after a hand-off from another window
    // has shown it.
    QWidget* log() { return ws().find(QStringLiteral("frmDiveLogging")); }
    // Every accessor looks the window up afresh, so the helpers go on working after other windows
    // have been opened in the workspace.
    ReportList* list() { return control<ReportList>(log(), "lstLogs"); }
    QComboBox* combo(const char* name) { return control<QComboBox>(log(), name); }
    QLineEdit* box(const char* name) { return control<QLineEdit>(log(), name); }
    void click(const char* name) { control<QPushButton>(log(), name)->click(); }
    // Qt emits activated only for user interaction, so it is emitted here by hand after setting
    // the index. A programmatic pick then raises the same signal as a user's choice.
    static void pick(QComboBox* c, int at) {
        c->setCurrentIndex(at);
        Q_EMIT c->activated(at);
    }
    // Texts of every cmbDive entry in order, such as 1 - Blue Hole; a time with no trip gives the
    // single entry No dive set up for this time.
    QStringList dives() {
        QStringList out;
        for (int i = 0; i < combo("cmbDive")->count(); ++i) {
            out << combo("cmbDive")->itemText(i);
        }
        return out;
    }
    // The shown cells of the list's rows from "Name" to "Performed Dive", "-" for a separator.
    QStringList rows() {
        QStringList out;
        for (int i = 0; i < list()->rowCount(); ++i) {
            if (list()->isSeparator(i)) {
                out << QStringLiteral("-");
                continue;
            }
            QStringList cells;
            for (int c = 0; c < 9; ++c) {
                cells << list()->text(i, c);
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Selects the first non-separator row whose Name cell matches.
    void selectRow(const QString& name) {
        for (int i = 0; i < list()->rowCount(); ++i) {
            if (!list()->isSeparator(i) && list()->text(i, 0) == name) {
                list()->setCurrentRow(i);
                return;
            }
        }
        // FAIL() records a fatal failure and returns from this helper only, so the calling test
        // carries on after it.
        FAIL() << "no row " << name.toStdString();
    }
    // Types into a box key by key from its start, as the user does; a time box takes digits.
    static void type(QLineEdit* b, const QString& text) {
        // Clearing the box, focusing it and setting the caret to 0 matters for the time boxes.
        // Their empty display is the mask of two blanks, a colon and two blanks, so 1005 typed
        // from the start fills in as 10:05.
        b->clear();
        b->setFocus();
        b->setCursorPosition(0);
        QTest::keyClicks(b, text);
    }
    // Fills the edit row and saves.
    void saveDetails(const QString& in, const QString& out, const QString& depth,
                     const QString& airIn, const QString& airOut, bool dived) {
        // Empty strings leave a box cleared, so a save with all empties exercises the window's
        // handling of blank values.
        type(box("txtTimeIn"), in);
        type(box("txtTimeOut"), out);
        type(box("txtMaxDepth"), depth);
        type(box("txtAirIn"), airIn);
        type(box("txtAirOut"), airOut);
        // The tick is set after the boxes are typed and before cmdSave is clicked.
        control<QCheckBox>(log(), "chkDived")->setChecked(dived);
        click("cmdSave");
    }
    // Reads the tag property of the five labels name0 to name4, which the tests expect to be on or
    // off. For example, clicking index 2 of a scale turns the first three on.
    QStringList ratings(const char* name) {
        QStringList out;
        for (int i = 0; i < 5; ++i) {
            out << control<QLabel>(log(), QByteArray(QByteArray(name) + QByteArray::number(i)).constData())
                       ->property("tag")
                       .toString();
        }
        return out;
    }
    // Both conditions are checked, so a state showing both pages or neither does not count as the
    // no-dive state.
    bool showsNone() {
        return control<QWidget>(log(), "tabNone")->isVisible() &&
               !control<QWidget>(log(), "TabStrip1")->isVisible();
    }

    // Holds the database, workspace, settings and the recorded message boxes the tests read
    // through world.messages.
    TestWorld world;
    // -1 until SetUp seeds the site.
    qint64 reef = -1;
};

// Checks object names, captions, tab texts, column headings and widths. A control listed without a
// caption is only looked up.
TEST_F(DiveLoggingWindow, NamedControlsExistWithTheirCaptions) {
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Dive Logging"));
    struct Named {
        const char* name;
        const char* caption;  // nullptr: a control without a caption of its own
    };
    const Named named[] = {
        {"dtDate", nullptr},         {"cmdLeft", "<"},
        {"cmdRight", ">"},           {"cmbTime", nullptr},
        {"cmbTripType", nullptr},    {"cmbDive", nullptr},
        {"imgDiveInfo", nullptr},    {"TabStrip1", nullptr},
        {"tabDetails", nullptr},     {"tabLogs", nullptr},
        {"tabNone", "No dive set up for this trip"},
        {"txtDepartedBase", nullptr}, {"txtArrivedBase", nullptr},
        {"txtArrivedSite", nullptr}, {"txtDepartedSite", nullptr},
        {"imgCurrent0", nullptr},    {"imgCurrent4", nullptr},
        {"imgVisibility0", nullptr}, {"imgVisibility4", nullptr},
        {"cmdSaveTimes", "Save"},    {"lstLogs", nullptr},
        {"txtTimeIn", nullptr},      {"txtTimeOut", nullptr},
        {"txtMaxDepth", nullptr},    {"lblUnits", " m"},
        {"txtAirIn", nullptr},       {"txtAirOut", nullptr},
        {"chkDived", "Performed Dive:"}, {"cmdSave", "Save Details"},
        {"cmdClose", "Close"},
    };
    for (const Named& n : named) {
        QWidget* c = control<QWidget>(w, n.name);
        if (!n.caption) {
            continue;
        }
        QString caption;
        // A caption is read from a button, which includes the check box as a QAbstractButton, or
        // from a label; any other widget would compare as empty.
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            caption = b->text();
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            caption = l->text();
        }
        EXPECT_EQ(caption, QString::fromUtf8(n.caption)) << n.name;
    }
    auto* tabs = control<QTabWidget>(w, "TabStrip1");
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Dive Details"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Logs"));
    EXPECT_EQ(combo("cmbTime")->itemText(2), QStringLiteral("Night"));
    EXPECT_EQ(control<QDateEdit>(w, "dtDate")->displayFormat(), QStringLiteral("dd MMM yyyy"));
    QStringList headings;
    for (int c = 0; c < 11; ++c) {
        headings << list()->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headings.join(QLatin1Char(',')),
              QStringLiteral("Name,Group,Time In,Time Out,Length,Max Depth,Air In,Air Out,"
                             "Performed Dive,staffid,customerid"));
    // The name column is 2500 twips wide, so that a full name is not cut; the ids ride hidden.
    EXPECT_GE(list()->columnWidth(0), 2500 / 15);
    EXPECT_TRUE(list()->isColumnHidden(9));
    EXPECT_TRUE(list()->isColumnHidden(10));
    // An empty time box shows only its mask.
    EXPECT_EQ(box("txtTimeIn")->displayText(), QStringLiteral("  :  "));
}

// The first type's trip is empty, so opening must pass over it to the third type. The dives count
// is taken before opening to check that no trip row is created along the way.
TEST_F(DiveLoggingWindow, OpeningSearchesForwardThroughTheTypesAndCreatesNoTrip) {
    // Today's morning: the first type's trip has nobody on it, the third type's has people.
    trip({.date = kToday, .tripType = 1, .sites = {reef, reef, reef, reef}, .entries = 0});
    const qint64 third =
        trip({.date = kToday, .tripType = 3, .sites = {reef, reef, reef, reef}, .entries = 2});
    // The final check expects trips + 1: the one extra row is the evening trip seeded below.
    // Neither the opening, the picks nor the day changes add a trip.
    const int trips = count("SELECT count(*) FROM dives");
    QWidget* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(combo("cmbTripType")->currentData().toLongLong(), 3);
    EXPECT_EQ(dives(), (QStringList{"1 - Blue Hole", "2 - Blue Hole"}));
    EXPECT_EQ(control<QTabWidget>(w, "TabStrip1")->currentWidget(),
              control<QWidget>(w, "tabLogs"));
    EXPECT_EQ(list()->rowCount(), 2);
    // entries = 2 seeds participants with generated names such as Diver 1 and no group, shown as
    // none.
    EXPECT_EQ(rows().front(), QStringLiteral("Diver 1|none|:|:||0 m|||No"));
    EXPECT_EQ(ws().state().CurrentDiveID, -1) << "the roster's trip is left alone";
    // logDiveId is the trip being logged in this window, kept apart from CurrentDiveID in the
    // program state.
    EXPECT_EQ(dynamic_cast<frmDiveLogging*>(w)->logDiveId(), third);

    // The evening: only the second type has a trip; picking the third type and then the time
    // searches from the third on and does not find the earlier one.
    trip({.date = kToday, .time = QStringLiteral("Night"), .tripType = 2, .entries = 1});
    pick(combo("cmbTripType"), 2);
    EXPECT_EQ(dives(), (QStringList{"1 - Blue Hole", "2 - Blue Hole"})) << "no search on a type";
    // Index 2 of cmbTime is Night. The search starts from the third type and finds nothing, so the
    // window ends on the first type instead of reaching the second type's evening trip.
    pick(combo("cmbTime"), 2);
    EXPECT_EQ(combo("cmbTripType")->currentIndex(), 0) << "back on the first type";
    EXPECT_EQ(dives(), QStringList{"No dive set up for this time"});
    // -1 is the data of the no-dive entry.
    EXPECT_EQ(combo("cmbDive")->currentData().toLongLong(), -1);
    EXPECT_TRUE(showsNone());
    // The day before has no trips at all.
    pick(combo("cmbTime"), 0);
    click("cmdLeft");
    EXPECT_EQ(dives(), QStringList{"No dive set up for this time"});
    EXPECT_TRUE(showsNone());
    click("cmdRight");
    EXPECT_FALSE(showsNone());
    EXPECT_EQ(count("SELECT count(*) FROM dives"), trips + 1);
}

// nodives given as the text 7, as NULL and as 3 checks how the number of dives is read: the first
// two trips list two dives, the third lists three.
TEST_F(DiveLoggingWindow, OddNumbersOfDivesAndMissingSitesStillListEveryDive) {
    Db d = db();
    const qint64 gone = SchoolRows(d).site(QStringLiteral("Gone"));
    // The site is seeded and then deleted, so the trip keeps a site id with no row behind it,
    // which shows as Unknown Site.
    d.exec(QStringLiteral("DELETE FROM dive_sites WHERE id = ?"), {Db::id(gone)});
    trip({.date = kToday, .nodives = QStringLiteral("7"), .sites = {reef, gone, reef, reef}});
    trip({.date = kToday, .tripType = 2, .nodives = QVariant(), .sites = {gone, reef, -1, -1}});
    trip({.date = kToday, .tripType = 3, .nodives = 3, .sites = {reef, -1, reef, -1}});
    open();
    EXPECT_EQ(dives(), (QStringList{"1 - Blue Hole", "2 - Unknown Site"}));
    // The dive without a site carries its own number, never the "no dive" -1.
    EXPECT_EQ(combo("cmbDive")->itemData(1).toLongLong(), 2);
    // A dive with a site carries that site's id as its data, here reef.
    EXPECT_EQ(combo("cmbDive")->itemData(0).toLongLong(), reef);
    // Selecting the site-less dive still shows the tab strip and the trip's one participant row.
    pick(combo("cmbDive"), 1);
    EXPECT_FALSE(showsNone());
    EXPECT_EQ(list()->rowCount(), 1);
    pick(combo("cmbTripType"), 1);
    EXPECT_EQ(dives(), (QStringList{"1 - Unknown Site", "2 - Blue Hole"}));
    pick(combo("cmbTripType"), 2);
    EXPECT_EQ(dives(), (QStringList{"1 - Blue Hole", "2 - Unknown Site", "3 - Blue Hole"}));
}

// The participants are in groups 1 and 2, so a separator row splits them. Ana's ticked dive from
// 10:05 to 10:50 shows a length of 45mins, 50 minus 5 minutes.
TEST_F(DiveLoggingWindow, ALoggedDiveShowsItsLengthDepthAndAirInEitherUnit) {
    const qint64 t = trip({.date = kToday, .sites = {reef, reef, reef, reef}, .entries = 0});
    const qint64 ana = entry({.trip = t, .name = QStringLiteral("Ana Kim"), .group = 1});
    // A name with non-ASCII letters checks that it is shown unchanged.
    entry({.trip = t, .name = QStringLiteral("Öztürk"), .group = 2});
    open();
    ASSERT_EQ(rows().size(), 3);
    EXPECT_EQ(rows()[1], QStringLiteral("-"));
    selectRow(QStringLiteral("Ana Kim"));
    saveDetails(QStringLiteral("1005"), QStringLiteral("1050"), QStringLiteral("18"),
                QStringLiteral("200"), QStringLiteral("50.5"), true);
    EXPECT_TRUE(world.messages.shown().empty()) << world.messages.texts().join(' ').toStdString();
    EXPECT_EQ(rows()[0], QStringLiteral("Ana Kim|1|10:05|10:50|45mins|18 m|200|50.5|Yes"));
    // A ticked Performed Dive is stored as -1.
    EXPECT_EQ(details(ana, 1), QStringLiteral("10:05 10:50 18 200 50.5 -1"));
    EXPECT_EQ(rows()[2], QStringLiteral("Öztürk|2|:|:||0 m|||No"));
    // The edit row shows the saved row again.
    EXPECT_EQ(box("txtTimeIn")->text(), QStringLiteral("10:05"));
    EXPECT_EQ(box("txtMaxDepth")->text(), QStringLiteral("18"));

    // Switching to imperial changes only the unit shown; the stored depth of 18 is not converted,
    // as details shows below.
    world.settings().setMeasurement(QStringLiteral("imperial"));
    // Picking the dive again reloads the rows with the new unit.
    pick(combo("cmbDive"), 0);
    EXPECT_EQ(rows()[0], QStringLiteral("Ana Kim|1|10:05|10:50|45mins|18 ft|200|50.5|Yes"));
    EXPECT_EQ(control<QLabel>(log(), "lblUnits")->text(), QStringLiteral(" ft"));
    EXPECT_EQ(details(ana, 1), QStringLiteral("10:05 10:50 18 200 50.5 -1"));
    // The second dive is logged apart.
    pick(combo("cmbDive"), 1);
    EXPECT_EQ(rows()[0], QStringLiteral("Ana Kim|1|:|:||0 ft|||No"));
}

// Each case is saved after clearing the recorded messages and must raise exactly one message and
// store nothing. An equal time out is refused like an earlier one, 2570 has minute 70, and a
// single 1 leaves the masked time unfinished.
TEST_F(DiveLoggingWindow, BadTimesDepthsAndAirAreRefusedAndTheBoxesKept) {
    const qint64 t = trip({.date = kToday, .sites = {reef, reef, reef, reef}, .entries = 0});
    const qint64 ana = entry({.trip = t});
    open();
    struct Case {
        const char* in;
        const char* out;
        const char* airIn;
        const char* message;
    };
    const char* const after = "Error, please make sure your Time Out is set AFTER your Time In!!";
    const char* const valid = "Error, please make sure you have entered valid times!";
    const char* const numbers = "Please enter numbers for the depth and air values.";
    const Case cases[] = {
        {"1050", "1005", "200", after},
        {"1005", "1005", "200", after},
        {"2570", "2600", "200", valid},
        {"1", "1050", "200", valid},
        {"1005", "", "200", valid},
        {"1005", "1050", "abc", numbers},
        {"1005", "1050", "-1", numbers},
        {"1005", "1050", "12,5x", numbers},
    };
    for (const Case& c : cases) {
        world.messages.clear();
        saveDetails(QLatin1String(c.in), QLatin1String(c.out), QStringLiteral("18"),
                    QLatin1String(c.airIn), QStringLiteral("50"), true);
        ASSERT_EQ(world.messages.shown().size(), 1u) << c.in << " " << c.airIn;
        EXPECT_EQ(world.messages.texts().front(), QLatin1String(c.message)) << c.in;
        EXPECT_EQ(details(ana, 1), QStringLiteral("none")) << c.in;
        EXPECT_EQ(box("txtAirIn")->text(), QLatin1String(c.airIn)) << "the boxes are kept";
    }
    // Only the final case's message icon is checked.
    EXPECT_EQ(world.messages.shown().back().icon, Messages::Icon::Warning);

    // Max Depth takes at most three digits, typed or pasted.
    type(box("txtMaxDepth"), QStringLiteral("1a2-345"));
    // The letters and the minus are dropped and the fourth digit is refused, so 1a2-345 leaves
    // 123.
    EXPECT_EQ(box("txtMaxDepth")->text(), QStringLiteral("123"));
    box("txtMaxDepth")->clear();
    // A paste holding a non-digit is refused whole, unlike typing, which drops only the bad keys.
    QApplication::clipboard()->setText(QStringLiteral("4x"));
    box("txtMaxDepth")->paste();
    EXPECT_EQ(box("txtMaxDepth")->text(), QString());
    QApplication::clipboard()->setText(QStringLiteral("42"));
    box("txtMaxDepth")->paste();
    EXPECT_EQ(box("txtMaxDepth")->text(), QStringLiteral("42"));

    // A time box given the focus puts the caret at its start, where a time is typed from.
    box("txtTimeOut")->setText(QStringLiteral("10:50"));
    box("txtTimeOut")->setCursorPosition(5);
    box("txtTimeIn")->setFocus();
    box("txtTimeOut")->setFocus();
    // The check polls for up to two seconds, so the caret may move after the focus change has
    // returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box("txtTimeOut")->cursorPosition() == 0; }, 2000));

    // Empty depth and air save 0; with both times empty no times are stored.
    world.messages.clear();
    // All five boxes are empty and the dive is ticked.
    saveDetails(QString(), QString(), QString(), QString(), QString(), true);
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_EQ(details(ana, 1), QStringLiteral("NULL NULL 0 0 0 -1"));
}

// Logs Ana's dive once, then checks an unchanged save and the untick and re-tick paths against the
// stored row.
TEST_F(DiveLoggingWindow, UntickingKeepsTimesAndAirAndSavingUnchangedWritesNothing) {
    const qint64 t = trip({.date = kToday, .sites = {reef, reef, reef, reef}, .entries = 0});
    const qint64 ana = entry({.trip = t});
    open();
    saveDetails(QStringLiteral("1005"), QStringLiteral("1050"), QStringLiteral("18"),
                QStringLiteral("200"), QStringLiteral("50"), true);
    ASSERT_EQ(details(ana, 1), QStringLiteral("10:05 10:50 18 200 50 -1"));
    // SQLite's total_changes() is compared before and after a save of unchanged values; equal
    // counts mean the save wrote no row.
    const int before = scalar(QStringLiteral("SELECT total_changes()")).toInt();
    click("cmdSave");
    EXPECT_EQ(scalar(QStringLiteral("SELECT total_changes()")).toInt(), before);
    control<QCheckBox>(log(), "chkDived")->setChecked(false);
    click("cmdSave");
    // Unticked, the row shows no times, 0mins and a depth of 0. The store keeps both times and the
    // air, sets the depth to 0 and stores the tick as 0.
    EXPECT_EQ(rows()[0], QStringLiteral("Ana Kim|none|:|:|0mins|0 m|200|50|No"));
    EXPECT_EQ(details(ana, 1), QStringLiteral("10:05 10:50 0 200 50 0"));
    // Ticked again with the times it shows now (none), the stored ones come back.
    control<QCheckBox>(log(), "chkDived")->setChecked(true);
    click("cmdSave");
    EXPECT_EQ(rows()[0], QStringLiteral("Ana Kim|none|10:05|10:50|45mins|0 m|200|50|Yes"));
}

TEST_F(DiveLoggingWindow, TheDivesTimesAndRatingsSaveOnlyWhenValidAndOnlyWhatChanged) {
    // The trip has one participant, and its times and ratings are saved on its second dive.
    trip({.date = kToday, .sites = {reef, reef, reef, reef}, .entries = 1});
    open();
    // No rating stored: five "off".
    EXPECT_EQ(ratings("imgCurrent"), QStringList(5, QStringLiteral("off")));
    EXPECT_EQ(ratings("imgVisibility"), QStringList(5, QStringLiteral("off")));
    pick(combo("cmbDive"), 1);
    // Clicking index 2 of the visibility scale on the second dive stores a rating of 3 in
    // Visibility2, as the query below reads.
    QTest::mouseClick(control<QLabel>(log(), "imgVisibility2"), Qt::LeftButton);
    EXPECT_EQ(ratings("imgVisibility"),
              (QStringList{"on", "on", "on", "off", "off"}));
    struct Case {
        const char* departedBase;
        const char* arrivedBase;
        const char* arrivedSite;
        bool refused;
    };
    const Case cases[] = {
        {"", "1700", "", true},        // a base time is needed
        {"0800", "2570", "", true},    // an impossible one
        {"0800", "1700", "9", true},   // a site time half typed
        {"0800", "1700", "", false},   // the site's may stay empty
        {"0800", "1700", "0930", false},
    };
    // The dives table is dumped once so that each refused case can be checked to leave every
    // column as it was.
    const QString trips = table("dives");
    for (const Case& c : cases) {
        world.messages.clear();
        type(box("txtDepartedBase"), QLatin1String(c.departedBase));
        type(box("txtArrivedBase"), QLatin1String(c.arrivedBase));
        type(box("txtArrivedSite"), QLatin1String(c.arrivedSite));
        click("cmdSaveTimes");
        if (c.refused) {
            ASSERT_EQ(world.messages.texts(),
                      QStringList{"Please make sure you have entered correct times!"})
                << c.departedBase << c.arrivedBase << c.arrivedSite;
            EXPECT_EQ(table("dives"), trips);
        } else {
            EXPECT_TRUE(world.messages.shown().empty());
        }
    }
    // Reads the second dive's saved columns next to the first dive's and the untouched rating.
    // Visibility1, current2 and departed2 staying NULL shows that only the changed columns were
    // written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT departed_base || ' ' || arrived_base || ' ' || "
                                    "arrived2 || ' ' || Visibility2 || ' ' || "
                                    "ifnull(current2, 'NULL') || ' ' || ifnull(Visibility1, "
                                    "'NULL') || ' ' || ifnull(departed2, 'NULL') FROM dives"))
                  .toString(),
              QStringLiteral("08:00 17:00 09:30 3 NULL NULL NULL"));
    const int before = scalar(QStringLiteral("SELECT total_changes()")).toInt();
    // A second save of the same values must change no row.
    click("cmdSaveTimes");
    EXPECT_EQ(scalar(QStringLiteral("SELECT total_changes()")).toInt(), before);
    // Shown again as stored on the dive's next pick.
    pick(combo("cmbDive"), 0);
    // The first dive never had an arrival time, so its box shows only the mask.
    EXPECT_EQ(box("txtArrivedSite")->displayText(), QStringLiteral("  :  "));
    pick(combo("cmbDive"), 1);
    EXPECT_EQ(box("txtArrivedSite")->text(), QStringLiteral("09:30"));
    EXPECT_EQ(ratings("imgVisibility"), (QStringList{"on", "on", "on", "off", "off"}));
}

// Logs Ana's dive, then makes a later save fail in the database and checks that the list and the
// stored row keep the first values.
TEST_F(DiveLoggingWindow, ADatabaseFailureSaysSoAndLeavesEveryRow) {
    const qint64 t = trip({.date = kToday, .sites = {reef, reef, reef, reef}, .entries = 0});
    const qint64 ana = entry({.trip = t});
    open();
    saveDetails(QStringLiteral("1005"), QStringLiteral("1050"), QStringLiteral("18"),
                QStringLiteral("200"), QStringLiteral("50"), true);
    // The table and the list are captured after the first save so both can be compared whole after
    // the failing one.
    const QString logged = table("triplist_dive_details");
    const QString shown = rows().join(QLatin1Char('\n'));
    // The BEFORE UPDATE trigger makes every update of the details table abort with an error. The
    // second save is of a row already logged, so it runs into the trigger.
    exec(QStringLiteral("CREATE TRIGGER test_failure BEFORE UPDATE ON triplist_dive_details "
                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    world.messages.clear();
    saveDetails(QStringLiteral("1100"), QStringLiteral("1130"), QStringLiteral("20"),
                QStringLiteral("210"), QStringLiteral("40"), true);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.texts().front().startsWith(
        QStringLiteral("The dive's log could not be saved; nothing was changed.")));
    EXPECT_EQ(table("triplist_dive_details"), logged);
    EXPECT_EQ(rows().join(QLatin1Char('\n')), shown) << "no row shows what was not stored";
    EXPECT_EQ(details(ana, 1), QStringLiteral("10:05 10:50 18 200 50 -1"));
}

TEST_F(DiveLoggingWindow, ADiveLoggedHereReachesThePeoplesLogsAndTheirLinksComeBack) {
    qint64 ana = -1;
    qint64 ivo = -1;
    {
        Db d = db();
        SchoolRows school(d);
        ana = school.customer();
        ivo = school.staff();
    }
    const qint64 t = trip({.date = QStringLiteral("20261201"),
                           .tripType = 2,
                           .nodives = 3,
                           .sites = {reef, reef, reef, reef},
                           .entries = 0});
    entry({.trip = t, .name = QStringLiteral("Ana Kim"), .customer = ana});
    entry({.trip = t, .name = QStringLiteral("Ivo Tran"), .staffMember = ivo});
    // The hand-off lets other windows drive this one. showDive takes a date, a time, a trip type
    // and a dive number, here dive 2 at index 1.
    auto* handOff = ws().handOff<DiveLogHandOff>(QStringLiteral("frmDiveLogging"));
    ASSERT_NE(handOff, nullptr);
    handOff->showDive(QStringLiteral("20261201"), QStringLiteral("AM"), 2, 2);
    ASSERT_EQ(combo("cmbDive")->currentIndex(), 1);
    for (const QString& name : {QStringLiteral("Ana Kim"), QStringLiteral("Ivo Tran")}) {
        selectRow(name);
        saveDetails(QStringLiteral("1005"), QStringLiteral("1050"), QStringLiteral("18"),
                    QStringLiteral("200"), QStringLiteral("50"), true);
    }
    // Trips are counted after logging so that the jumps back from the other windows can be checked
    // to add none.
    const int trips = count("SELECT count(*) FROM dives");

    // The customer's log lists the dive and leads back to it.
    ws().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))->showCustomer(ana);
    QWidget* customer = ws().find(QStringLiteral("frmCustomers"));
    auto* customerLog = control<ReportList>(customer, "lstLog");
    ASSERT_EQ(customerLog->rowCount(), 1);
    // The customer's one log row carries the dive number 2 in its second column.
    EXPECT_EQ(customerLog->text(0, 1), QStringLiteral("2"));
    // The dive combo is moved away first so that Show Log has to bring it back to the second dive.
    pick(combo("cmbDive"), 0);
    ASSERT_EQ(combo("cmbDive")->currentIndex(), 0);
    customerLog->setCurrentRow(0);
    auto* showLog = control<QPushButton>(customer, "cmdShowLog");
    ASSERT_TRUE(showLog->isEnabled());
    showLog->click();
    EXPECT_EQ(combo("cmbDive")->currentIndex(), 1);
    EXPECT_EQ(control<QDateEdit>(log(), "dtDate")->date(), QDate(2026, 12, 1));
    EXPECT_EQ(combo("cmbTripType")->currentData().toLongLong(), 2);

    // The staff member's log too.
    ws().handOff<StaffHandOff>(QStringLiteral("frmStaff"))->showStaffMember(ivo);
    QWidget* staff = ws().find(QStringLiteral("frmStaff"));
    auto* tabs = control<QTabWidget>(staff, "TabStrip1");
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == QStringLiteral("Dive Log")) {
            tabs->setCurrentIndex(i);
        }
    }
    auto* staffLog = control<ReportList>(staff, "lstLog");
    ASSERT_EQ(staffLog->rowCount(), 1);
    // The combo is moved to the third dive so that the staff member's log must return it to the
    // second.
    pick(combo("cmbDive"), 2);
    staffLog->setCurrentRow(0);
    control<QPushButton>(staff, "cmdShowLog")->click();
    EXPECT_EQ(combo("cmbDive")->currentIndex(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM dives"), trips) << "no trip is made on the way";

    // The dive site's log leads to the dive by its number too.
    ws().handOff<SiteHandOff>(QStringLiteral("frmDiveSites"))->showSite(reef);
    QWidget* sites = ws().find(QStringLiteral("frmDiveSites"));
    auto* siteLog = control<ReportList>(sites, "lstLogs");
    // nodives 3 with every site reef gives three rows; the row whose fifth column is 3 is
    // selected.
    ASSERT_EQ(siteLog->rowCount(), 3) << "the trip's three dives at the site";
    for (int i = 0; i < siteLog->rowCount(); ++i) {
        if (siteLog->text(i, 4) == QStringLiteral("3")) {
            siteLog->setCurrentRow(i);
        }
    }
    control<QPushButton>(sites, "cmdShowLog")->click();
    // Index 2 is the trip's third dive.
    EXPECT_EQ(combo("cmbDive")->currentIndex(), 2);
    EXPECT_EQ(count("SELECT count(*) FROM dives"), trips);

    // Unticked, the dive leaves the customer's log when it next loads.
    pick(combo("cmbDive"), 1);
    selectRow(QStringLiteral("Ana Kim"));
    control<QCheckBox>(log(), "chkDived")->setChecked(false);
    click("cmdSave");
    ws().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))->showCustomer(ana);
    EXPECT_EQ(customerLog->rowCount(), 0);

    // A dive no longer listed selects the first.
    handOff->showDive(QStringLiteral("20261201"), QStringLiteral("AM"), 2, 4);
    EXPECT_EQ(combo("cmbDive")->currentIndex(), 0);
    // A trip with nobody on it is shown as asked, without searching on.
    trip({.date = QStringLiteral("20261202"), .tripType = 1, .entries = 0});
    trip({.date = QStringLiteral("20261202"), .tripType = 3, .entries = 1});
    handOff->showDive(QStringLiteral("20261202"), QStringLiteral("AM"), 1, 1);
    EXPECT_EQ(combo("cmbTripType")->currentData().toLongLong(), 1);
    EXPECT_TRUE(showsNone());
    // trips + 2 are the two trips seeded on the 2nd; showing one of them added none.
    EXPECT_EQ(count("SELECT count(*) FROM dives"), trips + 2);
}

TEST_F(DiveLoggingWindow, TheInformationIconsOpenTheSiteAndThePeoplesRecords) {
    qint64 ana = -1;
    qint64 ivo = -1;
    {
        Db d = db();
        SchoolRows school(d);
        ana = school.customer();
        ivo = school.staff();
    }
    const qint64 t = trip({.date = kToday, .sites = {reef, reef, reef, reef}, .entries = 0});
    entry({.trip = t, .name = QStringLiteral("Ana Kim"), .group = 1, .customer = ana});
    entry({.trip = t, .name = QStringLiteral("Ivo Tran"), .group = 2, .staffMember = ivo});
    entry({.trip = t, .name = QStringLiteral("Walk In"), .group = 2});
    open();
    // The dive info icon opens the sites window on the current dive's site, titled with its name.
    QTest::mouseClick(control<QLabel>(log(), "imgDiveInfo"), Qt::LeftButton);
    QWidget* sites = ws().find(QStringLiteral("frmDiveSites"));
    ASSERT_NE(sites, nullptr);
    EXPECT_EQ(sites->windowTitle(), QStringLiteral("Dive Sites - Blue Hole"));

    ASSERT_EQ(rows().size(), 4);
    // Rows are Ana, the separator, Ivo and Walk In; Walk In has no customer or staff id.
    EXPECT_TRUE(list()->icon(3).isNull()) << "a name only opens nothing";
    // Row 0 is Ana, a customer; row 2 is Ivo, a staff member, behind the separator at row 1.
    Q_EMIT list()->iconClicked(0);
    auto* record = ws().findAs<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->customerId(), ana);
    Q_EMIT list()->iconClicked(2);
    EXPECT_NE(ws().find(QStringLiteral("frmStaff")), nullptr);
}

}  // namespace

namespace {

// Another desk (a connection of its own to the same school) writes the trip's times while
// they are shown here.
TEST_F(DiveLoggingWindow, DetailsSavedOverAnotherDesksChangeAreNamedAndWhatWasTypedStays) {
    // Both participants are logged first, so Ana's row holds known values before the other
    // connection changes it.
    const qint64 t = trip({.date = kToday, .sites = {reef, reef, reef, reef}, .entries = 0});
    const qint64 ana = entry({.trip = t, .name = QStringLiteral("Ana Kim"), .group = 1});
    const qint64 ben = entry({.trip = t, .name = QStringLiteral("Ben Ode"), .group = 1});
    open();
    for (const char* name : {"Ben Ode", "Ana Kim"}) {
        selectRow(QString::fromLatin1(name));
        saveDetails(QStringLiteral("1005"), QStringLiteral("1050"), QStringLiteral("18"),
                    QStringLiteral("200"), QStringLiteral("50"), true);
    }
    // Another desk logs a deeper dive for Ana while this desk has her row open.
    {
        // A second Database on the same file gives a separate connection; it and its Db end at the
        // closing brace, before this desk saves.
        Database desk(world.database().path());
        Db other = desk.open();
        other.exec(QStringLiteral("UPDATE triplist_dive_details SET max_depth = 22, air_in = 210 "
                                  "WHERE triplist_id = ?"),
                   {Db::id(ana)});
    }
    // Only the depth and air out are typed. The message names Max Depth, changed at both desks,
    // and not Air In, changed only by the other desk.
    type(box("txtMaxDepth"), QStringLiteral("25"));
    type(box("txtAirOut"), QStringLiteral("40"));
    world.messages.clear();
    click("cmdSave");
    ASSERT_FALSE(world.messages.shown().empty());
    const QString said = world.messages.last()->text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("This participant's dive was changed at another "
                                               "desk since you opened it: Max Depth. Your "
                                               "changes were not saved.")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Max Depth: 22"))) << said.toStdString();
    EXPECT_EQ(details(ana, 1), QStringLiteral("10:05 10:50 22 210 50 -1"));
    EXPECT_EQ(box("txtMaxDepth")->text(), QStringLiteral("25")) << "what was typed stays";
    EXPECT_EQ(box("txtAirOut")->text(), QStringLiteral("40"));
    // The list shows the values now stored, 22 and 210, not the typed ones.
    EXPECT_EQ(rows()[0], QStringLiteral("Ana Kim|1|10:05|10:50|45mins|22 m|210|50|Yes"));

    // Saved again on purpose: the typed values go in, the other desk's air in stays.
    world.messages.clear();
    // The second click saves over the other desk's change: 25 and 40 go in, while 210 stays
    // because this desk did not change air in.
    click("cmdSave");
    EXPECT_TRUE(world.messages.shown().empty()) << world.messages.texts().join(' ').toStdString();
    EXPECT_EQ(details(ana, 1), QStringLiteral("10:05 10:50 25 210 40 -1"));
    // Ben's row is untouched by Ana's saves.
    EXPECT_EQ(details(ben, 1), QStringLiteral("10:05 10:50 18 200 50 -1"));
}

TEST_F(DiveLoggingWindow, TimesSavedOverAnotherDesksChangeAreNamedAndWhatWasTypedStays) {
    const qint64 t = trip({.date = kToday, .sites = {reef, reef, reef, reef}, .entries = 1});
    // An afternoon trip with no times set checks that a times save writes only the trip shown.
    trip({.date = kToday, .time = QStringLiteral("PM"), .entries = 1});
    open();
    // The other desk's Database lives for the whole test; only its Db handle is scoped.
    Database desk(world.database().path());
    {
        Db other = desk.open();
        other.exec(QStringLiteral("UPDATE dives SET departed_base = '07:30', arrived1 = '09:10' "
                                  "WHERE id = ?"),
                   {Db::id(t)});
    }
    // Only the base times are typed. departed_base clashes with the other desk's 07:30, while
    // arrived1, set to 09:10 there, is left empty here.
    type(box("txtDepartedBase"), QStringLiteral("0800"));
    type(box("txtArrivedBase"), QStringLiteral("1700"));
    world.messages.clear();
    click("cmdSaveTimes");
    ASSERT_FALSE(world.messages.shown().empty());
    const QString said = world.messages.last()->text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("This dive was changed at another desk since you "
                                               "opened it: Time left base. Your changes were not "
                                               "saved.")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Time left base: 07:30"))) << said.toStdString();
    const auto stored = [this] {
        return scalar(QStringLiteral("SELECT ifnull(departed_base, 'NULL') || ' ' || "
                                     "ifnull(arrived_base, 'NULL') || ' ' || "
                                     "ifnull(arrived1, 'NULL') FROM dives ORDER BY id"))
            .toString();
    };
    EXPECT_EQ(stored(), QStringLiteral("07:30 NULL 09:10")) << "nothing of the save was written";
    EXPECT_EQ(box("txtDepartedBase")->text(), QStringLiteral("08:00")) << "what was typed stays";

    // Saved again on purpose: the typed times go in, the other desk's arrival at the site stays.
    click("cmdSaveTimes");
    EXPECT_EQ(stored(), QStringLiteral("08:00 17:00 09:10"));
    // The one row with no departure time is the afternoon trip.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dives WHERE departed_base IS NULL"))
                  .toInt(),
              1)
        << "the other trip is left alone";
}

}  // namespace
