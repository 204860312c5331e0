#pragma once

#include <QByteArray>
#include <QString>

#include "store/RowUpdate.h"
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>


class Db;
class RowView;

// One row of the customer search's result list.
struct CustomerRow {
    qint64 id = -1;
    QString firstName;
    QString lastName;
    QString dateOfBirth;  // as the list shows it: day/month/year; empty when not known
    QString country;
};

// A customer found by the search, read straight from the engine: the texts are the stored
// UTF-8, valid while the row is handed over.
class CustomerMatch {
public:
    explicit CustomerMatch(const RowView& row) : row_(row) {}
    qint64 id() const;
    QByteArrayView firstName() const;
    QByteArrayView lastName() const;
    QByteArrayView dateOfBirth() const;  // yyyymmdd as stored
    QByteArrayView country() const;

private:
    const RowView& row_;
};

// A customer's record as the customer window edits it. Truth values are plain booleans here;
// the store writes them as -1 and 0.
struct Customer {
    qint64 id = -1;
    QString first_name;
    QString last_name;
    QString Date_of_Birth;  // yyyymmdd as stored; a null text is stored as Null (not known)
    bool medical = false;
    bool insurance = false;
    QString comments;
    qint64 traininglevel = -1;
    QString address;
    QString country;
    QString telephone;
    QString email_address;
    QString hotel;
    QString room;
    QString emergencyname;
    QString emergencyaddress;
    QString emergencycountry;
    QString emergencytelephone;
    QString emergencyemail_address;
    QString filename;
    bool hasPhoto = false;

    QString fullName() const { return first_name + QLatin1Char(' ') + last_name; }
    bool operator==(const Customer&) const = default;
};

// One course the customer was signed off on.
struct CompletedCourse {
    qint64 runId = -1;
    QString courseName;
    QString agency;
    QString instructor;  // first name, space, last name
    long dateSignedOff = 0;
};

// A completed course as the customer's printed record lists it, with the instructor's number
// at the course's agency.
struct PrintedCourse {
    QString courseName;
    QString agency;
    QString instructor;  // first name, space, last name
    QString agencyNo;
    long dateSignedOff = 0;
};

// The customers' data and the rules that go with it (table Customers), on the connection of one
// operation. Database failures throw DbError.
class CustomerStore {
public:
    explicit CustomerStore(Db& db) : db_(db) {}

    // Customers whose first and last names contain the typed parts, ignoring case and accents
    // in every script. Each part is matched literally; an empty part matches every name that is
    // there at all. The rows are handed over as the engine reads them, for long lists.
    void search(const QString& firstPart, const QString& lastPart,
                const std::function<void(const CustomerMatch&)>& row);
    std::vector<CustomerRow> search(const QString& firstPart, const QString& lastPart);
    // The one customer, when it matches those parts.
    std::optional<CustomerRow> searchOne(qint64 id, const QString& firstPart,
                                         const QString& lastPart);

    std::optional<Customer> find(qint64 id);
    QByteArray photo(qint64 id);

    // Adds a customer and gives the id the insert numbered it with.
    qint64 insert(const Customer& customer);
    // Writes the fields of `edited` that differ from `stored` (the record as it was read), so
    // that a field the user did not change keeps its stored value exactly. False when the row
    // is no longer there.
    bool update(const Customer& stored, const Customer& edited);
    // The same, not overwriting a field another desk changed since `stored` was read: says
    // which fields were changed elsewhere (by the captions the window gives them) and what
    // they hold now, or that the customer is gone.
    RowUpdate::Result save(const Customer& stored, const Customer& edited);
    // The window's caption of each field `save` writes, in its order.
    static const QStringList& fieldCaptions();
    // Deletes a customer. Roster entries and course places stay under their stored names, with
    // the link to the customer set to -1. All of it happens, or none of it.
    void remove(qint64 id);
    // Keeps a picture's bytes in the customer's row, with the path it came from.
    void storePhoto(qint64 id, const QString& fileName, const QByteArray& bytes);

    // Courses on which the customer was signed off, latest sign-off first.
    std::vector<CompletedCourse> completedCourses(qint64 id);
    // Completed courses for the printed record, latest sign-off first; a course whose instructor
    // has no number at the course's agency is left out.
    std::vector<PrintedCourse> printedCourses(qint64 id);

    // Every customer's e-mail address in stored order; an empty text for a customer without.
    QStringList emailAddresses();

private:
    Db& db_;
};
