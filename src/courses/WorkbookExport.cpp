#include "courses/WorkbookExport.h"

#include "platform/BusyCursor.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Services.h"
#include "platform/XlsxWorkbook.h"

namespace WorkbookExport {

QString save(Services& services, QWidget* parent, const XlsxWorkbook& book) {
    // The dialog gives a bare name with ".xlsx" added, as it asked about it; written as given.
    const QString path = services.files.saveFileName(parent, kFilter);
    if (path.isEmpty()) {
        return {};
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
    return path;
}

}  // namespace WorkbookExport
