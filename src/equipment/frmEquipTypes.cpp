/*
 * Edits the list of equipment types: each row holds a type's name and hidden flag, in stored
 * order, and the buttons beside the list move, hide or show, delete and add types. Each action
 * first writes through EquipmentStore on a newly opened Db inside attempt(). Only when that
 * succeeds does it patch the list in place, without reading it again. Then updateButtons sets the
 * buttons for whatever row is current, and typesChanged lets a visible equipment window read its
 * types again. popEquipmentTypes is the only full reload; the constructor runs it once.
 */
#include "equipment/frmEquipTypes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "equipment/EquipmentStore.h"
#include "equipment/frmEquipment.h"
#include "platform/Attempt.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "store/Texts.h"
#include "widgets/ReportList.h"

namespace {

// The Hidden column holds exactly this text or "Yes". updateButtons and addType compare with it,
// so the combo items and rowOf must use the same strings.
const QString kNo = QStringLiteral("No");
// The hide button's caption is its state: toggleHidden hides when the caption reads kHide and
// shows the type otherwise.
const QString kHide = QStringLiteral("Hide Selected");
const QString kShow = QStringLiteral("Show Selected");

// Builds the two-column row (name, Hidden) keyed by the type's id, so findId can locate it after
// later edits.
ReportList::Row rowOf(const EquipmentType& t) {
    ReportList::Row row;
    row.id = t.id;
    row.texts = {t.name, t.hidden ? QStringLiteral("Yes") : kNo};
    return row;
}

// Makes a named push button with auto-default turned off; every button of the window is made here.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Builds and lays out the widgets in a fixed 480 by 430 window, wires the signals, and fills the
// list last, so the buttons are set for the first type before the window is shown.
frmEquipTypes::frmEquipTypes(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmEquipTypes"));
    setWindowTitle(QStringLiteral(" Equipment Types"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav04.svg")));

    lstEquipmentTypes = new ReportList(this);
    lstEquipmentTypes->setObjectName(QStringLiteral("lstEquipmentTypes"));
    lstEquipmentTypes->setColumns({QStringLiteral("Type"), QStringLiteral("Hidden")}, {200, 60});
    // The rows stand in the order the types are shown in, which is what this window edits.
    lstEquipmentTypes->setSortable(false);
    auto* explanation = new QLabel(
        QStringLiteral("The equipment types are listed in order you wish them to be displayed, to "
                       "change the order, use the buttons on the right."),
        this);
    explanation->setWordWrap(true);

    cmdMoveUp = button(this, "cmdMoveUp", QString());
    cmdMoveUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdMoveUp->setToolTip(QStringLiteral("Move the selected type one place up"));
    cmdMoveUp->setAccessibleName(QStringLiteral("Move selected up"));
    cmdMoveDown = button(this, "cmdMoveDown", QString());
    cmdMoveDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdMoveDown->setToolTip(QStringLiteral("Move the selected type one place down"));
    cmdMoveDown->setAccessibleName(QStringLiteral("Move selected down"));
    cmdHide = button(this, "cmdHide", kHide);
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete Selected"));
    cmdAddType = new QLineEdit(this);
    cmdAddType->setObjectName(QStringLiteral("cmdAddType"));
    cmdAddType->setMaxLength(50);
    cmdAddHidden = new QComboBox(this);
    cmdAddHidden->setObjectName(QStringLiteral("cmdAddHidden"));
    cmdAddHidden->addItems({QStringLiteral("Yes"), kNo});
    // New types start as not hidden.
    cmdAddHidden->setCurrentText(kNo);
    cmdAdd = button(this, "cmdAdd", QStringLiteral("Add New Type"));
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));

    auto* moves = new QGridLayout;
    moves->addWidget(new QLabel(QStringLiteral("Move selected up:"), this), 0, 0);
    moves->addWidget(cmdMoveUp, 0, 1);
    moves->addWidget(new QLabel(QStringLiteral("Move selected down:"), this), 1, 0);
    moves->addWidget(cmdMoveDown, 1, 1);
    auto* side = new QVBoxLayout;
    side->addLayout(moves);
    side->addSpacing(12);
    side->addWidget(cmdHide);
    side->addWidget(cmdDelete);
    side->addStretch();
    auto* listAndSide = new QHBoxLayout;
    listAndSide->addWidget(lstEquipmentTypes, 1);
    listAndSide->addLayout(side);

    auto* adding = new QFormLayout;
    adding->addRow(QStringLiteral("New Type Name:"), cmdAddType);
    auto* hiddenRow = new QHBoxLayout;
    hiddenRow->addWidget(cmdAddHidden);
    hiddenRow->addStretch();
    hiddenRow->addWidget(cmdAdd);
    adding->addRow(QStringLiteral("Hidden?"), hiddenRow);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(listAndSide, 1);
    layout->addLayout(adding);
    layout->addLayout(bottom);
    setFixedSize(QSize(480, 430));

    // The buttons always speak of the type the list has current.
    connect(lstEquipmentTypes, &ReportList::currentRecordChanged, this,
            &frmEquipTypes::updateButtons);
    connect(cmdMoveUp, &QPushButton::clicked, this, [this] { move(true); });
    connect(cmdMoveDown, &QPushButton::clicked, this, [this] { move(false); });
    connect(cmdHide, &QPushButton::clicked, this, &frmEquipTypes::toggleHidden);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEquipTypes::deleteType);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEquipTypes::addType);
    connect(cmdAddType, &QLineEdit::returnPressed, this, &frmEquipTypes::addType);
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });

    popEquipmentTypes();
}

