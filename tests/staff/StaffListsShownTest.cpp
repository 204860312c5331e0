// The staff record removes and edits the qualification and the agency the user sees highlighted,
// after heading sorts, the keyboard and the refills its own additions make.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <utility>

#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/ListUse.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"

namespace {

using ListUse::clickHeading;
using ListUse::clickRow;
using ListUse::press;

// Column indexes of lstQualifications as the cases use them: column 0 holds the agency name and
// column 1 the course name, so a Reef row reads "Reef", "Open Water".
constexpr int kAgency = 0;
constexpr int kCourse = 1;

// Ivo, qualified in Open Water (Reef), Nitrox (Deep), Cavern (Cave) and Rescue (Blue), and an
// instructor of Reef, Deep (D-2) and Cave (C-3).
class StaffLists : public ::testing::Test {
public:
    // Builds every row through one database handle before any window opens: four agencies, each
    // with one course that ivo holds. Reef, Deep and Cave also get an instructor row with a
    // number, and Blue does not.
    void SetUp() override {
        world.area().show();
        Db db = world.database().open();
        SchoolRows rows(db);
        ivo = rows.staff();
        // Keeps each agency, its course and its optional instructor number together; a null number
        // skips staffAgency for that agency.
        const struct {
            const char* agency;
            const char* course;
            const char* number;  // none: not an instructor of it
        } agencies[] = {{"Reef", "Open Water", "R-1"},
                        {"Deep", "Nitrox", "D-2"},
                        {"Cave", "Cavern", "C-3"},
                        {"Blue", "Rescue", nullptr}};
        for (const auto& a : agencies) {
            const qint64 agency = rows.agency(QLatin1String(a.agency));
            rows.qualification(ivo, rows.course(agency, QLatin1String(a.course)));
            if (a.number) {
                rows.staffAgency(ivo, agency, QLatin1String(a.number));
            }
            // Only Reef gets a second course, added after ivo's qualification. "Advanced" is
            // therefore offered by cmbQualCourse but not yet held, so the last qualification case
            // can add it.
            if (QLatin1String(a.agency) == QLatin1String("Reef")) {
                rows.course(agency, QStringLiteral("Advanced"));
            }
        }
    }
    QVariant scalar(const QString& sql, const QVariantList& values = {}) {
        Db db = world.database().open();
        return db.scalar(sql, values);
    }
    // Reaches ivo through the StaffHandOff, as another window would, and then switches the tab
    // strip: 4 is the Qualifications tab and 5 the Instruction Agencies tab. It returns the window
    // found after the hand-off.
    QWidget* showIvo(int tab) {
        world.workspace().handOff<StaffHandOff>(QStringLiteral("frmStaff"))->showStaffMember(ivo);
        QWidget* w = window();
        control<QTabWidget>(w, "TabStrip1")->setCurrentIndex(tab);
        return w;
    }
    // Looks the window up on every call, so helpers used after a close and reopen in the case
    // loops never hold an old pointer.
    QWidget* window() { return world.workspace().find(QStringLiteral("frmStaff")); }
    ReportList* qualifications() { return control<ReportList>(window(), "lstQualifications"); }
    QListWidget* agencies() { return control<QListWidget>(window(), "lstAgencies"); }
    void click(QWidget* w, const char* name) {
        QTest::mouseClick(control<QPushButton>(w, name), Qt::LeftButton);
    }
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
    // window's handlers for a user's pick. The ASSERT fails the test and returns only from this
    // helper when the text is not listed.
    void choose(const char* combo, const QString& text) {
        auto* box = control<QComboBox>(window(), combo);
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
    }
    // Reads what the database holds, not what the list shows: course names ordered in the subquery
    // and joined with '|'. For the fixture this gives "Cavern|Nitrox|Open Water|Rescue".
    QString qualified() {
        return scalar(QStringLiteral("SELECT group_concat(name, '|') FROM (SELECT c.name FROM "
                                     "staff_qualifications q JOIN courses c ON c.id = "
                                     "q.course_id WHERE q.staff_id = ? ORDER BY c.name)"),
                      {Db::id(ivo)})
            .toString();
    }
    // Gives the entries of lstAgencies in shown order, each as the name followed by the number in
    // parentheses, e.g. "Reef (R-1)".
    QStringList agencyTexts() {
        QStringList texts;
        for (int i = 0; i < agencies()->count(); ++i) {
            texts << agencies()->item(i)->text();
        }
        return texts;
    }
    // Returns "-" when there is no current item, so the comparison fails with a readable value
    // instead of following a null pointer.
    QString currentAgency() {
        return agencies()->currentItem() ? agencies()->currentItem()->text() : QStringLiteral("-");
    }

