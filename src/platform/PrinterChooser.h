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
};
