/*
 * Shows one customer record in a tabbed window for viewing, adding, changing, deleting and
 * printing, with the customer's logged dives and completed courses on their own tabs. A caller
 * opens a record with showCustomer or showNewCustomer; each one checks mayLeaveRecord, refills the
 * pick lists, loads the fields and then brings the window forward. loadExisting keeps the record
 * as read in loaded_ and the form as first filled in shownAtLoad_. save() uses both through
 * keepUnchanged, so only fields the user edited overwrite the stored values, and it reports when
 * another desk deleted or changed the row in the meantime. customerId_ is -1 for a record not yet
 * inserted; that value blocks the Log and Courses tabs and photo upload, and makes leaving or
 * closing the window ask first.
 */
#include "customers/frmCustomers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "courses/CourseCatalogueStore.h"
#include "courses/CourseRunStore.h"
#include "customers/CustomerPrintout.h"
#include "widgets/SavedElsewhere.h"
#include "dives/DiveFormats.h"
#include "dives/DiveLinks.h"
#include "dives/DiveLogStore.h"
#include "dives/UddfExportAction.h"
#include "imaging/PhotoFile.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/PrinterChooser.h"
#include "printing/PrintoutRunner.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/ReferenceLists.h"
#include "store/Settings.h"
#include "widgets/NamedControls.h"
#include "widgets/PhotoFrame.h"
#include "widgets/ReportList.h"

namespace {

// The insurance and medical boxes offer exactly these two texts, and fromFields reads a flag as
// true only when the text equals kYes.
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

// The photo frame, 1815 x 2175 twips, on screen.
const QSize kFrame = PhotoFrame::size();

// The oldest date of birth that can be entered; the day before it stands for "not known" and
// shows as an empty box.
const QDate kOldestBirthDate(1880, 1, 1);
// 31 December 1879. DTPicker1's minimum date is this day, so setSpecialValueText draws it as a
// blank box, and fromFields leaves Date_of_Birth unset when it is chosen.
const QDate kBirthDateUnknown = kOldestBirthDate.addDays(-1);

using NamedControls::lineEdit;
using NamedControls::memo;
using NamedControls::pickList;

// Fills a box with the two fixed answers, kYes at index 0 and kNo at index 1.
void fillYesNo(QComboBox* combo) {
    combo->addItems({kYes, kNo});
}

// Selects the stored country. A stored value that the list does not offer (in exactly that
// spelling) is put at the top of the list, so that saving the record keeps it rather than
// silently putting another country in its place.
void selectCountry(QComboBox* combo, const QString& stored) {
    // Only an exact, case-sensitive match counts, so "france" stored against a listed "France" is
    // inserted as its own entry rather than quietly changed to "France" on the next save.
    const int index = combo->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    combo->insertItem(0, stored);
    combo->setCurrentIndex(0);
}

// Returns the first item whose data, read as a 64-bit integer, equals value, or -1 when none does.
// Passing -1 to setCurrentIndex then leaves the box with no current entry, and fromFields treats
// that case on its own.
int indexOfValue(const QComboBox* combo, qint64 value) {
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toLongLong() == value) {
            return i;
        }
    }
    return -1;
}

// The text of a box of several lines as it is stored: lines end in CR LF, as everywhere in the
// school's data and as the printout expects.
QString storedLines(const QPlainTextEdit* edit) {
    // QPlainTextEdit separates lines with a bare LF, so each one is widened here. For example
    // "Flat 2\nHigh St" becomes "Flat 2\r\nHigh St".
    QString text = edit->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Stores ids as qlonglong, so toLongLong() reads back the same 64-bit value for both real ids and
// the -1 that stands for "none".
QVariant idData(qint64 id) {
    return QVariant::fromValue(static_cast<qlonglong>(id));
}

// The fields of `edited` that still show what the record showed when it was read take the
// stored value back, so that saving an unchanged field never rewrites it (a date that was never
// given, line breaks, a number the list cannot show).
Customer keepUnchanged(Customer edited, const Customer& shownAtLoad, const Customer& stored) {
    // Works on any Customer field through a pointer to member. A field counts as untouched when
    // the edited value still equals what fromFields produced straight after loading, even if the
    // user changed it and then changed it back.
    const auto keep = [&](auto Customer::*field) {
        if (edited.*field == shownAtLoad.*field) {
            edited.*field = stored.*field;
        }
    };
    // Only the fields listed below are restored; every other field, id included, is written
    // exactly as fromFields produced it.
    keep(&Customer::first_name);
    keep(&Customer::last_name);
    // Example: a stored birth date earlier than 1880 loads as "not known", so both edited and
    // shownAtLoad carry no date, and this line puts the stored date back instead of clearing it.
    keep(&Customer::Date_of_Birth);
    keep(&Customer::medical);
    keep(&Customer::insurance);
    keep(&Customer::comments);
    keep(&Customer::traininglevel);
    keep(&Customer::address);
    keep(&Customer::country);
    keep(&Customer::telephone);
    keep(&Customer::email_address);
    keep(&Customer::hotel);
    keep(&Customer::room);
    keep(&Customer::emergencyname);
    keep(&Customer::emergencyaddress);
    keep(&Customer::emergencycountry);
    keep(&Customer::emergencytelephone);
    keep(&Customer::emergencyemail_address);
    return edited;
}

}  // namespace

