/*
 * Puts fixture rows into the school database, each builder binding its values in order to one
 * INSERT and returning the id that Db::insert gives back. The composite builders (signedOffRun,
 * loggedDive, trip, run) chain their inserts parent first, because each later row stores the id of
 * the row before it. Flags are stored as -1 for true and 0 for false, and long date keys are
 * widened to qlonglong before binding. Where a builder checks an id, a negative one means none was
 * given.
 */
#include "SchoolRows.h"

#include "store/Db.h"

namespace {

// A negative site id becomes a null QVariant, so that divesite column stays Null; any other id
// goes through Db::id. Example: sites {5, -1, -1, -1} binds divesite1 from 5 and leaves divesite2
// to divesite4 Null.
QVariant siteValue(qint64 id) {
    return id < 0 ? QVariant() : Db::id(id);
}

}  // namespace

qint64 SchoolRows::customer(const Customer& c) {
    return db_.insert(QStringLiteral("INSERT INTO Customers (first_name, last_name, Date_of_Birth, "
                                     "country, email_address, address) VALUES (?, ?, ?, ?, ?, ?)"),
                      {c.first, c.last, c.born, c.country, c.email, c.address});
}

// The full name is the short name with " International" appended, so "Reef Academy" gives "Reef
// Academy International". show is stored as -1 or 0.
qint64 SchoolRows::agency(const QString& name, bool show) {
    return db_.insert(
        QStringLiteral("INSERT INTO agencies (name, fullname, show) VALUES (?, ?, ?)"),
        {name, QString(name + QStringLiteral(" International")), show ? -1 : 0});
}

qint64 SchoolRows::course(qint64 agencyId, const QString& name) {
    return db_.insert(QStringLiteral("INSERT INTO courses (name, agency) VALUES (?, ?)"),
                      {name, Db::id(agencyId)});
}

qint64 SchoolRows::staff(const Staff& s) {
    return db_.insert(QStringLiteral("INSERT INTO staff (first_name, last_name, type, OnStaff) "
                                     "VALUES (?, ?, ?, ?)"),
                      {s.first, s.last, Db::id(s.type), s.onStaff ? -1 : 0});
}

qint64 SchoolRows::staffAgency(qint64 staffId, qint64 agencyId, const QString& number) {
    return db_.insert(QStringLiteral("INSERT INTO staff_agencies (staff_id, agency_id, agency_no) "
                                     "VALUES (?, ?, ?)"),
                      {Db::id(staffId), Db::id(agencyId), number});
}

// Missing parents are made first, because the run row needs their ids. A negative course makes a
// default agency and then a course under it, and a negative instructor makes a default staff
// member.
SchoolRows::Run SchoolRows::signedOffRun(const SignedOffRun& r) {
    Run made{};
    made.course = r.course;
    if (made.course < 0) {
        made.course = course(agency());
    }
    made.instructor = r.instructor >= 0 ? r.instructor : staff();
    // The run is inserted already closed (-1) with both date keys, and its id is then bound into
    // the participant row.
    made.run = db_.insert(
        QStringLiteral("INSERT INTO Student_Courses (Course_ID, Instructor_ID, Date_Started, "
                       "date_signedoff, closed) VALUES (?, ?, ?, ?, -1)"),
        {Db::id(made.course), Db::id(made.instructor), QVariant::fromValue(qlonglong(r.started)),
         QVariant::fromValue(qlonglong(r.signedOff))});
    QString name = r.name;
    // An empty name with a known customer is read back from Customers as first and last name
    // joined by a space, e.g. "Ana Kim". With customer -1 the empty name is stored as it is.
    if (name.isEmpty() && r.customer >= 0) {
        name = db_.scalar(QStringLiteral("SELECT first_name || ' ' || last_name FROM Customers "
                                         "WHERE id = ?"),
                          {Db::id(r.customer)})
                   .toString();
    }
    // The participant is inserted already signed off (-1).
    made.participant = db_.insert(
        QStringLiteral("INSERT INTO student_courses_students (student_courses_id, student_id, "
                       "name, signedoff) VALUES (?, ?, ?, -1)"),
        {Db::id(made.run), Db::id(r.customer), name});
    return made;
}

