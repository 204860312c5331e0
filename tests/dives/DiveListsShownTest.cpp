// The roster (its participants and its equipment tab), dive logging, the gas mixes and the trip
// types act on the entry, mix, type or trip the user sees highlighted, after the keyboard, the
// mouse, heading clicks and the refreshes other windows ask for; their panels (edit lists, the
// equipment tree, the log's edit row, the trips of a type) describe that record.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "dives/DiveLoggingFeature.h"
#include "dives/RosterFeature.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/ListUse.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "support/TripViewFakes.h"
#include "widgets/ReportList.h"

namespace {

using ListUse::clickHeading;
using ListUse::clickRow;
using ListUse::press;

// Today in the test world is 12 December 2026: the roster and dive logging open on today's
// morning trip of the first type.
const QString kToday = QStringLiteral("20261212");
// Ids of the BCD and Regulator types a new school already has.
constexpr qint64 kBcd = 1;
constexpr qint64 kRegulator = 2;

// Today's trip in three groups: Bo and Cy in group 1, Di in group 2, Al in none. The lists show
// them as "Bo Cy - Di - Al", a separator between groups, in this order whatever is clicked.
// Each of them logged the first dive; Bo holds a BCD.
class DiveLists : public ::testing::Test {
public:
    // The window is shown and activated before any list is used, since the moves send keys and
    // clicks to it.
    void SetUp() override {
        world.area().show();
        world.area().activateWindow();
        Db db = world.database().open();
        SchoolRows rows(db);
        const qint64 reef = rows.site(QStringLiteral("Blue Hole"), QStringLiteral("North Reef"),
                                      QStringLiteral("Malta"));
        // The trip is made with no entries of its own, so the four people below make up its whole
        // roster.
        trip = rows.trip({.date = kToday, .sites = {reef, reef, reef, reef}, .entries = 0});
        // Each person logs dive 1 with the given times and depth. The name is kept in people so
        // that a move's person can be resolved to an id.
        const auto person = [&](const char* name, int group, int tanks, const char* in,
                                const char* out, int depth) {
            const qint64 id = rows.entry(
                {.trip = trip, .name = QLatin1String(name), .tanks = tanks, .group = group});
            rows.logAnotherDive(id, 1, QLatin1String(in), QLatin1String(out), depth);
            people[id] = QLatin1String(name);
            return id;
        };
        bo = person("Bo", 1, 1, "10:00", "10:40", 12);
        cy = person("Cy", 1, 2, "10:05", "10:50", 18);
        di = person("Di", 2, 3, "11:00", "11:30", 25);
        // Group 99 is no group, so Al is listed last, after a separator.
        al = person("Al", 99, 4, "11:10", "11:45", 9);
        drift = rows.stockItem({.type = kBcd, .model = QStringLiteral("Drift"), .shopId = "07"});
        // Bo holds Drift, and Apex stays free for any entry to tick.
        rows.allocation(bo, drift, trip);
        apex = rows.stockItem({.type = kRegulator, .model = QStringLiteral("Apex"), .shopId = "2"});
    }
    // Closes the gas mixes dialog if a test left it open, then processes pending deferred
    // deletions before the next test starts.
    void TearDown() override {
        if (auto* mixes = qobject_cast<QDialog*>(ws().find(QStringLiteral("frmMixedGases")))) {
            mixes->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Workspace& ws() { return world.workspace(); }
    // Each read opens its own connection, so it sees what the windows have written.
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        return db.scalar(sql, values);
    }
    // Every entry's value of a column of the roster, "name=value" in name order.
    QString stored(const char* column) {
        Db db = world.database().open();
        QStringList out;
        QSqlQuery q = db.query(QStringLiteral("SELECT name, ifnull(\"%1\", 'NULL') FROM triplist "
                                              "WHERE dive_id = ? ORDER BY name")
                                   .arg(QLatin1String(column)),
                               {Db::id(trip)});
        while (q.next()) {
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        }
        return out.join(QLatin1Char(' '));
    }
    // The same with one entry's value replaced.
    QString storedWith(const QString& before, qint64 entry, const QString& value) {
        QStringList out = before.split(QLatin1Char(' '));
        for (QString& cell : out) {
            if (cell.startsWith(people.at(entry) + QLatin1Char('='))) {
                cell = people.at(entry) + QLatin1Char('=') + value;
            }
        }
        return out.join(QLatin1Char(' '));
    }
    // Returns -1 when no one of that name is in people, as after removeElsewhere.
    qint64 entryNamed(const char* name) const {
        for (const auto& [id, n] : people) {
            if (n == QLatin1String(name)) {
                return id;
            }
        }
        return -1;
    }
    // Every logged depth of the first dive, "name=depth" in name order.
    QString depths() {
        Db db = world.database().open();
        QStringList out;
        QSqlQuery q =
            db.query(QStringLiteral("SELECT l.name, d.max_depth FROM "
                                    "triplist_dive_details d JOIN triplist l ON l.id = "
                                    "d.triplist_id WHERE d.dive_number = 1 ORDER BY "
                                    "l.name"));
        while (q.next()) {
            out << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        }
        return out.join(QLatin1Char(' '));
    }
    // Another window removes an entry with what it owns.
    void removeElsewhere(qint64 entry) {
        Db db = world.database().open();
        db.exec(QStringLiteral("DELETE FROM triplist_equipment WHERE triplist_id = ?"),
                {Db::id(entry)});
        db.exec(QStringLiteral("DELETE FROM triplist_dive_details WHERE triplist_id = ?"),
                {Db::id(entry)});
        db.exec(QStringLiteral("DELETE FROM triplist WHERE id = ?"), {Db::id(entry)});
        people.erase(entry);
    }
    // Another window's change to the roster: a new entry in the first group, listed first.
    void newcomerElsewhere() {
        Db db = world.database().open();
        // Ann is in group 1 and is expected at the top of the lists, ahead of Bo.
        people[SchoolRows(db).entry({.trip = trip, .name = QStringLiteral("Ann"), .group = 1})] =
            QStringLiteral("Ann");
    }

    QWidget* openRoster(bool equipmentTab) {
        openTripRoster(ws());
        QWidget* w = ws().find(QStringLiteral("frmTripList"));
        if (w && equipmentTab) {
            control<QTabWidget>(w, "TabStrip1")
                ->setCurrentWidget(control<QWidget>(w, "tabEquipment"));
        }
        return w;
    }
    QWidget* roster() { return ws().find(QStringLiteral("frmTripList")); }
    QComboBox* combo(const char* name) { return control<QComboBox>(roster(), name); }
    // setCurrentIndex alone does not emit activated, which Qt emits only for user picks. The
    // signal is therefore emitted by hand so the window reacts as it would to a user.
    static void pick(QComboBox* c, const QString& text) {
        const int at = c->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        c->setCurrentIndex(at);
        Q_EMIT c->activated(at);
    }
    QTreeWidget* tree() { return control<QTreeWidget>(roster(), "TreeView1"); }
    // Searches only the tree's top-level nodes, which are the types, for an exact name. Returns
    // nullptr when there is none.
    QTreeWidgetItem* typeNode(const QString& name) {
        const auto found = tree()->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    // A collapsed type is clicked open first, as a user would do. Item nodes read as "model
    // shopid", for example "Drift 07".
    QTreeWidgetItem* itemNode(const QString& type, const QString& text) {
        QTreeWidgetItem* t = typeNode(type);
        if (t && !t->isExpanded()) {
            ListUse::clickCell(tree(), tree()->indexFromItem(t));
        }
        for (int i = 0; t && i < t->childCount(); ++i) {
            if (t->child(i)->text(0) == text) {
                return t->child(i);
            }
        }
        return nullptr;
    }
    // Lists every allocation as "name:model". In the setup state this gives "Bo:Drift".
    QString holders() {
        return scalar(QStringLiteral("SELECT group_concat(l.name || ':' || s.model, ' ') FROM "
                                     "triplist_equipment e JOIN triplist l ON l.id = "
                                     "e.triplist_id JOIN Equipment_Stock s ON s.id = "
                                     "e.equipment_id"))
            .toString();
    }

    TestWorld world;
    qint64 trip = -1;
    qint64 bo = -1;
    qint64 cy = -1;
    qint64 di = -1;
    qint64 al = -1;
    qint64 drift = -1;
    qint64 apex = -1;
    std::map<qint64, QString> people;
};

// What the user, or another window, does to a roster list before acting, and whom it leaves
// current. The same moves serve both roster tabs' lists and dive logging's; `refresh` is the
// window's hand-off that other windows call after changing the trip's roster.
using Refresh = std::function<void()>;
// name becomes the test name's suffix. move acts on the list it is given and may call refresh.
// person is whom the move must leave current.
struct EntryMove {
    const char* name;
    std::function<void(DiveLists&, ReportList*, const Refresh&)> move;
    const char* person;
};

// gtest prints the move by its name instead of its bytes.
void PrintTo(const EntryMove& move, std::ostream* os) {
    *os << move.name;
}

// The rows are 0 Bo, 1 Cy, 2 separator, 3 Di, 4 separator, 5 Al. Home followed by three Downs
// passes Cy and the separator and lands on Di. End followed by two Ups goes from Al past the
// separator to Di.
const EntryMove kEntryMoves[] = {
    {"ArrowsPastASeparator",
     [](DiveLists&, ReportList* l, const Refresh&) {
         press(l, {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down});
     },
     "Di"},
    {"EndThenUpPastASeparator",
     [](DiveLists&, ReportList* l, const Refresh&) {
         press(l, {Qt::Key_End, Qt::Key_Up, Qt::Key_Up});
     },
     "Di"},
    {"Click", [](DiveLists&, ReportList* l, const Refresh&) { clickRow(l, 1); }, "Cy"},
    {"Letter",
     [](DiveLists&, ReportList* l, const Refresh&) {
         // After clicking Bo, typing "a" jumps to the first name starting with A, which is Al.
         clickRow(l, 0, 0);
         QTest::keyClicks(l, "a");
     },
     "Al"},
    // The groups stand in their order: heading clicks leave it.
    {"HeadingClicksThenClick",
     [](DiveLists&, ReportList* l, const Refresh&) {
         const QStringList before = ListUse::column(l, 0);
         for (int c = 0; c < 4; ++c) {
             clickHeading(l, c);
             clickHeading(l, c);
             EXPECT_EQ(ListUse::column(l, 0), before) << "heading " << c;
         }
         clickRow(l, 3);
     },
     "Di"},
    {"AnotherWindowsNewcomerListedBefore",
     [](DiveLists& t, ReportList* l, const Refresh& refresh) {
         // Di is made current at row 3. Ann's arrival shifts every row, but Di must stay current
         // after the refresh.
         clickRow(l, 3);
         t.newcomerElsewhere();
         refresh();
         ASSERT_EQ(ListUse::column(l, 0).first(), QStringLiteral("Ann"));
     },
     "Di"},
    {"ANeighbourRemovedByAnotherWindow",
     [](DiveLists& t, ReportList* l, const Refresh& refresh) {
         // Cy is made current at row 1. Removing Bo moves Cy to the top, but Cy must stay current.
         clickRow(l, 1);
         t.removeElsewhere(t.bo);
         refresh();
         ASSERT_EQ(ListUse::column(l, 0).first(), QStringLiteral("Cy"));
     },
     "Cy"},
};

class DiveListsMoved : public DiveLists, public ::testing::WithParamInterface<EntryMove> {
public:
    // Resolved after the move, since a move can add or remove people.
    qint64 target() const { return entryNamed(GetParam().person); }
};

// Each instantiation is named after its move, for example
// Moves/DiveListsMoved.TheRosterEditsTheEntryShown/Click.
INSTANTIATE_TEST_SUITE_P(Moves, DiveListsMoved, ::testing::ValuesIn(kEntryMoves),
                         [](const ::testing::TestParamInfo<EntryMove>& param) {
                             return std::string(param.param.name);
                         });

// The participants tab: the edit lists show the entry highlighted, picks in them change it (also
// when the change moves its row to another group), and "Remove" removes it.
TEST_P(DiveListsMoved, TheRosterEditsTheEntryShown) {
    openRoster(false);
    auto* l = control<ReportList>(roster(), "lstParticipants");
    GetParam().move(*this, l,
                    [this] { dynamic_cast<RosterHandOff*>(roster())->popParticipantList(false); });
    const qint64 id = target();
    ASSERT_EQ(l->currentId(), id);
    EXPECT_EQ(ListUse::current(l, 0), QLatin1String(GetParam().person));
    EXPECT_EQ(ListUse::highlighted(l), QList<int>{l->currentRow()});
    EXPECT_EQ(
        combo("cmbTanks")->currentText(),
        scalar(QStringLiteral("SELECT tanks FROM triplist WHERE id = ?"), {Db::id(id)}).toString());
    // Column 3 of the participants list is the group.
    EXPECT_EQ(combo("cmbGroup")->currentText(), l->text(l->currentRow(), 3));

    // Another group moves the entry's row; it stays the one shown and edited.
    const QString groups = stored("group");
    // Picking group 5 changes only the current entry's stored group, which moves its row to
    // another place in the list. The entry must stay current, and the tank pick that follows must
    // go to it too.
    pick(combo("cmbGroup"), QStringLiteral("5"));
    EXPECT_EQ(stored("group"), storedWith(groups, id, QStringLiteral("5")));
    ASSERT_EQ(l->currentId(), id);
    EXPECT_EQ(l->text(l->currentRow(), 3), QStringLiteral("5"));
    const QString tanks = stored("tanks");
    pick(combo("cmbTanks"), QStringLiteral("7"));
    EXPECT_EQ(stored("tanks"), storedWith(tanks, id, QStringLiteral("7")));
    EXPECT_EQ(combo("cmbTanks")->currentText(), QStringLiteral("7"));
    EXPECT_EQ(combo("cmbGroup")->currentText(), QStringLiteral("5"));

    const int entries =
        scalar(QStringLiteral("SELECT count(*) FROM triplist WHERE dive_id = ?"), {Db::id(trip)})
            .toInt();
    // Answers the confirmation that "Remove" asks with Yes.
    world.messages.answer(Messages::Answer::Yes);
    control<QPushButton>(roster(), "cmdDelete")->click();
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT count(*) FROM triplist WHERE id = ?"), {Db::id(id)}).toInt(),
        0);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT count(*) FROM triplist WHERE dive_id = ?"), {Db::id(trip)})
            .toInt(),
        entries - 1);
    // findId returns -1 once the removed entry has no row left in the list.
    EXPECT_EQ(l->findId(id), -1);
}

// The equipment tab: the tree shows the items of the entry highlighted, a tick allocates to
// that entry, and "Gas Mixes" opens on it.
TEST_P(DiveListsMoved, TheEquipmentTreeAllocatesToTheEntryShown) {
    openRoster(true);
    auto* l = control<ReportList>(roster(), "lstParticipants2");
    GetParam().move(*this, l,
                    [this] { dynamic_cast<RosterHandOff*>(roster())->popParticipantList(false); });
    const qint64 id = target();
    ASSERT_EQ(l->currentId(), id);
    EXPECT_EQ(ListUse::highlighted(l), QList<int>{l->currentRow()});
    // The BCD Bo holds is ticked only on Bo's tree, and out of reach on everyone else's.
    if (people.count(bo) > 0) {
        QTreeWidgetItem* held = itemNode(QStringLiteral("BCD"), QStringLiteral("Drift 07"));
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->checkState(0), id == bo ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(bool(held->flags() & Qt::ItemIsEnabled), id == bo);
    }
    QTreeWidgetItem* free = itemNode(QStringLiteral("Regulator"), QStringLiteral("Apex 2"));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->checkState(0), Qt::Unchecked);
    // Clicking Apex's cell must allocate it to the current entry and tick it.
    ListUse::clickCell(tree(), tree()->indexFromItem(free));
    EXPECT_EQ(scalar(QStringLiteral("SELECT triplist_id FROM triplist_equipment WHERE "
                                    "equipment_id = ?"),
                     {Db::id(apex)})
                  .toLongLong(),
              id);
    EXPECT_EQ(free->checkState(0), Qt::Checked);

