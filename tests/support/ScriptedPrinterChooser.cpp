/*
 * Answers print questions from a script and counts each one: preview gives A4 and never prints,
 * and print sends a PDF with the scripted copies.
 */
#include "ScriptedPrinterChooser.h"

#include <QPrinter>

bool ScriptedPrinterChooser::choose(QPrinter& printer, QWidget* parent) {
    Q_UNUSED(parent);
    ++asked_;
    if (cancel_ || preview_) {
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath_);
    printer.setCopyCount(copies_);
    return true;
}

PrinterChooser::Choice ScriptedPrinterChooser::ask(QPrinter& printer, QWidget* parent) {
    if (preview_) {
        // Counted here, because in this case choose is not reached.
        ++asked_;
        printer.setPageSize(QPageSize(QPageSize::A4));
        return Choice::Preview;
    }
    return choose(printer, parent) ? Choice::Print : Choice::Cancel;
}
