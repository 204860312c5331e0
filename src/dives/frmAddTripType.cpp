/*
 * A dialog that takes a new trip type's name, checks it and stores it, keeping the new id for the
 * caller through addedId. The constructor builds the name box and buttons and wires Add to add()
 * and Cancel to reject(). add() cleans the name and checks its length, then checks it against the
 * stored names and inserts it within one database attempt. The dialog is accepted only after that
 * step, so a refusal or a failure leaves it open with the name still in the box.
 */
#include "dives/frmAddTripType.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dives/TripTypeStore.h"
#include "platform/Attempt.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/Db.h"

frmAddTripType::frmAddTripType(Workspace& workspace, QWidget* parent)
    : QDialog(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("frmAddTripType"));
    setWindowTitle(QStringLiteral(" Add New Trip Type"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    txtTripType = new QLineEdit(this);
    txtTripType->setObjectName(QStringLiteral("txtTripType"));
    // Limits what can be typed to 100 characters.
    txtTripType->setMaxLength(100);
    cmdAdd = new QPushButton(QStringLiteral("Add Trip type"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("New Trip Type Name:"), this));
    layout->addWidget(txtTripType);
    layout->addLayout(buttons);
    // Fixed at the layout's natural height and at least 320 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));

    connect(cmdAdd, &QPushButton::clicked, this, &frmAddTripType::add);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAddTripType::add() {
    Messages& messages = workspace_.services().messages;
    const QString name = TripTypeStore::cleanName(txtTripType->text());
    // The length is checked after cleaning, so it counts the name as it would be stored.
    if (name.size() < 3) {
        messages.warning(
            QStringLiteral("Please enter a trip type name that is at least 3 characters long"), {},
            this);
        return;
    }
    // The box shows the cleaned name, so a name refused as taken stays in the dialog in its stored
    // form.
    txtTripType->setText(name);
    TripTypeStore::NameProblem problem = TripTypeStore::NameProblem::None;
    qint64 id = -1;
    // The check and the insert share one open database, and add() runs only when checkName reports
    // no problem.
    if (!attempt(messages, this, QStringLiteral("The trip type could not be added."), [&] {
            Db db = workspace_.database().open();
            TripTypeStore types(db);
            problem = types.checkName(name);
            if (problem == TripTypeStore::NameProblem::None) {
                id = types.add(name);
            }
        })) {
        // attempt() has reported the database failure, and the dialog stays open with the name.
        return;
    }
    // A name already in use keeps the dialog open so that another can be typed.
    if (problem == TripTypeStore::NameProblem::Taken) {
        messages.warning(
            QStringLiteral("There is already a triplist with this name, please enter a new name"),
            {}, this);
        return;
    }
    // The caller reads this through addedId once the dialog is accepted.
    added_ = id;
    messages.information(QStringLiteral("New trip type added successfully"), {}, this);
    accept();
}
