#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QPushButton;
class Workspace;
class frmCourses;

// Creates a course run: an agency shown in lists, one of its course names, one of its instructors
// on staff, and the start date. It stays beside course management without blocking it, one at a
// time, and closes with it.
class frmAddCourse : public QDialog {
    Q_OBJECT
public:
    frmAddCourse(Workspace& workspace, frmCourses& owner);

private:
    void agencyChosen();
    void create();

    Workspace& workspace_;
    frmCourses& owner_;

    QComboBox* cmbAgency = nullptr;
    QComboBox* cmbCourse = nullptr;
    QComboBox* cmbInstructor = nullptr;
    QDateEdit* DTStart = nullptr;
    QPushButton* cmdLeftStart = nullptr;
    QPushButton* cmdRightStart = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCancel = nullptr;
};
