/*
 * Shows one staff member at a time in a tabbed window: a role is picked, its members fill the name
 * list, and loadRecord reads the chosen member's record, photo, qualifications and agencies on one
 * connection and spreads them over the tabs. Each database step opens its own connection inside
 * attempt, which reports a failure to the user and leaves the window as it was. staffId_ holds a
 * real id or one of the markers kNewMember and kNoMember, loaded_ holds the record as read, and
 * shownAtLoad_ holds what the fields showed right after loading. save compares the three, so
 * untouched fields keep their stored values and changes made at another desk are caught.
 * Qualifications, agencies and the photo are written as soon as they are chosen, apart from Save,
 * and the dive log is read only when its tab is shown.
 */
#include "staff/frmStaff.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "courses/CourseCatalogueStore.h"
#include "dives/DiveFormats.h"
#include "dives/DiveLinks.h"
#include "dives/DiveLogStore.h"
#include "dives/UddfExportAction.h"
#include "imaging/PhotoFile.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "staff/frmStaffEditInstAgencyNo.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/ReferenceLists.h"
#include "widgets/NamedControls.h"
#include "widgets/PhotoFrame.h"
#include "widgets/PickLists.h"
#include "widgets/ReportList.h"
#include "widgets/SavedElsewhere.h"

namespace {

// fromFields reads the three yes/no boxes by comparing their text with kYes, so any other text
// reads as false.
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
// Shown by cmbQualCourse when the chosen agency has no course names, and also when they could not
// be read.
const QString kNoCourses = QStringLiteral("No courses for this agency");

// Set as the window's "helpTopic" property; addNew switches to kHelpTopicAdding while a new member
// is typed, and save puts this one back after the insert.
constexpr int kHelpTopic = 11;
constexpr int kHelpTopicAdding = 12;

// The photo frame, 1815 x 2175 twips, on screen.
const QSize kFrame = PhotoFrame::size();

// The oldest date of birth that can be entered; the day before it stands for "not known" and
// shows as an empty box.
const QDate kOldestBirthDate(1880, 1, 1);
// Worked: 1880-01-01 less one day is 1879-12-31, which is also the picker's minimum, so the picker
// shows it as its blank special value and fromFields turns it into a null date_of_birth.
const QDate kBirthDateUnknown = kOldestBirthDate.addDays(-1);

using NamedControls::lineEdit;
using NamedControls::memo;
using NamedControls::pickList;
using NamedControls::button;

// Builds a pick list holding only kYes and then kNo, so index 0 is Yes.
QComboBox* yesNo(QWidget* parent, const char* name) {
    QComboBox* combo = pickList(parent, name);
    combo->addItems({kYes, kNo});
    return combo;
}

// The text of a box of several lines as it is stored: lines end in CR LF, as everywhere in the
// school's data.
QString storedLines(const QPlainTextEdit* edit) {
    QString text = edit->toPlainText();
    // toPlainText separates lines with "\n" alone; "a\nb" becomes "a\r\nb", and shownAtLoad_ is
    // built through this too, so both sides of keepUnchanged hold CR LF text.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// The fields of `edited` that still show what the record showed when it was read take the
// stored value back, so that saving an unchanged field never rewrites it (a date never given,
// line breaks, a role or country the lists do not offer).
StaffMember keepUnchanged(StaffMember edited, const StaffMember& shownAtLoad,
                          const StaffMember& stored) {
    // Compares each field with what it showed at load, not with the stored value, so a field the
    // display could not show exactly is written back unchanged. Example: a stored date "18750304"
    // is before 1880 and shows blank; edited and shownAtLoad both hold a null date, so the write
    // gets "18750304" again.
    const auto keep = [&](auto StaffMember::*field) {
        if (edited.*field == shownAtLoad.*field) {
            edited.*field = stored.*field;
        }
    };
    // id, filename and hasPhoto are not listed: id stays staffId_ and the photo fields stay at
    // fromFields' defaults.
    keep(&StaffMember::first_name);
    keep(&StaffMember::last_name);
    keep(&StaffMember::date_of_birth);
    keep(&StaffMember::medical);
    keep(&StaffMember::OnStaff);
    keep(&StaffMember::Freelance);
    keep(&StaffMember::type);
    keep(&StaffMember::comments);
    keep(&StaffMember::address);
    keep(&StaffMember::country);
    keep(&StaffMember::telephone);
    keep(&StaffMember::email_address);
    keep(&StaffMember::emergencyname);
    keep(&StaffMember::emergencyaddress);
    keep(&StaffMember::emergencycountry);
    keep(&StaffMember::emergencytelephone);
    keep(&StaffMember::emergencyemail_address);
    keep(&StaffMember::insurance);
    return edited;
}

}  // namespace

// Builds every widget, wires the signals and fills the pick lists, but reads no member; showEvent
// or showStaffMember does that.
frmStaff::frmStaff(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmStaff"));
    setWindowTitle(QStringLiteral(" Staff"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav09.svg")));
    setProperty("helpTopic", kHelpTopic);

    cmbName = pickList(this, "cmbName");
    cmbPrimaryRoleSelect = pickList(this, "cmbPrimaryRoleSelect");
    cmdAddNew = button(this, "cmdAddNew", QStringLiteral("Add New Staff Member"));
    txtID = lineEdit(this, "txtID", 0);
    txtID->setVisible(false);

    // The build calls below fix each tab's index, and the keys array after them must follow the
    // same order.
    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    buildDetails();
    buildContact();
    buildEmergency();
    buildInsurance();
    buildQualifications();
    buildAgencies();
    buildLog();
    // Tab keys kept as tab data let currentTabKey and tabChanged recognise a tab whatever its
    // caption says; the captions differ from the keys ("Emergency Contact", "Instruction
    // Agencies", "Dive Log"), and keys[i] must stay one per tab, in build order.
    const char* keys[] = {"Details",        "Contact",  "Emergency", "Insurance",
                          "Qualifications", "Agencies", "Log"};
    for (int i = 0; i < TabStrip1->count(); ++i) {
        TabStrip1->tabBar()->setTabData(i, QLatin1String(keys[i]));
    }

    // Starts checked, so a loaded member shows read-only until the box is cleared; RightToLeft
    // puts the box after its text.
    chkLocked = new QCheckBox(QStringLiteral("Locked Text:"), this);
    chkLocked->setObjectName(QStringLiteral("chkLocked"));
    chkLocked->setLayoutDirection(Qt::RightToLeft);
    chkLocked->setChecked(true);
    cmdSave = button(this, "cmdSave", QStringLiteral("Save Changes"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete Staff Member"));
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Staff Name:"), this));
    top->addWidget(cmbName, 3);
    top->addSpacing(8);
    top->addWidget(new QLabel(QStringLiteral("Primary Role:"), this));
    top->addWidget(cmbPrimaryRoleSelect, 2);
    top->addSpacing(8);
    top->addWidget(cmdAddNew);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkLocked);
    bottom->addStretch();
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdDelete);
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TabStrip1, 1);
    layout->addLayout(bottom);
    setFixedSize(QSize(760, 480));

    // The dive-logging window comes later; the roster link with the roster.
    cmdPrintLog->setEnabled(false);
    // Buttons for windows the workspace cannot build stay disabled for the window's whole life;
    // these widgets exist here only because the build functions above have already run.
    cmdShowRoster->setEnabled(workspace_.hasFactory(QStringLiteral("frmTripList")));
    cmdShowLog->setEnabled(workspace_.hasFactory(QStringLiteral("frmDiveLogging")));

    // Signals are wired only after the build functions have created every widget; activated fires
    // on a user's choice, not when code fills or selects a box.
    connect(cmbPrimaryRoleSelect, &QComboBox::activated, this, &frmStaff::roleChosen);
    connect(cmbName, &QComboBox::activated, this, &frmStaff::nameChosen);
    connect(cmdAddNew, &QPushButton::clicked, this, &frmStaff::addNew);
    // The export uses staffId_ and the names as typed at the moment of the click; showDiveLog
    // enables the button only when the log has rows.
    connect(cmdExportUddf, &QPushButton::clicked, this, [this] {
        exportDiveLogUddf(workspace_, this, UddfExport::Whose::Staff, staffId_,
                          txtFirstName->text() + QLatin1Char(' ') + txtLastName->text());
    });
    connect(chkLocked, &QCheckBox::toggled, this, &frmStaff::lockToggled);
    connect(TabStrip1, &QTabWidget::currentChanged, this, &frmStaff::tabChanged);
    // Sets the picker to kBirthDateUnknown, which shows blank and which fromFields stores as a
    // null date.
    connect(cmdClearBirthDate, &QToolButton::clicked, this,
            [this] { DTPicker1->setDate(kBirthDateUnknown); });
    connect(cmdUploadPhoto, &QPushButton::clicked, this, &frmStaff::uploadPhoto);
    connect(cmdSave, &QPushButton::clicked, this, &frmStaff::save);
    connect(cmdDelete, &QPushButton::clicked, this, &frmStaff::deleteMember);
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
    connect(cmdShowRoster, &QPushButton::clicked, this, &frmStaff::showRoster);
    connect(cmdShowLog, &QPushButton::clicked, this, &frmStaff::showLog);
    connect(cmdPrintLog, &QPushButton::clicked, this, &frmStaff::printLog);
    connect(cmbQualAgency, &QComboBox::activated, this, &frmStaff::fillQualCourses);
    connect(Command1, &QPushButton::clicked, this, &frmStaff::addQualification);
    connect(cmdDelQual, &QPushButton::clicked, this, &frmStaff::removeQualification);
    connect(cmdAddInstAgency, &QPushButton::clicked, this, &frmStaff::addInstAgency);
    connect(txtInstAgencyNo, &QLineEdit::returnPressed, this, &frmStaff::addInstAgency);
    connect(cmdDeleteAgency, &QPushButton::clicked, this, &frmStaff::removeInstAgency);
    connect(cmdEditAgencyNo, &QPushButton::clicked, this, &frmStaff::editAgencyNumber);

    // Keeps the busy cursor up until the constructor returns, over all the pick-list reads.
    BusyCursor busy;
    fillPickLists();
    // The first role's members are shown when the window is first shown, unless a member was
    // asked for before: a window opened on one member reads no other record first.
}

// Runs on every showing, but loads the first role only until some record has been shown:
// loadRecord sets recordShown_, so a window opened through showStaffMember keeps that member.
void frmStaff::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!recordShown_) {
        roleChosen();
    }
}

