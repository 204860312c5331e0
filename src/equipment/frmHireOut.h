#pragma once

#include "equipment/OutingDialog.h"

// Hires an item out: to whom and for how many days.
class frmHireOut : public OutingDialog {
    Q_OBJECT
public:
    frmHireOut(QWidget* parent, Messages& messages);
};
