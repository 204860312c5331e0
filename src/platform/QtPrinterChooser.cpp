/*
 * Shows the platform's print dialog for the caller's printer, with printing to a file allowed.
 * choose reports only accept or cancel. ask adds a Preview button that closes the dialog as a
 * rejection and raises a flag, so Preview can be told apart from Cancel.
 */
#include "platform/QtPrinterChooser.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>

bool QtPrinterChooser::choose(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

PrinterChooser::Choice QtPrinterChooser::ask(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    bool preview = false;
    // The system's dialog gets one more button beside Print and Cancel.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* button =
            buttons->addButton(QStringLiteral("Preview"), QDialogButtonBox::ActionRole);
        // The lambda captures preview and dialog by reference; both outlive it because exec blocks
        // until the dialog closes.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&] {
            preview = true;
            dialog.reject();
        });
    }
    if (dialog.exec() == QDialog::Accepted) {
        return Choice::Print;
    }
    return preview ? Choice::Preview : Choice::Cancel;
}
