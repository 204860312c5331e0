#pragma once

#include <QString>

#include "store/Db.h"
#include "store/RowUpdate.h"
#include <functional>
#include <optional>

class Db;

// One contact of the school's address book.
struct Contact {
    qint64 id = -1;
    QString displayname;
    QString contactname;
    QString company;
    QString telephone;
    QString mobile;
    QString fax;
    QString email;
    QString address;  // several lines, CR LF between them
    QString notes;    // several lines, CR LF between them

    bool operator==(const Contact&) const = default;
};

// A contact as the alphabetical index lists it.
struct ContactListing {
    qint64 id = -1;
    QString displayname;
    QString telephone;
    QString mobile;
};

// The address book (table contacts), on the connection of one operation. Database failures
// throw DbError. The contact import writes through insert() as the details dialog does.
class ContactStore {
public:
    // The index's groups: "0-9" and "A" to "Z".
    static constexpr int kGroups = 27;

    explicit ContactStore(Db& db) : db_(db) {}

    // Every contact as the index lists it, in one pass, in no particular order.
    void listings(const std::function<void(const ContactListing&)>& contact);
    std::optional<ContactListing> listing(qint64 id);
    std::optional<Contact> find(qint64 id);

    // Adds a whole contact and gives the id the insert numbered it with.
    qint64 insert(const Contact& contact);
    // Writes the fields of `edited` that differ from `stored` (the contact as it was read).
    // False when the contact is no longer there.
    bool update(const Contact& stored, const Contact& edited);
    // The same, not overwriting a field another desk changed since `stored` was read.
    RowUpdate::Result save(const Contact& stored, const Contact& edited);
    // The window's caption of each field `save` writes, in its order.
    static const QStringList& fieldCaptions();
    // False when the contact was no longer there.
    bool remove(qint64 id);

    // The index group of a display name: its first character folded to a plain letter ("É"
    // under "E", "a" under "A") gives groups 1 to 26; anything else (a digit, a blank,
    // punctuation, another script, no name) group 0, "0-9".
    static int groupOf(const QString& displayname);
    // The group's label: "0-9", "A", ... "Z".
    static QString groupLabel(int group);
    // The number the index shows under the name: the telephone, else the mobile, else "none".
    static QString telephoneLine(const QString& telephone, const QString& mobile);

private:
    Db& db_;
};

// Adds many contacts through one prepared statement, for the contact import; the caller holds
// the transaction around all of them. Empty fields are stored as NULL, as a column the import
// leaves unwritten. Failures throw DbError.
class ContactInserter {
public:
    explicit ContactInserter(Db& db);

    qint64 insert(const Contact& contact);

private:
    PreparedInsert insert_;
};
