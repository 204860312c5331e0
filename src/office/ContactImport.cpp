/*
 * Turns address-book files, either CSV rows in a fixed column order or vCards, into Contact
 * records and stores them. ContactFileContacts wraps one reader for the file's kind and hands out
 * one contact per next(), skipping empty rows and nameless cards but counting them; fromRecord and
 * fromCard map cells or card fields to contact fields, and finished() fits them to the column
 * widths. sample() reads only the first few contacts for a preview; importFile() inserts every
 * contact in one transaction that commits only when at least one was added and no insert failed.
 * Problems leave as thrown ContactFileError or ContactRecordError.
 */
#include "office/ContactImport.h"

#include <QDir>
#include <QFile>
#include <QTextBoundaryFinder>

#include "platform/CsvReader.h"
#include "platform/VCardReader.h"
#include "store/Db.h"
#include "store/DbError.h"

namespace {

// The widths of the contacts table's columns, as the details dialog limits its boxes.
constexpr int kNameLimit = 100;
constexpr int kCompanyLimit = 100;
constexpr int kNumberLimit = 50;
constexpr int kEmailLimit = 100;

// The cells of an address-book record, counted from 0.
enum Column {
    // Positions of cells in a row; they follow the order of columnNames().
    Name = 0,
    Email = 1,
    HomeStreet = 2,
    HomeCity = 3,
    HomePostalCode = 4,
    HomeState = 5,
    HomeCountry = 6,
    HomePhone = 7,
    HomeFax = 8,
    HomeMobile = 9,
    BusinessStreet = 10,
    BusinessCity = 11,
    BusinessPostalCode = 12,
    BusinessState = 13,
    BusinessCountry = 14,
    BusinessPhone = 15,
    BusinessFax = 16,
    Company = 17,
    Notes = 18,
};

// An address-book import ends at this many rows without a Name and a Company.
constexpr int kEmptyRowsEnding = 4;

// Paths in messages are written with the platform's own separators.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Characters as the user counts them: a pair of surrogates is one.
qsizetype characters(const QString& text) {
    // Counts UTF-16 units but skips low surrogates: "A" followed by an emoji is three units and
    // two characters. Combining marks still count on their own.
    qsizetype n = 0;
    for (const QChar c : text) {
        if (!c.isLowSurrogate()) {
            ++n;
        }
    }
    return n;
}

// Lines of the memo columns are stored with CR LF, whatever the file used.
QString memoLines(QString text) {
    // The scan stops at the first CR without a following LF or the first LF without a preceding
    // CR; a trailing lone CR also clears crlf.
    bool crlf = true;
    for (qsizetype i = 0; i < text.size() && crlf; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            crlf = i + 1 < text.size() && text[i + 1] == QLatin1Char('\n');
            ++i;
        } else if (c == QLatin1Char('\n')) {
            crlf = false;
        }
    }
    if (crlf) {
        return text;  // already so, as nearly always: no copy
    }
    // The order matters: pairs become LF first so they are not doubled, then lone CRs, then every
    // LF becomes CR LF; "a\r\nb\rc\nd" comes out "a\r\nb\r\nc\r\nd".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// Company when it is longer than one character, else the full name; a one-character company
// with no name stays the display name rather than leaving the contact without one.
QString displayName(const QString& company, const QString& fullName) {
    // Company "" with name "" gives "", which nextCard counts as nameless and skips.
    if (characters(company) > 1) {
        return company;
    }
    return fullName.isEmpty() ? company : fullName;
}

Contact finished(Contact c) {
    // Cuts at grapheme boundaries to the column widths; address and notes are not cut, only given
    // CR LF line ends.
    c.displayname = ContactImport::cut(c.displayname, kNameLimit);
    c.contactname = ContactImport::cut(c.contactname, kNameLimit);
    c.company = ContactImport::cut(c.company, kCompanyLimit);
    c.telephone = ContactImport::cut(c.telephone, kNumberLimit);
    c.mobile = ContactImport::cut(c.mobile, kNumberLimit);
    c.fax = ContactImport::cut(c.fax, kNumberLimit);
    c.email = ContactImport::cut(c.email, kEmailLimit);
    c.address = memoLines(c.address);
    c.notes = memoLines(c.notes);
    return c;
}

// The preferred value among those `wanted`, else the first of them.
template <class Value, class Wanted>
const Value* pick(const std::vector<Value>& values, Wanted wanted) {
    // Stops at the first wanted value marked preferred. The pointer points into `values`, so it is
    // valid only while that vector lives.
    const Value* first = nullptr;
    for (const Value& v : values) {
        if (!wanted(v)) {
            continue;
        }
        if (v.preferred()) {
            return &v;
        }
        if (!first) {
            first = &v;
        }
    }
    return first;
}

template <class Wanted>
QString pickText(const std::vector<VCard::Value>& values, Wanted wanted) {
    const VCard::Value* v = pick(values, wanted);
    return v ? v->text : QString();
}

// An exact, case-sensitive match: "WORK" does not count as "work".
bool has(const QStringList& types, const char* type) {
    return types.contains(QLatin1String(type));
}

// Numbers that are no voice line of their own: faxes, mobiles, pagers and the like.
bool otherLine(const QStringList& t) {
    return has(t, "fax") || has(t, "cell") || has(t, "pager") || has(t, "video") ||
           has(t, "modem") || has(t, "textphone") || has(t, "bbs");
}

// Post office box, extended address, street, locality, region, postal code, country: the
// order of both the card and the stored address.
QString cardAddress(const VCard::Address& a) {
    // At most the first seven parts; empty ones are skipped, so parts "", "", "1 Sea Rd", "Town"
    // give "1 Sea Rd\r\nTown".
    QString address;
    for (qsizetype i = 0; i < a.parts.size() && i < 7; ++i) {
        if (a.parts[i].isEmpty()) {
            continue;
        }
        if (!address.isEmpty()) {
            address += QStringLiteral("\r\n");
        }
        address += a.parts[i];
    }
    return address;
}

}  // namespace

