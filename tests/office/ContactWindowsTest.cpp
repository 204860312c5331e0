/*
 * Drives the contacts window and its details dialog through the fixture's world. Rows are put into
 * the database, the window is opened in the workspace, and keys, clicks and answered message boxes
 * play the user's part. The list is a tree of 27 group rows, 0-9 then A to Z, each titled with a
 * padded label and a count, and each child row reads the name, a newline and a Tel: line. Several
 * tests follow state across steps: open groups, the current or hidden row, and stored values,
 * checked again after pLoadInfo or a closed dialog rebuilds the list.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

#include "OfficeWindowFixture.h"
#include "office/ContactIndex.h"
#include "office/frmContactDetails.h"
#include "office/frmContacts.h"

namespace {

class ContactWindows : public OfficeWindowTest {
protected:
    // Stores a contact through the fixture's put and returns its id. The phone arguments default
    // to empty, so most rows show Tel: none.
    qint64 contact(const char* name, const char* telephone = "", const char* mobile = "") {
        return put([&](SchoolRows& r) {
            return r.contact(QString::fromUtf8(name), QString::fromUtf8(telephone),
                             QString::fromUtf8(mobile));
        });
    }
    frmContacts* list() { return world.workspace().find<frmContacts>(); }
    QTreeView* tree() { return control<QTreeView>(list(), "grdMatrix"); }
    QAbstractItemModel* model() { return tree()->model(); }
    QModelIndex group(int g) { return model()->index(g, 0); }
    QString text(const QModelIndex& index) { return model()->data(index).toString(); }
    // The texts of a group's contact rows.
    // The contact rows the list shows in a group (Delete hides a row, the contact stays).
    QStringList rowsOf(int g) {
        QStringList texts;
        for (int i = 0; i < model()->rowCount(group(g)); ++i) {
            // Rows hidden by Delete are skipped, so a hidden contact drops out of these texts
            // while the model still holds it.
            if (!tree()->isRowHidden(i, group(g))) {
                texts << text(model()->index(i, 0, group(g)));
            }
        }
        return texts;
    }
    // Searches every group by the id role, whether the group is open or closed. An invalid index
    // comes back when no row carries the id.
    QModelIndex contactRow(qint64 id) {
        for (int g = 0; g < model()->rowCount(); ++g) {
            for (int i = 0; i < model()->rowCount(group(g)); ++i) {
                const QModelIndex row = model()->index(i, 0, group(g));
                if (model()->data(row, ContactIndex::ContactIdRole).toLongLong() == id) {
                    return row;
                }
            }
        }
        return {};
    }
    bool isOpen(int g) { return tree()->isExpanded(group(g)); }
    void toggleByKey(int g) {
        // The group is made current first because Space acts on the current row.
        tree()->setCurrentIndex(group(g));
        QTest::keyClick(tree(), Qt::Key_Space);
    }
    frmContactDetails* details() { return list()->findChild<frmContactDetails*>(); }
    QLineEdit* box(const char* name) { return control<QLineEdit>(details(), name); }
    // Closed dialogs are deleted later. Sending the deferred deletes lets details() return null,
    // or find the next dialog instead of the old one.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Opens its own connection and takes the first ten columns of the row in table order, so a
    // test can compare every stored value before and after a save. A missing row gives an empty
    // list.
    QVariantList storedRow(qint64 id) {
        Db db = world.database().open();
        QSqlQuery q = db.query(QStringLiteral("SELECT * FROM contacts WHERE id = ?"), {id});
        QVariantList values;
        if (q.next()) {
            for (int i = 0; i < 10; ++i) {
                values << q.value(i);
            }
        }
        return values;
    }
    int contacts() { return scalar(QStringLiteral("SELECT count(*) FROM contacts")).toInt(); }
};

TEST_F(ContactWindows, EveryNamedControlIsThereWithItsCaption) {
    const qint64 id = contact("Harbour Master", "555");
    QWidget* window = open("frmContacts");
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Contacts"));
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"cmdAdd", "Add New Contact"}, {"cmdEdit", "View Selected Contact"}, {"cmdClose", "Close"}};
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QPushButton>(window, b.name)->text(), QLatin1String(b.caption));
    }
    EXPECT_EQ(model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Contacts"));
    // Group 8 is H, where Harbour Master sits. The group is opened so the contact row can be made
    // current before View Selected Contact is pressed.
    tree()->setCurrentIndex(group(8));
    toggleByKey(8);
    tree()->setCurrentIndex(contactRow(id));
    click(window, "cmdEdit");
    frmContactDetails* d = details();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isModal());
    const struct {
        const char* name;
        int maxLength;
    } boxes[] = {{"txtDisplayName", 100}, {"txtCompany", 100}, {"txtContactName", 100},
                 {"txtTelephone", 50},    {"txtMobile", 50},   {"txtFax", 50},
                 {"txtEmail", 100}};
    // These maximum lengths are the same limits the import cuts to: 100 for the names, the company
    // and the e-mail, and 50 for the numbers.
    for (const auto& b : boxes) {
        EXPECT_EQ(box(b.name)->maxLength(), b.maxLength) << b.name;
    }
    control<QPlainTextEdit>(d, "txtAddress");
    control<QPlainTextEdit>(d, "txtNotes");
    EXPECT_FALSE(box("txtid")->isVisible());
    EXPECT_EQ(box("txtid")->text(), QString::number(id));
    EXPECT_EQ(control<QCheckBox>(d, "chkLocked")->text(), QStringLiteral("Lock Text:"));
    EXPECT_TRUE(control<QLabel>(d, "lblSendEmail")->text().contains(QStringLiteral("Send Email")));
    const struct {
        const char* name;
        const char* caption;
    } dialogButtons[] = {
        {"cmdSave", "Save Changes"}, {"cmdDelete", "Delete Contact"}, {"cmdClose", "Close"}};
    for (const auto& b : dialogButtons) {
        EXPECT_EQ(control<QPushButton>(d, b.name)->text(), QLatin1String(b.caption));
    }
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Contact Details - Harbour Master"));
    EXPECT_EQ(d->property("helpTopic").toInt(), 6);
}

// With no contacts, every group still exists, reads 0 contacts and starts closed. The labels are
// padded so the counts line up.
TEST_F(ContactWindows, AnEmptyBookShowsTwentySevenEmptyGroups) {
    open("frmContacts");
    ASSERT_EQ(model()->rowCount(), 27);
    EXPECT_EQ(text(group(0)), QStringLiteral("0-9     0 contacts"));
    EXPECT_EQ(text(group(1)), QStringLiteral("A       0 contacts"));
    EXPECT_EQ(text(group(26)), QStringLiteral("Z       0 contacts"));
    for (int g = 0; g < 27; ++g) {
        EXPECT_FALSE(isOpen(g));
    }
}

TEST_F(ContactWindows, EveryContactIsListedUnderItsOwnFirstCharacter) {
    for (const char* name :
         {"zulu", "apple", "Apple", "7 Seas", " Blue", "(Boat)", "Émile", "", "Echo", "bravo"}) {
        contact(name);
    }
    open("frmContacts");
    for (int g : {0, 1, 2, 5, 26}) {
        toggleByKey(g);
    }
    // Within a group, a capitalised name comes before its lowercase twin and an unaccented name
    // before its accented one. In 0-9 the empty name comes first, then the blank, the bracket and
    // the digit.
    EXPECT_EQ(text(group(0)), QStringLiteral("0-9     4 contacts"));
    EXPECT_EQ(rowsOf(0), (QStringList{"\nTel: none", " Blue\nTel: none", "(Boat)\nTel: none",
                                      "7 Seas\nTel: none"}));
    EXPECT_EQ(text(group(1)), QStringLiteral("A       2 contacts"));
    EXPECT_EQ(rowsOf(1), (QStringList{"Apple\nTel: none", "apple\nTel: none"}));
    EXPECT_EQ(rowsOf(2), (QStringList{"bravo\nTel: none"}));
    EXPECT_EQ(rowsOf(5), (QStringList{"Echo\nTel: none", "Émile\nTel: none"}));
    EXPECT_EQ(rowsOf(26), (QStringList{"zulu\nTel: none"}));
    // The sum over all groups counts every contact once, so none is listed twice or dropped.
    int listed = 0;
    for (int g = 0; g < 27; ++g) {
        listed += model()->rowCount(group(g));
    }
    EXPECT_EQ(listed, 10);
}

TEST_F(ContactWindows, ContactRowsShowTheTelephoneElseTheMobile) {
    contact("Alpha", "555 1000", "077 1");
    contact("Bravo", "", "077 2");
    contact("Charlie");
    open("frmContacts");
    EXPECT_EQ(rowsOf(1), (QStringList{"Alpha\nTel: 555 1000"}));
    EXPECT_EQ(rowsOf(2), (QStringList{"Bravo\nTel: 077 2"}));
    EXPECT_EQ(rowsOf(3), (QStringList{"Charlie\nTel: none"}));
}

TEST_F(ContactWindows, GroupsOpenAndCloseByKeyClickAndDoubleClick) {
    contact("Anchor");
    open("frmContacts");
    // Space opens the current group and Return closes it.
    toggleByKey(1);
    EXPECT_TRUE(isOpen(1));
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_FALSE(isOpen(1));
    // A press on the state icon toggles; elsewhere on the row it does not.
    clickCell(tree(), group(1), 8);
    EXPECT_TRUE(isOpen(1));
    clickCell(tree(), group(1), 120);
    EXPECT_TRUE(isOpen(1));
    doubleClick(tree(), group(1), 120);
    EXPECT_FALSE(isOpen(1));
    // A double click on the icon is one gesture: the group toggles once.
    doubleClick(tree(), group(1), 8);
    EXPECT_TRUE(isOpen(1));
    // The opened group's first row is shown, not hidden.
    EXPECT_TRUE(tree()->isRowHidden(0, group(1)) == false);
}

TEST_F(ContactWindows, OpenGroupsStayOpenAcrossAddSaveDeleteAndRebuild) {
    const qint64 anchor = contact("Anchor");
    contact("Bravo");
    open("frmContacts");
    // Group 1 is opened before the add, so the saves and rebuilds below must keep it open and
    // leave group 2 closed.
    toggleByKey(1);
    // Add a contact through the dialog.
    click(list(), "cmdAdd");
    QTest::keyClicks(box("txtDisplayName"), QStringLiteral("Able"));
    click(details(), "cmdSave");
    // The dialog stays open after saving. Able sorts before Anchor, and the group count rises to
    // 2.
    EXPECT_TRUE(isOpen(1));
    EXPECT_FALSE(isOpen(2));
    EXPECT_EQ(rowsOf(1), (QStringList{"Able\nTel: none", "Anchor\nTel: none"}));
    EXPECT_EQ(text(group(1)), QStringLiteral("A       2 contacts"));
    click(details(), "cmdClose");
    settle();
    // Saved under another name, it moves to its new group.
    tree()->setCurrentIndex(contactRow(anchor));
    click(list(), "cmdEdit");
    // An existing contact opens locked, so unticking the box makes its name editable.
    control<QCheckBox>(details(), "chkLocked")->click();
    box("txtDisplayName")->setText(QStringLiteral("Bollard"));
    click(details(), "cmdSave");
    EXPECT_EQ(rowsOf(1), (QStringList{"Able\nTel: none"}));
    EXPECT_EQ(text(group(2)), QStringLiteral("B       2 contacts"));
    EXPECT_TRUE(isOpen(1));
    EXPECT_FALSE(isOpen(2));
    click(details(), "cmdClose");
    settle();
    // The closed group shows its contacts in order when it opens; what pointed at a contact
    // (the selection, a held row) still points at it.
    EXPECT_EQ(tree()->currentIndex(), contactRow(anchor));
    const QPersistentModelIndex held(contactRow(anchor));
    // held and bravo are persistent indexes, so when group 2 opens they follow their contacts to
    // rows 0 and 1.
    const QPersistentModelIndex bravo(model()->index(0, 0, group(2)));
    toggleByKey(2);
    EXPECT_EQ(rowsOf(2), (QStringList{"Bollard\nTel: none", "Bravo\nTel: none"}));
    EXPECT_EQ(held.row(), 0);
    EXPECT_EQ(held.data(ContactIndex::ContactIdRole).toLongLong(), anchor);
    EXPECT_EQ(bravo.row(), 1);
    tree()->setCurrentIndex(held);
    click(list(), "cmdEdit");
    // Yes is set as the answer before the click that asks for it.
    world.messages.answer(Messages::Answer::Yes);
    click(details(), "cmdDelete");
    settle();
    toggleByKey(2);
    EXPECT_EQ(rowsOf(2), (QStringList{"Bravo\nTel: none"}));
    EXPECT_TRUE(isOpen(1));
    // A full rebuild through pLoadInfo(-1) keeps the same groups open and the same groups closed.
    list()->pLoadInfo(-1);
    EXPECT_TRUE(isOpen(1));
    EXPECT_FALSE(isOpen(2));
    EXPECT_EQ(rowsOf(1), (QStringList{"Able\nTel: none"}));
}

// Delete and Backspace both ask first. After No the row stays, and after Yes it is hidden, so only
// two questions are shown. The contact stays stored, and pLoadInfo(id) brings its row back and
// makes it current.
TEST_F(ContactWindows, DeleteRemovesTheRowNotTheContact) {
    const qint64 id = contact("Anchor");
    open("frmContacts");
    toggleByKey(1);
    tree()->setCurrentIndex(contactRow(id));
    world.messages.answer(Messages::Answer::No);
    QTest::keyClick(tree(), Qt::Key_Delete);
    EXPECT_EQ(rowsOf(1).size(), 1);
    world.messages.answer(Messages::Answer::Yes);
    QTest::keyClick(tree(), Qt::Key_Backspace);
    EXPECT_TRUE(rowsOf(1).isEmpty());
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you want to delete this item?"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Question);
    EXPECT_EQ(contacts(), 1);
    list()->pLoadInfo(id);
    EXPECT_EQ(rowsOf(1).size(), 1);
    EXPECT_EQ(tree()->currentIndex(), contactRow(id));
    // On a group row the keys ask nothing.
    tree()->setCurrentIndex(group(1));
    QTest::keyClick(tree(), Qt::Key_Delete);
    EXPECT_EQ(world.messages.shown().size(), 2u);
}

TEST_F(ContactWindows, ARowTakenOutWithDeleteIsBackWhenAContactDialogCloses) {
    const qint64 anchor = contact("Anchor", "555");
    const qint64 atoll = contact("Atoll", "666");
    contact("Bay", "777");
    open("frmContacts");
    toggleByKey(1);
    tree()->setCurrentIndex(contactRow(anchor));
    world.messages.answer(Messages::Answer::Yes);
    QTest::keyClick(tree(), Qt::Key_Delete);
    // Only the hidden row is gone from the view; the database still holds all three contacts.
    EXPECT_EQ(rowsOf(1), QStringList{QStringLiteral("Atoll\nTel: 666")});
    // The group still counts what is stored: the contact was not deleted.
    EXPECT_EQ(text(group(1)), QStringLiteral("A       2 contacts"));
    EXPECT_EQ(contacts(), 3);
    // Nothing is left current on the row that went: "View Selected Contact" opens nothing.
    click(list(), "cmdEdit");
    EXPECT_EQ(details(), nullptr);

    // The user views another contact and closes it: the list is rebuilt, the row is back.
    tree()->setCurrentIndex(contactRow(atoll));
    click(list(), "cmdEdit");
    ASSERT_NE(details(), nullptr);
    click(details(), "cmdClose");
    settle();
    EXPECT_EQ(rowsOf(1), (QStringList{QStringLiteral("Anchor\nTel: 555"),
                                      QStringLiteral("Atoll\nTel: 666")}));
    EXPECT_EQ(text(group(1)), QStringLiteral("A       2 contacts"));

    // The same after a new contact's dialog closed unsaved.
    tree()->setCurrentIndex(contactRow(anchor));
    // This Yes answers the Delete question. The second Yes, set before Close, answers the question
    // about the unsaved new contact, and closing that dialog also brings the row back.
    world.messages.answer(Messages::Answer::Yes);
    QTest::keyClick(tree(), Qt::Key_Delete);
    ASSERT_EQ(rowsOf(1).size(), 1);
    click(list(), "cmdAdd");
    ASSERT_NE(details(), nullptr);
    world.messages.answer(Messages::Answer::Yes);
    click(details(), "cmdClose");
    settle();
    EXPECT_EQ(rowsOf(1).size(), 2);
}

TEST_F(ContactWindows, ViewSelectedOpensOnlyAContactRow) {
    const qint64 id = contact("Anchor", "555");
    open("frmContacts");
    // View Selected Contact does nothing with no current row or with a group row current. A double
    // click on a contact row opens it locked and read-only, with Delete enabled.
    click(list(), "cmdEdit");
    EXPECT_EQ(details(), nullptr);
    tree()->setCurrentIndex(group(1));
    click(list(), "cmdEdit");
    EXPECT_EQ(details(), nullptr);
    toggleByKey(1);
    doubleClick(tree(), contactRow(id));
    ASSERT_NE(details(), nullptr);
    EXPECT_EQ(box("txtDisplayName")->text(), QStringLiteral("Anchor"));
    EXPECT_EQ(box("txtTelephone")->text(), QStringLiteral("555"));
    EXPECT_TRUE(box("txtDisplayName")->isReadOnly());
    EXPECT_TRUE(control<QCheckBox>(details(), "chkLocked")->isChecked());
    EXPECT_TRUE(control<QPushButton>(details(), "cmdDelete")->isEnabled());
}

TEST_F(ContactWindows, TheLockBoxLocksAllNineBoxes) {
    const qint64 id = contact("Anchor");
    open("frmContacts");
    list()->pLoadInfo(id);
    toggleByKey(1);
    tree()->setCurrentIndex(contactRow(id));
    click(list(), "cmdEdit");
    // Nine boxes are checked: these seven line edits plus the address and notes boxes.
    const char* lines[] = {"txtDisplayName", "txtCompany", "txtContactName", "txtTelephone",
                           "txtMobile",      "txtFax",     "txtEmail"};
    // The lock is clicked only when its state differs from the one wanted, so each pass checks one
    // state and the third pass locks again after the unlocked one.
    for (bool locked : {true, false, true}) {
        if (control<QCheckBox>(details(), "chkLocked")->isChecked() != locked) {
            control<QCheckBox>(details(), "chkLocked")->click();
        }
        for (const char* name : lines) {
            EXPECT_EQ(box(name)->isReadOnly(), locked) << name;
        }
        EXPECT_EQ(control<QPlainTextEdit>(details(), "txtAddress")->isReadOnly(), locked);
        EXPECT_EQ(control<QPlainTextEdit>(details(), "txtNotes")->isReadOnly(), locked);
    }
}

TEST_F(ContactWindows, ANewContactSavedStaysOpenAndClosesUnasked) {
    open("frmContacts");
    click(list(), "cmdAdd");
    frmContactDetails* d = details();
    // A new contact opens unlocked, with id -1 and Delete disabled.
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Contact Details - New Contact"));
    EXPECT_FALSE(control<QCheckBox>(d, "chkLocked")->isChecked());
    EXPECT_FALSE(box("txtDisplayName")->isReadOnly());
    EXPECT_FALSE(control<QPushButton>(d, "cmdDelete")->isEnabled());
    EXPECT_EQ(box("txtid")->text(), QStringLiteral("-1"));
    // A display name of blanks is no name.
    QTest::keyClicks(box("txtDisplayName"), QStringLiteral("   "));
    click(d, "cmdSave");
    // The warning is the only message shown, and nothing is stored.
    EXPECT_EQ(world.messages.texts(), (QStringList{"You must at least enter a Display Name"}));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    EXPECT_EQ(contacts(), 0);
    box("txtDisplayName")->setText(QStringLiteral("Öztürk Marine"));
    QTest::keyClicks(box("txtMobile"), QStringLiteral("0770"));
    // The address is typed with a bare LF and is stored with CRLF, as the check below shows.
    control<QPlainTextEdit>(d, "txtAddress")->setPlainText(QStringLiteral("Quay 1\nİzmir"));
    click(d, "cmdSave");
    ASSERT_EQ(contacts(), 1);
    const qint64 id = scalar(QStringLiteral("SELECT id FROM contacts")).toLongLong();
    // After the first save, the dialog holds the new id, shows the name in its title and stays
    // open with Delete enabled.
    EXPECT_EQ(d->contactId(), id);
    EXPECT_EQ(box("txtid")->text(), QString::number(id));
    EXPECT_EQ(d->windowTitle(), QStringLiteral(" Contact Details - Öztürk Marine"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(control<QPushButton>(d, "cmdDelete")->isEnabled());
    EXPECT_EQ(d->property("helpTopic").toInt(), 6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT address FROM contacts")).toString(),
              QStringLiteral("Quay 1\r\nİzmir"));
    // Group 15 is O, where the Ö of Öztürk folds. The row shows the mobile because no telephone
    // was given.
    EXPECT_EQ(rowsOf(15), (QStringList{"Öztürk Marine\nTel: 0770"}));
    // Saving it again unchanged writes nothing new, and a second save makes no second contact.
    click(d, "cmdSave");
    EXPECT_EQ(contacts(), 1);
    world.messages.clear();
    // Once the contact is saved, closing the dialog asks nothing.
    click(d, "cmdClose");
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_FALSE(d->isVisible());
}

// Each of the three ways to close the dialog (the button, Escape and the window's close) must ask
// about the unsaved contact. No keeps the dialog shown and Yes closes it.
TEST_F(ContactWindows, ClosingANewContactNotSavedAsksFirst) {
    open("frmContacts");
    // The unary plus turns each captureless lambda into a plain function pointer, so all three
    // share one type in the braced list.
    for (auto close : {+[](QDialog* d) {
                           QTest::mouseClick(control<QPushButton>(d, "cmdClose"), Qt::LeftButton);
                       },
                       +[](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
                       +[](QDialog* d) { d->close(); }}) {
        world.messages.clear();
        click(list(), "cmdAdd");
        frmContactDetails* d = details();
        QTest::keyClicks(box("txtDisplayName"), QStringLiteral("Unsaved"));
        world.messages.answer(Messages::Answer::No);
        close(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(world.messages.texts(),
                  (QStringList{"Are you sure you wish to close the window without saving the new "
                               "contact first?"}));
        world.messages.answer(Messages::Answer::Yes);
        close(d);
        EXPECT_FALSE(d->isVisible());
        // Deleting the closed dialog lets details() find the new one in the next pass.
        settle();
    }
    EXPECT_EQ(contacts(), 0);
}

TEST_F(ContactWindows, SavingUnchangedChangesNoStoredValue) {
    const qint64 id = contact("Anchor", "555");
    // The stored address has a bare LF, the notes have CRLF and the fax is NULL. A save with
    // nothing changed must leave each of these exactly as stored.
    exec(QStringLiteral("UPDATE contacts SET address = 'Line 1' || char(10) || 'Line 2', "
                        "notes = 'A' || char(13) || char(10) || 'B', fax = NULL WHERE id = ?"),
         {id});
    const QVariantList before = storedRow(id);
    open("frmContacts");
    list()->pLoadInfo(id);
    toggleByKey(1);
    tree()->setCurrentIndex(contactRow(id));
    click(list(), "cmdEdit");
    // The lock is unticked first, because an existing contact opens locked.
    control<QCheckBox>(details(), "chkLocked")->click();
    click(details(), "cmdSave");
    EXPECT_EQ(storedRow(id), before);
    // One changed box changes one column.
    box("txtFax")->setText(QStringLiteral("556"));
    click(details(), "cmdSave");
    QVariantList after = before;
    // 5 + 1 steps past the id and the first five fields to the fax column, the only value that
    // should differ.
    after[5 + 1] = QStringLiteral("556");  // fax
    EXPECT_EQ(storedRow(id), after);
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST_F(ContactWindows, SendEmailNeedsMoreThanFiveCharacters) {
    open("frmContacts");
    click(list(), "cmdAdd");
    auto* link = control<QLabel>(details(), "lblSendEmail");
    box("txtEmail")->setText(QStringLiteral("a@b.c"));
    Q_EMIT link->linkActivated(QStringLiteral("mail"));
    EXPECT_TRUE(world.desktop.urls.isEmpty());
    box("txtEmail")->setText(QStringLiteral("a@b.cd"));
    Q_EMIT link->linkActivated(QStringLiteral("mail"));
    ASSERT_EQ(world.desktop.urls.size(), 1);
    EXPECT_EQ(world.desktop.urls[0].toString(), QStringLiteral("mailto:a@b.cd"));
    world.desktop.opens = false;
    Q_EMIT link->linkActivated(QStringLiteral("mail"));
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("a@b.cd")));
    // The unsaved new contact asks before closing, and Yes lets it close.
    world.messages.answer(Messages::Answer::Yes);
    details()->close();
}

TEST_F(ContactWindows, DeletingAContactAsksAndSaysWhatHappened) {
    const qint64 id = contact("Anchor");
    const qint64 other = contact("Alpha");
    open("frmContacts");
    toggleByKey(1);
    tree()->setCurrentIndex(contactRow(id));
    click(list(), "cmdEdit");
    // No to the confirmation keeps both the contact and the dialog. Yes deletes the contact, says
    // so, closes the dialog and rebuilds the list without it.
    world.messages.answer(Messages::Answer::No);
    click(details(), "cmdDelete");
    EXPECT_EQ(contacts(), 2);
    EXPECT_TRUE(details()->isVisible());
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to delete the contact: Anchor?"));
    EXPECT_EQ(world.messages.last()->title, QStringLiteral("Delete Contact"));
    world.messages.answer(Messages::Answer::Yes);
    click(details(), "cmdDelete");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Contact Anchor has been deleted"));
    EXPECT_EQ(contacts(), 1);
    settle();
    EXPECT_EQ(details(), nullptr);
    EXPECT_EQ(rowsOf(1), (QStringList{"Alpha\nTel: none"}));
    // Deleted elsewhere while it was shown.
    tree()->setCurrentIndex(contactRow(other));
    click(list(), "cmdEdit");
    // The row is deleted under the open dialog, so the delete finds nothing and reports an error.
    // The dialog still closes, and the list is rebuilt with group 1 empty.
    exec(QStringLiteral("DELETE FROM contacts"));
    world.messages.answer(Messages::Answer::Yes);
    click(details(), "cmdDelete");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("Error deleting Contact Alpha"));
    settle();
    EXPECT_EQ(details(), nullptr);
    EXPECT_TRUE(rowsOf(1).isEmpty());
}

TEST_F(ContactWindows, AFailedSaveStoresNothingAndKeepsTheDialog) {
    open("frmContacts");
    // failOn makes inserts into contacts fail. The save reports the error, and the dialog keeps id
    // -1, its New Contact title and the typed name.
    failOn("INSERT", "contacts");
    click(list(), "cmdAdd");
    QTest::keyClicks(box("txtDisplayName"), QStringLiteral("Lost?"));
    click(details(), "cmdSave");
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(
        world.messages.last()->text.startsWith(QStringLiteral("The contact could not be saved")));
    EXPECT_EQ(details()->contactId(), -1);
    EXPECT_EQ(details()->windowTitle(), QStringLiteral(" Contact Details - New Contact"));
    EXPECT_EQ(box("txtDisplayName")->text(), QStringLiteral("Lost?"));
    EXPECT_EQ(contacts(), 0);
    // Group 12 is L, where Lost? would have been listed.
    EXPECT_TRUE(rowsOf(12).isEmpty());
    // A new contact still unsaved asks before closing, and Yes lets it close.
    world.messages.answer(Messages::Answer::Yes);
    details()->close();
}

// A contact inserted through another connection while the window is open shows in group 9, I, only
// after pLoadInfo(-1) rebuilds the list.
TEST_F(ContactWindows, TheImportsContactsShowAtTheNextRebuildOnly) {
    open("frmContacts");
    {
        Db db = world.database().open();
        Contact c;
        c.displayname = QStringLiteral("Imported");
        ContactStore(db).insert(c);
    }
    EXPECT_TRUE(rowsOf(9).isEmpty());
    list()->pLoadInfo(-1);
    EXPECT_EQ(rowsOf(9), (QStringList{"Imported\nTel: none"}));
}

}  // namespace
