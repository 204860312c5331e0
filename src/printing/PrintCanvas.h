#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

// Sizes of the sheet in twips. The printable area is what the printer can reach; its offsets
// are the unprintable borders between the paper's edge and that area.
struct PageMetrics {
    double printableWidth = 0;
    double printableHeight = 0;
    double paperWidth = 0;
    double paperHeight = 0;
    double offsetLeft = 0;
    double offsetTop = 0;

    double offsetRight() const { return paperWidth - printableWidth - offsetLeft; }
    double offsetBottom() const { return paperHeight - printableHeight - offsetTop; }
    double paperWidthMm() const { return paperWidth / 56.7; }
    double paperHeightMm() const { return paperHeight / 56.7; }
};

// One printer the system knows, as the report windows name it.
struct InstalledPrinter {
    QString deviceName;
    QString port;
};

// Why a printer cannot be used at all.
struct PrinterFault {
    int code = 0;
    QString message;
};

// A printer operation that failed while a document was being printed.
class PrintCanvasError : public std::runtime_error {
public:
    explicit PrintCanvasError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot, Invisible };
enum class FillStyle { Solid, Transparent };
enum class PageOrientation { Portrait, Landscape };

// The printer as the reports see it: positions and sizes in twips from the top left of the
// printable area. Reports draw on this interface only, so that a test can record every call.
//
// The pen, fill and font work like a printer's current settings: they are set once and apply
// to every drawing call that follows. The settings live here; the drawing calls are the
// device's.
class PrintCanvas {
public:
    virtual ~PrintCanvas();

    // The printers that can be selected, and the selection by position in that list.
    virtual QList<InstalledPrinter> installedPrinters() const = 0;
    virtual void selectPrinter(int index) = 0;
    virtual void setOrientation(PageOrientation orientation) = 0;

    // Checks that the printer can take a document; the fault says why not.
    virtual std::optional<PrinterFault> prepare() = 0;

    virtual PageMetrics metrics() const = 0;
    virtual double twipsPerPixelX() const = 0;
    virtual double twipsPerPixelY() const = 0;

    // Font. A size is in points (20 twips to the point).
    void setFontName(const QString& name);
    QString fontName() const { return fontName_; }
    void setFontSize(double points);
    double fontSize() const { return fontSize_; }
    void setFontBold(bool on);
    bool fontBold() const { return bold_; }
    void setFontItalic(bool on);
    bool fontItalic() const { return italic_; }
    void setFontUnderline(bool on);
    bool fontUnderline() const { return underline_; }
    // Transparent text leaves what is under it; otherwise the text's box is cleared first.
    void setTransparentText(bool on) { transparentText_ = on; }
    bool transparentText() const { return transparentText_; }
    void setTextColour(const QColor& colour) { textColour_ = colour; }
    QColor textColour() const { return textColour_; }

    // Pen and fill. A line width is in printer pixels.
    void setLineWidth(int pixels) { lineWidth_ = pixels; }
    int lineWidth() const { return lineWidth_; }
    void setLineStyle(LineStyle style) { lineStyle_ = style; }
    LineStyle lineStyle() const { return lineStyle_; }
    void setFillColour(const QColor& colour) { fillColour_ = colour; }
    QColor fillColour() const { return fillColour_; }
    void setFillStyle(FillStyle style) { fillStyle_ = style; }
    FillStyle fillStyle() const { return fillStyle_; }

    // Measures text in the current font. A text of several lines (separated by carriage
    // returns or line feeds) is as wide as its widest line and as high as all its lines.
    virtual double textWidth(const QString& text) const = 0;
    virtual double textHeight(const QString& text) const = 0;

    // Output. Text is placed by the top left of its line box.
    virtual void printText(double x, double y, const QString& text) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2, const QColor& colour) = 0;
    // A rectangle filled with the fill colour and style, outlined in `lineColour` with the
    // line width and style.
    virtual void drawBox(double x1, double y1, double x2, double y2, const QColor& lineColour) = 0;
    // A picture scaled into the box whose top left corner is (x, y).
    virtual void drawImage(double x, double y, double width, double height,
                           const QImage& image) = 0;

    void setCopies(int copies) { copies_ = copies; }
    int copies() const { return copies_; }

    // The document: the first page starts with beginDocument, every later one with newPage.
    virtual void beginDocument() = 0;
    virtual void newPage() = 0;
    virtual void endDocument() = 0;
    virtual void abandonDocument() = 0;

    // A printout of several grids (a roster per dive, an equipment list and its gas sheet) is
    // one document. While the canvas holds its document, a print run of the grid engine leaves
    // the document open at its end, and the next run goes on with a new sheet instead of a new
    // document; releaseDocument() then ends it.
    void holdDocument() { documentHeld_ = true; }
    bool documentHeld() const { return documentHeld_; }
    // Whether a run left the held document open, with sheets printed to go on from.
    bool heldDocumentOpen() const { return heldDocumentOpen_; }
    void setHeldDocumentOpen(bool open) { heldDocumentOpen_ = open; }
    // Ends the document a run left open, and holds no longer.
    void releaseDocument();

protected:
    // Lets a device rebuild what depends on the font; called after every font change.
    virtual void fontChanged() {}

private:
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    bool transparentText_ = false;
    QColor textColour_ = Qt::black;
    int lineWidth_ = 1;
    LineStyle lineStyle_ = LineStyle::Solid;
    QColor fillColour_ = Qt::white;
    FillStyle fillStyle_ = FillStyle::Transparent;
    int copies_ = 1;
    bool documentHeld_ = false;
    bool heldDocumentOpen_ = false;
};