// Every site made by this overload gets the same location and country; the three-argument overload
// sets them.
qint64 SchoolRows::site(const QString& name) {
    return db_.insert(
        QStringLiteral("INSERT INTO dive_sites (name, location, country) VALUES (?, ?, ?)"),
        {name, QStringLiteral("North Reef"), QStringLiteral("Malta")});
}

// Three inserts, each needing the id before it: the trip in dives (nodives fixed at 2), its roster
// entry in triplist as a Fun Diver, and that entry's dive detail.
SchoolRows::Dive SchoolRows::loggedDive(const LoggedDive& d) {
    Dive made{};
    made.trip = db_.insert(
        QStringLiteral("INSERT INTO dives (date, time, trip_type, nodives, divesite1, divesite2, "
                       "divesite3, divesite4) VALUES (?, ?, ?, 2, ?, ?, ?, ?)"),
        {d.date, d.time, Db::id(d.tripType), siteValue(d.sites[0]), siteValue(d.sites[1]),
         siteValue(d.sites[2]), siteValue(d.sites[3])});
    made.entry = db_.insert(
        QStringLiteral("INSERT INTO triplist (dive_id, diver_id, staff_id, name, role) "
                       "VALUES (?, ?, ?, ?, 'Fun Diver')"),
        {Db::id(made.trip), Db::id(d.customer), Db::id(d.staffMember), d.name});
    made.details = db_.insert(
        QStringLiteral("INSERT INTO triplist_dive_details (triplist_id, dive_number, dived, "
                       "time_in, time_out, max_depth) VALUES (?, ?, ?, ?, ?, ?)"),
        {Db::id(made.entry), d.diveNumber, d.dived ? -1 : 0, d.timeIn, d.timeOut, d.maxDepth});
    return made;
}

qint64 SchoolRows::logAnotherDive(qint64 entry, int diveNumber, const QString& timeIn,
                                  const QString& timeOut, const QVariant& maxDepth) {
    // The extra dive is always stored as dived (-1). The default empty times and null depth are
    // bound as they are.
    return db_.insert(
        QStringLiteral("INSERT INTO triplist_dive_details (triplist_id, dive_number, dived, "
                       "time_in, time_out, max_depth) VALUES (?, ?, -1, ?, ?, ?)"),
        {Db::id(entry), diveNumber, timeIn, timeOut, maxDepth});
}

qint64 SchoolRows::equipmentType(const QString& name, bool hidden, int colorder) {
    // Without a positive colorder, the type is placed after the others at one more than the
    // highest colorder; coalesce gives 1 on an empty table. Example: a highest colorder of 4 gives
    // 5, and a colorder of 0 counts as not given.
    const int order = colorder > 0 ? colorder
                                   : db_.scalar(QStringLiteral("SELECT coalesce(max(colorder), 0) "
                                                               "+ 1 FROM Equipment_type"))
                                         .toInt();
    return db_.insert(
        QStringLiteral("INSERT INTO Equipment_type (type, colorder, hidden) VALUES (?, ?, ?)"),
        {name, order, hidden ? -1 : 0});
}

// Model and shop ID are bound as the given QVariants, so a null one reaches its column as a null
// value. The four flags become -1 or 0, and serviceDue is widened to 64 bits.
qint64 SchoolRows::stockItem(const StockItem& s) {
    return db_.insert(
        QStringLiteral("INSERT INTO Equipment_Stock (equipment_type, model, shop_id, onhire, "
                       "onlend, repair, deleted, service_due) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {Db::id(s.type), s.model, s.shopId, s.onHire ? -1 : 0, s.onLend ? -1 : 0, s.repair ? -1 : 0,
         s.deleted ? -1 : 0, QVariant::fromValue(qlonglong(s.serviceDue))});
}

