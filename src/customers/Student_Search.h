#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class ReportList;
class Workspace;

// Finds customers by parts of their names and hands the chosen one on: to the customer record,
// to the open trip roster or to the course run open in course management.
class Student_Search : public QWidget {
    Q_OBJECT
public:
    explicit Student_Search(Workspace& workspace);

    // Runs the search with the typed name parts. Also run by the customer record after a save.
    void search();
    // Enables "Add to Open Course" when course management is open with a course run listed.
    void updateAddToCourse();

    QLineEdit* first_name = nullptr;
    QLineEdit* last_name = nullptr;
    QPushButton* Command1 = nullptr;
    ReportList* searchList = nullptr;
    QPushButton* cmdAddRoster = nullptr;
    QPushButton* cmdAddCourse = nullptr;
    QPushButton* btnViewStudent = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    void pickRow(int row);
    void viewSelected();
    void addToRoster();
    void addToCourse();
    void updateAddToRoster();
    // The customer of the selected row; -1 when none is selected.
    long selectedCustomer() const;

    Workspace& workspace_;
};