// Example: with row 2 current and "up", row 1 becomes current. "up" from row 0 gives -1, and
// "down" from the last row gives a row past the end; both fall back to row 0 after the reload.
void frmEquipTypes::popEquipmentTypes(const QString& direction) {
    const int before = lstEquipmentTypes->currentRow();
    int wanted = before;
    if (before >= 0 && direction == QLatin1String("up")) {
        wanted = before - 1;
    } else if (before >= 0 && direction == QLatin1String("down")) {
        wanted = before + 1;
    }
    std::vector<EquipmentType> types;
    // A failed read is reported and leaves types empty. The list is then cleared, and every button
    // except Add and Close ends up disabled.
    attempt(workspace_.services().messages, this,
            QStringLiteral("The equipment types could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                types = EquipmentStore(db).types();
            });
    std::vector<ReportList::Row> rows;
    rows.reserve(types.size());
    for (const EquipmentType& t : types) {
        rows.push_back(rowOf(t));
    }
    {
        // The buttons are set once, below, whichever type ends up current.
        const QSignalBlocker quiet(lstEquipmentTypes);
        lstEquipmentTypes->setRows(std::move(rows));
        lstEquipmentTypes->setCurrentRow(
            wanted >= 0 && wanted < lstEquipmentTypes->rowCount() ? wanted : 0);
    }
    updateButtons();
}

qint64 frmEquipTypes::selectedType() const {
    return lstEquipmentTypes->currentId();
}

void frmEquipTypes::updateButtons() {
    const int row = lstEquipmentTypes->currentRow();
    // By place in the list, which is the stored order: a gap left in that order by an older
    // file never leaves an arrow that does nothing (a move numbers the order again).
    cmdMoveUp->setEnabled(row > 0);
    // Example: with four rows, row 3 disables Down and row 0 disables Up; with no current row (-1)
    // both are off.
    cmdMoveDown->setEnabled(row >= 0 && row < lstEquipmentTypes->rowCount() - 1);
    // Any Hidden text other than "No" counts as hidden and offers "Show Selected".
    cmdHide->setText(row >= 0 && lstEquipmentTypes->text(row, 1) != kNo ? kShow : kHide);
    cmdHide->setEnabled(row >= 0);
    cmdDelete->setEnabled(row >= 0);
}

// Nothing happens without a current type, when the write fails, or when the store returns no
// place. In each of these cases the list stays as it was.
void frmEquipTypes::move(bool up) {
    const qint64 id = selectedType();
    if (id < 0) {
        return;
    }
    std::optional<int> moved;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The type could not be moved; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     // The returned number is the row index the type is put back at.
                     moved = EquipmentStore(db).moveType(id, up);
                 })) {
        return;
    }
    if (!moved) {
        return;
    }
    // The moved type changes place with its neighbour and stays current.
    {
        const ReportList::Change change(*lstEquipmentTypes);
        const int row = lstEquipmentTypes->findId(id);
        const ReportList::Row shifted = lstEquipmentTypes->row(row);
        lstEquipmentTypes->removeRow(row);
        lstEquipmentTypes->insertRow(*moved, shifted);
    }
    updateButtons();
    typesChanged();
}

