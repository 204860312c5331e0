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
// binary values (photos, sounds, keys) and cards nested in a card (2.1's AGENT).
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
    // The next physical line without its line break, and its number; false at the end.
    bool readLine(QByteArray& line, qint64& number);

    QIODevice& input_;
    bool started_ = false;
    bool utf16_ = false;
    bool utf16le_ = false;
    QByteArray pending_;  // a line read ahead while unfolding
    qint64 pendingLine_ = 0;
    bool hasPending_ = false;
    qint64 line_ = 0;
    qint64 cardLine_ = 0;
    QString error_;
};