void frmStaff::buildDetails() {
    auto* tab = new QWidget(TabStrip1);
    tab->setObjectName(QStringLiteral("tabDetails"));
    txtFirstName = lineEdit(tab, "txtFirstName", 100);
    txtLastName = lineEdit(tab, "txtLastName", 100);
    DTPicker1 = new QDateEdit(tab);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setCalendarPopup(true);
    // The minimum date doubles as the special value, shown as the blank text set next, so no date
    // before 1880 can be picked.
    DTPicker1->setMinimumDate(kBirthDateUnknown);
    DTPicker1->setSpecialValueText(QStringLiteral(" "));
    cmdClearBirthDate = new QToolButton(tab);
    cmdClearBirthDate->setObjectName(QStringLiteral("cmdClearBirthDate"));
    cmdClearBirthDate->setText(QStringLiteral("Not known"));
    cmdClearBirthDate->setToolTip(QStringLiteral("The date of birth is not known"));
    cmbMedical = yesNo(tab, "cmbMedical");
    cmbOnStaff = yesNo(tab, "cmbOnStaff");
    cmbFreelance = yesNo(tab, "cmbFreelance");
    cmbPrimaryRole = pickList(tab, "cmbPrimaryRole");
    txtComments = memo(tab, "txtComments");
    // Shows "None" while no stored member is shown; setStaffId rewrites it on every change of
    // member.
    lblID = new QLabel(QStringLiteral("None"), tab);
    lblID->setObjectName(QStringLiteral("lblID"));

    fraPhoto = new QWidget(tab);
    fraPhoto->setObjectName(QStringLiteral("fraPhoto"));
    // The frame keeps PhotoFrame's size whether or not a picture is shown; imgPhoto inside it
    // holds the picture.
    fraPhoto->setFixedSize(kFrame);
    fraPhoto->setAutoFillBackground(true);
    QPalette framePalette = fraPhoto->palette();
    framePalette.setColor(QPalette::Window, QColor(0xE8, 0xEE, 0xF4));
    fraPhoto->setPalette(framePalette);
    imgPhoto = new QLabel(fraPhoto);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setAlignment(Qt::AlignCenter);
    cmdUploadPhoto = button(tab, "cmdUploadPhoto", QStringLiteral("Upload Photo"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("First Name:"), txtFirstName);
    form->addRow(QStringLiteral("Last Name:"), txtLastName);
    auto* born = new QHBoxLayout;
    born->addWidget(DTPicker1, 1);
    born->addWidget(cmdClearBirthDate);
    form->addRow(QStringLiteral("Date of Birth:"), born);
    auto* flags = new QHBoxLayout;
    flags->addWidget(cmbMedical);
    flags->addWidget(new QLabel(QStringLiteral("On Staff:"), tab));
    flags->addWidget(cmbOnStaff);
    flags->addWidget(new QLabel(QStringLiteral("Freelance:"), tab));
    flags->addWidget(cmbFreelance);
    flags->addStretch();
    form->addRow(QStringLiteral("Medical:"), flags);
    form->addRow(QStringLiteral("Primary Role:"), cmbPrimaryRole);
    form->addRow(QStringLiteral("Comments:"), txtComments);

    auto* photo = new QVBoxLayout;
    auto* id = new QHBoxLayout;
    id->addWidget(new QLabel(QStringLiteral("ID:"), tab));
    id->addWidget(lblID, 1);
    photo->addLayout(id);
    photo->addWidget(fraPhoto, 0, Qt::AlignHCenter);
    photo->addWidget(cmdUploadPhoto);
    photo->addStretch();

    auto* layout = new QHBoxLayout(tab);
    layout->addLayout(form, 1);
    layout->addSpacing(12);
    layout->addLayout(photo);
    TabStrip1->addTab(tab, QStringLiteral("Details"));
}

void frmStaff::buildContact() {
    auto* tab = new QWidget(TabStrip1);
    tab->setObjectName(QStringLiteral("tabContact"));
    txtAddress = memo(tab, "txtAddress");
    cmbCountry = pickList(tab, "cmbCountry");
    txtTelephone = lineEdit(tab, "txtTelephone", 50);
    txtEmail = lineEdit(tab, "txtEmail", 100);
    auto* form = new QFormLayout(tab);
    form->addRow(QStringLiteral("Address:"), txtAddress);
    form->addRow(QStringLiteral("Country:"), cmbCountry);
    form->addRow(QStringLiteral("Telephone:"), txtTelephone);
    form->addRow(QStringLiteral("Email:"), txtEmail);
    TabStrip1->addTab(tab, QStringLiteral("Contact"));
}

void frmStaff::buildEmergency() {
    auto* tab = new QWidget(TabStrip1);
    tab->setObjectName(QStringLiteral("tabEmergency"));
    txtEmergencyName = lineEdit(tab, "txtEmergencyName", 255);
    txtEmergencyAddress = memo(tab, "txtEmergencyAddress");
    cmbEmergencyCountry = pickList(tab, "cmbEmergencyCountry");
    txtEmergencyTelephone = lineEdit(tab, "txtEmergencyTelephone", 50);
    txtEmergencyEmail = lineEdit(tab, "txtEmergencyEmail", 100);
    auto* form = new QFormLayout(tab);
    form->addRow(QStringLiteral("Contact Name:"), txtEmergencyName);
    form->addRow(QStringLiteral("Address:"), txtEmergencyAddress);
    form->addRow(QStringLiteral("Country:"), cmbEmergencyCountry);
    form->addRow(QStringLiteral("Telephone:"), txtEmergencyTelephone);
    form->addRow(QStringLiteral("Email:"), txtEmergencyEmail);
    TabStrip1->addTab(tab, QStringLiteral("Emergency Contact"));
}

void frmStaff::buildInsurance() {
    auto* tab = new QWidget(TabStrip1);
    tab->setObjectName(QStringLiteral("tabInsurance"));
    txtInsurance = memo(tab, "txtInsurance");
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("Insurance details:"), tab));
    layout->addWidget(txtInsurance, 1);
    TabStrip1->addTab(tab, QStringLiteral("Insurance"));
}

