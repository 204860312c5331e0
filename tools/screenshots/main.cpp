// screenshots --folder PROGRAM_FOLDER --out DIR [--server CONNECTION]
// Opens the main window on the database of PROGRAM_FOLDER the way the program starts, then each
// window built so far, and saves one PNG of each into DIR.
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <utility>
#include <QDialog>
#include <QKeyEvent>
#include <QTableView>
#include <QTreeView>
#include <QSqlQuery>

#include "app/AllFeatures.h"
#include "platform/PrinterChooser.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessages.h"
#include "widgets/ReportList.h"
#include "shell/AppInfo.h"
#include "shell/EntryRegistry.h"
#include "shell/HandOffs.h"
#include "shell/HelpWindow.h"
#include "shell/MainWindow.h"
#include "shell/StartUp.h"
#include "shell/Workspace.h"
#include "shell/frmAbout.h"
#include "shell/frmSplash.h"
#include "shell/frmSystemInfo.h"
#include "shell/frmTip.h"
#include "store/Clock.h"
#include "store/Settings.h"
#include "store/Db.h"

namespace {

// Prints to a PDF file in the output folder instead of asking for a printer.
class PdfPrinterChooser final : public PrinterChooser {
public:
    // Keeps the output folder, so every printout is written beside the PNG captures; only the file
    // name inside it changes from one print to the next.
    explicit PdfPrinterChooser(QString folder) : folder_(std::move(folder)) {}
    // Set by main just before each print button is clicked, so each printout gets its own name; a
    // print made without changing it reuses the previous name and writes over that file.
    QString nextFile = QStringLiteral("printout.pdf");
    // Always returns true and shows no dialog, so every print request becomes a PDF at
    // folder_/nextFile; for example, after main sets nextFile to "roster.pdf", the roster lands as
    // roster.pdf in the --out folder.
    bool choose(QPrinter& printer, QWidget* parent) override {
        Q_UNUSED(parent);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir(folder_).filePath(nextFile));
        return true;
    }

private:
    QString folder_;
};

// Gives a prepared file to the next open-file dialog instead of asking, so that a window's
// panels after its file dialog can be shown.
class PresetFileDialogs final : public FileDialogs {
public:
    // A one-shot answer: a non-empty value is handed to the next openFileName call and then
    // cleared, so only one open dialog is skipped.
    QString nextOpen;
    // std::exchange returns nextOpen and empties it in one step; when nothing is preset, the real
    // Qt dialog is shown as usual.
    QString openFileName(QWidget* parent, const QString& filter,
                         const QString& startFolder) override {
        if (!nextOpen.isEmpty()) {
            return std::exchange(nextOpen, QString());
        }
        return qt_.openFileName(parent, filter, startFolder);
    }
    // Save dialogs are never preset; each one is passed straight to the Qt dialogs.
    QString saveFileName(QWidget* parent, const QString& filter, const QString& startFolder,
                         const QString& proposedName) override {
        return qt_.saveFileName(parent, filter, startFolder, proposedName);
    }

private:
    QtFileDialogs qt_;
};

