/*
 * The dive-site window: three cascading lists pick a site, and three tabs show its description,
 * its pictures and its logged dives. `loadSite` reads a site, its pictures and its dives in one
 * database attempt. The window takes them only when the read worked, and sets `siteId_`, `loaded_`
 * and `shownAtLoad_` together. `save` writes through SiteStore::save against `loaded_`. Fields the
 * user left as they looked at load get their stored value back, so display conversions never reach
 * the database. Adding and deleting go through two dialogs, each kept one at a time and deleted on
 * close. When either ends with accept, the window refills from the start.
 */
#include "sites/frmDiveSites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "sites/ClickLabel.h"
#include "sites/SiteImages.h"
#include "sites/frmAddSite.h"
#include "sites/frmDeleteSite.h"
#include "store/Db.h"
#include "store/Settings.h"
#include "store/TextMatch.h"
#include "widgets/ReportList.h"
#include "widgets/SavedElsewhere.h"

namespace {

// Object names of the roster and dive-logging windows, used both to check that they can be made
// and to hand dives to them.
const QString kRoster = QStringLiteral("frmTripList");
const QString kDiveLogging = QStringLiteral("frmDiveLogging");
// Pixel size of one rating picture; each picture label is four pixels larger.
constexpr int kRatingSize = 20;

// The log list's columns.
enum LogColumn { kDateStamp, kDate, kTime, kTripTypeName, kDiveNumber, kParticipants, kTripType };

// Renders the SVG resource for the given state onto a transparent square of kRatingSize pixels.
QPixmap ratingPicture(const char* state) {
    QPixmap pixmap(kRatingSize, kRatingSize);
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/sites/rating-") + QLatin1String(state) +
                     QStringLiteral(".svg"));
    QPainter painter(&pixmap);
    svg.render(&painter);
    return pixmap;
}

// A rating picture counts as on only when its "tag" property is the text "on", which `setOn` keeps
// in step with the picture.
bool isOn(const ClickLabel* image) {
    return image->property("tag").toString() == QLatin1String("on");
}

// A number box as the user left it: its leading number, 0 when it starts with none. Whole
// boxes stop at the first character that is not a digit, so "12." reads 12.
QVariant numberOf(const QString& text, bool whole) {
    // Scans the trimmed text for its leading number. Only ASCII digits count, and a fraction box
    // takes at most one point. For example, "12.5.3" gives 12.5 and "abc" gives 0.
    const QString t = text.trimmed();
    qsizetype end = 0;
    bool point = false;
    while (end < t.size()) {
        const QChar c = t[end];
        if (c.isDigit() && c.unicode() < 128) {
            ++end;
        } else if (c == QLatin1Char('.') && !whole && !point) {
            point = true;
            ++end;
        } else {
            break;
        }
    }
    // An empty prefix converts to 0. A whole value comes back as qlonglong and a fraction as
    // double, so "12.0" and "12" give the same variant.
    const double value = t.left(end).toDouble();
    if (value == static_cast<double>(static_cast<qlonglong>(value))) {
        return QVariant::fromValue(static_cast<qlonglong>(value));
    }
    return value;
}

// A stored number as its box shows it; an empty one shows 0.
QString numberText(const QVariant& value) {
    // A Null value gives an empty text, so a Null depth shows as 0.
    const QString text = value.toString();
    return text.isEmpty() ? QStringLiteral("0") : text;
}

// Two Nulls are equal, a Null never equals a non-Null, and two non-Null values compare as QVariant
// does.
bool sameValue(const QVariant& a, const QVariant& b) {
    return a.isNull() == b.isNull() && (a.isNull() || a == b);
}

// The fields of `edited` that still show what the site showed when it was read take the stored
// value back, so that saving an unchanged field never rewrites it (a Null depth shown as 0, a
// rating outside 1 to 5, line breaks).
Site keepUnchanged(Site edited, const Site& shownAtLoad, const Site& stored) {
    // Worked case: a stored Null max depth shows as "0" and reads back as 0. If the box still
    // reads 0, `edited` equals `shownAtLoad` and takes back the stored Null.
    const auto keepText = [&](QString Site::*field) {
        if (edited.*field == shownAtLoad.*field) {
            edited.*field = stored.*field;
        }
    };
    const auto keepValue = [&](QVariant Site::*field) {
        if (sameValue(edited.*field, shownAtLoad.*field)) {
            edited.*field = stored.*field;
        }
    };
    // Name, location, country and the map fields are not compared; `fromFields` takes them
    // unchanged from the loaded site.
    keepText(&Site::gps);
    keepText(&Site::comments);
    keepValue(&Site::max_depth);
    keepValue(&Site::ave_depth);
    keepValue(&Site::ave_vis);
    keepValue(&Site::difficulty);
    keepValue(&Site::current);
    return edited;
}

