/*
 * Declares the PrinterChooser that answers through the system print dialog.
 */
#pragma once

#include "platform/PrinterChooser.h"

class QtPrinterChooser final : public PrinterChooser {
public:
    bool choose(QPrinter& printer, QWidget* parent) override;
    Choice ask(QPrinter& printer, QWidget* parent) override;
};
