#include <QApplication>

#include <cstdio>

#include "app/AllFeatures.h"
#include "app/CommandLine.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinterChooser.h"
#include "shell/AppInfo.h"
#include "shell/EntryRegistry.h"
#include "shell/HelpWindow.h"
#include "shell/StartUp.h"
#include "store/Clock.h"
#include "store/DataLocation.h"
#include "store/Database.h"
#include "store/SchoolCopy.h"
#include "store/Settings.h"

#include <QDir>

namespace {

// `--copy-to-server`: the school file into an empty server database, for a script: progress
// and the result on standard output, status 0 only when the copy is checked.
int copyToServer(const CommandLine::Parsed& command) {
    QString file = command.databasePath;
    if (file.isEmpty()) {
        const DataLocation::Choice place =
            DataLocation::choose(QCoreApplication::applicationDirPath());
        file = QDir(place.folder).filePath(AppInfo::databaseFileName());
    }
    const QString server = Database(command.copyToServer, Database::Engine::Server).describeWhere();
    std::printf("Copying the school file %s to the school server (%s)\n",
                QDir::toNativeSeparators(file).toLocal8Bit().constData(),
                server.toLocal8Bit().constData());
    QString shown;
    const QString problem = SchoolCopy::fileToServer(
        file, command.copyToServer, [&shown](const QString& table, qint64 done, qint64 all) {
            const QString line = QStringLiteral("  %1: %2 of %3 rows").arg(table).arg(done).arg(all);
            if (done == all && line != shown) {
                std::printf("%s\n", line.toLocal8Bit().constData());
                std::fflush(stdout);
                shown = line;
            }
        });
    if (!problem.isEmpty()) {
        std::printf("The copy failed: %s\n", problem.toLocal8Bit().constData());
        return 1;
    }
    std::printf("The copy is made and checked: every table has the same rows and values on "
                "the server as in the file.\n");
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Help and version are printed before anything else, so that they need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandLine::Parsed command = CommandLine::parse(arguments);
    switch (command.action) {
        case CommandLine::Parsed::Action::Print:
            std::fputs(command.output.toLocal8Bit().constData(), stdout);
            return 0;
        case CommandLine::Parsed::Action::Fail:
            std::fputs(command.output.toLocal8Bit().constData(), stderr);
            return 2;
        case CommandLine::Parsed::Action::Run:
            break;
    }

    if (!command.copyToServer.isEmpty()) {
        QCoreApplication copying(argc, argv);
        return copyToServer(command);
    }

    QApplication app(argc, argv);
    AppInfo::identify();
    // The program ends when the user confirms leaving, not when a window such as the splash
    // screen or the help closes.
    QApplication::setQuitOnLastWindowClosed(false);

    HelpViewer help;
    QtMessages messages(AppInfo::title());
    QtFileDialogs files;
    QtPrinterChooser printers;
    QtDesktop desktop([&help](int topic) { help.show(topic); });
    SystemClock clock;
    Services services{messages, files, printers, desktop, clock};
    Settings settings(Settings::userFilePath());

    EntryRegistry entries;
    registerAllFeatures(entries);

    StartUp startUp(services, settings, QCoreApplication::applicationDirPath(), entries);
    if (!command.databasePath.isEmpty()) {
        startUp.setDatabasePath(command.databasePath);
    } else if (!command.server.isEmpty()) {
        startUp.setServer(command.server);
    } else {
        // The school server this desk was told to use from now on, if any.
        startUp.setServer(settings.schoolServer());
    }
    switch (startUp.run()) {
        case StartUp::Result::AnotherCopy:
            return 0;  // a second start ends silently
        case StartUp::Result::Declined:
            return 0;  // the user chose to quit
        case StartUp::Result::CannotStart:
            return 1;  // it has said why
        case StartUp::Result::Running:
            break;
    }
    QObject::connect(&startUp, &StartUp::quitRequested, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
