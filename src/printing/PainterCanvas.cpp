/*
 * Draws the print canvas with a QPainter, turning twips into device pixels at the device's logical
 * resolution. The constructor works out whether the device is a printer, a paged device or
 * neither, and that decides what printer selection, orientation, prepare, metrics and newPage can
 * do. A document runs beginDocument, then newPage for each later page, then endDocument or
 * abandonDocument. Every drawing call goes through painter(), and text widths are cached per font
 * until the document ends.
 */
#include "printing/PainterCanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStringList>
#include <algorithm>

namespace {

// The printer error of the old print subsystem; reported with every printer that cannot be
// used, so that the user can quote one number.
constexpr int kPrinterErrorCode = 482;

// CR LF is replaced first so that it counts as one break, then each lone CR: "a CR LF b CR c"
// gives three lines. A trailing break gives an empty last line, which textHeight counts.
QStringList splitLines(const QString& text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

Qt::PenStyle penStyle(LineStyle style) {
    switch (style) {
        case LineStyle::Solid:
            return Qt::SolidLine;
        case LineStyle::Dash:
            return Qt::DashLine;
        case LineStyle::Dot:
            return Qt::DotLine;
        case LineStyle::DashDot:
            return Qt::DashDotLine;
        case LineStyle::DashDotDot:
            return Qt::DashDotDotLine;
        case LineStyle::Invisible:
            return Qt::NoPen;
    }
    return Qt::SolidLine;
}

// Factors from the page layout's units into twips: 1440 to the inch and 20 to the point. A Didot
// point is taken as 0.375 mm and a cicero as 12 of them; 20 is the fallback.
double twipsPerUnit(QPageLayout::Unit unit) {
    constexpr double kMillimetre = 1440 / 25.4;
    switch (unit) {
        case QPageLayout::Millimeter:
            return kMillimetre;
        case QPageLayout::Point:
            return 20;
        case QPageLayout::Inch:
            return 1440;
        case QPageLayout::Pica:
            return 240;
        case QPageLayout::Didot:
            return 0.375 * kMillimetre;
        case QPageLayout::Cicero:
            return 12 * 0.375 * kMillimetre;
    }
    return 20;
}

}  // namespace

PainterCanvas::PainterCanvas(QPaintDevice& device) : device_(device) {
    // A QPrinter reports the Printer type and is also a paged device. Other devices count as paged
    // only if the cast succeeds, so an image leaves both pointers null.
    if (device.devType() == QInternal::Printer) {
        printer_ = static_cast<QPrinter*>(&device);
        paged_ = printer_;
    } else {
        paged_ = dynamic_cast<QPagedPaintDevice*>(&device);
    }
    // Clamped to at least 1 so that the twips-per-pixel divisions never divide by zero.
    dpiX_ = std::max(1, device.logicalDpiX());
    dpiY_ = std::max(1, device.logicalDpiY());
    fontChanged();
}

PainterCanvas::~PainterCanvas() {
    if (painter_ && painter_->isActive()) {
        painter_->end();
    }
}

QList<InstalledPrinter> PainterCanvas::installedPrinters() const {
    QList<InstalledPrinter> result;
    if (printer_ == nullptr) {
        return result;
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo& info : printers) {
        result.push_back({info.printerName(), info.location()});
    }
    return result;
}

void PainterCanvas::selectPrinter(int index) {
    if (printer_ == nullptr) {
        return;
    }
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // The index counts in the same availablePrinters order that installedPrinters lists; an index
    // outside that list is ignored.
    if (index < 0 || index >= printers.size()) {
        return;
    }
    const QString name = printers.at(index).printerName();
    // Choosing the printer that is already chosen would reset what the print dialog set up.
    if (printer_->outputFormat() == QPrinter::NativeFormat && printer_->printerName() == name) {
        return;
    }
    printer_->setPrinterName(name);
    // Another printer can have another resolution, so the conversions and the font metrics are
    // rebuilt.
    dpiX_ = std::max(1, device_.logicalDpiX());
    dpiY_ = std::max(1, device_.logicalDpiY());
    fontChanged();
}

void PainterCanvas::setOrientation(PageOrientation orientation) {
    if (paged_ != nullptr) {
        paged_->setPageOrientation(orientation == PageOrientation::Landscape
                                       ? QPageLayout::Landscape
                                       : QPageLayout::Portrait);
    }
}

std::optional<PrinterFault> PainterCanvas::prepare() {
    if (printer_ != nullptr) {
        if (!printer_->isValid()) {
            return PrinterFault{kPrinterErrorCode, QStringLiteral("The printer is not available.")};
        }
        // Checks run in order and the first failure is returned: a PDF run needs a file name and
        // an existing, writable folder for it.
        if (printer_->outputFormat() == QPrinter::PdfFormat && !preview_) {
            const QString file = printer_->outputFileName();
            if (file.isEmpty()) {
                return PrinterFault{kPrinterErrorCode,
                                    QStringLiteral("No file was given for the printed document.")};
            }
            const QFileInfo folder(QFileInfo(file).absolutePath());
            if (!folder.isDir() || !folder.isWritable()) {
                return PrinterFault{kPrinterErrorCode,
                                    QStringLiteral("The folder %1 cannot be written to.")
                                        .arg(QDir::toNativeSeparators(folder.absoluteFilePath()))};
            }
        }
    }
    if (device_.width() <= 0 || device_.height() <= 0) {
        return PrinterFault{kPrinterErrorCode, QStringLiteral("The printer has no paper size.")};
    }
    return std::nullopt;
}

PageMetrics PainterCanvas::metrics() const {
    const double tx = twipsPerPixelX();
    const double ty = twipsPerPixelY();
    PageMetrics m;
    if (paged_ != nullptr) {
        // In the layout's own units, which other units would round.
        const QPageLayout layout = paged_->pageLayout();
        const QRectF paint = layout.paintRect();
        const QRectF full = layout.fullRect();
        // Example: an A4 layout in millimetres is 210 wide, so 210 × 1440 / 25.4 ≈ 11906 twips.
        const double unit = twipsPerUnit(layout.units());
        m.printableWidth = paint.width() * unit;
        m.printableHeight = paint.height() * unit;
        m.paperWidth = full.width() * unit;
        m.paperHeight = full.height() * unit;
        m.offsetLeft = (paint.left() - full.left()) * unit;
        m.offsetTop = (paint.top() - full.top()) * unit;
        // In full-page mode the painter's origin is the paper's corner, so the whole sheet counts
        // as printable and there are no offsets.
        if (printer_ != nullptr && printer_->fullPage()) {
            m.printableWidth = m.paperWidth;
            m.printableHeight = m.paperHeight;
            m.offsetLeft = 0;
            m.offsetTop = 0;
        }
    } else {
        // Without a page layout, the device's pixels at its resolution form the sheet; paper and
        // printable area match and the offsets stay 0.
        m.printableWidth = device_.width() * tx;
        m.printableHeight = device_.height() * ty;
        m.paperWidth = m.printableWidth;
        m.paperHeight = m.printableHeight;
    }
    return m;
}

void PainterCanvas::fontChanged() {
    const QString name = fontName();
    font_ = QFont(name);
    // A size of zero or less becomes 1 point, because QFont takes only positive sizes.
    font_.setPointSizeF(fontSize() > 0 ? fontSize() : 1.0);
    font_.setBold(fontBold());
    font_.setItalic(fontItalic());
    font_.setUnderline(fontUnderline());
    fontMetrics_ = std::make_unique<QFontMetricsF>(font_, &device_);
    // The key separates every setting that changes a width; for instance, 10-point italic Arial
    // gives Arial|10|010.
    const QString key = name + QLatin1Char('|') + QString::number(font_.pointSizeF()) +
                        QLatin1Char('|') + QString::number(int(fontBold())) +
                        QString::number(int(fontItalic())) + QString::number(int(fontUnderline()));
    // Points at this font's width table, creating it empty on first use; lineWidthTwips fills it.
    widths_ = &widthCache_[key];
    // The painter gets the new font on the next printText rather than now, so a run of changes
    // costs only one setFont.
    fontApplied_ = false;
}

double PainterCanvas::lineWidthTwips(const QString& line) const {
    const auto found = widths_->constFind(line);
    if (found != widths_->constEnd()) {
        return found.value();
    }
    // A miss is measured in device pixels and stored in twips, so a later lookup needs no shaping.
    const double width = fontMetrics_->horizontalAdvance(line) * twipsPerPixelX();
    widths_->insert(line, width);
    return width;
}

double PainterCanvas::textWidth(const QString& text) const {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return lineWidthTwips(text);
    }
    double widest = 0;
    for (const QString& line : splitLines(text)) {
        widest = std::max(widest, lineWidthTwips(line));
    }
    return widest;
}

