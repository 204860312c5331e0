/*
 * Shows four emergency-plan texts on tabs: the area text picked in the combo box, plus three fixed
 * kinds, each read-only until its lock box is cleared. The constructor builds each tab through
 * makePage, lays the tabs out, wires the buttons and calls fill. fill reads every text in one
 * database session and hands each to showText. Each Page keeps the text as read (stored) and as
 * the box first gave it back (shown). save uses these so that an untouched box writes the stored
 * form, and it passes the read text to the store so that a row changed at another desk is not
 * overwritten unseen.
 */
#include "office/frmEmergency.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

#include "office/EmergencyStore.h"
#include "platform/Attempt.h"
#include "platform/Desktop.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/Db.h"

// Used as the link's visible text, its tooltip and the address openLink opens, so all three agree.
const QString frmEmergency::kLatestDetailsAddress = QStringLiteral("https://dan.org");

namespace {

// What a box shows of a stored text, and the text a box stores: CR LF between lines.
QString storedLines(const QPlainTextEdit* edit) {
    // QPlainTextEdit gives lines joined by LF only, and this turns each LF into CR LF: a box
    // holding "a\nb" yields "a\r\nb". The result is what save compares with Page::shown and writes
    // when it differs.
    QString text = edit->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

// Builds one tab's widgets under its panel, which sits under TabStrip1, so Qt's parent ownership
// deletes them with the window. The returned Page holds only pointers and empty text state, so
// storing the copy in a member is enough. The box starts read-only with the lock box checked, and
// the toggled connection makes the box's read-only state follow the check from then on.
frmEmergency::Page frmEmergency::makePage(const char* panel, const char* text, const char* locked,
                                          const char* save) {
    Page page;
    page.panel = new QWidget(TabStrip1);
    page.panel->setObjectName(QLatin1String(panel));
    page.text = new QPlainTextEdit(page.panel);
    page.text->setObjectName(QLatin1String(text));
    page.text->setReadOnly(true);
    page.text->setTabChangesFocus(true);
    page.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont bold = page.text->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    page.text->setFont(bold);
    page.locked = new QCheckBox(QStringLiteral("Locked Text:"), page.panel);
    page.locked->setObjectName(QLatin1String(locked));
    // Right-to-left direction puts the check box after its caption.
    page.locked->setLayoutDirection(Qt::RightToLeft);
    page.locked->setChecked(true);
    page.save = new QPushButton(QStringLiteral("Save Changes"), page.panel);
    page.save->setObjectName(QLatin1String(save));
    QPlainTextEdit* box = page.text;
    // Connected to the box, not to this window: clearing the check sends toggled(false), which
    // makes the box editable, and checking it again locks it.
    connect(page.locked, &QCheckBox::toggled, box, &QPlainTextEdit::setReadOnly);
    return page;
}

frmEmergency::frmEmergency(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmEmergency"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav05.svg")));
    setWindowTitle(QStringLiteral(" Emergency Plan"));

    TabStrip1 = new QTabWidget(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    dan_ = makePage("tabDAN", "txtDAN", "chkLockedDAN", "cmdSaveDAN");
    radio_ = makePage("tabRadio", "txtRadio", "chkLockedRadio", "cmdSaveRadio");
    hyperbaric_ =
        makePage("tabHyperbaric", "txtHyperbaric", "chkLockedHyperbaric", "cmdSaveHyperbaric");
    other_ = makePage("tabOther", "txtOther", "chkLockedOther", "cmdSaveOther");

    // The area combo and the link exist only on the DAN panel. The combo's current item supplies
    // the area id that the DAN page's save writes to.
    cmbArea = new QComboBox(dan_.panel);
    cmbArea->setObjectName(QStringLiteral("cmbArea"));
    cmbArea->setMinimumContentsLength(24);
    lblLink = new QLabel(dan_.panel);
    lblLink->setObjectName(QStringLiteral("lblLink"));
    // The address is HTML-escaped before going into the anchor, so a character such as & stays
    // literal. %1 fills both the href and the shown text.
    lblLink->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000ff\">%1</a>")
                         .arg(kLatestDetailsAddress.toHtmlEscaped()));
    lblLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lblLink->setCursor(Qt::PointingHandCursor);
    lblLink->setToolTip(kLatestDetailsAddress);

    // Builds the lock-and-save row that all four pages share. Each call makes a new layout, which
    // is owned by the layout that adds it.
    const auto lockAndSave = [](Page& page) {
        auto* row = new QHBoxLayout;
        row->addWidget(page.locked);
        row->addStretch();
        row->addWidget(page.save);
        return row;
    };
    {
        auto* area = new QHBoxLayout;
        area->addWidget(new QLabel(QStringLiteral("Area:"), dan_.panel));
        area->addWidget(cmbArea, 1);
        auto* link = new QHBoxLayout;
        link->addWidget(
            new QLabel(QStringLiteral("For latest DAN contact details go to:"), dan_.panel));
        link->addWidget(lblLink);
        link->addStretch();
        auto* layout = new QVBoxLayout(dan_.panel);
        layout->addLayout(area);
        layout->addWidget(dan_.text, 1);
        layout->addLayout(link);
        layout->addLayout(lockAndSave(dan_));
    }
    // The other three pages have no area row or link, only the text box above the lock-and-save
    // row.
    for (Page* page : {&radio_, &hyperbaric_, &other_}) {
        auto* layout = new QVBoxLayout(page->panel);
        layout->addWidget(page->text, 1);
        layout->addLayout(lockAndSave(*page));
    }
    TabStrip1->addTab(dan_.panel, QStringLiteral("DAN"));
    TabStrip1->addTab(radio_.panel, QStringLiteral("Radio Frequencies"));
    TabStrip1->addTab(hyperbaric_.panel, QStringLiteral("Hyperbaric Chambers"));
    TabStrip1->addTab(other_.panel, QStringLiteral("Other Contacts"));
    // The keys are given by tab index, so their order must match the four addTab calls above.
    const char* keys[] = {"dan", "radio", "chambers", "other"};
    for (int i = 0; i < TabStrip1->count(); ++i) {
        TabStrip1->tabBar()->setTabData(i, QLatin1String(keys[i]));
    }

    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1, 1);
    layout->addLayout(bottom);
    setFixedSize(560, 440);

    // activated fires only on a user's choice, not on the setCurrentIndex in fill, so filling does
    // not read the first area a second time.
    connect(cmbArea, &QComboBox::activated, this, &frmEmergency::showArea);
    // A null kind tells save to write the area text for the combo's current entry. Each other page
    // passes its own store entry kind.
    connect(dan_.save, &QPushButton::clicked, this, [this] { save(dan_, nullptr); });
    connect(radio_.save, &QPushButton::clicked, this,
            [this] { save(radio_, EmergencyStore::kRadio); });
    connect(hyperbaric_.save, &QPushButton::clicked, this,
            [this] { save(hyperbaric_, EmergencyStore::kHyperbaric); });
    connect(other_.save, &QPushButton::clicked, this,
            [this] { save(other_, EmergencyStore::kOther); });
    connect(lblLink, &QLabel::linkActivated, this, &frmEmergency::openLink);
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });

    // fill runs before the first tab is selected, so every box already holds its text when the
    // window shows.
    fill();
    TabStrip1->setCurrentIndex(0);
}

