/*
 * Shows the trip types in their stored order, with the trips logged for the current type listed
 * below them. The type list's current record drives the rest: each change refills the trips and
 * sets the arrow buttons. popTripTypes fills the types with the list's signals blocked, then reads
 * the trips once. Moving, adding and deleting write through TripTypeStore, then change the list
 * row by row instead of reading it again, and call tellTripViews so that the roster and dive
 * logging windows reload their trip types. Each database step runs inside attempt, which is given
 * the message to show when the step fails.
 */
#include "dives/frmTripTypes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dives/TripTypeStore.h"
#include "dives/frmAddTripType.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/Messages.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "store/Db.h"
#include "widgets/ReportList.h"

namespace {

// Window names the workspace knows: the roster is asked whether it can be made, is handed trips to
// show, and is told when types change.
const QString kRoster = QStringLiteral("frmTripList");
const QString kDiveLogging = QStringLiteral("frmDiveLogging");

// The key is the id followed by "ID" (id 7 gives "7ID"), the one column shows the type's name, and
// the last value is the id that currentId and findId look up.
ReportList::Row typeRow(const TripType& t) {
    return {QString::number(t.id) + QStringLiteral("ID"), {t.type}, {}, t.id};
}

}  // namespace

frmTripTypes::frmTripTypes(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmTripTypes"));
    setWindowTitle(QStringLiteral(" Trip Types"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav08.svg")));

    lstTripTypes = new ReportList(this);
    lstTripTypes->setObjectName(QStringLiteral("lstTripTypes"));
    lstTripTypes->setColumns({QStringLiteral("Trip Type")}, {200});
    // The order is the user's own: a heading click must not pretend to change it.
    lstTripTypes->setSortable(false);
    cmdMoveUp = new QPushButton(QStringLiteral("\u25B2"), this);
    cmdMoveUp->setObjectName(QStringLiteral("cmdMoveUp"));
    cmdMoveUp->setToolTip(QStringLiteral("Move selected up"));
    cmdMoveDown = new QPushButton(QStringLiteral("\u25BC"), this);
    cmdMoveDown->setObjectName(QStringLiteral("cmdMoveDown"));
    cmdMoveDown->setToolTip(QStringLiteral("Move selected down"));
    // Same width for both arrow buttons so that they line up in the grid.
    for (QPushButton* b : {cmdMoveUp, cmdMoveDown}) {
        b->setFixedWidth(36);
    }
    cmdDelete = new QPushButton(QStringLiteral("Delete Trip Type"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdAdd = new QPushButton(QStringLiteral("Add New Trip Type"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));

    lstDives = new ReportList(this);
    lstDives->setObjectName(QStringLiteral("lstDives"));
    // The id column stays empty; it is kept hidden.
    lstDives->setColumns({QStringLiteral("Date"), QStringLiteral("Time"),
                          QStringLiteral("No of People"), QStringLiteral("id")},
                         {90, 60, 90, 0});
    // Column 0 is filled through dateUtf8 and column 2 with the people count, so each column is
    // given a matching kind.
    lstDives->setColumnKind(0, ReportList::Kind::Date);
    lstDives->setColumnKind(2, ReportList::Kind::Number);
    cmdShowLog = new QPushButton(QStringLiteral("Show Selected Trip's Log"), this);
    cmdShowLog->setObjectName(QStringLiteral("cmdShowLog"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* moves = new QGridLayout;
    moves->addWidget(new QLabel(QStringLiteral("Move selected up:"), this), 0, 0);
    moves->addWidget(cmdMoveUp, 0, 1);
    moves->addWidget(new QLabel(QStringLiteral("Move selected down:"), this), 1, 0);
    moves->addWidget(cmdMoveDown, 1, 1);
    auto* side = new QVBoxLayout;
    side->addSpacing(20);
    side->addLayout(moves);
    side->addSpacing(16);
    side->addWidget(cmdDelete);
    side->addWidget(cmdAdd);
    side->addStretch();

    auto* types = new QVBoxLayout;
    types->addWidget(new QLabel(QStringLiteral("Trip Types:"), this));
    types->addWidget(lstTripTypes, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(types, 1);
    top->addLayout(side);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdShowLog);
    bottom->addStretch();
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addWidget(new QLabel(QStringLiteral("Trips Logged for this trip type:"), this));
    layout->addWidget(lstDives, 3);
    layout->addLayout(bottom);
    setFixedSize(QSize(420, 460));

    // Opening a trip in the roster comes with the roster.
    cmdShowLog->setEnabled(workspace_.hasFactory(kRoster));

    // The trips and the arrows always follow the type the list has current.
    connect(lstTripTypes, &ReportList::currentRecordChanged, this, [this] {
        fillTrips();
        updateMoveButtons();
    });
    connect(cmdMoveUp, &QPushButton::clicked, this, [this] { moveSelected(true); });
    connect(cmdMoveDown, &QPushButton::clicked, this, [this] { moveSelected(false); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmTripTypes::addType);
    connect(cmdDelete, &QPushButton::clicked, this, &frmTripTypes::deleteType);
    connect(cmdShowLog, &QPushButton::clicked, this, &frmTripTypes::showLog);
    // A double-click opens the trip only when the button could, so a double-click without a roster
    // does nothing.
    connect(lstDives, &ReportList::rowDoubleClicked, this, [this] {
        if (cmdShowLog->isEnabled()) {
            showLog();
        }
    });
    // Closing goes through the workspace, which owns the window.
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });

    // The list is filled once on opening; later changes patch it row by row.
    popTripTypes();
}

qint64 frmTripTypes::selectedType() const {
    return lstTripTypes->currentId();
}

void frmTripTypes::popTripTypes() {
    BusyCursor busy;
    {
        // The type the user was on stays current while it is listed; its trips are read once,
        // below.
        const QSignalBlocker quiet(lstTripTypes);
        fillTypes();
    }
    // This read is needed because the blocker kept currentRecordChanged from refilling the trips
    // while the types were set.
    fillTrips();
    updateMoveButtons();
}

void frmTripTypes::fillTypes() {
    // A failed read leaves this empty, so the list is emptied and no type is current.
    std::vector<TripType> types;
    attempt(workspace_.services().messages, this,
            QStringLiteral("The trip types could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                types = TripTypeStore(db).types();
            });
    std::vector<ReportList::Row> rows;
    rows.reserve(types.size());
    for (const TripType& t : types) {
        rows.push_back(typeRow(t));
    }
    // If the type that was current is gone, the first row becomes current.
    lstTripTypes->setRows(std::move(rows), ReportList::Fallback::FirstRecord);
}

void frmTripTypes::fillTrips() {
    const qint64 type = selectedType();
    // Negative means the type list has no current row, for example when it is empty.
    if (type < 0) {
        lstDives->clear();
        return;
    }
    ReportList::Rows rows = lstDives->newRows();
    attempt(workspace_.services().messages, this,
            QStringLiteral("The trips of the trip type could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                TripTypeStore(db).trips(type, [&rows](const TripOfTypeView& t) {
                    // One row per trip: the key "nID", then date, time, people and the empty
                    // hidden id column, in column order.
                    rows.add(t.tripId(), QString::number(t.tripId()) + QStringLiteral("ID"));
                    rows.dateUtf8(t.date());
                    rows.utf8(t.time());
                    rows.text(QString::number(t.people()));
                    rows.text(QStringView());
                });
            });
    // Replaces every row; the first trip becomes current when the one that was current is no
    // longer listed.
    lstDives->setRows(std::move(rows), ReportList::Fallback::FirstRecord);
}

void frmTripTypes::updateMoveButtons() {
    // By place in the list, so that a gap in the stored order never leaves a button that does
    // nothing.
    const int row = lstTripTypes->currentRow();
    // Example with three rows: row 0 has only down, row 2 has only up, and no current row (-1) has
    // neither.
    cmdMoveUp->setEnabled(row > 0);
    cmdMoveDown->setEnabled(row >= 0 && row < lstTripTypes->rowCount() - 1);
}

void frmTripTypes::moveSelected(bool up) {
    const qint64 type = selectedType();
    if (type < 0) {
        return;
    }
    // The place the store gives the type; an empty result leaves the list as it is.
    std::optional<int> to;
    if (!attempt(workspace_.services().messages, this,
                 QStringLiteral("The trip type could not be moved; the order is as it was."), [&] {
                     Db db = workspace_.database().open();
                     to = TripTypeStore(db).move(type, up);
                 })) {
        // The failure has already been reported, and the store's order is unchanged.
        return;
    }
    if (!to) {
        return;
    }
    // Only the moved row changes place; it stays current, and the trips listed are still its.
    {
        const ReportList::Change change(*lstTripTypes);
        const int row = lstTripTypes->findId(type);
        const ReportList::Row moved = lstTripTypes->row(row);
        lstTripTypes->removeRow(row);
        // The store's answer is used as the list index, so it counts from 0 like the rows.
        lstTripTypes->insertRow(*to, moved);
    }
    updateMoveButtons();
    // The roster and dive logging list trip types in this order, so they read it again.
    tellTripViews();
}

void frmTripTypes::addType() {
    // A dialog that has ended but is not deleted yet does not count.
    if (addDialog_ && addDialog_->isVisible()) {
        addDialog_->raise();
        addDialog_->activateWindow();
        return;
    }
    // The dialog deletes itself when it closes; the accepted handler checks addDialog_ before it
    // reads the new id.
    addDialog_ = new frmAddTripType(workspace_, this);
    addDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(addDialog_, &QDialog::accepted, this, [this] {
        if (addDialog_) {
            typeAdded(addDialog_->addedId());
        }
    });
    addDialog_->show();
}

void frmTripTypes::typeAdded(qint64 id) {
    // A new type comes last in the order: one row joins the list.
    std::vector<TripType> types;
    // All types are read, but only the one with the new id is appended; a failed read or a missing
    // id adds nothing.
    attempt(workspace_.services().messages, this,
            QStringLiteral("The trip types could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                types = TripTypeStore(db).types();
            });
    for (const TripType& t : types) {
        if (t.id == id) {
            lstTripTypes->appendRow(typeRow(t));
        }
    }
    // Adding the first type to an empty list makes it current, which fills its trips and sets the
    // arrows.
    if (!lstTripTypes->hasCurrent()) {
        lstTripTypes->setCurrentRow(0);
    }
    updateMoveButtons();
    tellTripViews();
}

void frmTripTypes::deleteType() {
    Messages& messages = workspace_.services().messages;
    const qint64 type = selectedType();
    if (type < 0) {
        return;
    }
    // The trips listed are read again first: the roster may have given the type a trip since.
    fillTrips();
    // Any trip of the type, even one from the read just made, blocks the deletion.
    if (lstDives->rowCount() > 0) {
        messages.warning(QStringLiteral("You cannot delete this trip type as it already has dives "
                                        "associated with it"),
                         {}, this);
        return;
    }
    // The list must keep at least one type, so the last one is never offered for deletion.
    if (lstTripTypes->rowCount() <= 1) {
        messages.information(QStringLiteral("You must have at least 1 trip type at any one time"),
                             {}, this);
        return;
    }
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete this trip type?"), {},
                           Messages::Icon::None, this)) {
        return;
    }
    // This default is only read when attempt succeeded, because a failed removal returns first.
    TripTypeStore::Removal removal = TripTypeStore::Removal::Missing;
    if (!attempt(messages, this,
                 QStringLiteral("The trip type could not be deleted; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     removal = TripTypeStore(db).remove(type);
                 })) {
        return;
    }
    if (removal == TripTypeStore::Removal::HasTrips) {
        // A trip was given people between the check above and the deletion.
        fillTrips();
        messages.warning(QStringLiteral("You cannot delete this trip type as it already has dives "
                                        "associated with it"),
                         {}, this);
        return;
    }
    // The row is looked up by id before the list changes, because the store's check may have taken
    // time.
    const int row = lstTripTypes->findId(type);
    if (removal == TripTypeStore::Removal::LastType) {
        messages.information(QStringLiteral("You must have at least 1 trip type at any one time"),
                             {}, this);
        return;
    }
    {
        // The neighbour that takes the deleted type's place becomes current, announced once.
        const ReportList::Change change(*lstTripTypes);
        lstTripTypes->removeRow(row);
        // Example: deleting row 2 of three leaves two rows, and min(2, 1) makes row 1 current;
        // deleting row 0 makes the new row 0 current.
        lstTripTypes->setCurrentRow(std::min(row, lstTripTypes->rowCount() - 1));
    }
    // The other windows drop the deleted type before the confirmation is shown.
    tellTripViews();
    messages.ok(QStringLiteral("Selected trip type has been deleted"), {}, this);
}

void frmTripTypes::showLog() {
    const int row = lstDives->currentRow();
    const qint64 type = selectedType();
    if (row < 0 || type < 0) {
        return;
    }
    // The row's date is day/month/year; the roster takes the trip by its date key.
    const QString shown = lstDives->text(row, 0);
    // Example: a shown date of dd/mm/yyyy becomes yyyymmdd, taking characters 6 to 9, then 3 to 4,
    // then 0 to 1.
    const QString dateKey = shown.mid(6, 4) + shown.mid(3, 2) + shown.mid(0, 2);
    const QString time = lstDives->text(row, 1);
    BusyCursor busy;
    // Without a roster to hand the trip to, nothing happens; the busy cursor only covers the
    // roster's loading.
    if (auto* roster = workspace_.handOff<RosterHandOff>(kRoster)) {
        roster->showTrip(dateKey, time, type);
    }
}

void frmTripTypes::tellTripViews() {
    // Each of the two windows that is found reloads its trip types; a window that is not found is
    // skipped.
    for (const QString& name : {kRoster, kDiveLogging}) {
        if (auto* view = workspace_.findAs<TripViewHandOff>(name)) {
            view->reloadTripTypes();
        }
    }
}
