#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>

#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "support/ZipEntries.h"
#include "widgets/ReportList.h"

namespace {

// Stands in for the trip roster: shows one trip, keeps its refreshes.
class StandInRoster : public QWidget, public RosterHandOff {
public:
    StandInRoster(qint64 trip, double tanks) : trip_(trip), tanks_(tanks) {
        setObjectName(QStringLiteral("frmTripList"));
    }
    qint64 currentDiveId() const override { return trip_; }
    double defaultTanks() const override { return tanks_; }
    QString defaultRole() const override { return QStringLiteral("Diver"); }
    // Records the flag of every refresh request, so a test can check that one add caused exactly
    // one refresh with false.
    void popParticipantList(bool blnLeaveGroup) override { refreshed << blnLeaveGroup; }
    void showTrip(const QString&, const QString&, qint64) override {}
    QList<bool> refreshed;

private:
    qint64 trip_;
    double tanks_;
};

class CourseExports : public ::testing::Test {
protected:
    // The registered factory reads `tanks` only when the roster is opened, so a test that changes
    // `tanks` before calling openRoster gets rows with that tank count.
    void SetUp() override {
        world.area().show();
        Db d = db();
        SchoolRows rows(d);
        const qint64 agency = rows.agency(QStringLiteral("Reef"));
        course = rows.course(agency, QStringLiteral("Open Water"));
        ivo = rows.staff({.first = QStringLiteral("Ivo"), .last = QStringLiteral("Tran")});
        rows.staffAgency(ivo, agency, QStringLiteral("R-1"));
        trip = rows.trip({.entries = 0});
        world.workspace().registerWindow(QStringLiteral("frmTripList"), [this](Workspace&) -> QWidget* {
            return new StandInRoster(trip, tanks);
        });
    }
    Db db() { return world.database().open(); }
    // Each call opens its own Db handle, and with the defaults the run is left not closed.
    qint64 run(long started, bool closed = false, long completed = 99999999) {
        Db d = db();
        return SchoolRows(d).run({.course = course,
                                  .instructor = ivo,
                                  .started = started,
                                  .signedOff = completed,
                                  .closed = closed});
    }
    void participant(qint64 runId, qint64 customer, const QString& name) {
        Db d = db();
        SchoolRows(d).participant(runId, customer, name, true);
    }
    QWidget* openCourses() { return world.workspace().show(QStringLiteral("frmCourses")); }
    StandInRoster* openRoster() {
        return dynamic_cast<StandInRoster*>(world.workspace().show(QStringLiteral("frmTripList")));
    }
    void click(QWidget* window, const char* name) {
        QTest::mouseClick(control<QPushButton>(window, name), Qt::LeftButton);
    }
    // Each row of the fixture's trip, in insert order, as name|role|group|tanks|diver_id|staff_id,
    // for example "Tran, Ivo|Instructor|1|3|-1|<ivo>"; -1 stands in an id column the row does not
    // set.
    QStringList roster() {
        Db d = db();
        QStringList all;
        QSqlQuery q = d.query(QStringLiteral("SELECT name, role, \"group\", tanks, diver_id, staff_id "
                                             "FROM triplist WHERE dive_id = ? ORDER BY id"),
                              {Db::id(trip)});
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 6; ++i) {
                row << q.value(i).toString();
            }
            all << row.join(QLatin1Char('|'));
        }
        return all;
    }

    TestWorld world;
    qint64 course = -1;
    qint64 ivo = -1;
    qint64 trip = -1;
    double tanks = 2;
};

// The add button's enabled state follows the roster being opened and closed, and a courses window
// opened while a roster is already open starts enabled.
TEST_F(CourseExports, AddAllToOpenRosterFollowsTheRoster) {
    QWidget* w = openCourses();
    auto* button = control<QPushButton>(w, "cmdAddToRoster");
    EXPECT_FALSE(button->isEnabled());
    openRoster();
    EXPECT_TRUE(button->isEnabled());
    world.workspace().close(QStringLiteral("frmTripList"));
    EXPECT_FALSE(button->isEnabled());
    // Opened while the roster is open, it starts enabled.
    openRoster();
    world.workspace().close(QStringLiteral("frmCourses"));
    EXPECT_TRUE(control<QPushButton>(openCourses(), "cmdAddToRoster")->isEnabled());
}