// Builds the widgets, lays them out and connects the signals. The window starts in the "adding"
// caption, but the fields are only filled once showCustomer or showNewCustomer runs.
frmCustomers::frmCustomers(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmCustomers"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav09.svg")));

    txtFirstName = lineEdit(this, "txtFirstName", 50);
    txtLastName = lineEdit(this, "txtLastName", 100);
    lblID = new QLabel(QStringLiteral("None"), this);
    lblID->setObjectName(QStringLiteral("lblID"));
    // A hidden copy of the id as text, kept in step by setCustomerId. It starts at "-1", the value
    // for a record that has not been inserted.
    txtID = lineEdit(this, "txtID", 0);
    txtID->setVisible(false);
    txtID->setText(QStringLiteral("-1"));

    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    buildDetails();
    buildContact();
    buildEmergency();
    buildLog();
    buildCourses();
    // The keys follow the order in which the build functions add the tabs. tabChanged compares
    // these keys rather than the visible captions, which read differently, for example "Dive Log"
    // for "Log".
    const char* keys[] = {"Details", "Contact", "Emergency", "Log", "Courses"};
    for (int i = 0; i < TabStrip1->count(); ++i) {
        TabStrip1->tabBar()->setTabData(i, QLatin1String(keys[i]));
    }

    chkLocked = new QCheckBox(QStringLiteral("Locked Text:"), this);
    chkLocked->setObjectName(QStringLiteral("chkLocked"));
    chkLocked->setLayoutDirection(Qt::RightToLeft);
    cmdPrint = new QPushButton(QStringLiteral("Print Details"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdSave = new QPushButton(QStringLiteral("Save Changes"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdDeleteCustomer = new QPushButton(QStringLiteral("Delete Customer"), this);
    cmdDeleteCustomer->setObjectName(QStringLiteral("cmdDeleteCustomer"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("First Name:"), this), 0, 0);
    top->addWidget(txtFirstName, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Last Name:"), this), 0, 2);
    top->addWidget(txtLastName, 0, 3);
    auto* idBox = new QHBoxLayout;
    idBox->addWidget(new QLabel(QStringLiteral("ID:"), this));
    idBox->addWidget(lblID);
    top->addLayout(idBox, 0, 4);
    top->setColumnStretch(1, 2);
    top->setColumnStretch(3, 3);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkLocked);
    bottom->addStretch();
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdDeleteCustomer);
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TabStrip1, 1);
    layout->addLayout(bottom);
    // A fixed size: buildLog splits its buttons over two rows to fit this width.
    setFixedSize(QSize(640, 470));

    // The link to the dive-log window comes with that window.
    cmdPrintLog->setEnabled(false);
    // Both link buttons stay disabled unless the workspace can create the window they would open.
    cmdShowRoster->setEnabled(workspace_.hasFactory(QStringLiteral("frmTripList")));
    cmdShowLog->setEnabled(workspace_.hasFactory(QStringLiteral("frmDiveLogging")));

    connect(chkLocked, &QCheckBox::toggled, this, &frmCustomers::setLocked);
    connect(TabStrip1, &QTabWidget::currentChanged, this, &frmCustomers::tabChanged);
    // activated fires only on a choice made by the user. Setting the index from code, as
    // loadExisting does, does not reload the training levels through this handler.
    connect(cmbAgencyLevel, &QComboBox::activated, this, [this](int index) {
        fillTrainingLevels(cmbAgencyLevel->itemData(index).toLongLong());
    });
    connect(cmdClearBirthDate, &QToolButton::clicked, this, &frmCustomers::setBirthDateUnknown);
    connect(cmdUploadPhoto, &QPushButton::clicked, this, &frmCustomers::uploadPhoto);
    connect(cmdSave, &QPushButton::clicked, this, &frmCustomers::save);
    connect(cmdDeleteCustomer, &QPushButton::clicked, this, &frmCustomers::deleteCustomer);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCustomers::printDetails);
    // Exports under the id and the name as they are now; for an unsaved record the button stays
    // disabled, because clearFields disables it and only fillDiveLog enables it.
    connect(cmdExportUddf, &QPushButton::clicked, this, [this] {
        exportDiveLogUddf(workspace_, this, UddfExport::Whose::Customer, customerId_,
                          txtFirstName->text() + QLatin1Char(' ') + txtLastName->text());
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
    // currentRow may be -1 when nothing is selected; showCourse ignores any row outside the list.
    connect(btnShowCourse, &QPushButton::clicked, this,
            [this] { showCourse(courseList->currentRow()); });
    connect(courseList, &ReportList::rowDoubleClicked, this, &frmCustomers::showCourse);
    connect(cmdShowRoster, &QPushButton::clicked, this, &frmCustomers::showRoster);
    connect(cmdShowLog, &QPushButton::clicked, this, &frmCustomers::showLog);
    connect(cmdPrintLog, &QPushButton::clicked, this, &frmCustomers::printLog);

    // Help topic 16 goes with adding a customer; loadExisting switches to 15 for viewing one.
    setProperty("helpTopic", 16);
    setWindowTitle(QStringLiteral(" Adding New Customer"));
}

// Builds the first tab: date of birth with its "not known" button, the two yes/no boxes, the
// agency and course boxes, comments, and the photo frame with its upload button.
void frmCustomers::buildDetails() {
    tabDetails = new QWidget(TabStrip1);
    tabDetails->setObjectName(QStringLiteral("tabDetails"));
    DTPicker1 = new QDateEdit(tabDetails);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setCalendarPopup(true);
    // Allowing the day before kOldestBirthDate lets the picker hold the "not known" value, which
    // the special value text shows as a single space.
    DTPicker1->setMinimumDate(kBirthDateUnknown);
    DTPicker1->setSpecialValueText(QStringLiteral(" "));
    cmdClearBirthDate = new QToolButton(tabDetails);
    cmdClearBirthDate->setObjectName(QStringLiteral("cmdClearBirthDate"));
    cmdClearBirthDate->setText(QStringLiteral("Not known"));
    cmdClearBirthDate->setToolTip(QStringLiteral("The date of birth is not known"));
    cmbInsurance = pickList(tabDetails, "cmbInsurance");
    fillYesNo(cmbInsurance);
    cmbMedical = pickList(tabDetails, "cmbMedical");
    fillYesNo(cmbMedical);
    cmbAgencyLevel = pickList(tabDetails, "cmbAgencyLevel");
    cmbTrainingLevel = pickList(tabDetails, "cmbTrainingLevel");
    txtComments = memo(tabDetails, "txtComments");

    fraPhoto = new QWidget(tabDetails);
    fraPhoto->setObjectName(QStringLiteral("fraPhoto"));
    // The frame keeps the on-screen size of the photo frame; imgPhoto inside it is filled by
    // PhotoFrame::show and emptied by PhotoFrame::clear.
    fraPhoto->setFixedSize(kFrame);
    fraPhoto->setAutoFillBackground(true);
    QPalette framePalette = fraPhoto->palette();
    framePalette.setColor(QPalette::Window, QColor(0xE8, 0xEE, 0xF4));
    fraPhoto->setPalette(framePalette);
    imgPhoto = new QLabel(fraPhoto);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setAlignment(Qt::AlignCenter);
    cmdUploadPhoto = new QPushButton(QStringLiteral("Upload Photo"), tabDetails);
    cmdUploadPhoto->setObjectName(QStringLiteral("cmdUploadPhoto"));

    auto* form = new QFormLayout;
    auto* born = new QHBoxLayout;
    born->addWidget(DTPicker1, 1);
    born->addWidget(cmdClearBirthDate);
    form->addRow(QStringLiteral("Date of Birth:"), born);
    form->addRow(QStringLiteral("Insurance:"), cmbInsurance);
    form->addRow(QStringLiteral("Medical:"), cmbMedical);
    auto* level = new QHBoxLayout;
    level->addWidget(cmbAgencyLevel, 1);
    // The course box gets twice the stretch of the agency box beside it.
    level->addWidget(cmbTrainingLevel, 2);
    form->addRow(QStringLiteral("Training Level:"), level);
    form->addRow(QStringLiteral("Comments:"), txtComments);

    auto* photo = new QVBoxLayout;
    photo->addWidget(fraPhoto, 0, Qt::AlignHCenter);
    photo->addWidget(cmdUploadPhoto);
    photo->addStretch();

    auto* layout = new QHBoxLayout(tabDetails);
    layout->addLayout(form, 1);
    layout->addSpacing(12);
    layout->addLayout(photo);
    TabStrip1->addTab(tabDetails, QStringLiteral("Details"));
}

// Builds the contact tab. Its country box is filled by fillPickLists and set by selectCountry.
void frmCustomers::buildContact() {
    tabContact = new QWidget(TabStrip1);
    tabContact->setObjectName(QStringLiteral("tabContact"));
    txtAddress = memo(tabContact, "txtAddress");
    cmbCountry = pickList(tabContact, "cmbCountry");
    txtTelephone = lineEdit(tabContact, "txtTelephone", 50);
    txtEmail = lineEdit(tabContact, "txtEmail", 100);
    txtHotel = lineEdit(tabContact, "txtHotel", 100);
    txtRoom = lineEdit(tabContact, "txtRoom", 100);
    auto* form = new QFormLayout(tabContact);
    form->addRow(QStringLiteral("Address:"), txtAddress);
    form->addRow(QStringLiteral("Country:"), cmbCountry);
    form->addRow(QStringLiteral("Telephone:"), txtTelephone);
    form->addRow(QStringLiteral("Email:"), txtEmail);
    form->addRow(QStringLiteral("Hotel:"), txtHotel);
    form->addRow(QStringLiteral("Room Number:"), txtRoom);
    TabStrip1->addTab(tabContact, QStringLiteral("Contact"));
}

// Builds the emergency-contact tab; it uses the same country list as the contact tab.
void frmCustomers::buildEmergency() {
    tabEmergency = new QWidget(TabStrip1);
    tabEmergency->setObjectName(QStringLiteral("tabEmergency"));
    txtEmergencyName = lineEdit(tabEmergency, "txtEmergencyName", 100);
    txtEmergencyAddress = memo(tabEmergency, "txtEmergencyAddress");
    cmbEmergencyCountry = pickList(tabEmergency, "cmbEmergencyCountry");
    txtEmergencyTelephone = lineEdit(tabEmergency, "txtEmergencyTelephone", 50);
    txtEmergencyEmail = lineEdit(tabEmergency, "txtEmergencyEmail", 100);
    auto* form = new QFormLayout(tabEmergency);
    form->addRow(QStringLiteral("Contact Name:"), txtEmergencyName);
    form->addRow(QStringLiteral("Address:"), txtEmergencyAddress);
    form->addRow(QStringLiteral("Country:"), cmbEmergencyCountry);
    form->addRow(QStringLiteral("Telephone:"), txtEmergencyTelephone);
    form->addRow(QStringLiteral("Email:"), txtEmergencyEmail);
    TabStrip1->addTab(tabEmergency, QStringLiteral("Emergency Contact"));
}

// Builds the dive-log tab: a list of the customer's dives with print, export and link buttons
// below it.
void frmCustomers::buildLog() {
    tabLog = new QWidget(TabStrip1);
    tabLog->setObjectName(QStringLiteral("tabLog"));
    lstLog = new ReportList(tabLog);
    lstLog->setObjectName(QStringLiteral("lstLog"));
    lstLog->setColumns({QStringLiteral("Date"), QStringLiteral("dive_number"),
                        QStringLiteral("Time"), QStringLiteral("Site"), QStringLiteral("Time In"),
                        QStringLiteral("Max Depth"), QStringLiteral("Type")},
                       {80, 90, 50, 140, 70, 75, 40});
    // Columns 0, 1, 4, 5 and 6 get their own kind, Date or Number; columns 2 and 3, time and site,
    // keep the default.
    lstLog->setColumnKind(0, ReportList::Kind::Date);
    lstLog->setColumnKind(1, ReportList::Kind::Number);
    lstLog->setColumnKind(4, ReportList::Kind::Number);
    lstLog->setColumnKind(5, ReportList::Kind::Number);
    lstLog->setColumnKind(6, ReportList::Kind::Number);
    cmdPrintLog = new QPushButton(QStringLiteral("Print Dive Logs"), tabLog);
    cmdPrintLog->setObjectName(QStringLiteral("cmdPrintLog"));
    cmdShowRoster = new QPushButton(QStringLiteral("Show Roster For Selected Dive"), tabLog);
    cmdShowRoster->setObjectName(QStringLiteral("cmdShowRoster"));
    cmdShowLog = new QPushButton(QStringLiteral("Show Log For Selected Dive"), tabLog);
    cmdShowLog->setObjectName(QStringLiteral("cmdShowLog"));
    cmdExportUddf = new QPushButton(QStringLiteral("Export Dive Log (UDDF)..."), tabLog);
    cmdExportUddf->setObjectName(QStringLiteral("cmdExportUddf"));
    cmdExportUddf->setToolTip(
        QStringLiteral("Save this customer's dives for their own dive-log program"));
    // Two rows: the record's window is too narrow for four captions of this length in one.
    auto* buttons = new QVBoxLayout;
    auto* ownLog = new QHBoxLayout;
    ownLog->addWidget(cmdPrintLog);
    ownLog->addWidget(cmdExportUddf);
    ownLog->addStretch();
    auto* links = new QHBoxLayout;
    links->addStretch();
    links->addWidget(cmdShowRoster);
    links->addWidget(cmdShowLog);
    buttons->addLayout(ownLog);
    buttons->addLayout(links);
    auto* layout = new QVBoxLayout(tabLog);
    layout->addWidget(new QLabel(QStringLiteral("Dives performed by this customer:"), tabLog));
    layout->addWidget(lstLog, 1);
    layout->addLayout(buttons);
    TabStrip1->addTab(tabLog, QStringLiteral("Dive Log"));
}

// Builds the tab listing the courses the customer completed, with a button that opens the selected
// run in the course window.
void frmCustomers::buildCourses() {
    tabCourses = new QWidget(TabStrip1);
    tabCourses->setObjectName(QStringLiteral("tabCourses"));
    courseList = new ReportList(tabCourses);
    courseList->setObjectName(QStringLiteral("courseList"));
    // 2250, 1000 and 2250 twips.
    courseList->setColumns({QStringLiteral("Course Name"), QStringLiteral("Agency"),
                            QStringLiteral("Instructor"), QStringLiteral("Date Signed Off")},
                           {150, 67, 150, 100});
    // The sign-off column is a date column, although refreshCustomerCourseList can put "Still
    // Active" in it.
    courseList->setColumnKind(3, ReportList::Kind::Date);
    btnShowCourse =
        new QPushButton(QStringLiteral("Show Selected Course in Course Manager"), tabCourses);
    btnShowCourse->setObjectName(QStringLiteral("btnShowCourse"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnShowCourse);
    auto* layout = new QVBoxLayout(tabCourses);
    layout->addWidget(courseList, 1);
    layout->addLayout(buttons);
    TabStrip1->addTab(tabCourses, QStringLiteral("Courses Completed"));
}

// Asks only when leaving a new, unsaved record in a visible window. It returns true at once during
// a delete, for a record that already has an id, or while the window is hidden, so a saved record
// never asks, even with edited fields.
bool frmCustomers::mayLeaveRecord() {
    if (deleting_ || customerId_ >= 0 || !isVisible()) {
        return true;
    }
    // The answer decides: No keeps the current record, and showCustomer and showNewCustomer then
    // return false.
    return workspace_.services().messages.askYesNo(
        QStringLiteral("Are you sure you wish to close the window without saving your changes?"),
        {}, Messages::Icon::None, this);
}

// Keeps customerId_, the hidden txtID and the visible lblID in step. Any negative id shows as
// "None".
void frmCustomers::setCustomerId(qint64 id) {
    customerId_ = id;
    txtID->setText(QString::number(id));
    lblID->setText(id < 0 ? QStringLiteral("None") : QString::number(id));
}

// Returns false, leaving the window untouched, when the user chooses to stay on an unsaved new
// record.
bool frmCustomers::showCustomer(qint64 customerId) {
    if (!mayLeaveRecord()) {
        return false;
    }
    {
        BusyCursor busy;
        // The tab is reset before loading, because an unsaved record may not stay on Log or
        // Courses.
        TabStrip1->setCurrentIndex(0);
        fillPickLists();
        loadExisting(customerId);
        // Called by hand because setCurrentIndex(0) emits nothing when tab 0 is already current;
        // this makes sure previousTab_ is 0.
        tabChanged(TabStrip1->currentIndex());
    }
    workspace_.activate(this);
    return true;
}

bool frmCustomers::showNewCustomer() {
    if (!mayLeaveRecord()) {
        return false;
    }
    {
        BusyCursor busy;
        TabStrip1->setCurrentIndex(0);
        fillPickLists();
        loadNew();
        tabChanged(TabStrip1->currentIndex());
    }
    workspace_.activate(this);
    return true;
}

// Refills the agency list and both country lists from the database. A failed read leaves the
// vectors empty, so the agency box then holds only "none" and the country boxes are empty.
void frmCustomers::fillPickLists() {
    std::vector<Choice> agencies;
    QStringList countries;
    // Without its lists the record still opens; the message says why they are empty.
    attempt(workspace_.services().messages, this,
            QStringLiteral("The pick lists could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                agencies = CourseCatalogueStore(db).agencies();
                countries = ReferenceLists::countries(db);
            });
    cmbAgencyLevel->clear();
    // "none" with id -1 always comes first. loadNew and loadExisting select index 0 for it when no
    // training level is set.
    cmbAgencyLevel->addItem(QStringLiteral("none"), idData(-1));
    for (const Choice& c : agencies) {
        cmbAgencyLevel->addItem(c.text, idData(c.value));
    }
    cmbCountry->clear();
    cmbCountry->addItems(countries);
    cmbEmergencyCountry->clear();
    cmbEmergencyCountry->addItems(countries);
}

// Lists the courses of one agency in the training-level box and selects the first. With no
// courses, or a failed read, the box holds only "none" with id -1, so it is never left empty here.
void frmCustomers::fillTrainingLevels(qint64 agencyId) {
    cmbTrainingLevel->clear();
    std::vector<Choice> courses;
    attempt(workspace_.services().messages, this,
            QStringLiteral("The courses could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                courses = CourseCatalogueStore(db).coursesOfAgency(agencyId);
            });
    if (courses.empty()) {
        courses.push_back({QStringLiteral("none"), -1});
    }
    for (const Choice& c : courses) {
        cmbTrainingLevel->addItem(c.text, idData(c.value));
    }
    cmbTrainingLevel->setCurrentIndex(0);
}

// Empties every text field, both lists and the photo, and disables the export and print-log
// buttons until fillDiveLog finds dives. The pick lists and the date are set by the callers.
void frmCustomers::clearFields() {
    for (QLineEdit* edit : {txtFirstName, txtLastName, txtTelephone, txtEmail, txtHotel, txtRoom,
                            txtEmergencyName, txtEmergencyTelephone, txtEmergencyEmail}) {
        edit->clear();
    }
    for (QPlainTextEdit* edit : {txtComments, txtAddress, txtEmergencyAddress}) {
        edit->clear();
    }
    lstLog->clear();
    cmdExportUddf->setEnabled(false);
    cmdPrintLog->setEnabled(false);
    courseList->clear();
    clearPhoto();
}

// Prepares the form for a new customer. Resetting loaded_ and setting the id to -1 together send a
// later save() down the insert path.
void frmCustomers::loadNew() {
    loaded_.reset();
    clearFields();
    // A new record starts with today as its date of birth; "Not known" has to be pressed to store
    // no date.
    DTPicker1->setDate(workspace_.services().clock.today());
    chkLocked->setChecked(false);
    setLocked(false);
    cmdPrint->setEnabled(false);
    cmdDeleteCustomer->setEnabled(false);
    setCustomerId(-1);
    setWindowTitle(QStringLiteral(" Adding New Customer"));
    cmbInsurance->setCurrentText(kNo);
    cmbMedical->setCurrentText(kNo);
    cmbAgencyLevel->setCurrentIndex(0);
    cmbTrainingLevel->clear();
    cmbTrainingLevel->addItem(QStringLiteral("none"), idData(-1));
    loadedTrainingLevel_ = -1;
    // The first country when the list has any, otherwise no selection.
    cmbCountry->setCurrentIndex(cmbCountry->count() > 0 ? 0 : -1);
    cmbEmergencyCountry->setCurrentIndex(cmbEmergencyCountry->count() > 0 ? 0 : -1);
    setProperty("helpTopic", 16);
}

// Reads the customer, the photo bytes when hasPhoto is set, and the agency of the stored course,
// all in one attempt. It then fills every tab and records shownAtLoad_ for save() to compare
// against.
void frmCustomers::loadExisting(qint64 id) {
    std::optional<Customer> found;
    QByteArray photo;
    std::optional<qint64> agency;
    const bool read = attempt(workspace_.services().messages, this,
                              QStringLiteral("The customer could not be read from the database."),
                              [&] {
                                  Db db = workspace_.database().open();
                                  CustomerStore customers(db);
                                  found = customers.find(id);
                                  if (found && found->hasPhoto) {
                                      photo = customers.photo(id);
                                  }
                                  // -1 means no training level, so there is no agency to look up;
                                  // agency also stays empty when the course no longer exists.
                                  if (found && found->traininglevel != -1) {
                                      agency = CourseCatalogueStore(db).agencyOfCourse(
                                          found->traininglevel);
                                  }
                              });
    // The workspace's current customer is set even when the read failed or found nothing; the name
    // is then empty.
    ProgramState& state = workspace_.state();
    state.CurrentCustomerId = id;
    state.CurrentCustomerName = found ? found->fullName() : QString();
    setWindowTitle(QStringLiteral(" Viewing Details for ") + state.CurrentCustomerName);
    setProperty("helpTopic", 15);
    setCustomerId(id);
    cmdDeleteCustomer->setEnabled(true);
    cmdPrint->setEnabled(true);
    // An existing record opens locked; the user ticks the box to edit it.
    chkLocked->setChecked(true);
    setLocked(true);
    // Clearing comes after the buttons and lock are set, so a missing record still shows its id
    // with empty fields.
    clearFields();
    // Kept even when empty. save() then returns without writing, because customerId_ is not
    // negative but loaded_ holds no customer.
    loaded_ = found;
    if (!read || !found) {
        // The customer was deleted meanwhile: the record stays empty under its caption.
        return;
    }
    const Customer& c = *found;
    txtFirstName->setText(c.first_name);
    txtLastName->setText(c.last_name);
    const QDate born = Dates::fromDateKey(c.Date_of_Birth);
    // A date key that does not convert, or a date before 1880, shows as "not known"; keepUnchanged
    // still writes back the stored key if the box is left alone.
    if (born.isValid() && born >= kOldestBirthDate) {
        DTPicker1->setDate(born);
    } else {
        setBirthDateUnknown();
    }
    if (!photo.isEmpty()) {
        showPhoto(photo);
    }
    cmbInsurance->setCurrentText(c.insurance ? kYes : kNo);
    cmbMedical->setCurrentText(c.medical ? kYes : kNo);

    loadedTrainingLevel_ = c.traininglevel;
    if (c.traininglevel == -1) {
        cmbAgencyLevel->setCurrentIndex(0);
        cmbTrainingLevel->clear();
        cmbTrainingLevel->addItem(QStringLiteral("none"), idData(-1));
    } else if (agency) {
        // The agency box is set from code, so its activated handler does not run;
        // fillTrainingLevels is called directly, and the stored course is then picked by its id.
        cmbAgencyLevel->setCurrentIndex(indexOfValue(cmbAgencyLevel, *agency));
        fillTrainingLevels(*agency);
        cmbTrainingLevel->setCurrentIndex(indexOfValue(cmbTrainingLevel, c.traininglevel));
    } else {
        // The course was deleted: both lists stay empty and a save keeps the stored level.
        cmbAgencyLevel->setCurrentIndex(-1);
        cmbTrainingLevel->clear();
    }

    txtComments->setPlainText(c.comments);
    txtAddress->setPlainText(c.address);
    txtEmergencyAddress->setPlainText(c.emergencyaddress);
    txtTelephone->setText(c.telephone);
    txtEmail->setText(c.email_address);
    txtHotel->setText(c.hotel);
    txtRoom->setText(c.room);
    txtEmergencyName->setText(c.emergencyname);
    txtEmergencyTelephone->setText(c.emergencytelephone);
    txtEmergencyEmail->setText(c.emergencyemail_address);
    // Country lists must already be filled by fillPickLists, so an unlisted stored country is
    // added rather than lost.
    selectCountry(cmbCountry, c.country);
    selectCountry(cmbEmergencyCountry, c.emergencycountry);

    refreshCustomerCourseList();
    fillDiveLog();
    // Taken after every field is set, so it holds exactly what fromFields reads from an untouched
    // form, including CR LF lines and any inserted country.
    shownAtLoad_ = fromFields();
}

// Sets the picker to the sentinel day, which shows blank and which fromFields turns into "no
// date".
void frmCustomers::setBirthDateUnknown() {
    DTPicker1->setDate(kBirthDateUnknown);
}

// Lists the runs the customer has completed. Each row's key is the run id followed by "ID", for
// example run 42 gives "42ID"; showCourse reads the id back through courseList->id.
void frmCustomers::refreshCustomerCourseList() {
    std::vector<ReportList::Row> rows;
    attempt(workspace_.services().messages, this,
            QStringLiteral("The completed courses could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                for (const CompletedCourse& c : CustomerStore(db).completedCourses(customerId_)) {
                    // A run re-opened after the sign-off carries no completion date yet.
                    const QString signedOff = c.dateSignedOff == Dates::kNotCompleted
                                                  ? QStringLiteral("Still Active")
                                                  : Dates::showDate(c.dateSignedOff);
                    rows.push_back({QString::number(c.runId) + QStringLiteral("ID"),
                                    {c.courseName, c.agency, c.instructor, signedOff},
                                    {}});
                }
            });
    courseList->setRows(std::move(rows), ReportList::Fallback::FirstRecord);
}

// Lists the dives the customer performed, with depth in the unit the settings choose. The settings
// are read once before the query, so every row uses the same unit.
void frmCustomers::fillDiveLog() {
    const bool imperial = workspace_.settings().isImperial();
    std::vector<ReportList::Row> rows;
    attempt(workspace_.services().messages, this,
            QStringLiteral("The dive log could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                for (const LoggedDive& d : DiveLogStore(db).performedDives(DiveLogStore::Diver::Customer, customerId_)) {
                    // The key joins the dive id, "ID" and the dive number: dive 7 with number 3
                    // gives "7ID3".
                    rows.push_back({QString::number(d.diveId) + QStringLiteral("ID") +
                                        QString::number(d.diveNumber),
                                    {Dates::showDate(d.date), QString::number(d.diveNumber), d.time,
                                     d.site, DiveFormats::duration(d.timeIn, d.timeOut),
                                     DiveFormats::depth(d.maxDepth, imperial),
                                     QString::number(d.tripType)},
                                    {}});
                }
            });
    lstLog->setRows(std::move(rows), ReportList::Fallback::FirstRecord);
    // Export and print are enabled only when at least one dive was listed; a failed read leaves
    // both disabled.
    cmdExportUddf->setEnabled(lstLog->rowCount() > 0);
    cmdPrintLog->setEnabled(lstLog->rowCount() > 0);
}

void frmCustomers::clearPhoto() {
    PhotoFrame::clear(imgPhoto);
}

void frmCustomers::showPhoto(const QByteArray& bytes) {
    PhotoFrame::show(imgPhoto, bytes);
}

// Locks or unlocks editing: text boxes become read-only, pick lists and buttons are disabled.
// txtHotel and txtRoom are not in the first list.
void frmCustomers::setLocked(bool locked) {
    for (QLineEdit* edit : {txtFirstName, txtLastName, txtTelephone, txtEmail, txtEmergencyName,
                            txtEmergencyTelephone, txtEmergencyEmail}) {
        edit->setReadOnly(locked);
    }
    for (QPlainTextEdit* edit : {txtComments, txtAddress, txtEmergencyAddress}) {
        edit->setReadOnly(locked);
    }
    for (QComboBox* combo : {cmbInsurance, cmbMedical, cmbAgencyLevel, cmbTrainingLevel, cmbCountry,
                             cmbEmergencyCountry}) {
        combo->setEnabled(!locked);
    }
    DTPicker1->setReadOnly(locked);
    cmdClearBirthDate->setEnabled(!locked);
    cmdUploadPhoto->setEnabled(!locked);
}

// Refuses the Log and Courses tabs while the record has no id by moving back to the previous tab.
// The signal blocker stops that move from calling this function again, and previousTab_ keeps its
// value.
void frmCustomers::tabChanged(int index) {
    const QString key = TabStrip1->tabBar()->tabData(index).toString();
    const bool needsSavedRecord = key == QLatin1String("Log") || key == QLatin1String("Courses");
    if (needsSavedRecord && customerId_ < 0) {
        // A record not saved yet has no dives or courses to show.
        const QSignalBlocker block(TabStrip1);
        TabStrip1->setCurrentIndex(previousTab_);
        return;
    }
    previousTab_ = index;
}

void frmCustomers::uploadPhoto() {
    Services& services = workspace_.services();
    // The id is copied before the file dialog opens, so the photo goes to the record that was
    // shown when the button was pressed.
    const qint64 id = customerId_;
    if (id < 0) {
        services.messages.ok(
            QStringLiteral("Please save changes before uploading a customer photo"), {}, this);
        return;
    }
    const QString file =
        services.files.openFileName(this, QStringLiteral("Image files (*.jpg, *.gif)|*.jpg;*.gif"));
    if (file.isEmpty()) {
        return;
    }
    const std::optional<PhotoFile::Picture> picture =
        PhotoFrame::readForStoring(services.messages, this, file);
    if (!picture) {
        return;
    }
    // Stored first, shown once it is stored: the picture on screen is the one in the record.
    if (!attempt(services.messages, this,
                 QStringLiteral("The photo could not be stored in the database."), [&] {
                     Db db = workspace_.database().open();
                     CustomerStore(db).storePhoto(id, file, picture->bytes);
                 })) {
        return;
    }
    showPhoto(picture->bytes);
}

// Reads the form into a Customer. save() writes it, and loadExisting keeps the first copy as
// shownAtLoad_; fields the form cannot show keep the Customer's own defaults.
Customer frmCustomers::fromFields() const {
    Customer c;
    c.id = customerId_;
    c.first_name = txtFirstName->text();
    c.last_name = txtLastName->text();
    // For the "not known" day, Date_of_Birth keeps the Customer default rather than a date key.
    if (DTPicker1->date() != kBirthDateUnknown) {
        c.Date_of_Birth = Dates::dateKey(DTPicker1->date());
    }
    // A flag is true only for the exact text kYes; an empty or other text reads as false.
    c.medical = cmbMedical->currentText() == kYes;
    c.insurance = cmbInsurance->currentText() == kYes;
    c.comments = storedLines(txtComments);
    // With no entry chosen (the course was deleted) the stored level stays as it was.
    c.traininglevel = cmbTrainingLevel->currentIndex() >= 0
                          ? cmbTrainingLevel->currentData().toLongLong()
                          : loadedTrainingLevel_;
    c.address = storedLines(txtAddress);
    c.country = cmbCountry->currentText();
    c.telephone = txtTelephone->text();
    c.email_address = txtEmail->text();
    c.hotel = txtHotel->text();
    c.room = txtRoom->text();
    c.emergencyaddress = storedLines(txtEmergencyAddress);
    c.emergencycountry = cmbEmergencyCountry->currentText();
    c.emergencytelephone = txtEmergencyTelephone->text();
    c.emergencyemail_address = txtEmergencyEmail->text();
    c.emergencyname = txtEmergencyName->text();
    return c;
}

// Refuses a save without both names, ignoring spaces. An existing record goes through
// CustomerStore::save with the row as last read, so changes from another desk are detected; a new
// record is inserted and then reloaded.
void frmCustomers::save() {
    Messages& messages = workspace_.services().messages;
    if (txtFirstName->text().trimmed().isEmpty() || txtLastName->text().trimmed().isEmpty()) {
        messages.information(
            QStringLiteral("Please make sure you have entered a first and last name!"), {}, this);
        return;
    }
    const Customer edited = fromFields();
    if (customerId_ >= 0) {
        if (!loaded_) {
            // The record vanished before it was shown: there is nothing to write to.
            return;
        }
        // The row as last read goes to the store with the new values, so the store can tell
        // whether another desk changed or deleted it since.
        Customer stored = *loaded_;
        const Customer toWrite = keepUnchanged(edited, shownAtLoad_, stored);
        RowUpdate::Result saved;
        std::optional<Customer> now;
        if (!attempt(messages, this,
                     QStringLiteral("The customer could not be saved; nothing was changed."), [&] {
                         Db db = workspace_.database().open();
                         saved = CustomerStore(db).save(stored, toWrite);
                         if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
                             now = CustomerStore(db).find(customerId_);
                         }
                     })) {
            return;
        }
        // Gone: the row was deleted elsewhere. Nothing is written, and loaded_ and the form stay
        // as they are.
        if (saved.kind == RowUpdate::Result::Kind::Gone) {
            // Saving never makes it again; what was typed stays in the window.
            messages.warning(QStringLiteral("This customer no longer exists: it was deleted at "
                                            "another desk. Your changes were not saved."),
                             {}, this);
            return;
        }
        if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
            messages.warning(changedElsewhereMessage(QStringLiteral("This customer"), saved,
                                                     CustomerStore::fieldCaptions()),
                             {}, this);
            // A second Save is on purpose: it is compared with the record as it is now, and the
            // fields the user did not touch take the other desk's values.
            if (now) {
                loaded_ = now;
            }
            return;
        }
        // After a successful write the written values become the baseline, and shownAtLoad_ is
        // taken again, so the next save counts only edits made from now on.
        loaded_ = toWrite;
        shownAtLoad_ = fromFields();
        refreshSearch();
        setFocus();
        return;
    }
    qint64 id = -1;
    if (!attempt(messages, this,
                 QStringLiteral("The customer could not be saved; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     // The store returns the new id, which loadExisting then uses to show the
                     // saved record locked, with its own caption and help topic.
                     id = CustomerStore(db).insert(edited);
                 })) {
        return;
    }
    {
        BusyCursor busy;
        fillPickLists();
        loadExisting(id);
    }
    messages.information(QStringLiteral("Customer added successfully"), {}, this);
    // Only inserts change the customer count; updates only refresh the search entry.
    workspace_.refreshCustomerCount();
    refreshSearch();
    setFocus();
}

