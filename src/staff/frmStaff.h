#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>

#include "shell/HandOffs.h"
#include "staff/StaffStore.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class ReportList;
class Workspace;

// The school's staff by role: one member's record on seven tabs, shown, edited, added and
// deleted, with a photograph, the agencies the member instructs for, qualifications and the dive
// log. Other windows show a member through showStaffMember (StaffHandOff).
class frmStaff : public QWidget, public StaffHandOff {
    Q_OBJECT
public:
    explicit frmStaff(Workspace& workspace);

    void showStaffMember(qint64 staffId) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What the window shows: no member (the role has none), a new member not saved yet, or a
    // stored member by id.
    static constexpr qint64 kNoMember = -1;
    static constexpr qint64 kNewMember = -2;

    void buildDetails();
    void buildContact();
    void buildEmergency();
    void buildInsurance();
    void buildQualifications();
    void buildAgencies();
    void buildLog();

    void fillPickLists();
    // Fills the name list with the chosen role's members and shows the first one, locked.
    void roleChosen();
    void fillNames(qint64 select);
    void nameChosen();
    void setStaffId(qint64 id);
    // Shows the record of staffId_: every field, the photograph and the three lists.
    void loadRecord();
    void showEmpty(bool isNew);
    void fillCountries();
    void fillQualCourses();
    void fillInstAgencies();
    void showQualifications(const std::vector<StaffQualification>& list);
    void showAgencies(const std::vector<StaffAgency>& list);
    // Reads and shows the dive log of the member shown.
    void showDiveLog();
    QString currentTabKey() const;
    void refreshQualifications();
    void refreshAgencies();
    void clearPhoto();
    void showPhoto(const QByteArray& bytes);
    void lockToggled(bool locked);
    void setLocked(bool locked);
    void tabChanged(int index);
    bool mayLeaveNewMember();

    void addNew();
    void save();
    void deleteMember();
    void uploadPhoto();
    void addQualification();
    void removeQualification();
    void addInstAgency();
    void removeInstAgency();
    void editAgencyNumber();
    // Opens the trip of the selected logged dive in the roster.
    void showRoster();
    void showLog();
    void printLog();
    StaffMember fromFields() const;

    Workspace& workspace_;
    qint64 staffId_ = kNoMember;
    // The record as it was read, and what the fields showed right after reading it.
    std::optional<StaffMember> loaded_;
    StaffMember shownAtLoad_;
    QStringList countries_;
    int previousTab_ = 0;
    // Whether a record has been shown yet, and whether the dive log of the one shown was read.
    bool recordShown_ = false;
    bool logShown_ = true;

    QComboBox* cmbName = nullptr;
    QComboBox* cmbPrimaryRoleSelect = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QLineEdit* txtID = nullptr;
    QTabWidget* TabStrip1 = nullptr;

    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QToolButton* cmdClearBirthDate = nullptr;
    QComboBox* cmbMedical = nullptr;
    QComboBox* cmbOnStaff = nullptr;
    QComboBox* cmbFreelance = nullptr;
    QComboBox* cmbPrimaryRole = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QLabel* lblID = nullptr;
    QWidget* fraPhoto = nullptr;
    QLabel* imgPhoto = nullptr;
    QPushButton* cmdUploadPhoto = nullptr;

    QPlainTextEdit* txtAddress = nullptr;
    QComboBox* cmbCountry = nullptr;
    QLineEdit* txtTelephone = nullptr;
    QLineEdit* txtEmail = nullptr;

    QLineEdit* txtEmergencyName = nullptr;
    QPlainTextEdit* txtEmergencyAddress = nullptr;
    QComboBox* cmbEmergencyCountry = nullptr;
    QLineEdit* txtEmergencyTelephone = nullptr;
    QLineEdit* txtEmergencyEmail = nullptr;

    QPlainTextEdit* txtInsurance = nullptr;

    ReportList* lstQualifications = nullptr;
    QComboBox* cmbQualAgency = nullptr;
    QComboBox* cmbQualCourse = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdDelQual = nullptr;

    QListWidget* lstAgencies = nullptr;
    QPushButton* cmdEditAgencyNo = nullptr;
    QPushButton* cmdDeleteAgency = nullptr;
    QComboBox* cmbInstAgencies = nullptr;
    QLineEdit* txtInstAgencyNo = nullptr;
    QPushButton* cmdAddInstAgency = nullptr;

    ReportList* lstLog = nullptr;
    QPushButton* cmdPrintLog = nullptr;
    QPushButton* cmdShowRoster = nullptr;
    QPushButton* cmdShowLog = nullptr;
    QPushButton* cmdExportUddf = nullptr;

    QCheckBox* chkLocked = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
};
