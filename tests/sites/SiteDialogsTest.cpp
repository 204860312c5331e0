/*
 * Drives the dive-site window's Add and Delete dialogs through their widgets. It checks their
 * captions, how the area list follows the typed country, the three required-field warnings, what a
 * save or deletion writes to dive_sites and dives, and how the dialogs close with the site window.
 * The SiteDialogs fixture builds on SiteWorld. openAdd opens the sites window with one seeded site
 * when none is open yet. openDelete queues a Yes before pressing Delete, so a sites window must
 * already be open when it is called. EmptyCatalogue instead starts a whole MainWindow over a
 * catalogue with no countries, where asking for the sites window lands in the Add dialog first.
 */
#include <QLabel>
#include <QLineEdit>

#include "SiteWorld.h"
#include "shell/MainWindow.h"
#include "widgets/NavigationBar.h"

namespace {

class SiteDialogs : public SiteWorld {
protected:
    // When no sites window is open, this seeds "Blue Hole" in Dwejra, Malta, and opens one. A test
    // that seeds its own sites first therefore gets Blue Hole added as well: in the area test,
    // Malta's areas become Cirkewwa and Dwejra. When a window is already open, it is reused
    // untouched.
    QDialog* openAdd() {
        if (!sites()) {
            site("Blue Hole", "Dwejra", "Malta");
            openSites();
        }
        click(sites(), "cmdAdd");
        return dialog("frmAddSite");
    }
    // Asks to delete the site shown, answering the question Yes.
    QDialog* openDelete() {
        // The answer is queued before the click because the confirmation is asked inside the
        // Delete handler; with No queued instead, no delete dialog opens at all.
        world.messages.answer(Messages::Answer::Yes);
        click(sites(), "cmdDelete");
        return dialog("frmDeleteSite");
    }
};

// Checks both dialogs' fixed parts. The Add dialog has a modal window, editable country and area
// boxes, a 100-character site name and six label texts. The Delete dialog has three combo boxes
// that accept no typing.
TEST_F(SiteDialogs, EveryNamedControlIsThereWithItsCaption) {
    QDialog* add = openAdd();
    ASSERT_NE(add, nullptr);
    // The leading space is part of the expected title.
    EXPECT_EQ(add->windowTitle(), QStringLiteral(" Add New Dive Site"));
    EXPECT_TRUE(add->isModal());
    EXPECT_TRUE(control<QComboBox>(add, "cmbCountry")->isEditable());
    EXPECT_TRUE(control<QComboBox>(add, "cmbLocation")->isEditable());
    EXPECT_EQ(control<QLineEdit>(add, "txtSite")->maxLength(), 100);
    EXPECT_EQ(control<QPushButton>(add, "cmdOK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(control<QPushButton>(add, "cmdCancel")->text(), QStringLiteral("Cancel"));
    QStringList texts;
    // The labels are gathered into one list and checked by containment, so their order and layout
    // don't matter.
    for (const QLabel* l : add->findChildren<QLabel*>()) {
        texts << l->text();
    }
    for (const char* text : {"Select a country or enter a new country name:", "Country:",
                             "Select an area or enter a new area name:", "Area:",
                             "Enter the site name:", "Site Name:"}) {
        EXPECT_TRUE(texts.contains(QLatin1String(text))) << text;
    }
    click(add, "cmdCancel");
    EXPECT_EQ(dialog("frmAddSite"), nullptr);

    // Arch is added so that two sites are stored, since deleting the only site is refused. The
    // delete title still names Blue Hole because the window shows the site it opened on.
    site("Arch", "Dwejra", "Malta");
    QDialog* doomed = openDelete();
    ASSERT_NE(doomed, nullptr);
    EXPECT_EQ(doomed->windowTitle(), QStringLiteral("Delete site - Blue Hole"));
    EXPECT_TRUE(doomed->isModal());
    for (const char* name : {"cmbCountry", "cmbLocation", "cmbSite"}) {
        EXPECT_FALSE(control<QComboBox>(doomed, name)->isEditable()) << name;
    }
    EXPECT_EQ(control<QPushButton>(doomed, "cmdOK")->text(), QStringLiteral("OK"));
    EXPECT_EQ(control<QPushButton>(doomed, "cmdCancel")->text(), QStringLiteral("Cancel"));
    texts.clear();
    for (const QLabel* l : doomed->findChildren<QLabel*>()) {
        texts << l->text();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral(
        "Please choose a dive site as a replacement for any dives logged already:")));
    click(doomed, "cmdCancel");
    // Two rows, Blue Hole and Arch: cancelling the delete dialog removed nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dive_sites")).toInt(), 2);
}

// The three seeded sites plus Blue Hole give the countries Côte d'Ivoire and Malta. The first
// country is preselected with its first area.
TEST_F(SiteDialogs, TheAreasFollowEachKeystrokeOfTheCountry) {
    site("Arch", "Dwejra", "Malta");
    site("Zebra Wall", "Cirkewwa", "Malta");
    site("Ansa", "Bay of St. Paul's", "Côte d'Ivoire");
    QDialog* add = openAdd();
    auto* country = control<QComboBox>(add, "cmbCountry");
    auto* area = control<QComboBox>(add, "cmbLocation");
    EXPECT_EQ(items(country), (QStringList{"Côte d'Ivoire", "Malta"}));
    EXPECT_EQ(country->currentText(), QStringLiteral("Côte d'Ivoire"));
    EXPECT_EQ(area->currentText(), QStringLiteral("Bay of St. Paul's"));

    // Typing "Malta" one key at a time: "M" through "Malt" match no stored country, so after each
    // of those keys the area box is empty. Only the fifth key fills it.
    country->lineEdit()->clear();
    const QString typed = QStringLiteral("Malta");
    for (int i = 0; i < typed.size(); ++i) {
        // toLatin1 is enough because every character of "Malta" is plain ASCII.
        QTest::keyClick(country->lineEdit(), typed[i].toLatin1());
        if (i < typed.size() - 1) {
            // No site has that country (yet): the areas are empty and so is the area box.
            EXPECT_EQ(area->count(), 0) << i;
            EXPECT_EQ(area->currentText(), QString()) << i;
        }
    }
    // Malta's areas come sorted, and the first one is selected.
    EXPECT_EQ(items(area), (QStringList{"Cirkewwa", "Dwejra"}));
    EXPECT_EQ(area->currentText(), QStringLiteral("Cirkewwa"));
    // Any case, and an apostrophe, find the areas all the same.
    type(country, QStringLiteral("côte d'ivoire"));
    EXPECT_EQ(items(area), QStringList{"Bay of St. Paul's"});
    EXPECT_TRUE(world.messages.shown().empty());
    // A new country: a new area is typed.
    type(country, QStringLiteral("Gozo"));
    EXPECT_EQ(area->count(), 0);
    type(area, QStringLiteral("Xlendi"));
    type(control<QLineEdit>(add, "txtSite"), QStringLiteral("Xlendi Cave"));
    click(add, "cmdOK");
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT location FROM dive_sites WHERE country = 'Gozo'")).toString(),
        QStringLiteral("Xlendi"));
}

// Each case fills all three fields and presses OK. The expected messages show the checks run in
// the order country, area, site, and a field of spaces alone counts as empty. The dialog stays the
// same open object, the typed site name is left as typed, and no row is added across all six
// cases.
TEST_F(SiteDialogs, TheThreeChecksComeInTurnAndKeepTheDialogOpen) {
    QDialog* add = openAdd();
    const struct {
        const char* country;
        const char* area;
        const char* name;
        const char* message;
    } cases[] = {
        {"", "Dwejra", "Arch", "Please enter a country name"},
        {"   ", "", "", "Please enter a country name"},
        {"Malta", "", "Arch", "Please enter an area name"},
        {"Malta", "  ", "", "Please enter an area name"},
        {"Malta", "Dwejra", "", "Please enter a site name"},
        {"Malta", "Dwejra", "    ", "Please enter a site name"},
    };
    const int before = scalar(QStringLiteral("SELECT count(*) FROM dive_sites")).toInt();
    for (const auto& c : cases) {
        // Cleared each round so that last() is the message from this case's OK alone.
        world.messages.clear();
        type(control<QComboBox>(add, "cmbCountry"), QLatin1String(c.country));
        type(control<QComboBox>(add, "cmbLocation"), QLatin1String(c.area));
        type(control<QLineEdit>(add, "txtSite"), QLatin1String(c.name));
        click(add, "cmdOK");
        // ASSERT ends the test here if no message came, since the lines below read through last().
        ASSERT_NE(world.messages.last(), nullptr) << c.message;
        EXPECT_EQ(world.messages.last()->text, QLatin1String(c.message));
        EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
        EXPECT_EQ(dialog("frmAddSite"), add) << c.message;
        EXPECT_EQ(control<QLineEdit>(add, "txtSite")->text(), QLatin1String(c.name));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dive_sites")).toInt(), before);
}

// The leading and trailing spaces of the country and the site name are dropped. The site name's
// apostrophe is stored as a backtick, while the area and country keep theirs.
TEST_F(SiteDialogs, AnAddedSiteKeepsItsTextsWithABacktickAndTheWindowStartsAgain) {
    site("Arch", "Dwejra", "Malta");
    QDialog* add = openAdd();
    // The sites window is moved to Blue Hole while the dialog is open, to show the save restarts
    // the window rather than keeping the site chosen.
    pick(control<QComboBox>(sites(), "cmbSite"), QStringLiteral("Blue Hole"));
    type(control<QComboBox>(add, "cmbCountry"), QStringLiteral("  Côte d'Ivoire "));
    type(control<QComboBox>(add, "cmbLocation"), QStringLiteral("Bay of St. Paul's"));
    type(control<QLineEdit>(add, "txtSite"), QStringLiteral(" Captain's Reef "));
    click(add, "cmdOK");
    EXPECT_EQ(dialog("frmAddSite"), nullptr);
    {
        Db db = world.database().open();
        QSqlQuery q = db.query(
            QStringLiteral("SELECT name, location, country FROM dive_sites ORDER BY id DESC"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Captain`s Reef"));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("Bay of St. Paul's"));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("Côte d'Ivoire"));
    }
    // The first site of the first country and area.
    EXPECT_EQ(sites()->windowTitle(), QStringLiteral("Dive Sites - Captain`s Reef"));
    EXPECT_EQ(items(control<QComboBox>(sites(), "cmbCountry")),
              (QStringList{"Côte d'Ivoire", "Malta"}));
    EXPECT_TRUE(world.messages.shown().empty());

    // A dialog left open is not opened twice.
    click(sites(), "cmdAdd");
    QDialog* first = dialog("frmAddSite");
    click(sites(), "cmdAdd");
    int open = 0;
    // Visible top-level widgets are counted by object name, so a second dialog with the same name
    // would be counted too.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        open += w->objectName() == QLatin1String("frmAddSite") && w->isVisible();
    }
    EXPECT_EQ(open, 1);
    // Cancelling an add from the open window leaves it as it was.
    click(first, "cmdCancel");
    EXPECT_NE(sites(), nullptr);
    EXPECT_TRUE(sites()->isVisible());
}

// Builds a real MainWindow with its navigation bar on the world's services, settings and folder,
// with no site seeded. This tests what opening the sites window does when there is nothing to
// show.
class EmptyCatalogue : public SiteWorld {
protected:
    void SetUp() override {
        SiteWorld::SetUp();
        main = std::make_unique<MainWindow>(world.services, world.settings(), world.folder(),
                                            TestWorld::entries());
        main->fillNavigationBar();
        main->show();
    }
    // Looks the window up in the main window's workspace, where it can exist hidden while the
    // first Add dialog waits.
    QWidget* siteWindow() { return main->workspace().find(QStringLiteral("frmDiveSites")); }
    std::unique_ptr<MainWindow> main;
};

// Runs both openers in turn. Each shows the Add dialog, sets SitesOpenFailed, and keeps the sites
// window only hidden. Cancel then removes both the window and the dialog, leaving no subwindow at
// the end.
TEST_F(EmptyCatalogue, CancellingTheFirstSiteLeavesNoSiteWindowFromNavigationOrMenu) {
    EXPECT_TRUE(main->action(QStringLiteral("DiveSites"))->isEnabled());
    EXPECT_TRUE(main->navigationBar()->isItemEnabled(QStringLiteral("DiveSites")));
    const std::function<void()> openers[] = {
        [this] { main->navigationBar()->click(QStringLiteral("DiveSites")); },
        [this] { main->action(QStringLiteral("DiveSites"))->trigger(); },
    };
    for (const auto& open : openers) {
        open();
        QDialog* add = dialog("frmAddSite");
        ASSERT_NE(add, nullptr);
        EXPECT_TRUE(main->workspace().state().SitesOpenFailed);
        ASSERT_NE(siteWindow(), nullptr);
        EXPECT_FALSE(siteWindow()->isVisible());
        click(add, "cmdCancel");
        EXPECT_EQ(siteWindow(), nullptr);
        EXPECT_EQ(dialog("frmAddSite"), nullptr);
        // Deferred deletions are flushed so the removed window is really gone before the next
        // opener runs and before the subwindow list is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(main->workspace().area().subWindowList().isEmpty());
}

// A second request from the navigation bar while the dialog waits returns the same dialog. Saving
// the first site then shows the window on it and clears SitesOpenFailed.
TEST_F(EmptyCatalogue, TheFirstSiteAddedOpensTheWindowOnIt) {
    main->action(QStringLiteral("DiveSites"))->trigger();
    QDialog* add = dialog("frmAddSite");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(control<QComboBox>(add, "cmbCountry")->count(), 0);
    // Asked again while it waits: the same dialog, no second one.
    main->navigationBar()->click(QStringLiteral("DiveSites"));
    EXPECT_EQ(dialog("frmAddSite"), add);
    type(control<QComboBox>(add, "cmbCountry"), QStringLiteral("Malta"));
    type(control<QComboBox>(add, "cmbLocation"), QStringLiteral("Dwejra"));
    type(control<QLineEdit>(add, "txtSite"), QStringLiteral("Blue Hole"));
    click(add, "cmdOK");
    ASSERT_NE(siteWindow(), nullptr);
    EXPECT_TRUE(siteWindow()->isVisible());
    EXPECT_EQ(siteWindow()->windowTitle(), QStringLiteral("Dive Sites - Blue Hole"));
    EXPECT_FALSE(main->workspace().state().SitesOpenFailed);
}

// Ids 1–3 are Filler and 4 is Keeper, all in Cirkewwa. 5 is Doomed, alone in Dwejra, and 6 is
// Coral Garden in Egypt.
TEST_F(SiteDialogs, DeletingASiteHandsItsTripsOnInAllFourColumns) {
    for (int i = 0; i < 3; ++i) {
        site("Filler", "Cirkewwa", "Malta");
    }
    const qint64 keep = site("Keeper", "Cirkewwa", "Malta");
    const qint64 five = site("Doomed", "Dwejra", "Malta");
    // Asserted because the SQL further down names site 5 literally.
    ASSERT_EQ(five, 5);
    site("Coral Garden", "Hurghada", "Egypt");
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        // Site 5 sits in column 1 of the first trip ({5,4}) and in column 3 of the second
        // ({4,4,5}). After the delete both become 4, so the later count of divesite1 or divesite3
        // = Keeper is 2.
        rows.trip({.sites = {five, keep, -1, -1}});
        rows.trip({.nodives = 2, .sites = {keep, keep, five, -1}});
    }
    openSites();
    pick(control<QComboBox>(sites(), "cmbCountry"), QStringLiteral("Malta"));
    pick(control<QComboBox>(sites(), "cmbLocation"), QStringLiteral("Dwejra"));
    ASSERT_EQ(sites()->windowTitle(), QStringLiteral("Dive Sites - Doomed"));

    // No keeps everything.
    world.messages.answer(Messages::Answer::No);
    click(sites(), "cmdDelete");
    EXPECT_EQ(dialog("frmDeleteSite"), nullptr);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Are you sure you wish to delete this site?"));

    // The roster is open, dive logging is not.
    auto* roster = dynamic_cast<StandInRoster*>(ws().show(QStringLiteral("frmTripList")));
    ws().activate(sites());
    QDialog* doomed = openDelete();
    ASSERT_NE(doomed, nullptr);
    // The workspace state holds the id of the site being deleted, 5.
    EXPECT_EQ(ws().state().SiteToDeleteID, five);
    auto* country = control<QComboBox>(doomed, "cmbCountry");
    auto* area = control<QComboBox>(doomed, "cmbLocation");
    auto* replacement = control<QComboBox>(doomed, "cmbSite");
    EXPECT_EQ(items(country), (QStringList{"Egypt", "Malta"}));
    pick(country, QStringLiteral("Malta"));
    // Dwejra held only the site being deleted.
    EXPECT_EQ(items(area), QStringList{"Cirkewwa"});
    EXPECT_EQ(items(replacement), (QStringList{"Filler", "Filler", "Filler", "Keeper"}));
    pick(replacement, QStringLiteral("Keeper"));
    world.messages.clear();
    click(doomed, "cmdOK");

    // The success message is the only one shown, and it carries the Warning icon.
    EXPECT_EQ(world.messages.texts(), QStringList{"Doomed dive site successfully deleted"});
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dives WHERE divesite1 = 5 OR "
                                    "divesite2 = 5 OR divesite3 = 5 OR divesite4 = 5"))
                  .toInt(),
              0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dives WHERE divesite1 = ? OR "
                                    "divesite3 = ?"),
                     {Db::id(keep), Db::id(keep)})
                  .toInt(),
              2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dive_sites WHERE id = 5")).toInt(), 0);
    EXPECT_EQ(dialog("frmDeleteSite"), nullptr);
    // The roster reloads its trips once and its trip types not at all. No dive logging window is
    // opened by the deletion.
    EXPECT_EQ(roster->tripReloads, 1);
    EXPECT_EQ(roster->typeReloads, 0);
    EXPECT_EQ(ws().find(QStringLiteral("frmDiveLogging")), nullptr);
    // Back at the first site of the first country and area.
    EXPECT_EQ(sites()->windowTitle(), QStringLiteral("Dive Sites - Coral Garden"));
    EXPECT_EQ(control<QComboBox>(sites(), "cmbCountry")->currentText(), QStringLiteral("Egypt"));