void frmEmergency::showText(Page& page, const std::optional<QString>& text) {
    // A missing text (nullopt) marks the page not found and shows an empty box. found later
    // decides whether save writes at all.
    page.found = text.has_value();
    page.stored = text.value_or(QString());
    page.text->setPlainText(page.stored);
    // shown is read back from the box rather than copied from stored. This way it equals what
    // storedLines returns for an untouched box, whatever the box did to the stored text's line
    // ends.
    page.shown = storedLines(page.text);
}

// All texts are read inside one attempt. If a read throws, every text not yet read stays nullopt,
// and its page opens empty and not found.
void frmEmergency::fill() {
    std::vector<Choice> areas;
    std::optional<QString> areaText;
    std::optional<QString> radio;
    std::optional<QString> hyperbaric;
    std::optional<QString> other;
    // Without the database the window opens with empty texts; the message says why.
    attempt(workspace_.services().messages, this,
            QStringLiteral("The emergency plan could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                EmergencyStore store(db);
                areas = store.areas();
                if (!areas.empty()) {
                    // Only the first area's text is read, to match index 0, which is selected
                    // below.
                    areaText = store.areaText(areas.front().value);
                }
                radio = store.entryText(EmergencyStore::kRadio);
                hyperbaric = store.entryText(EmergencyStore::kHyperbaric);
                other = store.entryText(EmergencyStore::kOther);
            });
    // The combo is cleared first, so a repeated fill does not list the areas twice.
    cmbArea->clear();
    for (const Choice& area : areas) {
        // Each item carries its area id as a qlonglong, so showArea and save can read it back with
        // toLongLong.
        cmbArea->addItem(area.text, QVariant::fromValue(static_cast<qlonglong>(area.value)));
    }
    // Without areas there is no first entry to show: the box stays empty and its save does
    // nothing.
    cmbArea->setCurrentIndex(areas.empty() ? -1 : 0);
    showText(dan_, areaText);
    showText(radio_, radio);
    showText(hyperbaric_, hyperbaric);
    showText(other_, other);
}