// A roster that closes itself right after opening first enables the button, then disables it once
// its close is processed.
TEST_F(CourseExports, ARosterThatFailsToOpenCountsAsClosed) {
    QWidget* w = openCourses();
    // The roster closes itself while opening (its trip could not be loaded).
    world.workspace().registerWindow(QStringLiteral("frmTripList"), [](Workspace& ws) -> QWidget* {
        auto* failing = new StandInRoster(-1, 0);
        // Queued, so the close runs only after show() has returned and the window has been
        // announced open; processEvents below delivers it.
        QMetaObject::invokeMethod(failing, [&ws, failing] { ws.closeWindow(failing); },
                                  Qt::QueuedConnection);
        return failing;
    });
    world.workspace().show(QStringLiteral("frmTripList"));
    EXPECT_TRUE(control<QPushButton>(w, "cmdAddToRoster")->isEnabled());  // announced open
    QApplication::processEvents();
    EXPECT_EQ(world.workspace().find(QStringLiteral("frmTripList")), nullptr);
    EXPECT_FALSE(control<QPushButton>(w, "cmdAddToRoster")->isEnabled());
}

// The instructor row comes first, then the students in the order they joined the run. The
// instructor is counted, so two students give "3 participants". A customer-less participant keeps
// diver_id -1, and the apostrophe in O'Brien is stored as a backtick.
TEST_F(CourseExports, TheRunGoesOntoTheRosterAsOneGroupWithTheExactMessages) {
    const qint64 r = run(20261201);
    const qint64 ana = [&] {
        Db d = db();
        return SchoolRows(d).customer({.first = QStringLiteral("Ana"), .last = QStringLiteral("Kim")});
    }();
    participant(r, ana, QStringLiteral("Ana Kim"));
    participant(r, -1, QStringLiteral("O'Brien"));
    tanks = 3;
    StandInRoster* stand = openRoster();
    QWidget* w = openCourses();
    click(w, "cmdAddToRoster");
    EXPECT_EQ(roster(), (QStringList{QStringLiteral("Tran, Ivo|Instructor|1|3|-1|%1").arg(ivo),
                                     QStringLiteral("Ana Kim|Student|1|3|%1|-1").arg(ana),
                                     QStringLiteral("O`Brien|Student|1|3|-1|-1")}));
    // One add leads to exactly one roster refresh, requested with false.
    EXPECT_EQ(stand->refreshed, QList<bool>{false});
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("3 participants have been added into group 1 of the currently open "
                             "roster!"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::None);

    // Twice: all are listed.
    click(w, "cmdAddToRoster");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("It seems that this group is already listed in the open roster. "
                             "Group not added."));
    EXPECT_EQ(roster().size(), 3);

    // One more participant: added into the next group, the others counted as listed.
    participant(r, -1, QStringLiteral("Cy"));
    world.workspace().close(QStringLiteral("frmCourses"));
    w = openCourses();
    click(w, "cmdAddToRoster");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("1 participants have been added into group 2 of the currently open "
                             "roster! \n3 participants were not added because they are already "
                             "listed in the roster."));
    EXPECT_EQ(roster().last(), QStringLiteral("Cy|Student|2|3|-1|-1"));
}

// The edge of the twenty groups: with 1 to 19 taken the run gets group 20 like any other; only
// a roster whose twenty groups are all taken puts the run in no group, and says so.
TEST_F(CourseExports, TheLastOfTheTwentyGroupsIsGivenAndOnlyAFullRosterSaysSo) {
    // `taken` groups are filled before each add. With 19 taken the run gets group 20, and with all
    // 20 taken its rows carry group 99, which the added message then names too.
    const struct {
        int taken;
        const char* group;
        bool full;
    } cases[] = {{19, "20", false}, {20, "99", true}};
    for (const auto& c : cases) {
        {
            Db d = db();
            // Each case starts from an empty roster and no runs, so only this case's single run
            // and participant are added; participants are deleted before the runs they belong to.
            d.exec(QStringLiteral("DELETE FROM triplist"));
            for (int g = 1; g <= c.taken; ++g) {
                d.exec(QStringLiteral("INSERT INTO triplist (dive_id, name, \"group\") "
                                      "VALUES (?, ?, ?)"),
                       {Db::id(trip), QStringLiteral("Diver %1").arg(g), g});
            }
            d.exec(QStringLiteral("DELETE FROM student_courses_students"));
            d.exec(QStringLiteral("DELETE FROM Student_Courses"));
        }
        const qint64 r = run(20261201);
        participant(r, -1, QStringLiteral("Cy"));
        world.workspace().close(QStringLiteral("frmCourses"));
        openRoster();
        QWidget* w = openCourses();
        // Cleared so that `texts` holds only the boxes from this click.
        world.messages.clear();
        click(w, "cmdAddToRoster");
        // The run adds two rows, the instructor and Cy, so the message reads "2 participants", and
        // the tanks column shows the default of 2.
        EXPECT_EQ(roster().last(), QStringLiteral("Cy|Student|%1|2|-1|-1").arg(QLatin1String(c.group)))
            << c.taken;
        QStringList texts;
        for (const auto& box : world.messages.shown()) {
            texts << box.text;
        }
        EXPECT_EQ(texts.contains(QStringLiteral(
                      "You already have 20 groups allocated for this trip, therefore the people "
                      "on this course have not been assigned a group")),
                  c.full)
            << c.taken;
        // The added message is always the last box, coming after the full-roster warning when that
        // warning is shown.
        EXPECT_EQ(texts.last(), QStringLiteral("2 participants have been added into group ") +
                                    QLatin1String(c.group) +
                                    QStringLiteral(" of the currently open roster!"))
            << c.taken;
    }
}