    // The gas mixes dialog must open on the current entry, whose id it shows in txtTriplistID.
    control<QPushButton>(roster(), "cmdMix")->click();
    auto* mixes = qobject_cast<QDialog*>(ws().find(QStringLiteral("frmMixedGases")));
    ASSERT_NE(mixes, nullptr);
    EXPECT_EQ(control<QLineEdit>(mixes, "txtTriplistID")->text(), QString::number(id));
}

// Dive logging: the edit row shows the entry highlighted, and "Save Details" saves to it.
TEST_P(DiveListsMoved, DiveLoggingSavesTheEntryShown) {
    openDiveLogging(ws());
    QWidget* w = ws().find(QStringLiteral("frmDiveLogging"));
    ASSERT_NE(w, nullptr);
    auto* l = control<ReportList>(w, "lstLogs");
    ASSERT_EQ(ListUse::column(l, 0), (QStringList{"Bo", "Cy", "-", "Di", "-", "Al"}));
    // Dive logging's refresh is reloadTrip rather than popParticipantList.
    GetParam().move(*this, l, [w] { dynamic_cast<TripViewHandOff*>(w)->reloadTrip(); });
    const qint64 id = target();
    ASSERT_EQ(l->currentId(), id);
    EXPECT_EQ(ListUse::highlighted(l), QList<int>{l->currentRow()});
    const auto logged = [&](const char* column) {
        return scalar(QStringLiteral("SELECT %1 FROM triplist_dive_details WHERE triplist_id = ? "
                                     "AND dive_number = 1")
                          .arg(QLatin1String(column)),
                      {Db::id(id)})
            .toString();
    };
    EXPECT_EQ(control<QLineEdit>(w, "txtMaxDepth")->text(), logged("max_depth"));
    EXPECT_EQ(control<QLineEdit>(w, "txtTimeIn")->text(), logged("time_in"));
    EXPECT_EQ(control<QLineEdit>(w, "txtTimeOut")->text(), logged("time_out"));
    EXPECT_TRUE(control<QCheckBox>(w, "chkDived")->isChecked());

    const QString before = depths();
    auto* box = control<QLineEdit>(w, "txtMaxDepth");
    box->clear();
    QTest::keyClicks(box, "33");
    // Saving must show no message, change only the current entry's dive 1 depth, and show "33 m"
    // in column 5 of that entry's row.
    control<QPushButton>(w, "cmdSave")->click();
    EXPECT_TRUE(world.messages.shown().empty()) << world.messages.texts().join(' ').toStdString();
    EXPECT_EQ(depths(), storedWith(before, id, QStringLiteral("33")));
    EXPECT_EQ(l->currentId(), id);
    EXPECT_EQ(l->text(l->currentRow(), 5), QStringLiteral("33 m"));
}

