/*
 * Reads and writes the contacts table through Db. The nine writable columns are named once in
 * kColumns, and values() produces their values in the same order, so insert(), save() and the
 * import's prepared insert share one column list. Listings read only the four columns the index
 * shows, while find() reads the whole row. The file also holds the static rules the index uses:
 * which of the 27 groups a display name falls in, each group's label, and the telephone line.
 */
#include "office/ContactStore.h"

#include <QStringList>

#include "store/Db.h"
#include "store/DbError.h"
#include "store/TextMatch.h"

namespace {

// The columns the details dialog writes, in the order of values() below.
const QStringList kColumns = {
    QStringLiteral("displayname"), QStringLiteral("contactname"), QStringLiteral("company"),
    QStringLiteral("telephone"),   QStringLiteral("mobile"),      QStringLiteral("fax"),
    QStringLiteral("email"),       QStringLiteral("address"),     QStringLiteral("notes")};

// Must stay in kColumns' order: the positional placeholders and RowUpdate's pairing of stored with
// edited values rely on it.
QVariantList values(const Contact& c) {
    return {c.displayname, c.contactname, c.company, c.telephone, c.mobile,
            c.fax,         c.email,       c.address, c.notes};
}

// The trailing space lets a WHERE clause be appended directly.
const QString kListingColumns =
    QStringLiteral("SELECT id, displayname, telephone, mobile FROM contacts ");

ContactListing toListing(const RowView& r) {
    // Positions follow kListingColumns: id, displayname, telephone, mobile.
    return {r.integer(0), r.text(1), r.text(2), r.text(3)};
}

}  // namespace

void ContactStore::listings(const std::function<void(const ContactListing&)>& contact) {
    db_.each(kListingColumns, {}, [&contact](const RowView& r) { contact(toListing(r)); });
}

std::optional<ContactListing> ContactStore::listing(qint64 id) {
    std::optional<ContactListing> found;
    // The optional stays empty when no row matches; if rows match, the callback keeps the last one
    // it sees.
    db_.each(kListingColumns + QStringLiteral("WHERE id = ?"), {Db::id(id)},
             [&found](const RowView& r) { found = toListing(r); });
    return found;
}

std::optional<Contact> ContactStore::find(qint64 id) {
    std::optional<Contact> found;
    db_.each(QStringLiteral("SELECT id, ") + kColumns.join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM contacts WHERE id = ?"),
             {Db::id(id)}, [&found](const RowView& r) {
                 // Column 0 is id, and column i+1 is kColumns[i], hence the offsets by one.
                 Contact c;
                 c.id = r.integer(0);
                 c.displayname = r.text(1);
                 c.contactname = r.text(2);
                 c.company = r.text(3);
                 c.telephone = r.text(4);
                 c.mobile = r.text(5);
                 c.fax = r.text(6);
                 c.email = r.text(7);
                 c.address = r.text(8);
                 c.notes = r.text(9);
                 found = std::move(c);
             });
    return found;
}

qint64 ContactStore::insert(const Contact& contact) {
    return db_.insert(QStringLiteral("INSERT INTO contacts (") +
                          kColumns.join(QStringLiteral(", ")) +
                          QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      values(contact));
}

bool ContactStore::update(const Contact& stored, const Contact& edited) {
    // Performs the same write as save() and keeps only whether it was saved.
    return save(stored, edited).saved();
}

RowUpdate::Result ContactStore::save(const Contact& stored, const Contact& edited) {
    // values(stored) and values(edited) line up with kColumns, which pairs each column's old value
    // with its new one.
    return RowUpdate::write(db_, "contacts", edited.id, kColumns, values(stored), values(edited));
}

const QStringList& ContactStore::fieldCaptions() {
    // One caption per kColumns entry, in the same order.
    static const QStringList captions = {
        QStringLiteral("Display Name"), QStringLiteral("Contact Name"),
        QStringLiteral("Company"),      QStringLiteral("Telephone"),
        QStringLiteral("Mobile Telephone"), QStringLiteral("Fax"),
        QStringLiteral("Email"),        QStringLiteral("Address"),
        QStringLiteral("Notes")};
    return captions;
}

bool ContactStore::remove(qint64 id) {
    // True only when the delete affected at least one row.
    return db_.exec(QStringLiteral("DELETE FROM contacts WHERE id = ?"), {Db::id(id)}) > 0;
}

int ContactStore::groupOf(const QString& displayname) {
    // An empty name, or one starting with half of a surrogate pair (a character beyond the Basic
    // Multilingual Plane), goes to group 0.
    if (displayname.isEmpty() || displayname.front().isSurrogate()) {
        return 0;
    }
    const char16_t first = displayname.front().unicode();
    if (first < 0x80) {
        // Nearly every name: a plain letter, or anything else of ASCII, needs no folding.
        const char16_t lower = first >= u'A' && first <= u'Z' ? first - u'A' + u'a' : first;
        // For example, "m" and "M" both give 13, while "7" or a space gives 0.
        return lower >= u'a' && lower <= u'z' ? lower - u'a' + 1 : 0;
    }
    // Only the first UTF-16 unit is folded. A fold that yields nothing, or a first character
    // outside a to z (another script), gives group 0.
    const QString folded = TextMatch::searchKey(QString(displayname.front()));
    if (folded.isEmpty()) {
        return 0;
    }
    const char16_t c = folded.front().unicode();
    return c >= u'a' && c <= u'z' ? c - u'a' + 1 : 0;
}

QString ContactStore::groupLabel(int group) {
    if (group <= 0 || group >= kGroups) {
        // Any number outside 1 to 26 also gets the "0-9" label; group 26 gives 'A' + 25, which is
        // "Z".
        return QStringLiteral("0-9");
    }
    return QString(QChar(u'A' + group - 1));
}

QString ContactStore::telephoneLine(const QString& telephone, const QString& mobile) {
    if (!telephone.isEmpty()) {
        return QStringLiteral("Tel: ") + telephone;
    }
    if (!mobile.isEmpty()) {
        return QStringLiteral("Tel: ") + mobile;
    }
    return QStringLiteral("Tel: none");
}

ContactInserter::ContactInserter(Db& db)
    : insert_(db, QStringLiteral("INSERT INTO contacts (") + kColumns.join(QStringLiteral(", ")) +
                      QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")) {}

qint64 ContactInserter::insert(const Contact& contact) {
    const QString* fields[] = {&contact.displayname, &contact.contactname, &contact.company,
                               &contact.telephone,   &contact.mobile,      &contact.fax,
                               &contact.email,       &contact.address,     &contact.notes};
    QVariantList values;
    values.reserve(std::size(fields));
    for (const QString* field : fields) {
        // Empty fields bind as a null QVariant, which is stored as NULL; ContactStore::insert()
        // binds them as empty text.
        values << (field->isEmpty() ? QVariant() : QVariant(*field));
    }
    return insert_.insert(values);
}
