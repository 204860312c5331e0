#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

#include "office/ContactStore.h"
#include "store/DbError.h"

class CsvReader;
class Db;
class QIODevice;
struct VCard;
class VCardReader;

// The two kinds of file an address book comes from.
enum class ContactFileKind {
    VCard,  // a contacts file (*.vcf): vCard 2.1, 3.0 or 4.0
    Csv,    // an address-book file (*.csv): a heading row, then the 19 columns below in order
};

// A file that cannot be imported, in words that name the file and, where it matters, the line.
class ContactFileError : public std::runtime_error {
public:
    explicit ContactFileError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A contact of the file that the database refused, naming the record (its display name, the
// line and the file) beside the database's own error.
class ContactRecordError : public std::runtime_error {
public:
    ContactRecordError(const QString& record, const DbError& cause)
        : std::runtime_error(QString(record + QStringLiteral(": ") + cause.text()).toStdString()),
          record_(record),
          cause_(cause) {}
    // "The contact "Name" (line 12 of /path/file.csv)"
    const QString& record() const { return record_; }
    const DbError& cause() const { return cause_; }

private:
    QString record_;
    DbError cause_;
};

// The contacts of one file, one at a time, as they would be stored: the reader holds no more
// than one record. Rows of an address-book file without a Name and a Company are empty rows and
// are not imported; the fourth ends the import, and the records after it are counted so that
// the user learns of them. Cards without any name or company are not imported either, and
// counted.
class ContactFileContacts {
public:
    ContactFileContacts(ContactFileKind kind, QIODevice& input, const QString& path);
    ~ContactFileContacts();
    ContactFileContacts(const ContactFileContacts&) = delete;
    ContactFileContacts& operator=(const ContactFileContacts&) = delete;

    // The next contact to store; false at the end. Throws ContactFileError for a file that
    // cannot be read (the heading of an address-book file included).
    bool next(Contact& contact);
    // The line (from 1) where the contact last given began.
    qint64 line() const { return line_; }
    // Records met after the fourth empty row (known once next() has said false).
    int afterEmptyRows() const { return afterEmptyRows_; }
    // Cards without a name or a company.
    int nameless() const { return nameless_; }

private:
    bool nextCard(Contact& contact);
    bool nextRecord(Contact& contact);
    [[noreturn]] void refuse(const QString& why) const;

    ContactFileKind kind_;
    QString path_;
    std::unique_ptr<CsvReader> csv_;
    std::unique_ptr<VCardReader> vcards_;
    bool headingRead_ = false;
    int emptyRows_ = 0;
    int afterEmptyRows_ = 0;
    int nameless_ = 0;
    qint64 line_ = 0;
};

// What an import did.
struct ContactImportSummary {
    int added = 0;
    int afterEmptyRows = 0;
    int nameless = 0;
};

// Reading address books into the contacts table.
namespace ContactImport {

// The columns of an address-book file, in the order the instructions have the user export them.
inline constexpr int kColumns = 19;
QStringList columnNames();

// Which of a business value and a home value goes into a column: the business one when it is
// longer than one character and the home one is empty or longer than one character; else the
// home one when it is longer than one character and the business one is empty; else neither.
enum class Choice { Business, Home, Neither };
Choice choose(const QString& business, const QString& home);
// The chosen value, or an empty text when neither is.
QString chosen(const QString& business, const QString& home);

// The text cut to at most `limit` UTF-16 units, never inside a character (a surrogate pair or
// a letter with its accents).
QString cut(const QString& text, int limit);

// An address of street, city, state, postal code and country, the parts that are not empty
// joined with CR LF, as the address box stores its lines.
QString joinAddress(const QStringList& parts);

// A contact as it would be stored, from one card or one record of the 19 columns (fewer cells
// count as empty, more are ignored).
Contact fromCard(const VCard& card);
Contact fromRecord(const QStringList& cells);

// The first `count` contacts of the file, read no further. Throws ContactFileError, also for a
// file that holds no contacts ("The file holds no contacts").
std::vector<Contact> sample(ContactFileKind kind, const QString& path, int count = 2);

// Adds every contact of the file in one transaction, through one prepared statement: all of
// them or, on any failure, none. Throws ContactFileError for a file that cannot be read or
// holds no contacts, and ContactRecordError naming the record the database refused.
ContactImportSummary importFile(Db& db, ContactFileKind kind, const QString& path);

// The message that closes an import: "n contacts added successfully", and what was left out.
QString finishedMessage(const ContactImportSummary& summary);

// How a stored address shows on one line of the sample: its lines separated by ", ".
QString oneLine(const QString& stored);

}  // namespace ContactImport
