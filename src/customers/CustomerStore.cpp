/*
 * Reads and writes the Customers table through a Db connection: name searches, loading and saving
 * one record, the photo, deletion and the course lists of a customer. Searches build their WHERE
 * text with searchCondition and stream rows through Db::each. The streaming search hands out
 * CustomerMatch views, and the other search forms copy each match into a CustomerRow inside the
 * callback, while the views are still valid. Insert and save share one column list, kColumns,
 * whose order must match values() and fieldCaptions() entry for entry. Deletion first unlinks the
 * customer from rosters and course runs, inside one transaction.
 */
#include "customers/CustomerStore.h"

#include <QSqlQuery>

#include "courses/CourseRunStore.h"
#include "dives/RosterStore.h"
#include "store/Dates.h"
#include "store/Db.h"

namespace {

constexpr int kTrue = -1;
constexpr int kFalse = 0;

// Maps true to kTrue and false to kFalse. find reads the flags back with toInt() != 0, so any
// nonzero stored value comes back true.
QVariant truth(bool value) {
    return value ? kTrue : kFalse;
}

// A date of birth nobody has given stays Null; any other value is written as it is.
QVariant dateValue(const QString& key) {
    return key.isNull() ? QVariant() : QVariant(key);
}

QString text(const QSqlQuery& q, const char* column) {
    return q.value(QLatin1String(column)).toString();
}

// The courses a customer was signed off on, with their agency and instructor.
const QString kSignedOffCourses = QStringLiteral(
    "FROM student_courses_students p "
    "JOIN Student_Courses sc ON p.student_courses_id = sc.id "
    "JOIN courses c ON c.id = sc.Course_ID "
    "JOIN agencies a ON a.id = c.agency "
    "JOIN staff st ON st.id = sc.Instructor_ID ");
// Appended after each caller's own SELECT and any extra JOIN. Its single placeholder takes the
// customer id, and -1 is the truth value as kTrue writes it.
const QString kSignedOffCoursesWhere =
    QStringLiteral("WHERE p.student_id = ? AND p.signedoff = -1 ORDER BY sc.date_signedoff DESC");

// The columns the customer window writes, in the order of `values` below.
const QString kColumns = QStringLiteral(
    "first_name, last_name, Date_of_Birth, medical, insurance, comments, traininglevel, "
    "address, country, telephone, email_address, hotel, room, emergencyaddress, "
    "emergencycountry, emergencytelephone, emergencyemail_address, emergencyname");

// Builds the 18 values in kColumns order: Date_of_Birth goes through dateValue, the two flags
// through truth and traininglevel through Db::id. insert binds them to its placeholders one for
// one, and save compares the stored and edited lists position by position. Adding a column
// therefore means changing kColumns, this list and fieldCaptions together.
QVariantList values(const Customer& c) {
    return {c.first_name,
            c.last_name,
            dateValue(c.Date_of_Birth),
            truth(c.medical),
            truth(c.insurance),
            c.comments,
            Db::id(c.traininglevel),
            c.address,
            c.country,
            c.telephone,
            c.email_address,
            c.hotel,
            c.room,
            c.emergencyaddress,
            c.emergencycountry,
            c.emergencytelephone,
            c.emergencyemail_address,
            c.emergencyname};
}

// The search's condition on the two name columns, its values bound in the order of their places.
// An empty part matches every name that is there at all, which needs no folding.
QString searchCondition(const QString& firstPart, const QString& lastPart, QVariantList& values) {
    // A non-empty part appends its value and emits one placeholder, while an empty part adds no
    // value, so values and placeholders stay in step. For example, first "ann" and last "" give
    // "divize_contains(first_name, ?) AND last_name IS NOT NULL" with values ["ann"].
    const auto condition = [&values](const char* column, const QString& part) -> QString {
        if (part.isEmpty()) {
            return QLatin1String(column) + QStringLiteral(" IS NOT NULL");
        }
        values << part;
        return QStringLiteral("divize_contains(") + QLatin1String(column) +
               QStringLiteral(", ?)");
    };
    // The first-name condition is built before the last-name one because their placeholders appear
    // in that order in the returned text.
    const QString onFirst = condition("first_name", firstPart);
    const QString onLast = condition("last_name", lastPart);
    return onFirst + QStringLiteral(" AND ") + onLast;
}

const QString kSearchColumns =
    QStringLiteral("SELECT id, first_name, last_name, Date_of_Birth, country FROM Customers ");

// Copies the UTF-8 views into owned strings and turns the stored date into the list's form with
// Dates::showDate. It must run inside the row callback, while the RowView behind the match is
// still valid.
CustomerRow toRow(const CustomerMatch& m) {
    return {m.id(), QString::fromUtf8(m.firstName()), QString::fromUtf8(m.lastName()),
            Dates::showDate(m.dateOfBirth()), QString::fromUtf8(m.country())};
}

}  // namespace

