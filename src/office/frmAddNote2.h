#pragma once

#include "office/AddNoteDialog.h"

// The notes window's add-note dialog: only the subject is required; the note is filed under
// today.
class frmAddNote2 final : public AddNoteDialog {
    Q_OBJECT
public:
    frmAddNote2(Workspace& workspace, QWidget* parent)
        : AddNoteDialog(workspace, parent, QStringLiteral("frmAddNote2"), false) {}
};
