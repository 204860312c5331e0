/*
 * Puts together the system information as plain text and shows it read-only in a dialog. describe
 * picks one of two sets of lines by ProgramState.onServer: a school server gets its place in words
 * and the desks connected, a school file gets the SQLite library version, the file's size and the
 * folder it lives in. The dialog builds the text once, when it is made.
 */
#include "shell/frmSystemInfo.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QVBoxLayout>

#include "shell/AppInfo.h"
#include "store/ProgramState.h"
#include "store/Settings.h"

namespace {

QString sqliteVersion() {
    // A connection name of its own keeps this check apart from the program's other database
    // connections.
    const QString name = QStringLiteral("divize-sysinfo");
    // Stays "unknown" when the driver is missing, the in-memory database does not open or the
    // query returns no row.
    QString version = QStringLiteral("unknown");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT sqlite_version()"), db);
            if (q.next()) {
                version = q.value(0).toString();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return version;
}

}  // namespace

QString frmSystemInfo::describe(const ProgramState& state, const Settings& settings,
                                const QStringList& desks) {
    if (state.onServer) {
        QStringList lines;
        lines << QStringLiteral("Program: %1 %2").arg(AppInfo::title(), AppInfo::version())
              << QStringLiteral("Operating system: %1").arg(QSysInfo::prettyProductName())
              << QStringLiteral("Kernel: %1 %2")
                     .arg(QSysInfo::kernelType(), QSysInfo::kernelVersion())
              << QStringLiteral("Processor: %1").arg(QSysInfo::currentCpuArchitecture())
              << QStringLiteral("Qt version: %1").arg(QString::fromLatin1(qVersion()))
              << QStringLiteral("Database engine: PostgreSQL school server")
              << QStringLiteral("Program folder: %1").arg(state.programFolder)
              // The place in words: a password given in the connection is never shown.
              << QStringLiteral("Database: %1").arg(state.schoolPlace)
              << QStringLiteral("Settings file: %1").arg(settings.filePath())
              << QStringLiteral("Desks connected now: %1").arg(desks.size());
        // Each desk follows the count on its own indented line; when frmAbout could not reach the
        // server the list holds its one error line, so the count reads 1.
        for (const QString& desk : desks) {
            lines << QStringLiteral("  ") + desk;
        }
        return lines.join(QLatin1Char('\n'));
    }
    const QFileInfo database(state.databasePath);
    // A file of 1572864 bytes reads as its locale-formatted size, such as 1.50 MiB, followed by
    // "(1572864 bytes)".
    const QString size = database.exists() ? QLocale().formattedDataSize(database.size()) +
                                                 QStringLiteral(" (%1 bytes)").arg(database.size())
                                           : QStringLiteral("the file is missing");
    QStringList lines;
    lines << QStringLiteral("Program: %1 %2").arg(AppInfo::title(), AppInfo::version())
          << QStringLiteral("Operating system: %1").arg(QSysInfo::prettyProductName())
          << QStringLiteral("Kernel: %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion())
          << QStringLiteral("Processor: %1").arg(QSysInfo::currentCpuArchitecture())
          << QStringLiteral("Qt version: %1").arg(QString::fromLatin1(qVersion()))
          << QStringLiteral("Database engine: SQLite school file")
          << QStringLiteral("SQLite version: %1").arg(sqliteVersion())
          << QStringLiteral("Program folder: %1").arg(state.programFolder)
          << QStringLiteral("Database: %1").arg(state.databasePath)
          << (state.dataLocationNote.isEmpty()
                  ? QStringLiteral("Data folder: the program folder")
                  : QStringLiteral("Data folder: %1, because %2")
                        .arg(QFileInfo(state.databasePath).absolutePath(), state.dataLocationNote))
          << QStringLiteral("Database size: %1").arg(size)
          << QStringLiteral("Settings file: %1").arg(settings.filePath());
    return lines.join(QLatin1Char('\n'));
}

frmSystemInfo::frmSystemInfo(const ProgramState& state, const Settings& settings,
                             const QStringList& desks, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmSystemInfo"));
    setWindowTitle(QStringLiteral("System Information"));
    txtInfo = new QPlainTextEdit(describe(state, settings, desks), this);
    txtInfo->setObjectName(QStringLiteral("txtInfo"));
    txtInfo->setReadOnly(true);
    // Without wrapping each line of the text stays on one line, and long paths scroll sideways.
    txtInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtInfo);
    layout->addWidget(buttons);
    resize(620, 300);
}
