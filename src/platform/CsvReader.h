#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;
class QStringDecoder;

// Reads a comma-separated file (RFC 4180) one record at a time, holding no more than one record
// in memory: a long file is read as it goes.
//
// - Cells are separated by commas and records by CR LF, LF or CR. A cell in double quotes may
//   hold commas, line breaks and doubled quotes (""); text after its closing quote joins it.
// - Encodings: UTF-8 with or without a byte-order mark, UTF-16 with its mark; bytes that are no
//   UTF-8 are read as Windows-1252 (as older mail programs write them), record by record.
// - Refused, with the line where the record began: an unclosed quote, a record longer than
//   kMaxRecordBytes, NUL bytes (a file that is no text).
class CsvReader {
public:
    static constexpr qsizetype kMaxRecordBytes = 1024 * 1024;

    explicit CsvReader(QIODevice& input);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    enum class Result { Record, End, Error };
    // The next record's cells; End after the last one; Error with error() saying why.
    Result next(QStringList& cells);

    // Why reading stopped, naming the line.
    QString error() const { return error_; }
    // The line (from 1) where the last record read began.
    qint64 recordLine() const { return recordLine_; }

    // The cells of a whole text, for tests and small inputs.
    static QList<QStringList> readAll(const QByteArray& bytes, QString* error = nullptr);

private:
    bool fill();
    int peek();
    int take();
    QString decode(const QByteArray& cell) const;

    QIODevice& input_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    bool started_ = false;
    bool utf16_ = false;
    std::unique_ptr<QStringDecoder> utf16Decoder_;
    QString highHalf_;  // the first half of a character split between two chunks
    bool end_ = false;
    qint64 line_ = 1;
    qint64 recordLine_ = 0;
    QString error_;
};

// How much of the device the readers take at a time: a chunk of 64 KiB, or what is left of a
// file when that is less.
qint64 readingChunkSize(const QIODevice& input);

// Windows-1252 bytes as text (Latin-1 with the printer's quotes, dashes and the euro sign in
// 0x80-0x9F).
QString fromWindows1252(QByteArrayView bytes);