void frmStaff::buildQualifications() {
    auto* tab = new QWidget(TabStrip1);
    tab->setObjectName(QStringLiteral("tabQualifications"));
    lstQualifications = new ReportList(tab);
    lstQualifications->setObjectName(QStringLiteral("lstQualifications"));
    // 1440 and 4000 twips.
    lstQualifications->setColumns({QStringLiteral("Agency"), QStringLiteral("Course")}, {96, 267});
    cmbQualAgency = pickList(tab, "cmbQualAgency");
    cmbQualCourse = pickList(tab, "cmbQualCourse");
    Command1 = button(tab, "Command1", QStringLiteral("Add New Qualification"));
    cmdDelQual = button(tab, "cmdDelQual", QStringLiteral("Remove Selected Qualification"));

    auto* pick = new QGridLayout;
    pick->addWidget(new QLabel(QStringLiteral("Agency:"), tab), 0, 0);
    pick->addWidget(cmbQualAgency, 0, 1);
    pick->addWidget(new QLabel(QStringLiteral("Course:"), tab), 1, 0);
    pick->addWidget(cmbQualCourse, 1, 1);
    pick->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1);
    buttons->addStretch();
    buttons->addWidget(cmdDelQual);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(
        new QLabel(QStringLiteral("Relevant qualifications for this staff member:"), tab));
    layout->addWidget(lstQualifications, 1);
    layout->addLayout(pick);
    layout->addLayout(buttons);
    TabStrip1->addTab(tab, QStringLiteral("Qualifications"));
}

void frmStaff::buildAgencies() {
    auto* tab = new QWidget(TabStrip1);
    tab->setObjectName(QStringLiteral("tabAgencies"));
    lstAgencies = new QListWidget(tab);
    lstAgencies->setObjectName(QStringLiteral("lstAgencies"));
    cmdEditAgencyNo = button(tab, "cmdEditAgencyNo", QStringLiteral("Edit Selected Agency Number"));
    cmdDeleteAgency = button(tab, "cmdDeleteAgency", QStringLiteral("Remove Selected Agency"));
    cmbInstAgencies = pickList(tab, "cmbInstAgencies");
    txtInstAgencyNo = lineEdit(tab, "txtInstAgencyNo", 50);
    cmdAddInstAgency = button(tab, "cmdAddInstAgency", QStringLiteral("Add Agency"));

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(cmdEditAgencyNo);
    listButtons->addWidget(cmdDeleteAgency);
    listButtons->addStretch();
    auto* add = new QHBoxLayout;
    add->addWidget(new QLabel(QStringLiteral("Agencies:"), tab));
    add->addWidget(cmbInstAgencies, 1);
    add->addWidget(new QLabel(QStringLiteral("Agency Number:"), tab));
    add->addWidget(txtInstAgencyNo, 1);
    add->addWidget(cmdAddInstAgency);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(
        new QLabel(QStringLiteral("Agencies this staff member is qualified to instruct in:"), tab));
    layout->addWidget(lstAgencies, 1);
    layout->addLayout(listButtons);
    layout->addLayout(add);
    TabStrip1->addTab(tab, QStringLiteral("Instruction Agencies"));
}

