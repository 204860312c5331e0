#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "printing/PrintCanvas.h"

// A printer that keeps every call, for exact assertions of what was printed where. Text is
// measured by a simple rule so that pagination comes out exact: a character is 10 twips wide
// per point of font size (100 twips at 10 points) and a line is 20 twips high per point
// (200 twips at 10 points), whatever the face, weight or slant.
//
// The default sheet is US Letter (12240 x 15840 twips) with a quarter inch unprintable on every
// side, and a printer pixel of 2 twips.
class RecordingCanvas : public PrintCanvas {
public:
    enum class Kind {
        BeginDocument,
        NewPage,
        EndDocument,
        AbandonDocument,
        Text,
        Line,
        Box,
        Image,
        Measure
    };

    struct Call {
        Kind kind = Kind::Text;
        int page = 0;  // 1 for the first page of the document
        double x1 = 0;
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        QString text;
        QString fontName;
        double fontSize = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool transparent = false;
        QColor textColour;
        QColor lineColour;
        QColor fillColour;
        FillStyle fillStyle = FillStyle::Transparent;
        LineStyle lineStyle = LineStyle::Solid;
        int lineWidth = 0;
        int copies = 0;
    };

    RecordingCanvas();

    // Sets a sheet: paper size and the same unprintable border on every side.
    void setSheet(double paperWidth, double paperHeight, double border);

    PageMetrics sheet;
    double pixel = 2;
    QList<InstalledPrinter> printers;
    int selectedPrinter = -1;
    std::optional<PrinterFault> fault;
    std::optional<PageOrientation> orientation;
    // Called after every recorded call, e.g. to look at a window while it prints.
    std::function<void(const Call&)> onCall;

    // The next `times` calls of `kind` fail with `message`, after `skip` calls that succeed.
    void failOn(Kind kind, const QString& message, int times = 1, int skip = 0);

    QList<InstalledPrinter> installedPrinters() const override { return printers; }
    void selectPrinter(int index) override { selectedPrinter = index; }
    void setOrientation(PageOrientation o) override { orientation = o; }
    std::optional<PrinterFault> prepare() override { return fault; }
    PageMetrics metrics() const override { return sheet; }
    double twipsPerPixelX() const override { return pixel; }
    double twipsPerPixelY() const override { return pixel; }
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

    // What was recorded.
    std::vector<Call> calls;
    int count(Kind kind) const;
    int pages() const { return page_; }
    std::vector<Call> all(Kind kind, int page = 0) const;  // page 0: every page
    std::vector<Call> textsOn(int page) const { return all(Kind::Text, page); }
    QStringList textStrings(int page = 0) const;
    // The first text call with exactly this text (on that page), or null.
    const Call* findText(const QString& text, int page = 0) const;
    // The same, for a text the test expects: a missing one fails the test with its text instead
    // of crashing the test program.
    const Call& printed(const QString& text, int page = 0) const;
    // The box drawn with its top left corner at (x, y) on the page, or null.
    const Call* findBox(double x, double y, int page = 0) const;
    void clear();

private:
    void record(Call call);
    void maybeFail(Kind kind) const;

    struct Failure {
        QString message;
        int times = 0;
        int skip = 0;
    };
    mutable std::map<Kind, Failure> failures_;
    int page_ = 0;
};