void frmEquipTypes::toggleHidden() {
    const qint64 id = selectedType();
    if (id < 0) {
        return;
    }
    // The caption, set by updateButtons from the Hidden column, decides the direction: a row
    // showing "No" gets hidden.
    const bool hide = cmdHide->text() == kHide;
    std::optional<EquipmentType> changed;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The type could not be changed; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     EquipmentStore store(db);
                     // The type is read back only when the store reports the flag as set. A false
                     // result leaves changed empty, and the code below treats that as a deletion.
                     if (store.setTypeHidden(id, hide)) {
                         changed = store.type(id);
                     }
                 })) {
        return;
    }
    {
        const ReportList::Change change(*lstEquipmentTypes);
        const int row = lstEquipmentTypes->findId(id);
        if (changed) {
            lstEquipmentTypes->setRow(row, rowOf(*changed));
        } else {
            // Deleted meanwhile: the type after it takes its place, as after a deletion.
            lstEquipmentTypes->removeRow(row);
            lstEquipmentTypes->setCurrentRow(row < lstEquipmentTypes->rowCount() ? row : 0);
        }
    }
    updateButtons();
    typesChanged();
}

void frmEquipTypes::addType() {
    Messages& messages = workspace_.services().messages;
    // A name made only of blanks counts as empty.
    if (cmdAddType->text().trimmed().isEmpty()) {
        messages.warning(QStringLiteral("You must enter a type name!"), {}, this);
        cmdAddType->setFocus();
        return;
    }
    // Stored, and shown, with backticks for apostrophes and without blanks around it.
    cmdAddType->setText(Texts::replaceChars(cmdAddType->text().trimmed(), QStringLiteral("'"),
                                            QStringLiteral("`")));
    const bool hidden = cmdAddHidden->currentText() != kNo;
    std::optional<EquipmentType> added;
    if (!attempt(messages, this, QStringLiteral("The type could not be added; nothing was added."),
                 [&] {
                     Db db = workspace_.database().open();
                     EquipmentStore store(db);
                     // The new id is read back as a whole type. If that read finds nothing, no row
                     // is added, though the box is still cleared below.
                     added = store.type(store.addType(cmdAddType->text(), hidden));
                 })) {
        return;
    }
    cmdAddType->clear();
    if (added) {
        lstEquipmentTypes->appendRow(rowOf(*added));
    }
    // When the list was empty before, the new first row becomes current so the buttons apply to
    // it.
    if (!lstEquipmentTypes->hasCurrent()) {
        lstEquipmentTypes->setCurrentRow(0);
    }
    updateButtons();
    typesChanged();
}

void frmEquipTypes::deleteType() {
    // The row is taken before the confirmation, so the question can quote that row's name.
    const int row = lstEquipmentTypes->currentRow();
    const qint64 id = selectedType();
    if (id < 0) {
        return;
    }
    Messages& messages = workspace_.services().messages;
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete '") +
                               lstEquipmentTypes->text(row, 0) + QLatin1Char('\''),
                           QStringLiteral("Delete?"), Messages::Icon::Question, this)) {
        return;
    }
    if (!attempt(messages, this,
                 QStringLiteral("The type could not be deleted; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     EquipmentStore(db).removeType(id);
                 })) {
        return;
    }
    {
        // The type after it takes its place (the first, when it was the last).
        const ReportList::Change change(*lstEquipmentTypes);
        const int at = lstEquipmentTypes->findId(id);
        lstEquipmentTypes->removeRow(at);
        // Example: deleting row 1 of three leaves two rows with row 1 (the old row 2) current;
        // deleting row 2 of three falls back to row 0.
        lstEquipmentTypes->setCurrentRow(at < lstEquipmentTypes->rowCount() ? at : 0);
    }
    updateButtons();
    typesChanged();
}

// Found through the workspace; an equipment window that does not exist or is not visible is left
// alone.
void frmEquipTypes::typesChanged() {
    auto* equipment = workspace_.find<frmEquipment>();
    if (equipment && equipment->isVisible()) {
        equipment->fillEquipmentTypes();
    }
}
