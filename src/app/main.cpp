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
#include "store/Settings.h"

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
    }
    switch (startUp.run()) {
        case StartUp::Result::AnotherCopy:
            return 0;  // a second start ends silently
        case StartUp::Result::CannotStart:
            return 1;  // it has said why
        case StartUp::Result::Running:
            break;
    }
    QObject::connect(&startUp, &StartUp::quitRequested, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
