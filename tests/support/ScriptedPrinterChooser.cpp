#include "ScriptedPrinterChooser.h"

#include <QPrinter>

bool ScriptedPrinterChooser::choose(QPrinter& printer, QWidget* parent) {
    Q_UNUSED(parent);
    ++asked_;
    if (cancel_) {
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath_);
    printer.setCopyCount(copies_);
    return true;
}
