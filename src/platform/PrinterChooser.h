#pragma once

class QPrinter;
class QWidget;

// Asks which printer to print on and how many copies. The program shows the system's print
// dialog (which also offers a PDF file); tests answer with a PDF or an image.
class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    // Sets up `printer` with the user's choice; false when the user cancelled.
    virtual bool choose(QPrinter& printer, QWidget* parent) = 0;

    // What the user asks for in the print dialog, which also offers a preview.
    enum class Choice { Print, Preview, Cancel };
    // Sets up `printer` with the user's choice (the printer or a PDF file, the copies) and says
    // whether to print it, to show a preview first (the printer's paper set up, nothing printed
    // yet) or nothing.
    virtual Choice ask(QPrinter& printer, QWidget* parent) {
        return choose(printer, parent) ? Choice::Print : Choice::Cancel;
    }
};
