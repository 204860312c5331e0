// The diary, the notes window and the contacts act on the note or contact the user sees
// highlighted, after the keyboard, the mouse and the changes the other windows make to the list.

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <functional>
#include <map>

#include "OfficeWindowFixture.h"
#include "office/ContactIndex.h"
#include "office/NoteGrid.h"
#include "office/frmContactDetails.h"
#include "office/frmContacts.h"
#include "office/frmNotes.h"
#include "support/ListUse.h"

namespace {

using ListUse::press;

// Four notes of today, in both windows in this order: Alpha, Bravo, Charlie, Delta. The diary
// ends with the day's trips row; the notes window with an older note, Echo.
class NoteLists : public OfficeWindowTest {
public:
    using OfficeWindowTest::click;
    // The notes are inserted out of order, so a list that only kept insertion order would not show
    // the Alpha, Bravo, Charlie, Delta order the cases depend on.
    void SetUp() override {
        OfficeWindowTest::SetUp();
        put([this](SchoolRows& r) {
            for (const char* subject : {"Charlie", "Alpha", "Delta", "Bravo"}) {
                // Each new row id is kept under its subject, so the put-back step at the end of
                // every case can re-create the same subjects and refresh their ids.
                notes[QLatin1String(subject)] =
                    r.note(20261212, QLatin1String(subject),
                           QStringLiteral("About ") + QLatin1String(subject) +
                               QStringLiteral("\nand a second line"));
            }
            notes[QStringLiteral("Echo")] = r.note(20261201, QStringLiteral("Echo"));
            return 0;
        });
    }
    // Both windows name their grid "lstDiary", so one helper serves the diary and the notes window
    // alike.
    NoteGrid* grid(QWidget* window) { return control<NoteGrid>(window, "lstDiary"); }
    // Reads the subjects in the order the grid shows them, row 0 first, so the diary's list also
    // includes its trips row.
    QStringList subjects(QWidget* window) {
        QStringList list;
        for (int i = 0; i < grid(window)->rowCount(); ++i) {
            list << grid(window)->entry(i).subject;
        }
        return list;
    }
    // A subject the grid does not show gives indexOf -1, so the model index comes back invalid.
    QModelIndex cell(QWidget* window, const QString& subject, int column) {
        return grid(window)->model()->index(subjects(window).indexOf(subject), column);
    }
    // Returns "-" when the grid has no current row, so a failed comparison prints something
    // readable instead of reading entry(-1).
    QString current(QWidget* window) {
        const int row = grid(window)->currentRow();
        return row < 0 ? QStringLiteral("-") : grid(window)->entry(row).subject;
    }
    // All stored subjects, sorted and joined by single spaces, e.g. "Alpha Bravo Charlie Delta
    // Echo"; the delete check compares this before and after.
    QString stored() {
        return scalar(QStringLiteral("SELECT group_concat(subject, ' ') FROM (SELECT subject FROM "
                                     "notes ORDER BY subject)"))
            .toString();
    }
    // The add dialog has a different name in each window, so the caller passes it as otherDialog
    // from the pair.
    void addNote(QWidget* window, const char* dialogName, const QString& subject) {
        click(window, "cmdAddNote");
        QDialog* d = dialog(window, dialogName);
        QTest::keyClicks(control<QLineEdit>(d, "txtSubject"), subject);
        QTest::keyClicks(control<QPlainTextEdit>(d, "txtText"), QStringLiteral("text"));
        click(d, "cmdAdd");
        // Runs pending deferred deletions, so a dialog closed this way is gone before a later
        // lookup by name could find it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Maps subject to row id; the put-back loop overwrites each id in place.
    std::map<QString, qint64> notes;
};

// The window under test and the other one, which changes the notes meanwhile.
struct NoteWindowPair {
    const char* window;
    const char* other;
    const char* otherDialog;
};

// Every pairing of window and move must leave Charlie current and highlighted before Enter and
// Delete are checked.
TEST_F(NoteLists, DeletingAndExpandingActOnTheNoteShown) {
    const NoteWindowPair pairs[] = {{"frmDiary", "frmNotes", "frmAddNote2"},
                                    {"frmNotes", "frmDiary", "frmAddNote"}};
    const struct {
        const char* what;
        std::function<void(NoteLists&, QWidget*, QWidget*, const NoteWindowPair&)> move;
    } cases[] = {
        {"a click, then Down twice",
         [](NoteLists& t, QWidget* w, QWidget*, const NoteWindowPair&) {
             // Alpha, then Down to Bravo, then Down to Charlie.
             clickCell(t.grid(w), t.cell(w, QStringLiteral("Alpha"), NoteGrid::Date));
             press(t.grid(w), {Qt::Key_Down, Qt::Key_Down});
         }},
        {"a click on the last, then Up to it",
         [](NoteLists& t, QWidget* w, QWidget*, const NoteWindowPair&) {
             // In the diary the last row is the trips row; in the notes window it is Echo. In
             // both, two presses of Up pass Delta and land on Charlie.
             const int last = t.grid(w)->rowCount() - 1;
             clickCell(t.grid(w), t.grid(w)->model()->index(last, NoteGrid::Date));
             press(t.grid(w), {Qt::Key_Up, Qt::Key_Up});
         }},
        {"a note added before it in the other window",
         [](NoteLists& t, QWidget* w, QWidget* o, const NoteWindowPair& p) {
             clickCell(t.grid(w), t.cell(w, QStringLiteral("Charlie"), NoteGrid::Date));
             // Aardvark sorts first, so every row below it shifts down by one. The current row has
             // to follow Charlie rather than keep its old row number.
             t.addNote(o, p.otherDialog, QStringLiteral("Aardvark"));
             ASSERT_EQ(t.subjects(w).first(), QStringLiteral("Aardvark"));
         }},
        {"a note before it deleted in the other window",
         [](NoteLists& t, QWidget* w, QWidget* o, const NoteWindowPair&) {
             clickCell(t.grid(w), t.cell(w, QStringLiteral("Charlie"), NoteGrid::Date));
             // Deleting Alpha shifts Charlie up by one row in both windows; the assertion shows
             // the change reached the window under test.
             clickCell(t.grid(o), t.cell(o, QStringLiteral("Alpha"), NoteGrid::Date));
             t.click(o, "cmdDelete");
             ASSERT_EQ(t.subjects(w).first(), QStringLiteral("Bravo"));
         }},
        {"another note flagged in the other window",
         [](NoteLists& t, QWidget* w, QWidget* o, const NoteWindowPair&) {
             clickCell(t.grid(w), t.cell(w, QStringLiteral("Charlie"), NoteGrid::Date));
             // A double click on Bravo's urgency cell in the other window flags it. The assertion
             // shows the flag reached this window's list without moving its current row.
             doubleClick(t.grid(o), t.cell(o, QStringLiteral("Bravo"), NoteGrid::Urgency));
             ASSERT_TRUE(t.grid(w)->entry(t.subjects(w).indexOf(QStringLiteral("Bravo"))).urgent);
         }},
    };
    // Both windows are closed and reopened for each case, so no selection or expansion carries
    // over; the other window opens first, so the window under test is the last one opened.
    for (const NoteWindowPair& p : pairs) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(p.window) + ": " + c.what);
            world.workspace().close(QLatin1String(p.window));
            world.workspace().close(QLatin1String(p.other));
            QWidget* o = open(p.other);
            QWidget* w = open(p.window);
            c.move(*this, w, o, p);
            // Reactivates the window under test, since the moves may have left the other window
            // active.
            world.workspace().activate(w);
            const QString subject = current(w);
            ASSERT_EQ(subject, QStringLiteral("Charlie"));
            // Exactly one row is highlighted, and it is the current row.
            EXPECT_EQ(ListUse::highlighted(grid(w)), QList<int>{grid(w)->currentRow()});

