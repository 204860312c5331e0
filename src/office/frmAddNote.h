#pragma once

#include "office/AddNoteDialog.h"

// The diary's add-note dialog: subject and text are both required; the note is filed under the
// diary's day.
class frmAddNote final : public AddNoteDialog {
    Q_OBJECT
public:
    frmAddNote(Workspace& workspace, QWidget* parent)
        : AddNoteDialog(workspace, parent, QStringLiteral("frmAddNote"), true) {}
};
