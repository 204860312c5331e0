/*
 * Supplies the fixed titles and texts of the print engine's two failure messages; each text places
 * the caller's details between its fixed lines.
 */
#include "printing/PrintFailureHandler.h"

PrintFailureHandler::~PrintFailureHandler() = default;

QString PrintFailureHandler::unexpectedErrorTitle() {
    return QStringLiteral("Unexpected Error");
}

QString PrintFailureHandler::printerProblemTitle() {
    return QStringLiteral("Printer Problems");
}

// Example: message "Out of paper" with where "Sub:PrintGrid" gives the two heading lines, then
// "Out of paper", then "in Sub:PrintGrid".
QString PrintFailureHandler::unexpectedErrorText(const QString& message, const QString& where) {
    return QStringLiteral("Unexpected Error Occured.\nPlease note details.\n") + message +
           QStringLiteral("\nin ") + where;
}

QString PrintFailureHandler::printerProblemText(int code, const QString& message) {
    return QStringLiteral(
               "This program encountered a problem when checking\non the default printer for "
               "your system.\nThe Error Code was: ") +
           QString::number(code) + QLatin1Char('\n') + message +
           QStringLiteral("\n\nThis problem must be corrected before printing can continue.");
}
