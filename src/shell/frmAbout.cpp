/*
 * Builds the About dialog as a fixed-size feature window that the workspace frames in its document
 * area, and opens the system information from it. OK, Escape and the close box all go through
 * reject, which hides the dialog and then closes its frame through the workspace. The system
 * information is gathered afresh on each press, so a school server that does not answer becomes
 * one line of it rather than stopping the dialog.
 */
#include "shell/frmAbout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "platform/Messages.h"
#include "shell/AppInfo.h"
#include "shell/Resources.h"
#include "shell/Workspace.h"
#include "shell/frmSystemInfo.h"
#include "store/DbError.h"

// No parent here: when the workspace adopts the dialog it gives it its place, and because the
// dialog is not modal it is put in a frame of the document area.
frmAbout::frmAbout(Workspace& workspace) : QDialog(nullptr), workspace_(workspace) {
    setObjectName(QStringLiteral("frmAbout"));
    loadResources();
    setWindowTitle(QStringLiteral("About ") + AppInfo::title());
    paintInHouseColours(this);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picIcon"));
    picture->setPixmap(QIcon(QStringLiteral(":/pictures/about.svg")).pixmap(QSize(64, 64)));

    auto* title = new QLabel(QStringLiteral("Vevu Divize Software"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont big = title->font();
    big.setPointSize(16);
    big.setBold(true);
    title->setFont(big);

    lblVersion = new QLabel(QStringLiteral("Version ") + AppInfo::version(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    auto* description = new QLabel(
        QStringLiteral("Customers, courses, trips, dive logs, sites, equipment and staff of a "
                       "diving school, in one database."),
        this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // OK rejects rather than accepts, so every way out takes the one closing path in reject.
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::reject);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::showSystemInfo);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(lblVersion);
    text->addSpacing(8);
    text->addWidget(description);
    text->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // Equal minimum and maximum sizes make the workspace give the frame neither a maximise button
    // nor a sizing border.
    setFixedSize(QSize(420, 200));
}

void frmAbout::reject() {
    // Hiding the dialog first lets its frame in the document area close without asking the
    // dialog again.
    QDialog::reject();
    // closing_ stops a nested call from closing the frame a second time while closeWindow is still
    // running.
    if (!closing_) {
        closing_ = true;
        workspace_.closeWindow(this);
        closing_ = false;
    }
}

void frmAbout::showSystemInfo() {
    try {
        QStringList desks;
        try {
            desks = workspace_.database().desks();
        } catch (const DbError& e) {
            // The rest of the information stands without the server's list.
            desks << QStringLiteral("(the school server does not answer: %1)").arg(e.text());
        }
        frmSystemInfo info(workspace_.state(), workspace_.settings(), desks, this);
        info.exec();
    } catch (const std::exception&) {
        // Anything else thrown while gathering or showing the information leaves only this short
        // message.
        workspace_.services().messages.ok(
            QStringLiteral("System Information Is Unavailable At This Time"), {}, this);
    }
}