    TestWorld world;
    // Holds -1 until SetUp stores the new member's id.
    qint64 ivo = -1;
};

TEST_F(StaffLists, RemovingAQualificationRemovesTheOneShown) {
    // Each case moves the highlight its own way and names the course that must then be current;
    // the loop removes that course and checks the database.
    const struct {
        const char* what;
        std::function<void(StaffLists&, ReportList*)> move;
        const char* course;
    } cases[] = {
        {"sorted by course, then End",
         [](StaffLists&, ReportList* l) {
             // Sorted by course ascending, End lands on the last name alphabetically, Rescue.
             clickHeading(l, kCourse);
             press(l, Qt::Key_End);
         },
         "Rescue"},
        {"sorted by agency, reversed, then Home and Down",
         [](StaffLists&, ReportList* l) {
             // The second click reverses the agency sort to Reef, Deep, Cave, Blue; Home then Down
             // lands on Deep, whose course is Nitrox.
             clickHeading(l, kAgency);
             clickHeading(l, kAgency);
             press(l, {Qt::Key_Home, Qt::Key_Down});
         },
         "Nitrox"},
        {"a click, then a heading",
         [](StaffLists&, ReportList* l) {
             // Cavern is chosen first and the list is then re-sorted twice, so the highlight has
             // to follow the row rather than keep its old index.
             clickRow(l, ListUse::rowOf(l, kCourse, QStringLiteral("Cavern")), kCourse);
             clickHeading(l, kCourse);
             clickHeading(l, kCourse);
         },
         "Cavern"},
        {"a letter",
         [](StaffLists&, ReportList* l) {
             // Rescue is the only course starting with r, so the keyboard search from the first
             // row has exactly one place to land.
             clickRow(l, 0, kCourse);
             QTest::keyClicks(l, "r");
         },
         "Rescue"},
        // A qualification added is listed before the one chosen, which stays chosen.
        {"a qualification added before it",
         [](StaffLists& t, ReportList* l) {
             // With the list sorted by course, "Advanced" sorts before "Open Water". Adding it
             // refills the list, which the assertion confirms, and Open Water must still be the
             // one chosen.
             clickHeading(l, kCourse);
             clickRow(l, ListUse::rowOf(l, kCourse, QStringLiteral("Open Water")), kCourse);
             t.choose("cmbQualAgency", QStringLiteral("Reef"));
             t.choose("cmbQualCourse", QStringLiteral("Advanced"));
             t.click(t.window(), "Command1");
             ASSERT_EQ(ListUse::column(l, kCourse).first(), QStringLiteral("Advanced"));
         },
         "Open Water"},
    };
    // Each case starts from a freshly opened window, so sorts and highlights from the previous
    // case do not carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.workspace().close(QStringLiteral("frmStaff"));
        showIvo(4);
        auto* l = qualifications();
        // The put-back at the end of each case keeps this count at four.
        ASSERT_EQ(l->rowCount(), 4);
        c.move(*this, l);
        const QString course = QLatin1String(c.course);
        ASSERT_EQ(ListUse::current(l, kCourse), course);
        // The current row and the only highlighted row must agree, so cmdDelQual acts on the row
        // the user sees.
        EXPECT_EQ(ListUse::highlighted(l), QList<int>{l->currentRow()});
        // The expected list is taken from the database before the click; removeOne fails if the
        // course was not held.
        QStringList expected = qualified().split(QLatin1Char('|'));
        ASSERT_TRUE(expected.removeOne(course));
        click(window(), "cmdDelQual");
        // Checks the database after the click, which proves the right row went and not just that
        // the list changed.
        EXPECT_EQ(qualified(), expected.join(QLatin1Char('|')));
        EXPECT_FALSE(ListUse::column(l, kCourse).contains(course));
        // Put back for the next case.
        Db db = world.database().open();
        // Restores the fixture: it drops the Advanced qualification the last case added, then
        // re-inserts the removed course for ivo, matched by name.
        db.exec(
            QStringLiteral("DELETE FROM staff_qualifications WHERE course_id IN (SELECT id "
                           "FROM courses WHERE name = 'Advanced')"));
        db.exec(QStringLiteral("INSERT INTO staff_qualifications (staff_id, course_id) SELECT ?, "
                               "id FROM courses WHERE name = ?"),
                {Db::id(ivo), course});
    }
}

