/*
 * Drives the frmMixedGases dialog as a user reaches it, from the roster of today's trip through
 * its equipment tab and cmdMix. Helpers type into boxes and send the focus-out that makes the
 * dialog act on a box. Others read the dialog's list, and read triplist_gasmixes through fresh Db
 * handles. Each test compares what is shown, what is stored and what the roster reports. Messages
 * go to the test world, which records them and gives queued answers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QSqlQuery>
#include <QTest>

#include "dives/RosterFeature.h"
#include "dives/frmMixedGases.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "support/Typing.h"
#include "widgets/ReportList.h"

namespace {

// Used as the trip date, so opening the roster lands on the trip SetUp makes.
const QString kToday = QStringLiteral("20261212");

class MixedGasesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        world.area().show();
        world.area().activateWindow();
        Db db = world.database().open();
        SchoolRows rows(db);
        rows.site(QStringLiteral("Blue Hole"), QStringLiteral("North Reef"), QStringLiteral("Malta"));
        trip = rows.trip({.date = kToday, .entries = 0});
        // Ana is the trip's only entry, so the roster's first row is hers.
        ana = rows.entry({.trip = trip, .name = QStringLiteral("Ana")});
    }
    void TearDown() override {
        if (QDialog* d = dialog()) {
            d->close();
        }
        // Flushing deferred deletes removes a closed dialog before the world goes away, and lets
        // dialog() return nullptr once it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Workspace& ws() { return world.workspace(); }
    int mixRows() {
        Db db = world.database().open();
        return db.scalar(QStringLiteral("SELECT count(*) FROM triplist_gasmixes")).toInt();
    }
    QString stored() {
        Db db = world.database().open();
        QStringList out;
        // Ordered by id, rows come in the order they were added, each as entry/trip/o2/n2/he; the
        // checks below expect ana first and trip second.
        QSqlQuery q = db.query(QStringLiteral("SELECT triplist_id, dive_id, o2mix, n2mix, hemix FROM "
                                              "triplist_gasmixes ORDER BY id"));
        while (q.next()) {
            out << QStringLiteral("%1/%2/%3/%4/%5")
                       .arg(q.value(0).toLongLong())
                       .arg(q.value(1).toLongLong())
                       .arg(q.value(2).toDouble())
                       .arg(q.value(3).toDouble())
                       .arg(q.value(4).toDouble());
        }
        return out.join(QLatin1Char(' '));
    }
    // The roster open on today's trip with the gas-mix window over it, as "Gas Mixes" opens it.
    QDialog* openMixes() {
        // Returns nullptr when no roster window was found, so tests assert on the result before
        // touching any control.
        openTripRoster(ws());
        QWidget* roster = ws().find(QStringLiteral("frmTripList"));
        if (!roster) {
            return nullptr;
        }
        control<QTabWidget>(roster, "TabStrip1")
            ->setCurrentWidget(control<QWidget>(roster, "tabEquipment"));
        control<QPushButton>(roster, "cmdMix")->click();
        return dialog();
    }
    // Looked up by object name on every call, so each helper sees the current dialog, or nullptr
    // after it has been deleted.
    QDialog* dialog() { return qobject_cast<QDialog*>(ws().find(QStringLiteral("frmMixedGases"))); }
    QLineEdit* box(const char* name) { return control<QLineEdit>(dialog(), name); }
    ReportList* gases() { return control<ReportList>(dialog(), "lstGases"); }
    // Columns 0 to 2 as shown, percent signs included, e.g. "21%/35%/44%".
    QString listed() {
        QStringList out;
        for (int i = 0; i < gases()->rowCount(); ++i) {
            out << gases()->text(i, 0) + QLatin1Char('/') + gases()->text(i, 1) + QLatin1Char('/') +
                       gases()->text(i, 2);
        }
        return out.join(QLatin1Char(' '));
    }
    // Types into a box as the user does and leaves it.
    void enter(const char* name, const QString& text) {
        QLineEdit* b = box(name);
        // Selecting all and pressing Delete empties the box first, so the typed text replaces the
        // old value rather than joining it.
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        typeText(b, text);
        // Leaving the box is what makes the dialog read it; the FocusOut event goes straight to
        // the box, so no real focus change is needed.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(b, &out);
    }
    void click(const char* name) { control<QPushButton>(dialog(), name)->click(); }
    // Read from the roster window, so it shows whether the roster was refreshed after an add or a
    // remove.
    QString rosterTotal() {
        return control<QLineEdit>(ws().find(QStringLiteral("frmTripList")), "txtTotalMixedGas")->text();
    }
    QString rosterName() {
        return control<ReportList>(ws().find(QStringLiteral("frmTripList")), "lstParticipants2")
            ->text(0, 0);
    }

    TestWorld world;
    qint64 trip = -1;
    qint64 ana = -1;
};

TEST_F(MixedGasesWindow, EveryNamedControlIsThereWithItsCaption) {
    QDialog* d = openMixes();
    ASSERT_NE(d, nullptr);
    // The caption keeps its leading space; equal minimum and maximum sizes mean the dialog cannot
    // be resized.
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Mixed Gases"));
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_EQ(QApplication::activeModalWidget(), d);
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {{"cmdAdd", "Add New Mix"},
                   {"cmdDelete", "Remove Selected Mix"},
                   {"cmdClose", "Close Window"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QPushButton>(d, b.name)->text(), QLatin1String(b.caption)) << b.name;
    }
    for (const char* name : {"txto2", "txtn2", "txthe"}) {
        EXPECT_EQ(box(name)->text(), QStringLiteral("0")) << name;
        EXPECT_EQ(box(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << name;
        EXPECT_TRUE(box(name)->isVisible()) << name;
    }
    // The id boxes exist but stay hidden.
    for (const char* name : {"txtTriplistID", "txtDiveID"}) {
        EXPECT_FALSE(box(name)->isVisible()) << name;
    }
    // The headings hold a superscript two, so they are compared as UTF-8.
    const char* headings[] = {"O² Mix", "N² Mix", "HE Mix"};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(gases()->model()->headerData(c, Qt::Horizontal).toString(),
                  QString::fromUtf8(headings[c]));
    }
    QStringList labels;
    for (const QLabel* l : d->findChildren<QLabel*>()) {
        labels << l->text();
    }
    for (const char* caption : {"Gas Mixes Used:", "O² Mix:", "N² Mix:", "HE Mix:", "%"}) {
        EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
    }
    click("cmdClose");
    // Closing only schedules deletion; after the flush the workspace no longer finds the dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialog(), nullptr) << "closed, a new one is made next time";
}

TEST_F(MixedGasesWindow, LeavingABoxKeepsItsNumberAndOxygenCompletesTheNitrogen) {
    ASSERT_NE(openMixes(), nullptr);
    // Leaving the helium box keeps the leading number and drops the rest: " 7x" gives 7 and "9-1"
    // gives 9. "1e2" reads as 100 and ".5" shows as 0.5. Text with no number, or no text at all,
    // shows 0.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"32", "32"}, {" 7x", "7"}, {"abc", "0"}, {"", "0"}, {"2.5", "2.5"},
                 {".5", "0.5"}, {"-5", "-5"}, {"1e2", "100"}, {"9-1", "9"}};
    for (const auto& c : cases) {
        enter("txthe", QString::fromLatin1(c.typed));
        EXPECT_EQ(box("txthe")->text(), QLatin1String(c.shown)) << c.typed;
    }
    // The parse skips leading spaces and stops at the percent sign.
    EXPECT_EQ(frmMixedGases::numericValue(QStringLiteral("  12.5%")), 12.5);
    // At most three characters, also when pasted.
    box("txto2")->selectAll();
    // insert bypasses the keyboard, so this checks that the three-character limit holds for any
    // edit, not only for typing.
    box("txto2")->insert(QStringLiteral("12345"));
    EXPECT_LE(box("txto2")->text().size(), 3);

    // Helium is reset first, since the completion gives nitrogen as 100 minus oxygen minus helium:
    // 100 - 32 - 0 = 68.
    enter("txthe", QStringLiteral("0"));
    enter("txto2", QStringLiteral("32"));
    EXPECT_EQ(box("txtn2")->text(), QStringLiteral("68"));
    enter("txthe", QStringLiteral("10"));
    EXPECT_EQ(box("txtn2")->text(), QStringLiteral("68")) << "only leaving the oxygen completes";
    // With helium at 10, 100 - 2.5 - 10 = 87.5, four characters, more than typing into the box
    // allows.
    enter("txto2", QStringLiteral("2.5"));
    EXPECT_EQ(box("txtn2")->text(), QStringLiteral("87.5")) << "shown whole, not cut to 3";
}

TEST_F(MixedGasesWindow, AddingChecksInOrderAndStoresForTheEntryAndTheRosterFollows) {
    ASSERT_NE(openMixes(), nullptr);
    const struct {
        const char *o2, *n2, *he;
        const char* message;  // none: added
    } cases[] = {
        {"101", "-5", "200", "Please enter an O² mix between 0% and 100% or lower"},
        {"-1", "50", "50", "Please enter an O² mix between 0% and 100% or lower"},
        {"50", "101", "-1", "Please enter an N² mix between 0% and 100% or lower"},
        {"50", "50", "-1", "Please enter an HE mix between 0% and 100% or lower"},
        {"21", "35", "40", "Please ensure your gas mix percentages add up to 100%"},
        {"21", "35", "44", nullptr},
    };
    for (const auto& c : cases) {
        // Each case starts with no recorded messages, so the single-message check sees only this
        // click.
        world.messages.clear();
        // The nitrogen is typed after the oxygen, so that the completion does not hide it.
        enter("txto2", QLatin1String(c.o2));
        enter("txthe", QLatin1String(c.he));
        enter("txtn2", QLatin1String(c.n2));
        // Problems are reported in the order of GasMixStore::check: O2, then N2, then HE, then the
        // sum. 21 + 35 + 40 = 96 fails only the sum.
        click("cmdAdd");
        if (c.message) {
            ASSERT_EQ(world.messages.shown().size(), 1U) << c.o2 << c.n2 << c.he;
            EXPECT_EQ(world.messages.last()->text, QString::fromUtf8(c.message));
            EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
            EXPECT_EQ(mixRows(), 0);
            EXPECT_EQ(box("txto2")->text(), QLatin1String(c.o2)) << "the typed values stay";
        } else {
            EXPECT_TRUE(world.messages.shown().empty());
        }
    }
    // Only the last, valid case was stored, for Ana on the trip.
    EXPECT_EQ(stored(), QStringLiteral("%1/%2/21/35/44").arg(ana).arg(trip));
    EXPECT_EQ(listed(), QStringLiteral("21%/35%/44%"));
    EXPECT_EQ(rosterTotal(), QStringLiteral("1"));
    // The roster marks an entry that has a mix by adding "(Mix)" to the name.
    EXPECT_EQ(rosterName(), QStringLiteral("Ana (Mix)"));

    // The boxes keep the mix: another tank of it is one click.
    enter("txthe", QStringLiteral("0"));
    enter("txto2", QStringLiteral("32"));
    click("cmdAdd");
    click("cmdAdd");
    EXPECT_EQ(listed(), QStringLiteral("21%/35%/44% 32%/68%/0% 32%/68%/0%"));
    EXPECT_EQ(rosterTotal(), QStringLiteral("3"));
}

TEST_F(MixedGasesWindow, RemovingAsksFirstAndAnEmptyListAsksNothing) {
    ASSERT_NE(openMixes(), nullptr);
    // With no rows there is nothing to confirm, so no question is asked at all.
    click("cmdDelete");
    EXPECT_TRUE(world.messages.shown().empty()) << "nothing to remove, nothing asked";

    enter("txto2", QStringLiteral("32"));
    click("cmdAdd");
    // Nitrogen completes to 64 here, which the remaining row shows after the removal.
    enter("txto2", QStringLiteral("36"));
    click("cmdAdd");
    ASSERT_EQ(gases()->rowCount(), 2);
    gases()->setCurrentRow(0);
    // A No answer is queued for the confirmation, so the first delete must leave both rows.
    world.messages.answer(Messages::Answer::No);
    click("cmdDelete");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to delete this gas mix?"));
    EXPECT_EQ(mixRows(), 2);
    world.messages.answer(Messages::Answer::Yes);
    click("cmdDelete");
    EXPECT_EQ(listed(), QStringLiteral("36%/64%/0%"));
    EXPECT_EQ(stored(), QStringLiteral("%1/%2/36/64/0").arg(ana).arg(trip));
    EXPECT_EQ(rosterTotal(), QStringLiteral("1"));
    // Both queued answers were consumed, one for each delete click.
    EXPECT_TRUE(world.messages.allAnswersUsed());
}

TEST_F(MixedGasesWindow, AFailedAddOrRemovalSaysSoAndListsWhatIsStored) {
    ASSERT_NE(openMixes(), nullptr);
    {
        Db db = world.database().open();
        db.exec(QStringLiteral("CREATE TRIGGER test_failure BEFORE INSERT ON triplist_gasmixes "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    enter("txto2", QStringLiteral("32"));
    click("cmdAdd");
    ASSERT_EQ(world.messages.shown().size(), 1U);
    EXPECT_TRUE(world.messages.last()->text.startsWith(QStringLiteral("The gas mix could not be added.")));
    EXPECT_EQ(gases()->rowCount(), 0);
    EXPECT_EQ(mixRows(), 0);
    EXPECT_EQ(rosterTotal(), QStringLiteral("0"));

    // A removal that fails keeps the row listed as it is kept stored.
    {
        Db db = world.database().open();
        db.exec(QStringLiteral("DROP TRIGGER test_failure"));
        db.exec(QStringLiteral("CREATE TRIGGER test_failure BEFORE DELETE ON triplist_gasmixes "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    // The oxygen box still holds 32, so this add stores 32/68/0 now that inserts work again.
    click("cmdAdd");
    ASSERT_EQ(gases()->rowCount(), 1);
    world.messages.clear();
    world.messages.answer(Messages::Answer::Yes);
    click("cmdDelete");
    // Two messages: the confirmation and then the failure.
    ASSERT_EQ(world.messages.shown().size(), 2U);
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The gas mix could not be removed.")));
    EXPECT_EQ(gases()->rowCount(), 1);
    EXPECT_EQ(mixRows(), 1);
    EXPECT_EQ(rosterTotal(), QStringLiteral("1"));
}

}  // namespace
