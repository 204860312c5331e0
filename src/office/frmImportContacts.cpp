/*
 * Runs a three-panel dialog that imports contacts from a vCard or comma-separated file. The user
 * chooses the kind first, CSV files pass through an instructions panel, and the chosen file's
 * sample fills the third panel. next1 and next2 set kind_ and call chooseFile, which reads the
 * sample through ContactImport and records file_ only when that read succeeds. finish then imports
 * file_ with the same kind_ in one database session. Faults in the file itself arrive as
 * ContactFileError and become warnings while the panel stays; other failures are reported as
 * errors through attempt.
 */
#include "office/frmImportContacts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "office/frmContacts.h"
#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "shell/Workspace.h"
#include "store/Db.h"

namespace {

// Filters in the description|pattern form that the file-dialog service takes. The kind chosen in
// next1 picks one of them.
const QString kVCardFilter = QStringLiteral("Contacts Files (*.vcf)|*.vcf");
const QString kCsvFilter = QStringLiteral("CSV Files (*.csv)|*.csv");

// One inch on the screen, the width of each sample column.
constexpr int kSampleColumnWidth = 96;

// Auto-default is off, so a focused button does not become the dialog's default and Enter does not
// press it.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Made without a parent: panels_ takes ownership when the box is added to it.
QGroupBox* panel(const char* name, const QString& title) {
    auto* box = new QGroupBox(title);
    box->setObjectName(QLatin1String(name));
    return box;
}

// How to export an address book so that its columns are the ones this import reads.
QString instructions() {
    QStringList lines = {
        QStringLiteral("1 - Open the address book of your e-mail program"),
        QString(),
        QStringLiteral("2 - Choose to export the address book as a text file of comma "
                       "separated values (CSV), with the field names in its first row"),
        QString(),
        QStringLiteral("3 - Choose a name and where to export the contacts to (remember where "
                       "you put the file!)"),
        QString(),
        QStringLiteral("4 - Make sure that only the following fields are exported, in this "
                       "order:"),
    };
    // Step 4 lists ContactImport's column names one per line, so the instructions follow whatever
    // columns that class gives.
    lines << ContactImport::columnNames();
    lines << QString() << QStringLiteral("5 - Complete the export") << QString()
          << QStringLiteral("6 - Select 'Next >' below to select the file you just exported");
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

frmImportContacts::frmImportContacts(Workspace& workspace) : workspace_(workspace) {
    setObjectName(QStringLiteral("frmImportContacts"));
    setWindowTitle(QStringLiteral("Import Contacts"));
    // The dialog is deleted when closed, so each import needs a new instance.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Modal from the start: the workspace keeps it as a dialog, not a sub-window.
    setWindowModality(Qt::ApplicationModal);

    // The kind of file.
    tab1 = panel("tab1", QStringLiteral(" Import From "));
    auto* ask = new QLabel(
        QStringLiteral("Please select the kind of file you are importing the contacts from:"),
        tab1);
    ask->setWordWrap(true);
    optProgram0 = new QRadioButton(QStringLiteral("Contacts file (vCard, *.vcf)"), tab1);
    optProgram0->setObjectName(QStringLiteral("optProgram(0)"));
    optProgram1 = new QRadioButton(QStringLiteral("Address-book file (comma-separated, *.csv)"),
                                   tab1);
    optProgram1->setObjectName(QStringLiteral("optProgram(1)"));
    // CSV is preselected, which matches kind_'s initial value.
    optProgram1->setChecked(true);
    cmdNext1 = button(tab1, "cmdNext1", QStringLiteral("Next >"));
    {
        auto* layout = new QVBoxLayout(tab1);
        layout->addWidget(ask);
        layout->addSpacing(8);
        layout->addWidget(optProgram0);
        layout->addWidget(optProgram1);
        layout->addStretch();
        layout->addWidget(cmdNext1, 0, Qt::AlignRight);
    }

    // How to export an address book.
    tab2 = panel("tab2", QStringLiteral(" Instructions "));
    auto* follow = new QLabel(
        QStringLiteral("To import the contacts here, you must first export the contacts from "
                       "the desired program.  Please follow the instructions below to do this "
                       "correctly:"),
        tab2);
    follow->setWordWrap(true);
    txtInst1 = new QPlainTextEdit(tab2);
    txtInst1->setObjectName(QStringLiteral("txtInst1"));
    txtInst1->setReadOnly(true);
    txtInst1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtInst1->setPlainText(instructions());
    cmdNext2 = button(tab2, "cmdNext2", QStringLiteral("Next >"));
    {
        auto* layout = new QVBoxLayout(tab2);
        layout->addWidget(follow);
        layout->addWidget(txtInst1, 1);
        layout->addWidget(cmdNext2, 0, Qt::AlignRight);
    }

    // The sample.
    tab3 = panel("tab3", QStringLiteral(" Check Import "));
    auto* check =
        new QLabel(QStringLiteral(" Please check that the sample entries below are correct:"), tab3);
    lstSample0 = new QTreeWidget(tab3);
    lstSample0->setObjectName(QStringLiteral("lstSample(0)"));
    lstSample0->setRootIsDecorated(false);
    lstSample0->setHeaderLabels({QStringLiteral("Display Name"), QStringLiteral("Company"),
                                 QStringLiteral("Contact Name"), QStringLiteral("Telephone"),
                                 QStringLiteral("Mobile"), QStringLiteral("Fax"),
                                 QStringLiteral("Email"), QStringLiteral("Address"),
                                 QStringLiteral("Notes")});
    // Every sample column gets the same width and the last does not stretch. Nine columns of 96
    // make 864 pixels, more than the 560-wide dialog, so the list scrolls sideways instead of
    // squeezing the columns.
    for (int c = 0; c < lstSample0->columnCount(); ++c) {
        lstSample0->setColumnWidth(c, kSampleColumnWidth);
    }
    lstSample0->header()->setStretchLastSection(false);
    // The third panel's button is labelled Finish and runs finish, not another step.
    cmdNext3 = button(tab3, "cmdNext3", QStringLiteral("Finish"));
    {
        auto* layout = new QVBoxLayout(tab3);
        layout->addWidget(check);
        layout->addWidget(lstSample0, 1);
        layout->addWidget(cmdNext3, 0, Qt::AlignRight);
    }

    panels_ = new QStackedWidget(this);
    panels_->addWidget(tab1);
    panels_->addWidget(tab2);
    panels_->addWidget(tab3);
    cmdClose = button(this, "cmdClose", QStringLiteral("Cancel"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panels_, 1);
    layout->addLayout(bottom);
    setFixedSize(560, 420);

    connect(cmdNext1, &QPushButton::clicked, this, &frmImportContacts::next1);
    connect(cmdNext2, &QPushButton::clicked, this, &frmImportContacts::next2);
    connect(cmdNext3, &QPushButton::clicked, this, &frmImportContacts::finish);
    // Cancel goes through the overridden reject, so it asks first, as Escape and the title-bar
    // close do.
    connect(cmdClose, &QPushButton::clicked, this, &frmImportContacts::reject);
}

void frmImportContacts::importContacts() {
    // Starts at the first panel. The modality is already set, so show blocks other windows while
    // this call returns at once.
    panels_->setCurrentWidget(tab1);
    show();
    activateWindow();
}

void frmImportContacts::next1() {
    // vCard files skip the instructions panel and go straight to the file dialog. CSV files show
    // the instructions first.
    if (optProgram0->isChecked()) {
        kind_ = ContactFileKind::VCard;
        chooseFile();
        return;
    }
    kind_ = ContactFileKind::Csv;
    panels_->setCurrentWidget(tab2);
}

void frmImportContacts::next2() {
    // Only the instructions panel, which only CSV uses, reaches this, so the kind is set to CSV
    // again before asking for the file.
    kind_ = ContactFileKind::Csv;
    chooseFile();
}

void frmImportContacts::chooseFile() {
    const QString path = workspace_.services().files.openFileName(
        this, kind_ == ContactFileKind::VCard ? kVCardFilter : kCsvFilter,
        workspace_.state().fileFolder);
    // An empty path means the dialog was cancelled, so the panel and file_ stay as they were.
    if (path.isEmpty()) {
        return;
    }
    std::vector<Contact> sample;
    try {
        BusyCursor busy;
        sample = ContactImport::sample(kind_, path);
    } catch (const ContactFileError& e) {
        workspace_.services().messages.warning(e.message(), QStringLiteral("Import Contacts"),
                                               this);
        return;
    }
    // file_ changes only after a good sample, so finish imports a file whose sample was shown.
    file_ = path;
    showSample(sample);
    panels_->setCurrentWidget(tab3);
}

// Clears the list and refills it, one row per contact. Address and notes are folded to one line by
// ContactImport::oneLine. Each cell's text is also its tooltip, because the columns are only 96
// pixels wide. The cells array must follow the order of the header labels.
void frmImportContacts::showSample(const std::vector<Contact>& contacts) {
    lstSample0->clear();
    for (const Contact& c : contacts) {
        auto* row = new QTreeWidgetItem(lstSample0);
        const QString cells[] = {c.displayname, c.company, c.contactname,
                                 c.telephone,   c.mobile,  c.fax,
                                 c.email,       ContactImport::oneLine(c.address),
                                 ContactImport::oneLine(c.notes)};
        int column = 0;
        for (const QString& text : cells) {
            row->setText(column, text);
            row->setToolTip(column, text);
            ++column;
        }
    }
}

// Does nothing until a sample has been shown.
void frmImportContacts::finish() {
    if (file_.isEmpty()) {
        return;
    }
    Messages& messages = workspace_.services().messages;
    ContactImportSummary summary;
    QString refused;
    const bool done =
        attempt(messages, this, QStringLiteral("No contacts were imported."), [&] {
            BusyCursor busy;
            Db db = workspace_.database().open();
            // ContactFileError is caught inside the step, so attempt sees a normal return and the
            // warning below is shown instead of an error. ContactRecordError is rethrown as
            // std::runtime_error naming the record and the described cause, which attempt reports
            // under "No contacts were imported."
            try {
                summary = ContactImport::importFile(db, kind_, file_);
            } catch (const ContactFileError& e) {
                refused = e.message();
            } catch (const ContactRecordError& e) {
                throw std::runtime_error(
                    QString(e.record() + QStringLiteral(" could not be added: ") +
                            describe(e.cause()))
                        .toStdString());
            }
        });
    if (!refused.isEmpty()) {
        // A bad file is the user's to mend: a warning, as for the sample.
        messages.warning(refused, QStringLiteral("Import Contacts"), this);
        return;
    }
    // done is false only when attempt has already shown its error message.
    if (!done) {
        return;
    }
    // The contacts window, when open, lists the new contacts at once, keeping its groups: one
    // rebuild for however many were added.
    if (auto* contacts = workspace_.find<frmContacts>()) {
        contacts->pLoadInfo(-1);
    }
    // Reports the summary from ContactImport, then closes the dialog with accept.
    messages.ok(ContactImport::finishedMessage(summary), {}, this);
    accept();
}

void frmImportContacts::reject() {
    // Only a Yes answer reaches QDialog::reject. Any other answer leaves the dialog open on its
    // current panel.
    if (!workspace_.services().messages.askYesNo(
            QStringLiteral("Are you sure you wish to cancel the importing of contacts?"),
            QStringLiteral("Cancel Import"), Messages::Icon::Question, this)) {
        return;
    }
    QDialog::reject();
}