// The entry of a list whose text is `text`, compared as names are (case ignored in every script).
int indexOfText(const QComboBox* combo, const QString& text) {
    // Both sides go through the same case key, so "spain" finds the stored "Spain". The first
    // match wins.
    const QString key = TextMatch::caseKey(text);
    for (int i = 0; i < combo->count(); ++i) {
        if (TextMatch::caseKey(combo->itemText(i)) == key) {
            return i;
        }
    }
    return -1;
}

// Matches a site by the id kept as item data; -1 when the list does not hold it.
int indexOfId(const QComboBox* combo, qint64 id) {
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toLongLong() == id) {
            return i;
        }
    }
    return -1;
}

// Three characters and right-aligned, the depth and visibility boxes; the limit holds for pasted
// text too.
QLineEdit* numberBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(3);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(44);
    return box;
}

// Sets the program-wide flag for a scope and gives it back as it was, however the scope is left.
class SuppressClicks {
public:
    // The previous value is restored rather than cleared, so a nested scope leaves the flag set
    // for the scope around it.
    explicit SuppressClicks(ProgramState& state)
        : state_(state), before_(state.SuppressListClicks) {
        state_.SuppressListClicks = true;
    }
    ~SuppressClicks() { state_.SuppressListClicks = before_; }
    SuppressClicks(const SuppressClicks&) = delete;
    SuppressClicks& operator=(const SuppressClicks&) = delete;

private:
    ProgramState& state_;
    bool before_;
};

}  // namespace

// Both rating pictures are rendered once here and shared by all ten rating labels.
frmDiveSites::frmDiveSites(Workspace& workspace)
    : workspace_(workspace), onPicture_(ratingPicture("on")), offPicture_(ratingPicture("off")) {
    setObjectName(QStringLiteral("frmDiveSites"));
    setWindowTitle(QStringLiteral(" Dive Sites"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav10.svg")));

    // Each pick list is at least 14 characters wide and does not grow with long names, since the
    // window has a fixed size.
    const auto list = [this](const char* name) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QLatin1String(name));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(14);
        return combo;
    };
    const auto button = [](QWidget* parent, const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmbCountry = list("cmbCountry");
    cmbLocation = list("cmbLocation");
    cmbSite = list("cmbSite");
    cmdAdd = button(this, "Add New Site", "cmdAdd");
    cmdDelete = button(this, "Delete Site", "cmdDelete");
    cmdClose = button(this, "Close", "cmdClose");

    // The Details tab is built before the Images tab and Logs after it, so the tabs read Details,
    // Images, Logs.
    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    buildDetails();
    tabImages = new SiteImages(workspace_, TabStrip1);
    TabStrip1->addTab(tabImages, QStringLiteral("Images"));
    buildLogs();
    // Each tab keeps its caption as its tab data.
    for (int i = 0; i < TabStrip1->count(); ++i) {
        TabStrip1->tabBar()->setTabData(i, TabStrip1->tabText(i));
    }

    auto* pick = new QGridLayout;
    pick->addWidget(new QLabel(QStringLiteral("Country:"), this), 0, 0);
    pick->addWidget(cmbCountry, 1, 0);
    pick->addWidget(new QLabel(QStringLiteral("Area:"), this), 0, 1);
    pick->addWidget(cmbLocation, 1, 1);
    pick->addWidget(new QLabel(QStringLiteral("Site:"), this), 0, 2);
    pick->addWidget(cmbSite, 1, 2);
    pick->setColumnStretch(0, 1);
    pick->setColumnStretch(1, 1);
    pick->setColumnStretch(2, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdAdd);
    bottom->addWidget(cmdDelete);
    bottom->addStretch();
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pick);
    layout->addWidget(TabStrip1, 1);
    layout->addLayout(bottom);
    // The window is fixed at 620 by 540 pixels, whatever the lists hold.
    setFixedSize(QSize(620, 540));

    // Opening a logged dive in the roster or the dive log comes with those windows.
    cmdShowRoster->setEnabled(workspace_.hasFactory(kRoster));
    // The two log buttons exist only after `buildLogs`, which is why this comes after the tabs are
    // built.
    cmdShowLog->setEnabled(workspace_.hasFactory(kDiveLogging));
    // The window opens read-only; the Enable Edit box turns editing on.
    setEditing(false);
    updateButtons();

    // Only user picks reach these handlers. The program sets the indexes itself and calls the
    // handlers directly when it needs to.
    connect(cmbCountry, &QComboBox::activated, this, &frmDiveSites::countryPicked);
    connect(cmbLocation, &QComboBox::activated, this, &frmDiveSites::areaPicked);
    // Picking a site loads it by the id kept as the entry's data.
    connect(cmbSite, &QComboBox::activated, this,
            [this](int index) { loadSite(cmbSite->itemData(index).toLongLong()); });
    // Opened from the button, not as the first site, so cancelling the dialog leaves this window
    // open.
    connect(cmdAdd, &QPushButton::clicked, this, [this] { addSite(false); });
    connect(cmdDelete, &QPushButton::clicked, this, &frmDiveSites::deleteSite);
    // Closed through the workspace rather than by `close()`.
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
}

