#include "office/frmDiary.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "office/DiaryFormats.h"
#include "office/DiaryStore.h"
#include "office/NoteGrid.h"
#include "office/NoteStore.h"
#include "office/NoteWindows.h"
#include "office/frmAddNote.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "widgets/NamedControls.h"

namespace {

using NamedControls::button;

}  // namespace

frmDiary::frmDiary(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmDiary"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/nav07.svg")));

    dtDate = new QDateEdit(this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    dtDate->setCalendarPopup(true);
    cmdLeft = button(this, "cmdLeft", QStringLiteral("<"));
    cmdRight = button(this, "cmdRight", QStringLiteral(">"));
    cmdLeft->setToolTip(QStringLiteral("The day before"));
    cmdRight->setToolTip(QStringLiteral("The day after"));
    for (QPushButton* b : {cmdLeft, cmdRight}) {
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("MM")) + 12);
        b->setAutoDefault(false);
    }
    lstDiary = new NoteGrid(this);
    lstDiary->setObjectName(QStringLiteral("lstDiary"));
    lstDiary->setWholeRowSelection(true);
    cmdAddNote = button(this, "cmdAddNote", QStringLiteral("Add New Note"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("Delete Note"));
    cmdClose = button(this, "cmdClose", QStringLiteral("Close"));

    auto* top = new QHBoxLayout;
    top->addWidget(dtDate);
    top->addWidget(cmdLeft);
    top->addWidget(cmdRight);
    top->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdAddNote);
    bottom->addWidget(cmdDelete);
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstDiary, 1);
    layout->addLayout(bottom);
    // At least 7000 x 4000 twips.
    setMinimumSize(467, 267);

    connect(dtDate, &QDateEdit::dateChanged, this, &frmDiary::popDiary);
    connect(cmdLeft, &QPushButton::clicked, this, [this] { dtDate->setDate(day().addDays(-1)); });
    connect(cmdRight, &QPushButton::clicked, this, [this] { dtDate->setDate(day().addDays(1)); });
    connect(cmdAddNote, &QPushButton::clicked, this, &frmDiary::addNote);
    connect(cmdDelete, &QPushButton::clicked, this,
            [this] { NoteWindows::deleteSelected(workspace_, *lstDiary, this); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { workspace_.closeWindow(this); });
    connect(lstDiary, &NoteGrid::urgencyDoubleClicked, this,
            [this](int row) { NoteWindows::flipUrgency(workspace_, *lstDiary, row, this); });

    {
        const QSignalBlocker quiet(dtDate);
        dtDate->setDate(workspace_.services().clock.today());
    }
    popDiary();
}

QDate frmDiary::day() const {
    return dtDate->date();
}

void frmDiary::popDiary() {
    const QDate shown = day();
    std::vector<DiaryEntry> rows;
    {
        BusyCursor busy;
        const QDate today = workspace_.services().clock.today();
        // Without the database the diary opens empty; the message says why.
        attempt(workspace_.services().messages, this,
                QStringLiteral("The diary for ") + DiaryFormats::longDay(shown) +
                    QStringLiteral(" could not be read from the database."),
                [&] {
                    Db db = workspace_.database().open();
                    rows = DiaryStore(db).entries(shown, today);
                });
    }
    lstDiary->setRows(std::move(rows));
    setWindowTitle(QStringLiteral(" Diary Entries For - ") + DiaryFormats::longDay(shown));
}

void frmDiary::addNote() {
    workspace_.state().NewNoteDate = Dates::dateNumber(day());
    auto* dialog = new frmAddNote(workspace_, this);
    dialog->open();
}

void frmDiary::noteAdded(const Note& note) {
    if (note.date != Dates::dateNumber(day()) || lstDiary->findNote(note.id) >= 0) {
        return;
    }
    // The day's notes stand after the overdue rows and before the service and trips rows, by
    // subject.
    int at = 0;
    for (; at < lstDiary->rowCount(); ++at) {
        const DiaryEntry& row = lstDiary->entry(at);
        if (row.kind == DiaryEntry::Kind::Service || row.kind == DiaryEntry::Kind::Trips) {
            break;
        }
        if (row.isNote() && NoteStore::listedBeforeOnDay(note, NoteWindows::noteOf(row))) {
            break;
        }
    }
    lstDiary->insertRow(at, NoteWindows::rowOf(note));
}

void frmDiary::noteRemoved(qint64 noteId) {
    lstDiary->removeRow(lstDiary->findNote(noteId));
}

void frmDiary::noteFlagged(qint64 noteId, bool urgent) {
    lstDiary->setUrgent(lstDiary->findNote(noteId), urgent);
}
