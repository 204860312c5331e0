#include "printing/PrintCanvas.h"

// A font change costs the device a new font and its metrics; setting what is already set is
// common in the drawing code (every cell switches its fonts off again) and changes nothing.

PrintCanvas::~PrintCanvas() = default;

void PrintCanvas::releaseDocument() {
    documentHeld_ = false;
    if (heldDocumentOpen_) {
        heldDocumentOpen_ = false;
        endDocument();
    }
}

void PrintCanvas::setFontName(const QString& name) {
    if (fontName_ == name) {
        return;
    }
    fontName_ = name;
    fontChanged();
}

void PrintCanvas::setFontSize(double points) {
    if (fontSize_ == points) {
        return;
    }
    fontSize_ = points;
    fontChanged();
}

void PrintCanvas::setFontBold(bool on) {
    if (bold_ == on) {
        return;
    }
    bold_ = on;
    fontChanged();
}

void PrintCanvas::setFontItalic(bool on) {
    if (italic_ == on) {
        return;
    }
    italic_ = on;
    fontChanged();
}

void PrintCanvas::setFontUnderline(bool on) {
    if (underline_ == on) {
        return;
    }
    underline_ = on;
    fontChanged();
}
