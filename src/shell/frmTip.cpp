/*
 * Shows the tip-of-the-day dialog: a white panel holds a heading and the tip text, with OK and
 * Next Tip buttons beside it and a startup checkbox below. The checkbox writes straight to
 * Settings. The constructor first settles the random source, then lays out the widgets, then loads
 * the tip file that AppInfo::tipFile finds. loadTips fills the list and shows a first tip through
 * showNextTip, which each click of Next Tip calls again. When the file cannot be loaded, the label
 * instead explains how to create it.
 */
#include "shell/frmTip.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "shell/AppInfo.h"
#include "store/Settings.h"

frmTip::frmTip(Settings& settings, const QString& programFolder, QWidget* parent,
               std::function<double()> random)
    : QDialog(parent), settings_(settings), random_(std::move(random)) {
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral(" Tip of the Day"));
    // Without an injected source there is one generator seeded from the clock in milliseconds; the
    // shared_ptr lets the copyable std::function own it.
    if (!random_) {
        auto generator = std::make_shared<QRandomGenerator>(
            static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
        random_ = [generator] { return generator->generateDouble(); };
    }

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("picTip"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(white);

    auto* heading = new QLabel(QStringLiteral("Did you know..."), panel);
    heading->setObjectName(QStringLiteral("lblDidYouKnow"));
    QFont bold = heading->font();
    bold.setPointSize(bold.pointSize() + 4);
    bold.setBold(true);
    heading->setFont(bold);

    lblTipText = new QLabel(panel);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTipText->setMinimumHeight(110);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 14, 16, 14);
    panelLayout->addWidget(heading);
    panelLayout->addSpacing(6);
    panelLayout->addWidget(lblTipText, 1);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdNextTip = new QPushButton(QStringLiteral("&Next Tip"), this);
    cmdNextTip->setObjectName(QStringLiteral("cmdNextTip"));
    chkLoadTipsAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkLoadTipsAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    // Checked before the toggled connection is made, so building the dialog writes nothing to
    // Settings.
    chkLoadTipsAtStartup->setChecked(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdNextTip);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(panel, 1);
    top->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(chkLoadTipsAtStartup);
    setFixedSize(QSize(470, 230));

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdNextTip, &QPushButton::clicked, this, &frmTip::showNextTip);
    // Each toggle is written at once, so the choice holds even when the dialog is closed without
    // OK.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this,
            [this](bool on) { settings_.setShowTipsAtStartup(on); });

    const QString file = AppInfo::tipFile(programFolder);
    // On success loadTips has already shown a tip; only a failed load puts the explanation in the
    // label.
    if (!loadTips(file)) {
        lblTipText->setText(QStringLiteral("That the ") + AppInfo::tipFileName() +
                            QStringLiteral(" file was not found? ") + QStringLiteral("\r\n\r\n") +
                            QStringLiteral("Create a text file named ") + AppInfo::tipFileName() +
                            QStringLiteral(" using NotePad with 1 tip per line. ") +
                            QStringLiteral("Then place it in the same directory as the "
                                           "application. "));
    }
}

bool frmTip::loadTips(const QString& fileName) {
    // Reset first, so a failed or empty load leaves no tips and currentTip 0, and showNextTip then
    // does nothing.
    tips_.clear();
    currentTip_ = 0;
    if (fileName.isEmpty() || !QFile::exists(fileName)) {
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        // Each line becomes one tip, empty lines included, so an empty line can be picked and show
        // a blank label.
        tips_ << in.readLine();
    }
    file.close();
    // An empty file still returns true but shows nothing.
    showNextTip();
    return true;
}

void frmTip::showNextTip() {
    if (tips_.isEmpty()) {
        return;
    }
    const auto n = static_cast<int>(tips_.size());
    // 1 to n: the whole part of n times a fraction from 0 up to 1, plus 1.
    int pick = static_cast<int>(std::floor(n * random_())) + 1;
    // Keeps the pick in 1 to n whatever the source returns: with n = 5, 0.999 gives floor(4.995) +
    // 1 = 5, a fraction of exactly 1 would give 6 and becomes 5, and a negative one gives 1.
    pick = std::clamp(pick, 1, n);
    currentTip_ = pick;
    // pick counts from 1 and the list from 0; the same tip can come up twice in a row.
    lblTipText->setText(tips_[pick - 1]);
}

QString AppInfo::tipFile(const QString& programFolder) {
    const QDir folder(programFolder);
    const QString beside = folder.filePath(tipFileName());
    const QString installed =
        folder.filePath(QStringLiteral("../share/vevudivize/") + tipFileName());
    // The file beside the program wins. The copy under ../share is used only when the one beside
    // is absent and the copy exists, and its path is cleaned of the ../ step. When neither exists,
    // the path beside is returned, which loadTips then reports as not found.
    return !QFile::exists(beside) && QFile::exists(installed) ? QDir::cleanPath(installed) : beside;
}
