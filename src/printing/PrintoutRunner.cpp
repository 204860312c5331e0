#include "printing/PrintoutRunner.h"

#include <QApplication>
#include <QBoxLayout>
#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <exception>

#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/PrinterChooser.h"
#include "printing/PainterCanvas.h"
#include "store/FileWriting.h"

namespace {

// The hourglass while a printout is drawn, also when it is left by an exception.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

void tell(Messages& messages, QWidget* parent, const QString& failure, const QString& reason) {
    messages.show({.text = failure + QStringLiteral("\n\n") + reason,
                   .icon = Messages::Icon::Critical,
                   .buttons = Messages::Buttons::Ok},
                  parent);
}

// Draws the printout; on a failure nothing half-drawn is kept and the reason is given. A
// preview's pages are only closed: its printer belongs to the preview, which shows what came.
enum class OnFailure { Abandon, End };
QString draw(PainterCanvas& canvas, const PrintTarget& target, const Printout& printout,
             OnFailure onFailure = OnFailure::Abandon) {
    try {
        printout(canvas, target);
        return {};
    } catch (const std::exception& e) {
        try {
            if (onFailure == OnFailure::Abandon) {
                canvas.abandonDocument();
            } else {
                canvas.endDocument();
            }
        } catch (const std::exception&) {
            // The document is gone either way.
        }
        const QString reason = QString::fromUtf8(e.what());
        return reason.isEmpty() ? QStringLiteral("The printer refused the document.") : reason;
    }
}

// Draws the printout as a PDF document in memory, on the paper `like` is set up with. The file
// is written only once the whole document is there: Qt's PDF printer writes its file as it goes
// and says nothing when the disk fills up, so a cut file would replace a good one unannounced.
QString drawPdf(const QPrinter& like, const PrintTarget& target, const Printout& printout,
                QByteArray* pdf) {
    QBuffer buffer(pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(like.resolution());
    writer.setPageLayout(like.pageLayout());
    writer.setTitle(like.docName());
    writer.setCreator(like.creator());
    Hourglass busy;
    PainterCanvas canvas(writer);
    canvas.setCopies(target.copies);
    return draw(canvas, target, printout);
}

// The whole PDF document written to `path`, beside it first and renamed into place. Gives what
// went wrong, naming the file when it is the writing that failed.
QString writePdf(const QPrinter& like, const QString& path, const PrintTarget& target,
                 const Printout& printout) {
    QByteArray pdf;
    if (QString failed = drawPdf(like, target, printout, &pdf); !failed.isEmpty()) {
        return failed;
    }
    return FileWriting::replace(path, pdf);
}

}  // namespace

bool PrintoutRunner::printOn(QPrinter& printer, const PrintTarget& target,
                             const Printout& printout, Messages& messages, QWidget* parent,
                             const QString& failure) {
    QString failed;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // A PDF file chosen in the print dialog is made as "Save as PDF..." makes one.
        failed = writePdf(printer, printer.outputFileName(), target, printout);
    } else {
        Hourglass busy;
        PainterCanvas canvas(printer);
        canvas.setCopies(target.copies);
        failed = draw(canvas, target, printout);
    }
    if (!failed.isEmpty()) {
        tell(messages, parent, failure, failed);
        return false;
    }
    return true;
}

bool PrintoutRunner::run(QWidget* parent, const QString& failure, const Printout& printout) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    switch (printers_.ask(*printer, parent)) {
        case PrinterChooser::Choice::Cancel:
            return false;
        case PrinterChooser::Choice::Print: {
            // A PDF file chosen in the dialog is no printer of the system.
            const QString name =
                printer->outputFormat() == QPrinter::NativeFormat ? printer->printerName() : QString();
            printOn(*printer, {name, printer->copyCount()}, printout, messages_, parent, failure);
            return true;
        }
        case PrinterChooser::Choice::Preview:
            break;
    }
    auto* preview = new PrintPreview(std::move(printer), printout, printers_, files_, messages_,
                                     failure, parent);
    preview->show();
    return true;
}

PrintPreview::PrintPreview(std::unique_ptr<QPrinter> printer, Printout printout,
                           PrinterChooser& printers, FileDialogs& files, Messages& messages,
                           const QString& failure, QWidget* parent)
    : QDialog(parent),
      printer_(std::move(printer)),
      printout_(std::move(printout)),
      printers_(printers),
      files_(files),
      messages_(messages),
      failure_(failure) {
    setObjectName(QStringLiteral("PrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The preview draws on paper of the chosen size, never on the printer itself.
    printer_->setOutputFormat(QPrinter::PdfFormat);

    preview_ = new QPrintPreviewWidget(printer_.get(), this);
    preview_->setObjectName(QStringLiteral("preview"));
    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PrintPreview::paint);

    cmdPrint = new QPushButton(QStringLiteral("&Print..."), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdSavePdf = new QPushButton(QStringLiteral("&Save as PDF..."), this);
    cmdSavePdf->setObjectName(QStringLiteral("cmdSavePdf"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdPrint, &QPushButton::clicked, this, &PrintPreview::print);
    connect(cmdSavePdf, &QPushButton::clicked, this, &PrintPreview::askPdf);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdSavePdf);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview_, 1);
    layout->addLayout(buttons);
    resize(900, 1000);
    preview_->fitInView();
    preview_->updatePreview();
}

PrintPreview::~PrintPreview() {
    // The preview draws on the printer to its last moment: it goes first.
    delete preview_;
}

int PrintPreview::pageCount() const {
    return preview_->pageCount();
}

void PrintPreview::paint(QPrinter* printer) {
    Hourglass busy;
    PainterCanvas canvas(*printer);
    canvas.setPreview(true);
    const QString failed = draw(canvas, {}, printout_, OnFailure::End);
    if (!failed.isEmpty()) {
        tell(messages_, this, failure_, failed);
    }
}

void PrintPreview::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(printer_->pageLayout());
    if (!printers_.choose(printer, this)) {
        return;
    }
    const QString name =
        printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    PrintoutRunner::printOn(printer, {name, printer.copyCount()}, printout_, messages_, this,
                            failure_);
}

void PrintPreview::askPdf() {
    // The dialog gives a bare name with ".pdf" added, as it asked about it; written as given.
    const QString path =
        files_.saveFileName(this, QStringLiteral("PDF Files (*.pdf)|*.pdf"), {}, QString());
    if (path.isEmpty()) {
        return;
    }
    savePdf(path);
}

bool PrintPreview::savePdf(const QString& path) {
    const QString failed = writePdf(*printer_, path, {}, printout_);
    if (!failed.isEmpty()) {
        // Named, so that the user knows which file still holds what it held before.
        messages_.show({.text = FileWriting::failure(
                            QStringLiteral("The PDF file could not be saved"), path, failed),
                        .icon = Messages::Icon::Critical,
                        .buttons = Messages::Buttons::Ok},
                       this);
        return false;
    }
    return true;
}