// Builds the Details tab: the site's name, the edit switch, the measured boxes, two five-picture
// ratings, comments and the save button.
void frmDiveSites::buildDetails() {
    tabDetails = new QWidget(TabStrip1);
    tabDetails->setObjectName(QStringLiteral("tabDetails"));
    lblSite = new QLabel(tabDetails);
    lblSite->setObjectName(QStringLiteral("lblSite"));
    QFont big = lblSite->font();
    big.setBold(true);
    // The site name is shown bold at 1.6 times the normal point size.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    lblSite->setFont(big);
    chkEdit = new QCheckBox(QStringLiteral("Enable Edit: "), tabDetails);
    chkEdit->setObjectName(QStringLiteral("chkEdit"));
    // Right-to-left puts the box after its caption.
    chkEdit->setLayoutDirection(Qt::RightToLeft);
    txtGPS = new QLineEdit(tabDetails);
    txtGPS->setObjectName(QStringLiteral("txtGPS"));
    txtGPS->setMaxLength(50);
    txtMaxDepth = numberBox(tabDetails, "txtMaxDepth");
    txtAveDepth = numberBox(tabDetails, "txtAveDepth");
    txtAveVis = numberBox(tabDetails, "txtAveVis");
    lblMeasurement1 = new QLabel(tabDetails);
    lblMeasurement1->setObjectName(QStringLiteral("lblMeasurement1"));
    lblMeasurement2 = new QLabel(tabDetails);
    lblMeasurement2->setObjectName(QStringLiteral("lblMeasurement2"));
    lblMeasurement3 = new QLabel(tabDetails);
    lblMeasurement3->setObjectName(QStringLiteral("lblMeasurement3"));
    txtComments = new QPlainTextEdit(tabDetails);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setTabChangesFocus(true);
    cmdSave = new QPushButton(QStringLiteral("Save Changes"), tabDetails);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));

    // Fills the given array with five clickable pictures. Clicking picture i sets the rating to i
    // + 1, for ratings 1 to 5.
    const auto ratingRow = [this](std::array<ClickLabel*, 5>& images, const char* name,
                                  const char* low, const char* high) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QLatin1String(low), tabDetails));
        for (int i = 0; i < 5; ++i) {
            images[static_cast<size_t>(i)] = new ClickLabel(tabDetails);
            ClickLabel* image = images[static_cast<size_t>(i)];
            image->setObjectName(QLatin1String(name) + QString::number(i));
            image->setFixedSize(kRatingSize + 4, kRatingSize + 4);
            image->setAlignment(Qt::AlignCenter);
            setOn(image, false);
            // The array is captured by reference. It is a member of the window, so it lives as
            // long as the connection.
            connect(image, &ClickLabel::clicked, this, [this, &images, i] { rate(images, i + 1); });
            row->addWidget(image);
        }
        row->addWidget(new QLabel(QLatin1String(high), tabDetails));
        row->addStretch();
        return row;
    };

    // Puts a number box beside its unit label, whose text `setUnits` sets.
    const auto measured = [](QLineEdit* box, QLabel* unit) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(unit);
        row->addStretch();
        return row;
    };

    auto* head = new QHBoxLayout;
    head->addWidget(lblSite, 1);
    head->addWidget(chkEdit, 0, Qt::AlignTop);
    auto* grid = new QGridLayout;
    int r = 0;
    grid->addWidget(new QLabel(QStringLiteral("GPS Location:"), tabDetails), r, 0);
    grid->addWidget(txtGPS, r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Maximum Depth:"), tabDetails), r, 0);
    grid->addLayout(measured(txtMaxDepth, lblMeasurement1), r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Average Depth:"), tabDetails), r, 0);
    grid->addLayout(measured(txtAveDepth, lblMeasurement2), r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Average Visibility:"), tabDetails), r, 0);
    grid->addLayout(measured(txtAveVis, lblMeasurement3), r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Difficulty:"), tabDetails), r, 0);
    grid->addLayout(ratingRow(imgDifficulty, "imgDifficulty", "Easy", "Difficult"), r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Current:"), tabDetails), r, 0);
    grid->addLayout(ratingRow(imgCurrent, "imgCurrent", "None", "Strong"), r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Comments:"), tabDetails), r, 0, Qt::AlignTop);
    grid->addWidget(txtComments, r++, 1);
    // The comments row takes all spare height.
    grid->setRowStretch(r - 1, 1);
    grid->setColumnStretch(1, 1);
    auto* save = new QHBoxLayout;
    save->addStretch();
    save->addWidget(cmdSave);
    auto* layout = new QVBoxLayout(tabDetails);
    layout->addLayout(head);
    layout->addLayout(grid, 1);
    layout->addLayout(save);
    TabStrip1->addTab(tabDetails, QStringLiteral("Details"));

    connect(chkEdit, &QCheckBox::toggled, this, &frmDiveSites::setEditing);
    // These two hold a whole number at all times: a point typed is dropped at once.
    for (QLineEdit* box : {txtAveDepth, txtAveVis}) {
        // `textEdited` fires only for the user's own edits, so the `setText` here does not call
        // the handler again. For example, typing "12." leaves "12".
        connect(box, &QLineEdit::textEdited, this, [box](const QString& text) {
            const QString number = numberOf(text, true).toString();
            if (number != text) {
                box->setText(number);
            }
        });
    }
    // The maximum depth may hold a fraction, so it is tidied only once editing ends, and only if
    // the user changed it. For example, "12.5.3" becomes "12.5".
    connect(txtMaxDepth, &QLineEdit::editingFinished, this, [this] {
        if (txtMaxDepth->isModified()) {
            txtMaxDepth->setText(numberOf(txtMaxDepth->text(), false).toString());
        }
    });
    connect(cmdSave, &QPushButton::clicked, this, &frmDiveSites::save);
}

// Builds the Logs tab: a count line, the list of logged dives and the two buttons that hand the
// selected dive on.
void frmDiveSites::buildLogs() {
    tabLogs = new QWidget(TabStrip1);
    tabLogs->setObjectName(QStringLiteral("tabLogs"));
    lblDivesLogged = new QLabel(tabLogs);
    lblDivesLogged->setObjectName(QStringLiteral("lblDivesLogged"));
    lstLogs = new ReportList(tabLogs);
    lstLogs->setObjectName(QStringLiteral("lstLogs"));
    // The date key and the trip type's id are kept with each row, not shown.
    lstLogs->setColumns(
        {QStringLiteral("datestamp"), QStringLiteral("Date"), QStringLiteral("Time"),
         QStringLiteral("Trip Type"), QStringLiteral("Dive Number"), QStringLiteral("Participants"),
         QStringLiteral("TripType")},
        {0, 90, 60, 140, 90, 90, 0});
    // The date column shows the date and sorts by it, filled through `dateUtf8` in `loadSite`.
    lstLogs->setColumnKind(kDate, ReportList::Kind::Date);
    lstLogs->setColumnKind(kDiveNumber, ReportList::Kind::Number);
    lstLogs->setColumnKind(kParticipants, ReportList::Kind::Number);
    // These two buttons stay enabled whatever the selection; the handlers do nothing when no row
    // is selected.
    cmdShowRoster = new QPushButton(QStringLiteral("Show Roster For Selected Dive"), tabLogs);
    cmdShowRoster->setObjectName(QStringLiteral("cmdShowRoster"));
    cmdShowLog = new QPushButton(QStringLiteral("Show Log For Selected Dive"), tabLogs);
    cmdShowLog->setObjectName(QStringLiteral("cmdShowLog"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdShowRoster);
    buttons->addWidget(cmdShowLog);
    auto* layout = new QVBoxLayout(tabLogs);
    layout->addWidget(lblDivesLogged);
    layout->addWidget(lstLogs, 1);
    layout->addLayout(buttons);
    TabStrip1->addTab(tabLogs, QStringLiteral("Logs"));

    connect(cmdShowRoster, &QPushButton::clicked, this, &frmDiveSites::showRoster);
    connect(cmdShowLog, &QPushButton::clicked, this, &frmDiveSites::showLog);
}

// ---- Opening and picking ---------------------------------------------------------------------

void frmDiveSites::open() {
    // A dialog that has ended but is not deleted yet does not count.
    if (addDialog_ && addDialog_->isVisible()) {
        // The opening already waits for the first site.
        addDialog_->raise();
        // Only the add dialog is brought forward; the site window itself stays as it is.
        addDialog_->activateWindow();
        return;
    }
    // `siteId_` is set only by a successful `loadSite`, so this means a site is already shown.
    if (siteId_ >= 0) {
        // Open already (perhaps minimised): brought to the front as it is.
        workspace_.activate(this);
        return;
    }
    // The site count decides whether there is anything to show.
    qint64 count = 0;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The dive sites could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     count = SiteStore(db).count();
                 })) {
        // The window was loaded hidden. When the count cannot be read and it was never shown, it
        // is closed rather than left hidden.
        if (!isVisible()) {
            workspace_.closeWindow(this);
        }
        return;
    }
    // An empty catalogue sets SitesOpenFailed and asks for a first site. If that dialog is
    // cancelled, this window closes.
    if (count < 1) {
        workspace_.state().SitesOpenFailed = true;
        addSite(true);
        return;
    }
    {
        // The cursor is reset when this scope ends, before the window is brought forward.
        BusyCursor busy;
        fillFromStart();
    }
    workspace_.activate(this);
}

// Shows a given site: the three lists are set to its country, area and site, then it is loaded
// once.
void frmDiveSites::showSite(qint64 siteId) {
    // A dialog that has ended but is not deleted yet does not count.
    if (addDialog_ && addDialog_->isVisible()) {
        addDialog_->raise();
        addDialog_->activateWindow();
        return;
    }
    std::optional<Site> site;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The dive site could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     site = SiteStore(db).find(siteId);
                 })) {
        return;
    }
    if (!site) {
        // Gone meanwhile: the window opens as it would from the menu.
        open();
        return;
    }
    {
        BusyCursor busy;
        // The units may have changed since the window last filled.
        setUnits();
        {
            // The lists are set by the program: none of them shows a site on the way.
            SuppressClicks suppress(workspace_.state());
            // Inside this scope, `countryPicked` and `areaPicked` only refill the lists. They do
            // not select and load the first site, so only the wanted site is read.
            cmbCountry->clear();
            cmbCountry->addItems(readCountries());
            // Matched by name, ignoring case. If the country is not listed, the index is -1 and
            // the area and site lists come out empty.
            cmbCountry->setCurrentIndex(indexOfText(cmbCountry, site->country));
            countryPicked();
            cmbLocation->setCurrentIndex(indexOfText(cmbLocation, site->location));
            areaPicked();
            // If the site is not in its area's list, no site entry is chosen, but `loadSite` still
            // shows it.
            cmbSite->setCurrentIndex(indexOfId(cmbSite, siteId));
        }
        // Called after the suppress scope ends, so the flag is already back to its old value.
        loadSite(siteId);
    }
    workspace_.activate(this);
}