// Returns the word that follows a flag; for example, {"screenshots", "--out", "shots"} with
// "--out" gives "shots". A flag that is missing, or given as the last word, yields an empty
// string, which main treats as not given.
QString argument(const QStringList& args, const QString& name) {
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

// Processes pending events five times over, so that repaints, layouts and zero-timer work queued
// by a preceding show, click or tab change run before the widget is grabbed.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

// Finds a descendant by object name and type; a null window or a missing or differently typed
// child gives nullptr.
template <class T>
T* control(QWidget* window, const char* name) {
    return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Sends one key press synchronously to the widget, with no modifiers and no matching release, so
// the widget handles it as if the key were typed.
void press(QWidget* widget, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Every capture goes through here: it settles events, grabs the widget, writes name.png into out
// and prints "saved" or "FAILED". The returned bool is what main adds to its failure count.
bool save(QWidget* widget, const QDir& out, const QString& name) {
    settle();
    const bool ok = widget->grab().save(out.filePath(name + QStringLiteral(".png")));
    QTextStream(stdout) << (ok ? "saved " : "FAILED ") << name << ".png\n";
    return ok;
}

}  // namespace

// Captures run in a fixed order inside one timer callback; each window is closed before the next
// is opened, except where a shot is meant to show two windows together.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Keeps the event loop alive when the splash or a captured dialog is the last visible window
    // closed, so the tour can go on until it calls exit itself.
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QCoreApplication::arguments();
    const QString folder = argument(args, QStringLiteral("--folder"));
    const QString outPath = argument(args, QStringLiteral("--out"));
    // --folder and --out are both required; --server is optional and read later.
    if (folder.isEmpty() || outPath.isEmpty()) {
        QTextStream(stderr) << "usage: screenshots --folder PROGRAM_FOLDER --out DIR\n";
        return 2;
    }
    QDir out(outPath);
    // mkpath(".") creates the output folder and any missing parents, and is harmless when the
    // folder already exists.
    out.mkpath(QStringLiteral("."));

    // The settings file lives in a temporary folder that is removed when main returns; that folder
    // also holds the sample address book written for the import wizard.
    QTemporaryDir settingsDir;
    Settings settings(settingsDir.filePath(QStringLiteral("settings.ini")));
    // Turns the start-up tip on, so that StartUp shows a tip window that can be captured.
    settings.setShowTipsAtStartup(true);

    QtMessages messages(AppInfo::title());
    PresetFileDialogs files;
    PdfPrinterChooser printers(outPath);
    QtDesktop desktop;
    SystemClock clock;
    // The services StartUp and the forms use; files and printers are the preset classes above, so
    // open-file and print requests are answered by this tool instead of a person.
    Services services{messages, files, printers, desktop, clock};

    {
        // Made in its own block, so the splash is destroyed once it has been captured and before
        // start-up begins.
        frmSplash splash(60000);
        splash.show();
        save(&splash, out, QStringLiteral("splash"));
    }

    EntryRegistry entries;
    registerAllFeatures(entries);
    StartUp startUp(services, settings, folder, entries, 0);
    // On a school server when one is named, as `vevudivize --server` starts.
    startUp.setServer(argument(args, QStringLiteral("--server")));
    // Counts captures that failed to save; it decides the exit code at the end.
    int failures = 0;
    // The tour starts only after StartUp reports the main window shown, and then another 200 ms
    // later; it runs inside the event loop that exec starts below.
    QObject::connect(&startUp, &StartUp::mainWindowShown, &app, [&] {
        QTimer::singleShot(200, &app, [&] {
            MainWindow* main = startUp.mainWindow();
            Workspace& workspace = main->workspace();
            // The tip window is present only if start-up showed one; it is captured and then
            // closed before the main window is shot.
            if (startUp.tip()) {
                failures += !save(startUp.tip(), out, QStringLiteral("tip-of-the-day"));
                startUp.tip()->close();
            }
            failures += !save(main, out, QStringLiteral("main-window"));

            // The form's parent widget is what gets captured, here and for the other workspace
            // forms, so the shot includes the frame the form sits in.
            frmAbout* about = workspace.show<frmAbout>();
            failures += !save(about->parentWidget(), out, QStringLiteral("about"));
            // A second main-window shot, taken while About is still open, shows it inside the
            // workspace.
            failures += !save(main, out, QStringLiteral("main-window-with-about"));
            workspace.close<frmAbout>();

            QWidget* search = workspace.show(QStringLiteral("Student_Search"));
            auto* list = control<ReportList>(search, "searchList");
            // Command1 fills the search list before the capture; a customer record is opened only
            // when that search returns at least one row.
            control<QPushButton>(search, "Command1")->click();
            failures += !save(search->parentWidget(), out, QStringLiteral("customer-search"));
            if (list && list->rowCount() > 0) {
                list->setCurrentRow(0);
                // Viewing the selected row opens frmCustomers, which is then looked up in the
                // workspace by name.
                control<QPushButton>(search, "btnViewStudent")->click();
                if (QWidget* record = workspace.find(QStringLiteral("frmCustomers"))) {
                    auto* tabs = control<QTabWidget>(record, "TabStrip1");
                    // File-name suffixes are matched to the tabs by index, in tab order.
                    const char* names[] = {"details", "contact", "emergency", "log", "courses"};
                    for (int i = 0; i < tabs->count(); ++i) {
                        tabs->setCurrentIndex(i);
                        failures +=
                            !save(record->parentWidget(), out,
                                  QStringLiteral("customer-record-") + QLatin1String(names[i]));
                    }
                    // Answer the courses question with Yes for the sample printout.
                    printers.nextFile = QStringLiteral("customer-details.pdf");
                    // Queued before the print click: the click blocks in the modal question box,
                    // and this zero-timer callback then runs inside that box's event loop. It
                    // presses Yes, or accepts the box when it has no Yes button.
                    QTimer::singleShot(0, [] {
                        if (auto* box =
                                qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                            box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click()
                                                          : box->accept();
                        }
                    });
                    control<QPushButton>(record, "cmdPrint")->click();
                    // Reported once the click returns; the PDF itself is written through
                    // PdfPrinterChooser under the nextFile set above.
                    QTextStream(stdout) << "saved customer-details.pdf\n";
                    workspace.close(QStringLiteral("frmCustomers"));
                }
            }
            // Taken while the search window is still open in the workspace.
            failures += !save(main, out, QStringLiteral("main-window-with-search"));
            workspace.close(QStringLiteral("Student_Search"));
            // The Add entry opens frmCustomers as a blank record, captured as customer-new if the
            // workspace holds it.
            main->openEntry(QStringLiteral("Add"));
            if (QWidget* record = workspace.find(QStringLiteral("frmCustomers"))) {
                failures += !save(record->parentWidget(), out, QStringLiteral("customer-new"));
            }

            // The dive sites on each tab with their dialogs, and the trip types.
            const auto shownDialog = [](const char* name) -> QWidget* {
                // Dialogs such as frmAddSite are found among the top-level widgets by object name,
                // and only while visible, so a hidden one left from earlier does not match.
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (w->objectName() == QLatin1String(name) && w->isVisible()) {
                        return w;
                    }
                }
                return nullptr;
            };
            // Opening the dive sites may raise frmAddSite at once; it is captured as
            // dive-site-first only if it appears.
            main->openEntry(QStringLiteral("DiveSites"));
            if (QWidget* add = shownDialog("frmAddSite")) {
                failures += !save(add, out, QStringLiteral("dive-site-first"));
                add->close();
            }
            if (QWidget* sites = workspace.find(QStringLiteral("frmDiveSites"))) {
                auto* tabs = control<QTabWidget>(sites, "TabStrip1");
                const char* names[] = {"details", "images", "logs"};
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    failures += !save(sites->parentWidget(), out,
                                      QStringLiteral("dive-sites-") + QLatin1String(names[i]));
                }
                // Back to the first tab before Add and Delete are pressed.
                tabs->setCurrentIndex(0);
                control<QPushButton>(sites, "cmdAdd")->click();
                if (QWidget* add = shownDialog("frmAddSite")) {
                    failures += !save(add, out, QStringLiteral("dive-site-add"));
                    add->close();
                }
                // Queued before the Delete click, so that a Yes/No box raised by the delete is
                // answered Yes from inside its own event loop.
                QTimer::singleShot(0, [] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        box->button(QMessageBox::Yes)->click();
                    }
                });
                control<QPushButton>(sites, "cmdDelete")->click();
                // The delete dialog is captured and closed only if it is visible after the click.
                if (QWidget* doomed = shownDialog("frmDeleteSite")) {
                    failures += !save(doomed, out, QStringLiteral("dive-site-delete"));
                    doomed->close();
                }
                workspace.close(QStringLiteral("frmDiveSites"));
            }
            // Trip types get one capture of the list and one of its Add dialog.
            main->openEntry(QStringLiteral("TripTypes"));
            if (QWidget* types = workspace.find(QStringLiteral("frmTripTypes"))) {
                failures += !save(types->parentWidget(), out, QStringLiteral("trip-types"));
                control<QPushButton>(types, "cmdAdd")->click();
                if (QWidget* add = shownDialog("frmAddTripType")) {
                    failures += !save(add, out, QStringLiteral("trip-type-add"));
                    add->close();
                }
                workspace.close(QStringLiteral("frmTripTypes"));
            }

            // The printouts of the trip with the most items allocated (its gas sheet
            // included) and the dive log of the customer with the longest log, as PDF files.
            {
                // An empty date, like a customer of -1, makes the matching printout below be
                // skipped when the database has no suitable rows.
                QString date;
                QString time;
                qint64 type = -1;
                qint64 customer = -1;
                {
                    // The connection exists only within this block, for the two lookups.
                    Db db = workspace.database().open();
                    // Picks the dive whose triplist entries have the most triplist_equipment rows
                    // in total: rows are grouped per dive and ordered by count, highest first.
                    // LIMIT 1 keeps a single dive, and the database decides between ties.
                    QSqlQuery trip = db.query(QStringLiteral(
                        "SELECT d.date, d.time, d.trip_type FROM triplist_equipment a JOIN "
                        "triplist l ON l.id = a.triplist_id JOIN dives d ON d.id = l.dive_id "
                        "GROUP BY d.id ORDER BY count(*) DESC LIMIT 1"));
                    if (trip.next()) {
                        date = trip.value(0).toString();
                        time = trip.value(1).toString();
                        type = trip.value(2).toLongLong();
                    }
                    // Picks the diver with the most triplist_dive_details rows marked as dived,
                    // counting only diver ids above zero; the customer > 0 test below skips the
                    // dive log otherwise.
                    customer = db.scalar(QStringLiteral(
                                             "SELECT l.diver_id FROM triplist l JOIN "
                                             "triplist_dive_details t ON t.triplist_id = l.id "
                                             "WHERE t.dived <> 0 AND l.diver_id > 0 GROUP BY "
                                             "l.diver_id ORDER BY count(*) DESC LIMIT 1"))
                                   .toLongLong();
                }
                // A null hand-off or an empty date skips both trip printouts.
                auto* roster = workspace.handOff<RosterHandOff>(QStringLiteral("frmTripList"));
                if (roster && !date.isEmpty()) {
                    // Loads the chosen trip into frmTripList before its print buttons are clicked.
                    roster->showTrip(date, time, type);
                    QWidget* w = workspace.find(QStringLiteral("frmTripList"));
                    printers.nextFile = QStringLiteral("roster.pdf");
                    // The roster prints without a question; the equipment list that follows raises
                    // one, which the queued timer answers Yes.
                    control<QPushButton>(w, "cmdPrintRoster")->click();
                    QTextStream(stdout) << "saved roster.pdf\n";
                    printers.nextFile = QStringLiteral("equipment-list.pdf");
                    QTimer::singleShot(0, [] {
                        if (auto* box =
                                qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                            box->button(QMessageBox::Yes)->click();
                        }
                    });
                    control<QPushButton>(w, "cmdPrintEquipList")->click();
                    QTextStream(stdout) << "saved equipment-list.pdf\n";
                    workspace.close(QStringLiteral("frmTripList"));
                }
                // The new record opened above is left unsaved.
                QTimer::singleShot(0, [] {
                    // The blank record from Add is still open, so handing frmCustomers over raises
                    // a modal question; this queued click answers it Yes.
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        box->button(QMessageBox::Yes)->click();
                    }
                });
                auto* record =
                    workspace.handOff<CustomerRecordHandOff>(QStringLiteral("frmCustomers"));
                // Prints only when a customer was found and showCustomer reports that it loaded
                // the record.
                if (record && customer > 0 && record->showCustomer(customer)) {
                    printers.nextFile = QStringLiteral("dive-log.pdf");
                    control<QPushButton>(workspace.find(QStringLiteral("frmCustomers")),
                                         "cmdPrintLog")
                        ->click();
                    QTextStream(stdout) << "saved dive-log.pdf\n";
                    workspace.close(QStringLiteral("frmCustomers"));
                }
            }

            // Built directly from the workspace's state, settings and desk list rather than opened
            // as a workspace window, so it is shown, captured and closed here.
            frmSystemInfo info(workspace.state(), workspace.settings(),
                               workspace.database().desks());
            info.show();
            failures += !save(&info, out, QStringLiteral("system-information"));
            info.close();

            if (QWidget* settingsWindow = workspace.show(QStringLiteral("frmSettings"))) {
                auto* tabs = control<QTabWidget>(settingsWindow, "TabStrip1");
                // Each file is named from the tab's own data, read as text; a missing tab widget
                // skips the loop.
                for (int i = 0; tabs && i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    failures += !save(settingsWindow->parentWidget(), out,
                                      QStringLiteral("settings-") +
                                          tabs->tabBar()->tabData(i).toString());
                }
                workspace.close(QStringLiteral("frmSettings"));
            }

            HelpWindow help;
            help.show();
            // Topic 0 is captured as help-contents.
            help.showTopic(0);
            failures += !save(&help, out, QStringLiteral("help-contents"));
            help.showTopic(15);
            failures += !save(&help, out, QStringLiteral("help-topic-15"));
            help.close();

            // The equipment inventory on its largest type, an item that is out, its dialogs,
            // the types and an item's history.
            main->openEntry(QStringLiteral("View"));
            // Picks the type with the longest list: each index is selected in turn and only a
            // strictly larger row count replaces the best. For example, counts 3, 7, 7 keep index
            // 1. The combo is then left on that type.
            if (QWidget* equipment = workspace.find(QStringLiteral("frmEquipment"))) {
                auto* types = control<QComboBox>(equipment, "cmbType");
                auto* items = control<ReportList>(equipment, "lstEquipment");
                int largest = 0;
                int most = -1;
                for (int i = 0; types && i < types->count(); ++i) {
                    types->setCurrentIndex(i);
                    if (items->rowCount() > most) {
                        most = items->rowCount();
                        largest = i;
                    }
                }
                if (types) {
                    types->setCurrentIndex(largest);
                }
                // Selects the first row whose third or fourth column reads "Yes"; if no row does,
                // the selection stays as it was.
                for (int i = 0; items && i < items->rowCount(); ++i) {
                    if (items->text(i, 2) == QLatin1String("Yes") ||
                        items->text(i, 3) == QLatin1String("Yes")) {
                        items->setCurrentRow(i);
                        break;
                    }
                }
                failures += !save(equipment->parentWidget(), out, QStringLiteral("equipment"));
                // These dialogs are children of the equipment form and are shown and hidden
                // directly; each file name drops the first three letters and is lowercased, so
                // frmHireOut becomes equipment-hireout.
                for (const char* name :
                     {"frmAddEquipment", "frmHireOut", "frmLendOut", "frmRepairProblem"}) {
                    if (auto* dialog = control<QWidget>(equipment, name)) {
                        dialog->show();
                        failures += !save(dialog, out,
                                          QStringLiteral("equipment-") +
                                              QString::fromLatin1(name).mid(3).toLower());
                        dialog->hide();
                    }
                }
                // The service-date and history forms open from buttons and are captured only if
                // the workspace then holds them.
                control<QPushButton>(equipment, "cmdChangeService")->click();
                if (QWidget* service = workspace.find(QStringLiteral("frmEquipmentServiceDate"))) {
                    failures += !save(service->parentWidget(), out,
                                      QStringLiteral("equipment-service-date"));
                    workspace.close(QStringLiteral("frmEquipmentServiceDate"));
                }
                control<QPushButton>(equipment, "cmdHistory")->click();
                if (QWidget* history = workspace.find(QStringLiteral("frmEquipmentHistory"))) {
                    failures += !save(history->parentWidget(), out,
                                      QStringLiteral("equipment-history"));
                    workspace.close(QStringLiteral("frmEquipmentHistory"));
                }
                workspace.close(QStringLiteral("frmEquipment"));
            }
            // The equipment types, agencies, course names and staff forms each open from a
            // main-window entry and are captured only if found by name.
            main->openEntry(QStringLiteral("Types"));
            if (QWidget* types = workspace.find(QStringLiteral("frmEquipTypes"))) {
                failures += !save(types->parentWidget(), out, QStringLiteral("equipment-types"));
                workspace.close(QStringLiteral("frmEquipTypes"));
            }
            // The catalogue of agencies and course names, and the staff records.
            main->openEntry(QStringLiteral("agencyedit"));
            if (QWidget* agencies = workspace.find(QStringLiteral("frmAgencies"))) {
                failures += !save(agencies->parentWidget(), out, QStringLiteral("agencies"));
                workspace.close(QStringLiteral("frmAgencies"));
            }
            main->openEntry(QStringLiteral("courseedit"));
            if (QWidget* courses = workspace.find(QStringLiteral("frmEditCourses"))) {
                failures += !save(courses->parentWidget(), out, QStringLiteral("course-names"));
                workspace.close(QStringLiteral("frmEditCourses"));
            }
            main->openEntry(QStringLiteral("Staff"));
            if (QWidget* staff = workspace.find(QStringLiteral("frmStaff"))) {
                auto* tabs = control<QTabWidget>(staff, "TabStrip1");
                const char* names[] = {"details",        "contact",  "emergency", "insurance",
                                       "qualifications", "agencies", "log"};
                // Suffixes are matched to the staff tabs by index, in tab order.
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    failures += !save(staff->parentWidget(), out,
                                      QStringLiteral("staff-") + QLatin1String(names[i]));
                }
                workspace.close(QStringLiteral("frmStaff"));
            }
            // The office tools: the diary opened at start-up, the notes, the contacts with a
            // group open and one contact, the emergency plan.
            if (QWidget* diary = workspace.find(QStringLiteral("frmDiary"))) {
                // Presses Return on column 3 of each diary row in turn; what Return does there is
                // up to the diary form.
                auto* grid = control<QTableView>(diary, "lstDiary");
                const int rows = grid->model()->rowCount();
                for (int row = 0; row < rows; ++row) {
                    grid->setCurrentIndex(grid->model()->index(row, 3));
                    press(grid, Qt::Key_Return);
                }
                failures += !save(diary->parentWidget(), out, QStringLiteral("diary"));
            }
            if (QWidget* notes = workspace.show(QStringLiteral("frmNotes"))) {
                auto* grid = control<QTableView>(notes, "lstDiary");
                // In the notes, only the second row is opened, and only when there are at least
                // two rows.
                if (grid->model()->rowCount() > 1) {
                    grid->setCurrentIndex(grid->model()->index(1, 3));
                    press(grid, Qt::Key_Return);
                }
                failures += !save(notes->parentWidget(), out, QStringLiteral("notes"));
                workspace.close(QStringLiteral("frmNotes"));
            }
            if (QWidget* contacts = workspace.show(QStringLiteral("frmContacts"))) {
                auto* tree = control<QTreeView>(contacts, "grdMatrix");
                // Opens only the first group that has children: Space is pressed on the group,
                // then its first child is selected. Groups with no children are passed over.
                for (int group = 0; group < tree->model()->rowCount(); ++group) {
                    if (tree->model()->rowCount(tree->model()->index(group, 0)) > 0) {
                        tree->setCurrentIndex(tree->model()->index(group, 0));
                        press(tree, Qt::Key_Space);
                        const QModelIndex first =
                            tree->model()->index(0, 0, tree->model()->index(group, 0));
                        tree->setCurrentIndex(first);
                        break;
                    }
                }
                failures += !save(contacts->parentWidget(), out, QStringLiteral("contacts"));
                // The edit dialog is found as a child QDialog of the contacts form; done(Rejected)
                // closes it without accepting any change.
                control<QPushButton>(contacts, "cmdEdit")->click();
                if (auto* details =
                        contacts->findChild<QDialog*>(QStringLiteral("frmContactDetails"))) {
                    failures += !save(details, out, QStringLiteral("contact-details"));
                    details->done(QDialog::Rejected);
                }
                workspace.close(QStringLiteral("frmContacts"));
            }
            if (QWidget* plan = workspace.show(QStringLiteral("frmEmergency"))) {
                failures += !save(plan->parentWidget(), out, QStringLiteral("emergency-plan"));
                auto* tabs = control<QTabWidget>(plan, "TabStrip1");
                // Index 2 is the third tab, captured as emergency-chambers.
                tabs->setCurrentIndex(2);
                failures += !save(plan->parentWidget(), out, QStringLiteral("emergency-chambers"));
                workspace.close(QStringLiteral("frmEmergency"));
            }
            // The import wizard is started through its hand-off, then moved on with its Next
            // buttons.
            if (auto* import = workspace.handOff<ContactImportHandOff>(
                    QStringLiteral("frmImportContacts"))) {
                QWidget* dialog = workspace.find(QStringLiteral("frmImportContacts"));
                import->importContacts();
                failures += !save(dialog, out, QStringLiteral("import-contacts-from"));
                control<QPushButton>(dialog, "cmdNext1")->click();
                failures += !save(dialog, out, QStringLiteral("import-contacts-instructions"));
                // A two-contact CSV with a header row and CRLF line ends, one field quoted because
                // it contains a comma. It is written into the temporary folder, and nextOpen hands
                // its path to the wizard's next open-file dialog.
                QFile book(settingsDir.filePath(QStringLiteral("address-book.csv")));
                book.open(QIODevice::WriteOnly);
                book.write(
                    "Name,E-mail Address,Home Street,Home City,Home Postal Code,Home State,"
                    "Home Country/Region,Home Phone,Home Fax,Home Mobile Phone,Business Street,"
                    "Business City,Business Postal Code,Business State,Business Country/Region,"
                    "Business Phone,Business Fax,Company,Notes\r\n"
                    "Ann Öztürk,ann@reef.test,1 Harbour Road,Poole,BH15 1AA,Dorset,UK,"
                    "01202 555123,,07700 900123,,,,,,,,,\"Skipper, Tuesdays\"\r\n"
                    "José García,jose@bluereef.test,,,,,,,,,2 Quay,Weymouth,DT4 8AA,Dorset,UK,"
                    "01305 555987,01305 555988,Blue Reef Charters,\r\n");
                book.close();
                files.nextOpen = book.fileName();
                // Next2 asks for a file, and PresetFileDialogs answers with the address book
                // written above.
                control<QPushButton>(dialog, "cmdNext2")->click();
                failures += !save(dialog, out, QStringLiteral("import-contacts-sample"));
                delete dialog;
            }

            // Course management on the busiest day of the last run started, and a new run.
            main->openEntry(QStringLiteral("coursemgmt"));
            if (QWidget* courses = workspace.find(QStringLiteral("frmCourses"))) {
                failures += !save(courses->parentWidget(), out, QStringLiteral("courses-today"));
                // Switches the course list to the selection by instructor before the second
                // capture.
                control<QRadioButton>(courses, "optSelectBy(2)")->click();
                failures +=
                    !save(courses->parentWidget(), out, QStringLiteral("courses-instructor"));
                auto* tabs = control<QTabWidget>(courses, "TabStrip1");
                tabs->setCurrentIndex(1);
                failures += !save(courses->parentWidget(), out, QStringLiteral("course-details"));
                tabs->setCurrentIndex(0);
                control<QPushButton>(courses, "cmdAddCourse")->click();
                // The new-course dialog is looked up as a child QDialog of the courses form.
                if (auto* add = courses->findChild<QDialog*>(QStringLiteral("frmAddCourse"))) {
                    failures += !save(add, out, QStringLiteral("course-new"));
                }
                workspace.close(QStringLiteral("frmCourses"));
            }

            // The trip roster on its fullest trip, each tab.
            main->openEntry(QStringLiteral("TripList"));
            if (QWidget* roster = workspace.find(QStringLiteral("frmTripList"))) {
                {
                    Db db = workspace.database().open();
                    // The subquery counts triplist rows per dive_id and keeps the largest; the
                    // join then returns that dive's date, time and trip type.
                    QSqlQuery q = db.query(QStringLiteral(
                        "SELECT d.date, d.time, d.trip_type FROM dives d JOIN (SELECT dive_id, "
                        "count(*) AS n FROM triplist GROUP BY dive_id ORDER BY n DESC LIMIT 1) f "
                        "ON f.dive_id = d.id"));
                    if (q.next()) {
                        // The form is cast to RosterHandOff; if the cast fails, the roster stays
                        // on whatever it opened with.
                        if (auto* shown = dynamic_cast<RosterHandOff*>(roster)) {
                            shown->showTrip(q.value(0).toString(), q.value(1).toString(),
                                            q.value(2).toLongLong());
                        }
                    }
                }
                auto* tabs = control<QTabWidget>(roster, "TabStrip1");
                const char* names[] = {"details", "participants", "equipment", "options"};
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    failures += !save(roster->parentWidget(), out,
                                      QStringLiteral("trip-roster-") + QLatin1String(names[i]));
                }
                // The equipment tab with a type open, and the gas mixes of its first person.
                control<QTabWidget>(roster, "TabStrip1")
                    ->setCurrentWidget(control<QWidget>(roster, "tabEquipment"));
                // Expands the second top-level item, and only when there are at least two.
                auto* tree = control<QTreeWidget>(roster, "TreeView1");
                if (tree->topLevelItemCount() > 1) {
                    tree->topLevelItem(1)->setExpanded(true);
                }
                failures += !save(roster->parentWidget(), out,
                                  QStringLiteral("trip-roster-equipment-open"));
                control<QPushButton>(roster, "cmdMix")->click();
                // frmMixedGases is looked up through the workspace and captured only if it is a
                // QDialog.
                if (auto* mixes = qobject_cast<QDialog*>(workspace.find(QStringLiteral("frmMixedGases")))) {
                    failures += !save(mixes, out, QStringLiteral("mixed-gases"));
                    mixes->close();
                }
                workspace.close(QStringLiteral("frmTripList"));
            }

            // Dive logging on the trip with the most logged dives, each tab.
            main->openEntry(QStringLiteral("DiveLogging"));
            if (QWidget* logging = workspace.find(QStringLiteral("frmDiveLogging"))) {
                {
                    Db db = workspace.database().open();
                    // Grouped by dive and dive_number, so the winner is one numbered dive of one
                    // trip, the one with the most rows marked as dived.
                    QSqlQuery q = db.query(QStringLiteral(
                        "SELECT d.date, d.time, d.trip_type, t.dive_number FROM dives d JOIN "
                        "triplist l ON l.dive_id = d.id JOIN triplist_dive_details t ON "
                        "t.triplist_id = l.id WHERE t.dived <> 0 GROUP BY d.id, t.dive_number "
                        "ORDER BY count(*) DESC LIMIT 1"));
                    if (q.next()) {
                        if (auto* shown = dynamic_cast<DiveLogHandOff*>(logging)) {
                            shown->showDive(q.value(0).toString(), q.value(1).toString(),
                                            q.value(2).toLongLong(), q.value(3).toInt());
                        }
                    }
                }
                auto* tabs = control<QTabWidget>(logging, "TabStrip1");
                const char* names[] = {"details", "logs"};
                // Stops after two tabs, so the loop never reads past the two names.
                for (int i = 0; i < tabs->count() && i < 2; ++i) {
                    tabs->setCurrentIndex(i);
                    failures += !save(logging->parentWidget(), out,
                                      QStringLiteral("dive-logging-") + QLatin1String(names[i]));
                }
                workspace.close(QStringLiteral("frmDiveLogging"));
            }

            // Leaves the event loop; exec returns 0 when every capture saved and 1 otherwise.
            QCoreApplication::exit(failures == 0 ? 0 : 1);
        });
    });
    // Any result other than Running prints this message and exits with 1 before the event loop
    // starts, so no capture after the splash is made.
    if (startUp.run() != StartUp::Result::Running) {
        QTextStream(stderr) << "another copy runs on this folder\n";
        return 1;
    }
    // Runs until the tour callback calls exit.
    return QApplication::exec();
}
