#pragma once

#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

#include "dives/DiveLogStore.h"
#include "dives/TripTypeStore.h"
#include "shell/HandOffs.h"
#include "widgets/ReportList.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Workspace;

// Dive logging: for one trip (date, time of day, trip type) and one of its dives, the times the
// trip left and came back to base, the dive's times at the site and its ratings, and for each
// person on the roster what they dived. Opened from the entries on today's morning trips
// (searching forward through the trip types for one with people on it), or by another window
// on a given dive (showDive). The trip it shows is its own (LogDiveID), apart from the roster's.
class frmDiveLogging : public QWidget, public DiveLogHandOff, public TripViewHandOff {
    Q_OBJECT
public:
    explicit frmDiveLogging(Workspace& workspace);

    // Opening from the navigation bar or the menu: an open window comes to the front; a new one
    // shows today's "AM" trips, searching from the first trip type.
    void openFromEntry();

    void showDive(const QString& dateKey, const QString& time, qint64 tripTypeId,
                  int diveNumber) override;
    void reloadTrip() override;
    void reloadTripTypes() override;

    // The trip shown; -1 when none.
    qint64 logDiveId() const { return LogDiveID; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDetails();
    void buildLogs();
    bool prepare();

    QString dateKey() const;
    void stepDay(int days);
    // Loads the trip the date, time and type lists show; searching, the trip types from the
    // selected one on are tried until one has a trip with people on it. The dive `diveNumber`
    // is selected when listed, else the first.
    void loadLogTrip(bool search, int diveNumber = 1);
    void showTripTimes(const std::optional<DiveLogStore::LogTrip>& trip);
    // The dive picked: its number (0: none).
    int selectedDiveNumber() const;
    // Fills the log list and the dive's details for the picked dive; a trip just read is
    // handed in so that it is not read again.
    void popLogs(const std::optional<DiveLogStore::LogTrip>& known = std::nullopt);
    void showNone();
    void showDiveValues(const DiveLogStore::LogTrip& trip, int diveNumber);
    void showRatings(const std::array<QLabel*, 5>& images, int upTo);
    static int ratingOf(const std::array<QLabel*, 5>& images);
    void setRating(const std::array<QLabel*, 5>& images, int k);
    void fillEditRow();
    void rememberEditRow();
    // The entry's row in the list as stored, and the edit row filled from it.
    void showSavedRow(const DiveLogStore::LogRow& stored);
    void saveTimes();
    void saveDetails();
    void openRecord(int row);
    void openSite();
    std::vector<ReportList::Row> logRowsShown(const std::vector<DiveLogStore::LogRow>& rows);
    ReportList::Row rowOf(const DiveLogStore::LogRow& r) const;

    Workspace& workspace_;
    bool prepared_ = false;
    // The trip this window shows, read afresh by every load; -1 when none.
    qint64 LogDiveID = -1;
    // The trip as last read: what its boxes showed right after reading is what a save leaves
    // stored.
    std::optional<DiveLogStore::LogTrip> trip_;
    struct TimesShown {
        QString departedBase;
        QString arrivedBase;
        QString arrived;
        QString departed;
    } timesShown_;
    // The entries listed for the picked dive, and what the edit row showed when it was filled
    // from the selected one.
    std::vector<DiveLogStore::LogRow> rows_;
    struct EditShown {
        qint64 entryId = -1;
        bool hasDetails = false;
        QString timeIn;
        QString timeOut;
        QString maxDepth;
        QString airIn;
        QString airOut;
    } editShown_;
    bool imperial_ = false;
    QIcon info_;
    QPixmap on_;
    QPixmap off_;

    QPushButton* cmdLeft = nullptr;
    QDateEdit* dtDate = nullptr;
    QPushButton* cmdRight = nullptr;
    QComboBox* cmbTime = nullptr;
    QComboBox* cmbTripType = nullptr;
    QComboBox* cmbDive = nullptr;
    QLabel* imgDiveInfo = nullptr;
    QTabWidget* TabStrip1 = nullptr;
    QWidget* tabDetails = nullptr;
    QWidget* tabLogs = nullptr;
    QLabel* tabNone = nullptr;

    QLineEdit* txtDepartedBase = nullptr;
    QLineEdit* txtArrivedBase = nullptr;
    QLineEdit* txtArrivedSite = nullptr;
    QLineEdit* txtDepartedSite = nullptr;
    std::array<QLabel*, 5> imgCurrent{};
    std::array<QLabel*, 5> imgVisibility{};
    QPushButton* cmdSaveTimes = nullptr;

    ReportList* lstLogs = nullptr;
    QLineEdit* txtTimeIn = nullptr;
    QLineEdit* txtTimeOut = nullptr;
    QLineEdit* txtMaxDepth = nullptr;
    QLabel* lblUnits = nullptr;
    QLineEdit* txtAirIn = nullptr;
    QLineEdit* txtAirOut = nullptr;
    QCheckBox* chkDived = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
};