// The accessors read columns by position, in the order of kSearchColumns: 0 id, 1 first name, 2
// last name, 3 date of birth, 4 country.
qint64 CustomerMatch::id() const {
    return row_.integer(0);
}
QByteArrayView CustomerMatch::firstName() const {
    return row_.utf8(1);
}
QByteArrayView CustomerMatch::lastName() const {
    return row_.utf8(2);
}
QByteArrayView CustomerMatch::dateOfBirth() const {
    return row_.utf8(3);
}
QByteArrayView CustomerMatch::country() const {
    return row_.utf8(4);
}

void CustomerStore::search(const QString& firstPart, const QString& lastPart,
                           const std::function<void(const CustomerMatch&)>& row) {
    QVariantList values;
    const QString where = searchCondition(firstPart, lastPart, values);
    // Each row is wrapped in a CustomerMatch only for the length of the callback, so the caller
    // must copy anything it keeps.
    db_.each(kSearchColumns + QStringLiteral("WHERE ") + where, values,
             [&row](const RowView& r) { row(CustomerMatch(r)); });
}

std::vector<CustomerRow> CustomerStore::search(const QString& firstPart, const QString& lastPart) {
    std::vector<CustomerRow> rows;
    search(firstPart, lastPart, [&rows](const CustomerMatch& m) { rows.push_back(toRow(m)); });
    return rows;
}

std::optional<CustomerRow> CustomerStore::searchOne(qint64 id, const QString& firstPart,
                                                    const QString& lastPart) {
    // The id is bound first because "id = ?" comes before the name condition in the WHERE text,
    // and searchCondition appends the name parts after it. When the customer is gone or no longer
    // matches the parts, no row comes back and found stays empty.
    QVariantList values{Db::id(id)};
    const QString where = searchCondition(firstPart, lastPart, values);
    std::optional<CustomerRow> found;
    db_.each(kSearchColumns + QStringLiteral("WHERE id = ? AND ") + where, values,
             [&found](const RowView& r) { found = toRow(CustomerMatch(r)); });
    return found;
}

std::optional<Customer> CustomerStore::find(qint64 id) {
    // has_photo is computed in the query so that the photo bytes are not read here; photo()
    // fetches them separately.
    QSqlQuery q = db_.query(
        QStringLiteral("SELECT id, first_name, last_name, Date_of_Birth, medical, insurance, "
                       "comments, traininglevel, address, country, telephone, email_address, "
                       "hotel, room, emergencyname, emergencyaddress, emergencycountry, "
                       "emergencytelephone, emergencyemail_address, filename, "
                       "photo IS NOT NULL AND length(photo) > 0 AS has_photo "
                       "FROM Customers WHERE id = ?"),
        {Db::id(id)});
    if (!q.next()) {
        return std::nullopt;
    }
    Customer c;
    c.id = q.value(QStringLiteral("id")).toLongLong();
    c.first_name = text(q, "first_name");
    c.last_name = text(q, "last_name");
    c.Date_of_Birth = text(q, "Date_of_Birth");
    // Any nonzero stored value reads as true, so the -1 that truth() writes gives true.
    c.medical = q.value(QStringLiteral("medical")).toInt() != 0;
    c.insurance = q.value(QStringLiteral("insurance")).toInt() != 0;
    c.comments = text(q, "comments");
    const QVariant level = q.value(QStringLiteral("traininglevel"));
    // A Null training level becomes -1, the same value a new Customer starts with.
    c.traininglevel = level.isNull() ? -1 : level.toLongLong();
    c.address = text(q, "address");
    c.country = text(q, "country");
    c.telephone = text(q, "telephone");
    c.email_address = text(q, "email_address");
    c.hotel = text(q, "hotel");
    c.room = text(q, "room");
    c.emergencyname = text(q, "emergencyname");
    c.emergencyaddress = text(q, "emergencyaddress");
    c.emergencycountry = text(q, "emergencycountry");
    c.emergencytelephone = text(q, "emergencytelephone");
    c.emergencyemail_address = text(q, "emergencyemail_address");
    c.filename = text(q, "filename");
    c.hasPhoto = q.value(QStringLiteral("has_photo")).toInt() != 0;
    return c;
}

QByteArray CustomerStore::photo(qint64 id) {
    return db_.scalar(QStringLiteral("SELECT photo FROM Customers WHERE id = ?"), {Db::id(id)})
        .toByteArray();
}

