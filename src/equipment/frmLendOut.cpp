/*
 * Sets up the shared outing dialog with the lend window's name, title and caption.
 */
#include "equipment/frmLendOut.h"

frmLendOut::frmLendOut(QWidget* parent, Messages& messages)
    : OutingDialog(parent, messages, "frmLendOut", QStringLiteral(" Lend Out Equipment"),
                   "txtLendto", QStringLiteral("Person/company lent to:")) {}