// Index -1 comes from an empty combo, so there is nothing to read. When the read fails or returns
// no text, the page is left exactly as it was, stored text included.
void frmEmergency::showArea(int index) {
    if (index < 0) {
        return;
    }
    const qint64 id = cmbArea->itemData(index).toLongLong();
    std::optional<QString> text;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The area's text could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     text = EmergencyStore(db).areaText(id);
                 })) {
        return;
    }
    if (text) {
        showText(dan_, text);
    }
}

// Checks run in order: non-blank text, then the user's Yes, then found. Only after all three does
// the write happen, in its own database session. The store gets the text as read (page.stored)
// along with the new text, and the kind of its result decides how the page's state moves on.
void frmEmergency::save(Page& page, const char* kind) {
    const QString typed = storedLines(page.text);
    // A text cannot be saved empty; blanks say nothing either.
    if (typed.trimmed().isEmpty()) {
        return;
    }
    // Any answer but Yes, including closing the message box, leaves the page and its text
    // untouched.
    if (workspace_.services().messages.show(
            {QStringLiteral("Are you sure you wish to save the changes made?"),
             {},
             Messages::Icon::None,
             Messages::Buttons::YesNo},
            this) != Messages::Answer::Yes) {
        return;
    }
    if (!page.found) {
        // The row is not there (no areas at all, or no entry of this kind): nothing to write.
        return;
    }
    // A text the user did not change keeps its stored form exactly.
    const QString text = typed == page.shown ? page.stored : typed;
    // Used only by the DAN page's saveArea. The other pages pass a kind, and this id is not used.
    const qint64 area = cmbArea->currentData().toLongLong();
    RowUpdate::Result saved;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The text could not be saved; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     EmergencyStore store(db);
                     // Written only over the text this window read: another desk's is never
                     // lost unseen.
                     saved = kind ? store.saveEntry(kind, page.stored, text)
                                  : store.saveArea(area, page.stored, text);
                 })) {
        return;
    }
    switch (saved.kind) {
        // Written and Unchanged both leave the row holding text. The page takes that text as
        // stored and what was typed as shown, so a later Save without edits compares equal and
        // sends the stored form.
        case RowUpdate::Result::Kind::Written:
        case RowUpdate::Result::Kind::Unchanged:
            page.stored = text;
            page.shown = typed;
            break;
        case RowUpdate::Result::Kind::Gone:
            // Clearing found makes every later Save on this page stop after the question.
            page.found = false;
            workspace_.services().messages.warning(
                QStringLiteral("This text is no longer in the emergency plan; nothing was "
                               "saved."),
                {}, this);
            break;
        case RowUpdate::Result::Kind::ChangedElsewhere:
            // What is stored now is what a second Save goes over, on purpose; the box keeps
            // what was typed.
            page.stored = saved.storedNow.value(0).toString();
            page.shown = page.stored;
            workspace_.services().messages.warning(
                QStringLiteral("This text was changed at another desk since you opened it. Your "
                               "changes were not saved.\n\nWhat you typed is still here; Save "
                               "again to store it over the other desk's text."),
                {}, this);
            break;
    }
}

// The href that linkActivated passes is ignored, and the constant address is opened instead. A
// false return from the desktop service becomes a warning naming that address.
void frmEmergency::openLink() {
    if (!workspace_.services().desktop.openUrl(QUrl(kLatestDetailsAddress))) {
        workspace_.services().messages.warning(
            QStringLiteral("The web browser could not be opened on ") + kLatestDetailsAddress +
                QLatin1Char('.'),
            {}, this);
    }
}