// Deletes the shown customer after the user confirms. On success the window is hidden and then
// closed; a failed delete leaves it open as it was.
void frmCustomers::deleteCustomer() {
    Messages& messages = workspace_.services().messages;
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete this customer?"),
                           QStringLiteral("Delete Customer?"), Messages::Icon::None, this)) {
        return;
    }
    if (!attempt(messages, this,
                 QStringLiteral("The customer could not be deleted; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     CustomerStore(db).remove(customerId_);
                 })) {
        return;
    }
    if (parentWidget()) {
        parentWidget()->hide();
    }
    messages.information(QStringLiteral("Customer Successfully Deleted"), {}, this);
    workspace_.refreshCustomerCount();
    // Set before closeWindow, so closeEvent and mayLeaveRecord do not ask about unsaved changes
    // while the window closes.
    deleting_ = true;
    workspace_.closeWindow(this);
}

// Builds the printed sheet from the fields as they are now, not as stored. Only the course list
// and the photo come from the database.
void frmCustomers::printDetails() {
    Services& services = workspace_.services();
    CustomerSheet sheet;
    // The course question is asked only when the record lists courses; otherwise withCourses keeps
    // its default.
    if (courseList->rowCount() > 0) {
        sheet.withCourses = services.messages.askYesNo(
            QStringLiteral("Do you wish to print the courses completed by the customer?"), {},
            Messages::Icon::None, this);
    }
    sheet.firstName = txtFirstName->text();
    sheet.lastName = txtLastName->text();
    // The picker's own text, in its dd/MM/yyyy format, or empty for "not known".
    sheet.dateOfBirth = DTPicker1->date() == kBirthDateUnknown ? QString() : DTPicker1->text();
    sheet.address = storedLines(txtAddress);
    sheet.country = cmbCountry->currentText();
    sheet.telephone = txtTelephone->text();
    sheet.email = txtEmail->text();
    sheet.medical = cmbMedical->currentText();
    sheet.insurance = cmbInsurance->currentText();
    sheet.comments = storedLines(txtComments);

    const qint64 id = customerId_;
    QByteArray photo;
    if (!attempt(services.messages, this,
                 QStringLiteral("The customer's details could not be printed."), [&] {
                     Db db = workspace_.database().open();
                     CustomerStore customers(db);
                     if (sheet.withCourses) {
                         sheet.courses = customers.printedCourses(id);
                     }
                     // The photo is read for every print, whatever hasPhoto says.
                     photo = customers.photo(id);
                 })) {
        return;
    }
    // The stored photograph, when there is one (no bytes make no picture).
    sheet.photo = PhotoFile::decodeToFit(photo, QSize(1200, 1600));

    // The sheet goes with the printout by value: a preview draws it again on every look.
    PrintoutRunner(services.printers, services.files, services.messages)
        .run(this, QStringLiteral("The customer's details could not be printed."),
             [sheet](PrintCanvas& canvas, const PrintTarget&) {
                 CustomerPrintout::print(canvas, sheet);
             });
}

