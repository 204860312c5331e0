/*
 * Tests the dive sites window through its named controls, with SiteWorld creating sites, photos
 * and trips in the test database and opening the window in a workspace. Countries, areas and sites
 * fill three chained lists, and the chosen site fills the details, images and logs tabs. Edits are
 * written only on save and only where a value changed. Picture files are checked before anything
 * is stored. Stored pictures can be enlarged, or saved back under the extension their bytes call
 * for. File and message dialogs are scripted through the world, so a test chooses a path or
 * cancels and then reads what was shown.
 */
#include <unistd.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>

#include "SiteWorld.h"
#include "imaging/PictureFit.h"
#include "widgets/ReportList.h"

namespace {

// Fixture whose helpers look up controls of the open sites window by object name and type, and
// read the state the window keeps in the workspace.
class DiveSitesWindow : public SiteWorld {
protected:
    QLabel* label(const char* name) { return control<QLabel>(sites(), name); }
    QLineEdit* box(const char* name) { return control<QLineEdit>(sites(), name); }
    QComboBox* list(const char* name) { return control<QComboBox>(sites(), name); }
    ReportList* logs() { return control<ReportList>(sites(), "lstLogs"); }
    // "on" or "off" for each of the five pictures of a rating row.
    QString rating(const char* row) {
        QStringList tags;
        for (int i = 0; i < 5; ++i) {
            const QByteArray name = QByteArray(row) + QByteArray::number(i);
            tags << control<QLabel>(sites(), name.constData())->property("tag").toString();
        }
        return tags.join(QLatin1Char(' '));
    }
    void clickLabel(const char* name) {
        QTest::mouseClick(control<QLabel>(sites(), name), Qt::LeftButton);
    }
    // The window keeps its current photo in the workspace's shared state; the tests expect -1
    // there when the site has no photo.
    long currentPhoto() { return ws().state().CurrentPhotoID; }
    // A photo counts as shown only when the picture label holds a pixmap and the no-image label is
    // hidden; either alone is not enough.
    bool photoShown() {
        return !label("imgPhoto")->pixmap().isNull() && label("lblNoImage")->isHidden();
    }
};

// Checks the captions of all thirteen buttons, the fixed lists, the length limits and right
// alignment of the number boxes, the three tabs with their frames, the log headings and the square
// picture frames. Closing removes the window, so sites() then returns null.
TEST_F(DiveSitesWindow, EveryNamedControlIsThereWithItsCaption) {
    site("Blue Hole");
    openSites();
    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"cmdAdd", "Add New Site"},
        {"cmdDelete", "Delete Site"},
        {"cmdClose", "Close"},
        {"cmdSave", "Save Changes"},
        {"cmdUpdateMap", "Update Map"},
        {"cmdSaveMap", "Save Map"},
        {"cmdPrevImage", "<"},
        {"cmdNextImage", ">"},
        {"cmdAddImage", "Add Image"},
        {"cmdSaveImage", "Save Image"},
        {"cmdDeleteImage", "Delete Image"},
        {"cmdShowRoster", "Show Roster For Selected Dive"},
        {"cmdShowLog", "Show Log For Selected Dive"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QPushButton>(sites(), b.name)->text(), QLatin1String(b.caption))
            << b.name;
    }
    // None of the three lists is editable, so only names already stored can be chosen.
    for (const char* name : {"cmbSite", "cmbLocation", "cmbCountry"}) {
        EXPECT_FALSE(list(name)->isEditable()) << name;
    }
    const struct {
        const char* name;
        int maxLength;
    } boxes[] = {{"txtGPS", 50}, {"txtMaxDepth", 3}, {"txtAveDepth", 3}, {"txtAveVis", 3}};
    for (const auto& b : boxes) {
        EXPECT_EQ(box(b.name)->maxLength(), b.maxLength) << b.name;
    }
    for (const char* name : {"txtMaxDepth", "txtAveDepth", "txtAveVis"}) {
        EXPECT_TRUE(box(name)->alignment() & Qt::AlignRight) << name;
    }
    // Looking these controls up is itself the check that they exist with the expected type;
    // nothing about them is compared.
    control<QPlainTextEdit>(sites(), "txtComments");
    EXPECT_EQ(control<QCheckBox>(sites(), "chkEdit")->text(), QStringLiteral("Enable Edit: "));
    for (const char* name : {"lblSite", "lblMeasurement1", "lblMeasurement2", "lblMeasurement3",
                             "imgMap", "imgPhoto", "Label13", "lblDivesLogged", "imgDifficulty0",
                             "imgDifficulty4", "imgCurrent0", "imgCurrent4"}) {
        label(name);
    }
    EXPECT_EQ(label("lblNoMap")->text(), QStringLiteral("No Map Stored"));
    EXPECT_EQ(label("lblNoImage")->text(), QStringLiteral("No Image Stored"));
    auto* tabs = control<QTabWidget>(sites(), "TabStrip1");
    ASSERT_EQ(tabs->count(), 3);
    const char* captions[] = {"Details", "Images", "Logs"};
    const char* frames[] = {"tabDetails", "tabImages", "tabLogs"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->tabText(i), QLatin1String(captions[i]));
        EXPECT_EQ(tabs->widget(i)->objectName(), QLatin1String(frames[i]));
    }
    QStringList headings;
    // All seven columns carry headings, including the two another test expects to be hidden.
    for (int c = 0; c < logs()->model()->columnCount(); ++c) {
        headings << logs()->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headings, (QStringList{"datestamp", "Date", "Time", "Trip Type", "Dive Number",
                                     "Participants", "TripType"}));
    // Both picture boxes are squares of one size.
    const QSize map = control<QWidget>(sites(), "fraMap")->size();
    EXPECT_EQ(map.width(), map.height());
    EXPECT_EQ(control<QWidget>(sites(), "fraPhoto")->size(), map);

    click(sites(), "cmdClose");
    EXPECT_EQ(sites(), nullptr);
}

