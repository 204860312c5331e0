/*
 * Shows the trip roster window. For a date, time of day and trip type it finds or creates the
 * trip, then shows the sites of its dives (Details), the people on it with role, tanks and group
 * (Participants), their equipment and the trip's supplies (Equipment), and the roster defaults
 * (Options). loadTrip is the central read: in one transaction it reads the site catalogue, finds
 * or creates the trip and reads its entries, then showDetails, showSupplies and showEntries fill
 * the tabs. Each user edit is written at once through RosterStore or AllocationStore, and what it
 * changed is read back. Changes made at other desks arrive through SchoolChanges and are sifted by
 * followOtherDesks. prepare must succeed before anything loads, loading_ silences the handlers
 * that would write while lists are filled, and trip_.id below 0 means no trip is shown.
 */
#include "dives/frmTripList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyle>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dives/DiveFormats.h"
#include "dives/DiveLinks.h"
#include "dives/TripTypeList.h"
#include "dives/frmMixedGases.h"
#include "dives/frmTriplistPrintEquipment.h"
#include "dives/frmTriplistPrintRoster.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/SchoolChanges.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/Settings.h"
#include "store/TextMatch.h"
#include "widgets/NamedControls.h"
#include "widgets/PickLists.h"
#include "widgets/ReportList.h"
#include "widgets/SavedElsewhere.h"

namespace {

// The group list's first entry; choosing it stores kNoGroupNumber (99).
const QString kNoGroup = QStringLiteral("none");
constexpr int kNoGroupNumber = 99;
// With these limits the group list holds 21 fixed entries ("none", then 1 to 20) and the tanks
// list holds 11 ("0" to 10). showValue is told these counts, so any other stored value appears as
// one extra entry.
constexpr int kLastGroup = 20;
constexpr int kMostTanksListed = 10;

// The roles the lists offer when the file has none.
const QStringList kBuiltInRoles = {QStringLiteral("Student"),   QStringLiteral("Fun Diver"),
                                   QStringLiteral("DM"),        QStringLiteral("Instructor"),
                                   QStringLiteral("Passenger"), QStringLiteral("Crew")};

QComboBox* dropDown(QWidget* parent, const QString& name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

using NamedControls::button;

// A box for a number of tanks: whole numbers of up to three digits.
QLineEdit* tanksBox(QWidget* parent, const char* name) {
    // The length limit and the digits-only validator together allow at most three digits, or
    // nothing.
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(3);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), box));
    return box;
}

// The totals along the bottom; only showEntries writes them.
QLineEdit* totalBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFixedWidth(60);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// A tanks box's number; empty (or anything else) counts 0.
qint64 tanksIn(const QLineEdit* box) {
    bool ok = false;
    // The text is trimmed first: " 3 " counts 3, and "" or a negative number counts 0.
    const qint64 n = box->text().trimmed().toLongLong(&ok);
    return ok && n >= 0 ? n : 0;
}