void frmStaff::buildLog() {
    auto* tab = new QWidget(TabStrip1);
    tab->setObjectName(QStringLiteral("tabLog"));
    lstLog = new ReportList(tab);
    lstLog->setObjectName(QStringLiteral("lstLog"));
    // 1200, 0, 1000, 2000, 1000, 1000 and 0 twips.
    lstLog->setColumns({QStringLiteral("Date"), QStringLiteral("dive_number"),
                        QStringLiteral("Time"), QStringLiteral("Site"), QStringLiteral("Time In"),
                        QStringLiteral("Max Depth"), QStringLiteral("Type")},
                       {80, 0, 67, 133, 67, 67, 0});
    // Column indexes follow the caption list above (0 Date, 1 dive_number, 4 Time In, 5 Max Depth,
    // 6 Type); showDiveLog must give each row its texts in this same order.
    lstLog->setColumnKind(0, ReportList::Kind::Date);
    lstLog->setColumnKind(1, ReportList::Kind::Number);
    lstLog->setColumnKind(4, ReportList::Kind::Number);
    lstLog->setColumnKind(5, ReportList::Kind::Number);
    lstLog->setColumnKind(6, ReportList::Kind::Number);
    cmdPrintLog = button(tab, "cmdPrintLog", QStringLiteral("Print Dive Logs"));
    cmdShowRoster = button(tab, "cmdShowRoster", QStringLiteral("Show Roster For Selected Dive"));
    cmdShowLog = button(tab, "cmdShowLog", QStringLiteral("Show Log For Selected Dive"));
    cmdExportUddf = button(tab, "cmdExportUddf", QStringLiteral("Export Dive Log (UDDF)..."));
    cmdExportUddf->setToolTip(
        QStringLiteral("Save this staff member's dives for their own dive-log program"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrintLog);
    buttons->addWidget(cmdExportUddf);
    buttons->addStretch();
    buttons->addWidget(cmdShowRoster);
    buttons->addWidget(cmdShowLog);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("Dives logged by this staff member:"), tab));
    layout->addWidget(lstLog, 1);
    layout->addLayout(buttons);
    TabStrip1->addTab(tab, QStringLiteral("Dive Log"));
}

// Reads roles, countries and the shown agencies on one connection; a failure part way leaves the
// later vectors and their boxes empty. countries_ is kept because fillCountries refills from it on
// every load without reading again.
void frmStaff::fillPickLists() {
    std::vector<Choice> roles;
    std::vector<Choice> agencies;
    // Without its lists the window still opens; the message says why they are empty.
    attempt(workspace_.services().messages, this,
            QStringLiteral("The pick lists could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                roles = StaffStore(db).staffTypes();
                countries_ = ReferenceLists::countries(db);
                agencies = CourseCatalogueStore(db).shownAgencies();
            });
    // Both role boxes get the same list, so an id found in one is found in the other.
    PickLists::fill(cmbPrimaryRoleSelect, roles);
    PickLists::fill(cmbPrimaryRole, roles);
    PickLists::fill(cmbQualAgency, agencies);
    // Called only after cmbQualAgency is filled, because it reads the courses of whichever agency
    // that box now shows.
    fillQualCourses();
    PickLists::fill(cmbInstAgencies, agencies);
    fillCountries();
}

void frmStaff::fillCountries() {
    // Refilled from countries_ each time so every record starts from the plain list, whatever an
    // earlier selectKeepingUnlisted call did to the box; signals are blocked during the refill.
    for (QComboBox* combo : {cmbCountry, cmbEmergencyCountry}) {
        const QSignalBlocker quiet(combo);
        combo->clear();
        combo->addItems(countries_);
        // Selects the first country, or nothing when the list is empty.
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
}

// Runs on the user's choice of agency and after fillPickLists; the course ids it lists are what
// addQualification passes to the store.
void frmStaff::fillQualCourses() {
    std::vector<Choice> courses;
    const qint64 agencyId = PickLists::currentId(cmbQualAgency);
    if (agencyId < 0) {
        // No agency is offered: there is no course to give either.
        PickLists::fill(cmbQualCourse, {});
        return;
    }
    attempt(workspace_.services().messages, this,
            QStringLiteral("The course names could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                courses = CourseCatalogueStore(db).coursesOfAgency(agencyId);
            });
    // A failed read leaves courses empty, so the box shows kNoCourses just as for an agency
    // without courses.
    PickLists::fill(cmbQualCourse, courses, kNoCourses);
}

void frmStaff::fillInstAgencies() {
    std::vector<Choice> agencies;
    attempt(workspace_.services().messages, this,
            QStringLiteral("The agencies could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                agencies = CourseCatalogueStore(db).shownAgencies();
            });
    PickLists::fill(cmbInstAgencies, agencies);
}

// Shows the first member of the role now chosen, or the empty window when the role has none,
// always locked; whatever was shown, a member being added included, is replaced without asking.
void frmStaff::roleChosen() {
    fillNames(-1);
    setStaffId(PickLists::currentId(cmbName));
    {
        // Blocked so lockToggled does not run here; loadRecord applies the lock through setLocked.
        const QSignalBlocker quiet(chkLocked);
        chkLocked->setChecked(true);
    }
    loadRecord();
}

// Lists the chosen role's members as "Last, First"; a failed read leaves the list with its
// placeholder text.
void frmStaff::fillNames(qint64 select) {
    std::vector<Choice> names;
    const qint64 role = PickLists::currentId(cmbPrimaryRoleSelect);
    attempt(workspace_.services().messages, this,
            QStringLiteral("The staff could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                for (const StaffName& n : StaffStore(db).membersOfRole(role)) {
                    names.push_back({n.listName(), n.id});
                }
            });
    PickLists::fill(cmbName, names, QStringLiteral("No staff for this role"));
    // select < 0, or an id the role does not list, keeps the choice PickLists::fill made.
    if (select >= 0) {
        const int at = PickLists::indexOfId(cmbName, select);
        if (at >= 0) {
            const QSignalBlocker quiet(cmbName);
            cmbName->setCurrentIndex(at);
        }
    }
}

void frmStaff::nameChosen() {
    setStaffId(PickLists::currentId(cmbName));
    loadRecord();
}

// Any negative id other than kNewMember becomes kNoMember, so an empty name list, whose current id
// is negative, leads to the empty window; lblID shows "None" for both markers.
void frmStaff::setStaffId(qint64 id) {
    staffId_ = id < 0 && id != kNewMember ? kNoMember : id;
    txtID->setText(QString::number(staffId_));
    lblID->setText(staffId_ < 0 ? QStringLiteral("None") : QString::number(staffId_));
}

// Clears every tab either for kNoMember (locked, nothing to save) or for kNewMember (open, On
// Staff Yes, Save enabled). loaded_ is reset, so save and uploadPhoto have no stored record to
// fall back on.
void frmStaff::showEmpty(bool isNew) {
    loaded_.reset();
    for (QLineEdit* edit : {txtFirstName, txtLastName, txtTelephone, txtEmail, txtEmergencyName,
                            txtEmergencyTelephone, txtEmergencyEmail}) {
        edit->clear();
    }
    for (QPlainTextEdit* edit : {txtComments, txtAddress, txtEmergencyAddress, txtInsurance}) {
        edit->clear();
    }
    // A blank form starts at today's date, not at kBirthDateUnknown.
    DTPicker1->setDate(workspace_.services().clock.today());
    cmbMedical->setCurrentText(kNo);
    cmbOnStaff->setCurrentText(isNew ? kYes : kNo);
    cmbFreelance->setCurrentText(kNo);
    cmbPrimaryRole->setCurrentIndex(cmbPrimaryRole->count() > 0 ? 0 : -1);
    fillCountries();
    clearPhoto();
    lstLog->clear();
    cmdExportUddf->setEnabled(false);
    cmdPrintLog->setEnabled(false);
    // Marked as read so that the log tab reads nothing for a member who is not stored.
    logShown_ = true;
    lstQualifications->clear();
    lstAgencies->clear();
    {
        const QSignalBlocker quiet(chkLocked);
        chkLocked->setChecked(!isNew);
    }
    setLocked(!isNew);
    setWindowTitle(isNew ? QStringLiteral("Staff Details - Add New Staff Member")
                         : QStringLiteral("Staff Details - No Staff Member Selected"));
    cmdDelete->setEnabled(false);
    cmdSave->setEnabled(isNew);
    // Taken last, after every field is set, so keepUnchanged compares against the blank form as
    // the user first saw it.
    shownAtLoad_ = fromFields();
}

