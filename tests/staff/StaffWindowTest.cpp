/*
 * Drives the staff window (frmStaff) through its controls, in a test world whose database, clock,
 * messages and file choices the tests control. Answers are queued on world.messages before a click
 * that asks, and world.files supplies the path a chooser returns. Each test seeds rows through a
 * fresh Db handle, opens the window plainly or through the StaffHandOff, and checks both what the
 * controls show and what the staff tables hold. Most tests rely on three rules: locking with
 * chkLocked, selecting a role before a name, and opening the Qualifications and Instruction
 * Agencies tabs only for a saved member.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

#include "platform/Messages.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"

namespace {

// Gives the item texts of a drop-down list in order.
QStringList entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
    }
    return texts;
}

// Gives the entry texts of a list widget in order.
QStringList entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

class StaffWindow : public ::testing::Test {
protected:
    // The area is shown so the windows opened in it are visible and take clicks.
    void SetUp() override { world.area().show(); }
    // Each call opens a new handle; helpers open one, use it and drop it.
    Db db() { return world.database().open(); }
    qint64 member(const char* first, const char* last, qint64 type = 1, bool onStaff = true) {
        Db d = db();
        return SchoolRows(d).staff({.first = QString::fromUtf8(first),
                                    .last = QString::fromUtf8(last),
                                    .type = type,
                                    .onStaff = onStaff});
    }
    int count(const QString& sql, const QVariantList& values = {}) {
        Db d = db();
        return d.scalar(sql, values).toInt();
    }
    // Lets string literals use the QString overload.
    int count(const char* sql) { return count(QLatin1String(sql)); }
    // Opens the window without naming a member, so it starts on the first role and that role's
    // first member.
    QWidget* openStaff() { return world.workspace().show(QStringLiteral("frmStaff")); }
    QWidget* show(qint64 id) {
        world.workspace().handOff<StaffHandOff>(QStringLiteral("frmStaff"))->showStaffMember(id);
        return world.workspace().find(QStringLiteral("frmStaff"));
    }
    void click(QWidget* window, const char* name) {
        QTest::mouseClick(control<QPushButton>(window, name), Qt::LeftButton);
    }
    // Sets the index and then emits activated, since setCurrentIndex alone does not, so the window
    // reacts as to a user's pick.
    void choose(QWidget* window, const char* combo, const QString& text) {
        auto* box = control<QComboBox>(window, combo);
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
    }
    // Clicks only when the box is ticked, because a click toggles it.
    void unlock(QWidget* w) {
        auto* lock = control<QCheckBox>(w, "chkLocked");
        if (lock->isChecked()) {
            lock->click();
        }
    }
    // Returns the whole stored row in column order, or an empty list if the id is gone. Comparing
    // two of these proves a save wrote nothing.
    QVariantList storedRow(qint64 id) {
        Db d = db();
        QSqlQuery q = d.query(QStringLiteral("SELECT * FROM staff WHERE id = ?"), {Db::id(id)});
        QVariantList values;
        if (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) {
                values << q.value(i);
            }
        }
        return values;
    }
    QTabWidget* tabs(QWidget* w) { return control<QTabWidget>(w, "TabStrip1"); }
    TestWorld world;
};

TEST_F(StaffWindow, EveryNamedControlIsThereWithItsCaption) {
    QWidget* w = openStaff();
    // With no member selected, the title says so.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Staff Details - No Staff Member Selected"));
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"cmdAddNew", "Add New Staff Member"},
        {"cmdSave", "Save Changes"},
        {"cmdDelete", "Delete Staff Member"},
        {"cmdClose", "Close"},
        {"cmdUploadPhoto", "Upload Photo"},
        {"Command1", "Add New Qualification"},
        {"cmdDelQual", "Remove Selected Qualification"},
        {"cmdEditAgencyNo", "Edit Selected Agency Number"},
        {"cmdDeleteAgency", "Remove Selected Agency"},
        {"cmdAddInstAgency", "Add Agency"},
        {"cmdPrintLog", "Print Dive Logs"},
        {"cmdShowRoster", "Show Roster For Selected Dive"},
        {"cmdShowLog", "Show Log For Selected Dive"},
        {"cmdExportUddf", "Export Dive Log (UDDF)..."},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QPushButton>(w, b.name)->text(), QLatin1String(b.caption)) << b.name;
    }
    const struct {
        const char* name;
        int maxLength;
    } boxes[] = {{"txtFirstName", 100},      {"txtLastName", 100},
                 {"txtTelephone", 50},       {"txtEmail", 100},
                 {"txtEmergencyName", 255},  {"txtEmergencyTelephone", 50},
                 {"txtEmergencyEmail", 100}, {"txtInstAgencyNo", 50}};
    for (const auto& b : boxes) {
        EXPECT_EQ(control<QLineEdit>(w, b.name)->maxLength(), b.maxLength) << b.name;
    }
    // These calls look the controls up by name and type.
    for (const char* name : {"cmbName", "cmbPrimaryRoleSelect", "cmbMedical", "cmbOnStaff",
                             "cmbFreelance", "cmbPrimaryRole", "cmbCountry", "cmbEmergencyCountry",
                             "cmbQualAgency", "cmbQualCourse", "cmbInstAgencies"}) {
        control<QComboBox>(w, name);
    }
    for (const char* name : {"txtComments", "txtAddress", "txtEmergencyAddress", "txtInsurance"}) {
        control<QPlainTextEdit>(w, name);
    }
    control<QDateEdit>(w, "DTPicker1");
    control<QLabel>(w, "lblID");
    control<QLabel>(w, "imgPhoto");
    control<QLineEdit>(w, "txtID");
    control<ReportList>(w, "lstQualifications");
    control<ReportList>(w, "lstLog");
    control<QListWidget>(w, "lstAgencies");
    EXPECT_EQ(control<QCheckBox>(w, "chkLocked")->text(), QStringLiteral("Locked Text:"));
    QStringList captions;
    for (int i = 0; i < tabs(w)->count(); ++i) {
        captions << tabs(w)->tabText(i);
    }
    // The tab order fixes the indexes used elsewhere: 4 is Qualifications, 5 Instruction Agencies
    // and 6 Dive Log.
    EXPECT_EQ(captions, (QStringList{"Details", "Contact", "Emergency Contact", "Insurance",
                                     "Qualifications", "Instruction Agencies", "Dive Log"}));
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbPrimaryRoleSelect")),
              (QStringList{"Instructor", "Divemaster", "Boat Captain", "Crew", "Shop Staff"}));
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbMedical")), (QStringList{"Yes", "No"}));
}

TEST_F(StaffWindow, ARoleWithoutStaffShowsNobodyLockedWithNothingToSave) {
    // The only member is a Divemaster, so the window opens on Instructor, the first role, with
    // nobody in it.
    member("Ivo", "Tran", 2);
    QWidget* w = openStaff();
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbName")), QStringList{"No staff for this role"});
    EXPECT_EQ(control<QLineEdit>(w, "txtID")->text(), QStringLiteral("-1"));
    EXPECT_EQ(control<QLabel>(w, "lblID")->text(), QStringLiteral("None"));
    EXPECT_FALSE(control<QPushButton>(w, "cmdSave")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdDelete")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(w, "txtFirstName")->isReadOnly());
    EXPECT_FALSE(control<QPushButton>(w, "cmdUploadPhoto")->isEnabled());
    // Without a member, the date picker shows today from world.clock.
    EXPECT_EQ(control<QDateEdit>(w, "DTPicker1")->date(), world.clock.today());
    // The lock box stays ticked, and the member tabs stay shut.
    auto* lock = control<QCheckBox>(w, "chkLocked");
    lock->click();
    EXPECT_TRUE(lock->isChecked());
    EXPECT_TRUE(control<QLineEdit>(w, "txtFirstName")->isReadOnly());
    // The Qualifications and Instruction Agencies tabs refuse to open without a member and stay on
    // the tab shown before, here 1. The Dive Log tab opens.
    for (int tab : {4, 5}) {
        tabs(w)->setCurrentIndex(1);
        tabs(w)->setCurrentIndex(tab);
        EXPECT_EQ(tabs(w)->currentIndex(), 1) << tab;
    }
    tabs(w)->setCurrentIndex(6);
    EXPECT_EQ(tabs(w)->currentIndex(), 6);
    // The other role shows its member.
    choose(w, "cmbPrimaryRoleSelect", QStringLiteral("Divemaster"));
    EXPECT_EQ(control<QComboBox>(w, "cmbName")->currentText(), QStringLiteral("Tran, Ivo"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Staff Details - Ivo Tran"));
    EXPECT_TRUE(control<QPushButton>(w, "cmdSave")->isEnabled());
}

TEST_F(StaffWindow, NamesComeOnStaffFirstThenByLastName) {
    member("Zoe", "Pym", 1, false);
    // Off-staff members follow on-staff ones, each group ordered by last name, so Öztürk comes
    // after Oates and Adams after Öztürk.
    member("Ali", "Öztürk");
    member("Bo", "Adams", 1, false);
    member("Cy", "Oates");
    QWidget* w = openStaff();
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbName")),
              (QStringList{"Oates, Cy", "Öztürk, Ali", "Adams, Bo", "Pym, Zoe"}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Staff Details - Cy Oates"));
    // Choosing a name loads that member, here one not on staff.
    choose(w, "cmbName", QStringLiteral("Adams, Bo"));
    EXPECT_EQ(control<QLineEdit>(w, "txtFirstName")->text(), QStringLiteral("Bo"));
    EXPECT_EQ(control<QComboBox>(w, "cmbOnStaff")->currentText(), QStringLiteral("No"));
}

TEST_F(StaffWindow, ANewMemberIsTypedUnlockedAndSavedWithBothNames) {
    QWidget* w = openStaff();
    click(w, "cmdAddNew");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Staff Details - Add New Staff Member"));
    // A new, unsaved member shows id -2 and help topic 12; after saving, the topic is 11.
    EXPECT_EQ(w->property("helpTopic").toInt(), 12);
    EXPECT_EQ(control<QLineEdit>(w, "txtID")->text(), QStringLiteral("-2"));
    EXPECT_EQ(control<QComboBox>(w, "cmbOnStaff")->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(control<QComboBox>(w, "cmbMedical")->currentText(), QStringLiteral("No"));
    auto* lock = control<QCheckBox>(w, "chkLocked");
    EXPECT_FALSE(lock->isChecked());
    // A new member stays unlocked even when the lock box is clicked.
    lock->click();
    EXPECT_FALSE(lock->isChecked());
    EXPECT_FALSE(control<QLineEdit>(w, "txtFirstName")->isReadOnly());
    EXPECT_TRUE(control<QPushButton>(w, "cmdSave")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w, "cmdDelete")->isEnabled());
    // The agency tab refuses an unsaved member and falls back to tab 0.
    tabs(w)->setCurrentIndex(5);
    EXPECT_EQ(tabs(w)->currentIndex(), 0);
    // The photo button refuses before a save, without asking for a file.
    click(w, "cmdUploadPhoto");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Please save changes before uploading an image"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::None);
    EXPECT_EQ(world.files.asked(), 0);

    QTest::keyClicks(control<QLineEdit>(w, "txtFirstName"), QStringLiteral("Mara"));
    // A last name of spaces counts as missing, and nothing is written.
    QTest::keyClicks(control<QLineEdit>(w, "txtLastName"), QStringLiteral("  "));
    click(w, "cmdSave");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Please make sure you have entered a first and last name!"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    EXPECT_EQ(count("SELECT count(*) FROM staff"), 0);

    control<QLineEdit>(w, "txtLastName")->setText(QStringLiteral("D'Souza"));
    choose(w, "cmbPrimaryRole", QStringLiteral("Crew"));
    control<QPlainTextEdit>(w, "txtAddress")->setPlainText(QStringLiteral("1 Quay\nValletta"));
    // Remembers how many messages there were, so a save without messages can be recognised.
    const size_t shown = world.messages.shown().size();
    click(w, "cmdSave");
    EXPECT_EQ(world.messages.shown().size(), shown);
    ASSERT_EQ(count("SELECT count(*) FROM staff"), 1);
    const qint64 id = count("SELECT id FROM staff");
    EXPECT_EQ(control<QLineEdit>(w, "txtID")->text(), QString::number(id));
    EXPECT_EQ(control<QLabel>(w, "lblID")->text(), QString::number(id));
    EXPECT_EQ(w->property("helpTopic").toInt(), 11);
    // The role selector moves to the saved member's role, and the name list selects the member;
    // the window then locks again.
    EXPECT_EQ(control<QComboBox>(w, "cmbPrimaryRoleSelect")->currentText(), QStringLiteral("Crew"));
    EXPECT_EQ(control<QComboBox>(w, "cmbName")->currentText(), QStringLiteral("D'Souza, Mara"));
    EXPECT_TRUE(lock->isChecked());
    EXPECT_TRUE(control<QLineEdit>(w, "txtFirstName")->isReadOnly());
    Db d = db();
    QSqlQuery q =
        d.query(QStringLiteral("SELECT OnStaff, type, address, date_of_birth, medical FROM staff"));
    ASSERT_TRUE(q.next());
    // On staff is stored as -1. Crew, the fourth role, is stored as type 4, and the address line
    // break as CRLF. The untouched date picker saves today as yyyyMMdd.
    EXPECT_EQ(q.value(0).toInt(), -1);
    EXPECT_EQ(q.value(1).toInt(), 4);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("1 Quay\r\nValletta"));
    EXPECT_EQ(q.value(3).toString(), world.clock.today().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(q.value(4).toInt(), 0);
    // Once saved, the agency tab opens.
    tabs(w)->setCurrentIndex(5);
    EXPECT_EQ(tabs(w)->currentIndex(), 5);
}

TEST_F(StaffWindow, OnlyAnUnsavedNewMemberAsksBeforeClosing) {
    member("Ivo", "Tran");
    QWidget* w = openStaff();
    unlock(w);
    // Edits to a stored member close without a question.
    control<QLineEdit>(w, "txtFirstName")->setText(QStringLiteral("Edited"));
    click(w, "cmdClose");
    EXPECT_EQ(world.workspace().find(QStringLiteral("frmStaff")), nullptr);
    EXPECT_TRUE(world.messages.shown().empty());

    w = openStaff();
    click(w, "cmdAddNew");
    // For an unsaved new member, answering No keeps the window and answering Yes closes it.
    world.messages.answer(Messages::Answer::No);
    click(w, "cmdClose");
    EXPECT_EQ(world.workspace().find(QStringLiteral("frmStaff")), w);
    EXPECT_EQ(
        world.messages.last()->text,
        QStringLiteral("Are you sure you wish to close the window without saving your changes?"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Question);
    world.messages.answer(Messages::Answer::Yes);
    click(w, "cmdClose");
    EXPECT_EQ(world.workspace().find(QStringLiteral("frmStaff")), nullptr);
}

TEST_F(StaffWindow, AStoredMemberOpensLockedAndSavingUnchangedChangesNothing) {
    const struct {
        const char* what;
        QVariant born;
        const char* country;
        const char* address;
    } cases[] = {
        {"unknown date", QVariant(), "Malta", "1 Harbour Road\r\nValletta"},
        {"date that is no date", QStringLiteral("19801340"), "malta", "line\nfeed only"},
        {"unlisted country", QStringLiteral("19800131"), "Atlantis", "x"},
    };
    for (const auto& c : cases) {
        const qint64 id = member("Ivo", "Tran");
        {
            Db d = db();
            d.exec(
                QStringLiteral("UPDATE staff SET date_of_birth = ?, country = ?, address = ?, "
                               "emergencycountry = ?, medical = 1, insurance = ?, type = ? "
                               "WHERE id = ?"),
                {c.born, QString::fromUtf8(c.country), QString::fromUtf8(c.address),
                 QString::fromUtf8(c.country), QStringLiteral("Policy 7\r\nDAN"), 1, Db::id(id)});
        }
        const QVariantList before = storedRow(id);
        QWidget* w = show(id);
        EXPECT_TRUE(control<QCheckBox>(w, "chkLocked")->isChecked()) << c.what;
        EXPECT_TRUE(control<QLineEdit>(w, "txtFirstName")->isReadOnly()) << c.what;
        EXPECT_FALSE(control<QComboBox>(w, "cmbCountry")->isEnabled()) << c.what;
        EXPECT_TRUE(control<QPlainTextEdit>(w, "txtInsurance")->isReadOnly()) << c.what;
        // The date of birth is never locked.
        EXPECT_FALSE(control<QDateEdit>(w, "DTPicker1")->isReadOnly()) << c.what;
        // The country box shows the stored text as it is, "malta" or "Atlantis" included.
        EXPECT_EQ(control<QComboBox>(w, "cmbCountry")->currentText(), QString::fromUtf8(c.country))
            << c.what;
        // A save while locked and another after unlocking, both without edits, must leave the row
        // identical and show no message.
        click(w, "cmdSave");
        unlock(w);
        click(w, "cmdSave");
        EXPECT_EQ(storedRow(id), before) << c.what;
        EXPECT_TRUE(world.messages.shown().empty()) << c.what;
        Db d = db();
        // Cleared so the next case starts with only its own member.
        d.exec(QStringLiteral("DELETE FROM staff"));
    }
}

TEST_F(StaffWindow, AnEditIsSavedUnderItsRoleAndTheWindowLocksAgain) {
    const qint64 id = member("Ivo", "Tran");
    member("Al", "Able");
    QWidget* w = show(id);
    unlock(w);
    control<QLineEdit>(w, "txtLastName")->setText(QStringLiteral("Zane"));
    choose(w, "cmbPrimaryRole", QStringLiteral("Divemaster"));
    choose(w, "cmbCountry", QStringLiteral("Malta"));
    click(w, "cmdSave");
    // Divemaster is stored as type 2.
    EXPECT_EQ(count(QStringLiteral("SELECT type FROM staff WHERE id = ?"), {Db::id(id)}), 2);
    EXPECT_EQ(control<QComboBox>(w, "cmbPrimaryRoleSelect")->currentText(),
              QStringLiteral("Divemaster"));
    // The name list now holds only the Divemaster role; Al Able stays under Instructor.
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbName")), QStringList{"Zane, Ivo"});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Staff Details - Ivo Zane"));
    EXPECT_TRUE(control<QCheckBox>(w, "chkLocked")->isChecked());
    EXPECT_TRUE(control<QLineEdit>(w, "txtLastName")->isReadOnly());
    Db d = db();
    EXPECT_EQ(
        d.scalar(QStringLiteral("SELECT country FROM staff WHERE id = ?"), {Db::id(id)}).toString(),
        QStringLiteral("Malta"));
}

TEST_F(StaffWindow, ASaveNamesWhatAnotherDeskChangedAndAGoneMemberIsNeverMadeAgain) {
    const qint64 id = member("Ivo", "Tran");
    member("Al", "Able");
    QWidget* w = show(id);
    unlock(w);
    {
        Db other = db();  // written as another desk would, between the read and the save
        // Changes the telephone and the address after the window read the member and before the
        // user saves.
        other.exec(QStringLiteral("UPDATE staff SET telephone = '555-1000', address = 'Pier 4' "
                                  "WHERE id = ?"),
                   {Db::id(id)});
    }
    control<QLineEdit>(w, "txtTelephone")->setText(QStringLiteral("555-2000"));
    control<QLineEdit>(w, "txtLastName")->setText(QStringLiteral("Zane"));
    // The user changed the telephone and the last name. Only the telephone overlaps the other
    // change, so only "Telephone" is named and nothing is written.
    click(w, "cmdSave");
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("This staff member was changed at another desk since you opened it: "
                       "Telephone. Your changes were not saved.")))
        << world.messages.last()->text.toStdString();
    const auto column = [this, id](const char* name) {
        Db d = db();
        return d.scalar(QStringLiteral("SELECT %1 FROM staff WHERE id = ?").arg(QLatin1String(name)),
                        {Db::id(id)})
            .toString();
    };
    EXPECT_EQ(column("telephone"), QStringLiteral("555-1000"));
    EXPECT_EQ(column("last_name"), QStringLiteral("Tran"));
    // Saved again on purpose.
    click(w, "cmdSave");
    EXPECT_EQ(column("telephone"), QStringLiteral("555-2000"));
    EXPECT_EQ(column("last_name"), QStringLiteral("Zane"));
    EXPECT_EQ(column("address"), QStringLiteral("Pier 4"));

    {
        Db other = db();
        other.exec(QStringLiteral("DELETE FROM staff WHERE id = ?"), {Db::id(id)});
    }
    unlock(w);
    control<QLineEdit>(w, "txtLastName")->setText(QStringLiteral("Gone"));
    // Saving a member deleted elsewhere reports this and does not insert the member again; only Al
    // Able remains.
    click(w, "cmdSave");
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("This staff member no longer exists")));
    EXPECT_EQ(count("SELECT count(*) FROM staff"), 1);
}

TEST_F(StaffWindow, AnInstructorIsNotDeletedAndADeletedMemberLeavesTheRosterByName) {
    const qint64 ivo = member("Ivo", "Tran");
    const qint64 kim = member("Kim", "Lee");
    {
        Db d = db();
        SchoolRows rows(d);
        // A course run with ivo as instructor makes him undeletable.
        rows.run({.instructor = ivo});
        rows.loggedDive({.staffMember = kim, .name = QStringLiteral("Kim Lee")});
        rows.staffAgency(kim, rows.agency(), QStringLiteral("K-1"));
    }
    QWidget* w = show(ivo);
    click(w, "cmdDelete");
    // Ivo is refused with a Warning, and both members remain.
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("This Instructor has Customers who have completed courses under "
                             "them, you cannot delete this instructor!\n\nIt is suggested you set "
                             "this instructor's 'On Staff' value to be 'No'"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    EXPECT_EQ(count("SELECT count(*) FROM staff"), 2);

    show(kim);
    // Answering No keeps kim; the Yes that follows deletes him.
    world.messages.answer(Messages::Answer::No);
    click(w, "cmdDelete");
    EXPECT_EQ(world.messages.last()->title, QStringLiteral("Delete Staff Member?"));
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to delete the selected staff member?"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Question);
    EXPECT_EQ(count("SELECT count(*) FROM staff"), 2);
    world.messages.answer(Messages::Answer::Yes);
    click(w, "cmdDelete");
    EXPECT_EQ(count("SELECT count(*) FROM staff"), 1);
    // His roster row stays under his name with staff_id -1, and his agency row goes.
    EXPECT_EQ(count("SELECT count(*) FROM triplist WHERE staff_id = -1 AND name = 'Kim Lee'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM staff_agencies"), 0);
    // The name list refills, and the window moves on to the remaining member.
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbName")), QStringList{"Tran, Ivo"});
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Staff Details - Ivo Tran"));
}

TEST_F(StaffWindow, AgenciesAndQualificationsChangeTheirListsAndKeepUnsavedEdits) {
    const qint64 ivo = member("Ivo", "Tran");
    {
        Db d = db();
        SchoolRows rows(d);
        const qint64 reef = rows.agency(QStringLiteral("Reef"));
        rows.course(reef, QStringLiteral("Open Water"));
        rows.course(reef, QStringLiteral("Rescue"));
        // An agency with no courses, to test the placeholder entry.
        rows.agency(QStringLiteral("Empty"));
    }
    QWidget* w = show(ivo);
    unlock(w);
    // An unsaved edit that the list actions below must not disturb.
    control<QLineEdit>(w, "txtTelephone")->setText(QStringLiteral("unsaved 555"));
    tabs(w)->setCurrentIndex(4);
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbQualCourse")),
              (QStringList{"Open Water", "Rescue"}));
    auto* qualifications = control<ReportList>(w, "lstQualifications");
    // Two clicks add the same qualification twice, which is allowed.
    click(w, "Command1");
    click(w, "Command1");
    ASSERT_EQ(qualifications->rowCount(), 2);
    EXPECT_EQ(qualifications->row(1).texts, (QStringList{"Reef", "Open Water"}));
    click(w, "cmdDelQual");
    EXPECT_EQ(qualifications->rowCount(), 1);
    choose(w, "cmbQualAgency", QStringLiteral("Empty"));
    EXPECT_EQ(entries(control<QComboBox>(w, "cmbQualCourse")),
              QStringList{"No courses for this agency"});
    // With only the placeholder course offered, Add changes nothing.
    click(w, "Command1");
    EXPECT_EQ(qualifications->rowCount(), 1);

    tabs(w)->setCurrentIndex(5);
    auto* agencies = control<QListWidget>(w, "lstAgencies");
    click(w, "cmdAddInstAgency");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Please enter the agency number for this instructor's qualification"));
    // The number holds a quote and a percent, which must be shown unchanged.
    control<QLineEdit>(w, "txtInstAgencyNo")->setText(QStringLiteral("R-'7 50%"));
    click(w, "cmdAddInstAgency");
    EXPECT_EQ(entries(agencies), QStringList{"Reef (R-'7 50%)"});
    // After an add, the number box is cleared.
    EXPECT_EQ(control<QLineEdit>(w, "txtInstAgencyNo")->text(), QString());
    control<QLineEdit>(w, "txtInstAgencyNo")->setText(QStringLiteral("again"));
    // Reef is already listed, so a second add is refused with a Warning.
    click(w, "cmdAddInstAgency");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("This staff member already has this agency listed!"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    EXPECT_EQ(count("SELECT count(*) FROM staff_agencies"), 1);

    // Nothing of it touched the fields typed meanwhile.
    EXPECT_EQ(control<QLineEdit>(w, "txtTelephone")->text(), QStringLiteral("unsaved 555"));
    EXPECT_FALSE(control<QCheckBox>(w, "chkLocked")->isChecked());

    // The number is edited in its dialog; Cancel keeps it.
    click(w, "cmdEditAgencyNo");
    auto* dialog = w->findChild<QDialog*>(QStringLiteral("frmStaffEditInstAgencyNo"));
    ASSERT_NE(dialog, nullptr);
    // The dialog title begins with a space.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Edit Agency Number"));
    auto* number = control<QLineEdit>(dialog, "txtAgencyNo");
    EXPECT_EQ(number->text(), QStringLiteral("R-'7 50%"));
    EXPECT_EQ(number->maxLength(), 50);
    number->setText(QStringLiteral("R-8"));
    click(dialog, "cmdCancel");
    // Flushes deferred deletions, so the cancelled dialog is gone before the next findChild looks
    // for one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(entries(agencies), QStringList{"Reef (R-'7 50%)"});
    click(w, "cmdEditAgencyNo");
    dialog = w->findChild<QDialog*>(QStringLiteral("frmStaffEditInstAgencyNo"));
    ASSERT_NE(dialog, nullptr);
    control<QLineEdit>(dialog, "txtAgencyNo")->clear();
    click(dialog, "cmdSave");
    // An emptied number is saved, and the entry shows empty parentheses.
    EXPECT_EQ(entries(agencies), QStringList{"Reef ()"});

    world.messages.answer(Messages::Answer::No);
    click(w, "cmdDeleteAgency");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to remove this agency from the list?"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Question);
    EXPECT_EQ(agencies->count(), 1);
    world.messages.answer(Messages::Answer::Yes);
    click(w, "cmdDeleteAgency");
    EXPECT_EQ(agencies->count(), 0);
    EXPECT_EQ(control<QLineEdit>(w, "txtTelephone")->text(), QStringLiteral("unsaved 555"));
}

TEST_F(StaffWindow, WithNoAgencyOfferedTheAddButtonsDoNothing) {
    const qint64 ivo = member("Ivo", "Tran");
    {
        Db d = db();
        // The only agency is created with the second argument false, and the test expects it not
        // to be offered, so neither add button does anything.
        SchoolRows(d).agency(QStringLiteral("Hidden"), false);
    }
    QWidget* w = show(ivo);
    control<QLineEdit>(w, "txtInstAgencyNo")->setText(QStringLiteral("1"));
    click(w, "cmdAddInstAgency");
    click(w, "Command1");
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_EQ(count("SELECT count(*) FROM staff_agencies"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM staff_qualifications"), 0);
}

// Writes a JPG of the given size into the test's folder and returns its path.
QString savePicture(TestWorld& world, const char* name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = world.path(QLatin1String(name));
    image.save(path, "JPG");
    return path;
}

TEST_F(StaffWindow, PhotosAreStoredThenFittedToTheFrame) {
    const qint64 ivo = member("Ivo", "Tran");
    QWidget* w = show(ivo);
    // Locked, the button does nothing.
    control<QPushButton>(w, "cmdUploadPhoto")->click();
    EXPECT_EQ(world.files.asked(), 0);
    unlock(w);
    auto* photo = control<QLabel>(w, "imgPhoto");
    const struct {
        const char* file;
        QSize size;
        QSize shown;  // 2175 twips high for a portrait, 1815 wide otherwise
    } cases[] = {
        {"portrait.jpg", QSize(600, 800), QSize(109, 145)},
        {"landscape.jpg", QSize(800, 400), QSize(121, 61)},
    };
    for (const auto& c : cases) {
        const QString path = savePicture(world, c.file, c.size);
        world.files.choose(path);
        click(w, "cmdUploadPhoto");
        EXPECT_EQ(photo->size(), c.shown) << c.file;
        const QRect frame = control<QWidget>(w, "fraPhoto")->rect();
        // The fitted picture is centred in fraPhoto to within a pixel.
        EXPECT_NEAR(photo->geometry().center().x(), frame.center().x(), 1) << c.file;
        EXPECT_NEAR(photo->geometry().center().y(), frame.center().y(), 1) << c.file;
        Db d = db();
        // The filename column records the chosen path.
        EXPECT_EQ(d.scalar(QStringLiteral("SELECT filename FROM staff")).toString(), path);
    }
    EXPECT_EQ(world.files.filters().first(),
              QStringLiteral("Image files (*.jpg, *.gif)|*.jpg;*.gif"));
    EXPECT_TRUE(world.messages.shown().empty());

    // An unrecognised picture is refused; the picture shown and the one stored stay.
    const QSize before = photo->size();
    // A file with a .jpg name but text content is refused with a Critical message.
    world.files.choose(world.writeFile(QStringLiteral("notes.jpg"), "just some text"));
    click(w, "cmdUploadPhoto");
    EXPECT_EQ(
        world.messages.last()->text,
        QStringLiteral("Error uploading image, please check that the image is not corrupted"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    EXPECT_EQ(photo->size(), before);
    EXPECT_FALSE(photo->pixmap().isNull());
    {
        Db d = db();
        EXPECT_TRUE(d.scalar(QStringLiteral("SELECT filename FROM staff"))
                        .toString()
                        .endsWith(QStringLiteral("landscape.jpg")));
    }
    // Shown again, the stored photograph comes back; a stored one that is no picture is blank.
    world.workspace().close(QStringLiteral("frmStaff"));
    w = show(ivo);
    EXPECT_EQ(control<QLabel>(w, "imgPhoto")->size(), QSize(121, 61));
    {
        Db d = db();
        // Bytes that do not decode leave the label without a pixmap.
        d.exec(QStringLiteral("UPDATE staff SET photo = ?"), {QByteArray("\xff\xd8\xff broken")});
    }
    w = show(ivo);
    EXPECT_TRUE(control<QLabel>(w, "imgPhoto")->pixmap().isNull());
}

TEST_F(StaffWindow, TheDiveLogListsTheMembersDives) {
    const qint64 ivo = member("Ivo", "Tran");
    {
        Db d = db();
        SchoolRows rows(d);
        const SchoolRows::Dive dive =
            rows.loggedDive({.tripType = 2,
                             .sites = {rows.site(QStringLiteral("Blue Hole")), -1, -1, -1},
                             .staffMember = ivo,
                             .timeIn = QStringLiteral("  :  ")});
        rows.logAnotherDive(dive.entry, 6, QStringLiteral("10:00"), QStringLiteral("10:40"), 21);
    }
    const qint64 kim = member("Kim", "Lee");
    {
        Db d = db();
        SchoolRows(d).loggedDive({.staffMember = kim, .name = QStringLiteral("Kim Lee")});
    }
    QWidget* w = show(ivo);
    auto* log = control<ReportList>(w, "lstLog");
    // The log is read when its tab is shown, and follows the member shown while it is.
    EXPECT_EQ(log->rowCount(), 0);
    tabs(w)->setCurrentIndex(6);
    ASSERT_EQ(log->rowCount(), 2);
    // Dive 6 is listed before dive 1 of the same entry.
    EXPECT_EQ(log->row(0).texts, (QStringList{"02/01/2026", "6", "AM", "", "40 mins", "21", "2"}));
    EXPECT_EQ(log->row(1).texts,
              (QStringList{"02/01/2026", "1", "AM", "Blue Hole", "0 mins", "18", "2"}));
    // The log button is enabled exactly when a frmDiveLogging window can be made.
    EXPECT_EQ(control<QPushButton>(w, "cmdShowLog")->isEnabled(),
              world.workspace().hasFactory(QStringLiteral("frmDiveLogging")));
    // The log printout lives with a log to print.
    EXPECT_TRUE(control<QPushButton>(w, "cmdPrintLog")->isEnabled());
    // The roster link lives as soon as the roster is part of the program.
    EXPECT_TRUE(control<QPushButton>(w, "cmdShowRoster")->isEnabled());
    // While the log tab is shown, changing the member by hand-off or by name reloads the log.
    show(kim);
    EXPECT_EQ(log->rowCount(), 1);
    choose(w, "cmbName", QStringLiteral("Tran, Ivo"));
    EXPECT_EQ(log->rowCount(), 2);
    // Adding a new member returns to tab 0 and empties the log.
    click(w, "cmdAddNew");
    EXPECT_EQ(tabs(w)->currentIndex(), 0);
    EXPECT_EQ(log->rowCount(), 0);
}

TEST_F(StaffWindow, TheDiveLogGoesToAUddfFileWithTheAgencyNumbers) {
    const qint64 nobody = member("Bo", "Lund");
    const qint64 ivo = member("Ivo", "Öztürk");
    {
        Db d = db();
        SchoolRows rows(d);
        const SchoolRows::Dive dive = rows.loggedDive({.staffMember = ivo});
        rows.logAnotherDive(dive.entry, 2, QStringLiteral("11:00"), QStringLiteral("11:30"), 12);
        d.exec(QStringLiteral("INSERT INTO staff_agencies (staff_id, agency_id, agency_no) "
                              "VALUES (?, ?, 'MI-4411')"),
               {Db::id(ivo), Db::id(rows.agency())});
    }
    // Moving from a member with dives to one without disables the button again.
    QWidget* w = show(ivo);
    auto* button = control<QPushButton>(w, "cmdExportUddf");
    // The button stays disabled until the log tab has read dives for the member.
    EXPECT_FALSE(button->isEnabled());  // the log is read when its tab is shown
    tabs(w)->setCurrentIndex(6);
    ASSERT_TRUE(button->isEnabled());
    // A member without dives disables it, and returning to ivo enables it again.
    show(nobody);
    EXPECT_FALSE(button->isEnabled());
    show(ivo);
    ASSERT_TRUE(button->isEnabled());

    // The chosen path has no extension, and the file is written with ".uddf" added.
    world.files.choose(world.path(QStringLiteral("ivo")));
    QTest::mouseClick(button, Qt::LeftButton);
    const QString file = world.path(QStringLiteral("ivo.uddf"));
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    // The message counts the two dives exported.
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("The dive log of Ivo Öztürk was "
                                                          "exported to ") +
                                               file + QStringLiteral(": 2 dives."));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    // The file keeps the non-ASCII name and carries the agency number.
    EXPECT_TRUE(text.contains(QStringLiteral("Öztürk")));
    EXPECT_TRUE(text.contains(QStringLiteral("MI-4411")));
}

TEST_F(StaffWindow, ShowStaffMemberSelectsTheRoleThenTheMember) {
    member("Al", "Able");
    const qint64 dm = member("Dee", "Em", 2);
    // Boat sorts before Em, so selecting Em shows that the hand-off chose the member and not just
    // the first of the role.
    member("Bo", "Boat", 2);
    QWidget* w = show(dm);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(control<QComboBox>(w, "cmbPrimaryRoleSelect")->currentText(),
              QStringLiteral("Divemaster"));
    EXPECT_EQ(control<QComboBox>(w, "cmbName")->currentText(), QStringLiteral("Em, Dee"));
    EXPECT_EQ(control<QLineEdit>(w, "txtID")->text(), QString::number(dm));
    EXPECT_EQ(control<QLineEdit>(w, "txtFirstName")->text(), QStringLiteral("Dee"));
    // A new member not saved yet is not thrown away without asking.
    click(w, "cmdAddNew");
    // An unsaved new member is kept when the answer is No, so the id stays -2.
    world.messages.answer(Messages::Answer::No);
    show(dm);
    EXPECT_EQ(control<QLineEdit>(w, "txtID")->text(), QStringLiteral("-2"));
}

}  // namespace
