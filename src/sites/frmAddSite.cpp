/*
 * A modal dialog that stores one new dive site from a country, an area and a name. The country
 * list is read once when the dialog is built. Every edit of the country text rereads that
 * country's areas, so the area list always belongs to the country shown. `add` checks the three
 * texts and stores the site through SiteStore. It accepts only when the site is stored, and keeps
 * the new id for `addedId`.
 */
#include "sites/frmAddSite.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Attempt.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "sites/SiteStore.h"
#include "store/Db.h"
#include "store/Texts.h"

namespace {

// An editable list whose text is kept as typed: no completion, and Enter adds nothing to it.
QComboBox* typedList(QWidget* parent, const char* name) {
    // Without a completer, typing a prefix of a stored name does not turn it into that name.
    // NoInsert keeps a typed name out of the list, so the list holds only stored names.
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // The same 100-character limit as the site name box.
    combo->lineEdit()->setMaxLength(100);
    return combo;
}

}  // namespace

frmAddSite::frmAddSite(Workspace& workspace, QWidget* parent)
    : QDialog(parent), workspace_(workspace) {
    setObjectName(QStringLiteral("frmAddSite"));
    setWindowTitle(QStringLiteral(" Add New Dive Site"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Built before `fillAreas` runs at the end of the constructor, which reads and fills both
    // lists.
    cmbCountry = typedList(this, "cmbCountry");
    cmbLocation = typedList(this, "cmbLocation");
    txtSite = new QLineEdit(this);
    txtSite->setObjectName(QStringLiteral("txtSite"));
    txtSite->setMaxLength(100);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    // Each field takes two form rows: the question as a full-width label, then the caption with
    // its box.
    const auto field = [this](QFormLayout* form, const char* question, const char* label,
                              QWidget* box) {
        form->addRow(new QLabel(QLatin1String(question), this));
        form->addRow(QLatin1String(label), box);
    };
    auto* form = new QFormLayout;
    field(form, "Select a country or enter a new country name:", "Country:", cmbCountry);
    field(form, "Select an area or enter a new area name:", "Area:", cmbLocation);
    field(form, "Enter the site name:", "Site Name:", txtSite);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Fixed at the layout's own size, but at least 380 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));

    QStringList countries;
    // When the read fails, `countries` stays empty and the dialog still opens, with nothing to
    // pick.
    attempt(workspace_.services().messages, this,
            QStringLiteral("The countries of the dive sites could not be read from the database."),
            [&] {
                Db db = workspace_.database().open();
                countries = SiteStore(db).countries();
            });
    cmbCountry->addItems(countries);
    // An empty list leaves no entry chosen, so the country box starts blank for typing.
    cmbCountry->setCurrentIndex(countries.isEmpty() ? -1 : 0);
    // Called directly because no edit signal is connected yet; it fills the areas of the first
    // country.
    fillAreas(cmbCountry->currentText());

    // Picked or typed, every change of the country brings its areas.
    connect(cmbCountry, &QComboBox::editTextChanged, this, &frmAddSite::fillAreas);
    connect(cmdOK, &QPushButton::clicked, this, &frmAddSite::add);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the areas of the trimmed country text and offers them. A blank country runs no query and
// empties the area list.
void frmAddSite::fillAreas(const QString& country) {
    QStringList areas;
    if (!country.trimmed().isEmpty()) {
        attempt(workspace_.services().messages, this,
                QStringLiteral("The areas of the country could not be read from the database."),
                [&] {
                    Db db = workspace_.database().open();
                    // Trimmed the same way `add` trims, so "Spain " finds the areas stored under
                    // "Spain".
                    areas = SiteStore(db).areas(country.trimmed());
                });
    }
    cmbLocation->clear();
    cmbLocation->addItems(areas);
    if (areas.isEmpty()) {
        // Without this, the area last typed would stay in the edit field under a country it may
        // not belong to.
        cmbLocation->clearEditText();
    } else {
        // A country with stored areas offers its first area, which is also what `add` stores if
        // the user leaves it.
        cmbLocation->setCurrentIndex(0);
    }
}

// Checks in the order country, area, name and warns about the first blank one only. Each refusal
// keeps the dialog open.
void frmAddSite::add() {
    Messages& messages = workspace_.services().messages;
    const QString country = cmbCountry->currentText().trimmed();
    const QString area = cmbLocation->currentText().trimmed();
    if (country.isEmpty()) {
        messages.warning(QStringLiteral("Please enter a country name"), {}, this);
        return;
    }
    if (area.isEmpty()) {
        messages.warning(QStringLiteral("Please enter an area name"), {}, this);
        return;
    }
    if (txtSite->text().trimmed().isEmpty()) {
        messages.warning(QStringLiteral("Please enter a site name"), {}, this);
        return;
    }
    // Only the name has its apostrophes replaced, each by a backtick. For example, "Diver's Reef"
    // is stored as "Diver`s Reef". Country and area are stored as typed, trimmed.
    const QString name =
        Texts::replaceChars(txtSite->text().trimmed(), QStringLiteral("'"), QStringLiteral("`"));
    // The box shows the name as it is stored, which also holds if the add fails and the user tries
    // again.
    txtSite->setText(name);
    qint64 id = -1;
    // When the add fails, the dialog stays open with the entries as they are. `added_` stays -1.
    if (!attempt(messages, this, QStringLiteral("The dive site could not be added."), [&] {
            Db db = workspace_.database().open();
            id = SiteStore(db).add(country, area, name);
        })) {
        return;
    }
    // Set before `accept`, so handlers of the accepted signal can already read `addedId`.
    added_ = id;
    accept();
}
