#pragma once

#include <QString>

#include "platform/PrinterChooser.h"

// Answers the print dialog: print to a PDF file with a number of copies, or cancel.
class ScriptedPrinterChooser final : public PrinterChooser {
public:
    bool choose(QPrinter& printer, QWidget* parent) override;

    void printToPdf(const QString& path, int copies = 1) {
        pdfPath_ = path;
        copies_ = copies;
        cancel_ = false;
        preview_ = false;
    }
    void cancel() {
        cancel_ = true;
        preview_ = false;
    }
    // The next questions ask for a preview (on A4 paper).
    void preview() {
        preview_ = true;
        cancel_ = false;
    }
    Choice ask(QPrinter& printer, QWidget* parent) override;
    int asked() const { return asked_; }

private:
    QString pdfPath_;
    int copies_ = 1;
    bool cancel_ = true;
    bool preview_ = false;
    int asked_ = 0;
};
