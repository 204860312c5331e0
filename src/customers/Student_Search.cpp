#include "customers/Student_Search.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/CustomerStore.h"
#include "customers/frmCustomers.h"
#include "platform/BusyCursor.h"
#include "platform/Messages.h"
#include "platform/ReportList.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/DbError.h"

Student_Search::Student_Search(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("Student_Search"));
    setWindowTitle(QStringLiteral(" Customer Search"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav03.svg")));

    first_name = new QLineEdit(this);
    first_name->setObjectName(QStringLiteral("first_name"));
    first_name->setMaxLength(100);
    last_name = new QLineEdit(this);
    last_name->setObjectName(QStringLiteral("last_name"));
    last_name->setMaxLength(100);
    Command1 = new QPushButton(QStringLiteral("Search"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setAutoDefault(true);

    searchList = new ReportList(this);
    searchList->setObjectName(QStringLiteral("searchList"));
    searchList->setColumns({QStringLiteral("Last Name"), QStringLiteral("First Name"),
                            QStringLiteral("Date of Birth"), QStringLiteral("Country")},
                           {150, 130, 100, 120});
    // A row dragged onto another window offers the customer as "C" and the id.
    searchList->setDragText([this](int row) -> QString {
        return QStringLiteral("C") + QString::number(searchList->id(row));
    });

    cmdAddRoster = new QPushButton(QStringLiteral("Add To Open Roster"), this);
    cmdAddRoster->setObjectName(QStringLiteral("cmdAddRoster"));
    cmdAddCourse = new QPushButton(QStringLiteral("Add to Open Course"), this);
    cmdAddCourse->setObjectName(QStringLiteral("cmdAddCourse"));
    cmdAddCourse->setEnabled(false);
    btnViewStudent = new QPushButton(QStringLiteral("View Selected Customer's Details"), this);
    btnViewStudent->setObjectName(QStringLiteral("btnViewStudent"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("First Name"), this), 0, 0);
    names->addWidget(new QLabel(QStringLiteral("Last Name"), this), 0, 1);
    names->addWidget(first_name, 1, 0);
    names->addWidget(last_name, 1, 1);
    names->addWidget(Command1, 1, 2);
    names->setColumnStretch(0, 1);
    names->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAddRoster);
    buttons->addWidget(cmdAddCourse);
    buttons->addStretch();
    buttons->addWidget(btnViewStudent);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addWidget(searchList, 1);
    layout->addLayout(buttons);
    setFixedSize(QSize(640, 460));

    connect(Command1, &QPushButton::clicked, this, &Student_Search::search);
    connect(first_name, &QLineEdit::returnPressed, this, &Student_Search::search);
    connect(last_name, &QLineEdit::returnPressed, this, &Student_Search::search);
    connect(searchList, &ReportList::rowClicked, this, &Student_Search::pickRow);
    connect(searchList, &ReportList::rowDoubleClicked, this, &Student_Search::viewSelected);
    connect(btnViewStudent, &QPushButton::clicked, this, &Student_Search::viewSelected);
    connect(cmdAddRoster, &QPushButton::clicked, this, &Student_Search::addToRoster);
    connect(cmdAddCourse, &QPushButton::clicked, this, &Student_Search::addToCourse);
    connect(btnClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });

    workspace_.refreshCustomerCount();
    updateAddToRoster();
    updateAddToCourse();
}

bool Student_Search::event(QEvent* event) {
    // Whether a roster is open can change while this window is in the background.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        updateAddToRoster();
    }
    return QWidget::event(event);
}

void Student_Search::updateAddToRoster() {
    cmdAddRoster->setEnabled(workspace_.findAs<RosterHandOff>(QStringLiteral("frmTripList")) !=
                             nullptr);
}

void Student_Search::updateAddToCourse() {
    const auto* courses = workspace_.findAs<CourseHandOff>(QStringLiteral("frmCourses"));
    cmdAddCourse->setEnabled(courses && courses->hasCourseRuns());
}