// Each list is sorted and the window opens on its first entry: Malta before Oman, Cirkewwa before
// Dwejra, and Ýmir before Zebra Wall even though Ý has a higher character code than Z. The
// imperial setting makes the depth label read " ft".
TEST_F(DiveSitesWindow, OpensOnTheFirstSiteOfTheFirstCountryAndAreaInTheUnitsSet) {
    site("Zebra Wall", "Cirkewwa", "Malta");
    site("Arch", "Dwejra", "Malta");
    const qint64 first = site("Blue Hole", "Dwejra", "Malta");
    site("Bat Reef", "Muscat", "Oman");
    site("Ýmir", "Cirkewwa", "Malta");
    world.settings().setMeasurement(QStringLiteral("imperial"));
    QWidget* w = openSites();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(items(list("cmbCountry")), (QStringList{"Malta", "Oman"}));
    EXPECT_EQ(items(list("cmbLocation")), (QStringList{"Cirkewwa", "Dwejra"}));
    EXPECT_EQ(items(list("cmbSite")), (QStringList{"Ýmir", "Zebra Wall"}));
    EXPECT_EQ(list("cmbSite")->currentText(), QStringLiteral("Ýmir"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dive Sites - Ýmir"));
    EXPECT_EQ(label("lblSite")->text(), QStringLiteral("Ýmir"));
    EXPECT_EQ(label("lblMeasurement2")->text(), QStringLiteral(" ft"));

    // Picking another area refills the site list and loads its first site, Arch, before Blue Hole
    // is picked by hand.
    pick(list("cmbLocation"), QStringLiteral("Dwejra"));
    EXPECT_EQ(items(list("cmbSite")), (QStringList{"Arch", "Blue Hole"}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dive Sites - Arch"));
    pick(list("cmbSite"), QStringLiteral("Blue Hole"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dive Sites - Blue Hole"));
    EXPECT_NE(first, -1);

    // Opening an open window brings it to the front as it is.
    openDiveSites(ws());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dive Sites - Blue Hole"));

    click(w, "cmdClose");
    // Units are read when the window opens: after closing and switching to metric, the reopened
    // window shows " m".
    world.settings().setMeasurement(QStringLiteral("metric"));
    openSites();
    EXPECT_EQ(label("lblMeasurement1")->text(), QStringLiteral(" m"));
    EXPECT_EQ(label("lblMeasurement3")->text(), QStringLiteral(" m"));
}

// While SuppressListClicks is set, picking Malta still refills the area and site lists but selects
// no site (index -1) and loads nothing, so the title keeps Coral Garden. Once the flag is cleared,
// a pick loads its site again.
TEST_F(DiveSitesWindow, ListsSetByTheProgramShowNoSiteWhileClicksAreSuppressed) {
    site("Blue Hole", "Dwejra", "Malta");
    site("Zebra Wall", "Cirkewwa", "Malta");
    site("Coral Garden", "Hurghada", "Egypt");
    QWidget* w = openSites();
    ASSERT_EQ(w->windowTitle(), QStringLiteral("Dive Sites - Coral Garden"));
    ws().state().SuppressListClicks = true;
    pick(list("cmbCountry"), QStringLiteral("Malta"));
    EXPECT_EQ(items(list("cmbLocation")), (QStringList{"Cirkewwa", "Dwejra"}));
    EXPECT_EQ(items(list("cmbSite")), QStringList{"Zebra Wall"});
    EXPECT_EQ(list("cmbSite")->currentIndex(), -1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dive Sites - Coral Garden"));
    pick(list("cmbLocation"), QStringLiteral("Dwejra"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dive Sites - Coral Garden"));
    ws().state().SuppressListClicks = false;
    pick(list("cmbLocation"), QStringLiteral("Cirkewwa"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dive Sites - Zebra Wall"));
}

// Names with apostrophes must be picked like any other; choosing Djibouti selects its area and
// site, and no message is shown.
TEST_F(DiveSitesWindow, CountriesAndAreasWithApostrophesArePickedLikeAnyOther) {
    site("Ansa", "Bay of St. Paul's", "Côte d'Ivoire");
    site("L'Écluse", "Golfe d'Aden", "Djibouti");
    QWidget* w = openSites();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dive Sites - Ansa"));
    pick(list("cmbCountry"), QStringLiteral("Djibouti"));
    EXPECT_EQ(list("cmbLocation")->currentText(), QStringLiteral("Golfe d'Aden"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dive Sites - L'Écluse"));
    pick(list("cmbCountry"), QStringLiteral("Côte d'Ivoire"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dive Sites - Ansa"));
    EXPECT_TRUE(world.messages.shown().empty());
}

// Three trips are added. Blue Hole is in slot 1 of the first, which has 3 entries, in slot 3 of
// the second, and in slot 1 of the third, which has no entries. The list shows two rows, so the
// trip without entries is left out.
TEST_F(DiveSitesWindow, TheLogListsTheSitesDivesWithTheirKeysAndHidesTwoColumns) {
    const qint64 s = site("Blue Hole");
    const qint64 x = site("Arch");
    qint64 asFirst = 0;
    qint64 asThird = 0;
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        asFirst = rows.trip({.date = QStringLiteral("20260105"),
                             .time = QStringLiteral("PM"),
                             .tripType = 2,
                             .sites = {s, x, -1, -1},
                             .entries = 3});
        asThird = rows.trip({.date = QStringLiteral("20251230"),
                             .tripType = 4,
                             .nodives = 3,
                             .sites = {x, x, s, -1},
                             .entries = 2});
        rows.trip({.date = QStringLiteral("20260201"), .sites = {s, -1, -1, -1}, .entries = 0});
    }
    openSites();
    pick(list("cmbSite"), QStringLiteral("Blue Hole"));
    ASSERT_EQ(logs()->rowCount(), 2);
    // Each key is the trip id, "ID" and the slot the site fills: slot 1 in the first trip, slot 3
    // in the second.
    EXPECT_EQ(logs()->key(0), QString::number(asFirst) + QStringLiteral("ID1"));
    EXPECT_EQ(logs()->key(1), QString::number(asThird) + QStringLiteral("ID3"));
    // Columns: sortable date, date as day/month/year, time, trip type as text, slot, entries, raw
    // trip type. Type 2 reads Shore Dive, type 4 Night Dive, and a trip added without a time shows
    // AM.
    EXPECT_EQ(logs()->row(0).texts,
              (QStringList{"20260105", "05/01/2026", "PM", "Shore Dive", "1", "3", "2"}));
    EXPECT_EQ(logs()->row(1).texts,
              (QStringList{"20251230", "30/12/2025", "AM", "Night Dive", "3", "2", "4"}));
    EXPECT_TRUE(logs()->isColumnHidden(0));
    EXPECT_TRUE(logs()->isColumnHidden(6));
    EXPECT_FALSE(logs()->isColumnHidden(1));
    EXPECT_EQ(label("lblDivesLogged")->text(),
              QStringLiteral("2 dives logged for this dive site:"));
    // Arch fills slot 2 of the first trip and slots 1 and 2 of the second, which counts as 3
    // dives: each slot is counted, not each trip.
    pick(list("cmbSite"), QStringLiteral("Arch"));
    EXPECT_EQ(label("lblDivesLogged")->text(),
              QStringLiteral("3 dives logged for this dive site:"));
}

// Stored difficulty 2 lights the first two pictures. Clicks change nothing while editing is off,
// and every box is read-only. Once editing is on, clicking picture n sets the rating to n+1:
// imgDifficulty3 gives 4, imgDifficulty0 gives 1, imgCurrent4 gives 5. Saving writes 1 and 5.
TEST_F(DiveSitesWindow, RatingsAnswerClicksOnlyWhileEditingIsEnabled) {
    const qint64 id = site("Blue Hole");
    exec(QStringLiteral("UPDATE dive_sites SET difficulty = 2 WHERE id = ?"), {Db::id(id)});
    openSites();
    EXPECT_EQ(rating("imgDifficulty"), QStringLiteral("on on off off off"));
    EXPECT_EQ(rating("imgCurrent"), QStringLiteral("off off off off off"));
    clickLabel("imgDifficulty3");
    EXPECT_EQ(rating("imgDifficulty"), QStringLiteral("on on off off off"));
    for (const char* name : {"txtGPS", "txtMaxDepth", "txtAveDepth", "txtAveVis"}) {
        EXPECT_TRUE(box(name)->isReadOnly()) << name;
    }
    EXPECT_TRUE(control<QPlainTextEdit>(sites(), "txtComments")->isReadOnly());

    control<QCheckBox>(sites(), "chkEdit")->click();
    EXPECT_FALSE(box("txtGPS")->isReadOnly());
    EXPECT_FALSE(control<QPlainTextEdit>(sites(), "txtComments")->isReadOnly());
    clickLabel("imgDifficulty3");
    EXPECT_EQ(rating("imgDifficulty"), QStringLiteral("on on on on off"));
    clickLabel("imgDifficulty0");
    EXPECT_EQ(rating("imgDifficulty"), QStringLiteral("on off off off off"));
    clickLabel("imgCurrent4");
    click(sites(), "cmdSave");
    EXPECT_EQ(scalar(QStringLiteral("SELECT difficulty FROM dive_sites")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT \"current\" FROM dive_sites")).toInt(), 5);
    EXPECT_TRUE(world.messages.shown().empty());
}

TEST_F(DiveSitesWindow, SavingAnUnchangedSiteChangesNoStoredValue) {
    const qint64 id = site("Blue Hole");
    exec(QStringLiteral("UPDATE dive_sites SET gps = '35.9 N', max_depth = 12.25, ave_depth = "
                        "NULL, ave_vis = '', comments = ?, difficulty = 7, \"current\" = NULL "
                        "WHERE id = ?"),
         {QStringLiteral("Line one\r\nLine two"), Db::id(id)});
    const auto before = table("dive_sites");
    openSites();
    // Nothing is edited yet; these are the display forms that the saves below must not write back.
    EXPECT_EQ(box("txtAveDepth")->text(), QStringLiteral("0"));
    EXPECT_EQ(box("txtAveVis")->text(), QStringLiteral("0"));
    EXPECT_EQ(box("txtMaxDepth")->text(), QStringLiteral("12."));
    EXPECT_EQ(rating("imgDifficulty"), QStringLiteral("on on on on on"));
    control<QCheckBox>(sites(), "chkEdit")->click();
    // The focus passes through every box.
    for (const char* name : {"txtGPS", "txtMaxDepth", "txtAveDepth", "txtAveVis"}) {
        box(name)->setFocus();
        QTest::keyClick(box(name), Qt::Key_Tab);
    }
    click(sites(), "cmdSave");
    EXPECT_EQ(table("dive_sites"), before);
    click(sites(), "cmdSave");
    EXPECT_EQ(table("dive_sites"), before);

    // One change writes that one value; comments keep CR LF line breaks.
    auto* comments = control<QPlainTextEdit>(sites(), "txtComments");
    comments->moveCursor(QTextCursor::End);
    QTest::keyClick(comments, Qt::Key_Return);
    QTest::keyClicks(comments, QStringLiteral("Line three"));
    click(sites(), "cmdSave");
    EXPECT_EQ(scalar(QStringLiteral("SELECT comments FROM dive_sites")).toString(),
              QStringLiteral("Line one\r\nLine two\r\nLine three"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT max_depth FROM dive_sites")).toDouble(), 12.25);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ave_depth FROM dive_sites")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT difficulty FROM dive_sites")).toInt(), 7);
}

// The average boxes keep digits only, dropping other characters as they are typed and dropping a
// leading zero: "12.5" gives "125", "abc" gives "0" and "040" gives "40". The max depth box keeps
// "1.5", cuts "9m" to "9" and turns "x" into "0".
TEST_F(DiveSitesWindow, DepthBoxesHoldNumbersAsTheyAreTyped) {
    site("Blue Hole");
    openSites();
    control<QCheckBox>(sites(), "chkEdit")->click();
    const struct {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"txtAveDepth", "12.5", "125"},  // the point is dropped as it is typed
        {"txtAveVis", "7x", "7"},       {"txtAveVis", "abc", "0"}, {"txtAveDepth", "040", "40"},
        {"txtMaxDepth", "1.5", "1.5"},  // kept; rewritten only when the box is left
        {"txtMaxDepth", "9m", "9"},     {"txtMaxDepth", "x", "0"},
    };
    for (const auto& c : cases) {
        QLineEdit* edit = box(c.box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QLatin1String(c.typed));
        QTest::keyClick(edit, Qt::Key_Tab);
        // Each case replaces the box's whole text and tabs out, so the final values are the last
        // typed into each box: 40 for the average depth and 0 for the max depth.
        EXPECT_EQ(edit->text(), QLatin1String(c.shown)) << c.box << " " << c.typed;
    }
    click(sites(), "cmdSave");
    EXPECT_EQ(scalar(QStringLiteral("SELECT ave_depth FROM dive_sites")).toInt(), 40);
    EXPECT_EQ(scalar(QStringLiteral("SELECT max_depth FROM dive_sites")).toInt(), 0);
}

// Arch's ten photos take ids 1 to 10, so Blue Hole's are 11, an empty 12, and 13. Next from 11
// steps over 12 to 13, shown as 3 of 3, and at the last photo it stays put. Previous from 13 stays
// put as well.
TEST_F(DiveSitesWindow, PhotosStepOverEmptyOnesAndNeverWrapRound) {
    const qint64 other = site("Arch");
    const qint64 s = site("Blue Hole");
    const QByteArray png = bytesOf(picture("p.png", QSize(40, 30)));
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        for (int i = 0; i < 10; ++i) {
            rows.sitePhoto(other, png);
        }
        // The id returned for the first Blue Hole photo pins the numbering the rest of the test
        // relies on.
        ASSERT_EQ(rows.sitePhoto(s, png), 11);
        rows.sitePhoto(s, QByteArray());
        rows.sitePhoto(s, png);
    }
    openSites();
    pick(list("cmbSite"), QStringLiteral("Blue Hole"));
    EXPECT_EQ(currentPhoto(), 11);
    EXPECT_EQ(label("Label13")->text(), QStringLiteral("Photos (1 of 3):"));
    EXPECT_TRUE(photoShown());
    click(sites(), "cmdNextImage");
    EXPECT_EQ(currentPhoto(), 13);
    EXPECT_EQ(label("Label13")->text(), QStringLiteral("Photos (3 of 3):"));
    click(sites(), "cmdNextImage");
    EXPECT_EQ(currentPhoto(), 13);
    // 12 holds no picture: "<" stays where it is.
    click(sites(), "cmdPrevImage");
    EXPECT_EQ(currentPhoto(), 13);
    EXPECT_EQ(label("Label13")->text(), QStringLiteral("Photos (3 of 3):"));
    EXPECT_TRUE(photoShown());
    // "Delete Image" deletes the one shown, without asking, and shows the first again.
    click(sites(), "cmdDeleteImage");
    EXPECT_EQ(currentPhoto(), 11);
    EXPECT_EQ(label("Label13")->text(), QStringLiteral("Photos (1 of 2):"));
    EXPECT_TRUE(world.messages.shown().empty());
}

// The first photo row is empty, so the window opens on the second, 2 of 2. Deleting it leaves only
// the empty row, which becomes current (1 of 1) with the no-image label shown. Deleting that too
// gives -1, 0 of 0, and an empty table.
TEST_F(DiveSitesWindow, ASiteOpensOnItsFirstPhotoThatHoldsAPicture) {
    const qint64 s = site("Blue Hole");
    const QByteArray png = bytesOf(picture("p.png", QSize(40, 30)));
    qint64 empty = 0;
    qint64 held = 0;
    {
        Db db = world.database().open();
        SchoolRows rows(db);
        empty = rows.sitePhoto(s, QByteArray());
        held = rows.sitePhoto(s, png);
    }
    openSites();
    EXPECT_EQ(currentPhoto(), held);
    EXPECT_EQ(label("Label13")->text(), QStringLiteral("Photos (2 of 2):"));
    EXPECT_TRUE(photoShown());
    click(sites(), "cmdDeleteImage");
    // Only the empty row is left: it is the one the buttons act on, so it can be removed too.
    EXPECT_EQ(currentPhoto(), empty);
    EXPECT_EQ(label("Label13")->text(), QStringLiteral("Photos (1 of 1):"));
    EXPECT_FALSE(label("lblNoImage")->isHidden());
    EXPECT_TRUE(label("imgPhoto")->pixmap().isNull());
    click(sites(), "cmdDeleteImage");
    EXPECT_EQ(currentPhoto(), -1);
    EXPECT_EQ(label("Label13")->text(), QStringLiteral("Photos (0 of 0):"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dive_sites_photos")).toInt(), 0);
}

// Cut to 60 bytes, the stored map and photo no longer decode: both show as not stored, yet the
// photo row still counts as 1 of 1. Clicking the map or the no-image label opens no enlargement
// window.
TEST_F(DiveSitesWindow, AStoredPictureThatNoLongerDecodesShowsAsNoneStored) {
    const qint64 s = site("Blue Hole");
    QByteArray broken = bytesOf(picture("p.png", QSize(200, 100)));
    broken.truncate(60);
    exec(QStringLiteral("UPDATE dive_sites SET map = ?, mapfilename = '/m.png'"), {broken});
    {
        Db db = world.database().open();
        SchoolRows(db).sitePhoto(s, broken);
    }
    openSites();
    EXPECT_FALSE(label("lblNoMap")->isHidden());
    EXPECT_TRUE(label("imgMap")->pixmap().isNull());
    EXPECT_FALSE(label("lblNoImage")->isHidden());
    EXPECT_EQ(label("Label13")->text(), QStringLiteral("Photos (1 of 1):"));
    // Nothing to enlarge.
    clickLabel("imgMap");
    clickLabel("lblNoImage");
    EXPECT_EQ(ws().find(QStringLiteral("frmImageShow")), nullptr);
}

// A site with one photo gets a second through Add Image. The new row stores the chosen path and
// the file's bytes unchanged, becomes current, and is shown last as 2 of 2. The filter string puts
// the description before "|" and the patterns after it.
TEST_F(DiveSitesWindow, AddingAPhotoStoresItWithItsPathAndShowsItLast) {
    const qint64 s = site("Blue Hole");
    {
        Db db = world.database().open();
        SchoolRows(db).sitePhoto(s, bytesOf(picture("first.png", QSize(40, 30))));
    }
    openSites();
    const QString path = picture("wide.jpg", QSize(800, 400), "JPG");
    world.files.choose(path);
    click(sites(), "cmdAddImage");
    EXPECT_EQ(world.files.filters().last(),
              QStringLiteral("Image files (*.jpg, *.gif)|*.jpg;*.gif"));
    EXPECT_EQ(label("Label13")->text(), QStringLiteral("Photos (2 of 2):"));
    EXPECT_TRUE(photoShown());
    // An 800 by 400 picture fitted into the 240-pixel square keeps its 2:1 shape: 240 wide and 120
    // high.
    EXPECT_EQ(label("imgPhoto")->size(), QSize(240, 120));
    const qint64 added =
        scalar(QStringLiteral("SELECT max(id) FROM dive_sites_photos")).toLongLong();
    EXPECT_EQ(currentPhoto(), added);
    EXPECT_EQ(scalar(QStringLiteral("SELECT photo_filename FROM dive_sites_photos WHERE id = ?"),
                     {Db::id(added)})
                  .toString(),
              path);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT photo FROM dive_sites_photos WHERE id = ?"), {Db::id(added)})
            .toByteArray(),
        bytesOf(path));
    // Cancelling the file dialog does nothing.
    world.files.cancel();
    click(sites(), "cmdAddImage");
    // The count stays at 2, the first photo and the one added, and no message is shown.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dive_sites_photos")).toInt(), 2);
    EXPECT_TRUE(world.messages.shown().empty());
}

// Each refused file, whether missing, a folder, empty, text, header-only or cut short, must give
// the critical upload message for both Add Image and Update Map. Both tables and the map already
// shown must stay as they were. A good map is stored first so that keeping it shown is a real
// check.
TEST_F(DiveSitesWindow, RefusedPictureFilesChangeNothing) {
    site("Blue Hole");
    const QString good = picture("good.png", QSize(300, 200));
    QByteArray jpeg = bytesOf(picture("whole.jpg", QSize(300, 200), "JPG"));
    QByteArray png = bytesOf(good);
    // A folder with a picture's name, which must be refused like a missing file.
    QDir(world.folder()).mkdir(QStringLiteral("folder.jpg"));
    const struct {
        const char* name;
        QByteArray bytes;  // not written when null
    } files[] = {
        {"missing.jpg", QByteArray()},
        {"folder.jpg", QByteArray()},
        {"empty.jpg", QByteArray("")},
        {"notes.jpg", QByteArray("Dive briefing at nine")},
        {"gif-header.gif", QByteArray("GIF89a\x40\x01\xc8\x00\x00\x00\x00", 13)},
        // Cut before its picture data starts.
        {"cut.jpg", jpeg.left(jpeg.indexOf(QByteArray("\xff\xda", 2)))},
        {"cut.png", png.left(png.size() / 2)},
    };
    openSites();
    world.files.choose(good);
    click(sites(), "cmdUpdateMap");
    const auto photosBefore = table("dive_sites_photos");
    const auto sitesBefore = table("dive_sites");
    const QSize mapShown = label("imgMap")->size();
    for (const auto& f : files) {
        const QString path = world.path(QLatin1String(f.name));
        // A null byte array means no file is written, so missing.jpg stays absent and folder.jpg
        // stays the folder made above. QByteArray("") is empty but not null, so empty.jpg is
        // written with zero bytes.
        if (!f.bytes.isNull()) {
            world.writeFile(QLatin1String(f.name), f.bytes);
        }
        for (const char* button : {"cmdAddImage", "cmdUpdateMap"}) {
            world.messages.clear();
            world.files.choose(path);
            click(sites(), button);
            // Messages are cleared before each click, so the last message is the one this file and
            // button produced.
            ASSERT_NE(world.messages.last(), nullptr) << f.name << " " << button;
            EXPECT_EQ(world.messages.last()->text,
                      QStringLiteral("Error uploading image, please check that the image is not "
                                     "corrupted"))
                << f.name << " " << button;
            EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
        }
        EXPECT_EQ(table("dive_sites_photos"), photosBefore) << f.name;
        EXPECT_EQ(table("dive_sites"), sitesBefore) << f.name;
        // The map stays shown.
        EXPECT_EQ(label("imgMap")->size(), mapShown) << f.name;
        EXPECT_FALSE(label("imgMap")->pixmap().isNull()) << f.name;
    }
    EXPECT_EQ(label("Label13")->text(), QStringLiteral("Photos (0 of 0):"));
}

TEST_F(DiveSitesWindow, AHugeFileIsRefusedBeforeItIsRead) {
    site("Blue Hole");
    openSites();
    // 21 MB: refused before a byte of it is read (the file is sparse, so it reads as zeros).
    QFile huge(world.path(QStringLiteral("huge.jpg")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("\xff\xd8\xff\xe0");
    ASSERT_TRUE(huge.resize(21LL * 1024 * 1024));
    huge.close();
    // Both buttons must check the size before reading and warn rather than report corruption;
    // afterwards no photo row and no map are stored.
    for (const char* button : {"cmdAddImage", "cmdUpdateMap"}) {
        world.messages.clear();
        world.files.choose(huge.fileName());
        click(sites(), button);
        ASSERT_NE(world.messages.last(), nullptr) << button;
        EXPECT_TRUE(world.messages.last()->text.contains(QStringLiteral("larger than 20 MB")));
        EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Warning);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dive_sites_photos")).toInt(), 0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT map FROM dive_sites")).isNull());
}

// Before any map the no-map label shows and Save Map is disabled. The 600 by 800 picture is stored
// with its full path and exact bytes. Save Map offers the stored name and kind and overwrites an
// existing file. A missing folder gives a critical message and creates nothing.
TEST_F(DiveSitesWindow, APortraitMapFillsTheBoxHeightAndIsSavedBackWhole) {
    site("Blue Hole");
    openSites();
    EXPECT_FALSE(label("lblNoMap")->isHidden());
    EXPECT_FALSE(control<QPushButton>(sites(), "cmdSaveMap")->isEnabled());
    const QString path = picture("portrait.png", QSize(600, 800));
    world.files.choose(path);
    click(sites(), "cmdUpdateMap");
    // 240 high (3600 twips), three quarters of that wide, in the middle of its square.
    EXPECT_EQ(label("imgMap")->size(), QSize(180, 240));
    const QRect square = control<QWidget>(sites(), "fraMap")->rect();
    EXPECT_NEAR(label("imgMap")->geometry().center().x(), square.center().x(), 1);
    EXPECT_NEAR(label("imgMap")->geometry().center().y(), square.center().y(), 1);
    EXPECT_TRUE(label("lblNoMap")->isHidden());
    EXPECT_EQ(scalar(QStringLiteral("SELECT mapfilename FROM dive_sites")).toString(), path);
    EXPECT_EQ(scalar(QStringLiteral("SELECT map FROM dive_sites")).toByteArray(), bytesOf(path));

    // Saved back: the dialog offers the stored file's name and kind.
    const QString copy = world.path(QStringLiteral("copy.png"));
    world.writeFile(QStringLiteral("copy.png"), "an older file");
    world.files.choose(copy);
    click(sites(), "cmdSaveMap");
    EXPECT_EQ(world.files.filters().last(), QStringLiteral("Image files (*.png )|*.png"));
    EXPECT_EQ(world.files.proposedNames().last(), QStringLiteral("portrait.png"));
    EXPECT_EQ(bytesOf(copy), bytesOf(path));
    EXPECT_TRUE(world.messages.shown().empty());

    // Into a folder that is not there: said so, and nothing is written.
    const QString nowhere = world.path(QStringLiteral("no/such/folder/map.png"));
    world.files.choose(nowhere);
    click(sites(), "cmdSaveMap");
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The map could not be saved.\n\n") + nowhere));
    // The path must appear exactly once in the message, not again in any detail after it.
    EXPECT_EQ(world.messages.last()->text.count(nowhere), 1);
    EXPECT_FALSE(QFile::exists(nowhere));

    // The map shows again when the site is opened.
    click(sites(), "cmdClose");
    openSites();
    EXPECT_EQ(label("imgMap")->size(), QSize(180, 240));
    EXPECT_TRUE(label("lblNoMap")->isHidden());
}

// The folder is made readable and enterable but not writable, so saving into it must fail with the
// critical message and leave the file already there unchanged. Running as root ignores folder
// permissions, so the test is skipped there.
TEST_F(DiveSitesWindow, SavingIntoAFolderThatMayNotBeWrittenSaysSoAndKeepsTheFileThere) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the administrator may write into any folder";
    }
    site("Blue Hole");
    openSites();
    world.files.choose(picture("map.png", QSize(60, 40)));
    click(sites(), "cmdUpdateMap");
    QDir(world.folder()).mkdir(QStringLiteral("locked"));
    const QString target = world.path(QStringLiteral("locked/map.png"));
    world.writeFile(QStringLiteral("locked/map.png"), "the older map");
    QFile::setPermissions(world.path(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    world.files.choose(target);
    click(sites(), "cmdSaveMap");
    // Write permission is given back before any ASSERT can end the test early, so the folder is
    // not left locked.
    QFile::setPermissions(world.path(QStringLiteral("locked")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Critical);
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The map could not be saved.\n\n") + target));
    EXPECT_EQ(bytesOf(target), QByteArray("the older map"));
}

// Cancelling writes nothing. Saving offers "reef.jpg" from the stored Windows path
// "C:\Photos\reef.jpg", so backslashes count as folder separators, and it writes the stored bytes
// unchanged. A path that runs through a plain file gives the photo message with that path.
TEST_F(DiveSitesWindow, APhotoIsSavedBackOrSaysWhyNot) {
    const qint64 s = site("Blue Hole");
    const QString path = picture("reef.jpg", QSize(100, 80), "JPG");
    {
        Db db = world.database().open();
        SchoolRows(db).sitePhoto(s, bytesOf(path), QStringLiteral("C:\\Photos\\reef.jpg"));
    }
    openSites();
    const QString copy = world.path(QStringLiteral("saved.jpg"));
    world.files.cancel();
    click(sites(), "cmdSaveImage");
    EXPECT_FALSE(QFile::exists(copy));
    world.files.choose(copy);
    click(sites(), "cmdSaveImage");
    EXPECT_EQ(world.files.filters().last(), QStringLiteral("Image files (*.jpg )|*.jpg"));
    EXPECT_EQ(world.files.proposedNames().last(), QStringLiteral("reef.jpg"));
    EXPECT_EQ(bytesOf(copy), bytesOf(path));
    // A file where a folder should be.
    world.writeFile(QStringLiteral("plain"), "x");
    world.files.choose(world.path(QStringLiteral("plain/saved.jpg")));
    click(sites(), "cmdSaveImage");
    ASSERT_NE(world.messages.last(), nullptr);
    EXPECT_TRUE(world.messages.last()->text.startsWith(
        QStringLiteral("The photo could not be saved.\n\n") + world.path(QStringLiteral("plain/saved.jpg"))))
        << world.messages.last()->text.toStdString();
}

// Each case stores the same bytes and name as both map and photo, then reopens the window. A
// stored extension that disagrees with the bytes is replaced, and one that agrees is kept as
// stored, even as "JPEG". A name without a dot offers nothing, and only the last extension of
// "old.reef.png" changes. Every save writes the stored bytes unchanged.
TEST_F(DiveSitesWindow, PicturesAreSavedBackUnderTheExtensionOfWhatTheyHold) {
    const qint64 s = site("Blue Hole");
    const QByteArray png = bytesOf(picture("wide.png", QSize(60, 40)));
    const QByteArray jpeg = bytesOf(picture("reef.jpg", QSize(60, 40), "JPG"));
    // One transparent pixel: Qt reads GIF but cannot write it.
    const QByteArray gif(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
        "D\x01\x00;",
        43);
    const struct {
        const char* storedAs;  // the name the picture was stored under
        QByteArray bytes;
        const char* offered;  // the name the save dialog proposes
        const char* filter;
    } cases[] = {
        // Stored re-encoded as PNG by an earlier version, under the name of the GIF it came from.
        {"C:\\Maps\\reef.gif", png, "reef.png", "Image files (*.png )|*.png"},
        {"/maps/reef.JPEG", jpeg, "reef.JPEG", "Image files (*.JPEG )|*.JPEG"},
        {"/maps/reef.jpg", png, "reef.png", "Image files (*.png )|*.png"},
        // A stored path without a dot names a folder and no file: no name to offer.
        {"/maps/reef", jpeg, "", "Image files (*.jpg )|*.jpg"},
        {"/maps/old.reef.png", jpeg, "old.reef.jpg", "Image files (*.jpg )|*.jpg"},
        {"/maps/reef.gif", gif, "reef.gif", "Image files (*.gif )|*.gif"},
    };
    openSites();
    for (const auto& c : cases) {
        exec(QStringLiteral("UPDATE dive_sites SET map = ?, mapfilename = ? WHERE id = ?"),
             {c.bytes, QString::fromUtf8(c.storedAs), Db::id(s)});
        // Old photos are removed, so the one added next is the only photo and the one shown.
        exec(QStringLiteral("DELETE FROM dive_sites_photos"));
        {
            Db db = world.database().open();
            SchoolRows(db).sitePhoto(s, c.bytes, QString::fromUtf8(c.storedAs));
        }
        // Opened again, so that what it shows is read afresh.
        click(sites(), "cmdClose");
        openSites();
        for (const char* button : {"cmdSaveMap", "cmdSaveImage"}) {
            // Typed without an extension: the dialog completes it with the bytes' own.
            const QString typed = world.path(QStringLiteral("saved"));
            world.files.choose(typed);
            click(sites(), button);
            EXPECT_EQ(world.files.proposedNames().last(), QString::fromUtf8(c.offered))
                << c.storedAs << " " << button;
            EXPECT_EQ(world.files.filters().last(), QString::fromUtf8(c.filter))
                << c.storedAs << " " << button;
            const QString written =
                ScriptedFileDialogs::completed(typed, world.files.filters().last());
            EXPECT_EQ(bytesOf(written), c.bytes) << c.storedAs << " " << button;
            QFile::remove(written);
        }
    }
    EXPECT_TRUE(world.messages.shown().empty());
}

// Delete Image is enabled on Arch, which has a photo, and disabled on Blue Hole, which has none.
// It stays disabled after Arch's only photo is deleted and after stepping with the arrow buttons.
// Adding a photo makes that photo current and enables the button again.
TEST_F(DiveSitesWindow, DeleteImageIsEnabledExactlyWhileASitePhotoIsCurrent) {
    const qint64 with = site("Arch");
    site("Blue Hole");
    const QByteArray png = bytesOf(picture("p.png", QSize(40, 30)));
    {
        Db db = world.database().open();
        SchoolRows(db).sitePhoto(with, png);
    }
    openSites();
    auto* remove = control<QPushButton>(sites(), "cmdDeleteImage");
    ASSERT_EQ(list("cmbSite")->currentText(), QStringLiteral("Arch"));
    EXPECT_TRUE(remove->isEnabled());
    // A site without photos: nothing to delete, whichever site was shown before.
    pick(list("cmbSite"), QStringLiteral("Blue Hole"));
    EXPECT_EQ(currentPhoto(), -1);
    EXPECT_FALSE(remove->isEnabled());
    pick(list("cmbSite"), QStringLiteral("Arch"));
    EXPECT_TRUE(remove->isEnabled());
    // Its only photo deleted, the site has none left.
    click(sites(), "cmdDeleteImage");
    EXPECT_EQ(label("Label13")->text(), QStringLiteral("Photos (0 of 0):"));
    EXPECT_FALSE(remove->isEnabled());
    // Stepping on a site without photos leaves it disabled.
    click(sites(), "cmdNextImage");
    click(sites(), "cmdPrevImage");
    EXPECT_FALSE(remove->isEnabled());
    // A photo added is current again, and can be deleted.
    world.files.choose(picture("added.png", QSize(30, 20)));
    click(sites(), "cmdAddImage");
    EXPECT_TRUE(remove->isEnabled());
    pick(list("cmbSite"), QStringLiteral("Blue Hole"));
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dive_sites_photos")).toInt(), 1);
}

// Without a map, a click on the no-map label opens nothing. After a 400 by 200 map is stored, a
// click opens frmImageShow. For each window size, the picture keeps its proportions, and the Close
// button is centred horizontally and sits 72 pixels above the bottom edge.
TEST_F(DiveSitesWindow, AClickOnAPictureEnlargesItKeepingItsProportions) {
    site("Blue Hole");
    openSites();
    // No map yet: nothing to enlarge.
    clickLabel("lblNoMap");
    EXPECT_EQ(ws().find(QStringLiteral("frmImageShow")), nullptr);
    world.files.choose(picture("wide.png", QSize(400, 200)));
    click(sites(), "cmdUpdateMap");
    clickLabel("imgMap");
    QWidget* shown = ws().find(QStringLiteral("frmImageShow"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral(" Image"));
    control<QStatusBar>(shown, "StatusBar1");
    auto* image = control<QLabel>(shown, "Image1");
    auto* close = control<QPushButton>(shown, "cmdClose");
    EXPECT_EQ(close->text(), QStringLiteral("Close"));
    for (const QSize size : {QSize(900, 600), QSize(500, 700)}) {
        shown->resize(size);
        // PictureFit works in twips, so the window size is converted to twips, the expected
        // rectangle is converted back to pixels, and each edge is compared within one pixel to
        // allow for rounding.
        const QRectF expected = PictureFit::enlarged(
            QSizeF(400, 200),
            QSizeF(PictureFit::toTwips(size.width()), PictureFit::toTwips(size.height())));
        EXPECT_NEAR(image->width(), PictureFit::toPixels(expected.width()), 1) << size.width();
        EXPECT_NEAR(image->height(), PictureFit::toPixels(expected.height()), 1) << size.width();
        EXPECT_NEAR(image->x(), PictureFit::toPixels(expected.left()), 1);
        EXPECT_NEAR(image->y(), PictureFit::toPixels(expected.top()), 1);
        EXPECT_NEAR(close->geometry().center().x(), size.width() / 2, 1);
        EXPECT_EQ(close->y(), size.height() - 72);
    }
    EXPECT_FALSE(image->pixmap().isNull());
    QTest::mouseClick(close, Qt::LeftButton);
    // Closing the enlargement window removes it from the workspace, so it is no longer found by
    // name.
    EXPECT_EQ(ws().find(QStringLiteral("frmImageShow")), nullptr);
}

// The window handed over by name as SiteHandOff loads the wanted site together with its country
// and area lists. The title must change exactly once, so no first site of some list is loaded on
// the way. SuppressListClicks is off again afterwards, and picks are answered.
TEST_F(DiveSitesWindow, ShowSiteLoadsTheGivenSiteOnceWithItsLists) {
    site("Coral Garden", "Hurghada", "Egypt");
    site("Arch", "Dwejra", "Malta");
    const qint64 wanted = site("Blue Hole", "Dwejra", "Malta");
    auto* handOff = ws().handOff<SiteHandOff>(QStringLiteral("frmDiveSites"));
    ASSERT_NE(handOff, nullptr);
    QSignalSpy titles(sites(), &QWidget::windowTitleChanged);
    handOff->showSite(wanted);
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles.first().first().toString(), QStringLiteral("Dive Sites - Blue Hole"));
    EXPECT_TRUE(sites()->isVisible());
    EXPECT_EQ(list("cmbCountry")->currentText(), QStringLiteral("Malta"));
    EXPECT_EQ(list("cmbLocation")->currentText(), QStringLiteral("Dwejra"));
    EXPECT_EQ(list("cmbSite")->currentText(), QStringLiteral("Blue Hole"));
    EXPECT_EQ(items(list("cmbSite")), (QStringList{"Arch", "Blue Hole"}));
    EXPECT_FALSE(ws().state().SuppressListClicks);
    // The lists answer the user again afterwards.
    pick(list("cmbSite"), QStringLiteral("Arch"));
    EXPECT_EQ(sites()->windowTitle(), QStringLiteral("Dive Sites - Arch"));
}

// Blue Hole fills slot 2 of a night trip of type 3. The roster receives date, time and type joined
// by "|", and the dive log also receives the slot, "2". After the trips are deleted and the window
// is reopened, the roster button opens nothing new, so the roster's list still has one entry.
TEST_F(DiveSitesWindow, TheLogsOpenTheRosterAndTheDiveLogOnTheSelectedDive) {
    const qint64 s = site("Blue Hole");
    {
        Db db = world.database().open();
        SchoolRows(db).trip({.date = QStringLiteral("20260105"),
                             .time = QStringLiteral("Night"),
                             .tripType = 3,
                             .sites = {-1, s, -1, -1}});
    }
    openSites();
    auto* roster = control<QPushButton>(sites(), "cmdShowRoster");
    auto* log = control<QPushButton>(sites(), "cmdShowLog");
    // Enabled exactly when those windows are part of the program (here, the stand-ins).
    EXPECT_TRUE(roster->isEnabled());
    EXPECT_TRUE(log->isEnabled());
    QTest::mouseClick(roster, Qt::LeftButton);
    auto* fakeRoster = dynamic_cast<StandInRoster*>(ws().find(QStringLiteral("frmTripList")));
    ASSERT_NE(fakeRoster, nullptr);
    EXPECT_EQ(fakeRoster->shown, QStringList{"20260105|Night|3"});
    QTest::mouseClick(log, Qt::LeftButton);
    auto* fakeLog = dynamic_cast<StandInDiveLog*>(ws().find(QStringLiteral("frmDiveLogging")));
    ASSERT_NE(fakeLog, nullptr);
    EXPECT_EQ(fakeLog->shown, QStringList{"20260105|Night|3|2"});

    // Without a dive listed, nothing is opened.
    pick(list("cmbSite"), QStringLiteral("Blue Hole"));
    // The trip is deleted and the window reopened, so the log list has no row to act on.
    exec(QStringLiteral("DELETE FROM triplist"));
    click(sites(), "cmdClose");
    openSites();
    QTest::mouseClick(control<QPushButton>(sites(), "cmdShowRoster"), Qt::LeftButton);
    EXPECT_EQ(fakeRoster->shown.size(), 1);
}

// Built on a plain TestWorld rather than the fixture. Each button's enabled state must match
// whether the workspace has a factory registered for the window that button opens.
TEST(DiveSitesWithoutTheRoster, TheRosterAndLogButtonsWaitForTheirWindows) {
    TestWorld world;
    {
        Db db = world.database().open();
        SchoolRows(db).site(QStringLiteral("Blue Hole"), QStringLiteral("Dwejra"),
                            QStringLiteral("Malta"));
    }
    openDiveSites(world.workspace());
    QWidget* w = world.workspace().find(QStringLiteral("frmDiveSites"));
    EXPECT_EQ(control<QPushButton>(w, "cmdShowRoster")->isEnabled(),
              world.workspace().hasFactory(QStringLiteral("frmTripList")));
    EXPECT_EQ(control<QPushButton>(w, "cmdShowLog")->isEnabled(),
              world.workspace().hasFactory(QStringLiteral("frmDiveLogging")));
}

}  // namespace
