/*
 * Lets the user pick an instructor (or all of them), a date range and an ordering, then prints or
 * exports the courses completed in that range. The constructor builds the controls, sets the range
 * to run from a month before today up to today, and fills the instructor list from the database.
 * Print and export both go through reportLines, which reads the lines once per request through
 * CourseRunStore::coursesCompleted. Printing hands the lines to a short-lived printout window, and
 * exporting writes them into an XLSX workbook and then saves it.
 */
#include "courses/frmCoursesCompleted.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "courses/CourseWorkbooks.h"
#include "courses/WorkbookExport.h"
#include "courses/frmPrintCoursesCompleted.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "platform/XlsxWorkbook.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "widgets/NamedControls.h"

namespace {

using NamedControls::button;

// Both range pickers share this setup; the object name is set so that name-based lookups can find
// each picker.
QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    picker->setCalendarPopup(true);
    return picker;
}

}  // namespace

frmCoursesCompleted::frmCoursesCompleted(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmCoursesCompleted"));
    setWindowTitle(QStringLiteral(" Courses Completed"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav12.svg")));

    Instructor = new QComboBox(this);
    Instructor->setObjectName(QStringLiteral("Instructor"));
    calendar1 = datePicker(this, "calendar1");
    calendar2 = datePicker(this, "calendar2");
    cmbGroupBy = new QComboBox(this);
    cmbGroupBy->setObjectName(QStringLiteral("cmbGroupBy"));
    // Each item carries its CompletedOrder value as an int, and reportLines casts that value back,
    // so the item data and the enum must stay in step.
    cmbGroupBy->addItem(QStringLiteral("Date"), static_cast<int>(CompletedOrder::Date));
    cmbGroupBy->addItem(QStringLiteral("Instructor"), static_cast<int>(CompletedOrder::Instructor));
    cmbGroupBy->addItem(QStringLiteral("Course"), static_cast<int>(CompletedOrder::Course));
    cmdPrint = button(this, "cmdPrint", QStringLiteral("Print Report"));
    btnExport = button(this, "btnExport", QStringLiteral("Export Report to Excel"));
    btnClose = button(this, "btnClose", QStringLiteral("Close"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Instructor:"), Instructor);
    form->addRow(QStringLiteral("Display From:"), calendar1);
    form->addRow(QStringLiteral("Display To:"), calendar2);
    form->addRow(QStringLiteral("Group By:"), cmbGroupBy);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(btnExport);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(QSize(440, 200));

    connect(cmdPrint, &QPushButton::clicked, this, &frmCoursesCompleted::printReport);
    connect(btnExport, &QPushButton::clicked, this, &frmCoursesCompleted::exportReport);
    connect(btnClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });

    // The clock comes from the services rather than the system date, so the default range follows
    // whatever clock the workspace supplies.
    const QDate today = workspace_.services().clock.today();
    calendar1->setDate(today.addMonths(-1));
    calendar2->setDate(today);
    fillInstructors();
}

void frmCoursesCompleted::fillInstructors() {
    // The first entry carries -1, which reportLines turns into "no instructor filter"; the real
    // ids follow in the order the store returns them.
    Instructor->addItem(QStringLiteral("All Instructors"), QVariant::fromValue<qint64>(-1));
    std::vector<std::pair<qint64, QString>> staff;
    // A failure leaves the choice of all instructors; the user has been told.
    attempt(workspace_.services().messages, this,
            QStringLiteral("The instructors could not be listed."), [&] {
                Db db = workspace_.database().open();
                staff = CourseRunStore(db).reportInstructors();
            });
    // If the read failed, staff is still empty, so only the "All Instructors" entry remains.
    for (const auto& [id, name] : staff) {
        Instructor->addItem(name, QVariant::fromValue<qint64>(id));
    }
    Instructor->setCurrentIndex(0);
}

QString frmCoursesCompleted::title() const {
    return CourseWorkbooks::completedTitle(calendar1->date(), calendar2->date());
}

std::optional<std::vector<CompletedCourseLine>> frmCoursesCompleted::reportLines() {
    // A negative id is the "All Instructors" marker and becomes std::nullopt in the query below.
    const qint64 instructor = Instructor->currentData().toLongLong();
    const auto order = static_cast<CompletedOrder>(cmbGroupBy->currentData().toInt());
    const long from = Dates::dateNumber(calendar1->date());
    const long to = Dates::dateNumber(calendar2->date());
    std::vector<CompletedCourseLine> lines;
    // attempt reports a failure to the user and returns false; returning nullopt then lets callers
    // tell a failed read from an empty result.
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The report could not be made."), [&] {
                     // The busy cursor is scoped to the lambda, so it is restored before any
                     // failure message is shown.
                     BusyCursor busy;
                     Db db = workspace_.database().open();
                     lines = CourseRunStore(db).coursesCompleted(
                         from, to,
                         instructor < 0 ? std::nullopt : std::optional<qint64>(instructor),
                         order);
                 })) {
        return std::nullopt;
    }
    return lines;
}

// Unlike export, an empty result still goes on to the printout.
void frmCoursesCompleted::printReport() {
    const auto lines = reportLines();
    if (!lines) {
        return;
    }
    // The printout window lives for this one print; its printout keeps the grid it needs.
    frmPrintCoursesCompleted printing(workspace_, this);
    // The grid must be filled before printReport is called, because the printout reads from it.
    printing.fillGrid(*lines);
    printing.printReport(title());
}

void frmCoursesCompleted::exportReport() {
    const auto lines = reportLines();
    if (!lines) {
        return;
    }
    Services& services = workspace_.services();
    // An empty result produces an information message and no workbook at all.
    if (lines->empty()) {
        services.messages.information(
            QStringLiteral(
                "There are no courses completed for the dates set and instructor(s) selected"),
            {}, this);
        return;
    }
    XlsxWorkbook book;
    {
        // The busy cursor covers only the workbook writing; its scope closes before the save step
        // runs.
        BusyCursor busy;
        CourseWorkbooks::writeCoursesCompleted(book, title(), *lines);
    }
    WorkbookExport::save(services, this, book);
}
