#pragma once

#include <QString>

class QWidget;
class XlsxWorkbook;
struct Services;

// Saving an export the user asked for: the name from the save dialog (which completes a name
// typed without an extension to ".xlsx" before it asks to replace a file), the workbook written
// beside it and renamed into place, and the outcome announced. The saved file is not opened: the
// export ends with its message, on machines with a spreadsheet program and without one alike.
namespace WorkbookExport {

inline const QString kFilter = QStringLiteral("Excel Files (*.xlsx)|*.xlsx");

// Gives the saved file's name; empty when the user cancelled or saving failed (the user told).
QString save(Services& services, QWidget* parent, const XlsxWorkbook& book);

}  // namespace WorkbookExport
