#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class ReportList;
class Workspace;

// The mixed-gas tanks of one roster entry: the roster prepares it with updatePage and shows it
// modally. Every add and removal refreshes the roster's lists (totals and " (Mix)" marks).
// Made modal by its factory, a new one each time it is opened (it deletes itself on closing).
class frmMixedGases : public QDialog {
    Q_OBJECT
public:
    explicit frmMixedGases(Workspace& workspace);

    // Lists the entry's mixes and remembers the entry and the trip the next mix is added for.
    void updatePage(qint64 intThisTripListID, qint64 intThisDiveID);

    // The numeric value of a typed percentage: the number the text begins with (blanks before
    // it skipped), 0 when it begins with none.
    static double numericValue(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leaveBox(QLineEdit* box);
    void addMix();
    void removeMix();
    void refreshRoster();

    Workspace& workspace_;
    qint64 entryId_ = -1;
    qint64 diveId_ = -1;

    ReportList* lstGases = nullptr;
    QLineEdit* txto2 = nullptr;
    QLineEdit* txtn2 = nullptr;
    QLineEdit* txthe = nullptr;
    QLineEdit* txtTriplistID = nullptr;
    QLineEdit* txtDiveID = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
};