// Shows a value in a list of fixed entries; a value the list does not offer is shown as one
// extra entry after them, so that the row's stored value is what the list says.
void showValue(QComboBox* combo, int fixedCount, const QString& value) {
    // Blocked so that showing a stored value never runs the handlers that would write it back.
    const QSignalBlocker quiet(combo);
    // Any extra entry from a previous value is removed first, so a list has at most one extra
    // entry.
    while (combo->count() > fixedCount) {
        combo->removeItem(combo->count() - 1);
    }
    int index = -1;
    for (int i = 0; i < fixedCount; ++i) {
        if (combo->itemText(i) == value) {
            index = i;
            break;
        }
    }
    // A null value (as syncEditLists passes with no entry) leaves the index at -1, so the list
    // shows nothing. Example: an entry with 12 tanks adds "12" after "0" to "10" in the tanks list
    // and selects it.
    if (index < 0 && !value.isNull()) {
        combo->addItem(value);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

// Fills a list and chooses its first entry. A list that already offers exactly these entries
// is left as it is (only the first is chosen): refilling combo lists is the slow part of showing
// a trip, and most trips name sites the rows already offer.
void fillTexts(QComboBox* combo, const QStringList& texts) {
    const QSignalBlocker quiet(combo);
    bool same = combo->count() == texts.size();
    for (int i = 0; same && i < texts.size(); ++i) {
        same = combo->itemText(i) == texts[i];
    }
    if (!same) {
        combo->clear();
        combo->addItems(texts);
    }
    // An empty list is left with no entry chosen.
    combo->setCurrentIndex(texts.isEmpty() ? -1 : 0);
}

void fillChoices(QComboBox* combo, const std::vector<Choice>& choices) {
    // Entries are equal only when both the text and the stored value match. Any difference refills
    // through PickLists::fill.
    bool same = combo->count() == static_cast<int>(choices.size());
    for (int i = 0; same && i < combo->count(); ++i) {
        same = combo->itemText(i) == choices[i].text &&
               combo->itemData(i).toLongLong() == choices[i].value;
    }
    if (!same) {
        PickLists::fill(combo, choices);
        return;
    }
    // The blocker covers only the unchanged path, where just the first entry is chosen again.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(choices.empty() ? -1 : 0);
}

// The entry that stands for a country or area written in any case.
int indexOfKey(const QStringList& texts, const QString& key) {
    // key is expected to be a case key already. The first text whose TextMatch::caseKey equals it
    // wins, and -1 means none does.
    for (int i = 0; i < texts.size(); ++i) {
        if (TextMatch::caseKey(texts[i]) == key) {
            return i;
        }
    }
    return -1;
}

}  // namespace

frmTripList::frmTripList(Workspace& workspace) : workspace_(workspace) {
    // Rows changed at other desks are sifted per table. The back signal makes followOtherDesks
    // treat everything as changed.
    connect(&workspace_.changes(), &SchoolChanges::rowsChanged, this,
            [this](const ChangedRows& rows) { followOtherDesks(rows, false); });
    connect(&workspace_.changes(), &SchoolChanges::back, this,
            [this] { followOtherDesks({}, true); });
    setObjectName(QStringLiteral("frmTripList"));
    setWindowTitle(QStringLiteral(" Trip Roster"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav08.svg")));

    cmdLeft = button(this, "cmdLeft", QStringLiteral("<"));
    cmdLeft->setToolTip(QStringLiteral("One day back (Alt+Left)"));
    cmdRight = button(this, "cmdRight", QStringLiteral(">"));
    cmdRight->setToolTip(QStringLiteral("One day forward (Alt+Right)"));
    for (QPushButton* b : {cmdLeft, cmdRight}) {
        b->setFixedWidth(32);
    }
    dtDate = new QDateEdit(this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    dtDate->setCalendarPopup(true);
    // A date being typed is taken when it is complete (Enter or leaving the box), so that no
    // trip is made for a day passed on the way.
    dtDate->setKeyboardTracking(false);
    cmbTime = dropDown(this, QStringLiteral("cmbTime"));
    // Index 0, "AM", is the time openFromEntry starts with. loadTrip also falls back to it when no
    // time is chosen.
    cmbTime->addItems({QStringLiteral("AM"), QStringLiteral("PM"), QStringLiteral("Night")});
    cmbTripType = dropDown(this, QStringLiteral("cmbTripType"));
    cmbTripType->setMinimumWidth(150);

    auto* top = new QHBoxLayout;
    top->addWidget(cmdLeft);
    top->addWidget(dtDate);
    top->addWidget(cmdRight);
    top->addSpacing(12);
    top->addWidget(cmbTime);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Trip Type:"), this));
    top->addWidget(cmbTripType);
    top->addStretch();

    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    buildDetails();
    buildParticipants();
    buildEquipment();
    buildOptions();

    txtTotalNo = totalBox(this, "txtTotalNo");
    txtTotalTanks = totalBox(this, "txtTotalTanks");
    txtTotalMixedGas = totalBox(this, "txtTotalMixedGas");
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("No. On Trip:"), this));
    bottom->addWidget(txtTotalNo);
    bottom->addSpacing(10);
    bottom->addWidget(new QLabel(QStringLiteral("Tanks Needed:"), this));
    bottom->addWidget(txtTotalTanks);
    bottom->addSpacing(10);
    bottom->addWidget(new QLabel(QStringLiteral("Mixed Gas Tanks:"), this));
    bottom->addWidget(txtTotalMixedGas);
    bottom->addStretch();
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TabStrip1, 1);
    layout->addLayout(bottom);
    // A fixed size: the four site rows are hidden and shown inside it, without resizing the
    // window.
    setFixedSize(QSize(660, 540));

    // The day keys work only inside the roster, not in the other windows of the main window.
    for (const auto& [key, days] : {std::pair{Qt::Key_Left, -1}, std::pair{Qt::Key_Right, 1}}) {
        // With WidgetWithChildrenShortcut, Alt+Left and Alt+Right fire only while focus is inside
        // this window.
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, days] { stepDay(days); });
    }
    connect(cmdLeft, &QPushButton::clicked, this, [this] { stepDay(-1); });
    connect(cmdRight, &QPushButton::clicked, this, [this] { stepDay(1); });
    // dateChanged fires only when a date is complete, because keyboard tracking is off. stepDay
    // and the opening paths block it and call loadTrip once themselves.
    connect(dtDate, &QDateEdit::dateChanged, this, [this] { loadTrip(); });
    // activated comes only from user picks, so code setting these lists loads nothing by itself.
    connect(cmbTime, &QComboBox::activated, this, [this] { loadTrip(); });
    connect(cmbTripType, &QComboBox::activated, this, [this] { loadTrip(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
}

void frmTripList::buildDetails() {
    tabDetails = new QWidget(TabStrip1);
    tabDetails->setObjectName(QStringLiteral("tabDetails"));
    cmbNoDives = new QComboBox(tabDetails);
    cmbNoDives->setObjectName(QStringLiteral("cmbNoDives"));
    cmbNoDives->setEditable(true);
    cmbNoDives->setInsertPolicy(QComboBox::NoInsert);
    // The list offers 1 to 4, the range noDivesChanged and saveTripDetails accept.
    cmbNoDives->addItems(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // A trip has one to four dives: nothing else can be typed.
    cmbNoDives->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-4]?")), cmbNoDives));
    // Index 1 ("2") stands until a trip shows its own number of dives.
    cmbNoDives->setCurrentIndex(1);
    cmbNoDives->setFixedWidth(60);

    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel(QStringLiteral("Number of Dives:"), tabDetails));
    number->addWidget(cmbNoDives);
    number->addStretch();

    auto* layout = new QVBoxLayout(tabDetails);
    layout->addLayout(number);
    // Four dive rows, fraDive0 to fraDive3; showRowCount hides the ones past the trip's number of
    // dives.
    for (int i = 0; i < 4; ++i) {
        auto* row = new QGroupBox(QStringLiteral("Dive %1").arg(i + 1), tabDetails);
        row->setObjectName(QStringLiteral("fraDive%1").arg(i));
        siteRows_[i] = row;
        cmbSite[i] = dropDown(row, QStringLiteral("cmbSite%1").arg(i));
        cmbLocation[i] = dropDown(row, QStringLiteral("cmbLocation%1").arg(i));
        cmbCountry[i] = dropDown(row, QStringLiteral("cmbCountry%1").arg(i));
        for (QComboBox* c : {cmbSite[i], cmbLocation[i], cmbCountry[i]}) {
            c->setMinimumWidth(150);
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        }
        auto* grid = new QHBoxLayout(row);
        grid->addWidget(new QLabel(QStringLiteral("Site:"), row));
        grid->addWidget(cmbSite[i], 1);
        grid->addWidget(new QLabel(QStringLiteral("Area:"), row));
        grid->addWidget(cmbLocation[i], 1);
        grid->addWidget(new QLabel(QStringLiteral("Country:"), row));
        grid->addWidget(cmbCountry[i], 1);
        layout->addWidget(row);
        // Each row cascades: a country picks its areas, an area picks its sites, and each pick
        // stores that row's site at once.
        connect(cmbCountry[i], &QComboBox::activated, this, [this, i] { countryPicked(i); });
        connect(cmbLocation[i], &QComboBox::activated, this, [this, i] { areaPicked(i); });
        connect(cmbSite[i], &QComboBox::activated, this, [this, i] { sitePicked(i); });
    }
    layout->addStretch();
    // currentTextChanged also fires while the user types and while showDetails sets the text.
    // noDivesChanged ignores both loading and half-typed numbers.
    connect(cmbNoDives, &QComboBox::currentTextChanged, this, &frmTripList::noDivesChanged);
    TabStrip1->addTab(tabDetails, QStringLiteral("Details"));
}

void frmTripList::buildParticipants() {
    tabParticipants = new QWidget(TabStrip1);
    tabParticipants->setObjectName(QStringLiteral("tabParticipants"));
    lstParticipants = new ReportList(tabParticipants);
    lstParticipants->setObjectName(QStringLiteral("lstParticipants"));
    // 3000, 1000, 1000 and 900 twips; the staff id rides hidden.
    lstParticipants->setColumns(
        {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Tanks"),
         QStringLiteral("Group"), QStringLiteral("staff_id")},
        {200, 90, 67, 60, 0});
    // The rows stand in their groups: a heading click must not scatter them.
    lstParticipants->setSortable(false);
    // Text dropped on the list goes to dropped, which acts only on a customer text such as "C42".
    lstParticipants->setAcceptsTextDrops(true);
    cmdDelete = button(tabParticipants, "cmdDelete", QStringLiteral("Remove Selected"));
    cmbRole = dropDown(tabParticipants, QStringLiteral("cmbRole"));
    cmbTanks = dropDown(tabParticipants, QStringLiteral("cmbTanks"));
    // Tank counts 0 to kMostTanksListed; syncEditLists adds larger stored counts as an extra
    // entry.
    for (int n = 0; n <= kMostTanksListed; ++n) {
        cmbTanks->addItem(QString::number(n));
    }
    cmbGroup = dropDown(tabParticipants, QStringLiteral("cmbGroup"));
    cmbGroup->addItem(kNoGroup);
    for (int n = 1; n <= kLastGroup; ++n) {
        cmbGroup->addItem(QString::number(n));
    }
    // The three edit lists show nothing until syncEditLists shows an entry.
    for (QComboBox* c : {cmbRole, cmbTanks, cmbGroup}) {
        c->setCurrentIndex(-1);
    }

    auto* edits = new QGridLayout;
    edits->addWidget(new QLabel(QStringLiteral("Role:"), tabParticipants), 0, 0);
    edits->addWidget(cmbRole, 0, 1);
    edits->addWidget(new QLabel(QStringLiteral("Tanks:"), tabParticipants), 1, 0);
    edits->addWidget(cmbTanks, 1, 1);
    edits->addWidget(new QLabel(QStringLiteral("Group:"), tabParticipants), 2, 0);
    edits->addWidget(cmbGroup, 2, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Selected participant:"), tabParticipants));
    side->addLayout(edits);
    side->addSpacing(10);
    side->addWidget(cmdDelete);
    side->addStretch();
    auto* listAndEdits = new QHBoxLayout;
    listAndEdits->addWidget(lstParticipants, 1);
    listAndEdits->addLayout(side);

    txtAddName = new QLineEdit(tabParticipants);
    txtAddName->setObjectName(QStringLiteral("txtAddName"));
    txtAddName->setMaxLength(100);
    cmbAddRole = dropDown(tabParticipants, QStringLiteral("cmbAddRole"));
    txtAddTanks = tanksBox(tabParticipants, "txtAddTanks");
    txtAddTanks->setFixedWidth(40);
    cmdAdd = button(tabParticipants, "cmdAdd", QStringLiteral("Add Person"));
    cmbStaffName = dropDown(tabParticipants, QStringLiteral("cmbStaffName"));
    cmbStaffName->setMinimumWidth(150);
    cmbPrimaryRoleSelect = dropDown(tabParticipants, QStringLiteral("cmbPrimaryRoleSelect"));
    txtAddTanksStaff = tanksBox(tabParticipants, "txtAddTanksStaff");
    txtAddTanksStaff->setFixedWidth(40);
    cmbAddStaff = button(tabParticipants, "cmbAddStaff", QStringLiteral("Add Staff"));
    cmdPrintRoster = button(tabParticipants, "cmdPrintRoster", QStringLiteral("Print Roster"));
    // Inert until the roster lists someone.
    cmdPrintRoster->setEnabled(false);
    connect(cmdPrintRoster, &QPushButton::clicked, this, [this] {
        // Checked again here: the list may have emptied since the button was last enabled.
        if (!entries_.empty()) {
            frmTriplistPrintRoster(workspace_, this).printRoster(printDetails());
        }
    });

    auto* adds = new QGridLayout;
    adds->addWidget(new QLabel(QStringLiteral("Name:"), tabParticipants), 0, 0);
    adds->addWidget(txtAddName, 0, 1);
    adds->addWidget(new QLabel(QStringLiteral("Role:"), tabParticipants), 0, 2);
    adds->addWidget(cmbAddRole, 0, 3);
    adds->addWidget(new QLabel(QStringLiteral("No. Tanks:"), tabParticipants), 0, 4);
    adds->addWidget(txtAddTanks, 0, 5);
    adds->addWidget(cmdAdd, 0, 6);
    adds->addWidget(new QLabel(QStringLiteral("Staff Name:"), tabParticipants), 1, 0);
    adds->addWidget(cmbStaffName, 1, 1);
    adds->addWidget(new QLabel(QStringLiteral("Primary Role:"), tabParticipants), 1, 2);
    adds->addWidget(cmbPrimaryRoleSelect, 1, 3);
    adds->addWidget(new QLabel(QStringLiteral("No. Tanks:"), tabParticipants), 1, 4);
    adds->addWidget(txtAddTanksStaff, 1, 5);
    adds->addWidget(cmbAddStaff, 1, 6);
    adds->setColumnStretch(1, 1);

    auto* print = new QHBoxLayout;
    print->addStretch();
    print->addWidget(cmdPrintRoster);

    auto* layout = new QVBoxLayout(tabParticipants);
    layout->addLayout(listAndEdits, 1);
    layout->addLayout(adds);
    layout->addLayout(print);
    TabStrip1->addTab(tabParticipants, QStringLiteral("Participants"));

    // The edit lists always show the entry the list has current.
    connect(lstParticipants, &ReportList::currentRecordChanged, this, [this] {
        // While showEntries fills the lists, loading_ is set, so the edit lists are synced once at
        // its end rather than once for each row.
        if (!loading_) {
            syncEditLists();
        }
    });
    connect(lstParticipants, &ReportList::iconClicked, this,
            [this](int row) { openRecord(lstParticipants, row); });
    connect(lstParticipants, &ReportList::textDropped, this, &frmTripList::dropped);
    connect(cmbRole, &QComboBox::activated, this, [this] { editSelected(Edit::Role); });
    connect(cmbTanks, &QComboBox::activated, this, [this] { editSelected(Edit::Tanks); });
    connect(cmbGroup, &QComboBox::activated, this, [this] { editSelected(Edit::Group); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmTripList::removeSelected);
    connect(cmdAdd, &QPushButton::clicked, this, &frmTripList::addPerson);
    // Enter in the name box adds the person, as the Add Person button does.
    connect(txtAddName, &QLineEdit::returnPressed, this, &frmTripList::addPerson);
    // Picking a primary role lists only the staff of that role, ready for Add Staff.
    connect(cmbPrimaryRoleSelect, &QComboBox::activated, this, &frmTripList::fillStaffNames);
    connect(cmbAddStaff, &QPushButton::clicked, this, &frmTripList::addStaff);
}

void frmTripList::buildEquipment() {
    tabEquipment = new QWidget(TabStrip1);
    tabEquipment->setObjectName(QStringLiteral("tabEquipment"));
    lstParticipants2 = new ReportList(tabEquipment);
    lstParticipants2->setObjectName(QStringLiteral("lstParticipants2"));
    // 3000, 1000 and 700 twips; the trip and the staff id ride hidden.
    lstParticipants2->setColumns(
        {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Group"),
         QStringLiteral("diveid"), QStringLiteral("staff_id")},
        {200, 90, 47, 0, 0});
    // Sorting is off here too, so the rows stay in the same groups as the participants list.
    lstParticipants2->setSortable(false);
    lstParticipants2->setAcceptsTextDrops(true);
    TreeView1 = new QTreeWidget(tabEquipment);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setExpandsOnDoubleClick(false);
    TreeView1->setUniformRowHeights(true);
    // The filter gives the space bar its ticking role in eventFilter.
    TreeView1->installEventFilter(this);
    chkOxygen = new QCheckBox(QStringLiteral("Oxygen:"), tabEquipment);
    chkOxygen->setObjectName(QStringLiteral("chkOxygen"));
    chkFirstAid = new QCheckBox(QStringLiteral("First Aid Kit:"), tabEquipment);
    chkFirstAid->setObjectName(QStringLiteral("chkFirstAid"));
    chkFood = new QCheckBox(QStringLiteral("Food:"), tabEquipment);
    chkFood->setObjectName(QStringLiteral("chkFood"));
    chkDrink = new QCheckBox(QStringLiteral("Drink:"), tabEquipment);
    chkDrink->setObjectName(QStringLiteral("chkDrink"));
    for (QCheckBox* box : {chkOxygen, chkFirstAid, chkFood, chkDrink}) {
        // The caption stands before the box.
        box->setLayoutDirection(Qt::RightToLeft);
    }
    cmdMix = button(tabEquipment, "cmdMix", QStringLiteral("Gas Mixes"));
    cmdPrintEquipList =
        button(tabEquipment, "cmdPrintEquipList", QStringLiteral("Print Equipment List"));
    // Disabled until showEntries finds someone on the trip.
    cmdPrintEquipList->setEnabled(false);
    connect(cmdPrintEquipList, &QPushButton::clicked, this, [this] {
        if (!entries_.empty()) {
            frmTriplistPrintEquipment(workspace_, this).printEquipment(printDetails());
        }
    });

    auto* tree = new QVBoxLayout;
    tree->addWidget(new QLabel(QStringLiteral("Selected Equipment"), tabEquipment));
    tree->addWidget(TreeView1, 1);
    auto* lists = new QHBoxLayout;
    lists->addWidget(lstParticipants2, 3);
    lists->addLayout(tree, 2);
    auto* supplies = new QHBoxLayout;
    for (QCheckBox* box : {chkOxygen, chkFirstAid, chkFood, chkDrink}) {
        supplies->addWidget(box);
        supplies->addSpacing(8);
    }
    supplies->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdMix);
    buttons->addStretch();
    buttons->addWidget(cmdPrintEquipList);
    auto* layout = new QVBoxLayout(tabEquipment);
    layout->addLayout(lists, 1);
    layout->addLayout(supplies);
    layout->addLayout(buttons);
    TabStrip1->addTab(tabEquipment, QStringLiteral("Equipment"));

    connect(lstParticipants2, &ReportList::iconClicked, this,
            [this](int row) { openRecord(lstParticipants2, row); });
    connect(lstParticipants2, &ReportList::textDropped, this, &frmTripList::dropped);
    // The tree always shows the items of the entry the list has current; on a separator, by
    // mouse or keyboard, nobody's.
    connect(lstParticipants2, &ReportList::currentRecordChanged, this, [this] {
        if (!loading_) {
            equipmentRowPicked();
        }
    });
    // The press records whether a type node was open before it, and whether the press was on a
    // type node at all (item nodes give nullptr). A press on the expand arrow toggles the node
    // before the click arrives, and treeClicked uses this record to avoid toggling it back.
    connect(TreeView1, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* node) {
        pressedType_ = node->parent() ? nullptr : node;
        pressedTypeWasOpen_ = node->isExpanded();
    });
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { treeClicked(node); });
    connect(TreeView1, &QTreeWidget::itemExpanded, this, &frmTripList::typeExpanded);
    // Each supply box is paired with the flag it writes, so one handler serves all four.
    const std::pair<QCheckBox*, AllocationStore::Supply> supplyBoxes[] = {
        {chkOxygen, AllocationStore::Supply::Oxygen},
        {chkFirstAid, AllocationStore::Supply::FirstAid},
        {chkFood, AllocationStore::Supply::Food},
        {chkDrink, AllocationStore::Supply::Drink}};
    for (const auto& [box, supply] : supplyBoxes) {
        // Only the user's ticks write; showing a trip's flags does not.
        connect(box, &QCheckBox::clicked, this,
                [this, box, supply](bool on) { supplyClicked(supply, box, on); });
    }
    connect(cmdMix, &QPushButton::clicked, this, &frmTripList::openGasMixes);
    // When the tree went stale while another tab was shown, it is filled on arriving at Equipment.
    // That defers the stock read to the moment the tree is seen.
    connect(TabStrip1, &QTabWidget::currentChanged, this, [this] {
        if (treeStale_ && TabStrip1->currentWidget() == tabEquipment) {
            popEquipmentTree(selectedEquipmentEntry());
        }
    });
}