// Refills all three lists and shows the first site of the first area of the first country. This is
// also the refresh after an add or a delete.
void frmDiveSites::fillFromStart() {
    setUnits();
    cmbCountry->clear();
    cmbCountry->addItems(readCountries());
    // With no countries, nothing is chosen and the areas and sites come out empty.
    cmbCountry->setCurrentIndex(cmbCountry->count() > 0 ? 0 : -1);
    fillAreas();
    fillSites();
    // With no sites listed, the window keeps whatever it showed before.
    selectFirstSite();
}

// Gives an empty list when the read fails.
QStringList frmDiveSites::readCountries() {
    QStringList countries;
    attempt(workspace_.services().messages, this,
            QStringLiteral("The countries of the dive sites could not be read from the database."),
            [&] {
                Db db = workspace_.database().open();
                countries = SiteStore(db).countries();
            });
    return countries;
}

// Reads the chosen country's areas and chooses the first one; with no country chosen, no query
// runs.
void frmDiveSites::fillAreas() {
    QStringList areas;
    if (cmbCountry->currentIndex() >= 0) {
        attempt(workspace_.services().messages, this,
                QStringLiteral("The areas of the country could not be read from the database."),
                [&] {
                    Db db = workspace_.database().open();
                    areas = SiteStore(db).areas(cmbCountry->currentText());
                });
    }
    cmbLocation->clear();
    cmbLocation->addItems(areas);
    cmbLocation->setCurrentIndex(areas.isEmpty() ? -1 : 0);
}

