/*
 * Shows the gas mixes recorded for one roster entry and lets the user add or remove them.
 * updatePage stores the entry and trip ids, copies them into two hidden boxes and lists the
 * entry's mixes as read through GasMixStore. The three share boxes are tidied when focus leaves
 * them: the event filter passes each FocusOut to leaveBox, and leaving the oxygen box makes
 * nitrogen the remainder. addMix checks the shares with GasMixStore::check before storing, and
 * removeMix asks first. After an add, after a removal, or when the entry turns out to be gone, the
 * roster window found under kRoster re-reads its participant list.
 */
#include "dives/frmMixedGases.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "dives/GasMixStore.h"
#include "platform/Attempt.h"
#include "platform/Messages.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "widgets/NamedControls.h"
#include "widgets/ReportList.h"

namespace {

using NamedControls::button;

// The object name the roster window is looked up by in the workspace when its lists must be
// re-read.
const QString kRoster = QStringLiteral("frmTripList");

// A percentage box: at most three characters typed or pasted. The limit is the validator's,
// not the box's, so that a share worked out for the user ("97.5") is shown whole.
QLineEdit* shareBox(QWidget* parent, const char* name) {
    // Every box starts at "0", so a mix the user does not touch reads as 0% for that gas.
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QLatin1String(name));
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(48);
    // The pattern ".{0,3}" limits the length, not the characters. Text that is not a number is
    // read by numericValue when the box is left: "5x" becomes 5 and "x" becomes 0.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,3}")), box));
    return box;
}

// The row key is the id followed by "ID" (mix 12 gives "12ID"). Each share is formatted by
// GasMixStore::percent, followed by "%".
ReportList::Row mixRow(const GasMix& mix) {
    ReportList::Row row;
    row.key = QString::number(mix.id) + QStringLiteral("ID");
    row.id = mix.id;
    const QString percent = QStringLiteral("%");
    row.texts = {GasMixStore::percent(mix.o2) + percent, GasMixStore::percent(mix.n2) + percent,
                 GasMixStore::percent(mix.he) + percent};
    return row;
}

}  // namespace

