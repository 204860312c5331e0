/*
 * A canvas for tests that records each drawing call instead of drawing it, stamping each with the
 * page and the current font, colour, fill, line and copies settings. Tests look calls up by kind,
 * page, text or box corner. Text is measured from character and line counts, so layouts come out
 * predictable. failOn makes a chosen kind of call throw PrintCanvasError, to drive error paths.
 * beginDocument sets page 1, each newPage counts up from there, and clear empties the record.
 */
#include "support/RecordingCanvas.h"

#include <stdexcept>
#include <string>

#include <algorithm>

namespace {

// Replacing "\r\n" before lone "\r" keeps a Windows break from counting as two lines; a trailing
// break still adds an empty last line ("a\n" is two lines).
QStringList linesOf(const QString& text) {
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return unified.split(QLatin1Char('\n'));
}

}  // namespace

RecordingCanvas::RecordingCanvas() {
    // The default sheet is 12240 by 15840 with a 360 border, which leaves 11520 by 15120
    // printable.
    setSheet(12240, 15840, 360);
}

void RecordingCanvas::setSheet(double paperWidth, double paperHeight, double border) {
    sheet.paperWidth = paperWidth;
    sheet.paperHeight = paperHeight;
    sheet.offsetLeft = border;
    sheet.offsetTop = border;
    sheet.printableWidth = paperWidth - 2 * border;
    sheet.printableHeight = paperHeight - 2 * border;
}

// A later failOn for the same kind replaces the earlier counts.
void RecordingCanvas::failOn(Kind kind, const QString& message, int times, int skip) {
    failures_[kind] = Failure{message, times, skip};
}

// failures_ is changed here even though the method is const, so counts run down across calls. For
// example, with failOn(Text, m, 1, 2) the first two text calls pass, the third throws, and every
// later one passes.
void RecordingCanvas::maybeFail(Kind kind) const {
    auto found = failures_.find(kind);
    if (found == failures_.end()) {
        return;
    }
    Failure& f = found->second;
    if (f.skip > 0) {
        --f.skip;
        return;
    }
    if (f.times > 0) {
        --f.times;
        throw PrintCanvasError(f.message);
    }
}

// Width is the longest line's length times 10 times the font size: "ab\nabcd" at size 10 measures
// 4 × 10 × 10 = 400.
double RecordingCanvas::textWidth(const QString& text) const {
    maybeFail(Kind::Measure);
    qsizetype widest = 0;
    for (const QString& line : linesOf(text)) {
        widest = std::max(widest, line.size());
    }
    return static_cast<double>(widest) * 10 * fontSize();
}

// Height is the line count times 20 times the font size; empty text still counts as one line.
double RecordingCanvas::textHeight(const QString& text) const {
    maybeFail(Kind::Measure);
    return static_cast<double>(linesOf(text).size()) * 20 * fontSize();
}

// The settings are copied at the moment of the call, so a later font or colour change does not
// alter calls already recorded.
void RecordingCanvas::record(Call call) {
    call.page = page_;
    call.fontName = fontName();
    call.fontSize = fontSize();
    call.bold = fontBold();
    call.italic = fontItalic();
    call.underline = fontUnderline();
    call.transparent = transparentText();
    call.textColour = textColour();
    call.fillColour = fillColour();
    call.fillStyle = fillStyle();
    call.lineStyle = lineStyle();
    call.lineWidth = lineWidth();
    call.copies = copies();
    calls.push_back(call);
    // onCall gets the element stored in calls, stamped with page and settings.
    if (onCall) {
        onCall(calls.back());
    }
}

void RecordingCanvas::printText(double x, double y, const QString& text) {
    // The failure check comes before recording, so a call that throws leaves no entry.
    maybeFail(Kind::Text);
    Call c;
    c.kind = Kind::Text;
    c.x1 = x;
    c.y1 = y;
    c.text = text;
    record(c);
}

void RecordingCanvas::drawLine(double x1, double y1, double x2, double y2, const QColor& colour) {
    maybeFail(Kind::Line);
    Call c;
    c.kind = Kind::Line;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.lineColour = colour;
    record(c);
}

void RecordingCanvas::drawBox(double x1, double y1, double x2, double y2,
                              const QColor& lineColour) {
    maybeFail(Kind::Box);
    Call c;
    c.kind = Kind::Box;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.lineColour = lineColour;
    record(c);
}

void RecordingCanvas::drawImage(double x, double y, double width, double height,
                                const QImage& image) {
    maybeFail(Kind::Image);
    Call c;
    c.kind = Kind::Image;
    c.x1 = x;
    c.y1 = y;
    c.x2 = x + width;
    c.y2 = y + height;
    // The image's pixel size is recorded as text, such as "40x30", and x2/y2 are the far corner
    // from the given width and height.
    c.text = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    record(c);
}

void RecordingCanvas::beginDocument() {
    maybeFail(Kind::BeginDocument);
    // Calls recorded after clear but before beginDocument carry page 0.
    page_ = 1;
    Call c;
    c.kind = Kind::BeginDocument;
    record(c);
}

void RecordingCanvas::newPage() {
    maybeFail(Kind::NewPage);
    ++page_;
    Call c;
    c.kind = Kind::NewPage;
    record(c);
}

void RecordingCanvas::endDocument() {
    maybeFail(Kind::EndDocument);
    Call c;
    c.kind = Kind::EndDocument;
    record(c);
}

// Nothing here calls maybeFail, so abandoning can never be made to fail.
void RecordingCanvas::abandonDocument() {
    Call c;
    c.kind = Kind::AbandonDocument;
    record(c);
}

int RecordingCanvas::count(Kind kind) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.kind == kind; }));
}

// A page of 0 means every page, since pages counted from beginDocument start at 1.
std::vector<RecordingCanvas::Call> RecordingCanvas::all(Kind kind, int page) const {
    std::vector<Call> result;
    for (const Call& c : calls) {
        if (c.kind == kind && (page == 0 || c.page == page)) {
            result.push_back(c);
        }
    }
    return result;
}

QStringList RecordingCanvas::textStrings(int page) const {
    QStringList result;
    for (const Call& c : all(Kind::Text, page)) {
        result << c.text;
    }
    return result;
}

// Gives the first match in call order as a pointer into calls, so it holds only while calls is
// left unchanged.
const RecordingCanvas::Call* RecordingCanvas::findText(const QString& text, int page) const {
    for (const Call& c : calls) {
        if (c.kind == Kind::Text && c.text == text && (page == 0 || c.page == page)) {
            return &c;
        }
    }
    return nullptr;
}

// The box is matched by exact equality of its first corner.
const RecordingCanvas::Call* RecordingCanvas::findBox(double x, double y, int page) const {
    for (const Call& c : calls) {
        if (c.kind == Kind::Box && c.x1 == x && c.y1 == y && (page == 0 || c.page == page)) {
            return &c;
        }
    }
    return nullptr;
}

void RecordingCanvas::clear() {
    calls.clear();
    // Failures and the sheet are kept; only the record and the page count reset.
    page_ = 0;
}

// Throws rather than returning null, so a test that finds nothing fails with the text and page in
// its message.
const RecordingCanvas::Call& RecordingCanvas::printed(const QString& text, int page) const {
    if (const Call* call = findText(text, page)) {
        return *call;
    }
    throw std::runtime_error("nothing printed reads \"" + text.toStdString() + "\"" +
                             (page > 0 ? " on page " + std::to_string(page) : std::string()));
}
