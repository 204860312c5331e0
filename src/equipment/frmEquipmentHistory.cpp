/*
 * Shows one item's history in a list. popHistory reads the item's label and its history entries in
 * one database attempt, then refills the list and makes its first row current. When the read
 * fails, the header goes blank and the list is emptied. Close passes the window to the workspace
 * instead of hiding it.
 */
#include "equipment/frmEquipmentHistory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "equipment/EquipmentStore.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "shell/Workspace.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "widgets/ReportList.h"

frmEquipmentHistory::frmEquipmentHistory(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmEquipmentHistory"));
    setWindowTitle(QStringLiteral(" Equipment History"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav04.svg")));

    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = lblHeader->font();
    bold.setBold(true);
    lblHeader->setFont(bold);
    lstHistory = new ReportList(this);
    lstHistory->setObjectName(QStringLiteral("lstHistory"));
    // The first column holds the start as eight digits: the order of the rows, not shown.
    lstHistory->setColumns(
        {QStringLiteral("date"), QStringLiteral("Date"), QStringLiteral("Date Returned"),
         QStringLiteral("Type"), QStringLiteral("Name")},
        {0, 90, 100, 90, 200});
    // Column 0 sorts as a number, so the eight-digit start orders the rows by day; columns 1 and 2
    // sort as dates.
    lstHistory->setColumnKind(0, ReportList::Kind::Number);
    lstHistory->setColumnKind(1, ReportList::Kind::Date);
    lstHistory->setColumnKind(2, ReportList::Kind::Date);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("History for: "), this));
    header->addWidget(lblHeader, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(lstHistory, 1);
    layout->addLayout(buttons);
    setFixedSize(QSize(540, 400));

    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
}

void frmEquipmentHistory::popHistory(qint64 itemId) {
    BusyCursor busy;
    // This is set before the read, so itemId() names the item even when the read fails.
    itemId_ = itemId;
    std::optional<ItemLabel> label;
    std::vector<HistoryEntry> entries;
    const bool read =
        attempt(workspace_.services().messages, this,
                QStringLiteral("The item's history could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    EquipmentStore store(db);
                    label = store.label(itemId);
                    entries = store.history(itemId);
                });
    // The header joins type, model and shop ID. For example, type "Tent", model "Dome" and shop ID
    // "T12" show as "Tent - Dome T12"; with no label it is blank.
    lblHeader->setText(label ? label->type + QStringLiteral(" - ") + label->model +
                                   QLatin1Char(' ') + label->shopId
                             : QString());
    ReportList::Rows rows = lstHistory->newRows();
    // After a failed read no rows are added, but the list is still replaced below, so the earlier
    // item's rows go.
    if (read) {
        qint64 line = 0;
        for (const HistoryEntry& e : entries) {
            // The key is a running line number from 1, in the order the store returned the
            // entries.
            rows.add(++line);
            rows.text(QString::number(e.date));
            rows.text(Dates::showDate(e.date));
            rows.text(Dates::showDate(e.returned));
            rows.text(e.kind);
            rows.text(e.name);
        }
    }
    // Another item's history (its rows are numbered, not keyed) starts from its first line.
    const ReportList::Change change(*lstHistory);
    lstHistory->setRows(std::move(rows));
    // Row 0 holds the store's first entry.
    lstHistory->setCurrentRow(0);
}