QStringList ContactImport::columnNames() {
    // The order must match Column, and the count is what the heading row is checked against.
    return {QStringLiteral("Name"),
            QStringLiteral("E-mail Address"),
            QStringLiteral("Home Street"),
            QStringLiteral("Home City"),
            QStringLiteral("Home Postal Code"),
            QStringLiteral("Home State"),
            QStringLiteral("Home Country/Region"),
            QStringLiteral("Home Phone"),
            QStringLiteral("Home Fax"),
            QStringLiteral("Home Mobile Phone"),
            QStringLiteral("Business Street"),
            QStringLiteral("Business City"),
            QStringLiteral("Business Postal Code"),
            QStringLiteral("Business State"),
            QStringLiteral("Business Country/Region"),
            QStringLiteral("Business Phone"),
            QStringLiteral("Business Fax"),
            QStringLiteral("Company"),
            QStringLiteral("Notes")};
}

ContactImport::Choice ContactImport::choose(const QString& business, const QString& home) {
    // A one-character value blocks both choices: business "12 Road" (7) with home "-" (1) fails
    // the first test (h is neither 0 nor above 1) and the second, giving Neither.
    const qsizetype b = characters(business);
    const qsizetype h = characters(home);
    if (b > 1 && (h == 0 || h > 1)) {
        return Choice::Business;
    }
    // Home wins only when business is wholly empty: business "Y" with home "Main St" gives
    // Neither.
    if (h > 1 && b == 0) {
        return Choice::Home;
    }
    return Choice::Neither;
}

QString ContactImport::chosen(const QString& business, const QString& home) {
    switch (choose(business, home)) {
        case Choice::Business:
            return business;
        case Choice::Home:
            return home;
        case Choice::Neither:
            break;
    }
    // Neither stores an empty field rather than either value.
    return {};
}

QString ContactImport::cut(const QString& text, int limit) {
    // Size counts UTF-16 units. If unit limit-1 is the first half of a surrogate pair, the
    // boundary moves back and the result has limit-1 units, so a pair or combining sequence is
    // never split.
    if (text.size() <= limit) {
        return text;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(limit);
    if (!graphemes.isAtBoundary() && graphemes.toPreviousBoundary() < 0) {
        return {};
    }
    return text.left(graphemes.position());
}

QString ContactImport::joinAddress(const QStringList& parts) {
    // Only empty parts are skipped; a part of blanks keeps its line.
    QStringList lines;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            lines << part;
        }
    }
    return lines.join(QStringLiteral("\r\n"));
}