// Either shows the empty form for a marker id or reads the member and fills every tab, leaving
// loaded_, shownAtLoad_, the lock and the buttons matching what is shown.
void frmStaff::loadRecord() {
    BusyCursor busy;
    recordShown_ = true;
    if (staffId_ < 0) {
        showEmpty(staffId_ == kNewMember);
        return;
    }
    std::optional<StaffMember> found;
    QByteArray photo;
    std::vector<StaffQualification> qualifications;
    std::vector<StaffAgency> agencies;
    std::vector<Choice> offered;
    // One connection reads the member, then the photo only when hasPhoto says there is one, the
    // qualifications, the agencies and the agencies offered; a member not found stops the reads
    // there.
    const bool read =
        attempt(workspace_.services().messages, this,
                QStringLiteral("The staff member could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    StaffStore staff(db);
                    found = staff.find(staffId_);
                    if (!found) {
                        return;
                    }
                    if (found->hasPhoto) {
                        photo = staff.photo(staffId_);
                    }
                    qualifications = staff.qualifications(staffId_);
                    agencies = staff.agencies(staffId_);
                    offered = CourseCatalogueStore(db).shownAgencies();
                });
    // A failed read and a missing member end alike: staffId_ keeps the id but loaded_ stays empty,
    // so save returns early and Delete stays disabled.
    if (!read || !found) {
        // The member went meanwhile: nothing is shown to save or delete.
        showEmpty(false);
        return;
    }
    const StaffMember& m = *found;
    // loaded_ is the record save compares against; it replaces the previous member's copy only
    // once this read has succeeded.
    loaded_ = found;
    cmdDelete->setEnabled(true);
    cmdSave->setEnabled(true);
    setWindowTitle(QStringLiteral("Staff Details - ") + m.fullName());
    txtFirstName->setText(m.first_name);
    txtLastName->setText(m.last_name);
    const QDate born = Dates::fromDateKey(m.date_of_birth);
    // Example: "19850612" shows 12/06/1985; an empty or invalid key, or any date before 1880,
    // shows the blank special value.
    DTPicker1->setDate(born.isValid() && born >= kOldestBirthDate ? born : kBirthDateUnknown);
    cmbMedical->setCurrentText(m.medical ? kYes : kNo);
    cmbOnStaff->setCurrentText(m.OnStaff ? kYes : kNo);
    cmbFreelance->setCurrentText(m.Freelance ? kYes : kNo);
    // A role the list does not offer shows no entry, and a save keeps it.
    cmbPrimaryRole->setCurrentIndex(PickLists::indexOfId(cmbPrimaryRole, m.type));
    txtComments->setPlainText(m.comments);
    txtAddress->setPlainText(m.address);
    txtTelephone->setText(m.telephone);
    txtEmail->setText(m.email_address);
    txtEmergencyName->setText(m.emergencyname);
    txtEmergencyAddress->setPlainText(m.emergencyaddress);
    txtEmergencyTelephone->setText(m.emergencytelephone);
    txtEmergencyEmail->setText(m.emergencyemail_address);
    txtInsurance->setPlainText(m.insurance);
    // Refilled before selecting so the previous member's country entries do not carry over.
    fillCountries();
    PickLists::selectKeepingUnlisted(cmbCountry, m.country);
    PickLists::selectKeepingUnlisted(cmbEmergencyCountry, m.emergencycountry);
    // Cleared first, so a member without a photo never shows the previous member's picture.
    clearPhoto();
    if (!photo.isEmpty()) {
        showPhoto(photo);
    }
    // The dive log, which can run to thousands of dives, is read when its tab is shown.
    lstLog->clear();
    cmdExportUddf->setEnabled(false);
    cmdPrintLog->setEnabled(false);
    logShown_ = false;
    // With the Log tab already open no tab change will come to trigger the read, so it happens
    // now.
    if (currentTabKey() == QLatin1String("Log")) {
        showDiveLog();
    }
    showQualifications(qualifications);
    showAgencies(agencies);
    // The instruction agencies offered come from the same read, so the box matches the catalogue
    // as it is now.
    PickLists::fill(cmbInstAgencies, offered);
    // Keeps the box's state: roleChosen and showStaffMember check it before calling, while
    // nameChosen leaves the user's choice.
    setLocked(chkLocked->isChecked());
    // Taken last, after every widget is filled, so it records exactly what the user sees at load.
    shownAtLoad_ = fromFields();
}

// Marks the log as read before reading, so a failed read is not retried by switching tabs; the
// next loadRecord clears the mark.
void frmStaff::showDiveLog() {
    logShown_ = true;
    if (staffId_ < 0) {
        return;
    }
    std::vector<LoggedDive> log;
    const qint64 id = staffId_;
    {
        BusyCursor busy;
        if (!attempt(workspace_.services().messages, this,
                     QStringLiteral("The dive log could not be read from the database."), [&] {
                         Db db = workspace_.database().open();
                         log = DiveLogStore(db).performedDives(DiveLogStore::Diver::Staff, id);
                     })) {
            return;
        }
    }
    std::vector<ReportList::Row> rows;
    rows.reserve(log.size());
    for (const LoggedDive& d : log) {
        // Each row's key joins the dive id and dive number, e.g. dive 42 numbered 7 gives "42ID7";
        // Time In shows the duration between timeIn and timeOut.
        rows.push_back(
            {QString::number(d.diveId) + QStringLiteral("ID") + QString::number(d.diveNumber),
             {Dates::showDate(d.date), QString::number(d.diveNumber), d.time, d.site,
              DiveFormats::duration(d.timeIn, d.timeOut), d.maxDepth, QString::number(d.tripType)},
             {}});
    }
    lstLog->setRows(std::move(rows), ReportList::Fallback::FirstRecord);
    // Export and print are offered only when at least one dive is listed.
    cmdExportUddf->setEnabled(lstLog->rowCount() > 0);
    cmdPrintLog->setEnabled(lstLog->rowCount() > 0);
}

