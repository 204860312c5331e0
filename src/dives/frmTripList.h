#pragma once

#include <QIcon>
#include <QWidget>

#include <array>
#include <vector>

#include "dives/AllocationStore.h"
#include "dives/PrintoutGrids.h"
#include "dives/RosterStore.h"
#include "dives/TripTypeStore.h"
#include "platform/FollowingReads.h"
#include "shell/HandOffs.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class ReportList;
class Workspace;
struct ChangedRows;

// The trip roster: one trip (date, time of day, trip type) with its number of dives and their
// sites, and the people on it in their buddy groups. Opened from the entries on today's morning
// trip of the first type (openFromEntry), or by another window on a given trip (showTrip). Other
// windows add people to the trip it shows and ask it to refresh (RosterHandOff), and tell it
// when sites or trip types changed (TripViewHandOff).
class frmTripList : public QWidget, public RosterHandOff, public TripViewHandOff {
    Q_OBJECT
public:
    explicit frmTripList(Workspace& workspace);

    // Opening from the navigation bar or the menu: an open roster comes to the front; a new
    // one shows today's "AM" trip of the first type. A roster that cannot open (no dive sites,
    // no trip types, an unreadable database) says why and closes.
    void openFromEntry();

    qint64 currentDiveId() const override { return trip_.id; }
    double defaultTanks() const override;
    QString defaultRole() const override;
    void popParticipantList(bool blnLeaveGroup) override;
    void showTrip(const QString& dateKey, const QString& time, qint64 tripTypeId) override;

    void reloadTrip() override;
    // Roster entries written at another desk (`all`: anything may have been).
    void followOtherDesks(const ChangedRows& rows, bool all);
    void reloadTripTypes() override;

    // Shows the stock in the equipment tree as it stands for that roster entry of the trip
    // shown; -1 empties the tree.
    void popEquipmentTree(qint64 entryId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildDetails();
    void buildParticipants();
    void buildEquipment();
    void buildOptions();

    // Reads what the lists offer and the options; false (after saying why) when the roster
    // cannot be used.
    bool prepare();
    void failOpen();
    void fillRoleLists(const std::vector<Choice>& roles);
    void readOptions();

    QString dateKey() const;
    void stepDay(int days);
    void loadTrip();
    // The sites a trip made now gets: what each row shows, the catalogue's first site where a
    // row shows none.
    std::array<qint64, 4> sitesForNewTrip() const;

    // Details tab.
    void showDetails();
    void showSiteRow(int i, qint64 siteId);
    void fillAreas(int i, const QString& country);
    void fillSites(int i, const QString& country, const QString& area);
    void showRowCount(int count);
    void noDivesChanged(const QString& text);
    void countryPicked(int i);
    void areaPicked(int i);
    void sitePicked(int i);
    void saveTripDetails();

    // Participants tab.
    void showEntries(std::vector<RosterEntry> entries, bool blnLeaveGroup);
    void fillStaffNames();
    qint64 selectedEntry() const;
    void syncEditLists();
    enum class Edit { Role, Tanks, Group };
    void editSelected(Edit what);
    void addPerson();
    void addStaff();
    void removeSelected();
    void openRecord(ReportList* list, int row);
    void dropped(const QString& text);
    void saveOptions();
    // What the roster and equipment printouts print the trip as.
    TripPrint printDetails() const;

    // Equipment tab.
    void equipmentRowPicked();
    qint64 selectedEquipmentEntry() const;
    void fillTypeNode(QTreeWidgetItem* typeNode);
    void showItemNode(QTreeWidgetItem* node, const AllocatableItem& item) const;
    void typeExpanded(QTreeWidgetItem* typeNode);
    void treeClicked(QTreeWidgetItem* node);
    void setAllocation(qint64 entryId, QTreeWidgetItem* node, bool add);
    void showSupplies();
    void supplyClicked(AllocationStore::Supply supply, QCheckBox* box, bool on);
    void openGasMixes();

    Workspace& workspace_;
    bool prepared_ = false;
    // The trip shown (id -1 until one is shown).
    RosterTrip trip_;
    SiteCatalogue catalogue_;
    // The site each row of the details tab stands for: the stored one until the user picks
    // another (also when it is no longer in the catalogue).
    std::array<qint64, 4> rowSites_{-1, -1, -1, -1};
    std::vector<RosterEntry> entries_;
    int fixedRoles_ = 0;
    QIcon info_;
    bool loading_ = false;

    QPushButton* cmdLeft = nullptr;
    QDateEdit* dtDate = nullptr;
    QPushButton* cmdRight = nullptr;
    QComboBox* cmbTime = nullptr;
    QComboBox* cmbTripType = nullptr;
    QTabWidget* TabStrip1 = nullptr;
    QWidget* tabDetails = nullptr;
    QWidget* tabParticipants = nullptr;
    QWidget* tabEquipment = nullptr;
    QWidget* tabOptions = nullptr;

    QComboBox* cmbNoDives = nullptr;
    std::array<QComboBox*, 4> cmbSite{};
    std::array<QComboBox*, 4> cmbLocation{};
    std::array<QComboBox*, 4> cmbCountry{};
    std::array<QWidget*, 4> siteRows_{};

    ReportList* lstParticipants = nullptr;
    QPushButton* cmdDelete = nullptr;
    QComboBox* cmbRole = nullptr;
    QComboBox* cmbTanks = nullptr;
    QComboBox* cmbGroup = nullptr;
    QLineEdit* txtAddName = nullptr;
    QComboBox* cmbAddRole = nullptr;
    QLineEdit* txtAddTanks = nullptr;
    QPushButton* cmdAdd = nullptr;
    QComboBox* cmbStaffName = nullptr;
    QComboBox* cmbPrimaryRoleSelect = nullptr;
    QLineEdit* txtAddTanksStaff = nullptr;
    QPushButton* cmbAddStaff = nullptr;
    QPushButton* cmdPrintRoster = nullptr;

    // The entry the equipment tree shows (-1: none), its stock as read, and whether hires,
    // lends and repairs are ignored ("Hide Out").
    qint64 treeEntry_ = -1;
    // The roster changed while the tree's tab was not shown: the tree is filled on showing it.
    bool treeStale_ = false;
    std::vector<AllocatableItem> treeItems_;
    bool hideOut_ = false;
    // The type node pressed and whether it was open then: a click opens or closes a type once,
    // also when the press fell on its expand arrow.
    QTreeWidgetItem* pressedType_ = nullptr;
    bool pressedTypeWasOpen_ = false;

    ReportList* lstParticipants2 = nullptr;
    QTreeWidget* TreeView1 = nullptr;
    QCheckBox* chkOxygen = nullptr;
    QCheckBox* chkFirstAid = nullptr;
    QCheckBox* chkFood = nullptr;
    QCheckBox* chkDrink = nullptr;
    QPushButton* cmdMix = nullptr;
    QPushButton* cmdPrintEquipList = nullptr;

    QLineEdit* txtDefaultTanks = nullptr;
    QComboBox* cmbDefaultType = nullptr;
    QComboBox* cmbPrintColour = nullptr;
    QPushButton* cmdSave = nullptr;

    QLineEdit* txtTotalNo = nullptr;
    QLineEdit* txtTotalTanks = nullptr;
    QLineEdit* txtTotalMixedGas = nullptr;
    QPushButton* cmdClose = nullptr;

    // Reads made to follow the other desks say nothing when they fail (FollowingReads); the
    // window is then behind and reads itself whole at the next change it hears.
    Messages& say();
    FollowingReads::Follower following_;
};
