/*
 * Checks the writing of .xlsx workbooks and of the file-replacing helper beneath them.
 * XlsxWorkbook collects cells with styles, along with column widths, and save writes the whole
 * file and returns an empty string or a message. The saved file is unzipped with zipEntries, and
 * its sheet, shared-strings and styles parts are searched as text. FileWriting::replaceThrough
 * lets a writer fill a work file in the target's folder, and describeError and failure turn an
 * errno value or a reason into words that name the file. ColumnFit works out column widths from
 * the widest text it has seen for each column.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>

#include "platform/XlsxWorkbook.h"
#include "store/FileWriting.h"
#include "support/FullDisk.h"
#include "support/ZipEntries.h"

namespace {

// Gives an empty string when the file cannot be opened, so a missing file compares unequal to any
// expected contents.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Hidden files are listed too, so a left-over work file shows up even if its name starts with a
// dot.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(XlsxWorkbook, WritesCellsFormatsAndWidthsThatReadBack) {
    QTemporaryDir dir;
    // The name holds apostrophes, blanks and Greek letters, so save must take such paths as they
    // are.
    const QString path = dir.filePath(QStringLiteral("Course list 'O'Brien' Ζωή.xlsx"));
    XlsxWorkbook book;
    book.text(1, 1, QStringLiteral("Öztürk's courses"), {.bold = true, .size = 14});
    // Texts that look like a formula or a fraction must still be stored as shared strings.
    book.text(2, 1, QStringLiteral("=1+1"));
    book.text(2, 2, QStringLiteral("3/4"));
    book.text(4, 1, QStringLiteral("Date Started"), {.bold = true, .underline = true});
    book.date(5, 1, QDate(2024, 3, 5),
              {.align = CellStyle::Align::Left, .numberFormat = QStringLiteral("Dd mmmm yyyy")});
    book.number(5, 6, 3, {.align = CellStyle::Align::Centre});
    book.columnWidth(1, 15);
    // Setting the same column twice keeps only the later width.
    book.columnWidth(1, 21.5);  // the later width wins

    ASSERT_EQ(book.save(path), QString());
    // Only the workbook remains in the folder, so no work file was left behind.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QFileInfo(path).fileName()});

    const QMap<QString, QByteArray> zip = zipEntries(path);
    ASSERT_TRUE(zip.contains(QStringLiteral("xl/worksheets/sheet1.xml"))) << zip.keys().join(' ').toStdString();
    const QString sheet = QString::fromUtf8(zip[QStringLiteral("xl/worksheets/sheet1.xml")]);
    const QString strings = QString::fromUtf8(zip[QStringLiteral("xl/sharedStrings.xml")]);
    const QString styles = QString::fromUtf8(zip[QStringLiteral("xl/styles.xml")]);

    // Texts stay texts: shared strings, never formulas.
    EXPECT_TRUE(strings.contains(QStringLiteral(">=1+1<")));
    EXPECT_TRUE(strings.contains(QStringLiteral(">3/4<")));
    EXPECT_TRUE(strings.contains(QStringLiteral("Öztürk&apos;s courses")) ||
                strings.contains(QStringLiteral("Öztürk's courses")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<f>")));
    // The t="s" attribute makes A2 point into the shared strings instead of holding a formula.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A2\" t=\"s\">")));
    // 5 March 2024 is day 45356 of the spreadsheet's calendar; the count is a number.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"A5\" s=\"\\d+\"><v>45356</v>"))))
        << sheet.toStdString();
    // The number 3 is stored as a plain value in F5, with a style index for its centring.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"F5\" s=\"\\d+\"><v>3</v>"))));
    const QRegularExpressionMatch col =
        QRegularExpression(QStringLiteral("<col min=\"1\" max=\"1\" width=\"([0-9.]+)\""))
            .match(sheet);
    ASSERT_TRUE(col.hasMatch()) << sheet.toStdString();
    // The width is compared to within 1 of the requested 21.5, well away from the 15 that was set
    // first.
    EXPECT_NEAR(col.captured(1).toDouble(), 21.5, 1.0);

    // The custom number format appears exactly as given; the centre alignment is written with the
    // spelling 'center'.
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"Dd mmmm yyyy\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("<sz val=\"14\"/>")));
    EXPECT_TRUE(styles.contains(QStringLiteral("<b/>")));
    EXPECT_TRUE(styles.contains(QStringLiteral("<u/>")));
    EXPECT_TRUE(styles.contains(QStringLiteral("horizontal=\"left\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("horizontal=\"center\"")));
}

TEST(XlsxWorkbook, ReplacesAnOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old file is 100000 bytes, more than the new workbook, so any old bytes kept after the
    // new content would make the zip check below fail.
    old.write(QByteArray(100000, 'x'));
    old.close();

    XlsxWorkbook book;
    book.text(1, 1, QStringLiteral("new"));
    ASSERT_EQ(book.save(path), QString());
    EXPECT_TRUE(zipEntries(path).contains(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("report.xlsx")});
}

TEST(XlsxWorkbook, FailuresAreToldInWordsAndLeaveNothing) {
    QTemporaryDir dir;
    XlsxWorkbook book;
    book.text(1, 1, QStringLiteral("x"));

    const QString missing = dir.filePath(QStringLiteral("gone/report.xlsx"));
    // A missing folder is reported with the file's full path and the path of the folder that does
    // not exist.
    EXPECT_EQ(book.save(missing),
              QStringLiteral("%1 could not be written: the folder %2 does not exist.")
                  .arg(missing, dir.filePath(QStringLiteral("gone"))));

    const QString folder = dir.filePath(QStringLiteral("report.xlsx"));
    // The folder is named like the target, and filesIn lists no folders, so the empty list shows
    // that save left no work file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("report.xlsx")));
    EXPECT_EQ(book.save(folder), QStringLiteral("%1 is a folder, not a file.").arg(folder));
    EXPECT_EQ(filesIn(dir.path()), QStringList());
}

TEST(FileWriting, AWriterThatFailsKeepsTheOldFileAndLeavesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.xlsx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();

    QString written;
    // The writer is handed the work path, writes half a file and returns a reason. replaceThrough
    // passes that reason back unchanged.
    const QString failed = FileWriting::replaceThrough(path, [&](const QString& work) {
        written = work;
        QFile half(work);
        (void)half.open(QIODevice::WriteOnly);
        half.write("half");
        return QStringLiteral("The disk is full.");
    });
    EXPECT_EQ(failed, QStringLiteral("The disk is full."));
    // The work file was made in the target's own folder. After the failure it is gone, and the
    // target keeps its old contents.
    EXPECT_EQ(QFileInfo(written).absolutePath(), QFileInfo(path).absolutePath());
    EXPECT_EQ(readAll(path), QStringLiteral("old contents"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("kept.xlsx")});
}

TEST(FileWriting, EveryReasonNamesTheFileThatWasNotWritten) {
    const QString file = QStringLiteral("/home/ana/exports/report.xlsx");
    // Each errno value maps to a phrase, and every message also carries the full path. ENOENT and
    // ENOTDIR name the parent folder, and ENAMETOOLONG gets only the general 'could not be
    // written'.
    const struct {
        int error;
        const char* says;
    } cases[] = {
        {ENOSPC, "the disk holding it is full"},
        {EDQUOT, "the disk holding it is full"},
        {EFBIG, "too large for the disk holding it, or the disk is full"},
        {EACCES, "may not write"},
        {EPERM, "may not write"},
        {EROFS, "can only be read"},
        {ENOENT, "the folder /home/ana/exports does not exist"},
        {ENOTDIR, "the folder /home/ana/exports does not exist"},
        {EISDIR, "is a folder, not a file"},
        {EIO, "input/output error"},
        {ENAMETOOLONG, "could not be written"},
    };
    for (const auto& c : cases) {
        const QString said = FileWriting::describeError(c.error, file);
        EXPECT_TRUE(said.contains(file)) << c.error << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.says))) << c.error << ": " << said.toStdString();
    }
}

TEST(FileWriting, AFailureNamesTheFileOnce) {
    const QString file = QStringLiteral("/home/ana/exports/report.xlsx");
    // failure joins the prefix and the reason with a blank line between them. It adds ' to ' and
    // the file to the prefix only when the reason does not already contain the file.
    const struct {
        QString reason;
        QString said;
    } cases[] = {
        // The reason names the file: the first line does not again.
        {FileWriting::describeError(ENOSPC, file),
         QStringLiteral("The report could not be exported.\n\n/home/ana/exports/report.xlsx could "
                        "not be written: the disk holding it is full.")},
        // A reason about something else: the first line names the file.
        {QStringLiteral("The printer is out of paper."),
         QStringLiteral("The report could not be exported to /home/ana/exports/report.xlsx.\n\nThe "
                        "printer is out of paper.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileWriting::failure(QStringLiteral("The report could not be exported"), file,
                                       c.reason),
                  c.said);
    }
}

TEST(XlsxWorkbook, AFullDiskNamesTheWorkbookAndKeepsTheOldOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    XlsxWorkbook book;
    for (int row = 1; row <= 200; ++row) {
        book.text(row, 1, QStringLiteral("Diver %1 of the Blue Hole trip").arg(row));
    }
    QString failed;
    {
        // FullDisk lives only inside this block, so the checks on the folder after it run without
        // it.
        FullDisk full(256);
        failed = book.save(path);
    }
    // The message names the workbook's path, the old contents survive, and no work file is left
    // beside them.
    EXPECT_TRUE(failed.contains(path)) << failed.toStdString();
    EXPECT_EQ(readAll(path), QStringLiteral("old contents"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("report.xlsx")});
}

TEST(ColumnFit, TakesTheWidestShownTextOfEachColumn) {
    // see records each text for a column, with a flag for bold. width gives the largest widthOf
    // among the texts seen, so repeated texts change nothing, and it gives 0 for a column with
    // only empty text or none at all.
    ColumnFit fit;
    fit.see(1, QStringLiteral("Date Started"), true);
    fit.see(1, QStringLiteral("05 March 2024"));
    fit.see(2, QStringLiteral("Open Water"));
    fit.see(2, QStringLiteral("Open Water"));
    fit.see(2, QStringLiteral("Rescue"));
    fit.see(3, QString());

    EXPECT_DOUBLE_EQ(fit.width(1), std::max(ColumnFit::widthOf(QStringLiteral("Date Started"), true),
                                            ColumnFit::widthOf(QStringLiteral("05 March 2024"), false)));
    EXPECT_DOUBLE_EQ(fit.width(2), ColumnFit::widthOf(QStringLiteral("Open Water"), false));
    EXPECT_EQ(fit.width(3), 0);  // nothing shown: the column keeps its width
    EXPECT_EQ(fit.width(4), 0);

    // Bold runs wider; the wide letters of East Asian scripts take two places; no column passes
    // the widest a sheet allows.
    EXPECT_GT(ColumnFit::widthOf(QStringLiteral("Agency"), true),
              ColumnFit::widthOf(QStringLiteral("Agency"), false));
    // Two wide East Asian characters measure the same as four Latin letters.
    EXPECT_DOUBLE_EQ(ColumnFit::widthOf(QStringLiteral("潜水"), false),
                     ColumnFit::widthOf(QStringLiteral("abcd"), false));
    // A thousand characters are capped at 255.
    EXPECT_EQ(ColumnFit::widthOf(QString(1000, QLatin1Char('w')), false), 255);
}

}  // namespace