// Gives the key buildings stored for the current tab, or an empty string when no tab is current.
QString frmStaff::currentTabKey() const {
    return TabStrip1->tabBar()->tabData(TabStrip1->currentIndex()).toString();
}

// Each row carries the staff_qualifications id, which removeQualification reads back through
// currentId.
void frmStaff::showQualifications(const std::vector<StaffQualification>& list) {
    std::vector<ReportList::Row> rows;
    rows.reserve(list.size());
    for (const StaffQualification& q : list) {
        ReportList::Row row;
        row.id = q.id;
        row.texts = {q.agency, q.course};
        rows.push_back(std::move(row));
    }
    lstQualifications->setRows(std::move(rows), ReportList::Fallback::FirstRecord);
}

// Items show "agency (number)" and carry the staff_agencies id in UserRole. Example: rows 5, 8 and
// 9 with 8 current give at = 1; when the current row is gone, or none was current, the first row
// is chosen.
void frmStaff::showAgencies(const std::vector<StaffAgency>& list) {
    // The agency the user was on stays theirs through a refill that still lists it.
    const QListWidgetItem* was = lstAgencies->currentItem();
    const qint64 kept = was ? was->data(Qt::UserRole).toLongLong() : -1;
    lstAgencies->clear();
    int at = 0;
    for (const StaffAgency& a : list) {
        if (a.id == kept) {
            at = lstAgencies->count();
        }
        auto* item = new QListWidgetItem(
            a.agency + QStringLiteral(" (") + a.agencyNo + QLatin1Char(')'), lstAgencies);
        item->setData(Qt::UserRole, PickLists::idData(a.id));
    }
    // An empty list selects nothing, so the edit and remove slots find no current item.
    if (lstAgencies->count() > 0) {
        lstAgencies->setCurrentRow(at);
    }
}

// Re-reads the list on its own connection after an add or remove; a failed read leaves the list as
// it was shown.
void frmStaff::refreshQualifications() {
    std::vector<StaffQualification> list;
    const qint64 id = staffId_;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The qualifications could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     list = StaffStore(db).qualifications(id);
                 })) {
        return;
    }
    showQualifications(list);
}

void frmStaff::refreshAgencies() {
    std::vector<StaffAgency> list;
    const qint64 id = staffId_;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The agencies could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     list = StaffStore(db).agencies(id);
                 })) {
        return;
    }
    showAgencies(list);
}

void frmStaff::clearPhoto() {
    PhotoFrame::clear(imgPhoto);
}

void frmStaff::showPhoto(const QByteArray& bytes) {
    PhotoFrame::show(imgPhoto, bytes);
}

// The box is reset with its signals blocked, so this slot is not re-entered; for a stored member
// the user's choice is applied as it is.
void frmStaff::lockToggled(bool locked) {
    // No member shown stays locked, a new member stays open for typing.
    if (staffId_ < 0) {
        const QSignalBlocker quiet(chkLocked);
        chkLocked->setChecked(staffId_ == kNoMember);
        setLocked(staffId_ == kNoMember);
        return;
    }
    setLocked(locked);
}

// Text fields turn read-only rather than disabled, so their text can still be selected and copied;
// the pick lists and the upload button are disabled. cmdClearBirthDate is not touched either.
void frmStaff::setLocked(bool locked) {
    for (QLineEdit* edit : {txtFirstName, txtLastName, txtTelephone, txtEmail, txtEmergencyName,
                            txtEmergencyTelephone, txtEmergencyEmail}) {
        edit->setReadOnly(locked);
    }
    for (QPlainTextEdit* edit : {txtComments, txtAddress, txtEmergencyAddress, txtInsurance}) {
        edit->setReadOnly(locked);
    }
    for (QComboBox* combo :
         {cmbMedical, cmbOnStaff, cmbFreelance, cmbPrimaryRole, cmbCountry, cmbEmergencyCountry}) {
        combo->setEnabled(!locked);
    }
    // The date of birth is never locked.
    cmdUploadPhoto->setEnabled(!locked);
}

// Refuses the Qualifications and Agencies tabs while no stored member is shown, a new member
// included, and reads the log the first time its tab is shown for a member.
void frmStaff::tabChanged(int index) {
    const QString key = TabStrip1->tabBar()->tabData(index).toString();
    const bool needsStoredMember =
        key == QLatin1String("Qualifications") || key == QLatin1String("Agencies");
    if (needsStoredMember && staffId_ < 0) {
        // Qualifications and agencies hang on a stored member.
        const QSignalBlocker quiet(TabStrip1);
        // Blocked so the revert does not call this slot again; previousTab_ keeps its value.
        TabStrip1->setCurrentIndex(previousTab_);
        return;
    }
    previousTab_ = index;
    // logShown_ makes the log read at most once per loaded member.
    if (key == QLatin1String("Log") && !logShown_) {
        showDiveLog();
    }
}

// Asks only while a new member is being typed, whether or not anything was typed; true means go on
// and drop the form.
bool frmStaff::mayLeaveNewMember() {
    if (staffId_ != kNewMember) {
        return true;
    }
    return workspace_.services().messages.askYesNo(
        QStringLiteral("Are you sure you wish to close the window without saving your changes?"),
        {}, Messages::Icon::Question, this);
}

// Entry for other windows: shows the member under their stored role. A hidden window asks nothing.
// If the member cannot be read, or their role is not in the role list, the window is only brought
// forward with what it already showed.
void frmStaff::showStaffMember(qint64 staffId) {
    if (isVisible() && !mayLeaveNewMember()) {
        return;
    }
    std::optional<StaffMember> member;
    attempt(workspace_.services().messages, this,
            QStringLiteral("The staff member could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                member = StaffStore(db).find(staffId);
            });
    if (member) {
        BusyCursor busy;
        const int role = PickLists::indexOfId(cmbPrimaryRoleSelect, member->type);
        if (role >= 0) {
            {
                const QSignalBlocker quiet(cmbPrimaryRoleSelect);
                cmbPrimaryRoleSelect->setCurrentIndex(role);
            }
            // Selects the member in their role's list; if that list does not name them, its
            // default choice stays and that member is loaded instead.
            fillNames(staffId);
            {
                const QSignalBlocker quiet(chkLocked);
                chkLocked->setChecked(true);
            }
            setStaffId(PickLists::currentId(cmbName));
            loadRecord();
        }
    }
    workspace_.activate(this);
}

// kNewMember makes loadRecord show an open blank form on the Details tab; nothing is written until
// Save.
void frmStaff::addNew() {
    setStaffId(kNewMember);
    TabStrip1->setCurrentIndex(0);
    setProperty("helpTopic", kHelpTopicAdding);
    loadRecord();
    txtFirstName->setFocus();
}

