#include "courses/WorkbookExport.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/BusyCursor.h"
#include "platform/Desktop.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "platform/XlsxWorkbook.h"

namespace WorkbookExport {

QString save(Services& services, QWidget* parent, const XlsxWorkbook& book) {
    QString path = services.files.saveFileName(parent, kFilter);
    if (path.isEmpty()) {
        return {};
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".xlsx");
    }
    QString failed;
    {
        BusyCursor busy;
        failed = book.save(path);
    }
    if (!failed.isEmpty()) {
        services.messages.ok(
            QStringLiteral("Error saving, please make sure you do not have the file open!\n\n") +
                failed,
            {}, parent);
        return {};
    }
    services.messages.information(QStringLiteral("Excel report saved successfully"), {}, parent);
    if (!services.desktop.openUrl(QUrl::fromLocalFile(path))) {
        services.messages.information(
            QStringLiteral("The report was saved as %1, but no program could be found to open "
                           "it.")
                .arg(QDir::toNativeSeparators(path)),
            {}, parent);
    }
    return path;
}

}  // namespace WorkbookExport
