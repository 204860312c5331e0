/*
 * Splits comma-separated input into records of text cells, pulling the device through a byte
 * buffer that fill() tops up one chunk at a time. fill() checks the byte-order mark once, on the
 * first chunk, and turns UTF-16 into UTF-8 so that next() can find commas, quotes and line breaks
 * as single bytes. next() walks the buffer with peek() and take(), copies plain runs in one step,
 * and decodes each finished cell from UTF-8 or, failing that, Windows-1252. Once next() has
 * failed, it keeps returning Error.
 */
#include "platform/CsvReader.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace {

// The largest read from the device at once, and the size of every read from a sequential device,
// whose remaining size is not asked.
constexpr qint64 kChunk = 64 * 1024;

// 0x80 to 0x9F of Windows-1252; the rest of its bytes are Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// How many bytes come before the first of `stops` or a NUL: all `size` when none does.
qsizetype runBefore(const char* data, qsizetype size, const char* stops) {
    // Each stop, and last the terminating NUL of `stops` itself, is searched only in the part
    // before the earliest hit so far, so the run only shrinks: in "ab,c" with stops ",\"\r\n" the
    // run is 2.
    qsizetype run = size;
    for (const char* stop = stops;; ++stop) {
        if (const void* at = std::memchr(data, *stop, static_cast<size_t>(run))) {
            run = static_cast<const char*>(at) - data;
        }
        if (*stop == '\0') {
            return run;
        }
    }
}

}  // namespace