// Builds a record from what the widgets show: id is staffId_, kNewMember for a member not yet
// stored, and filename and hasPhoto stay at their defaults.
StaffMember frmStaff::fromFields() const {
    StaffMember m;
    m.id = staffId_;
    m.first_name = txtFirstName->text();
    m.last_name = txtLastName->text();
    // A blank picker leaves date_of_birth a null QString, which the store writes as Null.
    if (DTPicker1->date() != kBirthDateUnknown) {
        m.date_of_birth = Dates::dateKey(DTPicker1->date());
    }
    m.medical = cmbMedical->currentText() == kYes;
    m.OnStaff = cmbOnStaff->currentText() == kYes;
    m.Freelance = cmbFreelance->currentText() == kYes;
    // With no entry chosen (a role the list does not offer) the stored role stays.
    m.type = cmbPrimaryRole->currentIndex() >= 0 ? PickLists::currentId(cmbPrimaryRole)
             : loaded_                           ? loaded_->type
                                                 : -1;
    m.comments = storedLines(txtComments);
    m.address = storedLines(txtAddress);
    // The text is taken as shown, so a kept unlisted country reads back as its own text.
    m.country = cmbCountry->currentText();
    m.telephone = txtTelephone->text();
    m.email_address = txtEmail->text();
    m.emergencyname = txtEmergencyName->text();
    m.emergencyaddress = storedLines(txtEmergencyAddress);
    m.emergencycountry = cmbEmergencyCountry->currentText();
    m.emergencytelephone = txtEmergencyTelephone->text();
    m.emergencyemail_address = txtEmergencyEmail->text();
    m.insurance = storedLines(txtInsurance);
    return m;
}

// Inserts a new member whole, or writes an edited member's changed fields through StaffStore::save
// and handles a row gone or changed elsewhere.
void frmStaff::save() {
    Messages& messages = workspace_.services().messages;
    // Nothing is shown then; Save is disabled in that state, and the slot checks as well.
    if (staffId_ == kNoMember) {
        return;
    }
    // Names are checked trimmed but stored as typed: "  Ann " passes and keeps its spaces, "   "
    // is refused.
    if (txtFirstName->text().trimmed().isEmpty() || txtLastName->text().trimmed().isEmpty()) {
        messages.information(
            QStringLiteral("Please make sure you have entered a first and last name!"), {}, this);
        return;
    }
    const StaffMember edited = fromFields();
    // A new member is inserted whole, with no record to compare against.
    if (staffId_ == kNewMember) {
        qint64 id = -1;
        if (!attempt(messages, this,
                     QStringLiteral("The staff member could not be saved; nothing was changed."),
                     [&] {
                         Db db = workspace_.database().open();
                         id = StaffStore(db).insert(edited);
                     })) {
            return;
        }
        setProperty("helpTopic", kHelpTopic);
        setStaffId(id);
        {
            const QSignalBlocker quiet(cmbPrimaryRoleSelect);
            // Example: a saved role at index 3 selects it; a role the list lacks gives -1, so
            // index 0 is used.
            cmbPrimaryRoleSelect->setCurrentIndex(
                std::max(0, PickLists::indexOfId(cmbPrimaryRoleSelect, edited.type)));
        }
        fillNames(id);
        {
            const QSignalBlocker quiet(chkLocked);
            chkLocked->setChecked(true);
        }
        // The new member is loaded only when the list now selects them; otherwise kNoMember shows
        // the empty window.
        setStaffId(PickLists::currentId(cmbName) == id ? id : kNoMember);
        // Re-reads the inserted row, so loaded_ and shownAtLoad_ come from the database.
        loadRecord();
        return;
    }
    if (!loaded_) {
        // The member went before the record was shown: there is nothing to write to.
        return;
    }
    // Fields still showing what was loaded take loaded_'s values, so only what the user altered
    // can differ from the record it is compared with.
    const StaffMember toWrite = keepUnchanged(edited, shownAtLoad_, *loaded_);
    RowUpdate::Result saved;
    std::optional<StaffMember> now;
    if (!attempt(messages, this,
                 QStringLiteral("The staff member could not be saved; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     // loaded_ is what this member looked like when read; the store writes
                     // toWrite's differing fields unless another desk changed them since.
                     saved = StaffStore(db).save(*loaded_, toWrite);
                     if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
                         // Read on the same connection so loaded_ can catch up below.
                         now = StaffStore(db).find(toWrite.id);
                     }
                 })) {
        return;
    }
    if (saved.kind == RowUpdate::Result::Kind::Gone) {
        // Saving never makes the member again; what was typed stays in the window.
        messages.warning(QStringLiteral("This staff member no longer exists: they were deleted "
                                        "at another desk. Your changes were not saved."),
                         {}, this);
        return;
    }
    if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
        messages.warning(changedElsewhereMessage(QStringLiteral("This staff member"), saved,
                                                 StaffStore::fieldCaptions()),
                         {}, this);
        // A second Save is on purpose: it is compared with the member as stored now.
        if (now) {
            // The next Save compares with this newer record: fields the user left as loaded take
            // the other desk's values through keepUnchanged, since shownAtLoad_ is not updated,
            // and the user's own changes are written.
            loaded_ = now;
        }
        return;
    }
    // Not read again: the written record stands in for the row, with the photo fields copied from
    // loaded_ since fromFields leaves them at their defaults.
    StaffMember stored = toWrite;
    stored.filename = loaded_->filename;
    stored.hasPhoto = loaded_->hasPhoto;
    loaded_ = stored;
    // The member is shown again under the role saved, locked; the fields already show what was
    // written, so only the name list is read again.
    const qint64 id = staffId_;
    // A role the list lacks leaves the select box on its current role.
    const int role = PickLists::indexOfId(cmbPrimaryRoleSelect, stored.type);
    if (role >= 0) {
        const QSignalBlocker quiet(cmbPrimaryRoleSelect);
        cmbPrimaryRoleSelect->setCurrentIndex(role);
    }
    // Only the name list is read again; staffId_ keeps the member's id.
    fillNames(id);
    {
        const QSignalBlocker quiet(chkLocked);
        chkLocked->setChecked(true);
    }
    setLocked(true);
    setWindowTitle(QStringLiteral("Staff Details - ") + stored.fullName());
    // Taken again so the next save compares with what was just written.
    shownAtLoad_ = fromFields();
}

