#pragma once

#include "equipment/OutingDialog.h"

// Lends an item out: to whom and for how many days.
class frmLendOut : public OutingDialog {
    Q_OBJECT
public:
    frmLendOut(QWidget* parent, Messages& messages);
};
