/*
 * Drives the Import Contacts dialog end to end from the settings window. Each test opens it with
 * cmdImportContacts, moves through the tab1, tab2 and tab3 panels of its stacked widget with the
 * cmdNext buttons, and checks the sample list, the boxes shown and the contacts table. world.files
 * and world.messages answer the file dialog and the message boxes: a chosen file or an answer is
 * queued before the click that needs it, and shown boxes are read back afterwards. The dialog
 * closes through deferred deletion, so tests that expect it gone call settle first.
 */
#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QTreeWidget>

#include "OfficeWindowFixture.h"
#include "office/ContactImport.h"
#include "office/frmContacts.h"
#include "shell/HandOffs.h"

namespace {

// Heading row with 19 columns; book() puts it before the rows a test gives, and a file whose
// heading has another count is refused, as the bad-file test shows.
const QByteArray kHeading =
    "Name,E-mail Address,Home Street,Home City,Home Postal Code,Home State,Home Country/Region,"
    "Home Phone,Home Fax,Home Mobile Phone,Business Street,Business City,Business Postal Code,"
    "Business State,Business Country/Region,Business Phone,Business Fax,Company,Notes\r\n";

class ImportContactsWindow : public OfficeWindowTest {
protected:
    // The dialog as the settings window's "Import Contacts" opens it.
    QDialog* openImport() {
        QWidget* settings = open("frmSettings");
        auto* button = control<QPushButton>(settings, "cmdImportContacts");
        // The button must be enabled for the click to open anything; a failure here explains a
        // null dialog further on.
        EXPECT_TRUE(button->isEnabled());
        button->click();
        // The dialog is found by name in the workspace rather than taken from the click, so tests
        // see the object the workspace tracks.
        return importDialog();
    }
    // Gives null once the dialog has been deleted, which tests use to check that it closed.
    QDialog* importDialog() {
        return qobject_cast<QDialog*>(world.workspace().find(QStringLiteral("frmImportContacts")));
    }
    // The current page of the first stacked widget in the dialog; its object name, tab1 to tab3,
    // tells which panel shows.
    static QString panelName(QDialog* d) { return d->findChild<QStackedWidget*>()->currentWidget()->objectName(); }
    QTreeWidget* sample(QDialog* d) { return control<QTreeWidget>(d, "lstSample(0)"); }
    // A row past the end gives an empty list, because the loop stops on a null item, so a
    // comparison fails with a readable difference instead of crashing.
    QStringList sampleRow(QDialog* d, int row) {
        QStringList cells;
        QTreeWidgetItem* item = sample(d)->topLevelItem(row);
        for (int c = 0; item && c < sample(d)->columnCount(); ++c) {
            cells << item->text(c);
        }
        return cells;
    }
    int contacts() { return scalar(QStringLiteral("SELECT count(*) FROM contacts")).toInt(); }
    // Delivers pending deleteLater events, so a dialog that closed itself is really destroyed
    // before importDialog is checked for null.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Each call writes to the same file name, book.csv, with kHeading first, and returns its path.
    QString book(const QByteArray& rows) { return world.writeFile(QStringLiteral("book.csv"), kHeading + rows); }
};

TEST_F(ImportContactsWindow, EveryNamedControlIsThereWithItsCaption) {
    QDialog* d = openImport();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Import Contacts"));
    EXPECT_TRUE(d->isVisible());
    // The dialog is modal once opened.
    EXPECT_EQ(QApplication::activeModalWidget(), d);
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"cmdNext1", "Next >"},
        {"cmdNext2", "Next >"},
        {"cmdNext3", "Finish"},
        {"cmdClose", "Cancel"},
        {"optProgram(0)", "Contacts file (vCard, *.vcf)"},
        {"optProgram(1)", "Address-book file (comma-separated, *.csv)"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QAbstractButton>(d, b.name)->text(), QLatin1String(b.caption)) << b.name;
    }
    const struct {
        const char* name;
        const char* title;
    } panels[] = {{"tab1", " Import From "}, {"tab2", " Instructions "}, {"tab3", " Check Import "}};
    for (const auto& p : panels) {
        EXPECT_EQ(control<QGroupBox>(d, p.name)->title(), QLatin1String(p.title)) << p.name;
    }
    // The address-book option is chosen by default and the first panel shows.
    EXPECT_TRUE(control<QRadioButton>(d, "optProgram(1)")->isChecked());
    EXPECT_EQ(panelName(d), QStringLiteral("tab1"));
    EXPECT_TRUE(control<QPlainTextEdit>(d, "txtInst1")->isReadOnly());
    QStringList headers;
    QTreeWidget* list = sample(d);
    for (int c = 0; c < list->columnCount(); ++c) {
        headers << list->headerItem()->text(c);
    }
    // Display Name, Company and Contact Name are separate columns and can differ per row, as the
    // sample test shows.
    EXPECT_EQ(headers, (QStringList{"Display Name", "Company", "Contact Name", "Telephone", "Mobile",
                                    "Fax", "Email", "Address", "Notes"}));
    // reject asks whether to cancel, as CancelAsksFirst shows, so a Yes is queued first for the
    // dialog to close.
    world.messages.answer(Messages::Answer::Yes);
    d->reject();
}