// Reads the sites of the chosen country and area, each with its id as item data, and leaves none
// chosen.
void frmDiveSites::fillSites() {
    std::vector<Choice> sites;
    if (cmbLocation->currentIndex() >= 0) {
        attempt(workspace_.services().messages, this,
                QStringLiteral("The sites of the area could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    sites =
                        SiteStore(db).sites(cmbCountry->currentText(), cmbLocation->currentText());
                });
    }
    cmbSite->clear();
    for (const Choice& c : sites) {
        cmbSite->addItem(c.text, QVariant::fromValue(static_cast<qlonglong>(c.value)));
    }
    // No site is chosen until `selectFirstSite` or a matching index sets one.
    cmbSite->setCurrentIndex(-1);
}

// Refills the areas and sites for the country now chosen. The first site is loaded only when the
// program-wide flag is not set.
void frmDiveSites::countryPicked() {
    fillAreas();
    fillSites();
    // `showSite` sets the flag so that it can choose the site itself.
    if (!workspace_.state().SuppressListClicks) {
        selectFirstSite();
    }
}

void frmDiveSites::areaPicked() {
    fillSites();
    if (!workspace_.state().SuppressListClicks) {
        selectFirstSite();
    }
}

// Chooses and loads the first listed site, if there is one.
void frmDiveSites::selectFirstSite() {
    if (cmbSite->count() == 0) {
        return;
    }
    cmbSite->setCurrentIndex(0);
    loadSite(cmbSite->itemData(0).toLongLong());
}