void Student_Search::search() {
    BusyCursor busy;
    std::vector<CustomerRow> found;
    try {
        found = CustomerStore(workspace_.database()).search(first_name->text(), last_name->text());
    } catch (const DbError& e) {
        workspace_.services().messages.error(
            QStringLiteral("The customers could not be read from the database.\n\n") + e.text(), {},
            this);
    }
    std::vector<ReportList::Row> rows;
    rows.reserve(found.size());
    for (CustomerRow& c : found) {
        rows.push_back({{},
                        {std::move(c.lastName), std::move(c.firstName), std::move(c.dateOfBirth),
                         std::move(c.country)},
                        {},
                        c.id});
    }
    searchList->setRows(std::move(rows));
    // As in every list of the program, the first row stands selected.
    searchList->selectRow(0);
}

long Student_Search::selectedCustomer() const {
    const int row = searchList->selectedRow();
    return row < 0 ? -1 : searchList->id(row);
}

void Student_Search::pickRow(int row) {
    if (row < 0 || row >= searchList->rowCount()) {
        return;
    }
    ProgramState& state = workspace_.state();
    state.CurrentCustomerId = searchList->id(row);
    state.CurrentCustomerName =
        searchList->text(row, 1) + QLatin1Char(' ') + searchList->text(row, 0);
}

void Student_Search::viewSelected() {
    if (searchList->rowCount() == 0) {
        return;
    }
    const int row = searchList->selectedRow();
    if (row < 0) {
        return;
    }
    const long id = searchList->id(row);
    try {
        if (!CustomerStore(workspace_.database()).find(id)) {
            return;
        }
    } catch (const DbError&) {
        return;
    }
    pickRow(row);
    // The record window opens afresh on the chosen customer.
    if (!workspace_.close<frmCustomers>()) {
        return;
    }
    workspace_.show<frmCustomers>();
}

void Student_Search::addToRoster() {
    auto* roster = workspace_.findAs<RosterHandOff>(QStringLiteral("frmTripList"));
    const int row = searchList->selectedRow();
    if (!roster || row < 0) {
        return;
    }
    const long id = searchList->id(row);
    const QString name = searchList->text(row, 1) + QLatin1Char(' ') + searchList->text(row, 0);
    try {
        CustomerStore(workspace_.database())
            .addToRoster(roster->currentDiveId(), id, name, roster->defaultTanks(),
                         roster->defaultRole());
    } catch (const DbError& e) {
        workspace_.services().messages.error(
            QStringLiteral("The customer could not be added to the roster.\n\n") + e.text(), {},
            this);
        return;
    }
    roster->popParticipantList(false);
}

void Student_Search::addToCourse() {
    Messages& messages = workspace_.services().messages;
    if (searchList->rowCount() == 0) {
        messages.warning(
            QStringLiteral("Error: No course was selected in the Course Management window"), {},
            this);
        return;
    }
    auto* courses = workspace_.findAs<CourseHandOff>(QStringLiteral("frmCourses"));
    if (!courses || !courses->hasCourseRuns()) {
        return;
    }
    const std::optional<long> run = courses->selectedCourseRun();
    const int row = searchList->selectedRow();
    if (!run || row < 0) {
        return;
    }
    const long id = searchList->id(row);
    const QString first = searchList->text(row, 1);
    const QString last = searchList->text(row, 0);
    bool added = false;
    try {
        added = CustomerStore(workspace_.database())
                    .addToCourse(*run, id, first + QLatin1Char(' ') + last);
    } catch (const DbError& e) {
        messages.error(
            QStringLiteral("The customer could not be added to the course.\n\n") + e.text(), {},
            this);
        return;
    }
    if (!added) {
        messages.warning(QStringLiteral("This customer is already listed for the selected course."),
                         {}, this);
        return;
    }
    courses->refreshSelectedCourseRun();
    messages.information(QStringLiteral("Customer '") + first + QLatin1Char(' ') + last +
                             QStringLiteral("' has been added to the open course."),
                         {}, this);
}