Contact ContactImport::fromCard(const VCard& card) {
    Contact c;
    // value(0) gives an empty string when the card has no organization.
    c.company = card.organization.value(0).trimmed();
    QString fullName = card.formattedName;
    // A formatted name is used as given, untrimmed. The structured name is built in the order
    // prefix, given, additional, family, suffix: "Smith;Ann;;Dr;Jr" gives "Dr Ann Smith Jr".
    if (fullName.isEmpty()) {
        // family, given, additional, prefixes, suffixes: written as they are said
        QStringList said;
        for (int part : {3, 1, 2, 0, 4}) {
            const QString p = card.name.value(part).trimmed();
            if (!p.isEmpty()) {
                said << p;
            }
        }
        fullName = said.join(QLatin1Char(' '));
    }
    c.contactname = fullName;
    c.displayname = displayName(c.company, fullName);

    const auto& tels = card.telephones;
    // A work voice line; a number tagged both work and home counts for both phones.
    const QString businessPhone = pickText(tels, [](const VCard::Value& v) {
        return has(v.types, "work") && !otherLine(v.types);
    });
    // A number of no particular kind is a voice line at home.
    const QString homePhone = pickText(tels, [](const VCard::Value& v) {
        return !otherLine(v.types) && (has(v.types, "home") || !has(v.types, "work"));
    });
    const QString businessFax = pickText(tels, [](const VCard::Value& v) {
        return has(v.types, "fax") && has(v.types, "work");
    });
    // A fax with no home or work tag counts as a home fax.
    const QString homeFax = pickText(tels, [](const VCard::Value& v) {
        return has(v.types, "fax") && (has(v.types, "home") || !has(v.types, "work"));
    });
    // Business and home go through the same one-character rule as the CSV columns.
    c.telephone = chosen(businessPhone, homePhone);
    c.fax = chosen(businessFax, homeFax);
    // Any cell number, work or home.
    c.mobile = pickText(tels, [](const VCard::Value& v) {
        return has(v.types, "cell");
    });
    c.email = pickText(card.emails, [](const VCard::Value&) { return true; });

    // Both pointers point into card.addresses, which outlives them here.
    const VCard::Address* business = pick(card.addresses, [](const VCard::Address& a) {
        return has(a.types, "work");
    });
    const VCard::Address* home = pick(card.addresses, [](const VCard::Address& a) {
        return has(a.types, "home") || !has(a.types, "work");
    });
    // Here whole joined addresses are compared, not just streets as fromRecord does.
    c.address = chosen(business ? cardAddress(*business) : QString(),
                       home ? cardAddress(*home) : QString());
    c.notes = card.note;
    return finished(std::move(c));
}

Contact ContactImport::fromRecord(const QStringList& cells) {
    // value() gives an empty string for a cell past the row's end, so a short row gives empty
    // fields.
    const auto cell = [&cells](Column column) { return cells.value(column); };
    Contact c;
    c.company = cell(Company);
    c.contactname = cell(Name);
    c.displayname = displayName(c.company, c.contactname);
    c.telephone = chosen(cell(BusinessPhone), cell(HomePhone));
    c.fax = chosen(cell(BusinessFax), cell(HomeFax));
    // Only the home mobile column is read.
    c.mobile = cell(HomeMobile);
    c.email = cell(Email);
    // The street stands for the whole address when choosing between the two.
    switch (choose(cell(BusinessStreet), cell(HomeStreet))) {
        case Choice::Business:
            // Lines run street, city, state, postal code, country: state comes before postal code,
            // unlike the column order.
            c.address = joinAddress({cell(BusinessStreet), cell(BusinessCity), cell(BusinessState),
                                     cell(BusinessPostalCode), cell(BusinessCountry)});
            break;
        case Choice::Home:
            c.address = joinAddress({cell(HomeStreet), cell(HomeCity), cell(HomeState),
                                     cell(HomePostalCode), cell(HomeCountry)});
            break;
        case Choice::Neither:
            break;
    }
    c.notes = cell(Notes);
    return finished(std::move(c));
}

ContactFileContacts::ContactFileContacts(ContactFileKind kind, QIODevice& input,
                                         const QString& path)
    : kind_(kind), path_(path) {
    if (kind_ == ContactFileKind::Csv) {
        csv_ = std::make_unique<CsvReader>(input);
    } else {
        vcards_ = std::make_unique<VCardReader>(input);
    }
}

ContactFileContacts::~ContactFileContacts() = default;

// Always throws, so the Error cases in the switches below never go on into the Card case.
void ContactFileContacts::refuse(const QString& why) const {
    throw ContactFileError(QStringLiteral("The file %1 cannot be imported.\n\n%2")
                               .arg(shown(path_), why));
}

bool ContactFileContacts::next(Contact& contact) {
    return kind_ == ContactFileKind::Csv ? nextRecord(contact) : nextCard(contact);
}

bool ContactFileContacts::nextCard(Contact& contact) {
    VCard card;
    for (;;) {
        // Nameless cards are skipped and counted, and reading goes on.
        switch (vcards_->next(card)) {
            case VCardReader::Result::End:
                return false;
            case VCardReader::Result::Error:
                refuse(vcards_->error());
            case VCardReader::Result::Card:
                break;
        }
        contact = ContactImport::fromCard(card);
        if (contact.displayname.isEmpty()) {
            ++nameless_;
            continue;
        }
        // line_ is set only for contacts handed out, so line() names the one last returned, which
        // importFile uses in its error messages.
        line_ = vcards_->cardLine();
        return true;
    }
}