    // With dive logging open too, both reload their trip.
    auto* log = dynamic_cast<StandInDiveLog*>(ws().show(QStringLiteral("frmDiveLogging")));
    ws().activate(sites());
    click(openDelete(), "cmdOK");
    EXPECT_EQ(roster->tripReloads, 2);
    EXPECT_EQ(log->tripReloads, 1);
}

// With one stored site, Delete stops at a warning before any dialog, and the row stays.
TEST_F(SiteDialogs, TheLastSiteCannotBeDeleted) {
    site("Only One");
    openSites();
    world.messages.answer(Messages::Answer::Yes);
    click(sites(), "cmdDelete");
    EXPECT_EQ(dialog("frmDeleteSite"), nullptr);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("You must have at least one site stored in the database, please "
                             "enter another site before you delete this one"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dive_sites")).toInt(), 1);
}

TEST_F(SiteDialogs, ADeletionThatFailsMidwayChangesNothingAndSaysSo) {
    const qint64 doomed = site("Arch", "Dwejra", "Malta");
    const qint64 keep = site("Blue Hole", "Dwejra", "Malta");
    {
        Db db = world.database().open();
        // The trip names doomed in three columns and keep in one, so a partial update would show
        // in the snapshot.
        SchoolRows(db).trip({.sites = {doomed, keep, doomed, doomed}});
    }
    // The trigger aborts every delete on dive_sites. Whatever the deletion has written before that
    // must come undone, which the table snapshots check.
    exec(
        QStringLiteral("CREATE TRIGGER no_deleting BEFORE DELETE ON dive_sites BEGIN "
                       "SELECT RAISE(ABORT, 'refused by test'); END"));
    const auto dives = table("dives");
    const auto stored = table("dive_sites");
    auto* roster = dynamic_cast<StandInRoster*>(ws().show(QStringLiteral("frmTripList")));
    openSites();
    QDialog* d = openDelete();
    ASSERT_NE(d, nullptr);
    world.messages.clear();
    click(d, "cmdOK");
    ASSERT_NE(world.messages.last(), nullptr);
    // The Critical icon and the text's opening are checked; the rest of the text is not.
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The dive site could not be deleted; nothing was changed.")));
    EXPECT_EQ(table("dives"), dives);
    EXPECT_EQ(table("dive_sites"), stored);
    // A failed deletion reloads no trips.
    EXPECT_EQ(roster->tripReloads, 0);
    // The dialog stays for another try or a cancel.
    EXPECT_EQ(dialog("frmDeleteSite"), d);
    click(d, "cmdCancel");
    // After Cancel the window still shows Arch, the first site stored.
    EXPECT_EQ(sites()->windowTitle(), QStringLiteral("Dive Sites - Arch"));
}

// Closing the sites window takes an open Add dialog, even with half-typed text, and an open Delete
// dialog with it. The closed delete leaves dive_sites unchanged, and the window opens again
// afterwards.
TEST_F(SiteDialogs, ClosingTheSiteWindowTakesItsOpenDialogsWithIt) {
    site("Arch", "Dwejra", "Malta");
    QDialog* add = openAdd();
    ASSERT_NE(add, nullptr);
    type(control<QLineEdit>(add, "txtSite"), QStringLiteral("Half typed"));
    ws().close(QStringLiteral("frmDiveSites"));
    // Deferred deletions are flushed so the lookups below no longer find the closed window or its
    // dialogs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sites(), nullptr);
    EXPECT_EQ(dialog("frmAddSite"), nullptr);

    const auto before = table("dive_sites");
    openSites();
    QDialog* doomed = openDelete();
    ASSERT_NE(doomed, nullptr);
    ws().close(QStringLiteral("frmDiveSites"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialog("frmDeleteSite"), nullptr);
    EXPECT_EQ(table("dive_sites"), before);
    // The window opens again as usual.
    EXPECT_NE(openSites(), nullptr);
    EXPECT_TRUE(sites()->isVisible());
}

}  // namespace