void frmTripList::buildOptions() {
    tabOptions = new QWidget(TabStrip1);
    tabOptions->setObjectName(QStringLiteral("tabOptions"));
    txtDefaultTanks = tanksBox(tabOptions, "txtDefaultTanks");
    txtDefaultTanks->setFixedWidth(50);
    cmbDefaultType = dropDown(tabOptions, QStringLiteral("cmbDefaultType"));
    cmbPrintColour = dropDown(tabOptions, QStringLiteral("cmbPrintColour"));
    // Index 0 is "Yes". readOptions picks "No" only when the stored text is exactly "No".
    cmbPrintColour->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    cmdSave = button(tabOptions, "cmdSave", QStringLiteral("Save Options"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Default No. of Tanks:"), tabOptions), 0, 0);
    grid->addWidget(txtDefaultTanks, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Default Participant Role:"), tabOptions), 1, 0);
    grid->addWidget(cmbDefaultType, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Print Colour Grid?"), tabOptions), 2, 0);
    grid->addWidget(cmbPrintColour, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    auto* save = new QHBoxLayout;
    save->addWidget(cmdSave);
    save->addStretch();
    auto* layout = new QVBoxLayout(tabOptions);
    layout->addLayout(grid);
    layout->addLayout(save);
    layout->addStretch();
    TabStrip1->addTab(tabOptions, QStringLiteral("Options"));

    connect(cmdSave, &QPushButton::clicked, this, &frmTripList::saveOptions);
}

// ---- Opening ---------------------------------------------------------------------------------

bool frmTripList::prepare() {
    // Runs its reads once per window. A database error, an empty site catalogue or no trip types
    // makes it return false with prepared_ still false, so the next opening tries again.
    if (prepared_) {
        return true;
    }
    Messages& messages = workspace_.services().messages;
    std::vector<Choice> roles;
    std::vector<Choice> staffTypes;
    std::vector<TripType> types;
    // Catalogue, trip roles, staff types and trip types are read together; if any read fails,
    // nothing is filled.
    if (!attempt(messages, this, QStringLiteral("The trip roster could not be opened."), [&] {
            Db db = workspace_.database().open();
            RosterStore store(db);
            catalogue_ = store.siteCatalogue();
            roles = store.tripRoles();
            staffTypes = store.staffTypes();
            types = TripTypeStore(db).types();
        })) {
        return false;
    }
    if (catalogue_.isEmpty()) {
        messages.warning(QStringLiteral("Please make sure that you have entered some dive sites "
                                        "before you begin to use the trip roster!"),
                         {}, this);
        return false;
    }
    if (types.empty()) {
        messages.warning(QStringLiteral("Please add a trip type before you begin to use the "
                                        "trip roster!"),
                         {}, this);
        return false;
    }
    // The role lists must be filled before readOptions, which shows the default role in them and
    // counts on fixedRoles_.
    fillRoleLists(roles);
    PickLists::fill(cmbPrimaryRoleSelect, staffTypes);
    TripTypeList::fill(cmbTripType, types, -1);
    readOptions();
    // Every row shows the first site of the first area of the first country until a trip says
    // otherwise.
    for (int i = 0; i < 4; ++i) {
        showSiteRow(i, catalogue_.firstSite());
    }
    // The staff names follow whatever role cmbPrimaryRoleSelect holds after its fill.
    fillStaffNames();
    // A new window opens on Participants.
    TabStrip1->setCurrentWidget(tabParticipants);
    prepared_ = true;
    // The workspace's failure flag is cleared here and set by failOpen.
    workspace_.state().RosterOpenFailed = false;
    return true;
}

void frmTripList::failOpen() {
    // Records in the workspace state that the roster could not be opened.
    workspace_.state().RosterOpenFailed = true;
    // Never left loaded and hidden: the other windows would add people to no trip.
    workspace_.closeWindow(this);
}

void frmTripList::fillRoleLists(const std::vector<Choice>& roles) {
    // The same roles fill the add list, the default list and the edit list. Stored roles carry
    // their ids; the built-in names carry no data.
    for (QComboBox* combo : {cmbAddRole, cmbDefaultType, cmbRole}) {
        const QSignalBlocker quiet(combo);
        combo->clear();
        if (roles.empty()) {
            combo->addItems(kBuiltInRoles);
        } else {
            for (const Choice& r : roles) {
                combo->addItem(r.text, PickLists::idData(r.value));
            }
        }
    }
    // Counted from cmbRole right after filling, so showValue treats anything past this count as
    // the extra entry.
    fixedRoles_ = cmbRole->count();
    cmbAddRole->setCurrentIndex(0);
    // The edit list shows no role until an entry is synced.
    cmbRole->setCurrentIndex(-1);
}

void frmTripList::readOptions() {
    const Settings& settings = workspace_.settings();
    // Stored options that are no options read as the defaults.
    QString tanks = settings.defaultTanks().trimmed();
    bool number = false;
    const int n = tanks.toInt(&number);
    if (!number || n < 0 || n > 999) {
        tanks = QStringLiteral("2");
    } else {
        tanks = QString::number(n);
    }
    for (QLineEdit* box : {txtDefaultTanks, txtAddTanks, txtAddTanksStaff}) {
        box->setText(tanks);
    }
    // A blank stored role reads as "Student". showValue shows a stored role the lists lack as one
    // extra entry, not as a blank.
    QString role = settings.defaultType();
    if (role.trimmed().isEmpty()) {
        role = QStringLiteral("Student");
    }
    showValue(cmbDefaultType, fixedRoles_, role);
    showValue(cmbAddRole, fixedRoles_, role);
    const QString colour = settings.printColour();
    cmbPrintColour->setCurrentIndex(colour == QStringLiteral("No") ? 1 : 0);
}

void frmTripList::openFromEntry() {
    // A window already showing a trip only comes to the front; its date and type are kept.
    if (trip_.id >= 0) {
        workspace_.activate(this);
        return;
    }
    if (!prepare()) {
        failOpen();
        return;
    }
    {
        // Blocked so that setting today and "AM" runs no load; the one loadTrip below reads the
        // trip. The type list loads only on activated, so it needs no blocker.
        const QSignalBlocker quietDate(dtDate);
        const QSignalBlocker quietTime(cmbTime);
        dtDate->setDate(workspace_.services().clock.today());
        cmbTime->setCurrentIndex(0);
        cmbTripType->setCurrentIndex(0);
    }
    loadTrip();
    if (trip_.id < 0) {
        // The trip could not be read (the user has been told): not left open on no trip.
        failOpen();
        return;
    }
    workspace_.activate(this);
}

void frmTripList::showTrip(const QString& dateKey, const QString& time, qint64 tripTypeId) {
    if (!prepare()) {
        failOpen();
        return;
    }
    const QDate date = Dates::fromDateKey(dateKey);
    // MatchFixedString ignores case, so "am" finds "AM"; an unknown time gives -1.
    const int timeAt = cmbTime->findText(time, Qt::MatchFixedString);
    int typeAt = PickLists::indexOfId(cmbTripType, tripTypeId);
    if (typeAt < 0) {
        // A type added since the list was filled: the list is filled again, loading nothing
        // on the way.
        if (TripTypeList::refill(workspace_, this, cmbTripType)) {
            typeAt = PickLists::indexOfId(cmbTripType, tripTypeId);
        }
    }
    // With all three found, the lists are set quietly and the trip is read once.
    if (date.isValid() && timeAt >= 0 && typeAt >= 0) {
        const QSignalBlocker quietDate(dtDate);
        const QSignalBlocker quietTime(cmbTime);
        const QSignalBlocker quietType(cmbTripType);
        dtDate->setDate(date);
        cmbTime->setCurrentIndex(timeAt);
        cmbTripType->setCurrentIndex(typeAt);
        loadTrip();
    } else if (trip_.id < 0) {
        // Nothing usable asked for and nothing shown yet: the roster opens as from its entry.
        const QSignalBlocker quietDate(dtDate);
        dtDate->setDate(workspace_.services().clock.today());
        loadTrip();
    }
    // Whichever path was taken, a window still showing no trip is closed and the failure recorded.
    if (trip_.id < 0) {
        failOpen();
        return;
    }
    workspace_.activate(this);
}

void frmTripList::followOtherDesks(const ChangedRows& rows, bool all) {
    // Nothing shown, nothing to follow.
    if (trip_.id < 0) {
        return;
    }
    // The whole roster is re-read when the change is everything (all) or when following_ reports
    // it is behind.
    const bool whole = all || following_.behind();
    // A trip's roster is short and its groups, totals and equipment hang together: a change to
    // one of its entries reads the roster again, keeping the entry the user is on and leaving
    // the edit lists as the user set them.
    bool touched = whole || rows.touches(QStringLiteral("triplist_gasmixes")) ||
                   rows.touches(QStringLiteral("triplist_equipment"));
    // Changed entries not listed here may be new entries on this trip or entries of other trips,
    // so only they need the database's answer.
    QList<qint64> unlisted;
    for (const qint64 id : rows.of(QStringLiteral("triplist"))) {
        if (lstParticipants->findId(id) >= 0) {
            touched = true;
        } else {
            unlisted << id;
        }
    }
    // The re-reads run inside following_.pass, and their failures go through say().
    following_.pass([&] {
        if (!touched && !unlisted.isEmpty()) {
            // Entries of other trips are none of this roster's business.
            attempt(say(), this, {}, [&] {
                Db db = workspace_.database().open();
                touched = RosterStore(db).anyOnTrip(trip_.id, unlisted);
            });
        }
        if (touched) {
            // true keeps the edit lists as the user set them, rather than resyncing them to the
            // current entry.
            popParticipantList(true);
        }
        // The trip's own row: its number of dives, sites and supplies, which the roster stores
        // as they are picked, so nothing the user is part way through is shown over.
        if (whole || rows.of(QStringLiteral("dives")).contains(trip_.id)) {
            // The catalogue is re-read as well, so sites added or renamed elsewhere can be shown.
            std::optional<RosterTrip> now;
            attempt(say(), this, {}, [&] {
                Db db = workspace_.database().open();
                RosterStore store(db);
                catalogue_ = store.siteCatalogue();
                now = store.findTrip(trip_.date, trip_.time, trip_.tripType);
            });
            // Shown only when the same trip is still stored under this date, time and type. A trip
            // stored again under another id, or gone, leaves the display as it was.
            if (now && now->id == trip_.id) {
                trip_ = *now;
                showDetails();
                showSupplies();
            }
        }
    });
}

void frmTripList::reloadTrip() {
    // Only a window showing a trip reloads; a loaded but unopened one stays empty.
    if (trip_.id >= 0) {
        loadTrip();
    }
}

void frmTripList::reloadTripTypes() {
    if (!prepared_) {
        return;
    }
    // No value (the refill failed) or true (the shown type is still offered) leaves the trip as it
    // is.
    const std::optional<bool> kept = TripTypeList::refill(workspace_, this, cmbTripType);
    if (kept && !*kept && trip_.id >= 0 && cmbTripType->count() > 0) {
        // The type shown is gone: the roster moves to the first type, as a pick would.
        loadTrip();
    }
}

// ---- Trips -----------------------------------------------------------------------------------

QString frmTripList::dateKey() const {
    // The date as the key the stores look trips up by.
    return Dates::dateKey(dtDate->date());
}

void frmTripList::stepDay(int days) {
    {
        // Blocked so that one step gives one load: 31 Jan with +1 becomes 1 Feb, and loadTrip
        // reads that day's trip once.
        const QSignalBlocker quiet(dtDate);
        dtDate->setDate(dtDate->date().addDays(days));
    }
    loadTrip();
}

std::array<qint64, 4> frmTripList::sitesForNewTrip() const {
    std::array<qint64, 4> sites{};
    for (int i = 0; i < 4; ++i) {
        // Each row keeps its last site if the catalogue still has it; otherwise it gets the
        // catalogue's first site. Example: if row 2 showed site 17 and site 17 was deleted, a trip
        // made now gets firstSite() for dive 2.
        sites[i] = catalogue_.find(rowSites_[i]) ? rowSites_[i] : catalogue_.firstSite();
    }
    return sites;
}

void frmTripList::loadTrip() {
    // Nothing loads before prepare has succeeded, or while no trip type is chosen.
    if (!prepared_ || cmbTripType->currentIndex() < 0) {
        return;
    }
    BusyCursor busy;
    // A time list with nothing chosen falls back to "AM".
    if (cmbTime->currentIndex() < 0) {
        cmbTime->setCurrentIndex(0);
    }
    const QString key = dateKey();
    const QString time = cmbTime->currentText();
    const qint64 type = PickLists::currentId(cmbTripType);
    RosterTrip trip;
    std::vector<RosterEntry> entries;
    if (!attempt(say(), this,
                 QStringLiteral("The trip could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     // One transaction: the reads share one lock of the file.
                     Transaction transaction(db);
                     RosterStore store(db);
                     // The sites of a trip made now are what the rows showed before; the
                     // catalogue is read first so that a row whose site is gone gives way.
                     catalogue_ = store.siteCatalogue();
                     // A trip not yet stored for this date, time and type is created here with the
                     // sites above.
                     trip = store.findOrCreateTrip(key, time, type, sitesForNewTrip());
                     entries = store.entries(trip.id);
                     transaction.commit();
                 })) {
        return;
    }
    // trip_ is replaced only after the read succeeded; a failed read leaves the previous trip
    // shown.
    trip_ = trip;
    // The workspace state names the trip shown here.
    workspace_.state().CurrentDiveID = trip_.id;
    showDetails();
    showSupplies();
    // false: the edit lists follow the entry that ends up current.
    showEntries(std::move(entries), false);
}

// ---- Details tab -----------------------------------------------------------------------------

void frmTripList::showDetails() {
    // Set so that the number box and the site pickers do not save while they are filled.
    loading_ = true;
    {
        const QSignalBlocker quiet(cmbNoDives);
        // The index is the number less one (3 dives gives index 2); the edit text is set too, so
        // the box shows the stored number.
        cmbNoDives->setCurrentIndex(trip_.nodives - 1);
        cmbNoDives->setEditText(QString::number(trip_.nodives));
    }
    for (int i = 0; i < 4; ++i) {
        // rowSites_ takes the stored id even when the catalogue lacks it. Such a row shows empty,
        // and a later save keeps that stored id (see saveTripDetails).
        rowSites_[i] = trip_.sites[i];
        showSiteRow(i, trip_.siteFound[i] ? trip_.sites[i] : -1);
    }
    showRowCount(trip_.nodives);
    loading_ = false;
}

void frmTripList::showSiteRow(int i, qint64 siteId) {
    // The row is filled country, then area, then site. Each list is set quietly, because the pick
    // handlers would otherwise cascade and save.
    const CatalogueSite* site = catalogue_.find(siteId);
    const QStringList countries = catalogue_.countries();
    fillTexts(cmbCountry[i], countries);
    if (!site) {
        // A site no longer stored (or none): the row shows no site and nothing is written for
        // it until the user picks one.
        const QSignalBlocker quiet(cmbCountry[i]);
        cmbCountry[i]->setCurrentIndex(-1);
        fillTexts(cmbLocation[i], {});
        fillChoices(cmbSite[i], {});
        return;
    }
    // The row's site becomes the one shown; prepare relies on this to give every row the first
    // site.
    rowSites_[i] = site->id;
    {
        const QSignalBlocker quiet(cmbCountry[i]);
        // Countries and areas are matched by case key, so the catalogue's spelling is selected
        // whatever the case stored with the site.
        cmbCountry[i]->setCurrentIndex(indexOfKey(countries, site->countryKey));
    }
    fillAreas(i, site->country);
    {
        const QSignalBlocker quiet(cmbLocation[i]);
        cmbLocation[i]->setCurrentIndex(indexOfKey(catalogue_.areas(site->country), site->areaKey));
    }
    fillSites(i, site->country, site->area);
    const QSignalBlocker quiet(cmbSite[i]);
    cmbSite[i]->setCurrentIndex(PickLists::indexOfId(cmbSite[i], site->id));
}

void frmTripList::fillAreas(int i, const QString& country) {
    fillTexts(cmbLocation[i], catalogue_.areas(country));
}

void frmTripList::fillSites(int i, const QString& country, const QString& area) {
    fillChoices(cmbSite[i], catalogue_.sites(country, area));
}

void frmTripList::showRowCount(int count) {
    // Example: a count of 2 shows the rows of dives 1 and 2 and hides those of dives 3 and 4.
    for (int i = 0; i < 4; ++i) {
        siteRows_[i]->setVisible(i < count);
    }
}

void frmTripList::noDivesChanged(const QString& text) {
    if (loading_ || trip_.id < 0) {
        return;
    }
    bool ok = false;
    // Typing is limited to one digit from 1 to 4, so only an empty box reaches this test.
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > 4) {
        // Half typed: the stored number stands until a number of dives is given.
        return;
    }
    // Rows are shown or hidden first, then the new number is stored with the current sites.
    showRowCount(n);
    saveTripDetails();
}

void frmTripList::countryPicked(int i) {
    if (loading_) {
        return;
    }
    // fillTexts chooses the country's first area and fillChoices that area's first site. That site
    // is stored for the row at once.
    const QString country = cmbCountry[i]->currentText();
    fillAreas(i, country);
    fillSites(i, country, cmbLocation[i]->currentText());
    // An empty site list gives -1 here; saveTripDetails then keeps the stored site.
    rowSites_[i] = PickLists::currentId(cmbSite[i]);
    saveTripDetails();
}

void frmTripList::areaPicked(int i) {
    if (loading_) {
        return;
    }
    fillSites(i, cmbCountry[i]->currentText(), cmbLocation[i]->currentText());
    rowSites_[i] = PickLists::currentId(cmbSite[i]);
    saveTripDetails();
}

void frmTripList::sitePicked(int i) {
    if (loading_) {
        return;
    }
    rowSites_[i] = PickLists::currentId(cmbSite[i]);
    saveTripDetails();
}

void frmTripList::saveTripDetails() {
    if (trip_.id < 0) {
        return;
    }
    bool ok = false;
    // A number not accepted as 1 to 4 is replaced by the one stored.
    int nodives = cmbNoDives->currentText().toInt(&ok);
    if (!ok || nodives < 1 || nodives > 4) {
        nodives = trip_.nodives;
    }
    std::array<qint64, 4> sites = rowSites_;
    // Example: rows holding 5, -1, 9 and 9 while the trip stores 5, 8, 9 and 9 save 5, 8, 9 and 9.
    for (int i = 0; i < 4; ++i) {
        // A row without a site keeps what the trip stores.
        if (sites[i] < 0) {
            sites[i] = trip_.sites[i];
        }
    }
    RowUpdate::Result saved;
    std::optional<RosterTrip> now;
    if (!attempt(say(), this,
                 QStringLiteral("The trip's details could not be saved."), [&] {
                     Db db = workspace_.database().open();
                     RosterStore store(db);
                     // saveDetails returns the outcome: gone, changed elsewhere, or written. The
                     // trip is read back only if it still exists.
                     saved = store.saveDetails(trip_, nodives, sites);
                     if (saved.kind != RowUpdate::Result::Kind::Gone) {
                         now = store.findTrip(trip_.date, trip_.time, trip_.tripType);
                     }
                 })) {
        return;
    }
    if (saved.kind == RowUpdate::Result::Kind::Gone || !now) {
        // Saving never makes it again.
        workspace_.services().messages.warning(
            QStringLiteral("This trip no longer exists: it was deleted at another desk. Your "
                           "changes were not saved."),
            {}, this);
        return;
    }
    // trip_ is refreshed from the store, so what is shown matches what is stored.
    trip_ = *now;
    workspace_.state().CurrentDiveID = trip_.id;
    // Column 0 is shown as stored. The other columns hold site ids; they are turned into site
    // names, with "none" for a null or unknown id, before the user is told. showDetails then shows
    // the stored trip.
    if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
        // The stored sites by name, as the lists show them.
        RowUpdate::Result shown = saved;
        for (int k = 0; k < shown.columns.size(); ++k) {
            if (shown.columns[k] == 0) {
                continue;
            }
            const CatalogueSite* site =
                Db::isNull(shown.storedNow[k]) ? nullptr
                                               : catalogue_.find(shown.storedNow[k].toLongLong());
            shown.storedNow[k] = site ? site->name : QStringLiteral("none");
        }
        workspace_.services().messages.warning(
            changedElsewherePickMessage(QStringLiteral("This trip"), shown,
                                        RosterStore::tripFieldCaptions()),
            {}, this);
        showDetails();
    }
}

// ---- Participants ----------------------------------------------------------------------------

void frmTripList::popParticipantList(bool blnLeaveGroup) {
    // blnLeaveGroup true keeps the edit lists as they are; false syncs them to the entry now
    // current.
    if (trip_.id < 0) {
        return;
    }
    std::vector<RosterEntry> entries;
    if (!attempt(say(), this,
                 QStringLiteral("The roster could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     entries = RosterStore(db).entries(trip_.id);
                 })) {
        return;
    }
    showEntries(std::move(entries), blnLeaveGroup);
}

void frmTripList::showEntries(std::vector<RosterEntry> entries, bool blnLeaveGroup) {
    entries_ = std::move(entries);

    // The information icon is fetched once and kept.
    if (info_.isNull()) {
        info_ = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    const QIcon& info = info_;
    const QString diveId = QString::number(trip_.id);
    std::vector<ReportList::Row> rows;
    std::vector<ReportList::Row> rows2;
    rows.reserve(entries_.size() * 2);
    rows2.reserve(entries_.size() * 2);
    qint64 tanks = 0;
    qint64 mixes = 0;
    int count = 0;
    for (const RosterEntry& e : entries_) {
        // Entries arrive in group order. A blank separator row goes between neighbours of
        // different groups, in both lists. Groups 1, 1, 2 and 99 give A, B, separator, C,
        // separator, D; the key "BLANK" plus the count keeps each separator's key distinct.
        if (count > 0 && e.group != entries_[count - 1].group) {
            ReportList::Row blank;
            blank.key = QStringLiteral("BLANK") + QString::number(count);
            blank.separator = true;
            rows.push_back(blank);
            rows2.push_back(blank);
        }
        ReportList::Row row;
        row.key = QString::number(e.id) + QStringLiteral("ID");
        row.id = e.id;
        row.bold = true;
        // Only linked entries carry the icon, and openRecord acts only on rows that have one.
        if (e.linked()) {
            row.icon = info;
        }
        // The staff id goes in the hidden last column of the participants list.
        row.texts = {e.name, e.role, QString::number(e.tanks), DiveFormats::group(e.group),
                     QString::number(e.staffId)};
        rows.push_back(row);
        // The equipment list marks entries that have gas mixes with " (Mix)" and carries the trip
        // id in column 3, which openGasMixes reads.
        row.texts = {e.gasMixes > 0 ? e.name + QStringLiteral(" (Mix)") : e.name, e.role,
                     DiveFormats::group(e.group), diveId, QString::number(e.staffId)};
        rows2.push_back(std::move(row));
        // Totals run over all entries: tanks 2, 2 and 3 give 7. The mixed-gas total counts mixes,
        // not people.
        tanks += e.tanks;
        mixes += e.gasMixes;
        ++count;
    }
    // Each list keeps the entry the user was on while it is still listed; the edit lists and the
    // tree are filled once, below.
    loading_ = true;
    lstParticipants->setRows(std::move(rows), ReportList::Fallback::FirstRecord);
    lstParticipants2->setRows(std::move(rows2), ReportList::Fallback::FirstRecord);
    loading_ = false;
    // The tree reads the whole stock: it is filled when its tab is shown, not for every change
    // of the roster made on the other tabs.
    if (TabStrip1->currentWidget() == tabEquipment) {
        popEquipmentTree(selectedEquipmentEntry());
    } else {
        // Away from Equipment the tree is emptied and marked stale, so it cannot show an old
        // entry's items before the tab is opened.
        popEquipmentTree(-1);
        treeStale_ = true;
    }
    txtTotalNo->setText(QString::number(count));
    txtTotalTanks->setText(QString::number(tanks));
    txtTotalMixedGas->setText(QString::number(mixes));
    // Both print buttons work only when someone is on the trip.
    cmdPrintRoster->setEnabled(count > 0);
    cmdPrintEquipList->setEnabled(count > 0);
    if (!blnLeaveGroup) {
        syncEditLists();
    }
}

qint64 frmTripList::selectedEntry() const {
    // -1 when nothing, or a separator, is current.
    return lstParticipants->currentId();
}

void frmTripList::syncEditLists() {
    const qint64 id = selectedEntry();
    const RosterEntry* entry = nullptr;
    // The entry is looked up in the last read, so the lists show what was stored at that read.
    for (const RosterEntry& e : entries_) {
        if (e.id == id) {
            entry = &e;
        }
    }
    if (!entry) {
        // No entry selected (an empty trip): the lists stand for nothing.
        showValue(cmbRole, fixedRoles_, QString());
        showValue(cmbTanks, kMostTanksListed + 1, QString());
        showValue(cmbGroup, kLastGroup + 1, QString());
        return;
    }
    showValue(cmbRole, fixedRoles_, entry->role);
    // A tank count over 10, or a role not in the list, appears as the extra entry; groups are
    // shown as DiveFormats::group writes them.
    showValue(cmbTanks, kMostTanksListed + 1, QString::number(entry->tanks));
    showValue(cmbGroup, kLastGroup + 1, DiveFormats::group(entry->group));
}

void frmTripList::editSelected(Edit what) {
    const qint64 id = selectedEntry();
    // With no entry current, the lists are reset to show nothing, and nothing is written.
    if (id < 0) {
        syncEditLists();
        return;
    }
    QComboBox* combo = what == Edit::Role ? cmbRole : what == Edit::Tanks ? cmbTanks : cmbGroup;
    const QString value = combo->currentText();
    const RosterEntry* read = nullptr;
    for (const RosterEntry& e : entries_) {
        if (e.id == id) {
            read = &e;
        }
    }
    // An entry missing from the last read cannot be edited; the lists go back to what is stored.
    if (!read) {
        syncEditLists();
        return;
    }
    // saveEntry is given the entry both as read and as edited. Its result tells whether the row
    // was gone or changed elsewhere since the read.
    RosterEntry edited = *read;
    switch (what) {
        case Edit::Role:
            edited.role = value;
            break;
        case Edit::Tanks:
            edited.tanks = value.toLongLong();
            break;
        case Edit::Group:
            // "none" stores 99; "7" stores 7.
            edited.group = value == kNoGroup ? kNoGroupNumber : value.toInt();
            break;
    }
    RowUpdate::Result saved;
    if (!attempt(say(), this,
                 QStringLiteral("The participant could not be changed."), [&] {
                     Db db = workspace_.database().open();
                     saved = RosterStore(db).saveEntry(*read, edited);
                 })) {
        syncEditLists();
        return;
    }
    // The roster is re-read whatever the outcome, so totals, groups and separators follow the
    // stored entry.
    popParticipantList(true);
    // The edited list shows what is stored now.
    syncEditLists();
    if (saved.kind == RowUpdate::Result::Kind::Gone) {
        workspace_.services().messages.warning(
            QStringLiteral("This participant is no longer on the roster."), {}, this);
    } else if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
        RowUpdate::Result shown = saved;
        for (int k = 0; k < shown.columns.size(); ++k) {
            // The group as the list shows it: none stored, or 99, is no group.
            if (shown.columns[k] == 2) {
                // The stored group is written as the list shows it: a null value becomes 99, then
                // DiveFormats::group's text.
                shown.storedNow[k] = DiveFormats::group(
                    Db::isNull(shown.storedNow[k]) ? kNoGroupNumber : shown.storedNow[k].toInt());
            }
        }
        workspace_.services().messages.warning(
            changedElsewherePickMessage(QStringLiteral("This participant"), shown,
                                        RosterStore::entryFieldCaptions()),
            {}, this);
    }
}

void frmTripList::addPerson() {
    if (trip_.id < 0) {
        return;
    }
    const QString name = txtAddName->text().trimmed();
    // A blank or all-space name is refused before anything is written.
    if (name.isEmpty()) {
        workspace_.services().messages.warning(
            QStringLiteral("Please enter a name for the person to add!"), {}, this);
        return;
    }
    const QString role = cmbAddRole->currentText();
    // Tanks come from the box beside the name; an empty box adds 0 tanks.
    const qint64 tanks = tanksIn(txtAddTanks);
    if (!attempt(say(), this,
                 QStringLiteral("The person could not be added to the roster."), [&] {
                     Db db = workspace_.database().open();
                     RosterStore(db).addPerson(trip_.id, name, role, tanks);
                 })) {
        return;
    }
    // false: the edit lists follow the entry current after the re-read.
    popParticipantList(false);
}

void frmTripList::fillStaffNames() {
    std::vector<Choice> names;
    const qint64 type = PickLists::currentId(cmbPrimaryRoleSelect);
    // With no role chosen, or when the read fails, the list shows only its placeholder text.
    if (type >= 0) {
        attempt(say(), this,
                QStringLiteral("The staff could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    names = RosterStore(db).staffOfType(type);
                });
    }
    PickLists::fill(cmbStaffName, names, QStringLiteral("No staff for this role"));
}

void frmTripList::addStaff() {
    const qint64 staffId = PickLists::currentId(cmbStaffName);
    // Nothing is added without a trip or with the placeholder chosen.
    if (trip_.id < 0 || staffId < 0) {
        return;
    }
    const qint64 tanks = tanksIn(txtAddTanksStaff);
    std::optional<qint64> added;
    if (!attempt(say(), this,
                 QStringLiteral("The staff member could not be added to the roster."), [&] {
                     Db db = workspace_.database().open();
                     added = RosterStore(db).addStaff(trip_.id, staffId, tanks);
                 })) {
        return;
    }
    // No id back means nothing was added; the list is not re-read and nothing more is said here.
    if (added) {
        popParticipantList(false);
    }
}

void frmTripList::removeSelected() {
    const qint64 id = selectedEntry();
    // -1 when nothing or a separator is current; then no question is asked.
    if (id < 0) {
        return;
    }
    Messages& messages = workspace_.services().messages;
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete this participant?"), {},
                           Messages::Icon::Question, this)) {
        return;
    }
    if (!attempt(messages, this,
                 QStringLiteral("The participant could not be removed; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     RosterStore(db).removeEntry(id);
                 })) {
        return;
    }
    popParticipantList(false);
}

void frmTripList::openRecord(ReportList* list, int row) {
    // Separators and rows without the info icon have no record to open.
    if (row < 0 || list->isSeparator(row) || list->icon(row).isNull()) {
        return;
    }
    DiveLinks::openParticipantRecord(workspace_, this, list->id(row));
}

void frmTripList::dropped(const QString& text) {
    // Only "C" followed by up to 18 digits is taken, so the id fits in a qint64: " C42 " adds
    // customer 42, while "c42" and "S42" are ignored.
    static const QRegularExpression customer(QStringLiteral("^C(\\d{1,18})$"));
    const QRegularExpressionMatch match = customer.match(text.trimmed());
    if (!match.hasMatch() || trip_.id < 0) {
        return;
    }
    const qint64 customerId = match.captured(1).toLongLong();
    std::optional<qint64> added;
    if (!attempt(say(), this,
                 QStringLiteral("The customer could not be added to the roster."), [&] {
                     Db db = workspace_.database().open();
                     // The tanks and role shown on the Options tab now are used, saved or not.
                     added = RosterStore(db).addStoredCustomer(trip_.id, customerId, defaultTanks(),
                                                               defaultRole());
                 })) {
        return;
    }
    if (added) {
        popParticipantList(false);
    }
}

double frmTripList::defaultTanks() const {
    return static_cast<double>(tanksIn(txtDefaultTanks));
}

QString frmTripList::defaultRole() const {
    return cmbDefaultType->currentText();
}

void frmTripList::saveOptions() {
    Settings& settings = workspace_.settings();
    // The texts are stored as shown; readOptions tidies them when they are read back.
    settings.setDefaultTanks(txtDefaultTanks->text());
    settings.setDefaultType(cmbDefaultType->currentText());
    settings.setPrintColour(cmbPrintColour->currentText());
}

// ---- Equipment tab ---------------------------------------------------------------------------

namespace {

// A node's key is its id followed by one of these suffixes, for example "12TYPE" or "40STOCK".
const QString kTypeSuffix = QStringLiteral("TYPE");
const QString kStockSuffix = QStringLiteral("STOCK");
// The key a node carries ("12TYPE", "40STOCK"), and for a type node the range of its items in
// the stock as read.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;
// A type node's items are treeItems_[first, end): the first index is included, the end index is
// not.
constexpr int kFirstItemRole = Qt::UserRole + 2;
constexpr int kEndItemRole = Qt::UserRole + 3;
// The text colour of an item that cannot be allocated.
const QColor kGrey(200, 200, 200);

qint64 nodeId(const QTreeWidgetItem* node) {
    return node->data(0, kIdRole).toLongLong();
}

// Type nodes are top-level; only item nodes have a parent.
bool isItemNode(const QTreeWidgetItem* node) {
    return node->parent() != nullptr;
}

}  // namespace

qint64 frmTripList::selectedEquipmentEntry() const {
    return lstParticipants2->currentId();
}

void frmTripList::popEquipmentTree(qint64 entryId) {
    BusyCursor busy;
    // Updates are paused while thousands of nodes may be replaced.
    TreeView1->setUpdatesEnabled(false);
    // clear() deletes the nodes, so any press that was recorded would point at a deleted node.
    pressedType_ = nullptr;
    treeStale_ = false;
    TreeView1->clear();
    treeItems_.clear();
    // The tree belongs to no entry until a read succeeds; -1 (nothing or a separator current)
    // leaves it empty.
    treeEntry_ = -1;
    if (entryId >= 0 && trip_.id >= 0) {
        // The "Hide Out" setting is read on each fill, so a changed setting applies the next time
        // the tree is filled.
        hideOut_ = AllocationStore::readsTrue(
            workspace_.settings().readConfigSetting(QStringLiteral("Hide Out")));
        std::vector<AllocatableItem> items;
        if (attempt(say(), this,
                    QStringLiteral("The equipment could not be read from the database."), [&] {
                        Db db = workspace_.database().open();
                        items = AllocationStore(db).items(trip_.id, entryId, trip_.date);
                    })) {
            treeEntry_ = entryId;
            treeItems_ = std::move(items);
            // One node per type with its items; the items' nodes are made when the type is
            // first opened, as a school's stock runs to thousands of items.
            QList<QTreeWidgetItem*> types;
            std::size_t first = 0;
            // The loop runs to size() inclusive, so the last run of one type is flushed as well.
            // Type ids 4, 4, 7 give node 4 with range 0 to 2 at i = 2, then node 7 with range 2 to
            // 3 at i = 3. Items must come grouped by type: a type split in the read order gives
            // one node per run.
            for (std::size_t i = 0; i <= treeItems_.size(); ++i) {
                if (i < treeItems_.size() && treeItems_[i].typeId == treeItems_[first].typeId) {
                    continue;
                }
                if (i > first) {
                    const AllocatableItem& item = treeItems_[first];
                    auto* node = new QTreeWidgetItem(QStringList{item.typeName});
                    node->setData(0, kKeyRole, QString(QString::number(item.typeId) + kTypeSuffix));
                    node->setData(0, kIdRole, item.typeId);
                    node->setData(0, kFirstItemRole, static_cast<qulonglong>(first));
                    node->setData(0, kEndItemRole, static_cast<qulonglong>(i));
                    // The arrow shows before the type has any children, so the user can open it
                    // and trigger fillTypeNode.
                    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                    types << node;
                }
                first = i;
            }
            TreeView1->addTopLevelItems(types);
        }
    }
    TreeView1->setUpdatesEnabled(true);
}

void frmTripList::fillTypeNode(QTreeWidgetItem* typeNode) {
    // A type's items are made only once, on first opening, while the tree lasts.
    if (typeNode->childCount() > 0) {
        return;
    }
    const auto first = static_cast<std::size_t>(typeNode->data(0, kFirstItemRole).toULongLong());
    // The end is clamped to the items held, so a range from an older read cannot index past them.
    const auto end = std::min<std::size_t>(typeNode->data(0, kEndItemRole).toULongLong(),
                                           treeItems_.size());
    QList<QTreeWidgetItem*> nodes;
    nodes.reserve(static_cast<qsizetype>(end - first));
    for (std::size_t i = first; i < end; ++i) {
        const AllocatableItem& item = treeItems_[i];
        auto* node = new QTreeWidgetItem(QStringList{item.model + QLatin1Char(' ') + item.shopId});
        node->setData(0, kKeyRole, QString(QString::number(item.itemId) + kStockSuffix));
        node->setData(0, kIdRole, item.itemId);
        showItemNode(node, item);
        nodes << node;
    }
    typeNode->addChildren(nodes);
}

void frmTripList::showItemNode(QTreeWidgetItem* node, const AllocatableItem& item) const {
    // Ticked only for the entry's own items; an item another entry holds shows unticked.
    node->setCheckState(0, item.mine && !item.held ? Qt::Checked : Qt::Unchecked);
    // The tick is the program's to set, once stored: a node is never user-checkable.
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // An item that cannot be allocated (as inert decides, given Hide Out) is greyed and left
    // disabled, so treeClicked ignores it.
    if (item.inert(hideOut_)) {
        node->setForeground(0, kGrey);
    } else {
        flags |= Qt::ItemIsEnabled;
        // An item that was greyed before loses the grey when it becomes allocatable.
        node->setData(0, Qt::ForegroundRole, QVariant());
    }
    node->setFlags(flags);
}

void frmTripList::typeExpanded(QTreeWidgetItem* typeNode) {
    if (isItemNode(typeNode)) {
        return;
    }
    // The items are made before the other types close, so the opened type shows its children at
    // once.
    fillTypeNode(typeNode);
    // One type open at a time.
    for (int i = 0; i < TreeView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = TreeView1->topLevelItem(i);
        if (other != typeNode && other->isExpanded()) {
            other->setExpanded(false);
        }
    }
    TreeView1->setCurrentItem(typeNode);
}

void frmTripList::treeClicked(QTreeWidgetItem* node) {
    if (!node) {
        return;
    }
    if (!isItemNode(node)) {
        // A press on the expand arrow has opened or closed the type already.
        const bool alreadyToggled = node == pressedType_ && node->isExpanded() != pressedTypeWasOpen_;
        pressedType_ = nullptr;
        if (!alreadyToggled) {
            node->setExpanded(!node->isExpanded());
        }
        return;
    }
    // Disabled items, and a tree belonging to no entry, take no clicks.
    if (!(node->flags() & Qt::ItemIsEnabled) || treeEntry_ < 0) {
        return;
    }
    if (treeEntry_ != selectedEquipmentEntry()) {
        // The tree must show the items of the person highlighted, and no other's are ticked.
        equipmentRowPicked();
        return;
    }
    // The click toggles: a ticked item is released, an unticked one is allocated.
    setAllocation(treeEntry_, node, node->checkState(0) != Qt::Checked);
}

void frmTripList::setAllocation(qint64 entryId, QTreeWidgetItem* node, bool add) {
    const qint64 itemId = nodeId(node);
    AllocationStore::Outcome outcome = AllocationStore::Outcome::Done;
    std::optional<AllocatableItem> now;
    Messages& messages = workspace_.services().messages;
    if (!attempt(messages, this,
                 add ? QStringLiteral("The item could not be allocated; nothing was changed.")
                     : QStringLiteral("The item could not be released; nothing was changed."),
                 [&] {
                     Db db = workspace_.database().open();
                     AllocationStore store(db);
                     // The store is given Hide Out too, so it judges an item out in the same way
                     // the tree showed it.
                     outcome = store.setAllocation(entryId, itemId, add, hideOut_);
                     // The node shows what is stored now, whatever the outcome.
                     now = store.item(trip_.id, entryId, trip_.date, itemId);
                 })) {
        return;
    }
    // The entry was removed at another desk; the roster is re-read so it no longer shows it.
    if (outcome == AllocationStore::Outcome::NoEntry) {
        messages.warning(QStringLiteral("This participant is no longer on the roster."), {}, this);
        popParticipantList(false);
        return;
    }
    if (!now) {
        // The item is gone from stock: its node is removed, and so is its type node once it has no
        // items left.
        QTreeWidgetItem* typeNode = node->parent();
        delete node;
        if (typeNode->childCount() == 0) {
            delete typeNode;
        }
        messages.warning(QStringLiteral("This item is no longer in stock."), {}, this);
        return;
    }
    showItemNode(node, *now);
    // The kept copy is updated as well, so the item's stored state is the same in the node and in
    // treeItems_.
    for (AllocatableItem& kept : treeItems_) {
        if (kept.itemId == itemId) {
            kept = *now;
        }
    }
    // Held and Out mean nothing was written; the node already shows the stored state, and the user
    // is told why.
    if (outcome == AllocationStore::Outcome::Held) {
        messages.warning(
            QStringLiteral("This item has been allocated to another person on this trip."), {},
            this);
    } else if (outcome == AllocationStore::Outcome::Out) {
        messages.warning(QStringLiteral("This item is out on hire, on lend or in repair at the "
                                        "date of this trip."),
                         {}, this);
    }
}

void frmTripList::equipmentRowPicked() {
    // The tree is disabled while it is rebuilt, so it takes no clicks meanwhile.
    TreeView1->setEnabled(false);
    popEquipmentTree(selectedEquipmentEntry());
    TreeView1->setEnabled(true);
}

bool frmTripList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TreeView1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Space without modifiers on an item node toggles it and is consumed; on a type node it is
        // passed on unchanged.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            // The space bar ticks and unticks as a click does.
            if (QTreeWidgetItem* node = TreeView1->currentItem(); node && isItemNode(node)) {
                treeClicked(node);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTripList::showSupplies() {
    const std::pair<QCheckBox*, bool> shown[] = {{chkOxygen, trip_.oxygen},
                                                 {chkFirstAid, trip_.firstaid},
                                                 {chkFood, trip_.food},
                                                 {chkDrink, trip_.drink}};
    // Setting the boxes does not write, because the writes are connected to clicked, which
    // setChecked does not emit.
    for (const auto& [box, on] : shown) {
        const QSignalBlocker quiet(box);
        box->setChecked(on);
    }
}

void frmTripList::supplyClicked(AllocationStore::Supply supply, QCheckBox* box, bool on) {
    if (trip_.id < 0) {
        return;
    }
    bool stored = false;
    if (!attempt(say(), this,
                 QStringLiteral("The trip's supplies could not be saved."), [&] {
                     Db db = workspace_.database().open();
                     stored = AllocationStore(db).setSupply(trip_.id, supply, on);
                 })) {
        // The box shows what is stored.
        const QSignalBlocker quiet(box);
        box->setChecked(!on);
        return;
    }
    if (!stored) {
        // The trip is gone: nothing was written.
        return;
    }
    // trip_ follows the stored flags, so later showings of this trip match the store.
    switch (supply) {
        case AllocationStore::Supply::Oxygen:
            trip_.oxygen = on;
            break;
        case AllocationStore::Supply::FirstAid:
            trip_.firstaid = on;
            break;
        case AllocationStore::Supply::Food:
            trip_.food = on;
            break;
        case AllocationStore::Supply::Drink:
            trip_.drink = on;
            break;
    }
}

void frmTripList::openGasMixes() {
    // Needs a current row on the equipment list; with none, nothing opens.
    const int row = lstParticipants2->currentRow();
    if (row < 0) {
        return;
    }
    bool number = false;
    // Column 3 holds the trip id. Text that is not a number falls back to the trip shown.
    const qint64 diveId = lstParticipants2->text(row, 3).toLongLong(&number);
    // loadHidden provides the dialog, which updatePage fills before it is brought up.
    auto* mixes =
        qobject_cast<frmMixedGases*>(workspace_.loadHidden(QStringLiteral("frmMixedGases")));
    if (!mixes) {
        return;
    }
    mixes->updatePage(lstParticipants2->id(row), number ? diveId : trip_.id);
    workspace_.activate(mixes);
}

TripPrint frmTripList::printDetails() const {
    TripPrint trip;
    trip.diveId = trip_.id;
    // Date, time and type are taken from the lists as shown, and the trip id from trip_.
    trip.date = dtDate->date();
    trip.time = cmbTime->currentText();
    trip.tripType = cmbTripType->currentText();
    // The number the trip was saved with, never a number typed and not accepted.
    trip.dives = trip_.nodives;
    trip.printColour = cmbPrintColour->currentText();
    trip.gasTotal = txtTotalMixedGas->text().toLongLong();
    for (int i = 0; i < 4; ++i) {
        // Each dive's site as the row's list shows it now.
        trip.sites[i] = cmbSite[i]->currentText();
    }
    return trip;
}

Messages& frmTripList::say() {
    // Every message of this roster goes through following_, which is given the workspace's
    // messages.
    return following_.messages(workspace_.services().messages);
}
