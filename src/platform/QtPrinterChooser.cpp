#include "platform/QtPrinterChooser.h"

#include <QPrintDialog>
#include <QPrinter>

bool QtPrinterChooser::choose(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}
