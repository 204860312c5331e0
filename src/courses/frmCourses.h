#pragma once

#include <QDate>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

#include "courses/CourseRunStore.h"
#include "platform/FollowingReads.h"
#include "shell/HandOffs.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;
class ReportList;
class Workspace;
struct ChangedRows;
class frmAddCourse;

// Course management: the course runs active on a day or held by an instructor, and one run's
// details with its participants, completion and sign-offs. The customer search adds customers to
// the selected run; the customer record shows a run here through gotoCourse (CourseHandOff).
class frmCourses : public QWidget, public CourseHandOff {
    Q_OBJECT
public:
    explicit frmCourses(Workspace& workspace);

    bool hasCourseRuns() const override;
    std::optional<qint64> selectedCourseRun() const override;
    void refreshSelectedCourseRun() override;
    // Lists the runs again: 1, those active on the date of dtDate; 2, those of the instructor
    // chosen, filtered by the two check boxes. The first row is selected and its details loaded.
    void updatePage(int intSearchType) override;
    bool byDate() const override;
    void gotoCourse(qint64 runId) override;
    // Loads that row's run into the details: its instructors, dates, completion and participants.
    void lstCourses_ItemClick(int row);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildSelection();
    QWidget* buildDetails();

    void chooseDateMode();
    void chooseInstructorMode();
    void fillInstructors();
    void applyRangeBox();
    int currentMode() const { return byDate() ? 1 : 2; }
    // Rebuilds the list in that mode and selects the row of `select` (the first when it is not
    // listed); gives whether `select` was found.
    bool fillRuns(int intSearchType, qint64 select);
    void clearDetails();
    void tabChanged(int index);
    void moveDate(QDateEdit* picker, int days);
    // A date of the selection changed: the list follows, once the date settles.
    void dateMoved();
    void limitDetailPickers();

    void showParticipants(const std::vector<Participant>& people);
    void refreshParticipants();
    // Brings the run's row in the list up to date (counts, dates, instructor).
    void refreshRunRow(qint64 runId);
    // Runs and participants written at another desk (`all`: anything may have been).
    void followOtherDesks(const ChangedRows& rows, bool all);
    // The customer record follows a change to its customer's courses.
    void refreshCustomerRecord(const std::vector<qint64>& customers);
    std::vector<qint64> participantCustomers() const;
    void notifySearch();

    void saveDetails();
    void completeOrReopen();
    void participantPressed(int row, int column);
    void openParticipant(int row);
    void addStudent();
    void removeStudent();
    void removeCourse();
    void addCourse();
    // The list as shown, into a workbook the user names.
    void exportList();
    // The selected run's instructor and participants onto the trip the roster shows.
    void addAllToRoster();
    // "Add All To Open Roster" is there while the roster is open.
    void updateAddToRoster();

    Workspace& workspace_;
    bool closing_ = false;
    // Whether the run list has been filled since the window was made.
    bool listed_ = false;
    // The run the details show, as read, and what its controls showed right after reading.
    std::optional<CourseRun> run_;
    QDate shownStart_;
    QDate shownCompleted_;
    int shownInstructor_ = -1;
    QPointer<frmAddCourse> addDialog_;
    static constexpr int kSettleMs = 300;
    QTimer* settle_ = nullptr;
    bool rebuildWhenSettled_ = false;

    QTabWidget* TabStrip1 = nullptr;
    QPushButton* cmdClose = nullptr;

    std::array<QRadioButton*, 3> optSelectBy{};  // 1: by date, 2: by instructor
    QGroupBox* tabDate = nullptr;
    QDateEdit* dtDate = nullptr;
    QPushButton* cmdLeft = nullptr;
    QPushButton* cmdRight = nullptr;
    QGroupBox* tabInstructor = nullptr;
    QComboBox* cmbInstructors = nullptr;
    QCheckBox* chkSelectCompleted = nullptr;
    QCheckBox* chkSelectDate = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QPushButton* cmdLeft1 = nullptr;
    QPushButton* cmdRight1 = nullptr;
    QDateEdit* DTPicker2 = nullptr;
    QPushButton* cmdLeft2 = nullptr;
    QPushButton* cmdRight2 = nullptr;
    ReportList* lstCourses = nullptr;
    QPushButton* cmdAddCourse = nullptr;
    QPushButton* cmdRemoveCourse = nullptr;
    QPushButton* cmdExportList = nullptr;

    QDateEdit* DTDetailsStart = nullptr;
    QPushButton* cmdLeftDetailsStart = nullptr;
    QPushButton* cmdRightDetailsStart = nullptr;
    QDateEdit* DTDetailsCompleted = nullptr;
    QPushButton* cmdLeftDetailsCompleted = nullptr;
    QPushButton* cmdRightDetailsCompleted = nullptr;
    QPushButton* cmdComplete = nullptr;
    QComboBox* cmbInstructorsDetails = nullptr;
    QPushButton* cmdSave = nullptr;
    ReportList* lstStudents = nullptr;
    QPushButton* cmdAddToRoster = nullptr;
    QPushButton* cmdDeleteSelected = nullptr;
    QLineEdit* txtStudentName = nullptr;
    QPushButton* cmdAddStudent = nullptr;

    // Reads made to follow the other desks say nothing when they fail (FollowingReads); the
    // window is then behind and reads itself whole at the next change it hears.
    Messages& say();
    FollowingReads::Follower following_;
};