QString fromWindows1252(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Bytes below 0x80 and from 0xA0 up keep their value as the code point; each byte gives
        // exactly one character, so the reserve is exact.
        text += (b >= 0x80 && b <= 0x9F) ? QChar(kWindows1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

qint64 readingChunkSize(const QIODevice& input) {
    // A file of 10 bytes is read as 10, one of 200 KiB in 64 KiB chunks; the lower bound of 1 lets
    // a device that reports nothing still be read, and an empty result then means the end.
    return input.isSequential() ? kChunk : std::clamp<qint64>(input.bytesAvailable(), 1, kChunk);
}

CsvReader::CsvReader(QIODevice& input) : input_(input) {}

CsvReader::~CsvReader() = default;

bool CsvReader::fill() {
    if (end_) {
        return false;
    }
    // Bytes already taken are dropped first, so the buffer holds only what next() has yet to read
    // plus the new chunk.
    if (position_ > 0) {
        buffer_.remove(0, position_);
        position_ = 0;
    }
    for (;;) {
        QByteArray chunk = input_.read(readingChunkSize(input_));
        // The mark is looked for in the first chunk only: a UTF-8 mark is dropped, and a UTF-16
        // mark fixes the byte order for the rest of the input.
        if (!started_) {
            started_ = true;
            if (chunk.startsWith("\xEF\xBB\xBF")) {
                chunk.remove(0, 3);
            } else if (chunk.startsWith("\xFF\xFE") || chunk.startsWith("\xFE\xFF")) {
                utf16_ = true;
                utf16Decoder_ = std::make_unique<QStringDecoder>(
                    chunk.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                   : QStringDecoder::Utf16BE);
                chunk.remove(0, 2);
            }
        }
        // Only an empty read ends the input; before that, a chunk that yields no bytes (only a
        // mark, or one held half of a character) makes the loop read again.
        const bool last = chunk.isEmpty();
        if (utf16_) {
            // Read on as UTF-8: the separators and quotes are then single bytes. A chunk may
            // end between the two halves of a character; the first half waits for the second.
            QString text = highHalf_ + QString((*utf16Decoder_)(chunk));
            highHalf_.clear();
            if (!last && !text.isEmpty() && text.back().isHighSurrogate()) {
                highHalf_ = text.back();
                text.chop(1);
            }
            chunk = text.toUtf8();
        }
        if (!chunk.isEmpty()) {
            buffer_ += chunk;
            return true;
        }
        if (last) {
            end_ = true;
            return false;
        }
    }
}

int CsvReader::peek() {
    while (position_ >= buffer_.size()) {
        if (!fill()) {
            return -1;
        }
    }
    // Bytes come back as 0 to 255, so that -1 alone means the end.
    return static_cast<unsigned char>(buffer_.constData()[position_]);
}

int CsvReader::take() {
    const int c = peek();
    if (c >= 0) {
        ++position_;
    }
    return c;
}

QString CsvReader::decode(const QByteArray& cell) const {
    // Each cell is decoded on its own and without state: a cell that is not valid UTF-8 is read
    // whole as Windows-1252, while its neighbours may still be UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(cell);
    if (utf8.hasError()) {
        return fromWindows1252(cell);
    }
    return text;
}

CsvReader::Result CsvReader::next(QStringList& cells) {
    cells.clear();
    // An error is kept: every call after the first failure returns Error again without reading.
    if (!error_.isEmpty()) {
        return Result::Error;
    }
    recordLine_ = line_;
    QByteArray cell;
    qsizetype recordBytes = 0;
    bool inQuotes = false;
    bool quotedCell = false;
    bool anything = false;
    const auto fail = [this](const QString& why) {
        error_ = why;
        return Result::Error;
    };
    const auto tooLong = [&] {
        return fail(QStringLiteral("The record that begins on line %1 is longer than %2 MB.")
                        .arg(recordLine_)
                        .arg(kMaxRecordBytes / (1024 * 1024)));
    };
    for (;;) {
        // Most bytes are nothing but part of their cell: they are taken a run at a time, up to
        // the next one that may end the cell, the record or the quotes, or a NUL.
        if (peek() > 0) {
            const char* from = buffer_.constData() + position_;
            const qsizetype run = inQuotes ? runBefore(from, buffer_.size() - position_, "\"\r\n")
                                           : runBefore(from, buffer_.size() - position_, ",\"\r\n");
            if (run > 0) {
                recordBytes += run;
                if (recordBytes > kMaxRecordBytes) {
                    return tooLong();
                }
                cell.append(from, run);
                position_ += run;
                anything = true;
                continue;
            }
        }
        const int c = take();
        if (c < 0) {
            if (inQuotes) {
                return fail(QStringLiteral("A quote opened on line %1 is never closed.")
                                .arg(recordLine_));
            }
            // At the end, with nothing read since the last line break, there is no record;
            // otherwise the last cell is closed, even an empty one after a trailing comma.
            if (!anything) {
                return Result::End;
            }
            cells << decode(cell);
            return Result::Record;
        }
        if (c == 0) {
            return fail(QStringLiteral("This is not a contacts file: it holds bytes that are no "
                                       "text (line %1).")
                            .arg(line_));
        }
        // Line breaks and quotes count toward the limit too.
        if (++recordBytes > kMaxRecordBytes) {
            return tooLong();
        }
        anything = true;
        if (inQuotes) {
            if (c == '"') {
                if (peek() == '"') {
                    take();
                    cell += '"';
                } else {
                    inQuotes = false;
                }
                continue;
            }
            // A break inside quotes joins the cell; CR LF counts as one line, at its LF.
            if (c == '\n') {
                ++line_;
            } else if (c == '\r' && peek() != '\n') {
                ++line_;
            }
            cell += static_cast<char>(c);
            continue;
        }
        switch (c) {
            case ',':
                cells << decode(cell);
                cell.clear();
                quotedCell = false;
                break;
            case '\r':
                if (peek() == '\n') {
                    take();
                }
                [[fallthrough]];
            // An empty line gives a record with one empty cell.
            case '\n':
                ++line_;
                cells << decode(cell);
                return Result::Record;
            case '"':
                // Only a quote that opens a cell starts quoted text: `"ab"c,` gives the cell abc,
                // and a quote in a"b, or one after a closing quote, is kept as text because
                // quotedCell stays set.
                if (cell.isEmpty() && !quotedCell) {
                    inQuotes = true;
                    quotedCell = true;
                } else {
                    cell += '"';
                }
                break;
            default:
                cell += static_cast<char>(c);
                break;
        }
    }
}

QList<QStringList> CsvReader::readAll(const QByteArray& bytes, QString* error) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    QList<QStringList> records;
    QStringList cells;
    // Records read before an error are kept and returned; the error text is written only when
    // asked for.
    for (;;) {
        const Result r = reader.next(cells);
        if (r == Result::Record) {
            records << cells;
            continue;
        }
        if (r == Result::Error && error) {
            *error = reader.error();
        }
        break;
    }
    return records;
}
