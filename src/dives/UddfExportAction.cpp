/*
 * Exports a person's dive log as a UDDF file. It asks for a path, builds the document with
 * UddfExport::write inside a guarded database attempt, writes the bytes with FileWriting::replace
 * and says how it went. The result decides the message: no performed dives at all, dives that all
 * lack what UDDF needs, a failed write, or success. A successful export also names any dives left
 * out. kNeeds and named() give the warning and the success note the same wording for dives left
 * out.
 */
#include "dives/UddfExportAction.h"

#include "platform/Attempt.h"
#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "shell/AppInfo.h"
#include "shell/Workspace.h"
#include "store/Clock.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/FileWriting.h"
#include "store/Settings.h"

namespace {

// Shared by the all-left-out warning and the success note, so both give the same reason for a
// dropped dive.
const QString kNeeds = QStringLiteral(
    "a UDDF file needs the date, time in, time out and maximum depth of every dive");

// "02/01/2026 dive 2, 05/01/2026 dive 3": the first few, so that the school can complete them in
// the dive log; a long list would hide the message's buttons.
QString named(const std::vector<UddfExport::LeftOut>& dives) {
    constexpr size_t kNamed = 10;
    QStringList names;
    for (size_t i = 0; i < dives.size() && i < kNamed; ++i) {
        const UddfExport::LeftOut& d = dives[i];
        // A date key that does not parse reads "undated" rather than showing an invalid date.
        names << (Dates::fromDateKey(d.date).isValid() ? Dates::showDate(d.date)
                                                        : QStringLiteral("undated")) +
                     QStringLiteral(" dive ") + QString::number(d.number);
    }
    QString text = names.join(QStringLiteral(", "));
    // With 13 dives left out, ten are named and " and 3 more" follows.
    if (dives.size() > kNamed) {
        text += QStringLiteral(" and %1 more").arg(dives.size() - kNamed);
    }
    return text;
}

}  // namespace

void exportDiveLogUddf(Workspace& workspace, QWidget* parent, UddfExport::Whose whose,
                       qint64 personId, const QString& personName) {
    Services& services = workspace.services();
    // The dialog gives a bare name with ".uddf" added, as it asked about it; written as given.
    const QString path =
        services.files.saveFileName(parent, QStringLiteral("UDDF files (*.uddf)|*.uddf"));
    // An empty path means the dialog was cancelled, so nothing is read or written.
    if (path.isEmpty()) {
        return;
    }
    // Built before the attempt so that attempt() can show it together with whatever database
    // failure was thrown.
    const QString failed = QStringLiteral("The dive log could not be exported to ") + path +
                           QLatin1Char('.');
    UddfExport::Result result;
    QString error;
    {
        // The scope ends after the file is written, so the error and success messages below appear
        // under the normal cursor.
        BusyCursor busy;
        UddfExport::Options options;
        options.imperial = workspace.settings().isImperial();
        options.now = services.clock.now();
        options.version = AppInfo::version();
        if (!attempt(services.messages, parent, failed, [&] {
                Db db = workspace.database().open();
                result = UddfExport::write(db, whose, personId, options);
            })) {
            // attempt() has already reported the database failure, and no file is written.
            return;
        }
        // Nothing written and nothing left out: the person has no performed dives at all.
        if (result.dives == 0 && result.leftOut.empty()) {
            services.messages.information(
                QStringLiteral("There are no logged dives to export for ") + personName, {},
                parent);
            return;
        }
        // Dives exist but none could be written, so no file is made.
        if (result.dives == 0) {
            services.messages.warning(QStringLiteral("The dive log of %1 was not exported, as ")
                                              .arg(personName) +
                                          kNeeds + QStringLiteral(". Missing for: ") +
                                          named(result.leftOut) + QLatin1Char('.'),
                                      {}, parent);
            return;
        }
        // An empty string means the file was replaced; any other text describes the failure.
        error = FileWriting::replace(path, result.document);
    }
    if (!error.isEmpty()) {
        services.messages.error(
            FileWriting::failure(QStringLiteral("The dive log could not be exported"), path, error),
            {}, parent);
        return;
    }
    // The first arg() fills %1 and %2, the next two fill %3 and %4, giving for example "...: 1
    // dive." or "...: 12 dives.".
    QString done = QStringLiteral("The dive log of %1 was exported to %2: %3 %4.")
                       .arg(personName, path)
                       .arg(result.dives)
                       .arg(result.dives == 1 ? QStringLiteral("dive") : QStringLiteral("dives"));
    // Some dives were written and others dropped: the file is kept and the dropped ones are named
    // beneath the success line.
    if (!result.leftOut.empty()) {
        done += QStringLiteral("\n\nLeft out, as ") + kNeeds + QStringLiteral(": ") +
                named(result.leftOut) + QLatin1Char('.');
    }
    services.messages.information(done, {}, parent);
}
