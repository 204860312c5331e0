#pragma once

#include <QString>

// Where the print engine reports what went wrong, so that the engine itself shows nothing: the
// engine's window asks the user, a tool or a test answers in its own way.
class PrintFailureHandler {
public:
    enum class Choice { Abort, Retry, Ignore };

    virtual ~PrintFailureHandler();

    // A step of a print run failed. Retry runs the step again, Ignore goes on with the next
    // step, Abort ends the run.
    virtual Choice unexpectedError(const QString& text) = 0;
    // The printer cannot take a document; nothing is printed.
    virtual void printerProblem(const QString& text) = 0;

    static QString unexpectedErrorTitle();
    static QString printerProblemTitle();
    // `where` names the procedure, e.g. "Sub:PrintGrid" or "Function:StartNewPage".
    static QString unexpectedErrorText(const QString& message, const QString& where);
    static QString printerProblemText(int code, const QString& message);
};