// Refuses to delete an instructor of any course run, asks before deleting, and afterwards shows
// the role's list again.
void frmStaff::deleteMember() {
    Messages& messages = workspace_.services().messages;
    const qint64 id = staffId_;
    if (id < 0) {
        return;
    }
    const QString instructorRefusal = QStringLiteral(
        "This Instructor has Customers who have completed courses under them, you cannot delete "
        "this instructor!\n\nIt is suggested you set this instructor's 'On Staff' value to be "
        "'No'");
    bool instructs = false;
    if (!attempt(messages, this,
                 QStringLiteral("The staff member could not be deleted; nothing was changed."),
                 [&] {
                     Db db = workspace_.database().open();
                     // Checked before asking, so the user is never asked to confirm a delete that
                     // would be refused.
                     instructs = StaffStore(db).instructsCourseRuns(id);
                 })) {
        return;
    }
    if (instructs) {
        messages.warning(instructorRefusal, {}, this);
        return;
    }
    if (!messages.askYesNo(
            QStringLiteral("Are you sure you wish to delete the selected staff member?"),
            QStringLiteral("Delete Staff Member?"), Messages::Icon::Question, this)) {
        return;
    }
    auto outcome = StaffStore::Removal::Missing;
    if (!attempt(messages, this,
                 QStringLiteral("The staff member could not be deleted; nothing was changed."),
                 [&] {
                     Db db = workspace_.database().open();
                     // remove checks again, so a course run given to the member at another desk
                     // between the two steps still refuses.
                     outcome = StaffStore(db).remove(id);
                 })) {
        return;
    }
    if (outcome == StaffStore::Removal::Instructor) {
        messages.warning(instructorRefusal, {}, this);
        return;
    }
    // Whether it was deleted now or had gone before, the role's list is read again.
    roleChosen();
}

void frmStaff::uploadPhoto() {
    // Returns silently while locked; setLocked also disables the button then.
    if (chkLocked->isChecked()) {
        return;
    }
    Services& services = workspace_.services();
    const qint64 id = staffId_;
    // A photo needs a stored row, so a new member must be saved first.
    if (id < 0) {
        services.messages.ok(QStringLiteral("Please save changes before uploading an image"), {},
                             this);
        return;
    }
    const QString file =
        services.files.openFileName(this, QStringLiteral("Image files (*.jpg, *.gif)|*.jpg;*.gif"));
    // An empty name ends here with nothing stored.
    if (file.isEmpty()) {
        return;
    }
    const std::optional<PhotoFile::Picture> picture =
        PhotoFrame::readForStoring(services.messages, this, file);
    // readForStoring gives nothing when the file cannot be used, and nothing is stored then.
    if (!picture) {
        return;
    }
    // Stored first, shown once it is stored: the picture on screen is the one in the record.
    bool stored = false;
    if (!attempt(services.messages, this,
                 QStringLiteral("The photo could not be stored in the database."),
                 [&] {
                     Db db = workspace_.database().open();
                     stored = StaffStore(db).storePhoto(id, file, picture->bytes);
                 }) ||
        !stored) {
        return;
    }
    // Keeps loaded_ in step, because a later successful save copies the photo fields from loaded_.
    if (loaded_) {
        loaded_->filename = file;
        loaded_->hasPhoto = true;
    }
    clearPhoto();
    showPhoto(picture->bytes);
}

// Written at once, not through Save; course < 0 when no course is offered, and the store accepts
// the same course twice.
void frmStaff::addQualification() {
    const qint64 course = PickLists::currentId(cmbQualCourse);
    const qint64 id = staffId_;
    if (course < 0 || id < 0) {
        return;
    }
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The qualification could not be added."), [&] {
                     Db db = workspace_.database().open();
                     StaffStore(db).addQualification(id, course);
                 })) {
        return;
    }
    refreshQualifications();
}

// Removes the selected row at once without asking; currentId is negative when nothing is selected.
void frmStaff::removeQualification() {
    const qint64 qualification = lstQualifications->currentId();
    if (qualification < 0) {
        return;
    }
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The qualification could not be removed."), [&] {
                     Db db = workspace_.database().open();
                     StaffStore(db).removeQualification(qualification);
                 })) {
        return;
    }
    refreshQualifications();
}

// Also runs on Return in the number box. The number is checked trimmed but stored as typed.
void frmStaff::addInstAgency() {
    Messages& messages = workspace_.services().messages;
    const qint64 agency = PickLists::currentId(cmbInstAgencies);
    const qint64 id = staffId_;
    if (agency < 0 || id < 0) {
        return;
    }
    const QString number = txtInstAgencyNo->text();
    if (number.trimmed().isEmpty()) {
        messages.warning(
            QStringLiteral("Please enter the agency number for this instructor's qualification"),
            {}, this);
        return;
    }
    std::optional<qint64> added;
    if (!attempt(messages, this, QStringLiteral("The agency could not be added."), [&] {
            Db db = workspace_.database().open();
            added = StaffStore(db).addAgency(id, agency, number);
        })) {
        return;
    }
    // The store gives nothing for an agency the member already has; the typed number stays in the
    // box.
    if (!added) {
        messages.warning(QStringLiteral("This staff member already has this agency listed!"), {},
                         this);
        return;
    }
    // Cleared only after a successful add, ready for the next agency.
    txtInstAgencyNo->clear();
    refreshAgencies();
}

// Asks before removing; the row id comes from the UserRole data showAgencies set.
void frmStaff::removeInstAgency() {
    QListWidgetItem* item = lstAgencies->currentItem();
    if (lstAgencies->count() == 0 || !item) {
        return;
    }
    Messages& messages = workspace_.services().messages;
    if (!messages.askYesNo(
            QStringLiteral("Are you sure you wish to remove this agency from the list?"), {},
            Messages::Icon::Question, this)) {
        return;
    }
    // The staff_agencies row id, not the agency's id.
    const qint64 row = item->data(Qt::UserRole).toLongLong();
    if (!attempt(messages, this, QStringLiteral("The agency could not be removed."), [&] {
            Db db = workspace_.database().open();
            StaffStore(db).removeAgency(row);
        })) {
        return;
    }
    refreshAgencies();
}

// Opens the dialog window-modal without waiting for it; the staff_agencies id tells it which row
// to edit.
void frmStaff::editAgencyNumber() {
    QListWidgetItem* item = lstAgencies->currentItem();
    if (lstAgencies->count() == 0 || !item) {
        return;
    }
    auto* dialog =
        new frmStaffEditInstAgencyNo(workspace_, item->data(Qt::UserRole).toLongLong(), this);
    // Refreshes on any close, accepted or not, and showAgencies keeps the edited row selected.
    connect(dialog, &QDialog::finished, this, &frmStaff::refreshAgencies);
    dialog->open();
}

// Ignoring the event keeps the window open when the user declines to drop a new member.
void frmStaff::closeEvent(QCloseEvent* event) {
    if (!mayLeaveNewMember()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Both lookups go by the selected log row, whose key showDiveLog built.
void frmStaff::showRoster() {
    DiveLinks::showLoggedTrip(workspace_, *lstLog, lstLog->currentRow());
}

void frmStaff::showLog() {
    DiveLinks::showLoggedDive(workspace_, *lstLog, lstLog->currentRow());
}

// Does nothing with no dives or no stored member; the names passed are as typed, not as stored.
void frmStaff::printLog() {
    if (lstLog->rowCount() == 0 || staffId_ < 0) {
        return;
    }
    DiveLinks::printDiveLog(workspace_,
                            {staffId_, txtFirstName->text(), txtLastName->text(), false});
}
