#pragma once

#include <QWidget>

#include "printing/GridPrintEngine.h"
#include "printing/PrintFailureHandler.h"
#include "printing/PrintProgressDisplay.h"

class Messages;
class PrintCanvas;
class QLabel;
class QProgressBar;

// The print engine's window. Report windows make one for a print, set its properties, call
// PrintGridAPI and close it. While printing it shows a small progress window (caption
// "Print Progress", a bar and "Printing Page p of n") without taking the focus, and it asks the
// user through `messages` what to do when the printer fails.
class P001 : public QWidget,
             public GridPrintEngine,
             private PrintFailureHandler,
             private PrintProgressDisplay {
    Q_OBJECT

public:
    P001(PrintCanvas& canvas, Messages& messages, QWidget* parent = nullptr);
    ~P001() override;

    QProgressBar* progressBar() const { return progressBar_; }
    QLabel* progressLabel() const { return progressLabel_; }

private:
    Choice unexpectedError(const QString& text) override;
    void printerProblem(const QString& text) override;
    void showProgress(int pages) override;
    void setProgress(int page, const QString& label) override;
    void hideProgress() override;
    QWidget* messageParent();

    Messages& messages_;
    QProgressBar* progressBar_ = nullptr;
    QLabel* progressLabel_ = nullptr;
};