TEST_F(DiveLists, TheArrowKeysOntoASeparatorLeaveNobodyShownOnEitherTab) {
    openRoster(true);
    auto* l = control<ReportList>(roster(), "lstParticipants2");
    // Home and Down select Cy. One more Down lands on the separator at row 2, which leaves no
    // current entry.
    press(l, {Qt::Key_Home, Qt::Key_Down});
    ASSERT_EQ(l->currentId(), cy);
    ASSERT_GT(tree()->topLevelItemCount(), 0);
    press(l, Qt::Key_Down);
    EXPECT_FALSE(l->hasCurrent());
    EXPECT_TRUE(ListUse::highlighted(l).isEmpty());
    // On a separator the tree empties instead of keeping the previous entry's items, and "Gas
    // Mixes" opens nothing.
    EXPECT_EQ(tree()->topLevelItemCount(), 0) << "the tree stays on nobody, not on Cy";
    control<QPushButton>(roster(), "cmdMix")->click();
    EXPECT_EQ(ws().find(QStringLiteral("frmMixedGases")), nullptr);
    press(l, Qt::Key_Down);
    ASSERT_EQ(l->currentId(), di);
    QTreeWidgetItem* free = itemNode(QStringLiteral("Regulator"), QStringLiteral("Apex 2"));
    ASSERT_NE(free, nullptr);
    ListUse::clickCell(tree(), tree()->indexFromItem(free));
    EXPECT_EQ(holders(), QStringLiteral("Bo:Drift Di:Apex"));
    // Back up onto the separator and on to Cy: Cy's tree, where Di's regulator is out of reach.
    press(l, {Qt::Key_Up});
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    press(l, {Qt::Key_Up});
    ASSERT_EQ(l->currentId(), cy);
    free = itemNode(QStringLiteral("Regulator"), QStringLiteral("Apex 2"));
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(free->flags() & Qt::ItemIsEnabled);

    // The participants tab alike: on a separator the edit lists show nothing and change nothing.
    control<QTabWidget>(roster(), "TabStrip1")
        ->setCurrentWidget(control<QWidget>(roster(), "tabParticipants"));
    auto* people1 = control<ReportList>(roster(), "lstParticipants");
    press(people1, {Qt::Key_Home, Qt::Key_Down});
    // Cy has two tanks. On the separator both edit lists go blank, a tank pick writes nothing, and
    // "Remove" removes no one and asks nothing.
    ASSERT_EQ(combo("cmbTanks")->currentText(), QStringLiteral("2"));
    press(people1, Qt::Key_Down);
    EXPECT_FALSE(people1->hasCurrent());
    EXPECT_EQ(combo("cmbTanks")->currentText(), QString());
    EXPECT_EQ(combo("cmbGroup")->currentText(), QString());
    const QString tanks = stored("tanks");
    pick(combo("cmbTanks"), QStringLiteral("9"));
    EXPECT_EQ(stored("tanks"), tanks);
    control<QPushButton>(roster(), "cmdDelete")->click();
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST_F(DiveLists, OnASeparatorDiveLoggingShowsAndSavesNobody) {
    openDiveLogging(ws());
    QWidget* w = ws().find(QStringLiteral("frmDiveLogging"));
    auto* l = control<ReportList>(w, "lstLogs");
    press(l, {Qt::Key_Home, Qt::Key_Down});
    // Cy logged 18 m. On the separator the edit row clears, and a save with values filled in must
    // leave total_changes() as it was.
    ASSERT_EQ(control<QLineEdit>(w, "txtMaxDepth")->text(), QStringLiteral("18"));
    press(l, Qt::Key_Down);
    EXPECT_FALSE(l->hasCurrent());
    EXPECT_EQ(control<QLineEdit>(w, "txtMaxDepth")->text(), QString());
    EXPECT_FALSE(control<QCheckBox>(w, "chkDived")->isChecked());
    const int changes = scalar(QStringLiteral("SELECT total_changes()")).toInt();
    control<QLineEdit>(w, "txtMaxDepth")->setText(QStringLiteral("40"));
    control<QCheckBox>(w, "chkDived")->setChecked(true);
    control<QPushButton>(w, "cmdSave")->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT total_changes()")).toInt(), changes);
    // The next Down reaches Di, whose 25 m fills the edit row again.
    press(l, Qt::Key_Down);
    EXPECT_EQ(l->currentId(), di);
    EXPECT_EQ(control<QLineEdit>(w, "txtMaxDepth")->text(), QStringLiteral("25"));
}

// The gas mixes stand in the order they were added: a heading click leaves it, and "Remove
// Selected Mix" removes the mix highlighted.
TEST_F(DiveLists, RemovingAGasMixRemovesTheOneShown) {
    const struct {
        const char* what;
        std::function<void(ReportList*)> move;
        const char* o2;
        const char* left;  // the oxygen shares stored afterwards
    } cases[] = {
        {"End, then Up",
         [](ReportList* l) {
             press(l, {Qt::Key_End, Qt::Key_Up});
         },
         "36%", "32 28"},
        {"a click", [](ReportList* l) { clickRow(l, 2, 0); }, "28%", "32 36"},
        {"heading clicks, then Down",
         [](ReportList* l) {
             clickHeading(l, 0);
             clickHeading(l, 1);
             press(l, {Qt::Key_Home, Qt::Key_Down});
         },
         "36%", "32 28"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Db db = world.database().open();
            db.exec(QStringLiteral("DELETE FROM triplist_gasmixes"));
            for (const double o2 : {32.0, 36.0, 28.0}) {
                SchoolRows(db).gasMix(di, trip, o2);
            }
        }
        // The roster is opened once and reused by the later cases. Di is made current directly, so
        // the dialog opens on Di.
        if (!roster()) {
            openRoster(true);
        }
        ws().activate(roster());
        control<ReportList>(roster(), "lstParticipants2")->setCurrentId(di);
        control<QPushButton>(roster(), "cmdMix")->click();
        auto* mixes = qobject_cast<QDialog*>(ws().find(QStringLiteral("frmMixedGases")));
        ASSERT_NE(mixes, nullptr);
        auto* l = control<ReportList>(mixes, "lstGases");
        ASSERT_EQ(ListUse::column(l, 0), (QStringList{"32%", "36%", "28%"}));
        c.move(l);
        EXPECT_EQ(ListUse::column(l, 0), (QStringList{"32%", "36%", "28%"}));
        ASSERT_EQ(ListUse::current(l, 0), QLatin1String(c.o2));
        world.messages.answer(Messages::Answer::Yes);
        control<QPushButton>(mixes, "cmdDelete")->click();
        // The oxygen shares left are read in id order, for example "32 28" after 36 is removed.
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(CAST(o2mix AS INTEGER), ' ') FROM "
                                        "(SELECT o2mix FROM triplist_gasmixes ORDER BY id)"))
                      .toString(),
                  QLatin1String(c.left));
        EXPECT_FALSE(ListUse::column(l, 0).contains(QLatin1String(c.o2)));
        mixes->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Trip types: the order is the user's and stays through heading clicks; the trips listed are the
