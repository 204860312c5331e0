#pragma once

#include <QString>
#include <stdexcept>

// A failure reported by the database engine. `nativeCode` is the engine's own error number, which
// some messages show to the user next to the text.
class DbError : public std::runtime_error {
public:
    DbError(const QString& nativeCode, const QString& text)
        : std::runtime_error(text.toStdString()), nativeCode_(nativeCode), text_(text) {}

    const QString& nativeCode() const { return nativeCode_; }
    const QString& text() const { return text_; }

private:
    QString nativeCode_;
    QString text_;
};
