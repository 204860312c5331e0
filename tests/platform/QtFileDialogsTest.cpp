#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "courses/WorkbookExport.h"
#include "platform/QtFileDialogs.h"
#include "platform/Services.h"
#include "platform/XlsxWorkbook.h"
#include "support/FixedClock.h"
#include "support/RecordingDesktop.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessages.h"
#include "support/ScriptedPrinterChooser.h"

// The program's real save dialog, Qt's own, driven as a user drives it: it runs its own loop, so
// the user's steps come from the event loop while it waits.

namespace {

// Plays the user of dialogs that wait in their own loop: each step waits until what it acts on
// is shown, then acts, and the next step takes over (also while the action itself waits in a
// loop of its own, as a question does). A step that never finds its dialog fails the test and
// cancels every dialog, so that nothing hangs.
class User : public QObject {
public:
    struct Step {
        std::function<QWidget*()> find;
        std::function<void(QWidget*)> act;
    };
    explicit User(std::vector<Step> steps) : steps_(std::move(steps)) { later(); }
    bool done() const { return next_ == steps_.size(); }

private:
    void later() {
        QTimer::singleShot(5, this, [this] { look(); });
    }
    void look() {
        if (done()) {
            return;
        }
        QWidget* found = steps_[next_].find();
        if (found == nullptr) {
            // A guard against a dialog that never comes, not a measure of speed.
            if (++looks_ > 4000) {
                ADD_FAILURE() << "Step " << next_ + 1 << " found nothing to act on";
                cancelEverything();
                return;
            }
            later();
            return;
        }
        const Step& step = steps_[next_++];
        looks_ = 0;
        // The next step is looked for while this one's action waits in a loop of its own.
        later();
        step.act(found);
    }
    static void cancelEverything() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
                dialog->reject();
            }
        }
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    int looks_ = 0;
};

QFileDialog* saveDialog() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (dialog != nullptr && dialog->isVisible() &&
            dialog->objectName() == QStringLiteral("QtSaveFileDialog")) {
            return dialog;
        }
    }
    return nullptr;
}

QMessageBox* question() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

QPushButton* dialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons != nullptr ? buttons->button(which) : nullptr;
}

// Goes to `folder` (when given), writes a name into the dialog's name box (leaving the proposal
// as it is when null) and clicks "Save". The name is put in whole, as a paste does, so that no
// list of matching names opens over the dialog meanwhile.
User::Step typeAndSave(const QString& folder, const QString* typed) {
    return {[] { return static_cast<QWidget*>(saveDialog()); },
            [folder, typed](QWidget* w) {
                auto* dialog = static_cast<QFileDialog*>(w);
                if (!folder.isEmpty()) {
                    dialog->setDirectory(folder);
                }
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                if (typed != nullptr) {
                    name->setText(*typed);
                }
                QPushButton* save = dialogButton(dialog, QDialogButtonBox::Save);
                ASSERT_NE(save, nullptr);
                QTest::mouseClick(save, Qt::LeftButton);
            }};
}

// Answers the question whether to replace a file, keeping its text.
User::Step answer(QMessageBox::StandardButton button, QString* asked) {
    return {[] { return static_cast<QWidget*>(question()); },
            [button, asked](QWidget* w) {
                auto* box = static_cast<QMessageBox*>(w);
                *asked = box->text();
                QTest::mouseClick(box->button(button), Qt::LeftButton);
            }};
}