// highlighted type's, and "Show Selected Trip's Log" shows the highlighted trip, however the
// trips were sorted.
class TripTypeLists : public ::testing::Test {
public:
    // A StandInRoster is registered as frmTripList, so "Show Selected Trip's Log" and double
    // clicks are recorded in its shown list instead of opening a roster. All trip types are
    // replaced by four, ordered 1 to 4.
    void SetUp() override {
        world.area().show();
        ws().registerWindow(QStringLiteral("frmTripList"),
                            [](Workspace&) -> QWidget* { return new StandInRoster; });
        Db db = world.database().open();
        db.exec(QStringLiteral("DELETE FROM trip_types"));
        SchoolRows rows(db);
        qint64 order = 1;
        for (const char* name : {"Morning Reef", "Wreck", "Night Dive", "Drift"}) {
            types[QLatin1String(name)] = rows.tripType(QLatin1String(name), order++);
        }
        const auto trip = [&](const char* type, const char* date, const char* time, int people) {
            rows.trip({.date = QLatin1String(date),
                       .time = QLatin1String(time),
                       .tripType = types.at(QLatin1String(type)),
                       .entries = people});
        };
        // Wreck gets three trips with 2, 5 and 1 people, and Night Dive gets one. Morning Reef and
        // Drift have none.
        trip("Wreck", "20261201", "AM", 2);
        trip("Wreck", "20261105", "PM", 5);
        trip("Wreck", "20261220", "AM", 1);
        trip("Night Dive", "20261111", "Night", 3);
    }
    Workspace& ws() { return world.workspace(); }
    QWidget* window() { return ws().find(QStringLiteral("frmTripTypes")); }
    ReportList* typeList() { return control<ReportList>(window(), "lstTripTypes"); }
    ReportList* trips() { return control<ReportList>(window(), "lstDives"); }
    // A type added through its dialog, as the user adds one.
    void addType(const QString& name) {
        // The add dialog is found among the visible top-level widgets by its object name.
        QTest::mouseClick(control<QPushButton>(window(), "cmdAdd"), Qt::LeftButton);
        QDialog* add = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmAddTripType") && w->isVisible()) {
                add = qobject_cast<QDialog*>(w);
            }
        }
        ASSERT_NE(add, nullptr);
        control<QLineEdit>(add, "txtTripType")->setText(name);
        QTest::mouseClick(control<QPushButton>(add, "cmdAdd"), Qt::LeftButton);
    }
    StandInRoster* standIn() {
        return dynamic_cast<StandInRoster*>(ws().find(QStringLiteral("frmTripList")));
    }

    TestWorld world;
    std::map<QString, qint64> types;
};

