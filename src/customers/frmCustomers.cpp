#include "customers/frmCustomers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "customers/CustomerPrintout.h"
#include "customers/Student_Search.h"
#include "imaging/PictureFit.h"
#include "imaging/ReadImageDetails.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/PrinterChooser.h"
#include "platform/ReportList.h"
#include "printing/PainterCanvas.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/DbError.h"
#include "store/Settings.h"

namespace {

const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

// The photo frame, 1815 x 2175 twips, on screen.
const QSize kFrame(static_cast<int>(PictureFit::toPixels(PictureFit::kPhotoFrameWidth)),
                   static_cast<int>(PictureFit::toPixels(PictureFit::kPhotoFrameHeight)));

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0) {
        edit->setMaxLength(maxLength);
    }
    return edit;
}

QPlainTextEdit* memo(QWidget* parent, const char* name) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setTabChangesFocus(true);
    return edit;
}

QComboBox* pickList(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    return combo;
}

void fillYesNo(QComboBox* combo) {
    combo->addItems({kYes, kNo});
}

// Selects the stored country. A stored value that the list does not offer is put at the top of
// the list, so that saving the record keeps it rather than silently putting another country in
// its place.
void selectCountry(QComboBox* combo, const QString& stored) {
    const int index = combo->findText(stored, Qt::MatchFixedString);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    combo->insertItem(0, stored);
    combo->setCurrentIndex(0);
}

int indexOfValue(const QComboBox* combo, long value) {
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toLongLong() == value) {
            return i;
        }
    }
    return -1;
}

}  // namespace

frmCustomers::frmCustomers(Workspace& workspace)
    : workspace_(workspace), store_(workspace.database()) {
    setObjectName(QStringLiteral("frmCustomers"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav09.svg")));

    txtFirstName = lineEdit(this, "txtFirstName", 50);
    txtLastName = lineEdit(this, "txtLastName", 100);
    lblID = new QLabel(QStringLiteral("None"), this);
    lblID->setObjectName(QStringLiteral("lblID"));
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
    setFixedSize(QSize(640, 470));

    // The links to the course, roster and dive-log windows and the dive-log printout come with
    // those windows.
    cmdPrintLog->setEnabled(false);
    cmdShowRoster->setEnabled(false);
    cmdShowLog->setEnabled(false);
    btnShowCourse->setEnabled(false);

    connect(chkLocked, &QCheckBox::toggled, this, &frmCustomers::setLocked);
    connect(TabStrip1, &QTabWidget::currentChanged, this, &frmCustomers::tabChanged);
    connect(cmbAgencyLevel, &QComboBox::activated, this, [this](int index) {
        fillTrainingLevels(cmbAgencyLevel->itemData(index).toLongLong());
    });
    connect(cmdUploadPhoto, &QPushButton::clicked, this, &frmCustomers::uploadPhoto);
    connect(cmdSave, &QPushButton::clicked, this, &frmCustomers::save);
    connect(cmdDeleteCustomer, &QPushButton::clicked, this, &frmCustomers::deleteCustomer);
    connect(cmdPrint, &QPushButton::clicked, this, &frmCustomers::printDetails);
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });

    load();
}