// Each unit text has a leading space to set it off from its box.
void frmDiveSites::setUnits() {
    const QString unit =
        workspace_.settings().isImperial() ? QStringLiteral(" ft") : QStringLiteral(" m");
    for (QLabel* l : {lblMeasurement1, lblMeasurement2, lblMeasurement3}) {
        l->setText(unit);
    }
}

// Reads everything the window shows for one site within a single attempt and one connection.
// Nothing on screen changes until all of it has been read.
void frmDiveSites::loadSite(qint64 siteId) {
    BusyCursor busy;
    std::optional<Site> site;
    SitePictures pictures;
    // The rows are built apart from the list and handed over only after the read succeeds.
    ReportList::Rows logs = lstLogs->newRows();
    const bool read =
        attempt(workspace_.services().messages, this,
                QStringLiteral("The dive site could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    SiteStore sites(db);
                    site = sites.find(siteId);
                    if (!site) {
                        return;
                    }
                    pictures = SitePictures::read(sites, *site);
                    // Called once for each logged dive, while its row is handed over. Its texts
                    // must be copied before the callback returns.
                    sites.dives(siteId, [&logs](const SiteDiveView& d) {
                        // The row's key joins the trip id and the dive number, so two dives of one
                        // trip stay apart. For example, trip 42, dive 2 gives "42ID2".
                        logs.add(d.tripId(), QString::number(d.tripId()) + QStringLiteral("ID") +
                                                 QString::number(d.diveNumber()));
                        // The raw date key goes to the hidden datestamp column that the hand-offs
                        // use, and the same date to the shown Date column.
                        logs.utf8(d.date());
                        logs.dateUtf8(d.date());
                        logs.utf8(d.time());
                        logs.utf8(d.tripTypeName());
                        logs.text(QString::number(d.diveNumber()));
                        logs.text(QString::number(d.participants()));
                        logs.text(QString::number(d.tripType()));
                    });
                });
    if (!read || !site) {
        // Unreadable, or deleted meanwhile: the window keeps what it showed.
        return;
    }
    // All state is set together, and only for a site that was read.
    siteId_ = siteId;
    loaded_ = site;
    setWindowTitle(QStringLiteral("Dive Sites - ") + site->name);
    lblSite->setText(site->name);
    showDescription(*site);
    // Taken after the boxes are filled, so it holds the values exactly as the boxes give them
    // back: a Null depth reads as 0 here. `keepUnchanged` compares against this.
    shownAtLoad_ = fromFields();
    tabImages->showSite(siteId, pictures);
    // Fallback::FirstRecord is passed to the list together with the new rows.
    lstLogs->setRows(std::move(logs), ReportList::Fallback::FirstRecord);
    // Counts the rows the list holds after `setRows`.
    lblDivesLogged->setText(QString::number(lstLogs->rowCount()) +
                            QStringLiteral(" dives logged for this dive site:"));
    updateButtons();
}

// Save and Delete need a loaded site. A failed load keeps them as they were.
void frmDiveSites::updateButtons() {
    cmdSave->setEnabled(siteId_ >= 0);
    cmdDelete->setEnabled(siteId_ >= 0);
}

