#include "dives/UddfExportAction.h"

#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "shell/AppInfo.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Db.h"
#include "store/FileWriting.h"
#include "store/Settings.h"

void exportDiveLogUddf(Workspace& workspace, QWidget* parent, UddfExport::Whose whose,
                       qint64 personId, const QString& personName) {
    Services& services = workspace.services();
    // The dialog gives a bare name with ".uddf" added, as it asked about it; written as given.
    const QString path =
        services.files.saveFileName(parent, QStringLiteral("UDDF files (*.uddf)|*.uddf"));
    if (path.isEmpty()) {
        return;
    }
    const QString failed = QStringLiteral("The dive log could not be exported to ") + path +
                           QLatin1Char('.');
    UddfExport::Result result;
    QString error;
    {
        BusyCursor busy;
        UddfExport::Options options;
        options.imperial = workspace.settings().isImperial();
        options.now = services.clock.now();
        options.version = AppInfo::version();
        if (!attempt(services.messages, parent, failed, [&] {
                Db db = workspace.database().open();
                result = UddfExport::write(db, whose, personId, options);
            })) {
            return;
        }
        if (result.dives == 0) {
            services.messages.information(
                QStringLiteral("There are no logged dives to export for ") + personName, {},
                parent);
            return;
        }
        error = FileWriting::replace(path, result.document);
    }
    if (!error.isEmpty()) {
        services.messages.error(
            FileWriting::failure(QStringLiteral("The dive log could not be exported"), path, error),
            {}, parent);
        return;
    }
    services.messages.information(
        QStringLiteral("The dive log of %1 was exported to %2: %3 %4.")
            .arg(personName, path)
            .arg(result.dives)
            .arg(result.dives == 1 ? QStringLiteral("dive") : QStringLiteral("dives")),
        {}, parent);
}