double PainterCanvas::textHeight(const QString& text) const {
    // Example: a 50-pixel line at 600 dpi is 50 × 2.4 = 120 twips, so three lines make 360.
    const double line = fontMetrics_->height() * twipsPerPixelY();
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return line;
    }
    return line * splitLines(text).size();
}

QPainter& PainterCanvas::painter() {
    // Every drawing call comes through here, so drawing before beginDocument or after endDocument
    // throws instead of painting nowhere.
    if (!painter_ || !painter_->isActive()) {
        throw PrintCanvasError(QStringLiteral("The printer document has not been started."));
    }
    return *painter_;
}

void PainterCanvas::applyPen(const QColor& colour) {
    QPen pen(colour);
    // A line width below 1 pixel is drawn as 1.
    pen.setWidthF(std::max(1, lineWidth()));
    pen.setStyle(penStyle(lineStyle()));
    painter().setPen(pen);
}

void PainterCanvas::printText(double x, double y, const QString& text) {
    QPainter& p = painter();
    if (!fontApplied_) {
        p.setFont(font_);
        fontApplied_ = true;
    }
    // Metrics are in device pixels. drawText takes the baseline, so each line is drawn one ascent
    // below its box's top, and each further line one font height lower.
    const double lineHeight = fontMetrics_->height();
    const double ascent = fontMetrics_->ascent();
    double top = toPixelsY(y);
    const double left = toPixelsX(x);
    const QStringList lines = splitLines(text);
    for (const QString& line : lines) {
        if (!transparentText()) {
            // Opaque text first clears its measured box to white, turning the cached twips width
            // back into pixels.
            p.fillRect(QRectF(left, top, lineWidthTwips(line) / twipsPerPixelX(), lineHeight),
                       Qt::white);
        }
        p.setPen(textColour());
        p.drawText(QPointF(left, top + ascent), line);
        top += lineHeight;
    }
}