// ---- Description -----------------------------------------------------------------------------

void frmDiveSites::showDescription(const Site& site) {
    // Fills the description boxes and the ratings from a stored site, turning Null numbers into
    // "0".
    txtGPS->setText(site.gps);
    txtMaxDepth->setText(numberText(site.max_depth));
    txtAveDepth->setText(numberText(site.ave_depth));
    txtAveVis->setText(numberText(site.ave_vis));
    txtComments->setPlainText(site.comments);
    showRating(imgDifficulty, site.difficulty);
    showRating(imgCurrent, site.current);
}

// Sets the picture and the "tag" word that `isOn` reads, so the two always agree.
void frmDiveSites::setOn(ClickLabel* image, bool on) {
    // The picture's word is kept with it, as the rating is read back from the pictures.
    image->setProperty("tag", on ? QStringLiteral("on") : QStringLiteral("off"));
    image->setPixmap(on ? onPicture_ : offPicture_);
}

// Turns on the first `rating` pictures. Null counts as 0, so all are off. For example, 3 lights
// pictures 1 to 3, and a stored 7 lights all five.
void frmDiveSites::showRating(const std::array<ClickLabel*, 5>& images, const QVariant& value) {
    const qlonglong rating = value.isNull() ? 0 : value.toLongLong();
    for (int j = 1; j <= 5; ++j) {
        setOn(images[static_cast<size_t>(j - 1)], j <= rating);
    }
}

// Does nothing unless editing is on, so the ratings cannot be changed in a read-only window.
void frmDiveSites::rate(const std::array<ClickLabel*, 5>& images, int k) {
    if (!chkEdit->isChecked()) {
        return;
    }
    for (int j = 1; j <= 5; ++j) {
        setOn(images[static_cast<size_t>(j - 1)], j <= k);
    }
}

// The rating is the highest picture that is on. When none is on, the stored value comes back, so a
// Null or 0 rating stays as stored.
QVariant frmDiveSites::ratingOf(const std::array<ClickLabel*, 5>& images, const QVariant& stored) {
    for (int k = 5; k >= 1; --k) {
        if (isOn(images[static_cast<size_t>(k - 1)])) {
            return QVariant::fromValue(static_cast<qlonglong>(k));
        }
    }
    return stored;
}

// Builds the site as the boxes now show it, on top of the loaded site so that its id, name, area
// and country are kept.
Site frmDiveSites::fromFields() const {
    // With no site loaded, the base is a default Site whose id is -1.
    Site s = loaded_.value_or(Site{});
    s.gps = txtGPS->text();
    s.max_depth = numberOf(txtMaxDepth->text(), false);
    s.ave_depth = numberOf(txtAveDepth->text(), true);
    s.ave_vis = numberOf(txtAveVis->text(), true);
    // Lines end in CR LF, as everywhere in the school's data.
    s.comments = txtComments->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    const Site stored = loaded_.value_or(Site{});
    s.difficulty = ratingOf(imgDifficulty, stored.difficulty);
    s.current = ratingOf(imgCurrent, stored.current);
    return s;
}

// Switches the boxes between read-only and editable; the ratings are guarded in `rate` instead.
void frmDiveSites::setEditing(bool editing) {
    for (QLineEdit* box : {txtGPS, txtMaxDepth, txtAveDepth, txtAveVis}) {
        box->setReadOnly(!editing);
    }
    txtComments->setReadOnly(!editing);
}

// Writes the fields the user changed and warns when another desk changed them first or the site is
// gone.
void frmDiveSites::save() {
    if (siteId_ < 0 || !loaded_) {
        return;
    }
    // Fields that still show their load-time value take the stored value back, so only real edits
    // count as changes.
    const Site toWrite = keepUnchanged(fromFields(), shownAtLoad_, *loaded_);
    RowUpdate::Result saved;
    std::optional<Site> now;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The dive site could not be saved; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     // Compared against `loaded_`, the site as it was read, so a field another
                     // desk changed since then is not overwritten.
                     saved = SiteStore(db).save(*loaded_, toWrite);
                     if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
                         // Read on the same connection, right after the save reported the change.
                         now = SiteStore(db).find(toWrite.id);
                     }
                 })) {
        return;
    }
    if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
        workspace_.services().messages.warning(
            changedElsewhereMessage(QStringLiteral("This dive site"), saved,
                                    SiteStore::fieldCaptions()),
            {}, this);
        // A second Save is on purpose: it is compared with the site as stored now.
        if (now) {
            loaded_ = now;
        }
        return;
    }
    if (saved.kind == RowUpdate::Result::Kind::Gone) {
        workspace_.services().messages.warning(
            QStringLiteral("The dive site is no longer in the database; nothing was saved."), {},
            this);
        return;
    }
    // After a save, the written site is the new baseline. The boxes as they now read become the
    // new load-time view.
    loaded_ = toWrite;
    shownAtLoad_ = fromFields();
}

