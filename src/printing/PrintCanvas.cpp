#include "printing/PrintCanvas.h"

PrintCanvas::~PrintCanvas() = default;

void PrintCanvas::setFontName(const QString& name) {
    fontName_ = name;
    fontChanged();
}

void PrintCanvas::setFontSize(double points) {
    fontSize_ = points;
    fontChanged();
}

void PrintCanvas::setFontBold(bool on) {
    bold_ = on;
    fontChanged();
}

void PrintCanvas::setFontItalic(bool on) {
    italic_ = on;
    fontChanged();
}

void PrintCanvas::setFontUnderline(bool on) {
    underline_ = on;
    fontChanged();
}
