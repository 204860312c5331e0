#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QIODevice;

// One card of a contacts file, as far as an address book needs it.
struct VCard {
    struct Value {
        QStringList types;  // lower case: "work", "home", "cell", "fax", "voice", "pref", ...
        QString text;
        bool preferred() const { return types.contains(QStringLiteral("pref")); }
    };
    struct Address {
        QStringList types;
        // post office box, extended address, street, locality, region, postal code, country
        QStringList parts;
        bool preferred() const { return types.contains(QStringLiteral("pref")); }
    };
    QString formattedName;  // FN
    QStringList name;       // N: family, given, additional, prefixes, suffixes
    QStringList organization;  // ORG: name, units
    std::vector<Value> telephones;
    std::vector<Value> emails;
    std::vector<Address> addresses;
    QString note;
};

// Reads contacts files (vCard 2.1, 3.0 and 4.0) one card at a time, holding no more than one
// card in memory. It unfolds continued lines, decodes quoted-printable values (with their soft
// line breaks) and the character set a property names, undoes the escapes of 3.0 and 4.0, splits
// structured values into their parts, reads "tel:" values, skips a byte-order mark, ignores
// binary values and cards nested in a card (2.1's AGENT).
//
// Photos, logos, sounds and keys are skipped as they are read, never held: a phone's export
// carries a photo with most contacts, often larger than all the rest of the card. They do not
// count towards kMaxCardBytes; everything else of a card does, and a card over it is refused as
// soon as it gets there.
class VCardReader {
public:
    static constexpr qsizetype kMaxCardBytes = 1024 * 1024;

    explicit VCardReader(QIODevice& input);
    ~VCardReader();
    VCardReader(const VCardReader&) = delete;
    VCardReader& operator=(const VCardReader&) = delete;

    enum class Result { Card, End, Error };
    Result next(VCard& card);
    QString error() const { return error_; }
    // The line (from 1) where the last card read began.
    qint64 cardLine() const { return cardLine_; }

    static std::vector<VCard> readAll(const QByteArray& bytes, QString* error = nullptr);

private:
    // A physical line without its line break. Of a line longer than the room it was given only
    // the first `room` bytes are kept, and `whole` is false.
    struct Line {
        QByteArray bytes;
        qint64 number = 0;
        bool whole = true;
        bool text = true;  // no NUL in what was read of it
    };
    // The next physical line; false at the end. Reading stops once the room is full: the rest
    // of the line is left for skipRest().
    bool readLine(Line& line, qsizetype room);
    // Reads the rest of a line that did not fit, keeping nothing; false when it holds a NUL.
    bool skipRest();
    // The next piece of the physical line, in the file's encoding, without its line feed, as
    // far as the chunk read goes; `end` once the line feed is read; false at the end of the
    // input. The piece is valid until the next read.
    bool piece(QByteArrayView& raw, bool& end);
    bool holdsNul(QByteArrayView raw) const;
    // Whether the next physical line starts with a blank, continuing the one before.
    bool continues();
    void start();
    // The device is read a chunk at a time; lines are found in the chunk.
    bool fill();
    bool ensure(qsizetype bytes);
    Result fail(const QString& why);

    QIODevice& input_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    bool end_ = false;
    bool started_ = false;
    bool utf16_ = false;
    bool utf16le_ = false;
    bool unfinished_ = false;  // a line was left part read
    qint64 line_ = 0;
    qint64 cardLine_ = 0;
    QString error_;
};
