#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "printing/PrintCanvas.h"
#include "printing/PrintoutRunner.h"
#include "support/FullDisk.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/ScriptedPrinterChooser.h"

namespace {

int pdfPages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QString pdf = QString::fromLatin1(file.readAll());
    // The negative lookahead skips "/Type /Pages", and \s* allows any spacing after "/Type".
    return static_cast<int>(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// A preview is found among the visible top-level widgets by its object name, since run does not
// return it.
PrintPreview* shownPreview() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("PrintPreview") && w->isVisible()) {
            return qobject_cast<PrintPreview*>(w);
        }
    }
    return nullptr;
}

class PrintoutRunnerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Closing takes effect through the event loop, so the loop keeps closing until no preview
        // is visible. That stops a preview from leaking into the next test.
        while (PrintPreview* p = shownPreview()) {
            p->close();
            QApplication::processEvents();
        }
    }
    // A printout of three pages, each with its number.
    Printout threePages() {
        // Each run of the printout is counted and its target kept, so the tests can see how often
        // and for which target it drew.
        return [this](PrintCanvas& canvas, const PrintTarget& target) {
            ++drawn;
            targets.push_back(target);
            canvas.beginDocument();
            for (int page = 1; page <= 3; ++page) {
                if (page > 1) {
                    canvas.newPage();
                }
                canvas.printText(500, 500, QStringLiteral("Page %1").arg(page));
            }
            canvas.endDocument();
        };
    }

    QTemporaryDir dir;
    ScriptedPrinterChooser printers;
    ScriptedFileDialogs files;
    ScriptedMessages messages;
    PrintoutRunner runner{printers, files, messages};
    int drawn = 0;
    std::vector<PrintTarget> targets;
};

TEST_F(PrintoutRunnerTest, ACancelledPrintDialogDrawsNothing) {
    printers.cancel();
    // Cancelling returns false before the printout is ever called or any preview is opened.
    EXPECT_FALSE(runner.run(nullptr, QStringLiteral("Not printed."), threePages()));
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(shownPreview(), nullptr);
}

TEST_F(PrintoutRunnerTest, PrintsOnTheChosenPrinterWithItsCopies) {
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    printers.printToPdf(pdf, 2);
    EXPECT_TRUE(runner.run(nullptr, QStringLiteral("Not printed."), threePages()));
    EXPECT_EQ(drawn, 1);
    ASSERT_EQ(targets.size(), 1u);
    // A PDF file is no printer: the printout names none.
    EXPECT_EQ(targets[0].printerName, QString());
    EXPECT_EQ(targets[0].copies, 2);
    EXPECT_EQ(pdfPages(pdf), 3);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PrintoutRunnerTest, APreviewShowsThePagesAndSavesThemAsAPdfFile) {
    printers.preview();
    EXPECT_TRUE(runner.run(nullptr, QStringLiteral("Not printed."), threePages()));
    PrintPreview* preview = shownPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->pageCount(), 3);
    // A preview may draw the printout more than once, so only at least one drawing is required.
    EXPECT_GE(drawn, 1);
    for (const PrintTarget& t : targets) {
        EXPECT_EQ(t.printerName, QString());  // nothing reaches a printer from a preview
    }

    // A cancelled save writes nothing.
    files.cancel();
    QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("cmdSavePdf")), Qt::LeftButton);
    // The listing includes hidden files, so a cancelled save must not leave even a temporary file
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A name without an extension gets ".pdf".
    files.choose(dir.filePath(QStringLiteral("Öztürk's report")));
    QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("cmdSavePdf")), Qt::LeftButton);
    // The filter is given as description and pattern separated by "|".
    EXPECT_EQ(files.filters().last(), QStringLiteral("PDF Files (*.pdf)|*.pdf"));
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("Öztürk's report.pdf"))), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Öztürk's report.pdf")});

    // Printing from the preview asks for the printer then.
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    printers.printToPdf(printed, 1);
    QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
    EXPECT_EQ(pdfPages(printed), 3);
    EXPECT_TRUE(messages.shown().empty());

    QTest::mouseClick(preview->findChild<QPushButton*>(QStringLiteral("cmdClose")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(shownPreview(), nullptr);
}

TEST_F(PrintoutRunnerTest, APrinterFailureIsToldAndAFailedPdfKeepsTheOldFile) {
    const Printout failing = [](PrintCanvas& canvas, const PrintTarget&) {
        canvas.beginDocument();
        throw PrintCanvasError(QStringLiteral("The printer is out of paper."));
    };
    printers.printToPdf(dir.filePath(QStringLiteral("x.pdf")));
    runner.run(nullptr, QStringLiteral("The report could not be printed."), failing);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last()->text,
              QStringLiteral("The report could not be printed.\n\nThe printer is out of paper."));
    EXPECT_EQ(messages.last()->icon, Messages::Icon::Critical);

    const QString kept = dir.filePath(QStringLiteral("kept.pdf"));
    QFile old(kept);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A preview built directly, with a default QPrinter, lets savePdf be called and its result
    // checked without clicking.
    PrintPreview preview(std::make_unique<QPrinter>(), failing, printers, files, messages,
                         QStringLiteral("The report could not be printed."), nullptr);
    messages.clear();
    // savePdf returns false, and the file that was there keeps its old bytes.
    EXPECT_FALSE(preview.savePdf(kept));
    QFile back(kept);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("old"));
    ASSERT_NE(messages.last(), nullptr);
    EXPECT_EQ(messages.last()->text,
              QStringLiteral("The PDF file could not be saved to %1.\n\nThe printer is out of paper.")
                  .arg(QDir::toNativeSeparators(kept)));
    // Nothing half-written is left beside it.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
        // Any leftover dot-named temporary file from the failed save would show up here.
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    }
}

TEST_F(PrintoutRunnerTest, APdfFileThatCannotBeWrittenIsNamedAndTheOldOneKept) {
    const QString kept = dir.filePath(QStringLiteral("roster.pdf"));
    QFile old(kept);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Chosen in the print dialog, then from a preview.
    printers.printToPdf(kept);
    {
        // The braces end FullDisk's lifetime right after the run, before the message is checked.
        FullDisk full(64);
        // run still returns true when the PDF cannot be written; the failure is reported as a
        // message naming the file.
        EXPECT_TRUE(
            runner.run(nullptr, QStringLiteral("The roster could not be printed."), threePages()));
    }
    ASSERT_NE(messages.last(), nullptr);
    EXPECT_TRUE(messages.last()->text.startsWith(
        QStringLiteral("The roster could not be printed.\n\n%1 could not be written")
            .arg(QDir::toNativeSeparators(kept))))
        << messages.last()->text.toStdString();

    printers.preview();
    ASSERT_TRUE(
        runner.run(nullptr, QStringLiteral("The roster could not be printed."), threePages()));
    PrintPreview* preview = shownPreview();
    ASSERT_NE(preview, nullptr);
    messages.clear();
    {
        FullDisk full(64);
        EXPECT_FALSE(preview->savePdf(kept));
    }
    ASSERT_NE(messages.last(), nullptr);
    EXPECT_TRUE(messages.last()->text.contains(
        QStringLiteral("%1 could not be written").arg(QDir::toNativeSeparators(kept))))
        << messages.last()->text.toStdString();

    QFile back(kept);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("old"));
    // Neither failed write may leave a second file beside roster.pdf.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("roster.pdf")});
}

}  // namespace