            // Enter opens the note shown, and no other.
            press(grid(w), Qt::Key_Return);
            for (int i = 0; i < grid(w)->rowCount(); ++i) {
                // The row index is streamed so a failure names the row that was wrongly expanded
                // or collapsed.
                EXPECT_EQ(grid(w)->isExpanded(i), i == grid(w)->currentRow()) << i;
            }
            const QString before = stored();
            click(w, "cmdDelete");
            // For example, "Alpha Bravo Charlie Delta Echo" with "Charlie" removed leaves a double
            // space, which simplified() collapses to match the stored list.
            EXPECT_EQ(stored(), QString(before).remove(subject).simplified());
            EXPECT_FALSE(subjects(w).contains(subject));
            // The deletion has to reach the other window's list too.
            EXPECT_FALSE(subjects(o).contains(subject));
            // Put back for the next case.
            exec(QStringLiteral("DELETE FROM notes"));
            // Every subject in the map is re-created, Alpha included, with Echo given its own
            // value and the rest sharing the other. Aardvark is not in the map, so it stays gone
            // after the DELETE.
            put([this](SchoolRows& r) {
                for (auto& [name, id] : notes) {
                    id = r.note(
                        name == QLatin1String("Echo") ? 20261201 : 20261212, name,
                        QStringLiteral("About ") + name + QStringLiteral("\nand a second line"));
                }
                return 0;
            });
        }
    }
}

