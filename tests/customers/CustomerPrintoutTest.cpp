/*
 * Tests the customer details printout and the paths that feed it. CustomerPrintout::print draws a
 * CustomerSheet onto a RecordingCanvas, which keeps every text, line, image and end-of-document
 * call with its position, font and page, so the tests check where each piece lands in twips. The
 * printout shows a heading, labelled details, an optional photo and an optional courses table
 * between rules, and it flows onto further pages when needed. The window tests open the customer
 * record through the workspace and press its print button, with the TestWorld's printers and
 * messages set to answer beforehand. The last test checks the store query that chooses which
 * courses reach the printout.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "support/RecordingCanvas.h"
#include "customers/CustomerPrintout.h"
#include "customers/CustomerStore.h"
#include "shell/HandOffs.h"
#include "support/Controls.h"
#include "support/SchoolRows.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "support/TestWorld.h"

namespace {

using Kind = RecordingCanvas::Kind;

// Most tests use this sheet. It has no photo and no courses, and its four-line address mixes a
// CRLF with plain LFs, so both line endings are exercised.
CustomerSheet ana() {
    CustomerSheet s;
    s.firstName = QStringLiteral("Ana");
    s.lastName = QStringLiteral("Kim");
    s.dateOfBirth = QStringLiteral("31/01/1980");
    s.address = QStringLiteral("1 Harbour Road\r\nFlat 2\nValletta\nVLT 1000");
    s.country = QStringLiteral("Malta");
    s.telephone = QStringLiteral("+00 555 0101");
    s.email = QStringLiteral("ana@example.com");
    s.medical = QStringLiteral("Yes");
    s.insurance = QStringLiteral("No");
    s.comments = QStringLiteral("Prefers morning dives");
    return s;
}

// The recording canvas measures 10 twips per character and 20 twips of line height per point,
// so column 30 of the 10-point details starts at 2900 and a details line is 200 twips high.
TEST(CustomerPrintout, HeadingAndDetailsStandWhereTheyBelong) {
    RecordingCanvas canvas;
    CustomerPrintout::print(canvas, ana());
    // The sheet size is the canvas default, because setSheet is not called here.
    const double width = canvas.metrics().printableWidth;

    const auto* heading = canvas.findText(QStringLiteral("Customer Diving Record for:"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->y1, 500);
    EXPECT_TRUE(heading->bold);
    EXPECT_EQ(heading->fontSize, 18);
    EXPECT_EQ(heading->fontName, QStringLiteral("Arial"));
    // The heading is centred on the page. Its 27 characters at 18 points measure 27 * 180 = 4860
    // twips, so it starts at half of the remaining printable width.
    EXPECT_DOUBLE_EQ(heading->x1, (width - 27 * 180) / 2);
    const auto* name = canvas.findText(QStringLiteral("Ana Kim"));
    ASSERT_NE(name, nullptr);
    // The name has a line of its own under the heading, separate from the "Name:" detail further
    // down.
    EXPECT_EQ(name->y1, 860);

    // Lines are 400 twips apart, except between Address and Country: the address's three further
    // lines push Country to 4420 instead of 3820. The first address value keeps a trailing space
    // where its carriage return was.
    const struct {
        const char* label;
        const char* value;
        double y;
    } lines[] = {
        {"Name:", "Ana Kim", 2620},
        {"Date of Birth:", "31/01/1980", 3020},
        {"Address:", "1 Harbour Road ", 3420},
        {"Country:", "Malta", 4420},
        {"Telephone:", "+00 555 0101", 4820},
        {"Email:", "ana@example.com", 5220},
        {"Medical:", "Yes", 5620},
        {"Insurance:", "No", 6020},
        {"Comments:", "Prefers morning dives", 6420},
    };
    for (const auto& l : lines) {
        const auto* label = canvas.findText(QLatin1String(l.label));
        ASSERT_NE(label, nullptr) << l.label;
        EXPECT_EQ(label->x1, 500) << l.label;
        EXPECT_EQ(label->y1, l.y) << l.label;
        EXPECT_FALSE(label->bold);
        EXPECT_EQ(label->fontSize, 10);
        // A value is found only if its text, its x of 2900 (column 30) and its y all match the
        // same recorded call.
        const auto texts = canvas.all(Kind::Text);
        const bool found = std::any_of(texts.begin(), texts.end(), [&](const auto& c) {
            return c.text == QLatin1String(l.value) && c.x1 == 2900 && c.y1 == l.y;
        });
        EXPECT_TRUE(found) << l.value;
    }
    // This sheet has no photo and no courses, so no image and no rules are drawn, and the document
    // is ended exactly once.
    EXPECT_EQ(canvas.count(Kind::Image), 0);
    EXPECT_EQ(canvas.count(Kind::Line), 0);
    EXPECT_EQ(canvas.count(Kind::EndDocument), 1);
}

// Only the first address line sits beside the "Address:" label. Each later line is printed in the
// value column under it, with a single-space label at x 500.
TEST(CustomerPrintout, AFourLineAddressPrintsThreeLinesWithoutALabel) {
    RecordingCanvas canvas;
    CustomerPrintout::print(canvas, ana());
    QStringList under;
    for (const auto& c : canvas.all(Kind::Text)) {
        // The window between the first address line (3420) and Country (4420) holds just the
        // continuation lines.
        if (c.x1 == 2900 && c.y1 > 3420 && c.y1 < 4420) {
            under << c.text;
        }
    }
    EXPECT_EQ(under, (QStringList{QStringLiteral("Flat 2"), QStringLiteral("Valletta"),
                                  QStringLiteral("VLT 1000")}));
    int blankLabels = 0;
    for (const auto& c : canvas.all(Kind::Text)) {
        // Each continuation line has one blank label, so a three-line tail gives exactly 3.
        blankLabels += c.text == QStringLiteral(" ") && c.x1 == 500 ? 1 : 0;
    }
    EXPECT_EQ(blankLabels, 3);
}

// With withCourses set, a bold "Courses Completed" title is followed by a table. Each row shows
// the course as "name (agency)", the instructor as "name (number)" at x 4900, and the sign-off
// date. The date is stored as a yyyymmdd number and printed as dd/mm/yyyy.
TEST(CustomerPrintout, CoursesAreListedBetweenRulesWithTheInstructorsNumbers) {
    CustomerSheet sheet = ana();
    sheet.withCourses = true;
    sheet.courses = {{QStringLiteral("Rescue"), QStringLiteral("OSA"), QStringLiteral("Lee Park"),
                      QStringLiteral("I-204"), 20250610}};
    RecordingCanvas canvas;
    CustomerPrintout::print(canvas, sheet);
    const auto* title = canvas.findText(QStringLiteral("Courses Completed"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->bold);
    EXPECT_NE(canvas.findText(QStringLiteral("Rescue (OSA)")), nullptr);
    const auto* instructor = canvas.findText(QStringLiteral("Lee Park (I-204)"));
    ASSERT_NE(instructor, nullptr);
    EXPECT_EQ(instructor->x1, 4900);
    const auto* date = canvas.findText(QStringLiteral("10/06/2025"));
    ASSERT_NE(date, nullptr);
    // Column 100 would put "Date Signed Off" past the rules: the column ends at them instead.
    const auto* dateHeading = canvas.findText(QStringLiteral("Date Signed Off"));
    ASSERT_NE(dateHeading, nullptr);
    // "Date Signed Off" is 15 characters at 10 points, which measures 1500 twips. It therefore
    // starts at 10500 - 1500 = 9000 so that it ends exactly at the right end of the rules.
    EXPECT_EQ(dateHeading->x1, 10500 - 15 * 100);
    EXPECT_EQ(date->x1, dateHeading->x1);
    const auto rules = canvas.all(Kind::Line);
    // There are three rules, each spanning 500 to 10500: one above the column headings, one
    // between the headings and the rows, and one after the rows.
    ASSERT_EQ(rules.size(), 3u);
    for (const auto& r : rules) {
        EXPECT_EQ(r.x1, 500);
        EXPECT_EQ(r.x2, 10500);
    }
    EXPECT_LT(rules[0].y1, canvas.printed(QStringLiteral("Course Name")).y1);
    EXPECT_LT(canvas.printed(QStringLiteral("Course Name")).y1, rules[1].y1);
    EXPECT_LT(rules[1].y1, date->y1);
    EXPECT_LT(date->y1, rules[2].y1);

    // The courses list is still filled in here. The flag alone suppresses the whole section.
    sheet.withCourses = false;
    RecordingCanvas without;
    CustomerPrintout::print(without, sheet);
    EXPECT_EQ(without.findText(QStringLiteral("Courses Completed")), nullptr);
}

// Where a recorded text ends, by the recording canvas's rule of 10 twips per character and point.
double rightOf(const RecordingCanvas::Call& c) {
    // For example, "Ana Kim" at 10 points starting at 500 ends at 500 + 7 * 100 = 1200.
    return c.x1 + c.text.size() * 10.0 * c.fontSize;
}

// Paper sizes are given in twips. For each sheet, an oversized name, email, comment and course
// must spread over at least two pages, and every text must stay inside the printable area and
// above a 500-twip bottom margin.
TEST(CustomerPrintout, ALongRecordFlowsOntoMorePagesAndStaysInsideThePaper) {
    const struct {
        const char* sheet;
        double width;
        double height;
    } sheets[] = {{"A4", 11906, 16838}, {"Letter", 12240, 15840}};
    for (const auto& paper : sheets) {
        CustomerSheet sheet = ana();
        sheet.firstName = QStringLiteral("Maximiliana-Theodora Alexandrina Konstantinopoulou");
        sheet.email = QStringLiteral("an.exceptionally.long.address.for.a.diver@example.com");
        QStringList comments;
        for (int i = 1; i <= 80; ++i) {
            comments << QStringLiteral("Line %1 of a long comment, with words enough to need more "
                                       "than one printed line on any paper at all")
                            .arg(i);
        }
        // The 80 comment lines are joined with CRLF, and each is long enough to wrap on either
        // paper.
        sheet.comments = comments.join(QStringLiteral("\r\n"));
        // The photo stands at (8000, 2400) and is 2610 high at this aspect (see the photo test),
        // so the details beside it must wrap short of x 8000.
        sheet.photo = QImage(QSize(300, 400), QImage::Format_RGB32);
        sheet.withCourses = true;
        sheet.courses = {{QStringLiteral("A course name long enough to reach the next column"),
                          QStringLiteral("OSA"),
                          QStringLiteral("An instructor with a very long name indeed"),
                          QStringLiteral("I-204-XYZ-0001"), 20250610}};
        RecordingCanvas canvas;
        canvas.setSheet(paper.width, paper.height, 360);
        CustomerPrintout::print(canvas, sheet);
        EXPECT_GE(canvas.pages(), 2) << paper.sheet;
        const double bottom = canvas.sheet.printableHeight - 500;
        for (const auto& c : canvas.all(Kind::Text)) {
            // The bottom of a text is its y plus 20 twips per point of line height. The 1-twip
            // allowance covers rounding.
            EXPECT_LE(c.y1 + 20.0 * c.fontSize, bottom + 1) << paper.sheet << c.text.toStdString();
            EXPECT_GE(c.x1, 0) << paper.sheet << c.text.toStdString();
            EXPECT_LE(rightOf(c), canvas.sheet.printableWidth)
                << paper.sheet << c.text.toStdString();
            if (c.fontSize == 10) {
                // The details and courses stay inside the rules.
                EXPECT_LE(rightOf(c), 10500) << paper.sheet << c.text.toStdString();
            }
        }
        // Beside the photograph, details stop short of it.
        for (const auto& c : canvas.all(Kind::Text, 1)) {
            // This selects page-1 texts whose 200-twip line overlaps the photo's band from 2400 to
            // 5010 and that start left of the photo.
            if (c.y1 < 2400 + 2610 && c.y1 + 200 > 2400 && c.x1 < 8000) {
                EXPECT_LE(rightOf(c), 8000) << paper.sheet << c.text.toStdString();
            }
        }
        EXPECT_NE(canvas.findText(QStringLiteral("10/06/2025")), nullptr) << paper.sheet;
    }
}

// The heading must be kept together with the first course row. A range of comment lengths moves
// the heading through the foot of page one, so that some case would split them if the printout did
// not move the heading onto the next page.
TEST(CustomerPrintout, TheCoursesHeadingNeverStandsAloneAtTheBottomOfAPage) {
    // Enough comment lines that the heading would fall on the last lines of the first page.
    for (int lines = 40; lines <= 60; ++lines) {
        CustomerSheet sheet = ana();
        QStringList comments;
        for (int i = 0; i < lines; ++i) {
            comments << QStringLiteral("c");
        }
        sheet.comments = comments.join(QLatin1Char('\n'));
        sheet.withCourses = true;
        sheet.courses = {{QStringLiteral("Rescue"), QStringLiteral("OSA"),
                          QStringLiteral("Lee Park"), QStringLiteral("I-204"), 20250610}};
        RecordingCanvas canvas;
        CustomerPrintout::print(canvas, sheet);
        const auto* heading = canvas.findText(QStringLiteral("Courses Completed"));
        const auto* course = canvas.findText(QStringLiteral("Rescue (OSA)"));
        ASSERT_NE(heading, nullptr) << lines;
        ASSERT_NE(course, nullptr) << lines;
        EXPECT_EQ(heading->page, course->page) << lines;
    }
}

// An empty courses list with the flag set still prints the title, the column headings and all
// three rules.
TEST(CustomerPrintout, TheCoursesSectionPrintsWhenWantedEvenIfNoCourseHasANumber) {
    CustomerSheet sheet = ana();
    sheet.withCourses = true;  // asked, answered Yes; the join found no instructor numbers
    RecordingCanvas canvas;
    CustomerPrintout::print(canvas, sheet);
    EXPECT_NE(canvas.findText(QStringLiteral("Courses Completed")), nullptr);
    EXPECT_NE(canvas.findText(QStringLiteral("Course Name")), nullptr);
    EXPECT_EQ(canvas.all(Kind::Line).size(), 3u);
}

// The photo is scaled, keeping its aspect, into a box 2178 wide and 2610 high at (8000, 2400). A
// 300x400 image is limited by the height (1957.5 x 2610). A 400x400 image is limited by the width
// (2178 square). An 800x400 image becomes 2178 x 1089.
TEST(CustomerPrintout, ThePhotoIsFittedAtItsPlace) {
    const struct {
        QSize pixels;
        double width;
        double height;
    } cases[] = {
        {QSize(300, 400), 2610.0 * 300 / 400, 2610},
        {QSize(400, 400), 2178, 2178},
        {QSize(800, 400), 2178, 1089},
    };
    for (const auto& c : cases) {
        CustomerSheet sheet = ana();
        sheet.photo = QImage(c.pixels, QImage::Format_RGB32);
        RecordingCanvas canvas;
        CustomerPrintout::print(canvas, sheet);
        const auto images = canvas.all(Kind::Image);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].x1, 8000);
        EXPECT_EQ(images[0].y1, 2400);
        EXPECT_DOUBLE_EQ(images[0].x2 - images[0].x1, c.width);
        EXPECT_DOUBLE_EQ(images[0].y2 - images[0].y1, c.height);
    }
}

// Text is split only at LF. Each CR becomes a space, including a trailing one ("c\r" gives "c ").
// An empty text yields one empty line, not an empty list.
TEST(CustomerPrintout, LinesAreCutAtLineFeeds) {
    EXPECT_EQ(CustomerPrintout::lines(QStringLiteral("a\r\nb\nc\r")),
              (QStringList{QStringLiteral("a "), QStringLiteral("b"), QStringLiteral("c ")}));
    EXPECT_EQ(CustomerPrintout::lines(QString()), QStringList{QString()});
}

// Each test gets a shown work area with one customer already in the database, and a PDF path
// inside the world's folder.
class PrintDetailsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        world.area().show();
        Db db = world.database().open();
        id = SchoolRows(db).customer();
    }
    // This adds a signed-off course run for the fixture's customer. When asked, it also gives the
    // run's instructor the number I-204 at the course's agency, which is read from the only course
    // row.
    void addCompletedCourse(bool instructorHasNumber) {
        Db db = world.database().open();
        SchoolRows rows(db);
        const SchoolRows::Run run = rows.signedOffRun({.customer = id});
        if (instructorHasNumber) {
            rows.staffAgency(run.instructor,
                             db.scalar(QStringLiteral("SELECT agency FROM courses")).toLongLong(),
                             QStringLiteral("I-204"));
        }
    }
    // The customer window is opened through the frmCustomers hand-off, showing the fixture's
    // customer, and the window itself is returned for finding its controls.
    QWidget* open() {
        auto* record = world.workspace().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
        record->showCustomer(id);
        return world.workspace().find(QStringLiteral("frmCustomers"));
    }
    TestWorld world;
    qint64 id = -1;
    QString pdf = world.path(QStringLiteral("details.pdf"));
};

// A customer with no completed courses is printed without any question. The printer dialog is
// asked for once, and the output written is a PDF file.
TEST_F(PrintDetailsWindow, WithoutCoursesThereIsNoQuestionAndThePdfIsWritten) {
    QWidget* record = open();
    auto* print = control<QPushButton>(record, "cmdPrint");
    EXPECT_TRUE(print->isEnabled());
    world.printers.printToPdf(pdf);
    QTest::mouseClick(print, Qt::LeftButton);
    EXPECT_TRUE(world.messages.shown().empty());
    EXPECT_EQ(world.printers.asked(), 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));
}

// Once a course is printable, the Yes/No question comes before the printer dialog. Cancelling that
// dialog leaves no file behind.
TEST_F(PrintDetailsWindow, CoursesAreAskedAboutAndACancelledDialogPrintsNothing) {
    addCompletedCourse(true);
    QWidget* record = open();
    world.messages.answer(Messages::Answer::No);
    world.printers.cancel();
    QTest::mouseClick(control<QPushButton>(record, "cmdPrint"), Qt::LeftButton);
    ASSERT_EQ(world.messages.shown().size(), 1u);
    EXPECT_EQ(world.messages.last()->text,
              QStringLiteral("Do you wish to print the courses completed by the customer?"));
    EXPECT_EQ(world.messages.last()->buttons, Messages::Buttons::YesNo);
    EXPECT_FALSE(QFile::exists(pdf));
}

// A record not yet saved has nothing to print, so the print button is disabled.
TEST_F(PrintDetailsWindow, ANewRecordCannotBePrinted) {
    auto* record = world.workspace().handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
    record->showNewCustomer();
    EXPECT_FALSE(control<QPushButton>(world.workspace().find(QStringLiteral("frmCustomers")),
                                      "cmdPrint")
                     ->isEnabled());
}

// Lee has a number at OSA but none at WDA. Only the OSA course is printed, while completedCourses
// still lists both.
TEST(PrintedCourses, AnInstructorWithoutANumberAtTheAgencyLeavesTheCourseOut) {
    TestWorld world;
    Db db = world.database().open();
    SchoolRows rows(db);
    const qint64 ana = rows.customer();
    const qint64 osa = rows.agency(QStringLiteral("OSA"));
    const qint64 wda = rows.agency(QStringLiteral("WDA"));
    const qint64 lee = rows.staff({.first = QStringLiteral("Lee"), .last = QStringLiteral("Park")});
    rows.staffAgency(lee, osa, QStringLiteral("I-204"));
    rows.signedOffRun({.customer = ana,
                       .course = rows.course(osa, QStringLiteral("Rescue")),
                       .instructor = lee,
                       .signedOff = 20250610});
    rows.signedOffRun({.customer = ana,
                       .course = rows.course(wda, QStringLiteral("Nitrox")),
                       .instructor = lee,
                       .signedOff = 20250701});
    CustomerStore store(db);
    const std::vector<PrintedCourse> courses = store.printedCourses(ana);
    ASSERT_EQ(courses.size(), 1u);
    EXPECT_EQ(courses[0].courseName, QStringLiteral("Rescue"));
    EXPECT_EQ(courses[0].agencyNo, QStringLiteral("I-204"));
    EXPECT_EQ(store.completedCourses(ana).size(), 2u);
}

}  // namespace