// When one insert is refused, none of the run's rows stay, including the instructor's. When the
// trip open in the roster has been deleted, the add is refused with its own message.
TEST_F(CourseExports, AFailureAddsNobodyAndATripGoneSaysSo) {
    const qint64 r = run(20261201);
    participant(r, -1, QStringLiteral("Ben"));
    openRoster();
    QWidget* w = openCourses();
    {
        Db d = db();
        // SQLite's RAISE(ABORT) makes only Ben's insert fail, which tests that the rows added
        // before it are undone too.
        d.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON triplist WHEN NEW.name = 'Ben' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    click(w, "cmdAddToRoster");
    // The instructor row would be inserted before Ben's, so an empty roster shows the whole add
    // was undone.
    EXPECT_EQ(roster(), QStringList());
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.last()->text.startsWith(QStringLiteral("Nobody was added to the open roster.")));

    {
        Db d = db();
        d.exec(QStringLiteral("DROP TRIGGER refuse"));
        d.exec(QStringLiteral("DELETE FROM dives WHERE id = ?"), {Db::id(trip)});
    }
    click(w, "cmdAddToRoster");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("The trip open in the roster no longer exists. Nobody was added."));
    Db d = db();
    // After the trip is gone, nothing was written to triplist under any trip.
    EXPECT_EQ(d.scalar(QStringLiteral("SELECT count(*) FROM triplist")).toInt(), 0);
}

TEST_F(CourseExports, TheListIsExportedAsShown) {
    const qint64 closed = run(20261101, true, 20261120);
    participant(closed, -1, QStringLiteral("Ann"));
    run(20261201);
    QWidget* w = openCourses();
    // By instructor, every run.
    control<QRadioButton>(w, "optSelectBy(2)")->click();
    // Selecting by instructor lists both the closed run and the open one.
    ASSERT_EQ(control<ReportList>(w, "lstCourses")->rowCount(), 2);

    // The next file dialog returns no choice, so the export stops without showing any message.
    world.files.cancel();
    click(w, "cmdExportList");
    EXPECT_TRUE(world.messages.texts().isEmpty());

    // The chosen path has no extension, and the file is saved as runs.xlsx.
    world.files.choose(world.path(QStringLiteral("runs")));
    click(w, "cmdExportList");
    EXPECT_EQ(world.files.filters().last(), QStringLiteral("Excel Files (*.xlsx)|*.xlsx"));
    EXPECT_EQ(world.messages.texts(), QStringList{QStringLiteral("Excel report saved successfully")});
    const QString saved = world.path(QStringLiteral("runs.xlsx"));
    // Saving opens no file or link on the desktop.
    EXPECT_TRUE(world.desktop.urls.isEmpty());
    // The workbook is read as a zip: texts come from the shared strings entry and cell values from
    // the first worksheet.
    const auto zip = zipEntries(saved);
    const QString strings = QString::fromUtf8(zip.value(QStringLiteral("xl/sharedStrings.xml")));
    const QString sheet = QString::fromUtf8(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(strings.contains(QStringLiteral("All Courses Instructed by: Tran, Ivo")));
    // The run that was never closed is reported as still active.
    EXPECT_TRUE(strings.contains(QStringLiteral("Still Active")));
    // 20 November 2026 and 1 November 2026 as date values.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>46346</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>46327</v>")));
}

}  // namespace
