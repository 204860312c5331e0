// startup_probe --folder DIR [--database FILE]
// Starts the program on the program folder DIR exactly as the program does, with the splash
// closing at once and without the tip window, and prints how long it took from the process
// start (and from entering main) until the main window was shown and painted. Then it ends.
#include <time.h>
#include <unistd.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "app/AllFeatures.h"
#include "platform/QtDesktop.h"
#include "platform/QtFileDialogs.h"
#include "platform/QtMessages.h"
#include "platform/QtPrinterChooser.h"
#include "shell/AppInfo.h"
#include "shell/EntryRegistry.h"
#include "shell/MainWindow.h"
#include "shell/StartUp.h"
#include "store/Clock.h"
#include "store/Settings.h"

namespace {

// Milliseconds since this process started, from the kernel's record of its start.
double millisecondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray line = stat.readAll();
    // The fields after the command name (which may hold spaces) start after the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20) {
        return -1;
    }
    const double startTicks = fields[19].toDouble();
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + now.tv_nsec / 1e6;
    return nowMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char* argv[]) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--folder"));
    if (at < 0 || at + 1 >= args.size()) {
        QTextStream(stderr) << "usage: startup_probe --folder PROGRAM_FOLDER\n";
        return 2;
    }
    QTemporaryDir settingsDir;
    Settings settings(settingsDir.filePath(QStringLiteral("settings.ini")));
    settings.setShowTipsAtStartup(false);

    QtMessages messages(AppInfo::title());
    QtFileDialogs files;
    QtPrinterChooser printers;
    QtDesktop desktop;
    SystemClock clock;
    Services services{messages, files, printers, desktop, clock};

    EntryRegistry entries;
    registerAllFeatures(entries);
    StartUp startUp(services, settings, args[at + 1], entries, 0);
    // --database FILE: the program's own option, timed the same way.
    const qsizetype named = args.indexOf(QStringLiteral("--database"));
    if (named >= 0 && named + 1 < args.size()) {
        startUp.setDatabasePath(args[named + 1]);
    }
    QObject::connect(&startUp, &StartUp::mainWindowShown, &app, [&] {
        // Let the window paint before the clock stops.
        QTimer::singleShot(0, &app, [&] {
            startUp.mainWindow()->repaint();
            QTextStream(stdout) << "main window shown after "
                                << QString::number(millisecondsSinceProcessStart(), 'f', 0)
                                << " ms from process start (" << sinceMain.elapsed()
                                << " ms from main); "
                                << startUp.mainWindow()->customerCountText().trimmed() << "\n";
            QCoreApplication::exit(0);
        });
    });
    if (startUp.run() != StartUp::Result::Running) {
        QTextStream(stderr) << "another copy runs on this folder\n";
        return 1;
    }
    return QApplication::exec();
}
