#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <memory>

#include "printing/PrintCanvas.h"

class QPaintDevice;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

// Draws the print canvas with QPainter on any paint device: a printer (a real one or a PDF
// file) or an image. Twips are turned into device pixels at the device's resolution, and fonts
// are measured at that resolution, so what is measured is what is drawn.
//
// A device without pages (an image) keeps drawing on its one surface after a new page.
class PainterCanvas final : public PrintCanvas {
public:
    explicit PainterCanvas(QPaintDevice& device);
    ~PainterCanvas() override;
    PainterCanvas(const PainterCanvas&) = delete;
    PainterCanvas& operator=(const PainterCanvas&) = delete;

    // Drawing for a print preview: the pages go to the screen, never to the printer's output
    // file, so a preview needs no file to write.
    void setPreview(bool on) { preview_ = on; }

    QList<InstalledPrinter> installedPrinters() const override;
    void selectPrinter(int index) override;
    void setOrientation(PageOrientation orientation) override;
    std::optional<PrinterFault> prepare() override;

    PageMetrics metrics() const override;
    double twipsPerPixelX() const override { return 1440.0 / dpiX_; }
    double twipsPerPixelY() const override { return 1440.0 / dpiY_; }

    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;

    void printText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, const QColor& colour) override;
    void drawBox(double x1, double y1, double x2, double y2, const QColor& lineColour) override;
    void drawImage(double x, double y, double width, double height, const QImage& image) override;

    void beginDocument() override;
    void newPage() override;
    void endDocument() override;
    void abandonDocument() override;

protected:
    void fontChanged() override;

private:
    QPainter& painter();
    void applyPen(const QColor& colour);
    double toPixelsX(double twips) const { return twips * dpiX_ / 1440.0; }
    double toPixelsY(double twips) const { return twips * dpiY_ / 1440.0; }
    double lineWidthTwips(const QString& line) const;

    QPaintDevice& device_;
    QPagedPaintDevice* paged_ = nullptr;
    QPrinter* printer_ = nullptr;
    int dpiX_ = 72;
    int dpiY_ = 72;
    QFont font_;
    std::unique_ptr<QFontMetricsF> fontMetrics_;
    // Report texts repeat a lot (group numbers, "YES / NO", dates), and shaping a text is the
    // costliest part of measuring it; widths are kept per font for the length of a document.
    mutable QHash<QString, QHash<QString, double>> widthCache_;
    QHash<QString, double>* widths_ = nullptr;
    std::unique_ptr<QPainter> painter_;
    bool fontApplied_ = false;
    bool preview_ = false;
};
