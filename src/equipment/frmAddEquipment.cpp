/*
 * Builds a modal dialog for adding one or more stock items of a type. It has a read-only type
 * name, a model, an optional service day, a first shop ID and a quantity. `ask` sets the type and
 * the add callback, clears the model, resets the service picker to the given day and opens the
 * dialog. The ID, quantity and tick box keep their last values. On Add, the dialog confirms when
 * both model and ID are empty, then checks the quantity. It rewrites apostrophes in the model and
 * packs the values into a NewItems for the callback. It hides only when the callback gives true.
 */
#include "equipment/frmAddEquipment.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "equipment/EquipmentFormats.h"
#include "platform/Messages.h"
#include "store/Dates.h"
#include "store/Texts.h"

frmAddEquipment::frmAddEquipment(QWidget* parent, Messages& messages)
    : QDialog(parent), messages_(messages), service_(this) {
    setObjectName(QStringLiteral("frmAddEquipment"));
    setWindowTitle(QStringLiteral(" Add Equipment"));
    setModal(true);

    txtType = new QLineEdit(this);
    txtType->setObjectName(QStringLiteral("txtType"));
    // The type is set only through `ask`, so it can be neither edited nor tabbed into.
    txtType->setReadOnly(true);
    txtType->setFocusPolicy(Qt::NoFocus);
    txtModel = new QLineEdit(this);
    txtModel->setObjectName(QStringLiteral("txtModel"));
    txtModel->setMaxLength(50);
    chkUseServiceDate = new QCheckBox(QStringLiteral("Use Service Date:"), this);
    chkUseServiceDate->setObjectName(QStringLiteral("chkUseServiceDate"));
    txtInitID = new QLineEdit(this);
    txtInitID->setObjectName(QStringLiteral("txtInitID"));
    txtInitID->setMaxLength(50);
    txtQuantity = new QLineEdit(QStringLiteral("1"), this);
    txtQuantity->setObjectName(QStringLiteral("txtQuantity"));
    // Five characters allow numbers above 50 to be typed; the 1 to 50 range is enforced only when
    // Add is clicked.
    txtQuantity->setMaxLength(5);
    txtQuantity->setFixedWidth(60);
    cmdAdd = new QPushButton(QStringLiteral("Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Type:"), txtType);
    form->addRow(QStringLiteral("Model:"), txtModel);
    form->addRow(QString(), chkUseServiceDate);
    form->addRow(QStringLiteral("Service Date:"), service_.layout);
    form->addRow(QStringLiteral("Initial Store ID:"), txtInitID);
    form->addRow(QStringLiteral("Quantity:"), txtQuantity);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(QSize(360, 250));

    // The day only counts while the box is ticked.
    const auto follow = [this](bool ticked) {
        service_.picker->setEnabled(ticked);
        service_.back->setEnabled(ticked);
        service_.forward->setEnabled(ticked);
    };
    // The box starts unticked, so the day controls start disabled to match.
    follow(false);
    connect(chkUseServiceDate, &QCheckBox::toggled, this, follow);
    connect(cmdAdd, &QPushButton::clicked, this, &frmAddEquipment::addClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::hide);
}

void frmAddEquipment::ask(qint64 typeId, const QString& typeName, const QDate& today, Add add) {
    typeId_ = typeId;
    add_ = std::move(add);
    txtType->setText(typeName);
    // Only the model is cleared here; the initial ID, the quantity and the tick box stay as the
    // previous showing left them.
    txtModel->clear();
    // The picker is reset to the given day on every showing, even when the box is still ticked.
    service_.setDate(today);
    open();
    txtModel->setFocus();
}

void frmAddEquipment::addClicked() {
    // Both boxes must be empty to trigger the question. A "No" returns before the quantity is
    // checked, and a "Yes" goes on as if both boxes were filled.
    if (txtModel->text().isEmpty() && txtInitID->text().isEmpty() &&
        !messages_.askYesNo(
            QStringLiteral("Both the Model and ID boxes are empty, this can cause confusion unless "
                           "you edit the individual Shop IDs straight after add these items. Do "
                           "you wish to continue?"),
            {}, Messages::Icon::Question, this)) {
        return;
    }
    // A quantity such as "0", "51" or "abc" stops here with the box selected, and no items are
    // added.
    const std::optional<int> quantity = EquipmentFormats::quantity(txtQuantity->text());
    if (!quantity) {
        messages_.warning(QStringLiteral("Please enter a Quantity value between 1 and 50"), {},
                          this);
        txtQuantity->setFocus();
        txtQuantity->selectAll();
        return;
    }
    // The model is stored with backticks for apostrophes; the box shows what is stored.
    txtModel->setText(
        Texts::replaceChars(txtModel->text(), QStringLiteral("'"), QStringLiteral("`")));
    // The rewrite happens before the callback runs, so a refused add leaves the backticked model
    // in the box, and a retry sends that same text.
    NewItems items;
    items.type = typeId_;
    items.model = txtModel->text();
    // The ID goes as typed. Whether it becomes a first shop ID follows the NewItems rule on its
    // leading number.
    items.initialId = txtInitID->text();
    items.quantity = *quantity;
    // 0 means no service day, the same value StockItem uses for none. A picked day counts only
    // while the box is ticked.
    items.serviceDue = chkUseServiceDate->isChecked() ? Dates::dateNumber(service_.date()) : 0;
    // A false return keeps the dialog open with everything typed so far.
    if (add_ && add_(items)) {
        hide();
    }
}
