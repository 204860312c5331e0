/*
 * Dive logging window: the user picks a day, a time of day and a trip type, and the window finds
 * that trip and its dives. For the picked dive one tab shows the trip and site times with current
 * and visibility ratings, and the other lists each participant's log with an edit row. Loading
 * runs loadLogTrip, then popLogs, showDiveValues and fillEditRow. trip_, LogDiveID and rows_ hold
 * what was read last. timesShown_ and editShown_ record what the boxes showed when filled, so the
 * saves send only changed values and the store can detect edits made elsewhere. prepare() must
 * succeed before anything loads.
 */
#include "dives/frmDiveLogging.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "dives/DiveFormats.h"
#include "dives/DiveLinks.h"
#include "dives/TripTypeList.h"
#include "dives/RosterStore.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/ProgramState.h"
#include "store/Settings.h"
#include "widgets/NamedControls.h"
#include "widgets/PickLists.h"
#include "widgets/ReportList.h"
#include "widgets/SavedElsewhere.h"

namespace {

// The name under which the workspace hands this window over to the dive sites window in openSite.
const QString kSites = QStringLiteral("frmDiveSites");
// An empty time box as it reads: two blanks, a colon, two blanks.
const QString kEmptyTime = QStringLiteral("  :  ");
// Stored in each rating image's "tag" property; ratingOf reads the rating back from these tags
// rather than from a separate field.
const QString kOn = QStringLiteral("on");
const QString kOff = QStringLiteral("off");
// The dive list's item data: the site's id (for a dive without a site, its number, so that
// it never reads as "no dive", -1); its number and its site under roles of their own.
constexpr int kDiveNumberRole = Qt::UserRole + 1;
// The log's name column, 2500 twips: a full name in the bold font of the rows.
constexpr int kNameWidth = 167;
// Holds the dive's site id, which is -1 for a dive without a site; openSite does nothing for -1.
constexpr int kSiteRole = Qt::UserRole + 2;

// The column order of lstLogs, matching the captions set in buildLogs; rowOf builds its texts in
// this order and fillEditRow reads cells by it.
enum LogColumn {
    kName,
    kGroup,
    kTimeIn,
    kTimeOut,
    kLength,
    kMaxDepth,
    kAirIn,
    kAirOut,
    kPerformed,
    kStaffId,
    kCustomerId
};

using NamedControls::button;

// The 99:99 mask admits digits only in the four slots, so an untouched box displays as kEmptyTime.
QLineEdit* timeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setInputMask(QStringLiteral("99:99"));
    box->setFixedWidth(60);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// A time box's text as it reads, blanks included: "10:05", "  :  ", "1 :  ".
QString timeText(const QLineEdit* box) {
    return box->displayText();
}

// A stored time that DiveFormats::time cannot show leaves the box empty.
void showTime(QLineEdit* box, const QString& stored) {
    box->setText(DiveFormats::time(stored).value_or(QString()));
}

// A tank pressure as typed: a number of at least 0 in the user's way of writing numbers or
// with a point; empty is 0. Nothing for anything else.
std::optional<double> airValue(const QString& text) {
    // Blank text counts as 0, so an air box may be left empty.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return 0.0;
    }
    bool ok = false;
    // The user's locale is tried first and the C locale with a point only when that fails, so in a
    // decimal-comma locale "12,5" reads as 12.5 directly.
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok) {
        value = QLocale::c().toDouble(trimmed, &ok);
    }
    // NaN, infinity and negative values are refused, so callers get either a finite number of at
    // least 0 or nothing.
    if (!ok || !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    return value;
}

// An 18 by 18 circle, filled in the colour for a step that is on and only outlined for one that is
// off.
QPixmap ratingPicture(bool on, const QColor& colour) {
    QPixmap picture(18, 18);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(on ? QBrush(colour) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QRectF(2, 2, 14, 14));
    return picture;
}

}  // namespace

