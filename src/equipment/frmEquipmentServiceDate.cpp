/*
 * Edits one stock item's next service day. editItem reads the item and its label and sets the
 * picker. Save writes the picked day, or 0 when the tick box is off, through
 * EquipmentStore::saveItem, which compares against the item as read. If another desk changed the
 * item meanwhile, the user is warned with the stored values, the stored item becomes the new base
 * and the window stays open; otherwise the window hides. After a stored save or a detected change,
 * an open equipment window refreshes that item.
 */
#include "equipment/frmEquipmentServiceDate.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "equipment/EquipmentFormats.h"
#include "equipment/EquipmentStore.h"
#include "equipment/frmEquipment.h"
#include "platform/Attempt.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "widgets/SavedElsewhere.h"

frmEquipmentServiceDate::frmEquipmentServiceDate(Workspace& workspace)
    : workspace_(workspace), service_(this) {
    setObjectName(QStringLiteral("frmEquipmentServiceDate"));
    setWindowTitle(QStringLiteral("Set Service Date"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav04.svg")));

    // Which item the window stands for, since the equipment window moves on meanwhile.
    lblItem = new QLabel(this);
    lblItem->setObjectName(QStringLiteral("lblItem"));
    QFont bold = lblItem->font();
    bold.setBold(true);
    lblItem->setFont(bold);
    chkUseServiceDate = new QCheckBox(QStringLiteral("Use Service Date:"), this);
    chkUseServiceDate->setObjectName(QStringLiteral("chkUseServiceDate"));
    // This puts the box to the right of its caption.
    chkUseServiceDate->setLayoutDirection(Qt::RightToLeft);
    // The box is ticked before the toggled connection exists, so this call does not run the follow
    // lambda.
    chkUseServiceDate->setChecked(true);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(lblItem);
    form->addRow(chkUseServiceDate);
    form->addRow(QStringLiteral("Service Date:"), service_.layout);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(QSize(320, 150));

    // Unticking greys out the picker and its step buttons; they keep their day, which Save ignores
    // while the box is unticked.
    const auto follow = [this](bool ticked) {
        service_.picker->setEnabled(ticked);
        service_.back->setEnabled(ticked);
        service_.forward->setEnabled(ticked);
    };
    connect(chkUseServiceDate, &QCheckBox::toggled, this, follow);
    connect(cmdSave, &QPushButton::clicked, this, &frmEquipmentServiceDate::save);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEquipmentServiceDate::hideWindow);
}

void frmEquipmentServiceDate::editItem(qint64 itemId) {
    item_ = itemId;
    // The base is cleared first, so a failed read cannot leave the previous item as what Save
    // compares with.
    read_.reset();
    std::optional<StockItem> item;
    std::optional<ItemLabel> label;
    // Without the item's details the window still serves: the picker then starts on today.
    attempt(workspace_.services().messages, this,
            QStringLiteral("The item's service date could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                EquipmentStore store(db);
                item = store.item(itemId);
                label = store.label(itemId);
            });
    read_ = item;
    // A due day of 0 means none. Both 0 and a number that gives no valid date start the picker on
    // today.
    const long due = item ? item->serviceDue : 0;
    const QDate day = Dates::fromDateNumber(due);
    service_.setDate(due > 0 && day.isValid() ? day : workspace_.services().clock.today());
    lblItem->setText(label ? label->type + QStringLiteral(" - ") + label->model + QLatin1Char(' ') +
                                 label->shopId
                           : QString());
}

void frmEquipmentServiceDate::save() {
    Messages& messages = workspace_.services().messages;
    // 0 clears the service day; otherwise the picked day is stored as its date number.
    const long due = chkUseServiceDate->isChecked() ? Dates::dateNumber(service_.date()) : 0;
    RowUpdate::Result saved;
    // The result stays Gone when the item cannot be read, so Save then reports an error and hides.
    saved.kind = RowUpdate::Result::Kind::Gone;
    std::optional<StockItem> now;
    if (!attempt(messages, this,
                 QStringLiteral("The service date could not be saved; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     EquipmentStore store(db);
                     // Not read when the window was opened: compared with the item as it is.
                     const std::optional<StockItem> read = read_ ? read_ : store.item(item_);
                     if (!read) {
                         return;
                     }
                     StockItem edited = *read;
                     edited.serviceDue = due;
                     saved = store.saveItem(*read, edited);
                     if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
                         // The item is read again in the same database, so the next Save compares
                         // with what is stored now.
                         now = store.item(item_);
                     }
                 })) {
        // The failure was reported by attempt; the window stays open with the picked day.
        return;
    }
    if (saved.kind == RowUpdate::Result::Kind::ChangedElsewhere) {
        RowUpdate::Result shown = saved;
        // Stored values arrive as raw date numbers and are formatted as service days for the
        // warning.
        for (QVariant& value : shown.storedNow) {
            value = EquipmentFormats::serviceDue(static_cast<long>(value.toLongLong()));
        }
        messages.warning(changedElsewhereMessage(QStringLiteral("This item"), shown,
                                                 EquipmentStore::itemFieldCaptions()),
                         {}, this);
        // The window stays open with the day picked; a second Save is compared with the item
        // as stored now, and so is on purpose.
        read_ = now;
        if (auto* equipment = workspace_.find<frmEquipment>()) {
            equipment->refreshItem(item_);
        }
        return;
    }
    if (!saved.saved()) {
        messages.ok(QStringLiteral("Error in updating the Service Date"), {}, this);
    } else {
        // A stored save leaves no base behind; the next editItem reads the item afresh.
        read_.reset();
        if (auto* equipment = workspace_.find<frmEquipment>()) {
            equipment->refreshItem(item_);
        }
    }
    hideWindow();
}

void frmEquipmentServiceDate::hideWindow() {
    // Inside a frame, the frame is hidden rather than the bare widget.
    if (auto* frame = parentWidget()) {
        frame->hide();
    } else {
        hide();
    }
}