// Cancels the dialog, once no question is shown over it.
User::Step cancelDialog() {
    return {[]() -> QWidget* { return question() == nullptr ? saveDialog() : nullptr; },
            [](QWidget* dialog) {
                QTest::mouseClick(dialogButton(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
            }};
}

TEST(QtSaveDialog, CompletesATypedNameAsTheScriptedDialogDoes) {
    QTemporaryDir dir;
    const struct {
        const char* filter;
        const char* typed;  // null: the proposed name is taken as it stands
        const char* proposed;
    } cases[] = {
        {"Excel Files (*.xlsx)|*.xlsx", "report", ""},
        {"Excel Files (*.xlsx)|*.xlsx", "Öztürk's report", ""},
        {"Excel Files (*.xlsx)|*.xlsx", "report.xlsx", ""},
        {"Excel Files (*.xlsx)|*.xlsx", "report.XLSX", ""},
        // A dot anywhere in the name counts as an extension given.
        {"Excel Files (*.xlsx)|*.xlsx", "march.report", ""},
        {"Text Files (*.txt)|*.txt", "emails", ""},
        {"Database Files (*.mdb)|*.mdb", "friday", ""},
        {"UDDF files (*.uddf)|*.uddf", "Ana Kim", ""},
        {"PDF Files (*.pdf)|*.pdf", "roster", ""},
        {"Image files (*.png )|*.png", "map", "reef.png"},
        {"Image files (*.png )|*.png", nullptr, "reef.png"},
        // No single extension to complete with.
        {"Image files (*.*)|*.*", "map", ""},
    };
    QtFileDialogs files;
    for (const auto& c : cases) {
        const QString typed = c.typed != nullptr ? QString::fromUtf8(c.typed) : QString();
        User user({typeAndSave({}, c.typed != nullptr ? &typed : nullptr)});
        const QString given = files.saveFileName(nullptr, QString::fromUtf8(c.filter), dir.path(),
                                                 QString::fromUtf8(c.proposed));
        EXPECT_TRUE(user.done()) << c.filter << " " << (c.typed ? c.typed : c.proposed);
        const QString name = c.typed != nullptr ? typed : QString::fromUtf8(c.proposed);
        EXPECT_EQ(given,
                  ScriptedFileDialogs::completed(dir.filePath(name), QString::fromUtf8(c.filter)))
            << c.filter << " " << name.toStdString();
    }
    // Nothing was asked, since nothing of those names was there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// A dialog asked for no folder opens in the user's documents, then where the user last chose a
// file: never in the working folder, which for an installed program started from the desktop's
// menu may be anywhere, its own bin folder included.
TEST(QtSaveDialog, StartsInTheDocumentsThenWhereAFileWasLastChosen) {
    QTemporaryDir dir;
    const QString documents = dir.filePath(QStringLiteral("Documents"));
    const QString trips = dir.filePath(QStringLiteral("Trips Öztürk"));
    const QString asked = dir.filePath(QStringLiteral("Backups"));
    for (const QString& folder : {documents, trips, asked}) {
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    const QString gone = dir.filePath(QStringLiteral("gone"));
    // The working folder is never where a dialog opens, whatever it is.
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    struct WorkingFolder {
        QString before = QDir::currentPath();
        ~WorkingFolder() { QDir::setCurrent(before); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(bin));

    QtFileDialogs files(documents);
    EXPECT_EQ(files.startingFolder(QString()), documents);
    EXPECT_EQ(files.startingFolder(gone), documents);
    EXPECT_EQ(files.startingFolder(asked), asked);

    // The user opens the dialog, goes to a folder of their own and saves there.
    QString openedIn;
    const QString typed = QStringLiteral("roster");
    User user({{[] { return static_cast<QWidget*>(saveDialog()); },
                [&openedIn](QWidget* w) {
                    openedIn = static_cast<QFileDialog*>(w)->directory().absolutePath();
                }},
               typeAndSave(trips, &typed)});
    EXPECT_EQ(files.saveFileName(nullptr, QStringLiteral("PDF Files (*.pdf)|*.pdf"), QString(),
                                 QString()),
              QDir(trips).filePath(QStringLiteral("roster.pdf")));
    EXPECT_TRUE(user.done());
    EXPECT_EQ(openedIn, documents);

    // From then on a dialog asked for no folder, or for one that is gone, opens there; one asked
    // for a folder that exists opens in it.
    EXPECT_EQ(files.startingFolder(QString()), trips);
    EXPECT_EQ(files.startingFolder(gone), trips);
    EXPECT_EQ(files.startingFolder(asked), asked);
    // When that folder has gone too, the documents again.
    ASSERT_TRUE(QDir(trips).removeRecursively());
    EXPECT_EQ(files.startingFolder(QString()), documents);
}

// The export asks without a start folder, so the dialog opens where it was last used: the user
// goes to the folder first.
class QtSaveDialogExport : public ::testing::Test {
protected:
    void SetUp() override {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("last month's report");
        old.close();
        book.text(1, 1, QStringLiteral("Courses completed"));
    }
    QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    const QString typed = QStringLiteral("report");
    const QString existing = dir.filePath(QStringLiteral("report.xlsx"));
    ScriptedMessages messages;
    QtFileDialogs files;
    ScriptedPrinterChooser printers;
    RecordingDesktop desktop;
    FixedClock clock;
    Services services{messages, files, printers, desktop, clock};
    XlsxWorkbook book;
};

TEST_F(QtSaveDialogExport, ANameWithoutExtensionIsAskedAboutAsCompletedAndNoWritesNothing) {
    QString asked;
    User user({typeAndSave(dir.path(), &typed), answer(QMessageBox::No, &asked), cancelDialog()});
    EXPECT_EQ(WorkbookExport::save(services, nullptr, book), QString());
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(asked.startsWith(QStringLiteral("report.xlsx already exists")))
        << asked.toStdString();
    EXPECT_EQ(bytesOf(existing), QByteArray("last month's report"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("report.xlsx")});
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(QtSaveDialogExport, YesReplacesTheFileAskedAbout) {
    QString asked;
    User user({typeAndSave(dir.path(), &typed), answer(QMessageBox::Yes, &asked)});
    EXPECT_EQ(WorkbookExport::save(services, nullptr, book), existing);
    EXPECT_TRUE(user.done());
    EXPECT_TRUE(asked.startsWith(QStringLiteral("report.xlsx already exists")))
        << asked.toStdString();
    EXPECT_TRUE(bytesOf(existing).startsWith("PK"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("report.xlsx")});
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Excel report saved successfully")});
    EXPECT_TRUE(desktop.urls.isEmpty());
}

}  // namespace