TEST_F(ImportContactsWindow, AnAddressBookFileIsSampledThenImportedInOneGo) {
    // Ann has home fields, a company and a quoted note holding a line break; then a row of empty
    // fields; Bo has business fields; Cy has only a name.
    const QString path = book(
        "Ann Diver,ann@reef.test,1 Main St,Leeds,LS1,Yorkshire,UK,666 2,,07700,,,,,,,,X,\"Likes\r\nwrecks\"\r\n"
        ",,,,,,,,,,,,,,,,,,\r\n"
        "Bo,,,,,,,,,,2 Quay,Poole,BH15,Dorset,UK,555 1,888 4,Blue Reef,\r\n"
        "Cy,,,,,,,,,,,,,,,,,,\r\n");
    QDialog* d = openImport();
    click(d, "cmdNext1");
    EXPECT_EQ(panelName(d), QStringLiteral("tab2"));
    const QString instructions = control<QPlainTextEdit>(d, "txtInst1")->toPlainText();
    // Every field, in the order the columns are read.
    qsizetype at = 0;
    // Each column name must sit on a line of its own, at or after the previous one; at only moves
    // forward, so a missing name (found is -1) fails once without sending the search back to the
    // start.
    for (const QString& field : ContactImport::columnNames()) {
        const qsizetype found = instructions.indexOf(QLatin1Char('\n') + field + QLatin1Char('\n'), at);
        EXPECT_GE(found, at) << field.toStdString();
        at = std::max(at, found);
    }

    // A cancelled file dialog keeps the panel.
    world.files.cancel();
    click(d, "cmdNext2");
    EXPECT_EQ(panelName(d), QStringLiteral("tab2"));
    EXPECT_TRUE(world.messages.shown().empty());

    world.files.choose(path);
    click(d, "cmdNext2");
    // The filter holds the description and the pattern separated by a bar.
    EXPECT_EQ(world.files.filters().back(), QStringLiteral("CSV Files (*.csv)|*.csv"));
    EXPECT_EQ(panelName(d), QStringLiteral("tab3"));
    // Two sample rows though three contacts are imported: the empty row is skipped and Cy does not
    // reach the sample.
    ASSERT_EQ(sample(d)->topLevelItemCount(), 2);
    // Ann's address parts come as street, city, state, postal code, country, not in the file's
    // street, city, postal code, state order, joined by commas; the line break in her note becomes
    // a comma too.
    EXPECT_EQ(sampleRow(d, 0), (QStringList{"Ann Diver", "X", "Ann Diver", "666 2", "07700", "",
                                            "ann@reef.test", "1 Main St, Leeds, Yorkshire, LS1, UK",
                                            "Likes, wrecks"}));
    // Bo's display name is the company, Blue Reef, while Ann's stays her name although she has
    // company X; Bo's address comes from the business columns.
    EXPECT_EQ(sampleRow(d, 1), (QStringList{"Blue Reef", "Blue Reef", "Bo", "555 1", "", "888 4",
                                            "", "2 Quay, Poole, Dorset, BH15, UK", ""}));
    EXPECT_EQ(contacts(), 0);  // nothing before "Finish"

    click(d, "cmdNext3");
    ASSERT_NE(world.messages.last(), nullptr);
    // Three, not four: the row of empty fields adds no contact.
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("3 contacts added successfully"));
    // Finish closes the dialog through deferred deletion, so it is flushed before the null check.
    settle();
    EXPECT_EQ(importDialog(), nullptr);
    EXPECT_EQ(contacts(), 3);
    // Stored, the address parts are separated by CR LF, in the same order the sample shows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT address FROM contacts WHERE contactname = 'Ann Diver'")),
              QStringLiteral("1 Main St\r\nLeeds\r\nYorkshire\r\nLS1\r\nUK"));
}

