#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Workspace;

// The course names of each agency: added in add mode, renamed, and deleted together with the
// runs of the course.
class frmEditCourses : public QWidget {
    Q_OBJECT
public:
    explicit frmEditCourses(Workspace& workspace);

    // Opens the window, or brings the open one to the front; without an agency it says so and
    // does not stay open.
    static void open(Workspace& workspace);

private:
    bool adding() const;
    void fillAgencies();
    void agencyChosen();
    void showAgencyName(qint64 agencyId);
    void courseChosen();
    void addNew();
    void cancel();
    void save();
    void deleteCourse();
    // Tells the open customer record and course management that runs went.
    void refreshOthers();

    Workspace& workspace_;
    bool agenciesRead_ = false;

    QComboBox* cmbAgencies = nullptr;
    QLabel* lblAgency = nullptr;
    QComboBox* cmbCourses = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
};