// hire, lend and repairRecord bind the item's id, then start and end date keys widened to
// qlonglong. The default end date of -1 is stored as -1.
qint64 SchoolRows::hire(qint64 item, long date, long enddate, const QVariant& to, int days) {
    return db_.insert(QStringLiteral("INSERT INTO Equipment_hire (equipment_stock_id, date, "
                                     "enddate, hireto, days) VALUES (?, ?, ?, ?, ?)"),
                      {Db::id(item), QVariant::fromValue(qlonglong(date)),
                       QVariant::fromValue(qlonglong(enddate)), to, days});
}

qint64 SchoolRows::lend(qint64 item, long date, long enddate, const QVariant& to, int days) {
    return db_.insert(QStringLiteral("INSERT INTO Equipment_lend (equipment_stock_id, date, "
                                     "enddate, lendto, days) VALUES (?, ?, ?, ?, ?)"),
                      {Db::id(item), QVariant::fromValue(qlonglong(date)),
                       QVariant::fromValue(qlonglong(enddate)), to, days});
}

qint64 SchoolRows::repairRecord(qint64 item, long date, long enddate, const QString& problem) {
    return db_.insert(QStringLiteral("INSERT INTO Equipment_repairs (equipment_stock_id, date, "
                                     "enddate, problem) VALUES (?, ?, ?, ?)"),
                      {Db::id(item), QVariant::fromValue(qlonglong(date)),
                       QVariant::fromValue(qlonglong(enddate)), problem});
}

qint64 SchoolRows::allocation(qint64 entry, qint64 item, qint64 trip) {
    return db_.insert(QStringLiteral("INSERT INTO triplist_equipment (triplist_id, equipment_id, "
                                     "dive_id) VALUES (?, ?, ?)"),
                      {Db::id(entry), Db::id(item), Db::id(trip)});
}

qint64 SchoolRows::site(const QString& name, const QString& area, const QString& country) {
    return db_.insert(
        QStringLiteral("INSERT INTO dive_sites (name, location, country) VALUES (?, ?, ?)"),
        {name, area, country});
}

// Empty bytes bind a null QVariant, so the photo column is Null; the file name is stored either
// way.
qint64 SchoolRows::sitePhoto(qint64 siteId, const QByteArray& bytes, const QString& fileName) {
    return db_.insert(QStringLiteral("INSERT INTO dive_sites_photos (dive_sites_id, photo, "
                                     "photo_filename) VALUES (?, ?, ?)"),
                      {Db::id(siteId), bytes.isEmpty() ? QVariant() : QVariant(bytes), fileName});
}

qint64 SchoolRows::tripType(const QString& name, const QVariant& listorder) {
    return db_.insert(QStringLiteral("INSERT INTO trip_types (type, listorder) VALUES (?, ?)"),
                      {name, listorder});
}

// The trip row comes first, and every roster row then points at its id. nodives is bound as the
// given QVariant, so a text or a Null is passed as it is.
qint64 SchoolRows::trip(const Trip& t) {
    const qint64 id = db_.insert(
        QStringLiteral("INSERT INTO dives (date, time, trip_type, nodives, divesite1, divesite2, "
                       "divesite3, divesite4) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {t.date, t.time, Db::id(t.tripType), t.nodives, siteValue(t.sites[0]),
         siteValue(t.sites[1]), siteValue(t.sites[2]), siteValue(t.sites[3])});
    // Adds `entries` roster rows named "Diver 1", "Diver 2" and so on. An entries value of 0 or
    // less adds none.
    for (int i = 0; i < t.entries; ++i) {
        db_.insert(QStringLiteral("INSERT INTO triplist (dive_id, name, role) "
                                  "VALUES (?, ?, 'Fun Diver')"),
                   {Db::id(id), QStringLiteral("Diver %1").arg(i + 1)});
    }
    return id;
}