frmMixedGases::frmMixedGases(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmMixedGases"));
    setWindowTitle(QStringLiteral(" Mixed Gases"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Modal from the start: the workspace keeps it as a dialog over the main window.
    setWindowModality(Qt::ApplicationModal);

    // Three columns of 80 pixels each, all marked as numbers.
    lstGases = new ReportList(this);
    lstGases->setObjectName(QStringLiteral("lstGases"));
    lstGases->setColumns({QString::fromUtf8("O² Mix"), QString::fromUtf8("N² Mix"),
                          QStringLiteral("HE Mix")},
                         {80, 80, 80});
    for (int c = 0; c < 3; ++c) {
        lstGases->setColumnKind(c, ReportList::Kind::Number);
    }
    // The tanks are listed in the order they were added.
    lstGases->setSortable(false);
    txto2 = shareBox(this, "txto2");
    txtn2 = shareBox(this, "txtn2");
    txthe = shareBox(this, "txthe");
    // The entry and trip the window works on, kept where the user does not see them.
    txtTriplistID = new QLineEdit(this);
    txtTriplistID->setObjectName(QStringLiteral("txtTriplistID"));
    txtTriplistID->hide();
    txtDiveID = new QLineEdit(this);
    txtDiveID->setObjectName(QStringLiteral("txtDiveID"));
    txtDiveID->hide();
    cmdAdd = button(this, "cmdAdd", QStringLiteral("Add New Mix"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Remove Selected Mix"));
    cmdClose = button(this, "cmdClose", QStringLiteral("Close Window"));

    // One grid row for each gas: its caption, its box and a "%" label. Each box gets this dialog
    // as its event filter, so leaving the box reaches leaveBox.
    auto* shares = new QGridLayout;
    int row = 0;
    for (const auto& [caption, box] : {std::pair{QString::fromUtf8("O² Mix:"), txto2},
                                       std::pair{QString::fromUtf8("N² Mix:"), txtn2},
                                       std::pair{QStringLiteral("HE Mix:"), txthe}}) {
        shares->addWidget(new QLabel(caption, this), row, 0);
        shares->addWidget(box, row, 1);
        shares->addWidget(new QLabel(QStringLiteral("%"), this), row, 2);
        box->installEventFilter(this);
        ++row;
    }
    // The stretch under the last row keeps the three rows at the top of the grid.
    shares->setRowStretch(row, 1);
    auto* side = new QVBoxLayout;
    side->addLayout(shares);
    side->addWidget(cmdAdd);
    side->addWidget(cmdDelete);
    side->addStretch();
    side->addWidget(cmdClose);

    auto* list = new QVBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("Gas Mixes Used:"), this));
    list->addWidget(lstGases, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(side);
    setFixedSize(QSize(460, 260));

    connect(cmdAdd, &QPushButton::clicked, this, &frmMixedGases::addMix);
    connect(cmdDelete, &QPushButton::clicked, this, &frmMixedGases::removeMix);
    // Closing deletes the dialog because of WA_DeleteOnClose, so each opening works on a new one.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

// The ids are kept before the read, so a later add goes to this entry and trip even when the read
// fails.
void frmMixedGases::updatePage(qint64 intThisTripListID, qint64 intThisDiveID) {
    entryId_ = intThisTripListID;
    diveId_ = intThisDiveID;
    txtTriplistID->setText(QString::number(entryId_));
    txtDiveID->setText(QString::number(diveId_));
    std::vector<GasMix> mixes;
    const bool read = attempt(workspace_.services().messages, this,
                              QStringLiteral("The gas mixes could not be read from the database."),
                              [&] {
                                  Db db = workspace_.database().open();
                                  mixes = GasMixStore(db).entryMixes(entryId_);
                              });
    std::vector<ReportList::Row> rows;
    // When the read fails, attempt has already told the user, and the list is emptied rather than
    // left showing another entry's mixes.
    if (read) {
        rows.reserve(mixes.size());
        for (const GasMix& mix : mixes) {
            rows.push_back(mixRow(mix));
        }
    }
    lstGases->setRows(std::move(rows), ReportList::Fallback::FirstRecord);
}

// Leading blanks are skipped, then an optional sign, digits with an optional fraction (or a bare
// fraction) and an optional exponent are taken. Anything after them is ignored. Examples: " 21.5%"
// gives 21.5, ".5" gives 0.5, "1e2" gives 100, and "%" or "" gives 0.
double frmMixedGases::numericValue(const QString& text) {
    static const QRegularExpression leading(
        QStringLiteral("^\\s*([+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = leading.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

// Only FocusOut on a line edit is acted on. Every event is still passed on to QDialog, so the box
// loses focus as usual.
bool frmMixedGases::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            leaveBox(box);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The box is rewritten in the form GasMixStore::percent gives. Only the oxygen box drives
// nitrogen: with O² "32" and HE "0", leaving the O² box sets N² to the form of 68. Leaving the HE
// box does not change nitrogen.
void frmMixedGases::leaveBox(QLineEdit* box) {
    box->setText(GasMixStore::percent(numericValue(box->text())));
    if (box == txto2) {
        // Typing the oxygen and helium shares completes the nitrogen share.
        txtn2->setText(
            GasMixStore::percent(100 - (numericValue(txto2->text()) + numericValue(txthe->text()))));
    }
}

void frmMixedGases::addMix() {
    // "Add New Mix" reached from the keyboard leaves no box first: the box being typed in is
    // read as leaving it would.
    for (QLineEdit* box : {txto2, txtn2, txthe}) {
        if (box->hasFocus()) {
            leaveBox(box);
        }
    }
    // The values are read after the focused box has been tidied, so they match what the boxes now
    // show.
    const double o2 = numericValue(txto2->text());
    const double n2 = numericValue(txtn2->text());
    const double he = numericValue(txthe->text());
    Messages& messages = workspace_.services().messages;
    // Only the first problem check reports is shown, and nothing is stored until all the shares
    // pass.
    switch (GasMixStore::check(o2, n2, he)) {
        case GasMixStore::Problem::O2:
            messages.warning(QString::fromUtf8("Please enter an O² mix between 0% and 100% or lower"),
                             {}, this);
            return;
        case GasMixStore::Problem::N2:
            messages.warning(QString::fromUtf8("Please enter an N² mix between 0% and 100% or lower"),
                             {}, this);
            return;
        case GasMixStore::Problem::He:
            messages.warning(QStringLiteral("Please enter an HE mix between 0% and 100% or lower"),
                             {}, this);
            return;
        case GasMixStore::Problem::Sum:
            messages.warning(QStringLiteral("Please ensure your gas mix percentages add up to 100%"),
                             {}, this);
            return;
        case GasMixStore::Problem::None:
            break;
    }
    // No id back from add means the roster entry is gone. That case is handled apart from a
    // database failure, which attempt reports itself.
    std::optional<qint64> added;
    if (!attempt(messages, this, QStringLiteral("The gas mix could not be added."), [&] {
            Db db = workspace_.database().open();
            added = GasMixStore(db).add(entryId_, diveId_, o2, n2, he);
        })) {
        return;
    }
    if (!added) {
        messages.warning(QStringLiteral("This participant is no longer on the roster."), {}, this);
        // The roster is refreshed so that it stops listing the gone entry.
        refreshRoster();
        return;
    }
    // The boxes keep their values: the same mix is often added again for another tank.
    const GasMix mix{.id = *added, .o2 = o2, .n2 = n2, .he = he};
    // The new mix goes at the end of the list, in adding order, because sorting is off, and it
    // becomes the current row.
    lstGases->appendRow(mixRow(mix));
    lstGases->setCurrentId(mix.id);
    refreshRoster();
}

void frmMixedGases::removeMix() {
    // currentId is negative when the list is empty or nothing is chosen.
    const qint64 id = lstGases->currentId();
    if (id < 0) {
        // Nothing listed or chosen: there is nothing to ask about.
        return;
    }
    Messages& messages = workspace_.services().messages;
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete this gas mix?"), {},
                           Messages::Icon::Question, this)) {
        return;
    }
    if (!attempt(messages, this, QStringLiteral("The gas mix could not be removed."), [&] {
            Db db = workspace_.database().open();
            GasMixStore(db).remove(id);
        })) {
        return;
    }
    // Gone either way: removed now, or by someone before. The mix after it (or the last one)
    // is chosen next.
    const ReportList::Change change(*lstGases);
    // The row that comes next is the smaller of the removed row's index and the new last index.
    // With three rows, removing row 0 chooses the former row 1, now at 0. Removing row 2 chooses
    // row 1. Emptying the list gives -1, so nothing is chosen.
    const int row = lstGases->findId(id);
    lstGases->removeRow(row);
    lstGases->setCurrentRow(std::min(row, lstGases->rowCount() - 1));
    refreshRoster();
}

// The roster is told only if its window is loaded. popParticipantList(false) re-reads its entries,
// so the " (Mix)" marks and mixed-gas totals follow this change.
void frmMixedGases::refreshRoster() {
    if (auto* roster = workspace_.findAs<RosterHandOff>(kRoster)) {
        roster->popParticipantList(false);
    }
}
