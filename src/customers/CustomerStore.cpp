#include "customers/CustomerStore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include "store/Database.h"
#include "store/Dates.h"
#include "store/Db.h"
#include "store/Texts.h"

namespace {

constexpr int kTrue = -1;
constexpr int kFalse = 0;

// A record id as a bound value.
QVariant idValue(long id) {
    return QVariant::fromValue(static_cast<qlonglong>(id));
}

// The courses a customer was signed off on, with their agency and instructor.
const QString kSignedOffCourses = QStringLiteral(
    "FROM student_courses_students p "
    "JOIN Student_Courses sc ON p.student_courses_id = sc.id "
    "JOIN courses c ON c.id = sc.Course_ID "
    "JOIN agencies a ON a.id = c.agency "
    "JOIN staff st ON st.id = sc.Instructor_ID ");
const QString kSignedOffCoursesWhere =
    QStringLiteral("WHERE p.student_id = ? AND p.signedoff = -1 ORDER BY sc.date_signedoff DESC");

QVariant truth(bool value) {
    return value ? kTrue : kFalse;
}

QString text(const QSqlQuery& q, const char* column) {
    return q.value(QLatin1String(column)).toString();
}

// The columns the customer window writes, in the order of `values` below.
const QString kColumns = QStringLiteral(
    "first_name, last_name, Date_of_Birth, medical, insurance, comments, traininglevel, "
    "address, country, telephone, email_address, hotel, room, emergencyaddress, "
    "emergencycountry, emergencytelephone, emergencyemail_address, emergencyname");

QVariantList values(const Customer& c) {
    return {c.first_name,
            c.last_name,
            c.Date_of_Birth,
            truth(c.medical),
            truth(c.insurance),
            c.comments,
            idValue(c.traininglevel),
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

std::optional<QTime> maskedTime(const QString& value) {
    const QString trimmed = value.trimmed();
    for (const char* format : {"H:mm", "H:m"}) {
        const QTime t = QTime::fromString(trimmed, QLatin1String(format));
        if (t.isValid()) {
            return t;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<CustomerRow> CustomerStore::search(const QString& firstPart,
                                               const QString& lastPart) const {
    // An empty part matches every name that is there at all, which needs no pattern.
    const auto condition = [](const char* column, const QString& part,
                              QVariantList& values) -> QString {
        if (part.isEmpty()) {
            return QLatin1String(column) + QStringLiteral(" IS NOT NULL");
        }
        values << Texts::likeAnywhere(part);
        return QLatin1String(column) + QStringLiteral(" LIKE ? ESCAPE '\\'");
    };
    QVariantList values;
    // One after the other, so that the values are bound in the order of their places.
    const QString onFirst = condition("first_name", firstPart, values);
    const QString onLast = condition("last_name", lastPart, values);
    const QString where = onFirst + QStringLiteral(" AND ") + onLast;

    Db db = database_.open();
    std::vector<CustomerRow> rows;
    // Room for every customer at once: a search may list them all, read straight from the
    // engine.
    rows.reserve(static_cast<size_t>(
        db.scalar(QStringLiteral("SELECT count(*) FROM Customers")).toLongLong()));
    db.each(
        QStringLiteral("SELECT id, first_name, last_name, Date_of_Birth, country FROM Customers "
                       "WHERE ") +
            where,
        values, [&rows](const RowView& r) {
            rows.push_back({static_cast<long>(r.integer(0)), r.text(1), r.text(2),
                            Dates::showDate(r.utf8(3)), r.text(4)});
        });
    return rows;
}

std::optional<Customer> CustomerStore::find(long id) const {
    Db db = database_.open();
    QSqlQuery q =
        db.query(QStringLiteral("SELECT *, photo IS NOT NULL AND length(photo) > 0 AS has_photo "
                                "FROM Customers WHERE id = ?"),
                 {idValue(id)});
    if (!q.next()) {
        return std::nullopt;
    }
    Customer c;
    c.id = q.value(QStringLiteral("id")).toLongLong();
    c.first_name = text(q, "first_name");
    c.last_name = text(q, "last_name");
    c.Date_of_Birth = text(q, "Date_of_Birth");
    c.medical = q.value(QStringLiteral("medical")).toInt() != 0;
    c.insurance = q.value(QStringLiteral("insurance")).toInt() != 0;
    c.comments = text(q, "comments");
    const QVariant level = q.value(QStringLiteral("traininglevel"));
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

QByteArray CustomerStore::photo(long id) const {
    Db db = database_.open();
    return db.scalar(QStringLiteral("SELECT photo FROM Customers WHERE id = ?"), {idValue(id)})
        .toByteArray();
}

long CustomerStore::insert(const Customer& customer) const {
    Db db = database_.open();
    return static_cast<long>(db.insert(QStringLiteral("INSERT INTO Customers (") + kColumns +
                                           QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                                          "?, ?, ?, ?, ?, ?, ?, ?)"),
                                       values(customer)));
}

bool CustomerStore::update(const Customer& customer) const {
    Db db = database_.open();
    QVariantList v = values(customer);
    v << idValue(customer.id);
    return db.exec(QStringLiteral("UPDATE Customers SET first_name = ?, last_name = ?, "
                                  "Date_of_Birth = ?, medical = ?, insurance = ?, comments = ?, "
                                  "traininglevel = ?, address = ?, country = ?, telephone = ?, "
                                  "email_address = ?, hotel = ?, room = ?, emergencyaddress = ?, "
                                  "emergencycountry = ?, emergencytelephone = ?, "
                                  "emergencyemail_address = ?, emergencyname = ? WHERE id = ?"),
                   v) > 0;
}

void CustomerStore::remove(long id) const {
    const QVariant key = idValue(id);
    Db db = database_.open();
    Transaction tx(db);
    db.exec(QStringLiteral("UPDATE triplist SET diver_id = -1 WHERE diver_id = ?"), {key});
    db.exec(QStringLiteral("UPDATE student_courses_students SET student_id = -1 "
                           "WHERE student_id = ?"),
            {key});
    db.exec(QStringLiteral("DELETE FROM Customers WHERE id = ?"), {key});
    tx.commit();
}

void CustomerStore::storePhoto(long id, const QString& fileName, const QByteArray& bytes) const {
    Db db = database_.open();
    db.exec(QStringLiteral("UPDATE Customers SET photo = ?, filename = ? WHERE id = ?"),
            {bytes, fileName, idValue(id)});
}

std::vector<LoggedDive> CustomerStore::diveLog(long id) const {
    Db db = database_.open();
    // One statement for the whole log: the site of each dive comes from the trip's site column
    // for that dive number.
    QSqlQuery q = db.query(
        QStringLiteral(
            "SELECT d.trip_type, d.id, d.date, d.time, t.dive_number, t.max_depth, t.time_in, "
            "t.time_out, s.name "
            "FROM triplist l "
            "JOIN triplist_dive_details t ON l.id = t.triplist_id "
            "JOIN dives d ON l.dive_id = d.id "
            "LEFT JOIN dive_sites s ON s.id = CASE t.dive_number WHEN 1 THEN d.divesite1 "
            "WHEN 2 THEN d.divesite2 WHEN 3 THEN d.divesite3 WHEN 4 THEN d.divesite4 END "
            "WHERE l.diver_id = ? AND t.dived = -1 "
            "ORDER BY d.date DESC, t.dive_number DESC"),
        {idValue(id)});
    std::vector<LoggedDive> log;
    while (q.next()) {
        LoggedDive dive;
        dive.tripType = q.value(0).isNull() ? -1 : q.value(0).toLongLong();
        dive.diveId = q.value(1).toLongLong();
        dive.date = q.value(2).toString();
        dive.time = q.value(3).toString();
        dive.diveNumber = q.value(4).toInt();
        dive.maxDepth = q.value(5).toString();
        dive.timeIn = q.value(6).toString();
        dive.timeOut = q.value(7).toString();
        dive.site = q.value(8).toString();
        log.push_back(dive);
    }
    return log;
}

std::vector<CompletedCourse> CustomerStore::completedCourses(long id) const {
    Db db = database_.open();
    QSqlQuery q =
        db.query(QStringLiteral("SELECT sc.id, c.name, a.name, sc.date_signedoff, st.first_name, "
                                "st.last_name ") +
                     kSignedOffCourses + kSignedOffCoursesWhere,
                 {idValue(id)});
    std::vector<CompletedCourse> courses;
    while (q.next()) {
        courses.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                           q.value(4).toString() + QLatin1Char(' ') + q.value(5).toString(),
                           static_cast<long>(q.value(3).toLongLong())});
    }
    return courses;
}

std::vector<PrintedCourse> CustomerStore::printedCourses(long id) const {
    Db db = database_.open();
    QSqlQuery q =
        db.query(QStringLiteral("SELECT c.name, a.name, st.first_name, st.last_name, sa.agency_no, "
                                "sc.date_signedoff ") +
                     kSignedOffCourses +
                     QStringLiteral(
                         "JOIN staff_agencies sa ON sa.agency_id = a.id AND sa.staff_id = st.id ") +
                     kSignedOffCoursesWhere,
                 {idValue(id)});
    std::vector<PrintedCourse> courses;
    while (q.next()) {
        courses.push_back({q.value(0).toString(), q.value(1).toString(),
                           q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString(),
                           q.value(4).toString(), static_cast<long>(q.value(5).toLongLong())});
    }
    return courses;
}

std::vector<Choice> CustomerStore::agencies() const {
    Db db = database_.open();
    QSqlQuery q = db.query(QStringLiteral("SELECT id, name FROM agencies ORDER BY id"));
    std::vector<Choice> list{{QStringLiteral("none"), -1}};
    while (q.next()) {
        list.push_back({q.value(1).toString(), static_cast<long>(q.value(0).toLongLong())});
    }
    return list;
}

std::vector<Choice> CustomerStore::coursesOfAgency(long agencyId) const {
    Db db = database_.open();
    QSqlQuery q =
        db.query(QStringLiteral("SELECT id, name FROM courses WHERE agency = ? ORDER BY id"),
                 {idValue(agencyId)});
    std::vector<Choice> list;
    while (q.next()) {
        list.push_back({q.value(1).toString(), static_cast<long>(q.value(0).toLongLong())});
    }
    if (list.empty()) {
        list.push_back({QStringLiteral("none"), -1});
    }
    return list;
}

std::optional<long> CustomerStore::agencyOfCourse(long courseId) const {
    Db db = database_.open();
    const QVariant agency =
        db.scalar(QStringLiteral("SELECT agency FROM courses WHERE id = ?"), {idValue(courseId)});
    if (!agency.isValid()) {
        return std::nullopt;
    }
    return static_cast<long>(agency.toLongLong());
}

QStringList CustomerStore::countries() const {
    Db db = database_.open();
    QSqlQuery q = db.query(QStringLiteral("SELECT country FROM countries ORDER BY id"));
    QStringList list;
    while (q.next()) {
        list << q.value(0).toString();
    }
    return list;
}

QStringList CustomerStore::emailAddresses() const {
    Db db = database_.open();
    QSqlQuery q = db.query(QStringLiteral("SELECT email_address FROM Customers"));
    QStringList list;
    while (q.next()) {
        list << q.value(0).toString();
    }
    return list;
}

long CustomerStore::addToRoster(long diveId, long customerId, const QString& name, double tanks,
                                const QString& role) const {
    Db db = database_.open();
    return static_cast<long>(
        db.insert(QStringLiteral("INSERT INTO triplist (dive_id, diver_id, name, tanks, role) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  {idValue(diveId), idValue(customerId), name, tanks, role}));
}

bool CustomerStore::addToCourse(long runId, long customerId, const QString& name) const {
    const QVariant run = idValue(runId);
    const QVariant customer = idValue(customerId);
    Db db = database_.open();
    Transaction tx(db);
    if (db.scalar(QStringLiteral("SELECT id FROM student_courses_students "
                                 "WHERE student_courses_id = ? AND student_id = ?"),
                  {run, customer})
            .isValid()) {
        return false;
    }
    db.insert(QStringLiteral("INSERT INTO student_courses_students "
                             "(student_courses_id, student_id, signedoff, name) "
                             "VALUES (?, ?, 0, ?)"),
              {run, customer, name});
    tx.commit();
    return true;
}

QString CustomerStore::duration(const QString& timeIn, const QString& timeOut) {
    const std::optional<QTime> in = maskedTime(timeIn);
    const std::optional<QTime> out = maskedTime(timeOut);
    if (!in || !out) {
        return QStringLiteral("0 mins");
    }
    int minutes = in->secsTo(*out) / 60;
    if (minutes < 0) {
        minutes += 24 * 60;
    }
    return QString::number(minutes) + QStringLiteral(" mins");
}

QString CustomerStore::depth(const QString& maxDepth, bool imperial) {
    return maxDepth + (imperial ? QStringLiteral(" ft") : QStringLiteral(" m"));
}