// Opens a listed run in the course window. Out-of-range rows, including -1 for no selection, a run
// that no longer exists and a failed read all do nothing.
void frmCustomers::showCourse(int row) {
    if (row < 0 || row >= courseList->rowCount()) {
        return;
    }
    const qint64 runId = courseList->id(row);
    bool exists = false;
    // A run that is gone, or cannot be read, opens nothing; a failure says why.
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The course could not be shown."), [&] {
                     Db db = workspace_.database().open();
                     exists = CourseRunStore(db).find(runId).has_value();
                 }) ||
        !exists) {
        return;
    }
    // The course window is asked to show the run only when the workspace hands one over.
    if (auto* courses = workspace_.handOff<CourseHandOff>(QStringLiteral("frmCourses"))) {
        courses->gotoCourse(runId);
    }
}

// Asks an open search window to redraw this customer's entry; unsaved records and a missing search
// window are skipped.
void frmCustomers::refreshSearch() {
    if (customerId_ < 0) {
        return;
    }
    if (auto* search = workspace_.findAs<CustomerSearchHandOff>(QStringLiteral("Student_Search"))) {
        search->refreshCustomer(customerId_);
    }
}

// Asks about unsaved changes only for a new record that is not being deleted. Declining keeps the
// window open; otherwise the close goes ahead and the search window is refreshed.
void frmCustomers::closeEvent(QCloseEvent* event) {
    if (!deleting_ && customerId_ < 0 &&
        !workspace_.services().messages.askYesNo(
            QStringLiteral("Are you sure you wish to close the window without saving your "
                           "changes?"),
            {}, Messages::Icon::None, this)) {
        event->ignore();
        return;
    }
    event->accept();
    refreshSearch();
}

// Opens the trip roster for the selected dive; the row may be -1 when nothing is selected.
void frmCustomers::showRoster() {
    DiveLinks::showLoggedTrip(workspace_, *lstLog, lstLog->currentRow());
}

// Opens the log of the selected dive, passing the list and row the same way as showRoster.
void frmCustomers::showLog() {
    DiveLinks::showLoggedDive(workspace_, *lstLog, lstLog->currentRow());
}

// Nothing is printed for an empty list; otherwise the customer's id and names as currently typed
// go with the request.
void frmCustomers::printLog() {
    if (lstLog->rowCount() == 0) {
        return;
    }
    DiveLinks::printDiveLog(workspace_,
                            {customerId_, txtFirstName->text(), txtLastName->text(), true});
}