// Contacts: A, B and C open. "View Selected Contact", Enter and Delete take the contact
// highlighted; on a group heading they take nobody.
class ContactLists : public OfficeWindowTest {
public:
    using OfficeWindowTest::exec;
    // Each put returns the new contact's id. Two names per initial letter, plus Charlie, give the
    // A, B and C groups the cases move through.
    void SetUp() override {
        OfficeWindowTest::SetUp();
        for (const char* name : {"Anchor", "Able", "Bravo", "Buoy", "Charlie"}) {
            contacts[QLatin1String(name)] = put([name](SchoolRows& r) {
                return r.contact(QLatin1String(name), QStringLiteral("555 ") + QLatin1String(name));
            });
        }
    }
    // Looks the open contacts window up again on each call, because every case closes and reopens
    // it.
    frmContacts* list() { return world.workspace().find<frmContacts>(); }
    QTreeView* tree() { return control<QTreeView>(list(), "grdMatrix"); }
    // A top-level row of the tree, i.e. a group heading.
    QModelIndex group(int g) { return tree()->model()->index(g, 0); }
    // Finds the contact by its id role rather than its shown text. It returns an invalid index
    // when no row carries that id, for example after the contact is deleted.
    QModelIndex row(const QString& name) {
        const qint64 id = contacts.at(name);
        for (int g = 0; g < tree()->model()->rowCount(); ++g) {
            for (int i = 0; i < tree()->model()->rowCount(group(g)); ++i) {
                const QModelIndex r = tree()->model()->index(i, 0, group(g));
                if (r.data(ContactIndex::ContactIdRole).toLongLong() == id) {
                    return r;
                }
            }
        }
        return {};
    }
    void openGroups() {
        // Makes headings 1, 2 and 3 current in turn and presses Space on each, which the class
        // comment calls opening A, B and C; heading 0 is left alone.
        for (int g : {1, 2, 3}) {
            tree()->setCurrentIndex(group(g));
            QTest::keyClick(tree(), Qt::Key_Space);
        }
    }
    // Null when no details window is open under the list.
    frmContactDetails* details() { return list()->findChild<frmContactDetails*>(); }

    std::map<QString, qint64> contacts;
};