// The agency number is edited for, and "Remove Selected Agency" removes, the agency highlighted.
TEST_F(StaffLists, TheAgencyEditedAndRemovedIsTheOneShown) {
    // Each case names the list entry expected to be current after its moves.
    const struct {
        const char* what;
        std::function<void(StaffLists&, QListWidget*)> move;
        const char* agency;
    } cases[] = {
        {"End, then Up",
         [](StaffLists&, QListWidget* l) {
             // End goes to Cave, the last of three entries, and Up then lands on Deep.
             press(l, {Qt::Key_End, Qt::Key_Up});
         },
         "Deep (D-2)"},
        {"a letter",
         [](StaffLists&, QListWidget* l) {
             // Focus goes to the list first, as when a user types into it; the letter c then finds
             // Cave.
             l->setFocus();
             QTest::keyClicks(l, "c");
         },
         "Cave (C-3)"},
        {"a click",
         [](StaffLists&, QListWidget* l) { ListUse::clickCell(l, l->model()->index(2, 0)); },
         "Cave (C-3)"},
        {"an agency added after a click on it",
         [](StaffLists& t, QListWidget* l) {
             // Deep is clicked, then Blue is added with B-4; the list refills to four entries and
             // Deep must stay current.
             ListUse::clickCell(l, l->model()->index(1, 0));
             t.choose("cmbInstAgencies", QStringLiteral("Blue"));
             control<QLineEdit>(t.window(), "txtInstAgencyNo")->setText(QStringLiteral("B-4"));
             t.click(t.window(), "cmdAddInstAgency");
             ASSERT_EQ(l->count(), 4);
         },
         "Deep (D-2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.workspace().close(QStringLiteral("frmStaff"));
        {
            // Resets staff_agencies to the same three rows every case, because the last case adds
            // Blue and each case edits one row and removes it.
            Db db = world.database().open();
            db.exec(QStringLiteral("DELETE FROM staff_agencies"));
            SchoolRows rows(db);
            for (const auto& [name, number] :
                 {std::pair{"Reef", "R-1"}, std::pair{"Deep", "D-2"}, std::pair{"Cave", "C-3"}}) {
                // The agency ids are looked up by name because SetUp does not keep them.
                rows.staffAgency(ivo,
                                 db.scalar(QStringLiteral("SELECT id FROM agencies WHERE name = ?"),
                                           {QLatin1String(name)})
                                     .toLongLong(),
                                 QLatin1String(number));
            }
        }
        showIvo(5);
        auto* l = agencies();
        ASSERT_EQ(agencyTexts(), (QStringList{"Reef (R-1)", "Deep (D-2)", "Cave (C-3)"}));
        c.move(*this, l);
        const QString agency = QLatin1String(c.agency);
        ASSERT_EQ(currentAgency(), agency);
        // Takes the agency name as the text before the first space, e.g. "Deep (D-2)" gives
        // "Deep".
        const QString name = agency.section(QLatin1Char(' '), 0, 0);

        click(window(), "cmdEditAgencyNo");
        // The edit dialog is looked up as a child of the staff window.
        auto* dialog = window()->findChild<QDialog*>(QStringLiteral("frmStaffEditInstAgencyNo"));
        ASSERT_NE(dialog, nullptr);
        auto* number = control<QLineEdit>(dialog, "txtAgencyNo");
        // The dialog must open with the entry's number: section from '(' on "Deep (D-2)" gives
        // "D-2)", and chopped(1) drops the bracket to give "D-2".
        EXPECT_EQ(number->text(), agency.section(QLatin1Char('('), 1).chopped(1));
        number->setText(QStringLiteral("X-9"));
        click(dialog, "cmdSave");
        // Flushes deferred deletions, so a dialog closed by Save is gone before the next case
        // looks for one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // group_concat returns the names of all agencies now numbered X-9; it must be just the
        // chosen one.
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(a.name) FROM staff_agencies s JOIN "
                                        "agencies a ON a.id = s.agency_id WHERE s.agency_no = "
                                        "'X-9'"))
                      .toString(),
                  name);
        // The entry shows the new number in place and is still current.
        EXPECT_EQ(currentAgency(), name + QStringLiteral(" (X-9)"));

        const int before = scalar(QStringLiteral("SELECT count(*) FROM staff_agencies")).toInt();
        // Queues Yes for the confirmation the removal asks, so the click goes through.
        world.messages.answer(Messages::Answer::Yes);
        click(window(), "cmdDeleteAgency");
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM staff_agencies")).toInt(),
                  before - 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM staff_agencies WHERE agency_no = "
                                        "'X-9'"))
                      .toInt(),
                  0);
        EXPECT_FALSE(agencyTexts().contains(name + QStringLiteral(" (X-9)")));
    }
}

}  // namespace
