#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "customers/CustomerStore.h"

class PrintCanvas;

// What the customer record shows, as it is printed: the texts of its fields (not what is
// stored), the completed courses when they are wanted, and the photograph when one is stored.
struct CustomerSheet {
    QString firstName;
    QString lastName;
    QString dateOfBirth;  // the date picker's text
    QString address;
    QString country;
    QString telephone;
    QString email;
    QString medical;    // "Yes" or "No"
    QString insurance;  // "Yes" or "No"
    QString comments;
    bool withCourses = false;
    std::vector<PrintedCourse> courses;
    QImage photo;
};

// The customer's printed record: a heading, the details, the completed courses and the photo,
// drawn straight on the printer rather than through the grid engine. Positions are in twips
// from the top left of the printable area; a "column" is a character column of the current
// font, as a printer's tab stops count them.
namespace CustomerPrintout {

// Draws the whole document. A printer failure throws PrintCanvasError; the caller then abandons
// the document.
void print(PrintCanvas& canvas, const CustomerSheet& sheet);

// The lines a field of several lines prints as: cut at line feeds, with a carriage return that
// ends a piece turned into a space.
QStringList lines(const QString& text);

// Where character column `column` (from 1) of the current font starts.
double columnX(const PrintCanvas& canvas, int column);

}  // namespace CustomerPrintout
