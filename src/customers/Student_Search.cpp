/*
 * Runs the customer search window: the user types name parts, search() reads the matching
 * customers into a ReportList, and buttons pass the selected customer on to the record, the open
 * roster or the open course run. The name parts of the last search are kept in searchedFirst_ and
 * searchedLast_, and every later reread or single-row refresh uses them rather than the boxes.
 * Changes made at this desk arrive through refreshCustomer and those from other desks through
 * SchoolChanges; either one updates only the affected rows or refills the list. The two add
 * buttons follow whether the roster and course windows are open.
 */
#include "customers/Student_Search.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "courses/CourseRunStore.h"
#include "customers/CustomerStore.h"
#include "dives/RosterStore.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/FollowingReads.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "widgets/ReportList.h"

namespace {

const QString kRoster = QStringLiteral("frmTripList");
const QString kCourses = QStringLiteral("frmCourses");
const QString kRecord = QStringLiteral("frmCustomers");

}  // namespace

Student_Search::Student_Search(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("Student_Search"));
    // Only changed rows of the Customers table matter here. The back signal passes all = true, so
    // the whole list is read again.
    connect(&workspace_.changes(), &SchoolChanges::rowsChanged, this,
            [this](const ChangedRows& rows) {
                followOtherDesks(rows.of(QStringLiteral("Customers")), false);
            });
    connect(&workspace_.changes(), &SchoolChanges::back, this,
            [this] { followOtherDesks({}, true); });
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
    searchList->setColumnKind(2, ReportList::Kind::Date);
    // A row dragged onto another window offers the customer as "C" and the id.
    searchList->setDragText([this](int row) -> QString {
        // For example, the row of customer 42 is dragged as "C42".
        return QStringLiteral("C") + QString::number(searchList->id(row));
    });

    cmdAddRoster = new QPushButton(QStringLiteral("Add To Open Roster"), this);
    cmdAddRoster->setObjectName(QStringLiteral("cmdAddRoster"));
    cmdAddCourse = new QPushButton(QStringLiteral("Add to Open Course"), this);
    cmdAddCourse->setObjectName(QStringLiteral("cmdAddCourse"));
    // Starts disabled; the call to updateAddToCourse at the end of the constructor sets its real
    // state.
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
    connect(searchList, &ReportList::rowDoubleClicked, this, &Student_Search::viewSelected);
    connect(btnViewStudent, &QPushButton::clicked, this, &Student_Search::viewSelected);
    connect(cmdAddRoster, &QPushButton::clicked, this, &Student_Search::addToRoster);
    connect(cmdAddCourse, &QPushButton::clicked, this, &Student_Search::addToCourse);
    connect(btnClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
    // Whether a roster or course management is open changes while this window stays open.
    connect(&workspace_, &Workspace::windowOpened, this, [this](const QString& name) {
        if (name == kRoster) {
            updateAddToRoster();
        } else if (name == kCourses) {
            updateAddToCourse();
        }
    });
    connect(&workspace_, &Workspace::windowClosed, this, [this](const QString& name) {
        if (name == kRoster) {
            updateAddToRoster();
        } else if (name == kCourses) {
            updateAddToCourse();
        }
    });

    // The buttons are set once here for windows that are already open; the windowOpened and
    // windowClosed handlers keep them right afterwards.
    workspace_.refreshCustomerCount();
    updateAddToRoster();
    updateAddToCourse();
}

void Student_Search::updateAddToRoster() {
    // Enabled only while a roster window exists that offers the roster hand-off.
    cmdAddRoster->setEnabled(workspace_.findAs<RosterHandOff>(kRoster) != nullptr);
}

void Student_Search::updateAddToCourse() {
    const auto* courses = workspace_.findAs<CourseHandOff>(kCourses);
    // A course window with no course runs also leaves the button off, as there would be nothing to
    // add to.
    cmdAddCourse->setEnabled(courses && courses->hasCourseRuns());
}

void Student_Search::search() {
    BusyCursor busy;
    // The parts are saved before reading because readRows, refreshRow and followOtherDesks all
    // search with these saved values. searched_ also lets later change notifications through.
    searched_ = true;
    searchedFirst_ = first_name->text();
    searchedLast_ = last_name->text();
    ReportList::Rows rows = searchList->newRows();
    const bool read = attempt(workspace_.services().messages, this,
                              QStringLiteral("The customers could not be read from the database."),
                              [&] { rows = readRows(); });
    // A new search is the user's: as in every list of the program, its first row stands
    // selected.
    const ReportList::Change change(*searchList);
    // On a failed read, attempt has already shown its message, and the list still gets freshly
    // made rows rather than keeping the previous search's results.
    searchList->setRows(read ? std::move(rows) : ReportList::Rows(4));
    searchList->setCurrentRow(0);
}

ReportList::Rows Student_Search::readRows() const {
    // Each match is copied into the rows inside the callback, while its UTF-8 views are valid. The
    // calls go last name, first name, date, country, which is the column order set in the
    // constructor.
    ReportList::Rows rows = searchList->newRows();
    Db db = workspace_.database().open();
    CustomerStore(db).search(searchedFirst_, searchedLast_, [&rows](const CustomerMatch& m) {
        rows.add(m.id());
        rows.utf8(m.lastName());
        rows.utf8(m.firstName());
        rows.dateUtf8(m.dateOfBirth());
        rows.utf8(m.country());
    });
    return rows;
}

void Student_Search::refreshCustomer(qint64 customerId) {
    if (!searched_) {
        // Nothing is listed yet, so no row can be out of date.
        return;
    }
    // A failure is reported and the list is left as it was.
    attempt(workspace_.services().messages, this,
            QStringLiteral("The customer list could not be brought up to date."),
            [&] { refreshRow(customerId); });
}