bool ContactFileContacts::nextRecord(Contact& contact) {
    QStringList cells;
    const auto read = [this, &cells] {
        cells.clear();
        switch (csv_->next(cells)) {
            case CsvReader::Result::End:
                return false;
            case CsvReader::Result::Error:
                refuse(csv_->error());
            case CsvReader::Result::Record:
                break;
        }
        return true;
    };
    // The first record is the heading; only its cell count is checked, not its names, so extra
    // columns pass.
    if (!headingRead_) {
        if (!read()) {
            return false;
        }
        if (cells.size() < ContactImport::kColumns) {
            refuse(QStringLiteral("Its heading row (line %1) has %2 columns; an address-book "
                                  "file needs the %3 columns of the instructions, in their "
                                  "order, separated by commas.")
                       .arg(csv_->recordLine())
                       .arg(cells.size())
                       .arg(ContactImport::kColumns));
        }
        headingRead_ = true;
    }
    while (read()) {
        // emptyRows_ is never reset: rows A, empty, B, empty, empty, empty, C end the import at
        // the fourth empty row, and C is only counted.
        const bool empty = cells.value(Name).isEmpty() && cells.value(Company).isEmpty();
        if (emptyRows_ >= kEmptyRowsEnding) {
            // The import has ended; what follows is only counted, so that it is not lost unseen.
            if (!empty) {
                ++afterEmptyRows_;
            }
            continue;
        }
        if (empty) {
            ++emptyRows_;
            continue;
        }
        line_ = csv_->recordLine();
        contact = ContactImport::fromRecord(cells);
        return true;
    }
    return false;
}

namespace {

void openForReading(QFile& file) {
    // The message carries Qt's own reason the file could not be opened.
    if (!file.open(QIODevice::ReadOnly)) {
        throw ContactFileError(QStringLiteral("The file %1 could not be opened.\n\n%2")
                                   .arg(shown(file.fileName()), file.errorString()));
    }
}

[[noreturn]] void holdsNoContacts(const QString& path) {
    throw ContactFileError(QStringLiteral("The file holds no contacts") + QStringLiteral("\n\n") +
                           shown(path));
}

}  // namespace

std::vector<Contact> ContactImport::sample(ContactFileKind kind, const QString& path, int count) {
    QFile file(path);
    openForReading(file);
    ContactFileContacts contacts(kind, file, path);
    std::vector<Contact> found;
    Contact c;
    // A count of 0 or less reads nothing, so it always ends in holdsNoContacts.
    while (static_cast<int>(found.size()) < count && contacts.next(c)) {
        found.push_back(c);
    }
    if (found.empty()) {
        holdsNoContacts(path);
    }
    return found;
}

ContactImportSummary ContactImport::importFile(Db& db, ContactFileKind kind, const QString& path) {
    QFile file(path);
    openForReading(file);
    ContactFileContacts contacts(kind, file, path);
    ContactImportSummary summary;
    // All inserts share this transaction; any throw below skips the commit.
    Transaction transaction(db);
    {
        // The inserter's scope ends before the commit, so it has been destroyed by then.
        ContactInserter inserter(db);
        Contact c;
        while (contacts.next(c)) {
            try {
                inserter.insert(c);
            } catch (const DbError& e) {
                // The insert's error is wrapped with the display name, line and path; file errors
                // thrown by next() propagate unwrapped.
                throw ContactRecordError(QStringLiteral("The contact \"%1\" (line %2 of %3)")
                                             .arg(c.displayname)
                                             .arg(contacts.line())
                                             .arg(shown(path)),
                                         e);
            }
            ++summary.added;
        }
    }
    // A file of only empty or nameless entries throws before the commit.
    if (summary.added == 0) {
        holdsNoContacts(path);
    }
    transaction.commit();
    // Read after the loop, when the reader has reached the end and the counts are complete.
    summary.afterEmptyRows = contacts.afterEmptyRows();
    summary.nameless = contacts.nameless();
    return summary;
}

QString ContactImport::finishedMessage(const ContactImportSummary& summary) {
    QString text = QString::number(summary.added) + QStringLiteral(" contacts added successfully");
    if (summary.afterEmptyRows > 0) {
        text += QStringLiteral("\n\n") + QString::number(summary.afterEmptyRows) +
                QStringLiteral(" records after the fourth empty row were not imported.");
    }
    if (summary.nameless > 0) {
        text += QStringLiteral("\n\n") + QString::number(summary.nameless) +
                QStringLiteral(" cards without a name or a company were not imported.");
    }
    return text;
}

QString ContactImport::oneLine(const QString& stored) {
    QString text = stored;
    // Only CR LF pairs become ", ": "1 Sea Rd\r\nTown" shows as "1 Sea Rd, Town"; a lone LF stays.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    return text;
}
