/*
 * Builds the subject and text form in the constructor and wires its buttons; add() then checks the
 * input, turns line ends into CR LF, stores the note in one database attempt, reports the stored
 * note to the note windows and closes. A failed store leaves the dialog open, so nothing reaches
 * the note windows and the user can try again.
 */
#include "office/AddNoteDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "office/NoteStore.h"
#include "office/NoteWindows.h"
#include "platform/Attempt.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/Db.h"

AddNoteDialog::AddNoteDialog(Workspace& workspace, QWidget* parent, const QString& name,
                             bool textRequired)
    : QDialog(parent), workspace_(workspace), textRequired_(textRequired) {
    setObjectName(name);
    setWindowTitle(QStringLiteral(" Add New Note"));
    setModal(true);
    // The dialog deletes itself when it closes, so whoever opened it must not use the pointer
    // after add() accepts or the user cancels.
    setAttribute(Qt::WA_DeleteOnClose);

    txtSubject = new QLineEdit(this);
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    txtSubject->setMaxLength(100);
    txtText = new QPlainTextEdit(this);
    txtText->setObjectName(QStringLiteral("txtText"));
    // Without this, Tab would type a tab into the note instead of moving on to the buttons.
    txtText->setTabChangesFocus(true);
    cmdAdd = new QPushButton(QStringLiteral("Add Note"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    // Enter in the subject line presses Add Note; in the text box Enter still starts a new line.
    cmdAdd->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Subject:"), txtSubject);
    form->addRow(QStringLiteral("Text:"), txtText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives the form, and so the text box, all extra height when the dialog is
    // resized.
    layout->addLayout(form, 1);
    layout->addLayout(buttons);
    resize(440, 300);

    connect(cmdAdd, &QPushButton::clicked, this, &AddNoteDialog::add);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AddNoteDialog::add() {
    Messages& messages = workspace_.services().messages;
    const QString subject = txtSubject->text();
    // A box of blanks says nothing: it counts as empty.
    if (subject.trimmed().isEmpty()) {
        messages.information(QStringLiteral("Please enter subject text"), {}, this);
        txtSubject->setFocus();
        return;
    }
    // Lines of a note end in CR LF, as everywhere in the school's data.
    QString text = txtText->toPlainText();
    // "a\nb" becomes "a\r\nb"; the required-text check below runs on the converted text, and
    // trimmed() strips the CR LF pairs too.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (textRequired_ && text.trimmed().isEmpty()) {
        messages.information(QStringLiteral("Please enter note text"), {}, this);
        txtText->setFocus();
        return;
    }
    Note note;
    // The date is read when Add is pressed, not when the dialog was made. The subject is stored as
    // typed, blanks included.
    note.date = workspace_.state().NewNoteDate;
    note.subject = subject;
    note.text = text;
    if (!attempt(messages, this, QStringLiteral("The note could not be added; nothing was stored."),
                 [&] {
                     Db db = workspace_.database().open();
                     // The lambda captures by reference, so the new id lands in note and reaches
                     // NoteWindows::added below.
                     note.id = NoteStore(db).insert(note.date, note.subject, note.text);
                 })) {
        // The dialog stays open with what was typed.
        return;
    }
    // Reached only after the insert succeeded, so the windows are told of a note that has its
    // database id.
    NoteWindows::added(workspace_, note);
    accept();
}
