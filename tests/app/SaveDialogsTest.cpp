/*
 * Drives every save path of the program through the UI against the test world's recorded file
 * chooser and messages. SetUp fills a school with a customer with an e-mail, a logged dive, a
 * signed-off course run and a dive site with a stored map and photo, so each export has something
 * to write. callers() names each path, the extension its dialog is expected to complete, and how
 * to reach it. The first test types a name without extension over an existing file, refusing and
 * then allowing the replace; the second makes writing fail and checks the message and the old
 * file.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "customers/CustomersFeature.h"
#include "dives/UddfExportAction.h"
#include "printing/PrintCanvas.h"
#include "printing/PrintoutRunner.h"
#include "shell/EntryRegistry.h"
#include "shell/Workspace.h"
#include "sites/SitesFeature.h"
#include "store/Db.h"
#include "support/Controls.h"
#include "support/FullDisk.h"
#include "support/SchoolRows.h"
#include "support/TestWorld.h"

// Every save dialog of the program, each as its user reaches it: a name typed without an
// extension is completed by the dialog with the extension its caller writes, the file of that
// name is the one the dialog asks to replace, and a file that cannot be written is named.

namespace {

// A file that cannot be opened reads as "<missing>", so it never matches expected contents such as
// "the older file".
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A small image of one colour, encoded in the given format, gives the stored map (PNG) and site
// photo (JPG) real picture bytes.
QByteArray pictureBytes(const char* format) {
    QImage image(QSize(90, 60), QImage::Format_RGB32);
    image.fill(QColor(0x2a, 0x7f, 0xc9));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Hidden top-level widgets are skipped, so a preview already closed is not found again; null when
// none is shown.
QWidget* shownTopLevel(const char* name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name) && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

void click(QWidget* window, const char* button) {
    QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
}

class SaveDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        world.area().show();
        // Today is fixed, so nothing the exports write depends on the real date.
        world.clock.setToday(QDate(2024, 3, 1));
        Db db = world.database().open();
        SchoolRows rows(db);
        ana = rows.customer({.email = QStringLiteral("ana.kim@example.com")});
        rows.loggedDive({.customer = ana});
        const qint64 reef = rows.agency(QStringLiteral("Reef"));
        const qint64 course = rows.course(reef, QStringLiteral("Open Water"));
        const qint64 ivo = rows.staff();
        rows.staffAgency(ivo, reef, QStringLiteral("R-1"));
        // Dates are stored as yyyymmdd numbers; the run is signed off before the fixed today,
        // giving the courses-completed export a row.
        rows.signedOffRun({.customer = ana,
                           .course = course,
                           .instructor = ivo,
                           .started = 20240105,
                           .signedOff = 20240215});
        // The map's stored name ends in .gif while its bytes are PNG; the Save Map caller expects
        // png, the format of the bytes.
        const qint64 site = rows.site(QStringLiteral("Blue Hole"));
        // A map stored re-encoded as PNG by an earlier version, under its GIF's name.
        db.exec(QStringLiteral("UPDATE dive_sites SET map = ?, mapfilename = ? WHERE id = ?"),
                {map, QStringLiteral("C:\\Maps\\blue hole.gif"), Db::id(site)});
        rows.sitePhoto(site, photo, QStringLiteral("/photos/reef.jpg"));
    }
    // Each shown preview is closed in turn, with events processed so the close takes effect before
    // the next search; the loop ends when none is visible.
    void TearDown() override {
        while (QWidget* preview = shownTopLevel("PrintPreview")) {
            preview->close();
            QApplication::processEvents();
        }
        // Widgets queued for deletion are destroyed now, before the world they belong to goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    struct Caller {
        const char* name;
        const char* extension;  // what the caller writes, and so what its dialog completes
        std::function<void(SaveDialogs&)> save;
    };
    static std::vector<Caller> callers() {
        return {
            {"e-mail addresses", "txt",
             [](SaveDialogs& t) { exportEmailAddresses(t.world.workspace()); }},
            {"course list", "xlsx",
             [](SaveDialogs& t) {
                 QWidget* w = t.world.workspace().show(QStringLiteral("frmCourses"));
                 control<QRadioButton>(w, "optSelectBy(2)")->click();
                 click(w, "cmdExportList");
             }},
            {"courses completed", "xlsx",
             [](SaveDialogs& t) {
                 TestWorld::entries()
                     .entry(QStringLiteral("coursescompleted"))
                     ->opener(t.world.workspace());
                 click(window(t.world.workspace(), "frmCoursesCompleted"), "btnExport");
             }},
            {"PDF from a preview", "pdf",
             [](SaveDialogs& t) {
                 // The first test saves twice per caller; the second save reuses the preview left
                 // open by the first, and TearDown closes it.
                 if (shownTopLevel("PrintPreview") == nullptr) {
                     t.world.printers.preview();
                     PrintoutRunner(t.world.printers, t.world.files, t.world.messages)
                         .run(&t.world.area(), QStringLiteral("Not printed."),
                              [](PrintCanvas& canvas, const PrintTarget&) {
                                  canvas.beginDocument();
                                  canvas.printText(500, 500, QStringLiteral("Dive plan"));
                                  canvas.endDocument();
                              });
                 }
                 click(shownTopLevel("PrintPreview"), "cmdSavePdf");
             }},
            {"UDDF dive log", "uddf",
             [](SaveDialogs& t) {
                 exportDiveLogUddf(t.world.workspace(), &t.world.area(),
                                   UddfExport::Whose::Customer, t.ana, QStringLiteral("Ana Kim"));
             }},
            {"database backup", "mdb",
             [](SaveDialogs& t) {
                 click(t.world.workspace().show(QStringLiteral("frmSettings")), "cmdBackupDB");
             }},
            {"Save Map", "png",
             [](SaveDialogs& t) {
                 openDiveSites(t.world.workspace());
                 click(t.world.workspace().find(QStringLiteral("frmDiveSites")), "cmdSaveMap");
             }},
            {"Save Image", "jpg",
             [](SaveDialogs& t) {
                 openDiveSites(t.world.workspace());
                 click(t.world.workspace().find(QStringLiteral("frmDiveSites")), "cmdSaveImage");
             }},
        };
    }

    // Hidden files are listed too, so any leftover from a save, such as a temporary file, breaks
    // the one-file expectation.
    QStringList exported() const {
        return QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    void writeOld(const QString& path) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the older file");
    }

    TestWorld world;
    QTemporaryDir out;
    qint64 ana = -1;
    QByteArray map = pictureBytes("PNG");
    QByteArray photo = pictureBytes("JPG");
};

TEST_F(SaveDialogs, ANameTypedWithoutExtensionIsCompletedBeforeAFileIsReplaced) {
    for (const Caller& caller : callers()) {
        SCOPED_TRACE(caller.name);
        // typed has no extension; file is what the dialog should make of it, e.g. "export" becomes
        // "export.xlsx" for the course list.
        const QString typed = out.filePath(QStringLiteral("export"));
        const QString file = typed + QLatin1Char('.') + QLatin1String(caller.extension);
        writeOld(file);

        // Asked whether to replace the completed name; No keeps the file as it was.
        world.files.chooseButKeep(typed);
        // The count before the save lets the test require exactly one dialog per save.
        const int asked = world.files.asked();
        caller.save(*this);
        EXPECT_EQ(world.files.asked(), asked + 1);
        EXPECT_EQ(FileDialogs::defaultSuffix(world.files.filters().last()),
                  QLatin1String(caller.extension));
        ASSERT_FALSE(world.files.replaceQuestions().isEmpty());
        EXPECT_EQ(world.files.replaceQuestions().last(), file);
        EXPECT_EQ(bytesOf(file), QByteArray("the older file"));
        // Exactly one file in the folder: the typed name without extension was not written as
        // well.
        EXPECT_EQ(exported(), QStringList{QFileInfo(file).fileName()});

        // Yes: that very file is written, and no other.
        world.files.choose(typed);
        caller.save(*this);
        EXPECT_EQ(world.files.replaceQuestions().last(), file);
        EXPECT_NE(bytesOf(file), QByteArray("the older file"));
        EXPECT_EQ(exported(), QStringList{QFileInfo(file).fileName()});
        for (const auto& shown : world.messages.shown()) {
            EXPECT_NE(shown.icon, Messages::Icon::Critical) << shown.text.toStdString();
        }
        // The folder and messages are shared by all callers in the loop, so each caller leaves
        // them empty for the next.
        world.messages.clear();
        QFile::remove(file);
    }
}

TEST_F(SaveDialogs, AFileThatCannotBeWrittenIsNamedAndTheOldOneKept) {
    for (const Caller& caller : callers()) {
        SCOPED_TRACE(caller.name);
        const QString file =
            out.filePath(QStringLiteral("export.") + QLatin1String(caller.extension));
        writeOld(file);
        world.files.choose(file);
        // Cleared so that last() is the message from this save alone.
        world.messages.clear();
        {
            // Room for the older file and no more.
            FullDisk full(16);
            // The limit lasts only for the save, so the checks and the removal after it run with
            // normal room.
            caller.save(*this);
        }
        ASSERT_NE(world.messages.last(), nullptr);
        EXPECT_TRUE(world.messages.last()->text.contains(QDir::toNativeSeparators(file)))
            << world.messages.last()->text.toStdString();
        EXPECT_FALSE(world.messages.last()->text.contains(QStringLiteral("successful")))
            << world.messages.last()->text.toStdString();
        // A failed write leaves the older file's contents as they were.
        EXPECT_EQ(bytesOf(file), QByteArray("the older file"));
        EXPECT_EQ(exported(), QStringList{QFileInfo(file).fileName()});
        QFile::remove(file);
    }
}

}  // namespace