void PainterCanvas::drawLine(double x1, double y1, double x2, double y2, const QColor& colour) {
    QPainter& p = painter();
    applyPen(colour);
    p.drawLine(QPointF(toPixelsX(x1), toPixelsY(y1)), QPointF(toPixelsX(x2), toPixelsY(y2)));
}

void PainterCanvas::drawBox(double x1, double y1, double x2, double y2, const QColor& lineColour) {
    QPainter& p = painter();
    // Normalized so that the corners may come in any order.
    const QRectF box =
        QRectF(QPointF(toPixelsX(x1), toPixelsY(y1)), QPointF(toPixelsX(x2), toPixelsY(y2)))
            .normalized();
    if (fillStyle() == FillStyle::Solid) {
        p.fillRect(box, fillColour());
    }
    if (lineStyle() != LineStyle::Invisible) {
        applyPen(lineColour);
        // No brush, so the outline leaves the fill, or whatever lies under a transparent box, as
        // it is.
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    }
}

void PainterCanvas::drawImage(double x, double y, double width, double height,
                              const QImage& image) {
    QPainter& p = painter();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(toPixelsX(x), toPixelsY(y), toPixelsX(width), toPixelsY(height)), image);
}

void PainterCanvas::beginDocument() {
    if (printer_ != nullptr) {
        // Set before the painter begins, which starts the print job.
        printer_->setCopyCount(std::max(1, copies()));
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&device_)) {
        // A failed start leaves no painter, so painter() keeps refusing to draw.
        painter_.reset();
        throw PrintCanvasError(QStringLiteral("The printer could not start the document."));
    }
    // A new painter has its own default font, so printText must set this canvas's font again.
    fontApplied_ = false;
}

void PainterCanvas::newPage() {
    // This bare call only checks that a document is open.
    painter();
    if (paged_ != nullptr && !paged_->newPage()) {
        throw PrintCanvasError(QStringLiteral("The printer could not start a new page."));
    }
}

void PainterCanvas::endDocument() {
    if (painter_ && painter_->isActive() && !painter_->end()) {
        painter_.reset();
        throw PrintCanvasError(QStringLiteral("The printer could not finish the document."));
    }
    painter_.reset();
    // Widths are kept for one document only; fontChanged re-points widths_, which would otherwise
    // point into the cleared cache.
    widthCache_.clear();
    fontChanged();
}

void PainterCanvas::abandonDocument() {
    if (!painter_) {
        return;
    }
    const bool toFile = printer_ != nullptr && printer_->outputFormat() == QPrinter::PdfFormat;
    if (printer_ != nullptr) {
        // The printer is aborted before the painter ends, so ending the painter afterwards does
        // not complete the print job.
        printer_->abort();
    }
    if (painter_->isActive()) {
        painter_->end();
    }
    painter_.reset();
    // An abandoned document must not be mistaken for a printed one.
    if (toFile) {
        QFile::remove(printer_->outputFileName());
    }
}