TEST_F(ImportContactsWindow, AContactsFileGoesStraightToTheFileDialog) {
    // One vCard with a non-ASCII name and a cell number; the name must survive as written.
    const QString path = world.writeFile(
        QStringLiteral("people.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Öztürk\r\nTEL;TYPE=CELL:07700\r\nEND:VCARD\r\n");
    // A folder of the workspace's own, so the file dialog's start folder can be told from any
    // default.
    world.workspace().state().fileFolder = world.path(QStringLiteral("papers"));
    QDialog* d = openImport();
    control<QRadioButton>(d, "optProgram(0)")->setChecked(true);
    // The contacts-file option skips the instructions: cmdNext1 opens the file dialog at once, and
    // this cancel leaves tab1 showing.
    world.files.cancel();
    click(d, "cmdNext1");
    EXPECT_EQ(world.files.filters().back(), QStringLiteral("Contacts Files (*.vcf)|*.vcf"));
    // Where the workspace keeps the user's files, not necessarily the program's folder.
    EXPECT_EQ(world.files.startFolders().back(), world.path(QStringLiteral("papers")));
    EXPECT_EQ(panelName(d), QStringLiteral("tab1"));
    world.files.choose(path);
    click(d, "cmdNext1");
    // Choosing the file goes straight from tab1 to tab3.
    EXPECT_EQ(panelName(d), QStringLiteral("tab3"));
    ASSERT_EQ(sample(d)->topLevelItemCount(), 1);
    EXPECT_EQ(sampleRow(d, 0).first(), QStringLiteral("Öztürk"));
    click(d, "cmdNext3");
    EXPECT_EQ(world.messages.last()->text, QStringLiteral("1 contacts added successfully"));
    // TEL;TYPE=CELL is stored in the mobile column.
    EXPECT_EQ(scalar(QStringLiteral("SELECT mobile FROM contacts")), QStringLiteral("07700"));
}

TEST_F(ImportContactsWindow, ABadFileIsNamedWithItsLineAndThePanelStays) {
    const struct {
        const char* what;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"18 columns", "Name,E-mail Address,a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p\r\nAnn\r\n",
         "has 18 columns"},
        {"an unclosed quote", kHeading + "\"Ann,\r\n", "line 2"},
        {"no contacts", kHeading, "The file holds no contacts"},
    };
    QDialog* d = openImport();
    click(d, "cmdNext1");
    for (const auto& c : cases) {
        // Cleared each round so last() is this case's box; the same file name is overwritten every
        // time.
        world.messages.clear();
        const QString path = world.writeFile(QStringLiteral("broken.csv"), c.bytes);
        world.files.choose(path);
        click(d, "cmdNext2");
        // A refused file keeps tab2 so another file can be chosen, and the message names the file.
        EXPECT_EQ(panelName(d), QStringLiteral("tab2")) << c.what;
        ASSERT_NE(world.messages.last(), nullptr) << c.what;
        const QString text = world.messages.last()->text;
        EXPECT_TRUE(text.contains(QLatin1String(c.says))) << c.what << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("broken.csv"))) << c.what;
    }
    // No case wrote any contact.
    EXPECT_EQ(contacts(), 0);
    world.messages.answer(Messages::Answer::Yes);
    d->reject();
}

