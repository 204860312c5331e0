#pragma once

#include <QSet>
#include <QWidget>

#include "shell/HandOffs.h"
#include "widgets/ReportList.h"

class QLineEdit;
class QPushButton;
class ReportList;
class Workspace;

// Finds customers by parts of their names and hands the chosen one on: to the customer record,
// to the open trip roster or to the course run open in course management.
class Student_Search : public QWidget, public CustomerSearchHandOff {
    Q_OBJECT
public:
    explicit Student_Search(Workspace& workspace);

    // Runs the search with the typed name parts.
    void search();

    void refreshCustomer(qint64 customerId) override;
    void updateAddToCourse() override;

private:
    void viewSelected();
    void addToRoster();
    void addToCourse();
    void updateAddToRoster();
    // The customer of the selected row; -1 when none is selected.
    qint64 selectedCustomer() const;
    QString selectedName() const;
    // The last search's rows, read again.
    ReportList::Rows readRows() const;
    // One customer's row brought up to date: it changes, joins or leaves.
    void refreshRow(qint64 customerId);
    // Customers written at another desk (`all`: anything may have been).
    void followOtherDesks(const QSet<qint64>& customers, bool all);

    Workspace& workspace_;
    QLineEdit* first_name = nullptr;
    QLineEdit* last_name = nullptr;
    QPushButton* Command1 = nullptr;
    ReportList* searchList = nullptr;
    QPushButton* cmdAddRoster = nullptr;
    QPushButton* cmdAddCourse = nullptr;
    QPushButton* btnViewStudent = nullptr;
    QPushButton* btnClose = nullptr;

    // The name parts of the search the list shows; a changed customer is matched against these.
    bool searched_ = false;
    QString searchedFirst_;
    QString searchedLast_;
};
