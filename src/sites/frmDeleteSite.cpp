/*
 * A modal dialog that deletes one site once the user has picked the site that takes over its
 * trips. The country, area and site lists cascade: a country pick refills areas and sites, and an
 * area pick refills sites. Each list is read without the site being deleted, so that site can
 * never be chosen as its own replacement. On OK, `remove` hands the trips to the chosen site and
 * deletes it in one SiteStore call. It then makes any open trip list and dive-logging windows
 * reload their trip before accepting.
 */
#include "sites/frmDeleteSite.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Attempt.h"
#include "platform/Messages.h"
#include "shell/HandOffs.h"
#include "shell/Workspace.h"
#include "sites/SiteStore.h"
#include "store/Db.h"

frmDeleteSite::frmDeleteSite(Workspace& workspace, qint64 siteId, const QString& siteName,
                             QWidget* parent)
    : QDialog(parent), workspace_(workspace), siteId_(siteId), siteName_(siteName) {
    setObjectName(QStringLiteral("frmDeleteSite"));
    // The site name is kept in `siteName_` for the success message as well as the title.
    setWindowTitle(QStringLiteral("Delete site - ") + siteName);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The three pick lists are plain, not editable: only stored sites can be chosen.
    const auto list = [this](const char* name) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QLatin1String(name));
        combo->setMinimumWidth(220);
        return combo;
    };
    cmbCountry = list("cmbCountry");
    cmbLocation = list("cmbLocation");
    cmbSite = list("cmbSite");
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* prompt = new QLabel(
        QStringLiteral("Please choose a dive site as a replacement for any dives logged already:"),
        this);
    prompt->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Country:"), cmbCountry);
    form->addRow(QStringLiteral("Area:"), cmbLocation);
    form->addRow(QStringLiteral("Site:"), cmbSite);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));

    QStringList countries;
    // `siteId_` is passed as `except`. A country whose only site is the one being deleted is not
    // offered.
    attempt(workspace_.services().messages, this,
            QStringLiteral("The dive sites could not be read from the database."), [&] {
                Db db = workspace_.database().open();
                countries = SiteStore(db).countries(siteId_);
            });
    cmbCountry->addItems(countries);
    cmbCountry->setCurrentIndex(countries.isEmpty() ? -1 : 0);
    // Areas before sites: `fillSites` reads the current area, which `fillAreas` has just set.
    fillAreas();
    fillSites();
    // `fillSites` leaves no site chosen. The dialog starts with the first replacement chosen, so
    // OK works at once.
    cmbSite->setCurrentIndex(cmbSite->count() > 0 ? 0 : -1);

    // `activated` is emitted only for a user pick, not when the program sets the index.
    connect(cmbCountry, &QComboBox::activated, this, [this] {
        fillAreas();
        fillSites();
        // While the program-wide SuppressListClicks flag is set, the site list is left with
        // nothing chosen after a pick.
        if (!workspace_.state().SuppressListClicks) {
            cmbSite->setCurrentIndex(cmbSite->count() > 0 ? 0 : -1);
        }
    });
    connect(cmbLocation, &QComboBox::activated, this, [this] {
        fillSites();
        if (!workspace_.state().SuppressListClicks) {
            cmbSite->setCurrentIndex(cmbSite->count() > 0 ? 0 : -1);
        }
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmDeleteSite::remove);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the areas of the chosen country, without the site being deleted. With no country chosen,
// no query runs and the list empties.
void frmDeleteSite::fillAreas() {
    QStringList areas;
    if (cmbCountry->currentIndex() >= 0) {
        attempt(workspace_.services().messages, this,
                QStringLiteral("The areas of the country could not be read from the database."),
                [&] {
                    Db db = workspace_.database().open();
                    // The country is passed as its list text, untrimmed, because it came from the
                    // store.
                    areas = SiteStore(db).areas(cmbCountry->currentText(), siteId_);
                });
    }
    cmbLocation->clear();
    cmbLocation->addItems(areas);
    cmbLocation->setCurrentIndex(areas.isEmpty() ? -1 : 0);
}

// Refills the site list for the chosen country and area, keeping each site's id as item data for
// `remove`.
void frmDeleteSite::fillSites() {
    std::vector<Choice> sites;
    if (cmbLocation->currentIndex() >= 0) {
        attempt(workspace_.services().messages, this,
                QStringLiteral("The sites of the area could not be read from the database."), [&] {
                    Db db = workspace_.database().open();
                    sites = SiteStore(db).sites(cmbCountry->currentText(),
                                                cmbLocation->currentText(), siteId_);
                });
    }
    cmbSite->clear();
    for (const Choice& c : sites) {
        // The id is stored as qlonglong so that `currentData().toLongLong()` in `remove` reads it
        // back unchanged.
        cmbSite->addItem(c.text, QVariant::fromValue(static_cast<qlonglong>(c.value)));
    }
    // Chosen by the user, or by a pick of country or area.
    cmbSite->setCurrentIndex(-1);
}

// Deletes the site and hands its trips to the chosen replacement, then lets trip views reload
// before accepting.
void frmDeleteSite::remove() {
    if (cmbSite->currentIndex() < 0) {
        // Nothing chosen to take the trips: nothing is deleted.
        return;
    }
    const qint64 replacement = cmbSite->currentData().toLongLong();
    Messages& messages = workspace_.services().messages;
    bool existed = false;
    // The store does it all or nothing, so after a failure the dialog stays open and nothing was
    // changed.
    if (!attempt(messages, this,
                 QStringLiteral("The dive site could not be deleted; nothing was changed."), [&] {
                     Db db = workspace_.database().open();
                     existed = SiteStore(db).remove(siteId_, replacement);
                 })) {
        return;
    }
    // A site that was already gone gets no success message, but its trips were still handed on and
    // the dialog still closes.
    if (existed) {
        messages.warning(siteName_ + QStringLiteral(" dive site successfully deleted"), {}, this);
    }
    // Hidden before the trip windows reload, so the dialog is not left showing over them while
    // they work.
    hide();
    // Their trips may have named the site: they show the replacement now.
    for (const QString& name : {QStringLiteral("frmTripList"), QStringLiteral("frmDiveLogging")}) {
        // Only windows open and able to take the hand-off are reloaded; the others are skipped.
        if (auto* view = workspace_.findAs<TripViewHandOff>(name)) {
            view->reloadTrip();
        }
    }
    // The site window's accepted handler then refills its lists from the start.
    accept();
}