frmDiveLogging::frmDiveLogging(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmDiveLogging"));
    setWindowTitle(QStringLiteral(" Dive Logging"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav08.svg")));
    // The palette's highlight colour marks steps that are on and its mid colour the steps that are
    // off; both are taken once, at construction.
    on_ = ratingPicture(true, palette().color(QPalette::Highlight));
    off_ = ratingPicture(false, palette().color(QPalette::Mid));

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
    // A date being typed is taken when it is complete, not at each digit on the way.
    dtDate->setKeyboardTracking(false);
    cmbTime = NamedControls::pickList(this, "cmbTime");
    cmbTime->addItems({QStringLiteral("AM"), QStringLiteral("PM"), QStringLiteral("Night")});
    cmbTripType = NamedControls::pickList(this, "cmbTripType");
    cmbTripType->setMinimumWidth(150);
    cmbDive = NamedControls::pickList(this, "cmbDive");
    cmbDive->setMinimumWidth(260);
    imgDiveInfo = new QLabel(this);
    imgDiveInfo->setObjectName(QStringLiteral("imgDiveInfo"));
    imgDiveInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(20, 20));
    imgDiveInfo->setToolTip(QStringLiteral("Show the dive site"));
    imgDiveInfo->setCursor(Qt::PointingHandCursor);
    // Clicks on the info image reach openSite through eventFilter.
    imgDiveInfo->installEventFilter(this);

    auto* top = new QGridLayout;
    auto* day = new QHBoxLayout;
    day->addWidget(cmdLeft);
    day->addWidget(dtDate);
    day->addWidget(cmdRight);
    day->addSpacing(12);
    day->addWidget(cmbTime);
    day->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Trip Date:"), this), 0, 0);
    top->addLayout(day, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Trip Type:"), this), 1, 0);
    auto* type = new QHBoxLayout;
    type->addWidget(cmbTripType);
    type->addStretch();
    top->addLayout(type, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Dive:"), this), 2, 0);
    auto* dive = new QHBoxLayout;
    dive->addWidget(cmbDive);
    dive->addWidget(imgDiveInfo);
    dive->addStretch();
    top->addLayout(dive, 2, 1);

    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    buildDetails();
    buildLogs();
    tabNone = new QLabel(QStringLiteral("No dive set up for this trip"), this);
    tabNone->setObjectName(QStringLiteral("tabNone"));
    tabNone->setAlignment(Qt::AlignCenter);
    tabNone->setFrameShape(QFrame::StyledPanel);
    // Shown in place of the tabs by showNone when no dive is picked or the trip cannot be read.
    tabNone->hide();
    auto* pages = new QVBoxLayout;
    pages->addWidget(TabStrip1);
    pages->addWidget(tabNone);

    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(pages, 1);
    layout->addLayout(bottom);
    setFixedSize(QSize(720, 520));

    // Alt+Left and Alt+Right step the day while the focus is anywhere in this window, as the arrow
    // buttons do.
    for (const auto& [key, days] : {std::pair{Qt::Key_Left, -1}, std::pair{Qt::Key_Right, 1}}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, days] { stepDay(days); });
    }
    connect(cmdLeft, &QPushButton::clicked, this, [this] { stepDay(-1); });
    connect(cmdRight, &QPushButton::clicked, this, [this] { stepDay(1); });
    // A new date or time of day searches the trip types from the current one onward for a trip
    // with entries.
    connect(dtDate, &QDateEdit::dateChanged, this, [this] { loadLogTrip(true); });
    connect(cmbTime, &QComboBox::activated, this, [this] { loadLogTrip(true); });
    // Picking a type loads exactly that type, except while the shared SuppressListClicks flag is
    // set.
    connect(cmbTripType, &QComboBox::activated, this, [this] {
        if (!workspace_.state().SuppressListClicks) {
            loadLogTrip(false);
        }
    });
    // popLogs is called without a known trip here, so it reads the trip again together with the
    // picked dive's rows.
    connect(cmbDive, &QComboBox::activated, this, [this] { popLogs(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
}

// Builds the Dive Details tab: base and site times and two five-step rating rows, all saved
// together by saveTimes.
void frmDiveLogging::buildDetails() {
    tabDetails = new QWidget(TabStrip1);
    tabDetails->setObjectName(QStringLiteral("tabDetails"));
    txtDepartedBase = timeBox(tabDetails, "txtDepartedBase");
    txtArrivedBase = timeBox(tabDetails, "txtArrivedBase");
    txtArrivedSite = timeBox(tabDetails, "txtArrivedSite");
    txtDepartedSite = timeBox(tabDetails, "txtDepartedSite");
    cmdSaveTimes = button(tabDetails, "cmdSaveTimes", QStringLiteral("Save"));

    // Each image gets its row's name with its index and a tooltip from 1 to 5; a click on it
    // reaches setRating through eventFilter, and each row starts with no step on.
    auto ratingRow = [this](std::array<QLabel*, 5>& images, const char* name, const QString& low,
                            const QString& high) {
        auto* row = new QHBoxLayout;
        auto* lowLabel = new QLabel(low, tabDetails);
        // The images of both rows stand one above the other.
        lowLabel->setFixedWidth(40);
        row->addWidget(lowLabel);
        for (int i = 0; i < 5; ++i) {
            auto* image = new QLabel(tabDetails);
            image->setObjectName(QLatin1String(name) + QString::number(i));
            image->setCursor(Qt::PointingHandCursor);
            image->setToolTip(QString::number(i + 1));
            image->installEventFilter(this);
            images[i] = image;
            row->addWidget(image);
        }
        row->addWidget(new QLabel(high, tabDetails));
        row->addStretch();
        showRatings(images, 0);
        return row;
    };

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Time left base:"), tabDetails), 0, 0);
    grid->addWidget(txtDepartedBase, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time arrived back:"), tabDetails), 0, 2);
    grid->addWidget(txtArrivedBase, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Time arrived at site:"), tabDetails), 1, 0);
    grid->addWidget(txtArrivedSite, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time departed from site:"), tabDetails), 1, 2);
    grid->addWidget(txtDepartedSite, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Current:"), tabDetails), 2, 0);
    grid->addLayout(ratingRow(imgCurrent, "imgCurrent", QStringLiteral("None"),
                              QStringLiteral("Strong")),
                    2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Visibility:"), tabDetails), 3, 0);
    grid->addLayout(ratingRow(imgVisibility, "imgVisibility", QStringLiteral("Bad"),
                              QStringLiteral("Excellent")),
                    3, 1, 1, 3);
    grid->setColumnStretch(4, 1);
    grid->setVerticalSpacing(12);
    auto* save = new QHBoxLayout;
    save->addStretch();
    save->addWidget(cmdSaveTimes);
    auto* layout = new QVBoxLayout(tabDetails);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(save);
    TabStrip1->addTab(tabDetails, QStringLiteral("Dive Details"));
    TabStrip1->tabBar()->setTabData(0, QStringLiteral("Details"));

    for (QLineEdit* box : {txtDepartedBase, txtArrivedBase, txtArrivedSite, txtDepartedSite}) {
        box->installEventFilter(this);
    }
    connect(cmdSaveTimes, &QPushButton::clicked, this, &frmDiveLogging::saveTimes);
}

void frmDiveLogging::buildLogs() {
    tabLogs = new QWidget(TabStrip1);
    tabLogs->setObjectName(QStringLiteral("tabLogs"));
    lstLogs = new ReportList(tabLogs);
    lstLogs->setObjectName(QStringLiteral("lstLogs"));
    // Wide enough for "10:05", "45mins" and "Performed Dive" in the bold font; the staff and
    // customer ids ride hidden.
    lstLogs->setColumns({QStringLiteral("Name"), QStringLiteral("Group"), QStringLiteral("Time In"),
                         QStringLiteral("Time Out"), QStringLiteral("Length"),
                         QStringLiteral("Max Depth"), QStringLiteral("Air In"),
                         QStringLiteral("Air Out"), QStringLiteral("Performed Dive"),
                         QStringLiteral("staffid"), QStringLiteral("customerid")},
                        {kNameWidth, 44, 56, 62, 58, 74, 46, 54, 96, 0, 0});
    // Every column from Group to Performed Dive is centred; the Name column keeps the list's own
    // alignment.
    for (int c = kGroup; c <= kPerformed; ++c) {
        lstLogs->setColumnAlignment(c, Qt::AlignCenter);
    }
    // The rows stand in their groups: a heading click must not scatter them.
    lstLogs->setSortable(false);

    txtTimeIn = timeBox(tabLogs, "txtTimeIn");
    txtTimeOut = timeBox(tabLogs, "txtTimeOut");
    txtMaxDepth = NamedControls::lineEdit(tabLogs, "txtMaxDepth", 3);
    // Digits only, also when pasted.
    txtMaxDepth->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), txtMaxDepth));
    txtMaxDepth->setFixedWidth(45);
    lblUnits = new QLabel(tabLogs);
    lblUnits->setObjectName(QStringLiteral("lblUnits"));
    txtAirIn = NamedControls::lineEdit(tabLogs, "txtAirIn", 10);
    txtAirOut = NamedControls::lineEdit(tabLogs, "txtAirOut", 10);
    for (QLineEdit* box : {txtAirIn, txtAirOut}) {
        box->setFixedWidth(55);
    }
    chkDived = new QCheckBox(QStringLiteral("Performed Dive:"), tabLogs);
    chkDived->setObjectName(QStringLiteral("chkDived"));
    // Right-to-left puts the caption before the box, like the labels beside the other boxes.
    chkDived->setLayoutDirection(Qt::RightToLeft);
    cmdSave = button(tabLogs, "cmdSave", QStringLiteral("Save Details"));

    auto* edit = new QGridLayout;
    edit->addWidget(new QLabel(QStringLiteral("Time In:"), tabLogs), 0, 0);
    edit->addWidget(txtTimeIn, 0, 1);
    edit->addWidget(new QLabel(QStringLiteral("Time Out:"), tabLogs), 0, 2);
    edit->addWidget(txtTimeOut, 0, 3);
    edit->addWidget(new QLabel(QStringLiteral("Max Depth:"), tabLogs), 0, 4);
    auto* depth = new QHBoxLayout;
    depth->setSpacing(2);
    depth->addWidget(txtMaxDepth);
    depth->addWidget(lblUnits);
    edit->addLayout(depth, 0, 5);
    edit->addWidget(new QLabel(QStringLiteral("Air In:"), tabLogs), 1, 0);
    edit->addWidget(txtAirIn, 1, 1);
    edit->addWidget(new QLabel(QStringLiteral("Air Out:"), tabLogs), 1, 2);
    edit->addWidget(txtAirOut, 1, 3);
    edit->addWidget(chkDived, 1, 4, 1, 2);
    edit->setColumnStretch(6, 1);
    edit->addWidget(cmdSave, 1, 7);

    auto* layout = new QVBoxLayout(tabLogs);
    layout->addWidget(lstLogs, 1);
    layout->addLayout(edit);
    TabStrip1->addTab(tabLogs, QStringLiteral("Logs"));
    TabStrip1->tabBar()->setTabData(1, QStringLiteral("Logs"));

    // Only the two time boxes on this tab get the caret handling in eventFilter.
    for (QLineEdit* box : {txtTimeIn, txtTimeOut}) {
        box->installEventFilter(this);
    }
    // The edit row always shows the entry the list has current.
    connect(lstLogs, &ReportList::currentRecordChanged, this, &frmDiveLogging::fillEditRow);
    // Only rows that carry the info icon open a record; openRecord checks this.
    connect(lstLogs, &ReportList::iconClicked, this, &frmDiveLogging::openRecord);
    connect(cmdSave, &QPushButton::clicked, this, &frmDiveLogging::saveDetails);
}

// Handles focus on the time boxes and clicks on the info image and the rating images; every other
// event goes to the base filter unchanged.
bool frmDiveLogging::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // A time is typed from its first digit: the caret goes to the start, after the
            // click that gave the focus has placed it.
            QTimer::singleShot(0, box, [box] { box->setCursorPosition(0); });
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == imgDiveInfo) {
            openSite();
            // The click is consumed, so the label does nothing more with it.
            return true;
        }
        // A click on image i of either row sets that row's rating to i + 1; for example, the third
        // image gives 3.
        for (const auto* images : {&imgCurrent, &imgVisibility}) {
            for (int i = 0; i < 5; ++i) {
                if ((*images)[i] == watched) {
                    setRating(*images, i + 1);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Opening ---------------------------------------------------------------------------------

bool frmDiveLogging::prepare() {
    // Runs once: later calls succeed at once without reading the trip types or the unit again.
    if (prepared_) {
        return true;
    }
    std::vector<TripType> types;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("Dive logging could not be opened."), [&] {
                     Db db = workspace_.database().open();
                     types = TripTypeStore(db).types();
                 })) {
        return false;
    }
    TripTypeList::fill(cmbTripType, types, -1);
    imperial_ = workspace_.settings().isImperial();
    lblUnits->setText(imperial_ ? QStringLiteral(" ft") : QStringLiteral(" m"));
    // The window opens on the Logs tab.
    TabStrip1->setCurrentWidget(tabLogs);
    prepared_ = true;
    return true;
}

void frmDiveLogging::openFromEntry() {
    // A window that is already prepared is only brought forward, keeping the day, time and type
    // the user left it on.
    if (prepared_) {
        workspace_.activate(this);
        return;
    }
    if (!prepare()) {
        workspace_.closeWindow(this);
        return;
    }
    {
        // Signals are blocked so that setting the date, time and type does not start three loads;
        // the single loadLogTrip below searches once.
        const QSignalBlocker quietDate(dtDate);
        const QSignalBlocker quietTime(cmbTime);
        const QSignalBlocker quietType(cmbTripType);
        dtDate->setDate(workspace_.services().clock.today());
        cmbTime->setCurrentIndex(0);
        // The index is -1 when there are no types, and loadLogTrip then finds no types and shows
        // no dive.
        cmbTripType->setCurrentIndex(cmbTripType->count() > 0 ? 0 : -1);
    }
    loadLogTrip(true);
    workspace_.activate(this);
}

void frmDiveLogging::showDive(const QString& dateKey, const QString& time, qint64 tripTypeId,
                              int diveNumber) {
    if (!prepare()) {
        workspace_.closeWindow(this);
        return;
    }
    const QDate date = Dates::fromDateKey(dateKey);
    // MatchFixedString compares without regard to case, so "am" finds "AM".
    const int timeAt = cmbTime->findText(time, Qt::MatchFixedString);
    int typeAt = PickLists::indexOfId(cmbTripType, tripTypeId);
    if (typeAt < 0) {
        // A type added since the list was filled: the list is filled again, loading nothing.
        if (TripTypeList::refill(workspace_, this, cmbTripType)) {
            typeAt = PickLists::indexOfId(cmbTripType, tripTypeId);
        }
    }
    // All three parts must resolve; otherwise the current view is kept, unless nothing has been
    // shown yet.
    if (date.isValid() && timeAt >= 0 && typeAt >= 0) {
        {
            const QSignalBlocker quietDate(dtDate);
            const QSignalBlocker quietTime(cmbTime);
            const QSignalBlocker quietType(cmbTripType);
            dtDate->setDate(date);
            cmbTime->setCurrentIndex(timeAt);
            cmbTripType->setCurrentIndex(typeAt);
        }
        // With the search off, the given type is loaded as it is, and diveNumber picks the dive
        // when that dive is listed.
        loadLogTrip(false, diveNumber);
    } else if (cmbDive->count() == 0) {
        // Nothing usable asked for and nothing shown yet: the window opens as from its entry.
        {
            const QSignalBlocker quietDate(dtDate);
            dtDate->setDate(workspace_.services().clock.today());
        }
        loadLogTrip(true);
    }
    workspace_.activate(this);
}

void frmDiveLogging::reloadTrip() {
    if (prepared_) {
        // The picked dive is kept by its number across the reload, and the current type is read
        // without a search.
        loadLogTrip(false, selectedDiveNumber());
    }
}

void frmDiveLogging::reloadTripTypes() {
    if (!prepared_) {
        return;
    }
    // Only a false result reloads; no result (a failure) or true leaves the trip on screen as it
    // is.
    const std::optional<bool> kept = TripTypeList::refill(workspace_, this, cmbTripType);
    if (kept && !*kept) {
        // The type shown is gone: the window moves to the first type, as a pick would.
        loadLogTrip(false);
    }
}

// ---- Trips -----------------------------------------------------------------------------------

QString frmDiveLogging::dateKey() const {
    return Dates::dateKey(dtDate->date());
}

void frmDiveLogging::stepDay(int days) {
    {
        // The date signal is blocked so that the change loads once, here, with the search on.
        const QSignalBlocker quiet(dtDate);
        dtDate->setDate(dtDate->date().addDays(days));
    }
    loadLogTrip(true);
}

// With search on, it looks from the current trip type to the end of the list for the first type
// with a trip that has entries at this date and time; with search off, it reads only the current
// type's trip. diveNumber chooses the dive to show, falling back to the first one.
void frmDiveLogging::loadLogTrip(bool search, int diveNumber) {
    if (!prepared_) {
        return;
    }
    BusyCursor busy;
    cmbDive->clear();
    // A time of day is always set before it is read as text, so the trip is never looked up under
    // an empty time.
    if (cmbTime->currentIndex() < 0) {
        const QSignalBlocker quiet(cmbTime);
        cmbTime->setCurrentIndex(0);
    }
    const QString key = dateKey();
    const QString time = cmbTime->currentText();
    const int typeAt = cmbTripType->currentIndex();
    std::vector<qint64> types;
    // The search starts at the current type: with types A, B and C and B current, it tries B and
    // then C. max keeps an index of -1 from starting the loop below 0.
    for (int i = std::max(typeAt, 0); i < cmbTripType->count(); ++i) {
        types.push_back(cmbTripType->itemData(i).toLongLong());
    }
    std::optional<DiveLogStore::LogTrip> trip;
    qint64 foundType = -1;
    const bool read =
        attempt(workspace_.services().messages, this,
                QStringLiteral("The trip could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    DiveLogStore store(db);
                    // With no types at all nothing is read, and the window shows no trip.
                    if (types.empty()) {
                        return;
                    }
                    if (!search) {
                        trip = store.findTrip(key, time, types.front());
                        return;
                    }
                    if (auto found = store.firstTripWithEntries(key, time, types)) {
                        foundType = found->tripType;
                        trip = std::move(found->trip);
                    }
                });
    // This also runs when the read failed, because foundType then stays -1 and the first type is
    // set.
    if (search && !types.empty()) {
        // The search ends on the type it found, or back on the first when none has people on
        // a trip then.
        const QSignalBlocker quiet(cmbTripType);
        const int at = foundType >= 0 ? PickLists::indexOfId(cmbTripType, foundType) : 0;
        cmbTripType->setCurrentIndex(at);
    }
    // After a failure nothing read counts, and the window shows no trip.
    if (!read) {
        trip.reset();
    }
    trip_ = trip;
    // LogDiveID is -1 whenever no trip is shown.
    LogDiveID = trip ? trip->id : -1;
    showTripTimes(trip);
    // A trip without entries lists no dives, so only the placeholder below is shown.
    if (trip && trip->entries > 0) {
        for (const DiveLogStore::TripDive& d : trip->dives) {
            const QString site = d.siteId >= 0 ? d.site : QStringLiteral("Unknown Site");
            cmbDive->addItem(QString::number(d.number) + QStringLiteral(" - ") + site,
                             PickLists::idData(d.siteId >= 0 ? d.siteId : d.number));
            cmbDive->setItemData(cmbDive->count() - 1, d.number, kDiveNumberRole);
            cmbDive->setItemData(cmbDive->count() - 1, PickLists::idData(d.siteId), kSiteRole);
        }
    }
    if (cmbDive->count() == 0) {
        // The placeholder has no number role, so selectedDiveNumber reads 0 for it and popLogs
        // shows the no-dive panel.
        cmbDive->addItem(QStringLiteral("No dive set up for this time"), PickLists::idData(-1));
    }
    // A number that is not listed, such as a dive removed meanwhile, falls back to the first item.
    int at = cmbDive->findData(diveNumber, kDiveNumberRole);
    cmbDive->setCurrentIndex(at >= 0 ? at : 0);
    // The trip just read is passed on, so popLogs reads only the log rows and not the trip again.
    popLogs(trip);
}

void frmDiveLogging::showTripTimes(const std::optional<DiveLogStore::LogTrip>& trip) {
    showTime(txtDepartedBase, trip ? trip->departedBase : QString());
    showTime(txtArrivedBase, trip ? trip->arrivedBase : QString());
    // timesShown_ records the boxes as displayed, blanks included, so saveTimes can tell an
    // untouched box from an edited one.
    timesShown_.departedBase = timeText(txtDepartedBase);
    timesShown_.arrivedBase = timeText(txtArrivedBase);
}

int frmDiveLogging::selectedDiveNumber() const {
    const int at = cmbDive->currentIndex();
    // Gives 0 when nothing is picked and for the placeholder; real dive numbers start at 1.
    return at < 0 ? 0 : cmbDive->itemData(at, kDiveNumberRole).toInt();
}

// ---- The picked dive -------------------------------------------------------------------------

void frmDiveLogging::showNone() {
    tabNone->show();
    TabStrip1->hide();
    lstLogs->clear();
    // rows_ is cleared with the list, so fillEditRow and saveDetails cannot match rows of a dive
    // that is no longer shown.
    rows_.clear();
}

// With known given, that trip is used and only its rows for the picked dive are fetched; without
// it, the trip and its rows are read for the current date, time and type.
void frmDiveLogging::popLogs(const std::optional<DiveLogStore::LogTrip>& known) {
    const int n = selectedDiveNumber();
    if (n < 1) {
        showNone();
        return;
    }
    std::optional<DiveLogStore::LogTrip> trip = known;
    std::vector<DiveLogStore::LogRow> rows;
    const QString key = dateKey();
    const QString time = cmbTime->currentText();
    const qint64 type = PickLists::currentId(cmbTripType);
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The dive's log could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     DiveLogStore store(db);
                     if (!trip) {
                         // One transaction: the trip and its list are read as one state of the
                         // file.
                         Transaction transaction(db);
                         trip = store.findTrip(key, time, type);
                         if (trip) {
                             rows = store.logRows(trip->id, n);
                         }
                         transaction.commit();
                         return;
                     }
                     rows = store.logRows(trip->id, n);
                 })) {
        showNone();
        return;
    }
    if (!trip) {
        // The trip was removed meanwhile.
        LogDiveID = -1;
        trip_.reset();
        showNone();
        return;
    }
    trip_ = trip;
    LogDiveID = trip->id;
    // The unit is read again here, so a change in the settings shows with the next dive loaded.
    imperial_ = workspace_.settings().isImperial();
    lblUnits->setText(imperial_ ? QStringLiteral(" ft") : QStringLiteral(" m"));
    rows_ = std::move(rows);
    {
        // The entry the user was on stays current when it is still listed; the edit row is
        // filled once, below, either way.
        const QSignalBlocker quiet(lstLogs);
        lstLogs->setRows(logRowsShown(rows_), ReportList::Fallback::FirstRecord);
    }
    // Separator rows carry no name, so only entry rows are made bold.
    for (int i = 0; i < lstLogs->rowCount(); ++i) {
        if (!lstLogs->isSeparator(i)) {
            lstLogs->setCellBold(i, kName, true);
        }
    }
    tabNone->hide();
    TabStrip1->show();
    // n is at least 1 here, so showDiveValues indexes the trip's per-dive arrays from 0.
    showDiveValues(*trip, n);
    fillEditRow();
}

// Makes one of three forms of row. An entry with no details yet shows empty times and "No". A
// performed dive shows its times, its length in minutes, its depth and its air. A dive logged as
// not performed shows zero length and depth but keeps its air values. The staff and customer ids
// follow in the two hidden columns.
ReportList::Row frmDiveLogging::rowOf(const DiveLogStore::LogRow& r) const {
    ReportList::Row row;
    // The key is the entry id followed by "ID"; for example, entry 42 gives "42ID".
    row.key = QString::number(r.entryId) + QStringLiteral("ID");
    row.id = r.entryId;
    // Only entries linked to a diver or a staff member get the icon, and openRecord ignores rows
    // without it.
    if (r.diverId > -1 || r.staffId > -1) {
        row.icon = info_;
    }
    // A colon alone stands for an empty time, and fillEditRow turns it back into an empty box.
    const QString none = QStringLiteral(":");
    // Zero depth in the current unit, used by both forms that have no depth.
    const QString noDepth = DiveFormats::depth(QStringLiteral("0"), imperial_);
    QStringList texts;
    if (!r.hasDetails) {
        texts = {r.name, DiveFormats::group(r.group), none, none, QString(), noDepth, QString(), QString(),
                 QStringLiteral("No")};
    } else if (r.dived) {
        const std::optional<QString> in = DiveFormats::time(r.timeIn);
        const std::optional<QString> out = DiveFormats::time(r.timeOut);
        // Without the blank the other logs write before "mins".
        const int minutes = DiveFormats::minutes(r.timeIn, r.timeOut).value_or(0);
        texts = {r.name,
                 DiveFormats::group(r.group),
                 in.value_or(none),
                 out.value_or(none),
                 QString::number(minutes) + QStringLiteral("mins"),
                 DiveFormats::depth(r.maxDepth, imperial_),
                 r.airIn,
                 r.airOut,
                 QStringLiteral("Yes")};
    } else {
        texts = {r.name, DiveFormats::group(r.group), none,    none,    QStringLiteral("0mins"),
                 noDepth, r.airIn,            r.airOut, QStringLiteral("No")};
    }
    // Appended in column order, staff first and then customer.
    texts << QString::number(r.staffId) << QString::number(r.diverId);
    row.texts = std::move(texts);
    return row;
}

// A blank separator row goes between neighbouring rows of different groups, so the rows must come
// in group order. For example, groups 1, 1, 2 give row, row, blank, row.
std::vector<ReportList::Row> frmDiveLogging::logRowsShown(
    const std::vector<DiveLogStore::LogRow>& rows) {
    // The icon is fetched on first use and then reused for every linked row.
    if (info_.isNull()) {
        info_ = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    }
    std::vector<ReportList::Row> shown;
    // At most one separator is added per row, so twice the row count always suffices.
    shown.reserve(rows.size() * 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].group != rows[i - 1].group) {
            ReportList::Row blank;
            blank.key = QStringLiteral("BLANK") + QString::number(i);
            blank.separator = true;
            shown.push_back(blank);
        }
        shown.push_back(rowOf(rows[i]));
    }
    return shown;
}

// The trip's site-time and rating arrays hold one value per dive, with index 0 for dive 1.
void frmDiveLogging::showDiveValues(const DiveLogStore::LogTrip& trip, int diveNumber) {
    const int i = diveNumber - 1;
    showTime(txtArrivedSite, trip.arrived[i]);
    showTime(txtDepartedSite, trip.departed[i]);
    timesShown_.arrived = timeText(txtArrivedSite);
    timesShown_.departed = timeText(txtDepartedSite);
    // No rating stored: all five images read "off".
    showRatings(imgCurrent, trip.current[i].value_or(0));
    showRatings(imgVisibility, trip.visibility[i].value_or(0));
}

// Step i + 1 is on when it is at most upTo: upTo 3 lights steps 1 to 3 and clears steps 4 and 5,
// and 0 clears all of them.
void frmDiveLogging::showRatings(const std::array<QLabel*, 5>& images, int upTo) {
    for (int i = 0; i < 5; ++i) {
        const bool on = i + 1 <= upTo;
        images[i]->setPixmap(on ? on_ : off_);
        images[i]->setProperty("tag", on ? kOn : kOff);
    }
}

// Gives the highest step tagged on, or 0 if none. Since showRatings always lights a run from the
// first step, this equals the number of steps lit.
int frmDiveLogging::ratingOf(const std::array<QLabel*, 5>& images) {
    int highest = 0;
    for (int i = 0; i < 5; ++i) {
        if (images[i]->property("tag").toString() == kOn) {
            highest = i + 1;
        }
    }
    return highest;
}

void frmDiveLogging::setRating(const std::array<QLabel*, 5>& images, int k) {
    showRatings(images, k);
}

// Fills the edit boxes from the list's displayed cells, then records them in editShown_ as the
// baseline that saveDetails compares against.
void frmDiveLogging::fillEditRow() {
    const int row = lstLogs->currentRow();
    if (row < 0) {
        // No entry current (a separator): the edit row shows nobody's values.
        for (QLineEdit* box : {txtTimeIn, txtTimeOut, txtMaxDepth, txtAirIn, txtAirOut}) {
            box->clear();
        }
        chkDived->setChecked(false);
        editShown_ = {};
        rememberEditRow();
        return;
    }
    const qint64 entryId = lstLogs->id(row);
    auto time = [&](int column) {
        const QString cell = lstLogs->text(row, column);
        // The colon that rowOf writes for a missing time empties the box.
        return cell == QStringLiteral(":") ? QString() : cell;
    };
    txtTimeIn->setText(time(kTimeIn));
    txtTimeOut->setText(time(kTimeOut));
    QString depth = lstLogs->text(row, kMaxDepth);
    // Strips the unit that the depth cell ends with; for example, "30 m" gives "30".
    for (const QString& unit : {QStringLiteral(" ft"), QStringLiteral(" m")}) {
        if (depth.endsWith(unit)) {
            depth.chop(unit.size());
            break;
        }
    }
    txtMaxDepth->setText(depth);
    txtAirIn->setText(lstLogs->text(row, kAirIn));
    txtAirOut->setText(lstLogs->text(row, kAirOut));
    chkDived->setChecked(lstLogs->text(row, kPerformed) == QStringLiteral("Yes"));
    editShown_ = {};
    editShown_.entryId = entryId;
    // hasDetails comes from rows_; saveDetails keeps the stored values only for an entry that
    // already had details.
    for (const DiveLogStore::LogRow& r : rows_) {
        if (r.entryId == entryId) {
            editShown_.hasDetails = r.hasDetails;
        }
    }
    rememberEditRow();
}

void frmDiveLogging::rememberEditRow() {
    // Times are recorded with their displayed blanks and numbers as raw text, the same forms the
    // saves compare against.
    editShown_.timeIn = timeText(txtTimeIn);
    editShown_.timeOut = timeText(txtTimeOut);
    editShown_.maxDepth = txtMaxDepth->text();
    editShown_.airIn = txtAirIn->text();
    editShown_.airOut = txtAirOut->text();
}

// ---- Saving ----------------------------------------------------------------------------------

void frmDiveLogging::saveTimes() {
    // Saves the base times, the picked dive's site times and its two ratings, so a dive must be
    // picked.
    const int n = selectedDiveNumber();
    if (n < 1) {
        return;
    }
    const QString departedBase = timeText(txtDepartedBase);
    const QString arrivedBase = timeText(txtArrivedBase);
    const QString arrived = timeText(txtArrivedSite);
    const QString departed = timeText(txtDepartedSite);
    // The base times must be given; the site's may be left empty, but never half typed.
    auto siteTimeFine = [](const QString& t) {
        // kEmptyTime is a fully blank box; a partly typed time fails isTime and is refused.
        return t == kEmptyTime || DiveLogStore::isTime(t);
    };
    if (!DiveLogStore::isTime(departedBase) || !DiveLogStore::isTime(arrivedBase) ||
        !siteTimeFine(arrived) || !siteTimeFine(departed)) {
        workspace_.services().messages.warning(
            QStringLiteral("Please make sure you have entered correct times!"), {}, this);
        return;
    }
    // A box still showing what was read keeps the stored value as it is.
    auto edited = [](const QString& now, const QString& shown) -> std::optional<QString> {
        return now == shown ? std::nullopt : std::optional<QString>(now);
    };
    DiveLogStore::TripTimes times;
    times.departedBase = edited(departedBase, timesShown_.departedBase);
    times.arrivedBase = edited(arrivedBase, timesShown_.arrivedBase);
    times.arrived = edited(arrived, timesShown_.arrived);
    times.departed = edited(departed, timesShown_.departed);
    // A rating of 0, with no step on, sends nothing, so an unrated dive keeps whatever rating is
    // stored.
    if (const int c = ratingOf(imgCurrent); c > 0) {
        times.current = c;
    }
    if (const int v = ratingOf(imgVisibility); v > 0) {
        times.visibility = v;
    }
    const QString key = dateKey();
    const QString time = cmbTime->currentText();
    const qint64 type = PickLists::currentId(cmbTripType);
    std::optional<DiveLogStore::LogTrip> now;
    RowUpdate::Result saved;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The dive's details could not be saved; nothing was changed."),
                 [&] {
                     Db db = workspace_.database().open();
                     Transaction transaction(db);
                     DiveLogStore store(db);
                     // Compared with the trip as the window read it, when it shows that trip.
                     const std::optional<DiveLogStore::LogTrip> stored =
                         store.findTrip(key, time, type);
                     // The result stays Gone unless a stored trip is found; in that case nothing
                     // is written and now stays empty.
                     saved.kind = RowUpdate::Result::Kind::Gone;
                     if (stored) {
                         // The window's trip is the baseline when it is the same trip. Otherwise
                         // the trip just read is used, so a different trip under the same key is
                         // not compared with old values.
                         saved = store.saveTripTimes(
                             trip_ && trip_->id == stored->id ? *trip_ : *stored, n, times);
                     }
                     if (saved.kind != RowUpdate::Result::Kind::Gone) {
                         // Read again inside the transaction, so the window shows exactly what was
                         // committed.
                         now = store.findTrip(key, time, type);
                     }
                     transaction.commit();
                 })) {
        return;
    }
    if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere && now) {
        RowUpdate::Result shown = saved;
        for (int k = 0; k < shown.columns.size(); ++k) {
            // A rating as its images stand for it; a time as stored.
            if (shown.columns[k] >= 4 && Db::isNull(shown.storedNow[k])) {
                shown.storedNow[k] = QStringLiteral("none");
            }
        }
        workspace_.services().messages.warning(
            changedElsewhereMessage(QStringLiteral("This dive"), shown,
                                    DiveLogStore::tripTimeCaptions()),
            {}, this);
        // What was typed stays in the boxes; a second Save is compared with the trip as stored
        // now, and so is on purpose.
        trip_ = now;
        LogDiveID = now->id;
        return;
    }
    if (!now) {
        // The trip is gone: nothing was written, and there is nothing to log.
        LogDiveID = -1;
        trip_.reset();
        showNone();
        return;
    }
    trip_ = now;
    LogDiveID = now->id;
    // The boxes are filled again from storage, so timesShown_ matches the saved values for the
    // next save.
    showTripTimes(now);
    showDiveValues(*now, n);
}

