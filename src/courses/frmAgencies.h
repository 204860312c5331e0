#pragma once

#include <QWidget>
#include <optional>

#include "courses/CourseCatalogueStore.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class Workspace;

// The training agencies: each one's short and long name and whether lists offer it; a new
// agency is added in add mode, and an agency that no course run uses can be deleted with its
// course names.
class frmAgencies : public QWidget {
    Q_OBJECT
public:
    explicit frmAgencies(Workspace& workspace);

    // Opens the window, or brings the open one to the front; a school without agencies is asked
    // to make its first one.
    static void open(Workspace& workspace);

private:
    // Fills the list as on opening and shows its first agency.
    void fillAgencies(qint64 select = -1);
    void showAgency();
    void clearFields();
    void addNew();
    void save();
    void deleteAgency();
    void leaveAddMode();
    void updateButtons();
    Agency fromFields() const;

    Workspace& workspace_;
    bool adding_ = false;
    // The agency as it was read, and what the fields showed then.
    std::optional<Agency> loaded_;
    Agency shownAtLoad_;

    QComboBox* cmbAgencies = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtFullName = nullptr;
    QCheckBox* chkShow = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
};
