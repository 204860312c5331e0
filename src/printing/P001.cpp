/*
 * The print engine's window, acting as its own failure handler and progress display. The
 * constructor builds a progress bar above a centred label and registers the window with the
 * GridPrintEngine base, whose print runs then call the private overrides. showProgress sizes,
 * resets and shows the window, setProgress moves the bar and the label, and hideProgress hides the
 * window again. Message boxes go through `messages` and belong to this window while it is visible,
 * otherwise to its parent.
 */
#include "printing/P001.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/Messages.h"

namespace {

// 2500 by 1200 twips at 15 twips to the pixel.
constexpr int kProgressWidth = 167;
constexpr int kProgressHeight = 80;

}  // namespace

P001::P001(PrintCanvas& canvas, Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                          Qt::WindowDoesNotAcceptFocus),
      GridPrintEngine(canvas),
      messages_(messages) {
    setObjectName(QStringLiteral("P001"));
    // The report window keeps the focus while its print runs.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("progressBar"));
    progressBar_->setTextVisible(false);
    progressLabel_ = new QLabel(this);
    progressLabel_->setObjectName(QStringLiteral("progressLabel"));
    progressLabel_->setAlignment(Qt::AlignCenter);
    layout->addWidget(progressBar_);
    layout->addWidget(progressLabel_);

    setFailureHandler(this);
    setProgressDisplay(this);
}

P001::~P001() = default;

QWidget* P001::messageParent() {
    // While the progress window is up, the box sits over it; otherwise the box goes to the parent
    // widget, which may be null.
    return isVisible() ? this : parentWidget();
}

PrintFailureHandler::Choice P001::unexpectedError(const QString& text) {
    const Messages::Answer answer =
        messages_.show(Messages::Box{text, PrintFailureHandler::unexpectedErrorTitle(),
                                     Messages::Icon::Warning, Messages::Buttons::AbortRetryIgnore},
                       messageParent());
    switch (answer) {
        case Messages::Answer::Retry:
            return Choice::Retry;
        case Messages::Answer::Ignore:
            return Choice::Ignore;
        // Abort, and any answer other than Retry or Ignore, ends the run.
        default:
            return Choice::Abort;
    }
}

void P001::printerProblem(const QString& text) {
    messages_.show(Messages::Box{text, PrintFailureHandler::printerProblemTitle(),
                                 Messages::Icon::Critical, Messages::Buttons::Ok},
                   messageParent());
}

void P001::showProgress(int pages) {
    setWindowTitle(QStringLiteral("Print Progress"));
    setFixedSize(kProgressWidth, kProgressHeight);
    // The maximum is at least 1, because a range of 0 to 0 turns a QProgressBar into a busy
    // indicator; a print of no pages still shows an empty bar.
    progressBar_->setRange(0, std::max(1, pages));
    progressBar_->setValue(0);
    progressLabel_->clear();
    show();
    // Draws the window before the first page; user input is not processed, so the report cannot be
    // touched while it prints.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void P001::setProgress(int page, const QString& label) {
    progressBar_->setValue(page);
    progressLabel_->setText(label);
    // The print runs without returning to the event loop; the window is drawn now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void P001::hideProgress() {
    hide();
}
