/*
 * Drives the courses-completed window and its print form through a test world with a fixed clock,
 * recorded messages, file and printer choosers, and a desktop that records opened links. The
 * window is opened through its registry entry. Its instructor and grouping combo boxes and two
 * date edits select the lines behind the Excel export, the title and the printed grid. The print
 * form turns lines into a ReportGrid, which printout draws on a canvas and setUpEngine hands to a
 * GridPrintEngine.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "courses/frmCoursesCompleted.h"
#include "courses/frmPrintCoursesCompleted.h"
#include "printing/GridPrintEngine.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/RecordingCanvas.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"
#include "support/ZipEntries.h"

namespace {

class CoursesCompletedWindow : public ::testing::Test {
protected:
    // The clock is set so the window's default range, one month back from today, is known. The two
    // staff members give the instructor list its two named entries.
    void SetUp() override {
        world.area().show();
        world.clock.setToday(QDate(2024, 3, 1));
        Db db = world.database().open();
        SchoolRows rows(db);
        const qint64 reef = rows.agency(QStringLiteral("Reef"));
        course = rows.course(reef, QStringLiteral("Open Water"));
        ivo = rows.staff({.first = QStringLiteral("Ivo"), .last = QStringLiteral("Tran")});
        ana = rows.staff({.first = QStringLiteral("Ana"), .last = QStringLiteral("Öztürk")});
    }
    // Adds a closed run started 20240101 and signed off on day for the given instructor, with one
    // signed-off participant.
    void completed(long day, const QString& student, qint64 instructor) {
        Db db = world.database().open();
        SchoolRows rows(db);
        const qint64 run = rows.run({.course = course,
                                     .instructor = instructor,
                                     .started = 20240101,
                                     .signedOff = day,
                                     .closed = true});
        rows.participant(run, -1, student, true);
    }
    // Opens the window through the application's entry, then finds it in the workspace by object
    // name.
    QWidget* open() {
        TestWorld::entries().entry(QStringLiteral("coursescompleted"))->opener(world.workspace());
        return window(world.workspace(), "frmCoursesCompleted");
    }
    void click(QWidget* w, const char* name) {
        QTest::mouseClick(control<QPushButton>(w, name), Qt::LeftButton);
    }

    TestWorld world;
    qint64 course = -1;
    qint64 ivo = -1;
    qint64 ana = -1;
};

// The instructor list starts with "All Instructors" carrying -1 as its data, followed by staff in
// last-name order with their ids as data. The group-by list offers the three orders. Close removes
// the window from the workspace.
TEST_F(CoursesCompletedWindow, ItsControlsAndHowItOpens) {
    const auto* entry = TestWorld::entries().entry(QStringLiteral("coursescompleted"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(static_cast<bool>(entry->opener));
    QWidget* w = open();
    // The window title keeps its leading space.
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Courses Completed"));
    const struct {
        const char* name;
        QString caption;
    } buttons[] = {{"cmdPrint", QStringLiteral("Print Report")},
                   {"btnExport", QStringLiteral("Export Report to Excel")},
                   {"btnClose", QStringLiteral("Close")}};
    for (const auto& b : buttons) {
        EXPECT_EQ(control<QPushButton>(w, b.name)->text(), b.caption) << b.name;
    }
    auto* instructor = control<QComboBox>(w, "Instructor");
    ASSERT_EQ(instructor->count(), 3);
    EXPECT_EQ(instructor->currentText(), QStringLiteral("All Instructors"));
    EXPECT_EQ(instructor->itemData(0).toLongLong(), -1);
    EXPECT_EQ(instructor->itemText(1), QStringLiteral("Öztürk, Ana"));
    EXPECT_EQ(instructor->itemData(1).toLongLong(), ana);
    EXPECT_EQ(instructor->itemText(2), QStringLiteral("Tran, Ivo"));
    auto* groupBy = control<QComboBox>(w, "cmbGroupBy");
    ASSERT_EQ(groupBy->count(), 3);
    EXPECT_EQ(groupBy->currentText(), QStringLiteral("Date"));
    EXPECT_EQ(groupBy->itemText(1), QStringLiteral("Instructor"));
    EXPECT_EQ(groupBy->itemText(2), QStringLiteral("Course"));
    // A month back from today, which the clock says is 1 March of a leap year.
    EXPECT_EQ(control<QDateEdit>(w, "calendar1")->date(), QDate(2024, 2, 1));
    EXPECT_EQ(control<QDateEdit>(w, "calendar2")->date(), QDate(2024, 3, 1));
    EXPECT_EQ(control<QDateEdit>(w, "calendar1")->displayFormat(), QStringLiteral("dd MMM yyyy"));
    click(w, "btnClose");
    EXPECT_EQ(world.workspace().find(QStringLiteral("frmCoursesCompleted")), nullptr);
}

// With no lines in range, export shows one message and never asks for a file.
TEST_F(CoursesCompletedWindow, AnEmptyRangeExportsNothing) {
    QWidget* w = open();
    click(w, "btnExport");
    EXPECT_EQ(world.messages.texts(),
              QStringList{QStringLiteral(
                  "There are no courses completed for the dates set and instructor(s) selected")});
    EXPECT_EQ(world.files.asked(), 0);
}

// Only lines in the default range are exported. A cancelled file dialogue writes and shows
// nothing. A chosen path without an extension is saved with .xlsx appended.
TEST_F(CoursesCompletedWindow, TheExportIsSavedAndAnnouncedButNotOpened) {
    completed(20240201, QStringLiteral("Ben"), ivo);
    completed(20240301, QStringLiteral("Cy"), ana);
    completed(20240302, QStringLiteral("Not this one"), ana);
    QWidget* w = open();

    // Cancelled: nothing is written.
    world.files.cancel();
    click(w, "btnExport");
    // The filter is a description and a pattern joined by "|".
    EXPECT_EQ(world.files.filters(), QStringList{QStringLiteral("Excel Files (*.xlsx)|*.xlsx")});
    EXPECT_TRUE(world.messages.texts().isEmpty());

    world.files.choose(world.path(QStringLiteral("Öztürk's report")));
    click(w, "btnExport");
    const QString saved = world.path(QStringLiteral("Öztürk's report.xlsx"));
    EXPECT_EQ(world.messages.texts(), QStringList{QStringLiteral("Excel report saved successfully")});
    // The export ends with its message; no other program is started.
    EXPECT_TRUE(world.desktop.urls.isEmpty());
    // An .xlsx file is a zip, and its shared-strings part holds the text cells. Searching for
    // ">Ben<" matches a whole string element rather than part of another.
    const QString strings = QString::fromUtf8(zipEntries(saved).value(QStringLiteral("xl/sharedStrings.xml")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Courses From: 01/02/2024 To: 01/03/2024")));
    EXPECT_TRUE(strings.contains(QStringLiteral(">Ben<")));
    EXPECT_TRUE(strings.contains(QStringLiteral(">Cy<")));
    // That run was signed off the day after the default range ends.
    EXPECT_FALSE(strings.contains(QStringLiteral("Not this one")));
}

// A failed save shows one message: a fixed prompt, a blank line, then the reason. Nothing is
// opened, and a file already in the folder keeps its contents.
TEST_F(CoursesCompletedWindow, AFailedSaveKeepsTheOldFile) {
    completed(20240201, QStringLiteral("Ben"), ivo);
    QWidget* w = open();
    const QString old = world.writeFile(QStringLiteral("report.xlsx"), "old");
    // A folder of the name cannot be replaced by a file.
    ASSERT_TRUE(QDir(world.folder()).mkdir(QStringLiteral("folder.xlsx")));
    world.files.choose(world.path(QStringLiteral("folder.xlsx")));
    click(w, "btnExport");
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Error saving, please make sure you do not have the file open!\n\n"
                             "%1 is a folder, not a file.")
                  .arg(world.path(QStringLiteral("folder.xlsx"))));
    EXPECT_TRUE(world.desktop.urls.isEmpty());
    QFile kept(old);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

// reportLines() reads the store with the current control values on each call, so changing a combo
// box or date edit changes the next result without a button press.
TEST_F(CoursesCompletedWindow, TheChoicesMakeTheReport) {
    completed(20240131, QStringLiteral("day before"), ivo);
    completed(20240201, QStringLiteral("first day"), ivo);
    // The default range runs from 20240201 to 20240301 inclusive, so the run signed off on
    // 20240131 is left out.
    completed(20240215, QStringLiteral("Ana's student"), ana);
    completed(20240301, QStringLiteral("last day"), ivo);
    auto* w = qobject_cast<frmCoursesCompleted*>(open());
    ASSERT_NE(w, nullptr);
    const auto students = [&] {
        QStringList names;
        const auto lines = w->reportLines();
        for (const CompletedCourseLine& l : lines.value()) {
            names << l.studentName;
        }
        return names;
    };
    EXPECT_EQ(students(), (QStringList{QStringLiteral("first day"), QStringLiteral("Ana's student"),
                                       QStringLiteral("last day")}));
    // Index 1 is the first named instructor in last-name order.
    control<QComboBox>(w, "Instructor")->setCurrentIndex(1);
    EXPECT_EQ(students(), QStringList{QStringLiteral("Ana's student")});
    control<QComboBox>(w, "Instructor")->setCurrentIndex(0);
    // Grouping by instructor puts the umlauted last name's line first, then the other instructor's
    // lines in date order.
    control<QComboBox>(w, "cmbGroupBy")->setCurrentIndex(1);
    EXPECT_EQ(students(), (QStringList{QStringLiteral("Ana's student"), QStringLiteral("first day"),
                                       QStringLiteral("last day")}));
    // "Display From" after "Display To": an empty report.
    control<QDateEdit>(w, "calendar1")->setDate(QDate(2024, 3, 2));
    EXPECT_EQ(students(), QStringList());
    // The title shows the date edits as they are, even with the start after the end.
    EXPECT_EQ(w->title(), QStringLiteral("Courses From: 02/03/2024 To: 01/03/2024"));
}

// Fifty lines give 53 grid rows: the heading row, an empty row, 50 data rows and a trailing empty
// row. Data rows are 400 high and alternate two fills.
TEST_F(CoursesCompletedWindow, ThePrintedGridAndItsEngineSettings) {
    std::vector<CompletedCourseLine> lines;
    for (int i = 0; i < 50; ++i) {
        // i % 28 spreads sign-off keys from 20240201 to 20240228, so every key is a real February
        // day.
        lines.push_back({20240201 + i % 28, QStringLiteral("Ivo"), QStringLiteral("Tran"),
                         QStringLiteral("Open Water"), QStringLiteral("Reef"),
                         QStringLiteral("Student %1").arg(i)});
    }
    frmPrintCoursesCompleted printing(world.workspace());
    printing.fillGrid(lines);
    const ReportGrid& grid = printing.grid();
    ASSERT_EQ(grid.rows(), 53);
    EXPECT_EQ(grid.cols(), 5);
    EXPECT_EQ(grid.fixedRows(), 1);
    EXPECT_EQ(grid.fixedCols(), 0);
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("Date Signed Off"));
    EXPECT_EQ(grid.text(0, 4), QStringLiteral("Student"));
    EXPECT_EQ(grid.cellAlignment(0, 2), ReportGrid::Alignment::CenterCenter);
    EXPECT_EQ(grid.text(1, 0), QString());  // one empty row under the headings
    EXPECT_EQ(grid.text(2, 0), QStringLiteral("01/02/2024"));
    EXPECT_EQ(grid.text(2, 3), QStringLiteral("Ivo Tran"));
    EXPECT_EQ(grid.text(51, 4), QStringLiteral("Student 49"));
    EXPECT_EQ(grid.text(52, 4), QString());  // and one after the last
    for (int row = 2; row < 52; ++row) {
        // Row 2 is the first data row, so even offsets from it take the first fill.
        const QColor expected = (row - 2) % 2 == 0 ? QColor(255, 255, 210) : QColor(210, 255, 210);
        for (int col = 0; col < 5; ++col) {
            EXPECT_EQ(grid.cellBackColour(row, col), expected) << row << "," << col;
        }
        EXPECT_EQ(grid.rowHeight(row), 400);
    }
    // The widest text of a column, in bold, and 100 twips more.
    QFont bold = printing.font();
    bold.setBold(true);
    // Twips per pixel are 1440 twips to the inch divided by the form's horizontal DPI; at 96 DPI
    // that is 15.
    const double twips = 1440.0 / printing.logicalDpiX();
    EXPECT_NEAR(grid.colWidth(0),
                QFontMetricsF(bold).horizontalAdvance(QStringLiteral("Date Signed Off")) * twips + 100,
                0.01);
    EXPECT_NEAR(grid.colWidth(4),
                QFontMetricsF(bold).horizontalAdvance(QStringLiteral("Student 49")) * twips + 100,
                0.01);

    // Printed on a recording printer: the title, the body in its row colours.
    RecordingCanvas canvas;
    // printout returns a callable that draws on the canvas it is given. The recorded text and
    // solid boxes show the title, both ends of the body and both row fills.
    frmPrintCoursesCompleted::printout(grid, QStringLiteral("Courses From: 01/02/2024 To: 01/03/2024"),
                                       world.messages)(canvas, {});
    QStringList texts;
    std::vector<QColor> fills;
    for (const auto& call : canvas.calls) {
        if (call.kind == RecordingCanvas::Kind::Text) {
            texts << call.text;
        }
        if (call.kind == RecordingCanvas::Kind::Box && call.fillStyle == FillStyle::Solid) {
            fills.push_back(call.fillColour);
        }
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("Courses From: 01/02/2024 To: 01/03/2024")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Student 0")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Student 49")));
    EXPECT_NE(std::find(fills.begin(), fills.end(), QColor(255, 255, 210)), fills.end());
    EXPECT_NE(std::find(fills.begin(), fills.end(), QColor(210, 255, 210)), fills.end());

    // The engine is set as the report sets it; a preview names no printer.
    RecordingCanvas other;
    GridPrintEngine engine(other);
    ReportGrid copy = grid;
    // setUpEngine is given a copy of the grid. With no printer chosen the engine gets no printer
    // name; a name with a copy count sets both.
    frmPrintCoursesCompleted::setUpEngine(engine, &copy, QStringLiteral("T"), {});
    EXPECT_EQ(engine.TitleFontSize(), 2);
    EXPECT_EQ(engine.TitlePages(), 648);
    EXPECT_EQ(engine.SetEffects(), 50);
    EXPECT_FALSE(engine.AllowDialogue());
    EXPECT_FALSE(engine.SetPrinter().isValid());
    EXPECT_TRUE(engine.ShowProgress());
    EXPECT_FALSE(engine.ShowRosterHead());
    frmPrintCoursesCompleted::setUpEngine(engine, &copy, QStringLiteral("T"),
                                          {QStringLiteral("Office Laser"), 3});
    EXPECT_EQ(engine.SetPrinter().toString(), QStringLiteral("Office Laser"));
    EXPECT_EQ(engine.PrintCopies(), 3);
}

// With no lines, the grid keeps the heading row and one empty row.
TEST_F(CoursesCompletedWindow, AnEmptyReportPrintsTheHeadingsOnly) {
    frmPrintCoursesCompleted printing(world.workspace());
    printing.fillGrid({});
    EXPECT_EQ(printing.grid().rows(), 2);
    EXPECT_EQ(printing.grid().text(0, 1), QStringLiteral("Course"));
    EXPECT_EQ(printing.grid().text(1, 1), QString());
}

// Print asks for a printer first, and cancelling prints nothing and shows no message. Choosing PDF
// output writes the report there, checked only by the file being over 1000 bytes.
TEST_F(CoursesCompletedWindow, PrintingAsksForThePrinterFirst) {
    completed(20240201, QStringLiteral("Ben"), ivo);
    QWidget* w = open();
    world.printers.cancel();
    click(w, "cmdPrint");
    EXPECT_EQ(world.printers.asked(), 1);
    EXPECT_TRUE(world.messages.texts().isEmpty());

    const QString pdf = world.path(QStringLiteral("report.pdf"));
    world.printers.printToPdf(pdf);
    click(w, "cmdPrint");
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_GT(printed.size(), 1000);
}

}  // namespace
