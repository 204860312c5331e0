/*
 * Drives the emergency plan window. It has four tabs of read-only texts, each unlocked by its
 * Locked Text check box and saved by its own button, and the area combo box chooses which text the
 * DAN tab shows. Tests act through the controls and check the stored rows with plain SQL through
 * stored. Saves ask for confirmation through the fixture's scripted answers. A save stores line
 * ends as CR LF while the window shows LF, and it will not silently write over a text another desk
 * changed since it was read.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "OfficeWindowFixture.h"
#include "office/frmEmergency.h"

namespace {

// Helpers that look controls up under the open frmEmergency window by object name.
class EmergencyWindow : public OfficeWindowTest {
protected:
    QWidget* plan() { return world.workspace().find(QStringLiteral("frmEmergency")); }
    QPlainTextEdit* text(const char* name) { return control<QPlainTextEdit>(plan(), name); }
    QComboBox* areas() { return control<QComboBox>(plan(), "cmbArea"); }
    // Setting the index alone does not emit activated, which Qt emits only for a user's choice, so
    // the signal is emitted by hand to run the window's area handler.
    void chooseArea(int index) {
        areas()->setCurrentIndex(index);
        Q_EMIT areas()->activated(index);
    }
    // Every lock box starts checked, so one click unlocks its text for editing.
    void unlock(const char* box) { control<QCheckBox>(plan(), box)->click(); }
    // Returns the scalar as text, so a count compares as a string such as "0".
    QString stored(const char* sql, std::initializer_list<QVariant> values = {}) {
        return scalar(QLatin1String(sql), values).toString();
    }
    // Closing goes through the workspace, and deferred deletes are delivered so the old window is
    // destroyed before a fresh one with the same name opens.
    void reopen() {
        world.workspace().close(QStringLiteral("frmEmergency"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        open("frmEmergency");
    }
};

// Every tab starts locked, with a bold read-only text and its own save button. The area list holds
// the six shipped areas with North America chosen.
TEST_F(EmergencyWindow, EveryNamedControlIsThereWithItsCaption) {
    open("frmEmergency");
    EXPECT_EQ(plan()->windowTitle(), QStringLiteral(" Emergency Plan"));
    auto* tabs = control<QTabWidget>(plan(), "TabStrip1");
    const struct {
        const char* caption;
        const char* panel;
        const char* text;
        const char* lock;
        const char* save;
    } pages[] = {
        {"DAN", "tabDAN", "txtDAN", "chkLockedDAN", "cmdSaveDAN"},
        {"Radio Frequencies", "tabRadio", "txtRadio", "chkLockedRadio", "cmdSaveRadio"},
        {"Hyperbaric Chambers", "tabHyperbaric", "txtHyperbaric", "chkLockedHyperbaric",
         "cmdSaveHyperbaric"},
        {"Other Contacts", "tabOther", "txtOther", "chkLockedOther", "cmdSaveOther"},
    };
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->currentIndex(), 0);
    for (int i = 0; i < 4; ++i) {
        const auto& p = pages[i];
        EXPECT_EQ(tabs->tabText(i), QLatin1String(p.caption));
        EXPECT_EQ(tabs->widget(i), control<QWidget>(plan(), p.panel));
        EXPECT_TRUE(text(p.text)->isReadOnly()) << p.text;
        EXPECT_TRUE(text(p.text)->font().bold());
        EXPECT_EQ(control<QCheckBox>(plan(), p.lock)->text(), QStringLiteral("Locked Text:"));
        EXPECT_TRUE(control<QCheckBox>(plan(), p.lock)->isChecked());
        EXPECT_EQ(control<QPushButton>(plan(), p.save)->text(), QStringLiteral("Save Changes"));
    }
    EXPECT_EQ(control<QPushButton>(plan(), "cmdClose")->text(), QStringLiteral("Close"));
    EXPECT_EQ(areas()->count(), 6);
    EXPECT_EQ(areas()->currentText(), QStringLiteral("North America"));
    EXPECT_TRUE(text("txtDAN")->toPlainText().contains(QStringLiteral("North America")));
    EXPECT_TRUE(text("txtRadio")->toPlainText().contains(QStringLiteral("radio channels")));
    EXPECT_TRUE(text("txtOther")->toPlainText().contains(QStringLiteral("ambulance")));
}

// Choosing an area reloads that area's stored text and drops what was typed. Nothing typed reaches
// the table.
TEST_F(EmergencyWindow, ChoosingAnAreaShowsItsTextAndDropsUnsavedEdits) {
    open("frmEmergency");
    unlock("chkLockedDAN");
    text("txtDAN")->setPlainText(QStringLiteral("Typed, never saved"));
    chooseArea(2);
    EXPECT_TRUE(text("txtDAN")->toPlainText().contains(QStringLiteral("Europe")));
    chooseArea(0);
    EXPECT_TRUE(text("txtDAN")->toPlainText().contains(QStringLiteral("North America")));
    EXPECT_EQ(stored("SELECT count(*) FROM emergency_dan WHERE text LIKE 'Typed%'"),
              QStringLiteral("0"));
}

// Empty and whitespace-only texts are ignored with no message at all, not even the confirmation,
// and the stored radio text stays as it was.
TEST_F(EmergencyWindow, AnEmptyTextIsNeverSaved) {
    open("frmEmergency");
    const QString before = stored("SELECT text FROM emergency WHERE type = 'radio'");
    unlock("chkLockedRadio");
    for (const char* empty : {"", "  \n\t "}) {
        text("txtRadio")->setPlainText(QLatin1String(empty));
        click(plan(), "cmdSaveRadio");
    }
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_EQ(stored("SELECT text FROM emergency WHERE type = 'radio'"), before);
}

// Answering No to the confirmation leaves the row as it was, and Yes stores the text with CR LF
// line ends. After a reopen the box is locked again and the text is shown with LF.
TEST_F(EmergencyWindow, ASavedTextIsShownLockedWhenTheWindowOpensAgain) {
    open("frmEmergency");
    chooseArea(2);
    unlock("chkLockedDAN");
    EXPECT_FALSE(text("txtDAN")->isReadOnly());
    text("txtDAN")->setPlainText(QStringLiteral("112\nDAN Europe: +00 555 0100"));
    // answer scripts the reply to the next question. The confirmation carries no icon.
    world.messages.answer(Messages::Answer::No);
    click(plan(), "cmdSaveDAN");
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to save the changes made?"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::None);
    EXPECT_FALSE(stored("SELECT text FROM emergency_dan WHERE name = 'Europe'")
                     .startsWith(QStringLiteral("112")));
    world.messages.answer(Messages::Answer::Yes);
    click(plan(), "cmdSaveDAN");
    EXPECT_EQ(stored("SELECT text FROM emergency_dan WHERE name = 'Europe'"),
              QStringLiteral("112\r\nDAN Europe: +00 555 0100"));
    // The other areas keep theirs.
    EXPECT_TRUE(stored("SELECT text FROM emergency_dan WHERE name = 'Japan'")
                    .contains(QStringLiteral("Japan")));
    reopen();
    EXPECT_TRUE(text("txtDAN")->isReadOnly());
    chooseArea(2);
    EXPECT_EQ(text("txtDAN")->toPlainText(), QStringLiteral("112\nDAN Europe: +00 555 0100"));
}

// Another desk saves the same area's text while this desk edits it: nothing is written over
// it, the window says so and keeps what was typed, and a second Save stores it on purpose.
TEST_F(EmergencyWindow, ATextChangedAtAnotherDeskIsNotOverwrittenUnseen) {
    open("frmEmergency");
    chooseArea(2);
    unlock("chkLockedDAN");
    text("txtDAN")->setPlainText(QStringLiteral("mine"));
    {
        // A separate Database on the same file writes through its own connection, and the block
        // ends its lifetime before the window saves.
        Database desk(world.database().path());
        Db other = desk.open();
        other.exec(QStringLiteral("UPDATE emergency_dan SET text = 'theirs' WHERE name = "
                                  "'Europe'"));
    }
    world.messages.answer(Messages::Answer::Yes);
    click(plan(), "cmdSaveDAN");
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("This text was changed at another desk since you opened it.")))
        << world.messages.last()->text.toStdString();
    EXPECT_EQ(stored("SELECT text FROM emergency_dan WHERE name = 'Europe'"),
              QStringLiteral("theirs"));
    // The refused save leaves the typed text in the box.
    EXPECT_EQ(text("txtDAN")->toPlainText(), QStringLiteral("mine"));

    world.messages.answer(Messages::Answer::Yes);
    click(plan(), "cmdSaveDAN");
    EXPECT_EQ(stored("SELECT text FROM emergency_dan WHERE name = 'Europe'"),
              QStringLiteral("mine"));
    // Only Europe's row changed; Japan keeps its text.
    EXPECT_TRUE(stored("SELECT text FROM emergency_dan WHERE name = 'Japan'")
                    .contains(QStringLiteral("Japan")));
}

// Two rows of kind other, cased differently. The first inserted is shown, with its CR LF turned
// into LF.
TEST_F(EmergencyWindow, TheOtherRowIsFoundWhateverItsCaseAndTheFirstOfTwoIsUsed) {
    exec(QStringLiteral("DELETE FROM emergency WHERE lower(type) = 'other'"));
    exec(
        QStringLiteral("INSERT INTO emergency (type, text) VALUES ('Other', 'first' || char(13) "
                       "|| char(10) || 'line')"));
    exec(QStringLiteral("INSERT INTO emergency (type, text) VALUES ('other', 'second')"));
    open("frmEmergency");
    EXPECT_EQ(text("txtOther")->toPlainText(), QStringLiteral("first\nline"));
    // Saved unchanged, the stored text keeps its form.
    world.messages.answer(Messages::Answer::Yes);
    click(plan(), "cmdSaveOther");
    EXPECT_EQ(stored("SELECT text FROM emergency WHERE type = 'Other'"),
              QStringLiteral("first\r\nline"));
    unlock("chkLockedOther");
    text("txtOther")->setPlainText(QStringLiteral("Police 112"));
    world.messages.answer(Messages::Answer::Yes);
    click(plan(), "cmdSaveOther");
    // group_concat over the rows in id order shows that the first row was written and the second
    // kept.
    EXPECT_EQ(stored("SELECT group_concat(text, '|') FROM (SELECT text FROM emergency WHERE "
                     "lower(type) = 'other' ORDER BY id)"),
              QStringLiteral("Police 112|second"));
    reopen();
    EXPECT_EQ(text("txtOther")->toPlainText(), QStringLiteral("Police 112"));
}

// With no areas, Save on the still-locked empty text does nothing. After unlocking and typing, a
// confirmed Save shows exactly one message and creates no row.
TEST_F(EmergencyWindow, WithoutAreasTheDanTextStaysEmptyAndItsSaveDoesNothing) {
    exec(QStringLiteral("DELETE FROM emergency_dan"));
    open("frmEmergency");
    EXPECT_EQ(areas()->count(), 0);
    EXPECT_TRUE(text("txtDAN")->toPlainText().isEmpty());
    click(plan(), "cmdSaveDAN");
    EXPECT_TRUE(world.messages.shown().empty());
    unlock("chkLockedDAN");
    text("txtDAN")->setPlainText(QStringLiteral("Nowhere to go"));
    world.messages.answer(Messages::Answer::Yes);
    click(plan(), "cmdSaveDAN");
    EXPECT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(stored("SELECT count(*) FROM emergency_dan"), QStringLiteral("0"));
}

// world.desktop records the addresses it is asked to open. With opens set to false the open fails,
// and a message naming the address appears.
TEST_F(EmergencyWindow, TheLinkOpensTheAddressOrSaysItCouldNot) {
    open("frmEmergency");
    auto* link = control<QLabel>(plan(), "lblLink");
    EXPECT_TRUE(link->text().contains(frmEmergency::kLatestDetailsAddress));
    Q_EMIT link->linkActivated(frmEmergency::kLatestDetailsAddress);
    ASSERT_EQ(world.desktop.urls.size(), 1);
    EXPECT_EQ(world.desktop.urls[0], QUrl(frmEmergency::kLatestDetailsAddress));
    EXPECT_TRUE(world.messages.shown().empty());
    world.desktop.opens = false;
    Q_EMIT link->linkActivated(frmEmergency::kLatestDetailsAddress);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_TRUE(world.messages.last()->text.contains(frmEmergency::kLatestDetailsAddress));
}

// Two messages are expected, the confirmation and then the failure, and the stored hyperbaric text
// stays as it was read before.
TEST_F(EmergencyWindow, AFailedSaveSaysSoAndChangesNothing) {
    open("frmEmergency");
    const QString before = stored("SELECT text FROM emergency WHERE type = 'hyperbaric'");
    failOn("UPDATE", "emergency");
    unlock("chkLockedHyperbaric");
    text("txtHyperbaric")->setPlainText(QStringLiteral("Chamber"));
    world.messages.answer(Messages::Answer::Yes);
    click(plan(), "cmdSaveHyperbaric");
    ASSERT_EQ(world.messages.shown().size(), 2u);
    EXPECT_TRUE(
        world.messages.last()->text.startsWith(QStringLiteral("The text could not be saved")));
    EXPECT_EQ(stored("SELECT text FROM emergency WHERE type = 'hyperbaric'"), before);
}

}  // namespace
