/*
 * Shows the stock of one equipment type at a time. A combo picks the type, a list holds its items
 * with their hire, lend, repair and service-due state, counters sum up the type, and buttons act
 * on the current item. Loading runs fillEquipmentTypes, typeChosen, popEquipmentList and then
 * showItemStatus. Each action writes through EquipmentStore and then calls placeItems, which
 * re-reads only the touched items and puts their rows where the store places them. typeId_ (the
 * chosen type) and shown_ (the current item as last read) are shared by these steps, and the
 * captions set by showItemStatus tell the click handlers whether to send an item out or take it
 * back.
 */
#include "equipment/frmEquipment.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "equipment/EquipmentFormats.h"
#include "equipment/frmAddEquipment.h"
#include "equipment/frmEquipmentHistory.h"
#include "equipment/frmEquipmentServiceDate.h"
#include "equipment/frmHireOut.h"
#include "equipment/frmLendOut.h"
#include "equipment/frmRepairProblem.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/SchoolChanges.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "widgets/ReportList.h"
#include "widgets/SavedElsewhere.h"

namespace {

// Cell texts of the three state columns. setLooks and showItemStatus compare cells with kYes, so
// rows must be built with these same strings.
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
const QColor kRed(255, 0, 0);

// The action buttons' captions double as the item's state. showItemStatus sets them, and the click
// handlers compare them with the send-out captions to choose between sending out and taking back.
const QString kRepair = QStringLiteral("Repair");
const QString kFixed = QStringLiteral("Fixed");
const QString kLendOut = QStringLiteral("Lend Out");
const QString kLendReturn = QStringLiteral("Lend Return");
const QString kHireOut = QStringLiteral("Hire Out");
const QString kHireReturn = QStringLiteral("Hire Return");

// The list's columns: model, shop ID, the three states and the service day.
constexpr int kModel = 0;
constexpr int kShopId = 1;
// Column 3, On Lend, lies between kOnHire and kInRepair, so setLooks colours columns 2 to 4 in one
// loop.
constexpr int kOnHire = 2;
constexpr int kInRepair = 4;
constexpr int kServiceDue = 5;
// 1800 twips, and room for the longer model names schools use.
constexpr int kModelWidth = 160;

// A read-only box that takes no focus and shows one of the type's counters; it reads "0" until
// showItemStatus fills it.
QLineEdit* counter(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(48);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QString yesNo(bool value) {
    return value ? kYes : kNo;
}

// The texts must follow the column order given to setColumns and used by popEquipmentList. The id
// lets findId locate the row later.
ReportList::Row rowOf(const StockItem& item) {
    ReportList::Row row;
    row.id = item.id;
    row.texts = {item.model,           item.shopId,
                 yesNo(item.onHire),   yesNo(item.onLend),
                 yesNo(item.inRepair), EquipmentFormats::serviceDue(item.serviceDue)};
    return row;
}

// A text of several lines as a box shows it.
QString shownLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

frmEquipment::frmEquipment(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmEquipment"));
    // Each batch of changed rows carries the stock ids that changed and whether any type row was
    // touched.
    connect(&workspace_.changes(), &SchoolChanges::rowsChanged, this,
            [this](const ChangedRows& rows) {
                // Taking an item out or back writes its stock row too, so the stock rows say
                // every change the list shows.
                const QSet<qint64> items = rows.of(QStringLiteral("Equipment_Stock"));
                const bool types = rows.touches(QStringLiteral("Equipment_type"));
                // Nothing relevant changed and following_ is not behind, so the list is left as it
                // is.
                if (!following_.behind() && !types && items.isEmpty()) {
                    return;
                }
                // A full refill is chosen when types changed, when following_ is behind, or when
                // more items changed than SchoolChanges::kRefillAbove. Otherwise only the named
                // items are placed again.
                followOtherDesks(items, types || following_.behind() ||
                                            items.size() > SchoolChanges::kRefillAbove);
            });
    // The back signal always brings a full refill.
    connect(&workspace_.changes(), &SchoolChanges::back, this,
            [this] { followOtherDesks({}, true); });
    setWindowTitle(QStringLiteral(" Equipment"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav04.svg")));

    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setEditable(false);
    cmbType->setMinimumWidth(180);
    txtInStock = counter(this, "txtInStock");
    txtAvailable = counter(this, "txtAvailable");
    QFont bold = txtAvailable->font();
    bold.setBold(true);
    txtAvailable->setFont(bold);
    txtNoRepair = counter(this, "txtNoRepair");
    txtNoHire = counter(this, "txtNoHire");
    txtNoLend = counter(this, "txtNoLend");

    lstEquipment = new ReportList(this);
    lstEquipment->setObjectName(QStringLiteral("lstEquipment"));
    // 1800, 800, 800, 800, 900 and 1300 twips, widened where a text would be cut.
    lstEquipment->setColumns(
        {QStringLiteral("Model"), QStringLiteral("Shop ID"), QStringLiteral("On Hire"),
         QStringLiteral("On Lend"), QStringLiteral("In Repair"), QStringLiteral("Service Due")},
        {kModelWidth, 90, 64, 64, 70, 90});
    lstEquipment->setColumnKind(kServiceDue, ReportList::Kind::Date);

    txtShopID = new QLineEdit(this);
    txtShopID->setObjectName(QStringLiteral("txtShopID"));
    txtShopID->setMaxLength(50);
    cmdEditShopID = button(this, "cmdEditShopID", QStringLiteral("Edit Shop ID"));
    cmdRepair = button(this, "cmdRepair", kRepair);
    cmdLend = button(this, "cmdLend", kLendOut);
    cmdHireOut = button(this, "cmdHireOut", kHireOut);
    cmdChangeService = button(this, "cmdChangeService", QStringLiteral("Service Date"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete"));
    cmdAdd = button(this, "cmdAdd", QStringLiteral("Add New"));
    cmdHistory = button(this, "cmdHistory", QStringLiteral("View History"));
    txtComment = new QPlainTextEdit(this);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    txtComment->setReadOnly(true);
    // Tab moves the focus on rather than being typed into the read-only box.
    txtComment->setTabChangesFocus(true);
    txtComment->setFixedHeight(96);
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Type"), this));
    top->addWidget(cmbType);
    top->addStretch();

    // The type's counters head the column of actions.
    auto* counters = new QFormLayout;
    counters->setLabelAlignment(Qt::AlignRight);
    const struct {
        const char* caption;
        QLineEdit* box;
    } shown[] = {{"Total:", txtInStock},
                 {"Available:", txtAvailable},
                 {"No. In Repair:", txtNoRepair},
                 {"No. Hired Out:", txtNoHire},
                 {"No. Lent Out:", txtNoLend}};
    for (const auto& s : shown) {
        auto* label = new QLabel(QLatin1String(s.caption), this);
        if (s.box == txtAvailable) {
            label->setFont(bold);
        }
        counters->addRow(label, s.box);
    }

    auto* shop = new QHBoxLayout;
    shop->addWidget(new QLabel(QStringLiteral("Shop ID:"), this));
    shop->addWidget(txtShopID, 1);
    auto* actions = new QVBoxLayout;
    actions->addLayout(counters);
    actions->addSpacing(10);
    actions->addLayout(shop);
    actions->addWidget(cmdEditShopID);
    actions->addSpacing(10);
    actions->addWidget(cmdHireOut);
    actions->addWidget(cmdLend);
    actions->addWidget(cmdRepair);
    actions->addWidget(cmdChangeService);
    actions->addSpacing(10);
    actions->addWidget(cmdHistory);
    actions->addWidget(cmdAdd);
    actions->addWidget(cmdDelete);
    actions->addStretch();

    auto* items = new QVBoxLayout;
    items->addWidget(new QLabel(QStringLiteral("Items:"), this));
    items->addWidget(lstEquipment, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(items, 1);
    middle->addLayout(actions);

    auto* bottom = new QHBoxLayout;
    auto* comments = new QVBoxLayout;
    comments->addWidget(new QLabel(QStringLiteral("Item Comments:"), this));
    comments->addWidget(txtComment);
    bottom->addLayout(comments, 1);
    bottom->addWidget(cmdClose, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    setFixedSize(QSize(860, 560));

    // Changing the combo reloads the list from its first row; fillEquipmentTypes blocks this
    // signal while it rebuilds the combo.
    connect(cmbType, &QComboBox::currentIndexChanged, this, &frmEquipment::typeChosen);
    // The shop ID, the comment and the buttons always speak of the item the list has current,
    // also after a heading sort moved it.
    connect(lstEquipment, &ReportList::currentRecordChanged, this, &frmEquipment::showItemStatus);
    connect(cmdEditShopID, &QPushButton::clicked, this, &frmEquipment::editShopId);
    connect(txtShopID, &QLineEdit::returnPressed, this, &frmEquipment::editShopId);
    connect(cmdHireOut, &QPushButton::clicked, this, &frmEquipment::hireClicked);
    connect(cmdLend, &QPushButton::clicked, this, &frmEquipment::lendClicked);
    connect(cmdRepair, &QPushButton::clicked, this, &frmEquipment::repairClicked);
    connect(cmdChangeService, &QPushButton::clicked, this, &frmEquipment::serviceDateClicked);
    connect(cmdDelete, &QPushButton::clicked, this, &frmEquipment::deleteClicked);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEquipment::addClicked);
    connect(cmdHistory, &QPushButton::clicked, this, &frmEquipment::historyClicked);
    // Close only hides the window, so its dialogs and chosen type remain for the next show.
    connect(cmdClose, &QPushButton::clicked, this, &frmEquipment::hideWindow);

    Messages& messages = workspace_.services().messages;
    // The four dialogs are made once, as children of this window, and each ask() reuses them.
    addDialog_ = new frmAddEquipment(this, messages);
    hireDialog_ = new frmHireOut(this, messages);
    lendDialog_ = new frmLendOut(this, messages);
    repairDialog_ = new frmRepairProblem(this);

    // Nothing is chosen until the window is shown: only "Close" works.
    showItemStatus();
}

// spontaneous() is true for shows that come from the window system, such as restoring a minimised
// window. Only shows the program asks for read the types again.
void frmEquipment::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        // Types may have been added, moved or removed while the window was hidden.
        fillEquipmentTypes();
    }
}

// ---- Types and the list ---------------------------------------------------------------------

void frmEquipment::fillEquipmentTypes() {
    std::vector<EquipmentType> types;
    // A failed read is reported and leaves the combo and the list as they were.
    if (!attempt(say(), this,
                 QStringLiteral("The equipment types could not be read from the database."), [&] {
                     Db db = workspace_.database().open();
                     types = EquipmentStore(db).types();
                 })) {
        return;
    }
    int keep = -1;
    {
        // Signals are blocked so that clearing and refilling the combo does not call typeChosen
        // for each index.
        const QSignalBlocker block(cmbType);
        cmbType->clear();
        for (const EquipmentType& t : types) {
            if (t.id == typeId_) {
                keep = cmbType->count();
            }
            cmbType->addItem(t.name, QVariant::fromValue(static_cast<qlonglong>(t.id)));
        }
        // The type chosen before keeps its place when it still exists. Otherwise the first type is
        // chosen, or none (-1) when there are no types.
        cmbType->setCurrentIndex(keep >= 0 ? keep : (types.empty() ? -1 : 0));
    }
    cmbType->setEnabled(!types.empty());
    if (keep >= 0) {
        // The chosen type's items are as they were: the list stays.
        return;
    }
    // Reached when the earlier type is gone or none was chosen; an index of -1 empties the list.
    typeChosen(cmbType->currentIndex());
}

void frmEquipment::typeChosen(int index) {
    // Each combo item's data holds its type id. Having no type gives -1, which popEquipmentList,
    // showItemStatus and addClicked take as nothing chosen.
    typeId_ = index >= 0 ? cmbType->itemData(index).toLongLong() : -1;
    popEquipmentList(0);
    showItemStatus();
}

// Reads every item of the chosen type and rebuilds the list. Without a type, or when the read
// fails, the list ends up empty.
void frmEquipment::popEquipmentList(int position) {
    std::vector<StockItem> items;
    if (typeId_ >= 0) {
        BusyCursor busy;
        attempt(say(), this,
                QStringLiteral("The items could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    items = EquipmentStore(db).items(typeId_);
                });
    }
    // Columns are filled in the same order rowOf uses.
    ReportList::Rows rows = lstEquipment->newRows();
    for (const StockItem& item : items) {
        rows.add(item.id);
        rows.text(item.model);
        rows.text(item.shopId);
        rows.text(yesNo(item.onHire));
        rows.text(yesNo(item.onLend));
        rows.text(yesNo(item.inRepair));
        rows.text(EquipmentFormats::serviceDue(item.serviceDue));
    }
    // The caller shows the item's state once the list is filled.
    const ReportList::Change change(*lstEquipment, ReportList::Change::Quiet);
    lstEquipment->setRows(std::move(rows));
    for (int i = 0; i < lstEquipment->rowCount(); ++i) {
        setLooks(i);
    }
    updateModelColumn();
    // A row is chosen only when setRows left none current. Example: position 7 with five rows
    // picks row 4, and a negative position picks row 0.
    if (!lstEquipment->hasCurrent() && lstEquipment->rowCount() > 0) {
        lstEquipment->setCurrentRow(std::clamp(position, 0, lstEquipment->rowCount() - 1));
    }
}

// Looks are not part of the row texts, so every row put into the list needs this call again.
void frmEquipment::setLooks(int row) {
    lstEquipment->setCellBold(row, kShopId, true);
    for (int c = kOnHire; c <= kInRepair; ++c) {
        lstEquipment->setCellColour(row, c, lstEquipment->text(row, c) == kYes ? kRed : QColor());
    }
}

void frmEquipment::updateModelColumn() {
    // A type whose items have no model at all shows no "Model" column.
    bool anyModel = false;
    for (int i = 0; i < lstEquipment->rowCount() && !anyModel; ++i) {
        anyModel = !lstEquipment->text(i, kModel).isEmpty();
    }
    // Nothing to do when the column's shown state already matches; for example, when some item has
    // a model and the column is already shown.
    if (anyModel == !lstEquipment->isColumnHidden(kModel)) {
        return;
    }
    lstEquipment->setColumnHidden(kModel, !anyModel);
    // A column that is shown again is widened back to kModelWidth if it returns narrower.
    if (anyModel && lstEquipment->columnWidth(kModel) < kModelWidth) {
        lstEquipment->setColumnWidth(kModel, kModelWidth);
    }
}

// Updates the rows of the given items without reading the whole list; the store tells, for each id
// still in the chosen type, where it now stands. position and pick decide the current row
// afterwards, and Pick::Always sets it even when the item acted on is still listed.
void frmEquipment::placeItems(const std::vector<qint64>& ids, int position, Pick pick) {
    std::vector<PlacedItem> placed;
    // With no type chosen nothing is read, so the rows are only removed. A failed read returns
    // before the list is touched, and the state is not shown again.
    if (typeId_ >= 0 &&
        !attempt(say(), this,
                 QStringLiteral("The list of items could not be brought up to date."), [&] {
                     Db db = workspace_.database().open();
                     placed = EquipmentStore(db).placed(typeId_, ids);
                 })) {
        return;
    }
    {
        // The item the user acted on stays current wherever its row goes; only when it left the
        // list (deleted) does the row that took its place become current. The state is shown
        // once, below.
        const ReportList::Change change(*lstEquipment, ReportList::Change::Quiet);
        for (const qint64 id : ids) {
            // All the given rows come out first, so the store's positions apply to a list without
            // them.
            lstEquipment->removeRow(lstEquipment->findId(id));
        }
        // By place: each row then goes where the whole list read again would have it.
        for (const PlacedItem& p : placed) {
            lstEquipment->insertRow(p.position, rowOf(p.item));
            setLooks(lstEquipment->findId(p.item.id));
        }
        updateModelColumn();
        if ((pick == Pick::Always || !lstEquipment->hasCurrent()) &&
            lstEquipment->rowCount() > 0) {
            lstEquipment->setCurrentRow(std::clamp(position, 0, lstEquipment->rowCount() - 1));
        }
    }
    // Shown once, after the guard ends, for the whole update.
    showItemStatus();
}

void frmEquipment::followOtherDesks(const QSet<qint64>& items, bool all) {
    // Errors from the reads in here are reported through say(), which takes its Messages from
    // following_.
    following_.pass([&] {
        if (all) {
            fillEquipmentTypes();
            // The list is read again even when fillEquipmentTypes kept the type, and the current
            // row is kept by its place.
            popEquipmentList(selectedPosition());
            showItemStatus();
        } else if (typeId_ >= 0) {
            // Only the changed items are placed again, at the place of the current row.
            placeItems(std::vector<qint64>(items.cbegin(), items.cend()), selectedPosition());
        }
    });
}

void frmEquipment::refreshItem(qint64 itemId) {
    placeItems({itemId}, selectedPosition());
}

// No current row (-1) gives 0.
int frmEquipment::selectedPosition() const {
    return std::max(lstEquipment->currentRow(), 0);
}

qint64 frmEquipment::selectedItem() const {
    return lstEquipment->currentId();
}

// ---- The selected item's state --------------------------------------------------------------

void frmEquipment::showItemStatus() {
    // Everything starts from the no-item state: the captions return to the send-out texts, all
    // item buttons are off and shown_ is cleared.
    txtComment->clear();
    cmdRepair->setText(kRepair);
    cmdLend->setText(kLendOut);
    cmdHireOut->setText(kHireOut);
    for (QPushButton* b :
         {cmdLend, cmdHireOut, cmdRepair, cmdDelete, cmdChangeService, cmdEditShopID, cmdHistory}) {
        b->setEnabled(false);
    }
    // Adding needs only a chosen type, not a current item.
    cmdAdd->setEnabled(typeId_ >= 0);
    shown_.reset();

    const qint64 id = selectedItem();
    TypeCounts counts;
    std::optional<OutingRecord> open;
    // With no type nothing is read, and every counter shows 0.
    if (typeId_ >= 0) {
        attempt(say(), this,
                QStringLiteral("The item's state could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    EquipmentStore store(db);
                    if (id >= 0) {
                        shown_ = store.item(id);
                        // At most one open record is read, in the order repair, then lend, then
                        // hire, which is the same order the captions are chosen in below.
                        if (shown_ && shown_->inRepair) {
                            open = store.openRecord(id, Outing::Repair);
                        } else if (shown_ && shown_->onLend) {
                            open = store.openRecord(id, Outing::Lend);
                        } else if (shown_ && shown_->onHire) {
                            open = store.openRecord(id, Outing::Hire);
                        }
                    }
                    // Counts are read even without a current item. A failed read leaves shown_
                    // empty and the counters at 0.
                    counts = store.counts(typeId_);
                });
    }
    txtInStock->setText(QString::number(counts.total));
    txtAvailable->setText(QString::number(counts.available));
    txtNoRepair->setText(QString::number(counts.inRepair));
    txtNoHire->setText(QString::number(counts.hiredOut));
    txtNoLend->setText(QString::number(counts.lentOut));

    if (id < 0) {
        txtShopID->setText(QStringLiteral("-"));
        return;
    }
    // An item that could not be read still gets these buttons, with an empty shop ID box.
    cmdDelete->setEnabled(true);
    cmdEditShopID->setEnabled(true);
    cmdRepair->setEnabled(true);
    cmdHistory->setEnabled(true);
    cmdChangeService->setEnabled(true);
    txtShopID->setText(shown_ ? shown_->shopId : QString());
    const QDate today = workspace_.services().clock.today();
    // An item in repair can only be marked fixed; lend and hire stay off.
    if (shown_ && shown_->inRepair) {
        cmdRepair->setText(kFixed);
        txtComment->setPlainText(shownLines(EquipmentFormats::repairComment(open, today)));
        return;
    }
    // Not in repair: hire and lend are offered, and either outing shuts out the other two actions.
    cmdLend->setEnabled(true);
    cmdHireOut->setEnabled(true);
    if (shown_ && shown_->onLend) {
        cmdLend->setText(kLendReturn);
        cmdRepair->setEnabled(false);
        cmdHireOut->setEnabled(false);
        txtComment->setPlainText(shownLines(EquipmentFormats::outComment(false, open, today)));
    } else if (shown_ && shown_->onHire) {
        cmdHireOut->setText(kHireReturn);
        cmdRepair->setEnabled(false);
        cmdLend->setEnabled(false);
        txtComment->setPlainText(shownLines(EquipmentFormats::outComment(true, open, today)));
    }
}

// ---- Actions --------------------------------------------------------------------------------

bool frmEquipment::refused(EquipmentStore::Outcome outcome) {
    // Gives true, after a warning, when the outcome is a refusal. Done gives false and no message.
    // A value outside the listed cases also counts as refused, with no message.
    Messages& messages = workspace_.services().messages;
    switch (outcome) {
        case EquipmentStore::Outcome::Done:
            return false;
        case EquipmentStore::Outcome::Missing:
            messages.warning(
                QStringLiteral("This item is no longer in the inventory; nothing was changed."), {},
                this);
            return true;
        case EquipmentStore::Outcome::NotPossible:
            messages.warning(
                QStringLiteral("This item is already out of the shop; nothing was changed."), {},
                this);
            return true;
    }
    return true;
}

void frmEquipment::editShopId() {
    const qint64 id = selectedItem();
    if (id < 0) {
        return;
    }
    Messages& messages = workspace_.services().messages;
    // shown_ is the item as read for the current row. saveShopId compares the typed ID with it to
    // notice changes made elsewhere.
    if (!shown_ || shown_->id != id) {
        // The item could not be read: there is nothing the typed ID could be compared with.
        refused(EquipmentStore::Outcome::Missing);
        return;
    }
    EquipmentStore::ShopIdSave change;
    std::optional<StockItem> now;
    if (!attempt(messages, this,
                 QStringLiteral("The shop ID could not be changed; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     EquipmentStore store(db);
                     // The item is read again only when the save found it changed elsewhere, so
                     // the next try is compared with the stored state.
                     change = store.saveShopId(*shown_, txtShopID->text());
                     if (change.saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
                         now = store.item(id);
                     }
                 })) {
        return;
    }
    if (change.duplicate) {
        messages.ok(QStringLiteral("Sorry, there is already an item of this type with the same "
                                   "shop ID. Please enter another ID"),
                    {}, this);
        // Nothing changed: the box shows the stored ID again, ready to be typed over.
        txtShopID->setText(shown_->shopId);
        txtShopID->setFocus();
        txtShopID->selectAll();
        return;
    }
    if (change.saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
        messages.warning(changedElsewhereMessage(QStringLiteral("This item"), change.saved,
                                                 EquipmentStore::itemFieldCaptions()),
                         {}, this);
        // The typed ID stays in its box; a second change is compared with the item as stored
        // now, and so is on purpose.
        if (now) {
            shown_ = now;
        }
        return;
    }
    // A vanished item is warned about, and placeItems then takes its row out. Any other result
    // refreshes the row with the new ID.
    if (change.saved.kind == RowUpdate::Result::Kind::Gone) {
        refused(EquipmentStore::Outcome::Missing);
    }
    placeItems({id}, selectedPosition());
}

void frmEquipment::hireClicked() {
    const qint64 id = selectedItem();
    if (id < 0) {
        return;
    }
    // The caption set by showItemStatus decides: anything other than "Hire Out" means the item is
    // on hire and is taken back.
    if (cmdHireOut->text() != kHireOut) {
        takeBack(Outing::Hire);
        return;
    }
    // The item id is also kept in the workspace state before the dialog opens.
    workspace_.state().CurrentStockID = static_cast<long>(id);
    // The dialog hands back the item it was opened for. The callback's result tells the dialog
    // whether to hide.
    hireDialog_->ask(id, [this](qint64 item, const QString& heldBy, int days) {
        return hire(item, heldBy, days, false);
    });
}

void frmEquipment::lendClicked() {
    const qint64 id = selectedItem();
    if (id < 0) {
        return;
    }
    if (cmdLend->text() != kLendOut) {
        takeBack(Outing::Lend);
        return;
    }
    workspace_.state().CurrentStockID = static_cast<long>(id);
    lendDialog_->ask(id, [this](qint64 item, const QString& heldBy, int days) {
        return hire(item, heldBy, days, true);
    });
}

void frmEquipment::repairClicked() {
    const qint64 id = selectedItem();
    if (id < 0) {
        return;
    }
    if (cmdRepair->text() != kRepair) {
        takeBack(Outing::Repair);
        return;
    }
    workspace_.state().CurrentStockID = static_cast<long>(id);
    repairDialog_->ask(
        id, [this](qint64 item, const QString& problem) { return repair(item, problem); });
}

// Serves both hiring and lending; lend chooses the store call and the error text. today is the
// workspace clock's date as a date number.
bool frmEquipment::hire(qint64 item, const QString& heldBy, int days, bool lend) {
    EquipmentStore::Outcome outcome = EquipmentStore::Outcome::Missing;
    const long today = Dates::dateNumber(workspace_.services().clock.today());
    if (!attempt(say(), this,
                 lend ? QStringLiteral("The item could not be lent out; nothing was changed.")
                      : QStringLiteral("The item could not be hired out; nothing was changed."),
                 [&] {
                     Db db = workspace_.database().open();
                     EquipmentStore store(db);
                     outcome = lend ? store.lendOut(item, heldBy, days, today)
                                    : store.hireOut(item, heldBy, days, today);
                 })) {
        return false;  // the dialog stays open with what was typed
    }
    // A refusal is warned about but still counts as handled: the dialog hides and the row is
    // refreshed to show the stored state.
    refused(outcome);
    placeItems({item}, selectedPosition());
    return true;
}

bool frmEquipment::repair(qint64 item, const QString& problem) {
    EquipmentStore::Outcome outcome = EquipmentStore::Outcome::Missing;
    const long today = Dates::dateNumber(workspace_.services().clock.today());
    if (!attempt(say(), this,
                 QStringLiteral("The item could not be sent for repair; nothing was changed."),
                 [&] {
                     Db db = workspace_.database().open();
                     outcome = EquipmentStore(db).sendForRepair(item, problem, today);
                 })) {
        return false;
    }
    // As in hire, a refused repair still hides the dialog and refreshes the row.
    refused(outcome);
    placeItems({item}, selectedPosition());
    return true;
}

// Ends an outing of the current item; the click handlers have already checked that an item is
// current.
void frmEquipment::takeBack(Outing outing) {
    const qint64 id = selectedItem();
    EquipmentStore::Outcome outcome = EquipmentStore::Outcome::Missing;
    const long today = Dates::dateNumber(workspace_.services().clock.today());
    if (!attempt(say(), this,
                 QStringLiteral("The item could not be taken back; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     // outing names which of repair, lend or hire is closed.
                     outcome = EquipmentStore(db).takeBack(id, outing, today);
                 })) {
        return;
    }
    refused(outcome);
    placeItems({id}, selectedPosition());
}

void frmEquipment::serviceDateClicked() {
    const qint64 id = selectedItem();
    if (id < 0) {
        return;
    }
    workspace_.state().CurrentStockID = static_cast<long>(id);
    // The dialog is loaded hidden and given the item before it is activated, so it appears already
    // showing that item.
    auto* dialog = workspace_.loadHidden<frmEquipmentServiceDate>();
    dialog->editItem(id);
    workspace_.activate(dialog);
}

void frmEquipment::deleteClicked() {
    const qint64 id = selectedItem();
    if (id < 0) {
        return;
    }
    Messages& messages = workspace_.services().messages;
    if (!messages.askYesNo(QStringLiteral("Are you sure you wish to delete this item?"),
                           QStringLiteral("Delete Equipment"), Messages::Icon::Question, this)) {
        return;
    }
    EquipmentStore::Outcome outcome = EquipmentStore::Outcome::Missing;
    if (!attempt(messages, this,
                 QStringLiteral("The item could not be deleted; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     outcome = EquipmentStore(db).removeItem(id);
                 })) {
        return;
    }
    // "Deleted" appears only when the store removed the item. In every case placeItems takes the
    // row out and puts back only what the store still places.
    if (!refused(outcome)) {
        messages.ok(QStringLiteral("Deleted"), {}, this);
    }
    placeItems({id}, selectedPosition());
}

void frmEquipment::addClicked() {
    if (typeId_ < 0) {
        return;
    }
    workspace_.state().CurrentEquipmentTypeID = static_cast<long>(typeId_);
    // The combo's text names the type in the dialog, and today sets its date picker.
    addDialog_->ask(typeId_, cmbType->currentText(), workspace_.services().clock.today(),
                    [this](const NewItems& items) { return addItems(items); });
}

bool frmEquipment::addItems(const NewItems& items) {
    std::vector<qint64> ids;
    Messages& messages = workspace_.services().messages;
    {
        // The busy cursor ends with this block, before any message box appears.
        BusyCursor busy;
        if (!attempt(messages, this,
                     QStringLiteral("The items could not be added; nothing was added."), [&] {
                         Db db = workspace_.database().open();
                         ids = EquipmentStore(db).addItems(items);
                     })) {
            return false;
        }
    }
    // No new ids means the type has gone. true still hides the dialog, and the types are read
    // again.
    if (ids.empty()) {
        messages.warning(QStringLiteral("This equipment type no longer exists; nothing was added."),
                         {}, this);
        fillEquipmentTypes();
        return true;
    }
    // The list starts from its first row again after adding.
    placeItems(ids, 0, Pick::Always);
    return true;
}

void frmEquipment::historyClicked() {
    const qint64 id = selectedItem();
    if (id < 0) {
        return;
    }
    // Loaded hidden and filled with the item's history before it is activated.
    auto* history = workspace_.loadHidden<frmEquipmentHistory>();
    history->popHistory(id);
    workspace_.activate(history);
}

void frmEquipment::hideWindow() {
    // When the window sits inside a parent frame widget, the frame is hidden so the whole window
    // goes.
    if (auto* frame = parentWidget()) {
        frame->hide();
    } else {
        hide();
    }
}

// following_ decides which Messages receives the reports, given the workspace's own.
Messages& frmEquipment::say() {
    return following_.messages(workspace_.services().messages);
}
