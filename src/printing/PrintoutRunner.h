#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class FileDialogs;
class Messages;
class PrintCanvas;
class PrinterChooser;
class QPrinter;
class QPrintPreviewWidget;
class QPushButton;

// What a printout is drawn for: the printer the user chose in the print dialog (empty for a
// preview or a PDF file, so that nothing reaches a real printer unasked) and the copies.
struct PrintTarget {
    QString printerName;
    int copies = 1;
};

// Draws one whole printout on a canvas, from beginDocument to endDocument. A printer failure
// throws (PrintCanvasError); the runner then abandons the document and says so. It may be run
// again for every look at the preview, so it keeps what it prints by value.
using Printout = std::function<void(PrintCanvas& canvas, const PrintTarget& target)>;

// Every printout of the program goes to paper this one way: the print dialog is asked first;
// then the printout is drawn on the chosen printer through PainterCanvas, or shown in a preview,
// page for page as paper gets it, from which the user prints it or saves it as a PDF file. A PDF
// file (chosen in the print dialog or saved from the preview) is drawn whole in memory, then
// written beside its name and renamed into place, so that a failed write names the file and
// leaves the old one as it was.
class PrintoutRunner {
public:
    PrintoutRunner(PrinterChooser& printers, FileDialogs& files, Messages& messages)
        : printers_(printers), files_(files), messages_(messages) {}

    // `failure` says what was not done when the printer fails ("The report could not be
    // printed."). Gives false when the user cancelled the print dialog.
    bool run(QWidget* parent, const QString& failure, const Printout& printout);

    // Draws the printout on `printer` now (into its PDF file when it prints to one); false (the
    // user told) when the printer or the file failed.
    static bool printOn(QPrinter& printer, const PrintTarget& target, const Printout& printout,
                        Messages& messages, QWidget* parent, const QString& failure);

private:
    PrinterChooser& printers_;
    FileDialogs& files_;
    Messages& messages_;
};

// The preview of one printout (object name "PrintPreview"): the pages as the chosen paper gets
// them, "Print..." to print them after all and "Save as PDF..." to keep them in a file. Shown
// without blocking, it deletes itself when closed.
class PrintPreview final : public QDialog {
    Q_OBJECT

public:
    PrintPreview(std::unique_ptr<QPrinter> printer, Printout printout, PrinterChooser& printers,
                 FileDialogs& files, Messages& messages, const QString& failure,
                 QWidget* parent);
    ~PrintPreview() override;

    int pageCount() const;
    // Saves the pages as a PDF file at `path` (written beside it and renamed into place).
    bool savePdf(const QString& path);

private:
    void paint(QPrinter* printer);
    void print();
    void askPdf();

    std::unique_ptr<QPrinter> printer_;
    Printout printout_;
    PrinterChooser& printers_;
    FileDialogs& files_;
    Messages& messages_;
    QString failure_;
    QPrintPreviewWidget* preview_ = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSavePdf = nullptr;
    QPushButton* cmdClose = nullptr;
};