void Student_Search::refreshRow(qint64 customerId) {
    std::optional<CustomerRow> found;
    {
        // The connection is scoped so that it is closed before the list is touched.
        Db db = workspace_.database().open();
        found = CustomerStore(db).searchOne(customerId, searchedFirst_, searchedLast_);
    }
    const int at = searchList->findId(customerId);
    // The customer is gone or no longer matches the last search's parts, so its row leaves the
    // list.
    if (!found) {
        searchList->removeRow(at);
        return;
    }
    ReportList::Row row;
    row.id = found->id;
    row.texts = {found->lastName, found->firstName, found->dateOfBirth, found->country};
    // A customer who now matches but was not listed is appended at the end rather than sorted in.
    if (at >= 0) {
        searchList->setRow(at, row);
    } else {
        searchList->appendRow(row);
    }
}

void Student_Search::followOtherDesks(const QSet<qint64>& customers, bool all) {
    // Nothing happens before the first search, or when none of the changed rows are customers and
    // no full refill was asked for.
    if (!searched_ || (customers.isEmpty() && !all)) {
        return;
    }
    // A list that cannot be read now stays as it was (FollowingReads), and is read again when
    // the server is back.
    FollowingReads::read([&] {
        // Above SchoolChanges::kRefillAbove changed customers, one reread of the whole list
        // replaces the per-row refreshes, each of which opens its own connection.
        if (all || customers.size() > SchoolChanges::kRefillAbove) {
            // With the name parts of the last search, not what may be half typed in the boxes;
            // the customer the user is on stays current.
            searchList->setRows(readRows());
            return;
        }
        for (const qint64 id : customers) {
            refreshRow(id);
        }
    });
}

qint64 Student_Search::selectedCustomer() const {
    return searchList->currentId();
}

QString Student_Search::selectedName() const {
    // Joins first name then last name from columns 1 and 0, so "Ann" and "Lee" give "Ann Lee".
    // With no selected row it gives a null text.
    const int row = searchList->currentRow();
    return row < 0 ? QString()
                   : searchList->text(row, 1) + QLatin1Char(' ') + searchList->text(row, 0);
}

void Student_Search::viewSelected() {
    const qint64 id = selectedCustomer();
    if (id < 0) {
        return;
    }
    // The record is opened only after checking that the customer still exists. A customer deleted
    // elsewhere opens nothing and shows no message.
    bool exists = false;
    // A failed read opens nothing; the message says why.
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The customer's record could not be opened."), [&] {
                     Db db = workspace_.database().open();
                     exists = CustomerStore(db).find(id).has_value();
                 }) ||
        !exists) {
        return;
    }
    if (auto* record = workspace_.handOff<CustomerRecordHandOff>(kRecord)) {
        record->showCustomer(id);
    }
}

void Student_Search::addToRoster() {
    auto* roster = workspace_.findAs<RosterHandOff>(kRoster);
    const qint64 id = selectedCustomer();
    // A roster that shows no trip (still opening) takes nobody.
    if (!roster || id < 0 || roster->currentDiveId() < 0) {
        return;
    }
    // The name is taken from the list and stored with the roster entry, together with the roster's
    // default tanks and role.
    const QString name = selectedName();
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The customer could not be added to the roster."), [&] {
                     Db db = workspace_.database().open();
                     RosterStore(db).addCustomer(roster->currentDiveId(), id, name,
                                                 roster->defaultTanks(), roster->defaultRole());
                 })) {
        return;
    }
    // The roster reloads its participants only after a successful write.
    roster->popParticipantList(false);
}

void Student_Search::addToCourse() {
    Messages& messages = workspace_.services().messages;
    // With an empty result list there is no customer to add, and this warning is shown before
    // anything else is checked.
    if (searchList->rowCount() == 0) {
        messages.warning(
            QStringLiteral("Error: No course was selected in the Course Management window"), {},
            this);
        return;
    }
    auto* courses = workspace_.findAs<CourseHandOff>(kCourses);
    // The course window and its runs are checked again at click time, since either may have gone
    // since the button was enabled.
    if (!courses || !courses->hasCourseRuns()) {
        return;
    }
    const std::optional<qint64> run = courses->selectedCourseRun();
    const qint64 id = selectedCustomer();
    if (!run || id < 0) {
        return;
    }
    const QString name = selectedName();
    // RunGone is only a starting value; a failed attempt returns before it is read.
    CourseRunStore::Added added = CourseRunStore::Added::RunGone;
    if (!attempt(messages, this, QStringLiteral("The customer could not be added to the course."),
                 [&] {
                     Db db = workspace_.database().open();
                     added = CourseRunStore(db).addCustomer(*run, id, name);
                 })) {
        return;
    }
    // There are three outcomes. "Already listed" and "run gone" each warn and stop, and any other
    // result refreshes the selected run and confirms.
    if (added == CourseRunStore::Added::AlreadyListed) {
        messages.warning(QStringLiteral("This customer is already listed for the selected course."),
                         {}, this);
        return;
    }
    if (added == CourseRunStore::Added::RunGone) {
        messages.warning(QStringLiteral("The selected course is no longer in the database; the "
                                        "customer was not added."),
                         {}, this);
        // Course management lists what is stored again.
        courses->updatePage(courses->byDate() ? 1 : 2);
        return;
    }
    // Course management's selected run is refreshed before the confirmation is shown.
    courses->refreshSelectedCourseRun();
    messages.information(
        QStringLiteral("Customer '") + name + QStringLiteral("' has been added to the open course."),
        {}, this);
}
