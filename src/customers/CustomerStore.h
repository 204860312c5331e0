#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

// One row of the customer search's result list.
struct CustomerRow {
    long id = -1;
    QString firstName;
    QString lastName;
    QString dateOfBirth;  // as the list shows it: day/month/year; empty when not known
    QString country;
};

// A customer's record as the customer window edits it. Truth values are plain booleans here;
// the store writes them as -1 and 0.
struct Customer {
    long id = -1;
    QString first_name;
    QString last_name;
    QString Date_of_Birth;  // yyyymmdd
    bool medical = false;
    bool insurance = false;
    QString comments;
    long traininglevel = -1;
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
};

// One logged dive of a customer, as the record's dive log lists it.
struct LoggedDive {
    long diveId = -1;
    QString date;  // the trip's date key, yyyymmdd
    int diveNumber = 0;
    QString time;  // "AM", "PM", "Night"
    QString site;  // empty when the trip has no site for that dive
    QString timeIn;
    QString timeOut;
    QString maxDepth;  // as typed
    long tripType = -1;
};

// One course the customer was signed off on.
struct CompletedCourse {
    long runId = -1;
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

// An entry of a pick list: the text shown and the value it stands for.
struct Choice {
    QString text;
    long value = -1;
    bool operator==(const Choice&) const = default;
};

// The customers' data and the rules that go with it. Every method opens the database for its
// own operation; database failures throw DbError.
class CustomerStore {
public:
    explicit CustomerStore(const Database& database) : database_(database) {}

    // Customers whose first and last names contain the typed parts, in any case. Each part is
    // matched literally; an empty part matches every name that is there at all.
    std::vector<CustomerRow> search(const QString& firstPart, const QString& lastPart) const;

    std::optional<Customer> find(long id) const;
    QByteArray photo(long id) const;

    // Adds a customer and gives the id the insert numbered it with.
    long insert(const Customer& customer) const;
    // Writes every field of an existing customer; false when the row is no longer there.
    bool update(const Customer& customer) const;
    // Deletes a customer. Roster entries and course places stay under their stored names, with
    // the link to the customer set to -1. All of it happens, or none of it.
    void remove(long id) const;
    // Keeps a picture's bytes in the customer's row, with the path it came from.
    void storePhoto(long id, const QString& fileName, const QByteArray& bytes) const;

    // Dived dives of the customer, latest trip first, then by dive number down.
    std::vector<LoggedDive> diveLog(long id) const;
    // Courses on which the customer was signed off, latest sign-off first.
    std::vector<CompletedCourse> completedCourses(long id) const;

    // Completed courses for the printed record, latest sign-off first; a course whose instructor
    // has no number at the course's agency is left out.
    std::vector<PrintedCourse> printedCourses(long id) const;

    // "none" (-1) and then every agency, in table order.
    std::vector<Choice> agencies() const;
    // The agency's courses, or the single entry "none" (-1) when it has none.
    std::vector<Choice> coursesOfAgency(long agencyId) const;
    // The agency of a catalogue course; nothing when the course is gone.
    std::optional<long> agencyOfCourse(long courseId) const;
    QStringList countries() const;

    // Every customer's e-mail address in stored order; an empty text for a customer without.
    QStringList emailAddresses() const;

    // Puts a customer on a trip's roster (no check for one already there); gives the entry id.
    long addToRoster(long diveId, long customerId, const QString& name, double tanks,
                     const QString& role) const;
    // Makes a customer a participant of a course run, unless already one. True when added.
    bool addToCourse(long runId, long customerId, const QString& name) const;

    // "45 mins" from two masked times, "0 mins" when either is not a time. A dive that ends
    // after midnight counts on into the next day.
    static QString duration(const QString& timeIn, const QString& timeOut);
    // A depth as the lists show it: the number and " m" or " ft".
    static QString depth(const QString& maxDepth, bool imperial);

private:
    const Database& database_;
};
