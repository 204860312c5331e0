/*
 * Sets up the shared outing dialog with the hire window's name, title and caption.
 */
#include "equipment/frmHireOut.h"

frmHireOut::frmHireOut(QWidget* parent, Messages& messages)
    : OutingDialog(parent, messages, "frmHireOut", QStringLiteral(" Hire Out Equipment"),
                   "txtHireto", QStringLiteral("Person/company hired to:")) {}