// Saves the current list entry's log for the picked dive. Only values changed since fillEditRow
// are sent, checked against the row as read, and then the list row and the edit row are refreshed
// from the stored row.
void frmDiveLogging::saveDetails() {
    const int row = lstLogs->currentRow();
    const int n = selectedDiveNumber();
    if (row < 0 || n < 1) {
        return;
    }
    Messages& messages = workspace_.services().messages;
    const qint64 entryId = lstLogs->id(row);
    // What the edit row still shows as it was filled keeps the stored value.
    const bool sameEntry = editShown_.entryId == entryId && editShown_.hasDetails;
    DiveLogStore::DiveDetails details;
    details.dived = chkDived->isChecked();
    // With the tick off, only dived is sent, and the other boxes are neither checked nor sent.
    if (details.dived) {
        const QString in = timeText(txtTimeIn);
        const QString out = timeText(txtTimeOut);
        if (DiveLogStore::isTime(in) && DiveLogStore::isTime(out)) {
            // The times are compared as "hh:mm" text, which orders like the clock ("09:40" comes
            // before "10:05"); equal times are refused too.
            if (!(out > in)) {
                messages.ok(
                    QStringLiteral("Error, please make sure your Time Out is set AFTER your "
                                   "Time In!!"),
                    {}, this);
                return;
            }
            // Both times are sent when either one changed or when the baseline is not this entry.
            if (!(sameEntry && in == editShown_.timeIn && out == editShown_.timeOut)) {
                details.timeIn = in;
                details.timeOut = out;
            }
        } else if (in != kEmptyTime || out != kEmptyTime) {
            messages.warning(
                QStringLiteral("Error, please make sure you have entered valid times!"), {},
                this);
            return;
        }
        const QString depth = txtMaxDepth->text().trimmed();
        bool depthOk = true;
        // An empty depth counts as 0.
        const int depthValue = depth.isEmpty() ? 0 : depth.toInt(&depthOk);
        const std::optional<double> airIn = airValue(txtAirIn->text());
        const std::optional<double> airOut = airValue(txtAirOut->text());
        if (!depthOk || depthValue < 0 || !airIn || !airOut) {
            messages.warning(QStringLiteral("Please enter numbers for the depth and air values."),
                             {}, this);
            return;
        }
        // Compared as raw text, so a box left as it was filled sends nothing.
        if (!(sameEntry && txtMaxDepth->text() == editShown_.maxDepth)) {
            details.maxDepth = depthValue;
        }
        if (!(sameEntry && txtAirIn->text() == editShown_.airIn)) {
            details.airIn = *airIn;
        }
        if (!(sameEntry && txtAirOut->text() == editShown_.airOut)) {
            details.airOut = *airOut;
        }
    }
    // What the edit row was filled from: a value the user changed is saved only while another
    // desk has not changed it meanwhile.
    std::optional<DiveLogStore::LogRow> read;
    // The row as read is passed only when the edit row was filled from this entry; otherwise the
    // store gets no baseline.
    if (editShown_.entryId == entryId) {
        for (const DiveLogStore::LogRow& r : rows_) {
            if (r.entryId == entryId) {
                read = r;
            }
        }
    }
    DiveLogStore::DetailsSaved saved = DiveLogStore::DetailsSaved::Refused;
    RowUpdate::Result elsewhere;
    std::optional<DiveLogStore::LogRow> now;
    if (!attempt(messages, this,
                 QStringLiteral("The dive's log could not be saved; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     Transaction transaction(db);
                     DiveLogStore store(db);
                     saved = store.saveDetails(entryId, n, details, read ? &*read : nullptr,
                                               &elsewhere);
                     if (saved == DiveLogStore::DetailsSaved::Saved ||
                         saved == DiveLogStore::DetailsSaved::ChangedElsewhere) {
                         // The stored row is read again after a save and after a conflict, so the
                         // list shows what is now in the file.
                         now = store.logRow(entryId, n);
                     }
                     transaction.commit();
                 })) {
        return;
    }
    if (saved == DiveLogStore::DetailsSaved::EntryGone) {
        messages.warning(QStringLiteral("This participant is no longer on the roster."), {}, this);
        popLogs();
        return;
    }
    // For any other outcome the window is left as it is.
    if (!now) {
        return;
    }
    if (saved == DiveLogStore::DetailsSaved::ChangedElsewhere) {
        messages.warning(changedElsewhereMessage(QStringLiteral("This participant's dive"),
                                                 elsewhere,
                                                 {QStringLiteral("Performed Dive"),
                                                  QStringLiteral("Time In"),
                                                  QStringLiteral("Time Out"),
                                                  QStringLiteral("Max Depth"),
                                                  QStringLiteral("Air In"),
                                                  QStringLiteral("Air Out")}),
                         {}, this);
        // The list shows what is stored now and the edit row is taken as filled from it, so
        // that a second Save is made on purpose; what the user typed stays in its boxes, and
        // the boxes the user left alone show what is stored now.
        const QList<QLineEdit*> boxes = {txtTimeIn, txtTimeOut, txtMaxDepth, txtAirIn, txtAirOut};
        const QStringList shown = {editShown_.timeIn, editShown_.timeOut, editShown_.maxDepth,
                                   editShown_.airIn, editShown_.airOut};
        QStringList typed;
        QList<bool> changed;
        for (int b = 0; b < boxes.size(); ++b) {
            // The time boxes are compared in their displayed form, as in editShown_, while typed
            // keeps the raw text to put back.
            const QString text = b < 2 ? timeText(boxes[b]) : boxes[b]->text();
            changed << (text != shown[b]);
            typed << boxes[b]->text();
        }
        const bool ticked = chkDived->isChecked();
        // Without a baseline row the tick does not count as a change, and it follows the stored
        // value.
        const bool tickChanged = read && ticked != read->dived;
        // This refills the edit row and editShown_ from the stored row, after which the user's
        // edits are put back into their boxes.
        showSavedRow(*now);
        for (int b = 0; b < boxes.size(); ++b) {
            if (changed[b]) {
                boxes[b]->setText(typed[b]);
            }
        }
        if (tickChanged) {
            chkDived->setChecked(ticked);
        }
        return;
    }
    showSavedRow(*now);
}