TEST_F(ImportContactsWindow, AFileBrokenAfterItsSampleIsRefusedAtFinishAddingNothing) {
    const QString path = book("Ann,,,,,,,,,,,,,,,,,,\r\nBo,,,,,,,,,,,,,,,,,,\r\n\"Cy,never closed\r\n");
    QDialog* d = openImport();
    click(d, "cmdNext1");
    world.files.choose(path);
    click(d, "cmdNext2");
    ASSERT_EQ(panelName(d), QStringLiteral("tab3"));
    click(d, "cmdNext3");
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("line 4")));
    EXPECT_EQ(importDialog(), d);
    EXPECT_EQ(panelName(d), QStringLiteral("tab3"));
    EXPECT_EQ(contacts(), 0);
    world.messages.answer(Messages::Answer::Yes);
    d->reject();
}

TEST_F(ImportContactsWindow, AFailureMidwayNamesTheRecordAndLeavesEveryRow) {
    // One contact exists first, so the final count tells it apart from the imported rows.
    put([](SchoolRows& r) { return r.contact(QStringLiteral("Kept")); });
    exec(QStringLiteral("CREATE TRIGGER test_failure BEFORE INSERT ON contacts WHEN "
                        "NEW.displayname = 'Bo' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    const QString path = book("Ann,,,,,,,,,,,,,,,,,,\r\nBo,,,,,,,,,,,,,,,,,,\r\nCy,,,,,,,,,,,,,,,,,,\r\n");
    QDialog* d = openImport();
    click(d, "cmdNext1");
    world.files.choose(path);
    click(d, "cmdNext2");
    click(d, "cmdNext3");
    ASSERT_NE(world.messages.last(), nullptr);
    const QString text = world.messages.last()->text;
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    EXPECT_TRUE(text.startsWith(QStringLiteral("No contacts were imported."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"Bo\" (line 3 of "))) << text.toStdString();
    // Only Kept remains: Ann, before Bo in the file, is not stored either, as the message says
    // none were imported.
    EXPECT_EQ(contacts(), 1);
    EXPECT_EQ(panelName(d), QStringLiteral("tab3"));
    world.messages.answer(Messages::Answer::Yes);
    d->reject();
}

TEST_F(ImportContactsWindow, CancelAsksFirst) {
    QDialog* d = openImport();
    // No keeps the dialog open; Escape asks the same question below.
    world.messages.answer(Messages::Answer::No);
    click(d, "cmdClose");
    const Messages::Box* asked = world.messages.last();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->text, QStringLiteral("Are you sure you wish to cancel the importing of contacts?"));
    EXPECT_EQ(asked->title, QStringLiteral("Cancel Import"));
    EXPECT_EQ(asked->buttons, Messages::Buttons::YesNo);
    EXPECT_TRUE(d->isVisible());
    // Escape is "Cancel" too.
    world.messages.answer(Messages::Answer::Yes);
    QTest::keyClick(d, Qt::Key_Escape);
    settle();
    EXPECT_EQ(importDialog(), nullptr);
    // Both queued answers were used and exactly two boxes were shown, one per cancel.
    EXPECT_TRUE(world.messages.allAnswersUsed());
    EXPECT_EQ(world.messages.shown().size(), 2U);
}

TEST_F(ImportContactsWindow, AnOpenContactsWindowListsTheImportedContactsKeepingItsGroups) {
    // The contacts window is open before the import, so the test sees it follow the new rows.
    QWidget* list = open("frmContacts");
    auto* tree = control<QTreeView>(list, "grdMatrix");
    QAbstractItemModel* model = tree->model();
    tree->setCurrentIndex(model->index(2, 0));  // "B", opened
    // Space opens the current group.
    QTest::keyClick(tree, Qt::Key_Space);
    ASSERT_TRUE(tree->isExpanded(model->index(2, 0)));
    const QString path = book("Bo,,,,,,,,,,,,,,,,,,\r\nBea,,,,,,,,,,,,,,,,,,\r\n");
    QDialog* d = openImport();
    click(d, "cmdNext1");
    world.files.choose(path);
    click(d, "cmdNext2");
    click(d, "cmdNext3");
    // Bo and Bea land in the B group, which stays expanded, while group 1 stays closed.
    ASSERT_EQ(model->rowCount(model->index(2, 0)), 2);
    EXPECT_TRUE(tree->isExpanded(model->index(2, 0)));
    EXPECT_FALSE(tree->isExpanded(model->index(1, 0)));
}

}  // namespace
