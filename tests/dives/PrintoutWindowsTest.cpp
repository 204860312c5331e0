/*
 * Exercises the printouts of the trip roster, the customer window and the staff window. It clicks
 * their print buttons in the workspace and also calls frmTriplistPrintRoster,
 * frmTriplistPrintEquipment and frmPrintLog directly. The test world's printers are switched
 * between printing to a PDF file, previewing and cancelling, and they count how often a printer
 * was asked for. Output is judged by PDF page objects, preview pages or the calls a
 * RecordingCanvas records. SetUp makes three sites, threeDiveTrip and logDive add the rows a test
 * needs through their own Db handles, and TearDown closes any preview still shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include "dives/RosterFeature.h"
#include "dives/frmPrintLog.h"
#include "dives/frmTriplistPrintEquipment.h"
#include "dives/frmTriplistPrintRoster.h"
#include "printing/PrintoutRunner.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "store/Settings.h"
#include "support/Controls.h"
#include "support/QtPrinters.h"
#include "support/RecordingCanvas.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "widgets/ReportList.h"

namespace {

using Kind = RecordingCanvas::Kind;

// Today in the test world is 12 December 2026; the roster opens on today's morning trip.
const QString kToday = QStringLiteral("20261212");

// The first visible top-level widget named "PrintPreview", or nullptr; a closed preview is no
// longer visible, so it stops being found.
PrintPreview* shownPreview() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("PrintPreview") && w->isVisible()) {
            return qobject_cast<PrintPreview*>(w);
        }
    }
    return nullptr;
}

// The pages of a PDF file, counted by their page objects.
int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // Read as Latin-1 so every byte becomes one character and the regular expression can run over
    // binary content.
    const QString bytes = QString::fromLatin1(file.readAll());
    // "[^s]" keeps the "/Pages" tree node out of the count, so only single page objects are
    // counted. A file that cannot be opened gives -1, which fails any check for at least one page.
    return static_cast<int>(bytes.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

class PrintoutWindows : public ::testing::Test {
protected:
    void SetUp() override {
        world.area().show();
        Db d = db();
        SchoolRows rows(d);
        reef = rows.site(QStringLiteral("Blue Hole"), QStringLiteral("North"), QStringLiteral("Malta"));
        wreck = rows.site(QStringLiteral("Um El Faroud"), QStringLiteral("South"),
                          QStringLiteral("Malta"));
        // The three sites become the sites of dives 0 to 2 in threeDiveTrip.
        cave = rows.site(QStringLiteral("Santa Maria Caves"), QStringLiteral("Comino"),
                         QStringLiteral("Malta"));
    }
    void TearDown() override {
        // Each close hides a preview and the flush deletes it, so the loop ends once no preview is
        // shown.
        while (PrintPreview* p = shownPreview()) {
            p->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Db db() { return world.database().open(); }
    Workspace& ws() { return world.workspace(); }
    // Each call opens its own handle, which ends with the call.
    void exec(const QString& sql, const QVariantList& values = {}) {
        Db d = db();
        d.exec(sql, values);
    }

    // Today's morning trip with three dives and entries in groups 1, 1 and 2.
    qint64 threeDiveTrip() {
        Db d = db();
        SchoolRows rows(d);
        // Three dives with reef, wreck and cave as their sites in that order.
        const qint64 trip = rows.trip({.date = kToday, .nodives = 3,
                                       .sites = {reef, wreck, cave, -1}, .entries = 0});
        rows.entry({.trip = trip, .name = QStringLiteral("Ana Kim"), .group = 1});
        rows.entry({.trip = trip, .name = QStringLiteral("Ben Ode"), .group = 1});
        rows.entry({.trip = trip, .name = QStringLiteral("Cy Lund"), .group = 2});
        return trip;
    }
    QWidget* openRoster() {
        openTripRoster(ws());
        return ws().find(QStringLiteral("frmTripList"));
    }
    QWidget* openCustomer(qint64 id) {
        // The hand-off shows the customer, and the window is then looked up by name.
        ws().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"))->showCustomer(id);
        return ws().find(QStringLiteral("frmCustomers"));
    }
    QWidget* openStaff(qint64 id) {
        ws().handOff<StaffHandOff>(QStringLiteral("frmStaff"))->showStaffMember(id);
        QWidget* w = ws().find(QStringLiteral("frmStaff"));
        auto* tabs = control<QTabWidget>(w, "TabStrip1");
        // The staff window is switched to its "Dive Log" tab, found by its text, before its print
        // button is used.
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QStringLiteral("Dive Log")) {
                tabs->setCurrentIndex(i);
            }
        }
        return w;
    }
    // A performed dive of the customer or the staff member.
    void logDive(qint64 customer, qint64 staffMember) {
        Db d = db();
        SchoolRows(d).loggedDive({.sites = {reef, -1, -1, -1},
                                  .customer = customer,
                                  .staffMember = staffMember});
    }
    // PDF paths inside the test world's own directory.
    QString pdf(const char* name) { return world.path(QString::fromLatin1(name)); }

    TestWorld world;
    qint64 reef = -1;
    qint64 wreck = -1;
    qint64 cave = -1;
};

// Every print button is inert while its list is empty and prints when the list has rows.
TEST_F(PrintoutWindows, EachPrintButtonIsInertOnAnEmptyListAndPrintsAFullOne) {
    struct Case {
        const char* window;
        const char* button;
    };
    const std::vector<Case> cases{{"frmTripList", "cmdPrintRoster"},
                                  {"frmTripList", "cmdPrintEquipList"},
                                  {"frmCustomers", "cmdPrintLog"},
                                  {"frmStaff", "cmdPrintLog"}};
    qint64 customer = -1;
    qint64 member = -1;
    {
        Db d = db();
        SchoolRows rows(d);
        customer = rows.customer();
        member = rows.staff();
    }
    const auto open = [&](const Case& c) -> QWidget* {
        const QString name = QString::fromLatin1(c.window);
        if (name == QStringLiteral("frmTripList")) {
            return openRoster();
        }
        return name == QStringLiteral("frmCustomers") ? openCustomer(customer) : openStaff(member);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + "." + c.button);
        // Each case prints to empty.pdf, so any output would leave that file behind.
        world.printers.printToPdf(pdf("empty.pdf"));
        // The count before the click, so the check compares against this case alone.
        const int asked = world.printers.asked();
        QWidget* w = open(c);
        auto* button = control<QPushButton>(w, c.button);
        // The fresh window's list is empty, so its button is disabled and clicking does nothing.
        EXPECT_FALSE(button->isEnabled());
        button->click();
        EXPECT_EQ(world.printers.asked(), asked);
        EXPECT_FALSE(QFile::exists(pdf("empty.pdf")));
        // Closing the window lets the next case open a new one that lists afresh.
        ws().close(QString::fromLatin1(c.window));
    }

    // The empty trip the roster made when it opened gives way to a full one.
    exec(QStringLiteral("DELETE FROM dives"));
    // A trip with entries, and one logged dive each for the customer and the staff member, fill
    // all four lists.
    threeDiveTrip();
    logDive(customer, -1);
    logDive(-1, member);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + "." + c.button);
        // Each case prints to its own file, named from button and window, so a PDF from an earlier
        // case cannot satisfy this one.
        const QString path = pdf(c.button) + QString::fromLatin1(c.window) + QStringLiteral(".pdf");
        world.printers.printToPdf(path);
        const int asked = world.printers.asked();
        QWidget* w = open(c);
        auto* button = control<QPushButton>(w, c.button);
        EXPECT_TRUE(button->isEnabled());
        // A real mouse click, to which only an enabled button reacts.
        QTest::mouseClick(button, Qt::LeftButton);
        // Exactly one printer request per print.
        EXPECT_EQ(world.printers.asked(), asked + 1);
        EXPECT_GE(pdfPages(path), 1);
        EXPECT_TRUE(world.messages.shown().empty()) << world.messages.texts().join(", ").toStdString();
        // The log printout is gone again, and so is the customer's flag.
        EXPECT_EQ(ws().find(QStringLiteral("frmPrintLog")), nullptr);
        EXPECT_FALSE(ws().state().PrintLogForCustomer);
        ws().close(QString::fromLatin1(c.window));
    }
}

// The roster prints once per dive the trip was saved with; a number typed into the box and
// not accepted (7) changes nothing. The preview and its PDF hold all three rosters.
TEST_F(PrintoutWindows, AThreeDiveRosterPreviewsAndSavesAllThreeRosters) {
    threeDiveTrip();
    QWidget* w = openRoster();
    // The 7 stays in the combo's edit text only; the roster still prints the trip's three saved
    // dives.
    control<QComboBox>(w, "cmbNoDives")->setEditText(QStringLiteral("7"));
    // Switches the printers to preview, so the click shows a PrintPreview instead of printing.
    world.printers.preview();
    control<QPushButton>(w, "cmdPrintRoster")->click();
    PrintPreview* preview = shownPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(world.messages.shown().empty()) << world.messages.texts().join(", ").toStdString();
    EXPECT_EQ(preview->pageCount(), 3);
    const QString path = pdf("roster.pdf");
    EXPECT_TRUE(preview->savePdf(path));
    // The saved PDF holds one page per roster.
    EXPECT_EQ(pdfPages(path), 3);

    // A file that cannot be written is named; nothing is left in its place.
    const QString nowhere = world.path(QStringLiteral("gone/roster.pdf"));
    world.messages.clear();
    EXPECT_FALSE(preview->savePdf(nowhere));
    ASSERT_NE(world.messages.last(), nullptr);
    // The failure message includes the full path.
    EXPECT_TRUE(world.messages.last()->text.contains(nowhere)) << world.messages.last()->text.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));
}

// Each roster sheet names its dive's site, dive 0 first; one grid serves them all.
TEST_F(PrintoutWindows, TheRosterPrintsOncePerDiveWithThatDivesSite) {
    const qint64 trip = threeDiveTrip();
    // Built directly on the workspace, without the roster window, and filled from a TripPrint.
    frmTriplistPrintRoster printing(ws());
    TripPrint details;
    details.diveId = trip;
    details.date = QDate(2026, 12, 12);
    details.time = QStringLiteral("AM");
    details.tripType = QStringLiteral("Boat");
    details.dives = 3;
    // The fourth site is empty; details.dives is 3, and three runs come back.
    details.sites = {QStringLiteral("Blue Hole"), QStringLiteral("Um El Faroud"),
                     QStringLiteral("Santa Maria Caves"), QString()};
    ASSERT_TRUE(printing.fillGrid(details));
    // Groups 1, 1 and 2 put entries at rows 2 and 3, a blank row at 4 and Cy Lund at row 5.
    EXPECT_EQ(printing.grid().rows(), 6);
    EXPECT_EQ(printing.grid().text(5, 0), QStringLiteral("Cy Lund"));

    // One GridRun per dive, numbered from 0, each with the roster heading and the same title built
    // from the trip's date, time and type.
    const std::vector<GridRun> runs = printing.runs(details);
    ASSERT_EQ(runs.size(), 3u);
    for (int dive = 0; dive < 3; ++dive) {
        EXPECT_EQ(runs[dive].currDive, dive);
        EXPECT_TRUE(runs[dive].rosterHead);
        EXPECT_EQ(runs[dive].title, QStringLiteral("Roster - 12 Dec 2026 (AM) - Boat"));
    }
    RecordingCanvas canvas;
    // printout returns a callable that draws the whole document onto a canvas.
    printing.printout(details, world.messages)(canvas, {});
    ASSERT_EQ(canvas.pages(), 3);
    for (int page = 1; page <= 3; ++page) {
        for (int dive = 0; dive < 3; ++dive) {
            // Page n names the site of dive n - 1 and no other, while every page carries the whole
            // grid.
            EXPECT_EQ(canvas.findText(details.sites[dive], page) != nullptr, dive == page - 1)
                << "page " << page << ", dive " << dive;
        }
        EXPECT_NE(canvas.findText(QStringLiteral("Cy Lund"), page), nullptr) << page;
    }
}

// The colour choice reaches the roster, the equipment list and its gas sheet; the log always
// prints plain.
TEST_F(PrintoutWindows, ThePrintColourChoiceSetsTheEffectsOfTheTripPrintoutsOnly) {
    const qint64 trip = threeDiveTrip();
    qint64 customer = -1;
    {
        Db d = db();
        SchoolRows rows(d);
        customer = rows.customer();
    }
    logDive(customer, -1);
    struct Case {
        const char* printout;
        const char* colour;
        int effects;
    };
    // printColour holds "Yes" or "No"; the log's effects stay the same for both.
    const std::vector<Case> cases{{"roster", "Yes", 50},    {"roster", "No", 99},
                                  {"equipment", "Yes", 50}, {"equipment", "No", 99},
                                  {"log", "Yes", 99},       {"log", "No", 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printout) + " " + c.colour);
        TripPrint details;
        details.diveId = trip;
        details.dives = 1;
        details.printColour = QString::fromLatin1(c.colour);
        std::vector<GridRun> runs;
        const QString which = QString::fromLatin1(c.printout);
        if (which == QStringLiteral("roster")) {
            frmTriplistPrintRoster printing(ws());
            // fillGrid returns true when it has rows to print.
            ASSERT_TRUE(printing.fillGrid(details));
            runs = printing.runs(details);
        } else if (which == QStringLiteral("equipment")) {
            frmTriplistPrintEquipment printing(ws());
            // Passing true gives two runs, the equipment list followed by the gas sheet.
            ASSERT_TRUE(printing.fillGrids(details, true));
            runs = printing.runs(details);
            ASSERT_EQ(runs.size(), 2u);
            EXPECT_TRUE(runs[1].title.startsWith(QStringLiteral("Gas Mixes - ")));
        } else {
            frmPrintLog printing(ws());
            const DiveLogOwner owner{customer, QStringLiteral("Ana"), QStringLiteral("Kim"), true};
            // fillGrid returns the number of dives listed, one here.
            ASSERT_EQ(printing.fillGrid(owner), 1);
            // The log builds its single run from the grid and the owner, whose first and last
            // names make the title.
            runs = {frmPrintLog::run(printing.grid(), owner)};
            EXPECT_EQ(runs[0].title, QStringLiteral("Logs for - Ana Kim"));
        }
        for (const GridRun& run : runs) {
            EXPECT_EQ(run.effects, c.effects);
            // Only the roster runs carry the roster heading.
            EXPECT_EQ(run.rosterHead, which == QStringLiteral("roster"));
            // The equipment list never lets the engine's dialogue be on.
            EXPECT_EQ(run.allowDialogue, which != QStringLiteral("equipment"));
        }
        // In colour the rows print on their own backgrounds; plain, white.
        RecordingCanvas canvas;
        // Only the first run is drawn; a yellow box shows that the rows' own backgrounds were
        // used.
        gridDocument({runs[0]}, world.messages)(canvas, {});
        bool yellow = false;
        for (const RecordingCanvas::Call& call : canvas.all(Kind::Box)) {
            yellow = yellow || call.fillColour == PrintoutGrids::kYellow;
        }
        // Colour is on exactly when the run's effects are 50.
        EXPECT_EQ(yellow, c.effects == 50);
    }
}

TEST_F(PrintoutWindows, TheEquipmentListShowsTheEarlierOfTwoRegulatorsAndNoHiddenType) {
    const qint64 trip = threeDiveTrip();
    {
        Db d = db();
        SchoolRows rows(d);
        const qint64 regulator = rows.equipmentType(QStringLiteral("Stage Regulator"));
        const qint64 torch = rows.equipmentType(QStringLiteral("Hidden Torch"), true);
        // The later allocation is of the item stored first.
        const qint64 mares = rows.stockItem({.type = regulator, .model = QStringLiteral("Mares"),
                                             .shopId = QStringLiteral("R2")});
        const qint64 apeks = rows.stockItem({.type = regulator, .model = QStringLiteral("Apeks"),
                                             .shopId = QStringLiteral("R1")});
        // The BCD has a model and a null shop ID.
        const qint64 bcd = rows.stockItem({.type = 1, .model = QStringLiteral("Drift"),
                                           .shopId = QVariant()});
        // The lamp's type is hidden, so neither its column nor the lamp may print.
        const qint64 lamp = rows.stockItem({.type = torch, .model = QStringLiteral("Lamp")});
        const qint64 ana = d.scalar(QStringLiteral("SELECT id FROM triplist WHERE name = 'Ana Kim'"))
                               .toLongLong();
        rows.allocation(ana, apeks, trip);
        rows.allocation(ana, mares, trip);
        rows.allocation(ana, bcd, trip);
        rows.allocation(ana, lamp, trip);
    }
    TripPrint details;
    details.diveId = trip;
    frmTriplistPrintEquipment printing(ws());
    // With false, runs holds only the equipment list, where true gave a second run for the gas
    // sheet.
    ASSERT_TRUE(printing.fillGrids(details, false));
    const ReportGrid& grid = printing.grid();
    QStringList headings;
    for (int col = 0; col < grid.cols(); ++col) {
        headings << grid.text(0, col);
    }
    EXPECT_FALSE(headings.contains(QStringLiteral("Hidden Torch")));
    ASSERT_TRUE(headings.contains(QStringLiteral("Stage Regulator")));
    ASSERT_TRUE(headings.contains(QStringLiteral("BCD")));
    // Headings start with Name and end with Tanks, with the type columns between them.
    EXPECT_EQ(headings.front(), QStringLiteral("Name"));
    EXPECT_EQ(headings.back(), QStringLiteral("Tanks"));
    // The regulator cell shows the earlier allocation, Apeks R1, not the item stored first.
    EXPECT_EQ(grid.text(2, static_cast<int>(headings.indexOf(QStringLiteral("Stage Regulator")))),
              QStringLiteral("Apeks R1"));
    // A null shop ID prints as the model alone.
    EXPECT_EQ(grid.text(2, static_cast<int>(headings.indexOf(QStringLiteral("BCD")))),
              QStringLiteral("Drift"));
    // Ben Ode, at row 3, has no allocation, so his cell stays empty.
    EXPECT_EQ(grid.text(3, static_cast<int>(headings.indexOf(QStringLiteral("Stage Regulator")))),
              QString());
    EXPECT_EQ(printing.runs(details).size(), 1u);
}

// The gas sheet is offered only when the trip has mixes, and follows only on Yes, in the same
// document.
TEST_F(PrintoutWindows, TheGasSheetIsOfferedOnlyWithMixesAndFollowsOnYes) {
    struct Case {
        const char* what;
        bool mixes;
        Messages::Answer answer;
        bool asked;
        int pages;
    };
    const std::vector<Case> cases{{"no mixes", false, Messages::Answer::No, false, 1},
                                  {"mixes, Yes", true, Messages::Answer::Yes, true, 2},
                                  {"mixes, No", true, Messages::Answer::No, true, 1}};
    const qint64 trip = threeDiveTrip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no mixes at all, so only the mix this case adds decides the
        // question.
        exec(QStringLiteral("DELETE FROM triplist_gasmixes"));
        if (c.mixes) {
            Db d = db();
            const qint64 ana =
                d.scalar(QStringLiteral("SELECT id FROM triplist WHERE name = 'Ana Kim'")).toLongLong();
            SchoolRows(d).gasMix(ana, trip, 32);
        }
        world.messages.clear();
        // An answer is queued only where the question is expected, so allAnswersUsed fails if an
        // expected question is not asked.
        if (c.asked) {
            world.messages.answer(c.answer);
        }
        // The roster opens anew in each case and is closed at its end, so it reads the current
        // mixes.
        QWidget* w = openRoster();
        world.printers.preview();
        control<QPushButton>(w, "cmdPrintEquipList")->click();
        EXPECT_EQ(world.messages.texts().contains(
                      QStringLiteral("Do you wish to also print out a Mixed Gas sheet?")),
                  c.asked);
        EXPECT_TRUE(world.messages.allAnswersUsed());
        PrintPreview* preview = shownPreview();
        ASSERT_NE(preview, nullptr);
        // On Yes the gas sheet becomes a second page of the same preview rather than a preview of
        // its own.
        EXPECT_EQ(preview->pageCount(), c.pages);
        preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws().close(QStringLiteral("frmTripList"));
    }
}

// The log lists performed dives only, newest first and the higher dive number first within a
// trip, for a customer and for a staff member alike.
TEST_F(PrintoutWindows, TheLogPrintsTheDivesOfACustomerOrAStaffMemberInOrder) {
    struct Case {
        bool customer;
        bool imperial;
        QStringList rows;
    };
    const std::vector<Case> cases{
        {true, false,
         {"01/03/2026|Unknown Site|  :  |  :  |0 mins| m   |0|0",
          "01/03/2026|Blue Hole|10:05|10:50|45 mins|18 m   |200|50",
          "02/01/2026|Unknown Site|09:00|09:30|30 mins|12 m   |0|0"}},
        {false, true,
         {"01/03/2026|Unknown Site|  :  |  :  |0 mins| ft   |0|0",
          "01/03/2026|Blue Hole|10:05|10:50|45 mins|18 ft   |200|50",
          "02/01/2026|Unknown Site|09:00|09:30|30 mins|12 ft   |0|0"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customer ? "customer" : "staff member");
        // Each case starts with no logged dives.
        exec(QStringLiteral("DELETE FROM triplist_dive_details"));
        // The setting changes only the unit printed: 18 stays 18 in feet.
        world.settings().setMeasurement(c.imperial ? QStringLiteral("imperial")
                                                   : QStringLiteral("metric"));
        qint64 id = -1;
        {
            Db d = db();
            SchoolRows rows(d);
            id = c.customer ? rows.customer() : rows.staff();
            // A site deleted below, after a dive has used it.
            const qint64 gone = rows.site(QStringLiteral("Old Pier"));
            // Sets the customer or the staff member field of the dive to id, whichever this case
            // tests.
            const auto who = [&](SchoolRows::LoggedDive dive) {
                (c.customer ? dive.customer : dive.staffMember) = id;
                return dive;
            };
            const SchoolRows::Dive march = rows.loggedDive(
                who({.date = QStringLiteral("20260301"), .sites = {reef, -1, -1, -1}}));
            // air_in is stored as 200.0 and prints as 200.
            d.exec(QStringLiteral("UPDATE triplist_dive_details SET air_in = 200.0, air_out = 50 "
                                  "WHERE id = ?"),
                   {march.details});
            // A dive number no trip has a site column for, with impossible times.
            rows.logAnotherDive(march.entry, 5, QStringLiteral("25:70"), QString(), QString());
            // This dive's deleted site prints as Unknown Site, and its unpadded 9:00 as 09:00.
            rows.loggedDive(who({.date = QStringLiteral("20260102"),
                                 .sites = {gone, -1, -1, -1},
                                 .timeIn = QStringLiteral("9:00"),
                                 .timeOut = QStringLiteral("09:30"),
                                 .maxDepth = 12}));
            // A dive not performed is no part of the log.
            rows.loggedDive(who({.date = QStringLiteral("20260401"), .dived = false}));
            // Deleting the site after the dive is logged leaves the dive pointing at no site.
            d.exec(QStringLiteral("DELETE FROM dive_sites WHERE id = ?"), {gone});
        }
        frmPrintLog printing(ws());
        // The April dive is not performed, so only three dives come back.
        ASSERT_EQ(printing.fillGrid({id, QStringLiteral("Ana"), QStringLiteral("Kim"), c.customer}),
                  3);
        const ReportGrid& grid = printing.grid();
        // The heading, the empty row, three dives and a closing empty row.
        ASSERT_EQ(grid.rows(), 6);
        QStringList rows;
        for (int row = 2; row < 5; ++row) {
            QStringList cells;
            for (int col = 0; col < grid.cols(); ++col) {
                cells << grid.text(row, col);
            }
            rows << cells.join(QLatin1Char('|'));
        }
        // Newest date first. Within 1 March, dive number 5 with its impossible times comes first
        // and shows "  :  " and 0 mins.
        EXPECT_EQ(rows, c.rows);
    }
}

// A cancelled print leaves the customer's flag cleared, and a log list older than the logged
// dives says there is nothing to print.
TEST_F(PrintoutWindows, TheCustomersLogPrintClearsItsFlagAndSaysWhenTheLogIsGone) {
    qint64 customer = -1;
    {
        Db d = db();
        // The non-ASCII last name must reach the message unchanged.
        customer = SchoolRows(d).customer({.first = QStringLiteral("Ana"),
                                           .last = QStringLiteral("Öztürk")});
    }
    logDive(customer, -1);
    QWidget* w = openCustomer(customer);
    auto* button = control<QPushButton>(w, "cmdPrintLog");
    // The printers are told to cancel, so a printer is asked for but nothing comes out.
    world.printers.cancel();
    // The flag is set before the click to show that the print clears it, even when cancelled.
    ws().state().PrintLogForCustomer = true;
    button->click();
    EXPECT_EQ(world.printers.asked(), 1);
    EXPECT_FALSE(ws().state().PrintLogForCustomer);
    EXPECT_TRUE(world.messages.shown().empty());
    // The log printout window does not stay open after printing.
    EXPECT_EQ(ws().find(QStringLiteral("frmPrintLog")), nullptr);

    exec(QStringLiteral("DELETE FROM triplist_dive_details"));
    // The button stays enabled after the dives are deleted, so the print starts and finds nothing.
    ASSERT_TRUE(button->isEnabled());
    button->click();
    // The count stays at one: with nothing to print, no printer is asked for.
    EXPECT_EQ(world.printers.asked(), 1);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("There are no logged dives to print for Ana Öztürk"));
    EXPECT_EQ(world.messages.last()->icon, Messages::Icon::Information);
    EXPECT_FALSE(ws().state().PrintLogForCustomer);
}

// A database that fails is told with the printout's name, and nothing reaches the printer.
TEST_F(PrintoutWindows, ADatabaseFailureNamesThePrintoutAndPrintsNothing) {
    struct Case {
        const char* window;
        const char* button;
        const char* table;  // taken away after the window has shown its list
        const char* message;
    };
    const std::vector<Case> cases{
        {"frmTripList", "cmdPrintRoster", "triplist", "The trip roster could not be printed."},
        {"frmTripList", "cmdPrintEquipList", "triplist_equipment",
         "The equipment list could not be printed."},
        {"frmCustomers", "cmdPrintLog", "triplist_dive_details", "The dive logs could not be printed."},
        {"frmStaff", "cmdPrintLog", "triplist_dive_details", "The dive logs could not be printed."}};
    threeDiveTrip();
    qint64 customer = -1;
    qint64 member = -1;
    {
        Db d = db();
        SchoolRows rows(d);
        customer = rows.customer();
        member = rows.staff();
    }
    logDive(customer, -1);
    logDive(-1, member);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + "." + c.button);
        const QString window = QString::fromLatin1(c.window);
        QWidget* w = window == QStringLiteral("frmTripList")    ? openRoster()
                     : window == QStringLiteral("frmCustomers") ? openCustomer(customer)
                                                                : openStaff(member);
        const QString table = QString::fromLatin1(c.table);
        // Renaming the table makes the printout's queries fail while the window already shows its
        // rows.
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO away").arg(table));
        world.messages.clear();
        world.printers.printToPdf(pdf("failed.pdf"));
        const int asked = world.printers.asked();
        control<QPushButton>(w, c.button)->click();
        // The table is restored right after the click, before any ASSERT can end the test, so
        // later cases find it.
        exec(QStringLiteral("ALTER TABLE away RENAME TO %1").arg(table));
        // The failure comes before any printer is asked for.
        EXPECT_EQ(world.printers.asked(), asked);
        EXPECT_FALSE(QFile::exists(pdf("failed.pdf")));
        ASSERT_FALSE(world.messages.shown().empty());
        EXPECT_TRUE(world.messages.last()->text.startsWith(QString::fromLatin1(c.message)))
            << world.messages.last()->text.toStdString();
        EXPECT_FALSE(ws().state().PrintLogForCustomer);
        // Closing lets the next case open a fresh window.
        ws().close(window);
    }
}

}  // namespace