void frmDiveLogging::showSavedRow(const DiveLogStore::LogRow& stored) {
    // Only the saved entry's row changes.
    for (DiveLogStore::LogRow& kept : rows_) {
        if (kept.entryId == stored.entryId) {
            // rows_ is updated even when the entry is no longer in the list.
            kept = stored;
        }
    }
    const int at = lstLogs->findId(stored.entryId);
    if (at >= 0) {
        lstLogs->setRow(at, rowOf(stored));
        lstLogs->setCellBold(at, kName, true);
    }
    fillEditRow();
}

// ---- Opening other windows -------------------------------------------------------------------

void frmDiveLogging::openRecord(int row) {
    // Separators and unlinked rows have no record to open.
    if (row < 0 || lstLogs->isSeparator(row) || lstLogs->icon(row).isNull()) {
        return;
    }
    DiveLinks::openParticipantRecord(workspace_, this, lstLogs->id(row));
}

void frmDiveLogging::openSite() {
    const int at = cmbDive->currentIndex();
    if (at < 0) {
        return;
    }
    const QVariant site = cmbDive->itemData(at, kSiteRole);
    // An item without site data, or with -1, has no site to show.
    if (!site.isValid() || site.toLongLong() < 0) {
        return;
    }
    BusyCursor busy;
    // Nothing happens when no sites window is handed over.
    if (auto* sites = workspace_.handOff<SiteHandOff>(kSites)) {
        sites->showSite(site.toLongLong());
    }
}
