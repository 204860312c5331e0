/*
 * Sets up the sample school and writes its reference-driven parts: the size profile and date span,
 * helpers for dates, seasons and invented people, the agency and course catalogue, and the staff
 * with their agencies and qualifications. build runs each step in a fixed order because later
 * steps read what earlier ones left in memory. readReference loads ids from reference tables that
 * the inserts need, and staff exist before customers, course runs and equipment. instructorFor can
 * add agencies and qualifications to staff after their rows are written, and addStaffAgencies
 * writes those links from memory later in the order. Days are Julian day numbers throughout,
 * turned into yyyymmdd integers by dateNumber when written.
 */
#include "samplegen/SampleSchool.h"

#include <QSqlQuery>
#include <algorithm>

#include "samplegen/Inserter.h"
#include "samplegen/Words.h"
#include "store/Db.h"
#include "store/DbError.h"

namespace samplegen {

// Any size other than Demo gets the large school.
Profile profileFor(SampleSize size) {
    Profile p;
    if (size == SampleSize::Demo) {
        // One busy season of a small school.
        p.spanDays = 120;
        p.aheadDays = 5;
        p.customers = 300;
        p.returnShare = 0.05;
        p.instructors = 3;
        p.divemasters = 2;
        p.captains = 1;
        p.crew = 1;
        p.shopStaff = 1;
        p.seasonStaff = true;
        p.agencies = 4;
        p.sites = 15;
        p.homeAreas = 3;
        p.foreignCountries = 1;
        p.tripsPerDay = 2.0;
        p.partyScale = 0.65;
        p.stockItems = 70;
        p.eventGapDays = 35;
        p.notes = 150;
        p.contacts = 40;
    } else {
        // Ten busy years of a large school, sized above what the benchmarks need.
        p.spanDays = 0;  // ten calendar years, worked out from today
        p.aheadDays = 10;
        p.customers = 52500;
        p.returnShare = 0.18;
        p.instructors = 7;
        p.divemasters = 5;
        p.captains = 2;
        p.crew = 2;
        p.shopStaff = 2;
        p.seasonStaff = false;
        p.agencies = 5;
        p.sites = 120;
        p.homeAreas = 8;
        p.foreignCountries = 2;
        p.tripsPerDay = 5.3;
        p.partyScale = 1.65;
        p.stockItems = 3250;
        p.eventGapDays = 150;
        p.notes = 21500;
        p.contacts = 230;
    }
    return p;
}

// A valid options_.today pins the dates, so the same seed gives the same data. Otherwise the
// current date is used.
SampleSchool::SampleSchool(Db& db, const SampleOptions& options)
    : db_(db), handle_(db.handle()), options_(options), profile_(profileFor(options.size)) {
    const QDate today = options_.today.isValid() ? options_.today : QDate::currentDate();
    today_ = static_cast<int>(today.toJulianDay());
    // The demo span of 120 days ends on today, so first_ is today_ - 119. The large school starts
    // the day after the same date ten years earlier. last_ lies aheadDays past today for bookings
    // still to come.
    first_ = profile_.spanDays > 0 ? today_ - profile_.spanDays + 1
                                   : static_cast<int>(today.addYears(-10).toJulianDay()) + 1;
    last_ = today_ + profile_.aheadDays;
}

// Each step reads members filled by those before it: courses and staff before course runs, staff
// and customers before equipment, notes and contacts.
void SampleSchool::build() {
    readReference();
    addAgenciesAndCourses();
    addStaff();
    addCustomers();
    addCourseRuns();
    addStaffAgencies();
    addDiveSites();
    addEquipment();
    addTrips();
    addNotes();
    addContacts();
}

// Loads the reference ids that the inserts refer to. It throws on an empty countries table, since
// countryOf takes an index modulo its size.
void SampleSchool::readReference() {
    QSqlQuery q = db_.query(QStringLiteral("SELECT country FROM countries ORDER BY id"));
    while (q.next()) {
        countries_.push_back(q.value(0).toString());
        countrySet_.insert(countries_.back());
    }
    if (countries_.empty()) {
        throw DbError(QStringLiteral("-1"), QStringLiteral("The countries table is empty"));
    }
    q = db_.query(QStringLiteral("SELECT id, type FROM trip_types ORDER BY listorder, id"));
    while (q.next()) {
        // Keyed by type name. Because rows are read in listorder, a name that appears twice keeps
        // the id of its later row.
        tripTypes_[q.value(1).toString()] = q.value(0).toLongLong();
    }
    // The school's staff kinds, looked up by the names of the reference rows.
    const QStringList kinds = {QStringLiteral("Instructor"), QStringLiteral("Divemaster"),
                               QStringLiteral("Boat Captain"), QStringLiteral("Crew"),
                               QStringLiteral("Shop Staff")};
    // Used when a staff type has no trip role or no row at all, so staffRoles_ always holds one
    // role per kind.
    const QStringList fallbackRoles = {QStringLiteral("Instructor"), QStringLiteral("DM"),
                                       QStringLiteral("Crew"), QStringLiteral("Crew"),
                                       QStringLiteral("Crew")};
    for (int k = 0; k < kinds.size(); ++k) {
        q = db_.query(
            QStringLiteral("SELECT staff_types.id, trip_roles.role FROM staff_types "
                           "LEFT JOIN trip_roles ON trip_roles.id = staff_types.trip_role "
                           "WHERE staff_types.type = ? ORDER BY staff_types.id"),
            {kinds[k]});
        if (q.next()) {
            staffTypes_.push_back(q.value(0).toLongLong());
            const QString role = q.value(1).toString();
            staffRoles_.push_back(role.isEmpty() ? fallbackRoles[k] : role);
        } else {
            // A missing staff type falls back to the lowest staff_types id, keeping staffTypes_
            // aligned with the five kinds.
            staffTypes_.push_back(
                db_.scalar(QStringLiteral("SELECT min(id) FROM staff_types")).toLongLong());
            staffRoles_.push_back(fallbackRoles[k]);
        }
    }
    for (const words::EquipmentKind& kind : words::equipmentKinds()) {
        const QVariant id =
            db_.scalar(QStringLiteral("SELECT id FROM Equipment_type WHERE type = ? ORDER BY id"),
                       {kind.type});
        // An id of 0 marks an equipment kind missing from the table, which addEquipment then
        // skips.
        equipmentTypes_.push_back(id.isValid() ? id.toLongLong() : 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Dates

QString SampleSchool::dateKey(int day) {
    return QString::number(dateNumber(day));
}

// Year Y, month 3, day 5 gives Y * 10000 + 305, a number that sorts like the date.
qint64 SampleSchool::dateNumber(int day) {
    int y = 0;
    int m = 0;
    int d = 0;
    QDate::fromJulianDay(day).getDate(&y, &m, &d);
    return qint64(y) * 10000 + m * 100 + d;
}

// The twelve factors average about 1.025, so after dividing by 1.03 a day weighs about 1 on
// average. The highest is 1.25 / 1.03, about 1.21, below the 1.25 scale that seasonalDay uses.
double SampleSchool::season(int day) const {
    // Busy around the northern winter and summer holidays, quiet after the summer.
    static const double byMonth[12] = {1.10, 1.00, 1.15, 1.25, 1.05, 0.85,
                                       1.20, 1.25, 0.70, 0.75, 0.85, 1.15};
    return byMonth[QDate::fromJulianDay(day).month() - 1] / 1.03;
}

int SampleSchool::seasonalDay(Rng& rng, int from, int to) const {
    for (;;) {
        const int day = rng.between(from, to);
        if (rng.unit() * 1.25 < season(day)) {
            return day;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// People

int SampleSchool::pickNation(Rng& rng) const {
    // Built once and kept across calls, in the order of words::nationalities(), so the result is
    // an index into that list.
    static const std::vector<int> weights = [] {
        std::vector<int> w;
        for (const words::Nationality& n : words::nationalities()) {
            w.push_back(n.weight);
        }
        return w;
    }();
    return rng.weighted(weights);
}

// The family name goes through words::familyName with the drawn sex, for languages whose surnames
// change with it.
Person SampleSchool::makePerson(Rng& rng, int nation) const {
    const words::Nationality& n = words::nationalities()[nation];
    Person p;
    p.nation = nation;
    p.female = rng.chance(0.5);
    p.first = p.female ? rng.pick(n.female) : rng.pick(n.male);
    p.last = words::familyName(rng.pick(n.last), p.female);
    return p;
}

// The fallback depends only on the nation. For example, nation 3 with 50 countries always maps to
// countries_[21].
QString SampleSchool::countryOf(int nation) const {
    const QString& country = words::nationalities()[nation].country;
    if (countrySet_.count(country) > 0) {
        return country;
    }
    // A country that the table spells otherwise still gets a country of the table.
    return countries_[static_cast<size_t>(nation * 7) % countries_.size()];
}

QString SampleSchool::phone(Rng& rng, int nation) const {
    // "+00" is no country's dialling prefix and 555 numbers are reserved for fiction.
    return QStringLiteral("+00 %1 555 %2")
        .arg(words::nationalities()[nation].dial)
        .arg(rng.between(0, 9999), 4, 10, QLatin1Char('0'));
}

QString SampleSchool::localPhone(Rng& rng) const {
    return QStringLiteral("+00 %1 555 %2")
        .arg(homeDial_)
        .arg(rng.between(0, 9999), 4, 10, QLatin1Char('0'));
}

// Decomposes accents so an accented e becomes a plain e followed by a mark, which is dropped.
// Letters with no decomposition come from the from/to table, whose two lists must stay the same
// length and order. For example, Ø becomes o and ß becomes ss.
QString SampleSchool::email(Rng& rng, const Person& person) const {
    // Mail addresses are plain ASCII: accents dropped, the letters without one spelled out.
    auto plain = [](const QString& text) {
        static const QString from = QString::fromUtf8("øØæÆßłŁıđĐ");
        static const QStringList to = {
            QStringLiteral("o"),  QStringLiteral("o"), QStringLiteral("ae"), QStringLiteral("ae"),
            QStringLiteral("ss"), QStringLiteral("l"), QStringLiteral("l"),  QStringLiteral("i"),
            QStringLiteral("d"),  QStringLiteral("d")};
        QString out;
        for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
            const qsizetype special = from.indexOf(c);
            if (special >= 0) {
                out += to[special];
            } else if (c.isLetterOrNumber() && c.unicode() < 128) {
                out += c.toLower();
            }
        }
        return out;
    };
    const QString first = plain(person.first);
    const QString last = plain(person.last);
    QString local;
    // Four local-part patterns, each equally likely.
    switch (rng.below(4)) {
        case 0:
            local = first + QLatin1Char('.') + last;
            break;
        case 1:
            local = first.left(1) + last;
            break;
        case 2:
            local = first + last + QString::number(rng.between(1, 99));
            break;
        default:
            local = last + QLatin1Char('_') + first;
            break;
    }
    return local + QLatin1Char('@') + rng.pick(words::emailDomains());
}

QString SampleSchool::address(Rng& rng) const {
    return QStringLiteral("%1 %2\n%3")
        .arg(rng.between(1, 240))
        .arg(rng.pick(words::streets()), rng.pick(words::towns()));
}

// Returns a yyyyMMdd string for someone aged between minAge and maxAge on the given day, as drawn
// by rng.middle, moved back by up to 364 further days.
QString SampleSchool::birthDate(Rng& rng, int day, int minAge, int maxAge) const {
    const QDate on = QDate::fromJulianDay(day);
    const QDate born = on.addYears(-rng.middle(minAge, maxAge)).addDays(-rng.between(0, 364));
    return born.toString(QStringLiteral("yyyyMMdd"));
}

// ---------------------------------------------------------------------------------------------
// Agencies and the course catalogue

void SampleSchool::addAgenciesAndCourses() {
    Rng rng = Rng::stream(options_.seed, "courses");
    struct AgencyText {
        const char* code;
        const char* fullName;
        const char* levels;  // open water .. instructor, in the agency's own words
        int weight;
    };
    // Each levels string holds five comma-separated names, one per level from open water to
    // instructor, matched with levelDays by position.
    static const AgencyText texts[] = {
        {"AQX", "Aquanaut Exploration Guild",
         "Open Water Diver,Advanced Open Water Diver,Rescue Diver,Divemaster,"
         "Instructor Development Course",
         60},
        {"MDTA", "Maritime Diver Training Alliance",
         "Scuba Diver Level 1,Scuba Diver Level 2,Rescue and Stress Diver,Dive Leader,"
         "Instructor Training Programme",
         25},
        {"CDS", "Coral Diving Society",
         "Ocean Diver,Sports Diver,Rescue Techniques,Dive Supervisor,Club Instructor", 12},
        {"OTI", "Oceanic Tidewater Institute",
         "Open Water Scuba,Advanced Adventurer,Rescue Diver,Dive Guide,Instructor Course", 8},
        {"NSU", "Northern Sub-Aqua Union",
         "Novice Diver,Club Diver,Rescue Skills,Dive Master,Branch Instructor", 15},
    };
    // Course length in days for levels 1 to 5.
    static const int levelDays[] = {4, 2, 3, 21, 12};
    const QStringList specialties = QString::fromUtf8(
                                        "Enriched Air Nitrox,Deep Diver,Wreck Diver,Night Diver,"
                                        "Peak Buoyancy,Underwater Navigator,Search and Recovery,"
                                        "Underwater Photographer,Drift Diver,Dry Suit Diver,"
                                        "Sidemount Diver,Fish Identification,Boat Diver,"
                                        "Reef Conservation")
                                        .split(QLatin1Char(','));

    Inserter agencyRows(
        handle_, QStringLiteral("agencies"),
        {QStringLiteral("name"), QStringLiteral("fullname"), QStringLiteral("show")});
    Inserter courseRows(handle_, QStringLiteral("courses"),
                        {QStringLiteral("name"), QStringLiteral("agency")});
    // The count is clamped to the five texts. The last agency always takes texts[4], so a count of
    // 4 uses texts 0, 1, 2 and 4.
    const int count = std::clamp(profile_.agencies, 3, 5);
    for (int a = 0; a < count; ++a) {
        // The last of the list is always the retired agency: kept for old records only.
        const AgencyText& text = texts[a == count - 1 ? 4 : a];
        Agency agency;
        agency.code = QString::fromUtf8(text.code);
        agency.shown = a != count - 1;
        agency.weight = text.weight;
        if (!agency.shown) {
            // The retired agency stopped teaching two fifths of the way through the span.
            agency.lastDay = first_ + (today_ - first_) * 2 / 5;
        }
        agency.id =
            agencyRows.add({agency.code, QString::fromUtf8(text.fullName), agency.shown ? -1 : 0});
        const int index = static_cast<int>(agencies_.size());
        agencies_.push_back(agency);

        // Writes the course and records it in courses_ and under its level in coursesByLevel_.
        // course.agency is the index into agencies_, not the database id.
        auto addCourse = [&](const QString& name, CourseKind kind, int level, int needs, int days) {
            Course course;
            course.id = courseRows.add({name, agency.id});
            course.kind = kind;
            course.agency = index;
            course.level = level;
            course.needs = needs;
            course.days = days;
            coursesByLevel_[level].push_back(static_cast<int>(courses_.size()));
            courses_.push_back(course);
        };
        const QStringList levels = QString::fromUtf8(text.levels).split(QLatin1Char(','));
        // Every agency offers a try dive, five levels where each needs the one before, a refresher
        // and a first aid course. The specialties added below each need level 1.
        addCourse(QStringLiteral("Try Scuba Experience"), CourseKind::TryDive, 0, 0, 1);
        for (int level = 1; level <= 5; ++level) {
            addCourse(levels[level - 1], CourseKind::Level, level, level - 1, levelDays[level - 1]);
        }
        addCourse(QStringLiteral("Scuba Refresher"), CourseKind::Refresher, 0, 1, 1);
        addCourse(a == 0 ? QStringLiteral("Emergency First Response")
                         : QStringLiteral("First Aid and Oxygen Provider"),
                  CourseKind::FirstAid, 0, 0, 1);
        // Each agency offers its own choice of specialties.
        QStringList offered = specialties;
        // Drops random specialties until 6 (seasonal) or 10 of the 14 are left.
        const int keep = profile_.seasonStaff ? 6 : 10;
        while (offered.size() > keep) {
            offered.removeAt(rng.below(static_cast<int>(offered.size())));
        }
        for (const QString& name : offered) {
            // Deep and wreck specialties always take two days; others do 30% of the time.
            const bool twoDays = name.startsWith(QLatin1String("Deep")) ||
                                 name.startsWith(QLatin1String("Wreck")) || rng.chance(0.3);
            addCourse(name, CourseKind::Specialty, 0, 1, twoDays ? 2 : 1);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Staff

bool SampleSchool::onDuty(const StaffMember& member, int day) const {
    // Both ends are inclusive, and a current member's end is INT_MAX.
    return member.start <= day && day <= member.end;
}

void SampleSchool::addStaff() {
    Rng rng = Rng::stream(options_.seed, "staff");
    const std::pair<StaffKind, int> posts[] = {
        {kInstructor, profile_.instructors}, {kDivemaster, profile_.divemasters},
        {kCaptain, profile_.captains},       {kCrew, profile_.crew},
        {kShop, profile_.shopStaff},
    };
    // Each post is held by one person after another over the years.
    for (const auto& [kind, count] : posts) {
        for (int post = 0; post < count; ++post) {
            // Each post's first holder started 30 to 1500 days before the span.
            int start = first_ - rng.between(30, 1500);
            for (;;) {
                StaffMember member;
                member.kind = kind;
                member.start = start;
                const int tenure = rng.between(600, 2600);
                // Seasonal staff never leave. Otherwise a holder leaves after 600 to 2600 days,
                // unless that reaches today, which makes them the current holder and ends the
                // post's chain.
                member.end =
                    profile_.seasonStaff || start + tenure >= today_ ? INT_MAX : start + tenure;
                member.freelance = rng.chance(profile_.seasonStaff ? 0.12 : 0.18);
                staff_.push_back(member);
                if (member.end == INT_MAX) {
                    break;
                }
                // A successor starts 0 to 40 days after the previous holder left.
                start = member.end + rng.between(0, 40);
            }
        }
    }
    // Hired in the order they came.
    std::stable_sort(staff_.begin(), staff_.end(),
                     [](const StaffMember& a, const StaffMember& b) { return a.start < b.start; });

    // Roles, people and agencies are drawn after the sort, so the random draws follow hire order.
    for (StaffMember& member : staff_) {
        member.role = staffRoles_[member.kind];
        // Most of the team comes from the guests' countries; language skills sell dives.
        member.person = makePerson(rng, pickNation(rng));
        if (member.kind != kInstructor && member.kind != kDivemaster) {
            continue;
        }
        // Agencies the member belongs to: those teaching when they joined.
        std::vector<int> weights;
        for (const Agency& agency : agencies_) {
            // Agencies that had stopped teaching before the member joined get weight 0, so late
            // joiners never belong to the retired agency.
            weights.push_back(agency.lastDay >= member.start ? agency.weight : 0);
        }
        const int primary = rng.weighted(weights);
        member.agencies.push_back(primary);
        // About 45% of instructors also join a second agency. Zeroing the first agency's weight
        // keeps the two different.
        if (member.kind == kInstructor && rng.chance(0.45)) {
            weights[primary] = 0;
            member.agencies.push_back(rng.weighted(weights));
        }
        // Each membership gets a number at the same index, so agencies and agencyNumbers stay
        // aligned.
        for (size_t i = 0; i < member.agencies.size(); ++i) {
            member.agencyNumbers.push_back(QString::number(rng.between(10000, 999999)));
        }
        if (member.kind != kInstructor) {
            continue;
        }
        for (int c = 0; c < static_cast<int>(courses_.size()); ++c) {
            const Course& course = courses_[c];
            if (std::find(member.agencies.begin(), member.agencies.end(), course.agency) ==
                member.agencies.end()) {
                continue;
            }
            // Every instructor teaches the first three levels; fewer train the professionals.
            double share = 0.55;
            if (course.kind == CourseKind::Level) {
                share = course.level <= 3 ? 1.0 : course.level == 4 ? 0.6 : 0.15;
            } else if (course.kind != CourseKind::Specialty) {
                share = 0.85;
            }
            if (rng.chance(share)) {
                member.courses.insert(c);
            }
        }
    }

    Inserter rows(
        handle_, QStringLiteral("staff"),
        {QStringLiteral("first_name"), QStringLiteral("last_name"), QStringLiteral("date_of_birth"),
         QStringLiteral("medical"), QStringLiteral("OnStaff"), QStringLiteral("Freelance"),
         QStringLiteral("type"), QStringLiteral("insurance"), QStringLiteral("comments"),
         QStringLiteral("address"), QStringLiteral("country"), QStringLiteral("telephone"),
         QStringLiteral("email_address"), QStringLiteral("emergencyname"),
         QStringLiteral("emergencyaddress"), QStringLiteral("emergencycountry"),
         QStringLiteral("emergencytelephone"), QStringLiteral("emergencyemail_address"),
         QStringLiteral("Agency_No")});
    for (StaffMember& member : staff_) {
        const Person& p = member.person;
        const bool current = member.end == INT_MAX;
        const bool pro = member.kind == kInstructor || member.kind == kDivemaster;
        QVariant insurance;
        if (pro) {
            insurance = QStringLiteral("Professional liability, policy PL-%1")
                            .arg(rng.between(100000, 999999));
        } else if (rng.chance(0.5)) {
            insurance = QStringLiteral("Employer's cover");
        }
        QVariant emergencyName;
        QVariant emergencyPhone;
        if (rng.chance(0.75)) {
            // The emergency contact shares the member's nation and last name.
            const Person contact = makePerson(rng, p.nation);
            emergencyName = QString(contact.first + QLatin1Char(' ') + p.last);
            emergencyPhone = phone(rng, p.nation);
        }
        member.id = rows.add({
            p.first,
            p.last,
            birthDate(rng, member.start, 21, 52),
            rng.chance(0.9) ? -1 : 0,
            current && !member.freelance ? -1 : 0,
            member.freelance ? -1 : 0,
            staffTypes_[member.kind],
            insurance,
            rng.chance(0.3) ? QVariant(rng.pick(words::staffComments())) : QVariant(),
            address(rng),
            countryOf(p.nation),
            phone(rng, p.nation),
            email(rng, p),
            emergencyName,
            QVariant(),
            emergencyName.isNull() ? QVariant() : QVariant(countryOf(p.nation)),
            emergencyPhone,
            QVariant(),
            member.agencyNumbers.empty() ? QVariant() : QVariant(member.agencyNumbers.front()),
        });
    }
}

// Returns a staff_ index for an instructor to run course on day, preferring one on duty who
// already teaches it. Otherwise it picks an on-duty member of the course's agency, then any
// on-duty instructor. It then qualifies that person in memory, so the qualification appears when
// addStaffAgencies runs.
int SampleSchool::instructorFor(Rng& rng, int course, int day) {
    const int agency = courses_[course].agency;
    std::vector<int> qualified;
    std::vector<int> member;
    std::vector<int> onDutyNow;
    for (int s = 0; s < static_cast<int>(staff_.size()); ++s) {
        const StaffMember& m = staff_[s];
        if (m.kind != kInstructor || !onDuty(m, day)) {
            continue;
        }
        onDutyNow.push_back(s);
        if (std::find(m.agencies.begin(), m.agencies.end(), agency) != m.agencies.end()) {
            member.push_back(s);
            if (m.courses.count(course) > 0) {
                qualified.push_back(s);
            }
        }
    }
    if (!qualified.empty()) {
        return rng.pick(qualified);
    }
    // Nobody on duty teaches it yet: the school has someone take the qualification, joining
    // the agency first when needed, so that every run has a teacher who may teach it.
    int chosen = -1;
    if (!member.empty()) {
        chosen = rng.pick(member);
    } else if (!onDutyNow.empty()) {
        chosen = rng.pick(onDutyNow);
    } else {
        // With nobody on duty, it scans staff_ in hire order and stops at the first instructor
        // still employed on or after day. If none is, it keeps the last instructor seen.
        for (int s = 0; s < static_cast<int>(staff_.size()); ++s) {
            if (staff_[s].kind == kInstructor) {
                chosen = s;
                if (staff_[s].end >= day) {
                    break;
                }
            }
        }
    }
    StaffMember& m = staff_[chosen];
    // Joining an agency adds a number too, keeping both lists aligned for addStaffAgencies.
    if (std::find(m.agencies.begin(), m.agencies.end(), agency) == m.agencies.end()) {
        m.agencies.push_back(agency);
        m.agencyNumbers.push_back(QString::number(rng.between(10000, 999999)));
    }
    m.courses.insert(course);
    return chosen;
}

// Writes each member's agency links and qualifications from memory, including those added by
// instructorFor, so build calls it after addCourseRuns.
void SampleSchool::addStaffAgencies() {
    Inserter agencies(
        handle_, QStringLiteral("staff_agencies"),
        {QStringLiteral("staff_id"), QStringLiteral("agency_id"), QStringLiteral("agency_no")});
    Inserter qualifications(handle_, QStringLiteral("staff_qualifications"),
                            {QStringLiteral("staff_id"), QStringLiteral("course_id")});
    for (const StaffMember& member : staff_) {
        for (size_t i = 0; i < member.agencies.size(); ++i) {
            agencies.add({member.id, agencies_[member.agencies[i]].id, member.agencyNumbers[i]});
        }
        for (const int course : member.courses) {
            qualifications.add({member.id, courses_[course].id});
        }
    }
}

}  // namespace samplegen