// The expected contacts rely on A listing Able before Anchor, on Anchor being A's last row, and on
// B beginning with Bravo.
TEST_F(ContactLists, ViewAndDeleteTakeTheContactShown) {
    const struct {
        const char* what;
        std::function<void(ContactLists&)> move;
        const char* contact;  // none: a group heading is current
    } cases[] = {
        {"Down from a group heading",
         [](ContactLists& t) {
             // Clicks 40 pixels from the heading's left edge instead of at its centre.
             clickCell(t.tree(), t.group(1), 40);
             press(t.tree(), {Qt::Key_Down, Qt::Key_Down});
         },
         "Anchor"},
        {"Down onto the next group's heading",
         [](ContactLists& t) {
             clickCell(t.tree(), t.row(QStringLiteral("Anchor")));
             press(t.tree(), Qt::Key_Down);
         },
         nullptr},
        {"Down across a group heading",
         [](ContactLists& t) {
             clickCell(t.tree(), t.row(QStringLiteral("Anchor")));
             press(t.tree(), {Qt::Key_Down, Qt::Key_Down});
         },
         "Bravo"},
        {"a rebuild of the list",
         [](ContactLists& t) {
             clickCell(t.tree(), t.row(QStringLiteral("Buoy")));
             // Rebuilds the whole list; Buoy must still be current afterwards.
             t.list()->pLoadInfo(-1);
         },
         "Buoy"},
        {"a contact before it deleted elsewhere",
         [](ContactLists& t) {
             clickCell(t.tree(), t.row(QStringLiteral("Buoy")));
             t.exec(QStringLiteral("DELETE FROM contacts WHERE id = ?"),
                    {t.contacts.at(QStringLiteral("Bravo"))});
             // The row goes from the store first, and then the window is told. Bravo's removal
             // makes Buoy row 0 of its group, so a current row kept by number would now be wrong.
             t.list()->contactDeleted(t.contacts.at(QStringLiteral("Bravo")));
             ASSERT_EQ(t.row(QStringLiteral("Buoy")).row(), 0);
         },
         "Buoy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.workspace().close(QStringLiteral("frmContacts"));
        open("frmContacts");
        openGroups();
        c.move(*this);
        click(list(), "cmdEdit");
        // On a heading, View opens no details, and Delete raises no message at all.
        if (!c.contact) {
            EXPECT_EQ(details(), nullptr);
            QTest::keyClick(tree(), Qt::Key_Delete);
            EXPECT_TRUE(world.messages.shown().empty());
            continue;
        }
        const QString name = QLatin1String(c.contact);
        EXPECT_EQ(tree()->currentIndex(), row(name));
        ASSERT_NE(details(), nullptr);
        EXPECT_EQ(control<QLineEdit>(details(), "txtDisplayName")->text(), name);
        EXPECT_EQ(control<QLineEdit>(details(), "txtTelephone")->text(),
                  QStringLiteral("555 ") + name);
        click(details(), "cmdClose");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // ASSERT here ensures the non-null details checked after Enter were opened by Enter.
        ASSERT_EQ(details(), nullptr);

        // Enter opens the same contact.
        press(tree(), Qt::Key_Return);
        ASSERT_NE(details(), nullptr);
        EXPECT_EQ(control<QLineEdit>(details(), "txtDisplayName")->text(), name);
        click(details(), "cmdClose");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Delete takes its row out of the list shown, and no other.
        world.messages.answer(Messages::Answer::Yes);
        press(tree(), Qt::Key_Delete);
        // The deleted contact's row is hidden rather than removed, so row() still finds it.
        EXPECT_TRUE(tree()->isRowHidden(row(name).row(), row(name).parent()));
        for (const auto& [other, id] : contacts) {
            const QModelIndex r = row(other);
            // Contacts whose rows no longer exist, such as Bravo in the last case, are skipped.
            if (other != name && r.isValid()) {
                EXPECT_FALSE(tree()->isRowHidden(r.row(), r.parent())) << other.toStdString();
            }
        }
        // Cleared so the next case's check for no messages starts empty.
        world.messages.clear();
    }
}

}  // namespace
