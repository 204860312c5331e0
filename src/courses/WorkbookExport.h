#pragma once

#include <QString>

class QWidget;
class XlsxWorkbook;
struct Services;

// Saving an export the user asked for: the name from the save dialog (".xlsx" added when it has
// no extension), the workbook written beside it and renamed into place, the outcome announced,
// and the saved file opened in the desktop's program for spreadsheets.
namespace WorkbookExport {

inline const QString kFilter = QStringLiteral("Excel Files (*.xlsx)|*.xlsx");

// Gives the saved file's name; empty when the user cancelled or saving failed (the user told).
QString save(Services& services, QWidget* parent, const XlsxWorkbook& book);

}  // namespace WorkbookExport
