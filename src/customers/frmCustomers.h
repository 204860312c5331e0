#pragma once

#include <QWidget>
#include <optional>

#include "customers/CustomerStore.h"
#include "shell/HandOffs.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class ReportList;
class Workspace;

// One customer's record on five tabs: shown, edited, added, deleted, given a photograph, with the
// customer's completed courses and logged dives. It is opened on a customer through
// showCustomer, or empty for a new customer through showNewCustomer (CustomerRecordHandOff).
class frmCustomers : public QWidget, public CustomerRecordHandOff {
    Q_OBJECT
public:
    explicit frmCustomers(Workspace& workspace);

    bool showCustomer(qint64 customerId) override;
    bool showNewCustomer() override;
    qint64 customerId() const override { return customerId_; }
    void refreshCustomerCourseList() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildDetails();
    void buildContact();
    void buildEmergency();
    void buildLog();
    void buildCourses();

    // Whether the window may let go of what it shows (asks about a new record not saved yet).
    bool mayLeaveRecord();
    void setCustomerId(qint64 id);
    void clearFields();
    void loadNew();
    void loadExisting(qint64 id);
    void fillPickLists();
    void fillTrainingLevels(qint64 agencyId);
    void fillDiveLog();
    void showPhoto(const QByteArray& bytes);
    void clearPhoto();
    void setLocked(bool locked);
    void tabChanged(int index);
    void setBirthDateUnknown();

    void uploadPhoto();
    void save();
    void deleteCustomer();
    void printDetails();
    Customer fromFields() const;
    void refreshSearch();
    // Shows the course run of that row of the course list in course management.
    void showCourse(int row);
    // Opens the trip of the selected logged dive in the roster.
    void showRoster();
    void showLog();
    void printLog();

    Workspace& workspace_;
    // The customer shown; -1 while a new record is not saved yet. txtID only mirrors it.
    qint64 customerId_ = -1;
    // The record as it was read, so that a save writes only what the user changed.
    std::optional<Customer> loaded_;
    // What the fields showed right after the record was read.
    Customer shownAtLoad_;
    qint64 loadedTrainingLevel_ = -1;
    int previousTab_ = 0;
    bool deleting_ = false;

    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QLabel* lblID = nullptr;
    QLineEdit* txtID = nullptr;
    QTabWidget* TabStrip1 = nullptr;
    QWidget* tabDetails = nullptr;
    QWidget* tabContact = nullptr;
    QWidget* tabEmergency = nullptr;
    QWidget* tabLog = nullptr;
    QWidget* tabCourses = nullptr;

    QDateEdit* DTPicker1 = nullptr;
    QToolButton* cmdClearBirthDate = nullptr;
    QComboBox* cmbInsurance = nullptr;
    QComboBox* cmbMedical = nullptr;
    QComboBox* cmbAgencyLevel = nullptr;
    QComboBox* cmbTrainingLevel = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QWidget* fraPhoto = nullptr;
    QLabel* imgPhoto = nullptr;
    QPushButton* cmdUploadPhoto = nullptr;

    QPlainTextEdit* txtAddress = nullptr;
    QComboBox* cmbCountry = nullptr;
    QLineEdit* txtTelephone = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtHotel = nullptr;
    QLineEdit* txtRoom = nullptr;

    QLineEdit* txtEmergencyName = nullptr;
    QPlainTextEdit* txtEmergencyAddress = nullptr;
    QComboBox* cmbEmergencyCountry = nullptr;
    QLineEdit* txtEmergencyTelephone = nullptr;
    QLineEdit* txtEmergencyEmail = nullptr;

    ReportList* lstLog = nullptr;
    QPushButton* cmdPrintLog = nullptr;
    QPushButton* cmdShowRoster = nullptr;
    QPushButton* cmdShowLog = nullptr;
    QPushButton* cmdExportUddf = nullptr;
    ReportList* courseList = nullptr;
    QPushButton* btnShowCourse = nullptr;

    QCheckBox* chkLocked = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDeleteCustomer = nullptr;
    QPushButton* cmdClose = nullptr;
};
