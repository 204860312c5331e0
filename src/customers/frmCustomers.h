#pragma once

#include <QWidget>

#include "customers/CustomerStore.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class ReportList;
class Workspace;

// One customer's record on five tabs: shown, edited, added, deleted, given a photograph, with the
// customer's completed courses and logged dives. Which customer it shows is decided when it
// opens, by the workspace's CurrentCustomerId (-1: a new, empty record).
class frmCustomers : public QWidget {
    Q_OBJECT
public:
    explicit frmCustomers(Workspace& workspace);

    // Fills the list of completed courses again (also after a course name was deleted).
    void refreshCustomerCourseList();

    // The id of the record shown; -1 while a new record is not saved yet.
    long customerId() const;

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
    ReportList* courseList = nullptr;
    QPushButton* btnShowCourse = nullptr;

    QCheckBox* chkLocked = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDeleteCustomer = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildDetails();
    void buildContact();
    void buildEmergency();
    void buildLog();
    void buildCourses();

    void load();
    void loadNew();
    void loadExisting(long id);
    void fillPickLists();
    void fillTrainingLevels(long agencyId);
    void fillDiveLog(long id);
    void showPhoto(const QByteArray& bytes);
    void clearPhoto();
    void setLocked(bool locked);
    void tabChanged(int index);

    void uploadPhoto();
    void save();
    void deleteCustomer();
    void printDetails();
    Customer fromFields() const;
    void refreshSearch();
    void databaseFailed(const QString& what, const QString& detail);

    Workspace& workspace_;
    CustomerStore store_;
    long loadedTrainingLevel_ = -1;
    int previousTab_ = 0;
    bool deleting_ = false;
};
