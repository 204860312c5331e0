/*
 * Shows the start-up screen centred on the primary screen and closes it on a click, a key or when
 * its single-shot timer runs out, reporting closed only once. A hold count lets start-up questions
 * keep it open: while held, the timer is stopped and every way of closing is refused.
 */
#include "shell/frmSplash.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/AppInfo.h"
#include "shell/Resources.h"

frmSplash::frmSplash(int milliseconds, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmSplash"));
    loadResources();
    // Closing does not delete the splash; it stays for its owner to delete.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    paintInHouseColours(this);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setPixmap(QIcon(QStringLiteral(":/pictures/splash.svg")).pixmap(QSize(160, 160)));

    auto* product = new QLabel(AppInfo::title(), this);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont big = product->font();
    big.setPointSize(22);
    big.setBold(true);
    product->setFont(big);

    auto* version = new QLabel(QStringLiteral("Version ") + AppInfo::shortVersion(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* prompt = new QLabel(QStringLiteral("Click to continue......"), this);
    prompt->setObjectName(QStringLiteral("lblClick"));

    auto* text = new QVBoxLayout;
    text->addStretch();
    text->addWidget(product);
    text->addWidget(version);
    text->addSpacing(24);
    text->addWidget(prompt);
    text->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(32, 32, 40, 32);
    layout->setSpacing(28);
    layout->addWidget(picture);
    layout->addLayout(text);
    setFixedSize(sizeHint().expandedTo(QSize(560, 260)));

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(milliseconds);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
    Timer1->start();
}

void frmSplash::hold() {
    // Holds nest: only the first stores the time left and stops the timer, so with 8000 ms and a
    // hold after 3000 ms, 5000 ms are kept. A timer no longer running keeps 0.
    if (held_++ == 0) {
        remainingMs_ = Timer1->isActive() ? Timer1->remainingTime() : 0;
        Timer1->stop();
    }
}

void frmSplash::release() {
    // Only the last release restarts the timer, with the time kept, and not once the closed signal
    // has gone out.
    if (held_ > 0 && --held_ == 0 && !reported_) {
        Timer1->start(std::max(remainingMs_, 0));
    }
}

void frmSplash::mousePressEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    if (!isHeld()) {
        close();
    }
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    Q_UNUSED(event);
    if (!isHeld()) {
        close();
    }
}

void frmSplash::closeEvent(QCloseEvent* event) {
    if (isHeld()) {
        // A question of the start-up is open: the splash waits for its answer.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    Timer1->stop();
    // reported_ keeps a second close, or a release after one, from reporting again.
    if (!reported_) {
        reported_ = true;
        Q_EMIT closed();
    }
}
