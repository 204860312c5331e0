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
    }
    void cancel() { cancel_ = true; }
    int asked() const { return asked_; }

private:
    QString pdfPath_;
    int copies_ = 1;
    bool cancel_ = true;
    int asked_ = 0;
};