TEST_F(TripTypeLists, TheTripsShownAreTheTypeShownsAndTheLogShownIsTheTripShown) {
    const struct {
        const char* what;
        std::function<void(TripTypeLists&)> move;
        const char* type;
        const char* shown;  // what "Show Selected Trip's Log" asks the roster for
    } cases[] = {
        {"the type by Down, the trips sorted by people, then Home",
         [](TripTypeLists& t) {
             // Sorting the trips by people, column 2, puts the one-person trip of 20261220 first,
             // so Home selects it.
             press(t.typeList(), {Qt::Key_Home, Qt::Key_Down});
             clickHeading(t.trips(), 2);
             press(t.trips(), Qt::Key_Home);
         },
         "Wreck", "20261220|AM"},
        {"the type by a letter after heading clicks, the trips by a click then a heading",
         [](TripTypeLists& t) {
             clickHeading(t.typeList(), 0);
             clickRow(t.typeList(), 0, 0);
             QTest::keyClicks(t.typeList(), "w");
             clickRow(t.trips(), 2, 0);   // 05/11/2026, last by date
             clickHeading(t.trips(), 0);  // first by date, and still current
         },
         "Wreck", "20261105|PM"},
        {"the trips sorted by date, reversed, then End and Up",
         [](TripTypeLists& t) {
             clickRow(t.typeList(), 1, 0);
             clickHeading(t.trips(), 0);
             clickHeading(t.trips(), 0);
             // With three trips, End then Up lands on the middle date, 20261201, whichever way the
             // reversed sort runs.
             press(t.trips(), {Qt::Key_End, Qt::Key_Up});
         },
         "Wreck", "20261201|AM"},
        {"a type added meanwhile, listed after it",
         [](TripTypeLists& t) {
             clickRow(t.typeList(), 2, 0);
             t.addType(QStringLiteral("Cave"));
             ASSERT_EQ(ListUse::column(t.typeList(), 0).last(), QStringLiteral("Cave"));
         },
         "Night Dive", "20261111|Night"},
        {"moved up",
         [](TripTypeLists& t) {
             clickRow(t.typeList(), 2, 0);
             QTest::mouseClick(control<QPushButton>(t.window(), "cmdMoveUp"), Qt::LeftButton);
             ASSERT_EQ(ListUse::column(t.typeList(), 0).mid(0, 4),
                       (QStringList{"Morning Reef", "Night Dive", "Wreck", "Drift"}));
         },
         "Night Dive", "20261111|Night"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window is closed and reopened for each case, so every move starts from a fresh list.
        ws().close(QStringLiteral("frmTripTypes"));
        ws().show(QStringLiteral("frmTripTypes"));
        c.move(*this);
        ASSERT_EQ(ListUse::current(typeList(), 0), QLatin1String(c.type));
        EXPECT_EQ(ListUse::highlighted(typeList()), QList<int>{typeList()->currentRow()});
        // The trips are the type's own.
        const qint64 type = types.at(QLatin1String(c.type));
        Db db = world.database().open();
        // The trips listed must be exactly the current type's trips in the database.
        EXPECT_EQ(trips()->rowCount(),
                  db.scalar(QStringLiteral("SELECT count(*) FROM dives WHERE trip_type = ?"),
                            {Db::id(type)})
                      .toInt());
        QTest::mouseClick(control<QPushButton>(window(), "cmdShowLog"), Qt::LeftButton);
        ASSERT_NE(standIn(), nullptr);
        EXPECT_EQ(standIn()->shown.last(),
                  QLatin1String(c.shown) + QLatin1Char('|') + QString::number(type));
        // A double click on the row shows the same trip.
        ws().activate(window());
        const QPoint at =
            trips()->visualRect(trips()->model()->index(trips()->currentRow(), 1)).center();
        const int shownBefore = static_cast<int>(standIn()->shown.size());
        // A single click comes before the double click. The double click must add exactly one more
        // request, for the same trip.
        QTest::mouseClick(trips()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(trips()->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(standIn()->shown.size(), shownBefore + 1);
        EXPECT_EQ(standIn()->shown.last(),
                  QLatin1String(c.shown) + QLatin1Char('|') + QString::number(type));
        ws().close(QStringLiteral("frmTripList"));
    }
}

TEST_F(TripTypeLists, DeletingATripTypeDeletesTheOneShown) {
    ws().show(QStringLiteral("frmTripTypes"));
    ASSERT_EQ(ListUse::column(typeList(), 0),
              (QStringList{"Morning Reef", "Wreck", "Night Dive", "Drift"}));
    // The order is the user's: a heading click leaves it.
    clickHeading(typeList(), 0);
    EXPECT_EQ(ListUse::column(typeList(), 0),
              (QStringList{"Morning Reef", "Wreck", "Night Dive", "Drift"}));
    // Drift, the last type, has no trips.
    press(typeList(), Qt::Key_End);
    ASSERT_EQ(ListUse::current(typeList(), 0), QStringLiteral("Drift"));
    EXPECT_EQ(trips()->rowCount(), 0);
    world.messages.answer(Messages::Answer::Yes);
    QTest::mouseClick(control<QPushButton>(window(), "cmdDelete"), Qt::LeftButton);
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Selected trip type has been deleted"));
    Db db = world.database().open();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(type, ' ') FROM (SELECT type FROM "
                                       "trip_types ORDER BY listorder)"))
                  .toString(),
              QStringLiteral("Morning Reef Wreck Night Dive"));
    // The type that took its place is shown, with its own trips.
    ASSERT_EQ(ListUse::current(typeList(), 0), QStringLiteral("Night Dive"));
    EXPECT_EQ(ListUse::column(trips(), 0), QStringList{"11/11/2026"});
}

}  // namespace