void frmCustomers::buildDetails() {
    tabDetails = new QWidget(TabStrip1);
    tabDetails->setObjectName(QStringLiteral("tabDetails"));
    DTPicker1 = new QDateEdit(tabDetails);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setMinimumDate(QDate(1900, 1, 1));
    cmbInsurance = pickList(tabDetails, "cmbInsurance");
    fillYesNo(cmbInsurance);
    cmbMedical = pickList(tabDetails, "cmbMedical");
    fillYesNo(cmbMedical);
    cmbAgencyLevel = pickList(tabDetails, "cmbAgencyLevel");
    cmbTrainingLevel = pickList(tabDetails, "cmbTrainingLevel");
    txtComments = memo(tabDetails, "txtComments");

    fraPhoto = new QWidget(tabDetails);
    fraPhoto->setObjectName(QStringLiteral("fraPhoto"));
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
    form->addRow(QStringLiteral("Date of Birth:"), DTPicker1);
    form->addRow(QStringLiteral("Insurance:"), cmbInsurance);
    form->addRow(QStringLiteral("Medical:"), cmbMedical);
    auto* level = new QHBoxLayout;
    level->addWidget(cmbAgencyLevel, 1);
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

void frmCustomers::buildLog() {
    tabLog = new QWidget(TabStrip1);
    tabLog->setObjectName(QStringLiteral("tabLog"));
    lstLog = new ReportList(tabLog);
    lstLog->setObjectName(QStringLiteral("lstLog"));
    lstLog->setColumns({QStringLiteral("Date"), QStringLiteral("dive_number"),
                        QStringLiteral("Time"), QStringLiteral("Site"), QStringLiteral("Time In"),
                        QStringLiteral("Max Depth"), QStringLiteral("Type")},
                       {80, 90, 50, 140, 70, 75, 40});
    cmdPrintLog = new QPushButton(QStringLiteral("Print Dive Logs"), tabLog);
    cmdPrintLog->setObjectName(QStringLiteral("cmdPrintLog"));
    cmdShowRoster = new QPushButton(QStringLiteral("Show Roster For Selected Dive"), tabLog);
    cmdShowRoster->setObjectName(QStringLiteral("cmdShowRoster"));
    cmdShowLog = new QPushButton(QStringLiteral("Show Log For Selected Dive"), tabLog);
    cmdShowLog->setObjectName(QStringLiteral("cmdShowLog"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrintLog);
    buttons->addStretch();
    buttons->addWidget(cmdShowRoster);
    buttons->addWidget(cmdShowLog);
    auto* layout = new QVBoxLayout(tabLog);
    layout->addWidget(new QLabel(QStringLiteral("Dives performed by this customer:"), tabLog));
    layout->addWidget(lstLog, 1);
    layout->addLayout(buttons);
    TabStrip1->addTab(tabLog, QStringLiteral("Dive Log"));
}

void frmCustomers::buildCourses() {
    tabCourses = new QWidget(TabStrip1);
    tabCourses->setObjectName(QStringLiteral("tabCourses"));
    courseList = new ReportList(tabCourses);
    courseList->setObjectName(QStringLiteral("courseList"));
    // 2250, 1000 and 2250 twips.
    courseList->setColumns({QStringLiteral("Course Name"), QStringLiteral("Agency"),
                            QStringLiteral("Instructor"), QStringLiteral("Date Signed Off")},
                           {150, 67, 150, 100});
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

long frmCustomers::customerId() const {
    return txtID->text().toLong();
}

void frmCustomers::databaseFailed(const QString& what, const QString& detail) {
    workspace_.services().messages.error(what + QStringLiteral("\n\n") + detail, {}, this);
}

void frmCustomers::fillPickLists() {
    const std::vector<Choice> agencies = store_.agencies();
    cmbAgencyLevel->clear();
    for (const Choice& c : agencies) {
        cmbAgencyLevel->addItem(c.text, QVariant::fromValue(static_cast<qlonglong>(c.value)));
    }
    const QStringList countries = store_.countries();
    cmbCountry->clear();
    cmbCountry->addItems(countries);
    cmbEmergencyCountry->clear();
    cmbEmergencyCountry->addItems(countries);
}

void frmCustomers::fillTrainingLevels(long agencyId) {
    cmbTrainingLevel->clear();
    try {
        for (const Choice& c : store_.coursesOfAgency(agencyId)) {
            cmbTrainingLevel->addItem(c.text, QVariant::fromValue(static_cast<qlonglong>(c.value)));
        }
    } catch (const DbError& e) {
        databaseFailed(QStringLiteral("The courses could not be read from the database."),
                       e.text());
    }
    cmbTrainingLevel->setCurrentIndex(cmbTrainingLevel->count() > 0 ? 0 : -1);
}

void frmCustomers::load() {
    BusyCursor busy;
    try {
        fillPickLists();
    } catch (const DbError& e) {
        databaseFailed(QStringLiteral("The pick lists could not be read from the database."),
                       e.text());
    }
    const long id = workspace_.state().CurrentCustomerId;
    if (id == -1) {
        loadNew();
    } else {
        loadExisting(id);
    }
    tabChanged(TabStrip1->currentIndex());
}

void frmCustomers::loadNew() {
    DTPicker1->setDate(workspace_.services().clock.today());
    chkLocked->setChecked(false);
    setLocked(false);
    cmdPrint->setEnabled(false);
    cmdDeleteCustomer->setEnabled(false);
    txtID->setText(QStringLiteral("-1"));
    lblID->setText(QStringLiteral("None"));
    setWindowTitle(QStringLiteral(" Adding New Customer"));
    cmbInsurance->setCurrentText(kNo);
    cmbMedical->setCurrentText(kNo);
    cmbAgencyLevel->setCurrentIndex(0);
    cmbTrainingLevel->clear();
    cmbTrainingLevel->addItem(QStringLiteral("none"), -1);
    loadedTrainingLevel_ = -1;
    cmbCountry->setCurrentIndex(cmbCountry->count() > 0 ? 0 : -1);
    cmbEmergencyCountry->setCurrentIndex(cmbEmergencyCountry->count() > 0 ? 0 : -1);
    clearPhoto();
    setProperty("helpTopic", 16);
}

void frmCustomers::loadExisting(long id) {
    setWindowTitle(QStringLiteral(" Viewing Details for ") +
                   workspace_.state().CurrentCustomerName);
    setProperty("helpTopic", 15);
    txtID->setText(QString::number(id));
    lblID->setText(QString::number(id));
    cmdDeleteCustomer->setEnabled(true);
    cmdPrint->setEnabled(true);
    chkLocked->setChecked(true);
    setLocked(true);
    clearPhoto();

    std::optional<Customer> found;
    try {
        found = store_.find(id);
    } catch (const DbError& e) {
        databaseFailed(QStringLiteral("The customer could not be read from the database."),
                       e.text());
        return;
    }
    if (!found) {
        // The customer was deleted meanwhile: the record stays empty under its caption.
        return;
    }
    const Customer& c = *found;
    txtFirstName->setText(c.first_name);
    txtLastName->setText(c.last_name);
    const QDate born = Dates::fromDateKey(c.Date_of_Birth);
    if (born.isValid()) {
        DTPicker1->setDate(born);
    }
    if (c.hasPhoto) {
        try {
            showPhoto(store_.photo(id));
        } catch (const DbError&) {
            // The record is shown without its picture.
        }
    }
    cmbInsurance->setCurrentText(c.insurance ? kYes : kNo);
    cmbMedical->setCurrentText(c.medical ? kYes : kNo);

    loadedTrainingLevel_ = c.traininglevel;
    if (c.traininglevel == -1) {
        cmbAgencyLevel->setCurrentIndex(0);
        cmbTrainingLevel->clear();
        cmbTrainingLevel->addItem(QStringLiteral("none"), -1);
    } else {
        std::optional<long> agency;
        try {
            agency = store_.agencyOfCourse(c.traininglevel);
        } catch (const DbError&) {
        }
        if (agency) {
            cmbAgencyLevel->setCurrentIndex(indexOfValue(cmbAgencyLevel, *agency));
            fillTrainingLevels(*agency);
            cmbTrainingLevel->setCurrentIndex(indexOfValue(cmbTrainingLevel, c.traininglevel));
        } else {
            cmbAgencyLevel->setCurrentIndex(-1);
            cmbTrainingLevel->clear();
        }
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
    selectCountry(cmbCountry, c.country);
    selectCountry(cmbEmergencyCountry, c.emergencycountry);

    refreshCustomerCourseList();
    fillDiveLog(id);
}

void frmCustomers::refreshCustomerCourseList() {
    std::vector<ReportList::Row> rows;
    try {
        for (const CompletedCourse& c : store_.completedCourses(customerId())) {
            rows.push_back(
                {QString::number(c.runId) + QStringLiteral("ID"),
                 {c.courseName, c.agency, c.instructor, Dates::showDate(c.dateSignedOff)},
                 {}});
        }
    } catch (const DbError& e) {
        databaseFailed(QStringLiteral("The completed courses could not be read from the database."),
                       e.text());
    }
    courseList->setRows(std::move(rows));
    courseList->selectRow(0);
}

void frmCustomers::fillDiveLog(long id) {
    const bool imperial = workspace_.settings().isImperial();
    std::vector<ReportList::Row> rows;
    try {
        for (const LoggedDive& d : store_.diveLog(id)) {
            rows.push_back(
                {QString::number(d.diveId) + QStringLiteral("ID") + QString::number(d.diveNumber),
                 {Dates::showDate(d.date), QString::number(d.diveNumber), d.time, d.site,
                  CustomerStore::duration(d.timeIn, d.timeOut),
                  CustomerStore::depth(d.maxDepth, imperial), QString::number(d.tripType)},
                 {}});
        }
    } catch (const DbError& e) {
        databaseFailed(QStringLiteral("The dive log could not be read from the database."),
                       e.text());
    }
    lstLog->setRows(std::move(rows));
    lstLog->selectRow(0);
}

void frmCustomers::clearPhoto() {
    imgPhoto->clear();
    imgPhoto->setText(QStringLiteral("No Photo"));
    imgPhoto->setGeometry(QRect(QPoint(0, 0), kFrame));
}

void frmCustomers::showPhoto(const QByteArray& bytes) {
    ReadImageDetails header;
    header.ReadImageBytes(bytes);
    QImage picture;
    if (header.ImageType() == ReadImageDetails::NotRecognised || !picture.loadFromData(bytes)) {
        return;
    }
    // The header gives the size the picture is fitted by; the decoded picture is only drawn.
    const QSizeF twips(PictureFit::toTwips(header.Width()), PictureFit::toTwips(header.Height()));
    const QSizeF fitted = PictureFit::fitToFrame(
        twips, QSizeF(PictureFit::kPhotoFrameWidth, PictureFit::kPhotoFrameHeight));
    const QSize pixels(qRound(PictureFit::toPixels(fitted.width())),
                       qRound(PictureFit::toPixels(fitted.height())));
    if (pixels.isEmpty()) {
        return;
    }
    imgPhoto->setText(QString());
    imgPhoto->setPixmap(QPixmap::fromImage(
        picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    const QRectF placed =
        PictureFit::centredOn(QSizeF(pixels), QPointF(kFrame.width() / 2.0, kFrame.height() / 2.0));
    imgPhoto->setGeometry(placed.toRect());
}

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
    cmdUploadPhoto->setEnabled(!locked);
}

void frmCustomers::tabChanged(int index) {
    const QString key = TabStrip1->tabBar()->tabData(index).toString();
    const bool needsSavedRecord = key == QLatin1String("Log") || key == QLatin1String("Courses");
    if (needsSavedRecord && customerId() < 0) {
        // A record not saved yet has no dives or courses to show.
        const QSignalBlocker block(TabStrip1);
        TabStrip1->setCurrentIndex(previousTab_);
        return;
    }
    previousTab_ = index;
}

void frmCustomers::uploadPhoto() {
    Services& services = workspace_.services();
    const long id = customerId();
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
    ReadImageDetails header;
    header.ReadImageInfo(file);
    QFile source(file);
    QByteArray bytes;
    if (source.open(QIODevice::ReadOnly)) {
        bytes = source.readAll();
    }
    QImage check;
    if (header.ImageType() == ReadImageDetails::NotRecognised || bytes.isEmpty() ||
        !check.loadFromData(bytes)) {
        services.messages.error(
            QStringLiteral("Error uploading image, please check that the image is not corrupted"),
            {}, this);
        return;
    }
    try {
        store_.storePhoto(id, file, bytes);
    } catch (const DbError& e) {
        databaseFailed(QStringLiteral("The photo could not be stored in the database."), e.text());
        return;
    }
    showPhoto(bytes);
}

Customer frmCustomers::fromFields() const {
    Customer c;
    c.id = customerId();
    c.first_name = txtFirstName->text();
    c.last_name = txtLastName->text();
    c.Date_of_Birth = Dates::dateKey(DTPicker1->date());
    c.medical = cmbMedical->currentText() == kYes;
    c.insurance = cmbInsurance->currentText() == kYes;
    c.comments = txtComments->toPlainText();
    // With no entry chosen (the course was deleted) the stored level stays as it was.
    c.traininglevel = cmbTrainingLevel->currentIndex() >= 0
                          ? static_cast<long>(cmbTrainingLevel->currentData().toLongLong())
                          : loadedTrainingLevel_;
    c.address = txtAddress->toPlainText();
    c.country = cmbCountry->currentText();
    c.telephone = txtTelephone->text();
    c.email_address = txtEmail->text();
    c.hotel = txtHotel->text();
    c.room = txtRoom->text();
    c.emergencyaddress = txtEmergencyAddress->toPlainText();
    c.emergencycountry = cmbEmergencyCountry->currentText();
    c.emergencytelephone = txtEmergencyTelephone->text();
    c.emergencyemail_address = txtEmergencyEmail->text();
    c.emergencyname = txtEmergencyName->text();
    return c;
}

void frmCustomers::save() {
    Messages& messages = workspace_.services().messages;
    if (txtFirstName->text().isEmpty() || txtLastName->text().isEmpty()) {
        messages.information(
            QStringLiteral("Please make sure you have entered a first and last name!"), {}, this);
        return;
    }
    const Customer customer = fromFields();
    try {
        if (customer.id >= 0) {
            store_.update(customer);
        } else {
            const long id = store_.insert(customer);
            workspace_.state().CurrentCustomerId = id;
            workspace_.state().CurrentCustomerName = customer.fullName();
            txtID->setText(QString::number(id));
            lblID->setText(QString::number(id));
            {
                BusyCursor busy;
                fillPickLists();
                loadExisting(id);
            }
            cmdDeleteCustomer->setEnabled(true);
            messages.information(QStringLiteral("Customer added successfully"), {}, this);
            setProperty("helpTopic", 15);
            workspace_.refreshCustomerCount();
        }
    } catch (const DbError& e) {
        databaseFailed(QStringLiteral("The customer could not be saved; nothing was changed."),
                       e.text());
        return;
    }
    refreshSearch();
    setFocus();
}

void frmCustomers::deleteCustomer() {
    Messages& messages = workspace_.services().messages;
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete this customer?"),
                           QStringLiteral("Delete Customer?"), Messages::Icon::None, this)) {
        return;
    }
    try {
        store_.remove(customerId());
    } catch (const DbError& e) {
        databaseFailed(QStringLiteral("The customer could not be deleted; nothing was changed."),
                       e.text());
        return;
    }
    if (parentWidget()) {
        parentWidget()->hide();
    }
    messages.information(QStringLiteral("Customer Successfully Deleted"), {}, this);
    workspace_.refreshCustomerCount();
    deleting_ = true;
    workspace_.closeWindow(this);
}

void frmCustomers::printDetails() {
    Services& services = workspace_.services();
    CustomerSheet sheet;
    if (courseList->rowCount() > 0) {
        sheet.withCourses = services.messages.askYesNo(
            QStringLiteral("Do you wish to print the courses completed by the customer?"), {},
            Messages::Icon::None, this);
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!services.printers.choose(printer, this)) {
        return;
    }
    sheet.firstName = txtFirstName->text();
    sheet.lastName = txtLastName->text();
    sheet.dateOfBirth = DTPicker1->text();
    sheet.address = txtAddress->toPlainText();
    sheet.country = cmbCountry->currentText();
    sheet.telephone = txtTelephone->text();
    sheet.email = txtEmail->text();
    sheet.medical = cmbMedical->currentText();
    sheet.insurance = cmbInsurance->currentText();
    sheet.comments = txtComments->toPlainText();

    BusyCursor busy;
    PainterCanvas canvas(printer);
    canvas.setCopies(printer.copyCount());
    try {
        if (sheet.withCourses) {
            sheet.courses = store_.printedCourses(customerId());
        }
        // The stored photograph, when there is one (no bytes make no picture).
        sheet.photo.loadFromData(store_.photo(customerId()));
        CustomerPrintout::print(canvas, sheet);
    } catch (const std::exception&) {
        // Whatever went wrong, nothing half-printed comes out of the printer.
        try {
            canvas.abandonDocument();
        } catch (const std::exception&) {
        }
    }
}

void frmCustomers::refreshSearch() {
    if (Student_Search* search = workspace_.find<Student_Search>()) {
        search->search();
    }
}

void frmCustomers::closeEvent(QCloseEvent* event) {
    if (!deleting_ && customerId() < 0 &&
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