// ---- Logs ------------------------------------------------------------------------------------

void frmDiveSites::showRoster() {
    // With no row selected, nothing is handed on.
    const int row = lstLogs->currentRow();
    if (row < 0) {
        return;
    }
    BusyCursor busy;
    // The hidden datestamp and trip-type cells, with the time, are handed to the roster window, if
    // the workspace gives one.
    if (auto* roster = workspace_.handOff<RosterHandOff>(kRoster)) {
        roster->showTrip(lstLogs->text(row, kDateStamp), lstLogs->text(row, kTime),
                         lstLogs->text(row, kTripType).toLongLong());
    }
}

// Hands the selected dive to the dive-logging window: the same key as for the roster, plus the
// dive's number.
void frmDiveSites::showLog() {
    const int row = lstLogs->currentRow();
    if (row < 0) {
        return;
    }
    BusyCursor busy;
    if (auto* log = workspace_.handOff<DiveLogHandOff>(kDiveLogging)) {
        log->showDive(lstLogs->text(row, kDateStamp), lstLogs->text(row, kTime),
                      lstLogs->text(row, kTripType).toLongLong(),
                      lstLogs->text(row, kDiveNumber).toInt());
    }
}

// ---- Adding and deleting sites ---------------------------------------------------------------

void frmDiveSites::addSite(bool opening) {
    // A dialog that has ended but is not deleted yet does not count.
    if (addDialog_ && addDialog_->isVisible()) {
        addDialog_->raise();
        addDialog_->activateWindow();
        return;
    }
    // `opening` is true only when the catalogue is empty and the window waits for its first site.
    addDialog_ = new frmAddSite(workspace_, this);
    // The dialog deletes itself when it closes, so a new one is made each time.
    addDialog_->setAttribute(Qt::WA_DeleteOnClose);
    // After the add, the window refills from the start and shows the first site, which need not be
    // the one just added.
    connect(addDialog_, &QDialog::accepted, this, [this] {
        workspace_.state().SitesOpenFailed = false;
        {
            BusyCursor busy;
            // Also needed for the first site: without it the window has nothing loaded and would
            // show empty.
            fillFromStart();
        }
        workspace_.activate(this);
    });
    if (opening) {
        // Without a first site there is nothing to show: the window does not open.
        connect(addDialog_, &QDialog::rejected, this, [this] { workspace_.closeWindow(this); });
    }
    addDialog_->show();
}

// Confirms the delete, requires another stored site to take over the trips, then opens the
// replacement dialog.
void frmDiveSites::deleteSite() {
    if (siteId_ < 0) {
        return;
    }
    if (deleteDialog_ && deleteDialog_->isVisible()) {
        deleteDialog_->raise();
        deleteDialog_->activateWindow();
        return;
    }
    Messages& messages = workspace_.services().messages;
    // Declining ends here, and no count is read.
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete this site?"), {},
                           Messages::Icon::None, this)) {
        return;
    }
    qint64 count = 0;
    if (!attempt(messages, this,
                 QStringLiteral("The dive sites could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     count = SiteStore(db).count();
                 })) {
        return;
    }
    // The count includes this site. With only one site there is nothing to offer as a replacement,
    // so the delete is refused.
    if (count <= 1) {
        messages.warning(QStringLiteral("You must have at least one site stored in the database, "
                                        "please enter another site before you delete this one"),
                         {}, this);
        return;
    }
    // The site being deleted is also kept in the program-wide state.
    workspace_.state().SiteToDeleteID = siteId_;
    // The site's name is taken from the shown label, for the dialog's title and its success
    // message.
    deleteDialog_ = new frmDeleteSite(workspace_, siteId_, lblSite->text(), this);
    deleteDialog_->setAttribute(Qt::WA_DeleteOnClose);
    // After a delete, the site shown before is gone, so the window refills and shows the first
    // remaining site.
    connect(deleteDialog_, &QDialog::accepted, this, [this] {
        {
            BusyCursor busy;
            fillFromStart();
        }
        workspace_.activate(this);
    });
    deleteDialog_->show();
}
