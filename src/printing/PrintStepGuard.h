#pragma once

#include <QString>
#include <exception>

#include "printing/PrintFailureHandler.h"

// Ends a print run after the user chose Abort. It is no std::exception, so that the steps on
// the way up pass it on instead of reporting it again.
struct PrintAborted {};

// Runs the steps of a print run, and on a failure asks what to do next.
class PrintStepGuard {
public:
    // Without a handler every failure ends the run quietly.
    explicit PrintStepGuard(PrintFailureHandler* handler) : handler_(handler) {}

    // Runs `step` of the procedure `where`. On a failure Retry runs it again and Ignore returns
    // false; Abort throws PrintAborted. True when the step ran to its end.
    template <class Step>
    bool run(const char* where, Step&& step) {
        for (;;) {
            try {
                step();
                return true;
            } catch (const std::exception& e) {
                switch (ask(QString::fromUtf8(e.what()), where)) {
                    case PrintFailureHandler::Choice::Retry:
                        continue;
                    case PrintFailureHandler::Choice::Ignore:
                        return false;
                    case PrintFailureHandler::Choice::Abort:
                        throw PrintAborted{};
                }
            }
        }
    }

private:
    PrintFailureHandler::Choice ask(const QString& message, const char* where) const {
        if (handler_ == nullptr) {
            return PrintFailureHandler::Choice::Abort;
        }
        return handler_->unexpectedError(
            PrintFailureHandler::unexpectedErrorText(message, QString::fromLatin1(where)));
    }

    PrintFailureHandler* handler_;
};