qint64 CustomerStore::insert(const Customer& customer) {
    // The 18 placeholders match the 18 names in kColumns and the 18 entries from values(). The id
    // is given by the insert, and filename and photo are left for storePhoto.
    return db_.insert(QStringLiteral("INSERT INTO Customers (") + kColumns +
                          QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                         "?, ?, ?, ?, ?, ?, ?, ?)"),
                      values(customer));
}

bool CustomerStore::update(const Customer& stored, const Customer& edited) {
    return save(stored, edited).saved();
}

RowUpdate::Result CustomerStore::save(const Customer& stored, const Customer& edited) {
    // Splitting kColumns once gives the column names in the same order as values() and
    // fieldCaptions(). RowUpdate::write can then pair each name with its stored and edited value,
    // on the row chosen by edited.id.
    static const QStringList columns = kColumns.split(QStringLiteral(", "));
    return RowUpdate::write(db_, "Customers", edited.id, columns, values(stored), values(edited));
}

const QStringList& CustomerStore::fieldCaptions() {
    // Entry i is the caption of column i of kColumns, so the two lists must keep the same length
    // and order.
    static const QStringList captions = {
        QStringLiteral("First Name"),        QStringLiteral("Last Name"),
        QStringLiteral("Date of Birth"),     QStringLiteral("Medical"),
        QStringLiteral("Insurance"),         QStringLiteral("Comments"),
        QStringLiteral("Training Level"),    QStringLiteral("Address"),
        QStringLiteral("Country"),           QStringLiteral("Telephone"),
        QStringLiteral("Email"),             QStringLiteral("Hotel"),
        QStringLiteral("Room Number"),       QStringLiteral("Emergency Address"),
        QStringLiteral("Emergency Country"), QStringLiteral("Emergency Telephone"),
        QStringLiteral("Emergency Email"),   QStringLiteral("Emergency Contact Name")};
    return captions;
}

void CustomerStore::remove(qint64 id) {
    // The roster and course-run links are cleared before the customer row is deleted, all on one
    // transaction. If any step throws, commit is never reached.
    Transaction tx(db_);
    RosterStore(db_).unlinkCustomer(id);
    CourseRunStore(db_).unlinkCustomer(id);
    db_.exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {Db::id(id)});
    tx.commit();
}

void CustomerStore::storePhoto(qint64 id, const QString& fileName, const QByteArray& bytes) {
    // Photo and filename are written only here, since neither is in the kColumns list that insert
    // and save use.
    db_.exec(QStringLiteral("UPDATE Customers SET photo = ?, filename = ? WHERE id = ?"),
             {bytes, fileName, Db::id(id)});
}

std::vector<CompletedCourse> CustomerStore::completedCourses(qint64 id) {
    std::vector<CompletedCourse> courses;
    db_.each(QStringLiteral("SELECT sc.id, c.name, a.name, sc.date_signedoff, st.first_name, "
                            "st.last_name ") +
                 kSignedOffCourses + kSignedOffCoursesWhere,
             {Db::id(id)}, [&courses](const RowView& r) {
                 // Columns are read by their SELECT positions: 0 run id, 1 course, 2 agency, 4 and
                 // 5 the instructor's names, and 3 the sign-off date, narrowed from qint64 to
                 // long.
                 courses.push_back({r.integer(0), r.text(1), r.text(2),
                                    r.text(4) + QLatin1Char(' ') + r.text(5),
                                    static_cast<long>(r.integer(3))});
             });
    return courses;
}

std::vector<PrintedCourse> CustomerStore::printedCourses(qint64 id) {
    std::vector<PrintedCourse> courses;
    // The inner join on staff_agencies needs a row for both the course's agency and the
    // instructor. That requirement is what drops courses whose instructor has no number at that
    // agency.
    db_.each(
        QStringLiteral("SELECT c.name, a.name, st.first_name, st.last_name, sa.agency_no, "
                       "sc.date_signedoff ") +
            kSignedOffCourses +
            QStringLiteral(
                "JOIN staff_agencies sa ON sa.agency_id = a.id AND sa.staff_id = st.id ") +
            kSignedOffCoursesWhere,
        {Db::id(id)}, [&courses](const RowView& r) {
            courses.push_back({r.text(0), r.text(1), r.text(2) + QLatin1Char(' ') + r.text(3),
                               r.text(4), static_cast<long>(r.integer(5))});
        });
    return courses;
}

QStringList CustomerStore::emailAddresses() {
    QStringList list;
    // Gives one entry per customer row. There is no ORDER BY, so the rows come in the order the
    // engine reads them.
    db_.each(QStringLiteral("SELECT email_address FROM Customers"), {},
             [&list](const RowView& r) { list << r.text(0); });
    return list;
}
