/*
 * Tests PainterCanvas, which draws in twips on either a QImage or a QPrinter. The tests cover its
 * page metrics, text measurement, placement of boxes, lines and text, failures when drawing out of
 * order, and PDF output. Image tests draw on a white image at a chosen resolution and read the
 * pixels back, with inkedRows finding the vertical extent of what was drawn. PDF tests write into
 * a temporary folder and count the pages with pdfPageCount, or check that a file is gone.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include "PrintTestGrids.h"
#include "printing/GridPrintEngine.h"
#include "printing/PainterCanvas.h"

namespace {

// An image at `dpi` dots per inch, white.
QImage sheetImage(int width, int height, int dpi) {
    QImage image(width, height, QImage::Format_RGB32);
    // Qt stores resolution per metre; 144 dpi becomes qRound(144 / 0.0254) = 5669.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

bool isWhite(const QImage& image, int x, int y) {
    return image.pixel(x, y) == qRgb(255, 255, 255);
}

// Rows of the image that have a non-white pixel.
std::pair<int, int> inkedRows(const QImage& image) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only the row matters, so the scan leaves a row at its first inked pixel.
            if (!isWhite(image, x, y)) {
                if (first < 0) {
                    first = y;
                }
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

int pdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray bytes = file.readAll();
    int pages = 0;
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0;
         at = bytes.indexOf("/Type /Page", at + 1)) {
        // The pattern "/Type /Page" is 11 characters long, so the character after it tells a page
        // apart from "/Type /Pages", the page tree, which is not counted. The match depends on a
        // single space, as written in this PDF output.
        if (bytes.mid(at + 11, 1) != "s") {
            ++pages;
        }
    }
    return pages;
}

TEST(PainterCanvas, ImageMetricsComeFromTheImage) {
    QImage image = sheetImage(1440, 720, 144);
    PainterCanvas canvas(image);
    const PageMetrics m = canvas.metrics();
    // 1440 pixels at 144 dpi is 10 inches, which at 1440 twips an inch is 14400 twips.
    EXPECT_NEAR(m.printableWidth, 14400, 1);
    EXPECT_NEAR(m.printableHeight, 7200, 1);
    EXPECT_NEAR(m.paperWidth, 14400, 1);
    EXPECT_EQ(m.offsetLeft, 0);
    EXPECT_EQ(m.offsetRight(), 0);
    // At 144 dpi, each pixel is 1440 / 144 = 10 twips.
    EXPECT_NEAR(canvas.twipsPerPixelX(), 10, 1e-9);
    // An image canvas reports no fault when prepared and lists no installed printers.
    EXPECT_FALSE(canvas.prepare().has_value());
    EXPECT_TRUE(canvas.installedPrinters().isEmpty());
}

TEST(PainterCanvas, TextMeasuresTheSameTwipsAtEveryResolution) {
    // A 10-point font is about 1.15 em high, 230 twips, whatever the device's pixels.
    QImage low = sheetImage(100, 100, 72);
    QImage high = sheetImage(100, 100, 600);
    PainterCanvas lowCanvas(low);
    PainterCanvas highCanvas(high);
    for (PainterCanvas* canvas : {&lowCanvas, &highCanvas}) {
        canvas->setFontName(QStringLiteral("Arial"));
        canvas->setFontSize(10);
    }
    const double height = highCanvas.textHeight(QStringLiteral("X"));
    EXPECT_GT(height, 200);
    EXPECT_LT(height, 260);
    // The looser tolerance at 72 dpi allows for the coarser rounding of pixel-based font metrics.
    EXPECT_NEAR(lowCanvas.textHeight(QStringLiteral("X")), height, 20);
    const double width = highCanvas.textWidth(QStringLiteral("Roster of the day"));
    EXPECT_NEAR(lowCanvas.textWidth(QStringLiteral("Roster of the day")), width, width * 0.06);
    // Twice the size is twice as wide; several lines are as high as all of them.
    highCanvas.setFontSize(20);
    EXPECT_NEAR(highCanvas.textWidth(QStringLiteral("Roster of the day")), 2 * width, width * 0.05);
    // Both "\r\n" and "\n" end a line, so three lines measure three times one line. Width is that
    // of the widest line, so "AB\r\nA" is as wide as "AB".
    EXPECT_NEAR(highCanvas.textHeight(QStringLiteral("A\r\nB\nC")),
                3 * highCanvas.textHeight(QStringLiteral("A")), 1e-6);
    EXPECT_DOUBLE_EQ(highCanvas.textWidth(QStringLiteral("AB\r\nA")),
                     highCanvas.textWidth(QStringLiteral("AB")));
}

TEST(PainterCanvas, BoxesAndLinesLandWhereTheTwipsSay) {
    QImage image = sheetImage(600, 600, 144);  // 10 twips to the pixel
    PainterCanvas canvas(image);
    canvas.beginDocument();
    canvas.setFillColour(Qt::red);
    canvas.setFillStyle(FillStyle::Solid);
    // At 10 twips a pixel, this box covers pixels 100 to 200 across and 100 to 150 down. That puts
    // (150, 125) in the red fill, (100, 100) on the black outline, and x 95, x 205 and y 155
    // outside it.
    canvas.drawBox(1000, 1000, 2000, 1500, Qt::black);
    canvas.setLineStyle(LineStyle::Invisible);
    canvas.setFillColour(Qt::blue);
    // With LineStyle::Invisible the blue box at pixels 300 to 400 gets no outline, so its corner
    // pixel is blue.
    canvas.drawBox(3000, 3000, 4000, 4000, Qt::black);
    canvas.setLineStyle(LineStyle::Solid);
    canvas.drawLine(0, 5000, 6000, 5000, Qt::green);
    canvas.endDocument();

    EXPECT_EQ(image.pixel(150, 125), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(100, 100), qRgb(0, 0, 0));  // outline
    EXPECT_TRUE(isWhite(image, 95, 125));
    EXPECT_TRUE(isWhite(image, 205, 125));
    EXPECT_TRUE(isWhite(image, 150, 155));
    EXPECT_EQ(image.pixel(300, 300), qRgb(0, 0, 255));  // no outline drawn
    // The mask compares only the RGB bits, ignoring the alpha byte that pixel() returns.
    EXPECT_EQ(image.pixel(300, 500) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
}

TEST(PainterCanvas, TextIsPlacedByTheTopOfItsLine) {
    QImage image = sheetImage(600, 400, 144);
    PainterCanvas canvas(image);
    canvas.setFontName(QStringLiteral("Arial"));
    canvas.setFontSize(20);
    canvas.beginDocument();
    canvas.setTransparentText(true);
    // At 10 twips a pixel, a y of 1000 twips is pixel row 100. The ink has to start there or below
    // and stay within one line height, with its first row in the top half.
    canvas.printText(1000, 1000, QStringLiteral("HHH"));
    canvas.endDocument();

    const auto [first, last] = inkedRows(image);
    // Dividing by 10 converts the line height from twips to pixels at 144 dpi.
    const double lineHeight = canvas.textHeight(QStringLiteral("HHH")) / 10;
    EXPECT_GE(first, 100);
    EXPECT_LE(last, 100 + lineHeight);
    EXPECT_LT(first, 100 + lineHeight / 2);
}

TEST(PainterCanvas, DrawingBeforeTheDocumentStartsIsAFailure) {
    QImage image = sheetImage(100, 100, 72);
    PainterCanvas canvas(image);
    // printText before beginDocument has to throw PrintCanvasError rather than draw.
    EXPECT_THROW(canvas.printText(0, 0, QStringLiteral("x")), PrintCanvasError);
}

TEST(PainterCanvas, PdfPrinterMetricsComeFromItsPageLayout) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("sheet.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 20, 15, 25), QPageLayout::Millimeter);
    PainterCanvas canvas(printer);

    const PageMetrics m = canvas.metrics();
    // A millimetre is 1440 / 25.4, about 56.69 twips, and 3 twips of tolerance is about 0.05 mm.
    const double mm = 1440 / 25.4;
    EXPECT_NEAR(m.paperWidth, 210 * mm, 3);
    EXPECT_NEAR(m.paperHeight, 297 * mm, 3);
    EXPECT_NEAR(m.offsetLeft, 10 * mm, 3);
    EXPECT_NEAR(m.offsetTop, 20 * mm, 3);
    EXPECT_NEAR(m.offsetRight(), 15 * mm, 3);
    EXPECT_NEAR(m.offsetBottom(), 25 * mm, 3);
    // The printable width is the paper less both side margins: 210 - 10 - 15 = 185 mm.
    EXPECT_NEAR(m.printableWidth, (210 - 25) * mm, 3);
    // The expected value, 210 mm of twips divided by 56.7, is about 209.97.
    EXPECT_NEAR(m.paperWidthMm(), 210 * mm / 56.7, 0.1);
    EXPECT_FALSE(canvas.prepare().has_value());
}

TEST(PainterCanvas, PdfIntoAFolderThatCannotBeWrittenIsAPrinterFault) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("/no/such/folder/sheet.pdf"));
    PainterCanvas canvas(printer);
    // A PDF path in a folder that does not exist is only found out by prepare. It returns fault
    // code 482, the code P001Test shows in its printer-problems box.
    const auto fault = canvas.prepare();
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->code, 482);
}

TEST(PainterCanvas, EnginePrintsEveryPageIntoThePdf) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    PainterCanvas canvas(printer);
    GridPrintEngine engine(canvas);
    // 120 rows need more than one sheet, so the page count checks multi-page output; after a
    // finished run, PrintProgress equals the number of pages.
    ReportGrid grid = textGrid(120, 4);
    engine.GridToPrint(&grid);
    engine.ReportTitle(QStringLiteral("Report"));
    engine.TitleFontSize(2);
    engine.TitlePages(648);
    engine.SetEffects(99);

    engine.PrintGridAPI();

    EXPECT_TRUE(engine.PrintComplete());
    EXPECT_GT(engine.PrintProgress(), 1);
    EXPECT_EQ(pdfPageCount(path), engine.PrintProgress());
}

TEST(PainterCanvas, AbandonedPdfIsRemoved) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abandoned.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    PainterCanvas canvas(printer);
    canvas.beginDocument();
    canvas.printText(0, 0, QStringLiteral("half a report"));
    // Abandoning a document after drawing on it must leave no PDF file behind.
    canvas.abandonDocument();
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