qint64 SchoolRows::run(const NewRun& r) {
    // The this-> is needed because the local named course hides the member function. As in
    // signedOffRun, a missing course makes a new agency and course on each call.
    const qint64 course = r.course >= 0 ? r.course : this->course(agency());
    const qint64 instructor = r.instructor >= 0 ? r.instructor : staff();
    // Unlike signedOffRun, closed and signedOff come from the request. The defaults (signedOff
    // 99999999, closed 0) make an open run.
    return db_.insert(
        QStringLiteral("INSERT INTO Student_Courses (Course_ID, Instructor_ID, Date_Started, "
                       "date_signedoff, closed) VALUES (?, ?, ?, ?, ?)"),
        {Db::id(course), Db::id(instructor), QVariant::fromValue(qlonglong(r.started)),
         QVariant::fromValue(qlonglong(r.signedOff)), r.closed ? -1 : 0});
}

qint64 SchoolRows::participant(qint64 runId, qint64 customerId, const QString& name,
                               bool signedOff) {
    return db_.insert(
        QStringLiteral("INSERT INTO student_courses_students (student_courses_id, student_id, "
                       "name, signedoff) VALUES (?, ?, ?, ?)"),
        {Db::id(runId), Db::id(customerId), name, signedOff ? -1 : 0});
}

qint64 SchoolRows::qualification(qint64 staffId, qint64 courseId) {
    return db_.insert(
        QStringLiteral("INSERT INTO staff_qualifications (staff_id, course_id) VALUES (?, ?)"),
        {Db::id(staffId), Db::id(courseId)});
}

// Unlike the overloads that take long dates, the start date and the days are bound as the given
// QVariants, so a fixture can store a text or a Null there. Only the end date is widened.
qint64 SchoolRows::lend(const ItemOut& o) {
    return db_.insert(QStringLiteral("INSERT INTO Equipment_lend (equipment_stock_id, date, "
                                     "enddate, lendto, days) VALUES (?, ?, ?, ?, ?)"),
                      {Db::id(o.item), o.date, QVariant::fromValue(qlonglong(o.endDate)), o.person,
                       o.days});
}

qint64 SchoolRows::hire(const ItemOut& o) {
    return db_.insert(QStringLiteral("INSERT INTO Equipment_hire (equipment_stock_id, date, "
                                     "enddate, hireto, days) VALUES (?, ?, ?, ?, ?)"),
                      {Db::id(o.item), o.date, QVariant::fromValue(qlonglong(o.endDate)), o.person,
                       o.days});
}

qint64 SchoolRows::note(long date, const QString& subject, const QString& text, int urgent) {
    return db_.insert(
        QStringLiteral("INSERT INTO notes (date, subject, text, urgent) VALUES (?, ?, ?, ?)"),
        {QVariant::fromValue(qlonglong(date)), subject, text, urgent});
}

// The display name fills both displayname and contactname.
qint64 SchoolRows::contact(const QString& displayname, const QString& telephone,
                           const QString& mobile) {
    return db_.insert(QStringLiteral("INSERT INTO contacts (displayname, contactname, telephone, "
                                     "mobile) VALUES (?, ?, ?, ?)"),
                      {displayname, displayname, telephone, mobile});
}

qint64 SchoolRows::entry(const Entry& e) {
    // "group" is quoted because it is an SQL keyword. tanks and group pass as the given QVariants,
    // so a Null stays Null.
    return db_.insert(QStringLiteral("INSERT INTO triplist (dive_id, name, role, tanks, \"group\", "
                                     "diver_id, staff_id) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {Db::id(e.trip), e.name, e.role, e.tanks, e.group, Db::id(e.customer),
                       Db::id(e.staffMember)});
}

// The rest of the percentage goes to n2mix and hemix is fixed at 0. An o2 of 32 gives an n2mix of
// 68, and 21 gives 79.
qint64 SchoolRows::gasMix(qint64 entry, qint64 trip, double o2) {
    return db_.insert(QStringLiteral("INSERT INTO triplist_gasmixes (triplist_id, dive_id, o2mix, "
                                     "n2mix, hemix) VALUES (?, ?, ?, ?, 0)"),
                      {Db::id(entry), Db::id(trip), o2, 100 - o2});
}
