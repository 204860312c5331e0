/*
 * Invents the school's customers and their courses. addCustomers draws arrival days in date order,
 * a person, a level and an agency for each customer, one stay and sometimes a return visit; it
 * then walks the stays by start day, giving some a course that raises the customer's level once
 * passed, and inserts the Customers rows, keeping their ids. addCourseRuns must come after it,
 * since it reads stays_ and the customer ids: it gathers the stays with a course into runs of up
 * to six and inserts the runs and their students. Each function draws from its own seeded stream.
 */
#include <algorithm>
#include <map>

#include "samplegen/Inserter.h"
#include "samplegen/SampleSchool.h"
#include "samplegen/Words.h"

namespace samplegen {

namespace {

// Days a guest stays: a long weekend, a week or two, now and then a month.
int stayLength(Rng& rng) {
    // Weights out of 100: 2 to 4 days 20%, 5 to 9 days 50%, 10 to 16 days 25%, 17 to 30 days 5%.
    switch (rng.weighted({20, 50, 25, 5})) {
        case 0:
            return rng.between(2, 4);
        case 1:
            return rng.between(5, 9);
        case 2:
            return rng.between(10, 16);
        default:
            return rng.between(17, 30);
    }
}

}  // namespace

void SampleSchool::addCustomers() {
    Rng rng = Rng::stream(options_.seed, "customers");

    // Customers are registered on their first arrival, so ids grow with time.
    std::vector<int> arrivals;
    arrivals.reserve(profile_.customers);
    for (int i = 0; i < profile_.customers; ++i) {
        arrivals.push_back(seasonalDay(rng, first_, last_));
    }
    // Sorted, so customer indexes, and the ids they get when inserted in this order below, follow
    // the first arrival day.
    std::sort(arrivals.begin(), arrivals.end());

    customers_.resize(arrivals.size());
    for (size_t c = 0; c < arrivals.size(); ++c) {
        Customer& customer = customers_[c];
        customer.firstDay = arrivals[c];
        customer.person = makePerson(rng, pickNation(rng));
        // Starting level 0 to 4, with 45% at 0 and 3% at 4.
        customer.level = rng.weighted({45, 30, 15, 7, 3});
        std::vector<int> weights;
        for (const Agency& agency : agencies_) {
            weights.push_back(agency.weight);
        }
        customer.agency = rng.weighted(weights);

        Stay stay;
        stay.customer = static_cast<int>(c);
        stay.start = customer.firstDay;
        // end is inclusive: a 7-day stay from day 100 ends on day 106.
        stay.end = stay.start + stayLength(rng) - 1;
        stays_.push_back(stay);
        // A return visit only when over 60 days are left, starting at least 60 days after: end
        // 200, last_ 400 gives a start from 260 to 400; its end may pass last_.
        if (rng.chance(profile_.returnShare) && last_ - stay.end > 60) {
            Stay again;
            again.customer = static_cast<int>(c);
            again.start = rng.between(stay.end + 60, last_);
            again.end = again.start + stayLength(rng) - 1;
            stays_.push_back(again);
        }
    }
    // stable_sort keeps equal start days in push order, so the draws below stay the same with
    // every standard library.
    std::stable_sort(stays_.begin(), stays_.end(),
                     [](const Stay& a, const Stay& b) { return a.start < b.start; });

    // Courses, in the order of the visits, so that a guest's level grows from visit to visit.
    auto coursesOf = [this](int agency, CourseKind kind, int level) {
        // Level courses must be exactly the level asked; every kind needs course.needs to be at
        // most level.
        std::vector<int> found;
        for (int c = 0; c < static_cast<int>(courses_.size()); ++c) {
            const Course& course = courses_[c];
            if (course.agency == agency && course.kind == kind &&
                (kind != CourseKind::Level || course.level == level) && course.needs <= level) {
                found.push_back(c);
            }
        }
        return found;
    };
    for (Stay& stay : stays_) {
        Customer& customer = customers_[stay.customer];
        // The level on arrival, before this stay's course can raise it.
        stay.levelBefore = customer.level;
        static const double learns[] = {0.55, 0.30, 0.25, 0.20, 0.10, 0.0};
        // The chance is drawn before the date test, so each stay uses one draw; stays starting
        // over two days after today get no course.
        if (!rng.chance(learns[std::min(customer.level, 5)]) || stay.start > today_ + 2) {
            continue;
        }
        // Mostly the agency of the guest's last certification, while it still teaches.
        int agency = customer.agency;
        // A new agency when the last one stopped teaching before the stay, or 30% of the time
        // anyway; agencies no longer teaching weigh 0, and if all weigh 0 weighted() gives the
        // last one.
        if (agencies_[agency].lastDay < stay.start || rng.chance(0.3)) {
            std::vector<int> weights;
            for (const Agency& a : agencies_) {
                weights.push_back(a.lastDay >= stay.start ? a.weight : 0);
            }
            agency = rng.weighted(weights);
        }
        // Beginners learn to dive; certified guests take the next level or a specialty.
        const int level = customer.level;
        // After the 25% try dive, a beginner always takes level 1; from level 5 on no further
        // level is tried.
        static const double nextLevel[] = {1.0, 0.5, 0.35, 0.25, 0.3, 0.0};
        std::vector<int> choice;
        if (level == 0 && rng.chance(0.25)) {
            choice = coursesOf(agency, CourseKind::TryDive, 0);
        } else if (rng.chance(nextLevel[std::min(level, 5)])) {
            choice = coursesOf(agency, CourseKind::Level, level + 1);
        } else if (rng.chance(0.15)) {
            choice =
                coursesOf(agency, level <= 1 ? CourseKind::Refresher : CourseKind::FirstAid, level);
        } else {
            choice = coursesOf(agency, CourseKind::Specialty, level);
        }
        // With no course of that kind, the stay is left without one.
        const int course = choice.empty() ? -1 : rng.pick(choice);
        if (course < 0) {
            continue;
        }
        const Course& chosen = courses_[course];
        stay.course = course;
        // The course starts on arrival, or the next day when the stay spans at least 3 days: start
        // 100, end 103 gives 100 or 101.
        stay.courseStart = stay.start + (stay.end - stay.start >= 3 ? rng.between(0, 1) : 0);
        stay.courseEnd = stay.courseStart + chosen.days - 1;
        // A course outlasting the stay lengthens it by 0 to 3 days past the course end.
        if (stay.courseEnd > stay.end) {
            stay.end = stay.courseEnd + rng.between(0, 3);
        }
        // Pass rate 85% from level 4 up, 93% below.
        stay.passed = rng.chance(chosen.level >= 4 ? 0.85 : 0.93);
        // Only passed courses ended before today count; a course of a lower level leaves level and
        // agency as they are.
        if (stay.passed && stay.courseEnd < today_) {
            if (chosen.level > customer.level) {
                customer.level = chosen.level;
                customer.agency = chosen.agency;
            }
        }
    }

    // The certification level recorded is the level course of the certifying agency.
    std::map<std::pair<int, int>, qint64> levelCourse;
    // Keyed by (agency, level); a later course of the same pair replaces an earlier one.
    for (const Course& course : courses_) {
        if (course.level > 0) {
            levelCourse[{course.agency, course.level}] = course.id;
        }
    }

    Inserter rows(
        handle_, QStringLiteral("Customers"),
        {QStringLiteral("first_name"), QStringLiteral("last_name"), QStringLiteral("Date_of_Birth"),
         QStringLiteral("medical"), QStringLiteral("insurance"), QStringLiteral("comments"),
         QStringLiteral("traininglevel"), QStringLiteral("address"), QStringLiteral("country"),
         QStringLiteral("telephone"), QStringLiteral("email_address"), QStringLiteral("hotel"),
         QStringLiteral("room"), QStringLiteral("emergencyname"),
         QStringLiteral("emergencyaddress"), QStringLiteral("emergencycountry"),
         QStringLiteral("emergencytelephone"), QStringLiteral("emergencyemail_address")});
    for (Customer& customer : customers_) {
        const Person& p = customer.person;
        const QString country = countryOf(p.nation);
        QVariant hotel;
        QVariant room;
        if (rng.chance(0.55)) {
            hotel = rng.pick(words::hotels());
            room = rng.chance(0.8) ? QString::number(rng.between(1, 4) * 100 + rng.between(1, 40))
                                   : QStringLiteral("Villa %1").arg(rng.between(1, 12));
        }
        QVariant emergencyName;
        QVariant emergencyAddress;
        QVariant emergencyCountry;
        QVariant emergencyPhone;
        QVariant emergencyEmail;
        if (rng.chance(0.45)) {
            const Person contact = makePerson(rng, p.nation);
            // The contact keeps the guest's last name and nation, with their own first name and
            // sex.
            const Person named{contact.first, p.last, contact.female, p.nation};
            emergencyName = named.name();
            emergencyCountry = country;
            emergencyPhone = phone(rng, p.nation);
            if (rng.chance(0.3)) {
                emergencyAddress = address(rng);
            }
            if (rng.chance(0.5)) {
                emergencyEmail = email(rng, named);
            }
        }
        // Uses the level after all stays; with no matching course, such as at level 0, -1 is
        // stored.
        const auto level = levelCourse.find({customer.agency, customer.level});
        // Values in the order of the columns above; a missing email is an empty string, other
        // missing values are null.
        customer.id = rows.add({
            p.first,
            p.last,
            birthDate(rng, customer.firstDay, 11, 70),
            rng.chance(0.65) ? -1 : 0,
            rng.chance(0.5) ? -1 : 0,
            rng.chance(0.12) ? QVariant(rng.pick(words::customerComments())) : QVariant(),
            level == levelCourse.end() ? qint64(-1) : level->second,
            rng.chance(0.6) ? QVariant(address(rng)) : QVariant(),
            country,
            rng.chance(0.85) ? QVariant(phone(rng, p.nation)) : QVariant(),
            rng.chance(0.8) ? email(rng, p) : QString(),
            hotel,
            room,
            emergencyName,
            emergencyAddress,
            emergencyCountry,
            emergencyPhone,
            emergencyEmail,
        });
    }
}

void SampleSchool::addCourseRuns() {
    Rng rng = Rng::stream(options_.seed, "runs");
    struct Run {
        int course = 0;
        int start = 0;
        int end = 0;
        int instructor = 0;
        std::vector<int> stays;
    };
    std::vector<Run> runs;
    // Guests who start the same course within a day of each other share a run.
    std::map<std::pair<int, int>, int> forming;  // (course, start) -> run
    // stays_ is in start order, so each run forms from its first guest and later starts look it
    // up.
    for (int s = 0; s < static_cast<int>(stays_.size()); ++s) {
        const Stay& stay = stays_[s];
        if (stay.course < 0) {
            continue;
        }
        int joined = -1;
        // A guest joins a run of the same course started that day or the day before while it has
        // under six: a day-101 start joins a day-100 run, a day-102 start does not.
        for (const int startDay : {stay.courseStart, stay.courseStart - 1}) {
            const auto it = forming.find({stay.course, startDay});
            if (it != forming.end() && runs[it->second].stays.size() < 6) {
                joined = it->second;
                break;
            }
        }
        if (joined < 0) {
            Run run;
            run.course = stay.course;
            run.start = stay.courseStart;
            run.end = stay.courseEnd;
            run.instructor = instructorFor(rng, stay.course, stay.courseStart);
            joined = static_cast<int>(runs.size());
            runs.push_back(run);
            // A full run's key is replaced by the new run, so later guests of that day join the
            // new one.
            forming[{stay.course, stay.courseStart}] = joined;
        }
        runs[joined].stays.push_back(s);
        // The run ends with its last guest's course.
        runs[joined].end = std::max(runs[joined].end, stay.courseEnd);
    }

    Inserter runRows(handle_, QStringLiteral("Student_Courses"),
                     {QStringLiteral("Course_ID"), QStringLiteral("Instructor_ID"),
                      QStringLiteral("Date_Started"), QStringLiteral("date_signedoff"),
                      QStringLiteral("closed")});
    Inserter people(handle_, QStringLiteral("student_courses_students"),
                    {QStringLiteral("student_courses_id"), QStringLiteral("student_id"),
                     QStringLiteral("name"), QStringLiteral("signedoff")});
    for (const Run& run : runs) {
        // A run is completed the day its last lesson ends, or the day after; the runs still
        // under way stay open.
        const bool closed = run.end < today_;
        // Signed off on the end day or the next, never after today: ended day 50 with today 51
        // gives 50 or 51.
        const int signedOn = std::min(run.end + rng.between(0, 1), today_);
        const qint64 id =
            runRows.add({courses_[run.course].id, staff_[run.instructor].id, dateNumber(run.start),
                         closed ? dateNumber(signedOn) : qint64(99999999), closed ? -1 : 0});
        for (const int s : run.stays) {
            const Stay& stay = stays_[s];
            const Customer& customer = customers_[stay.customer];
            // Signed off only when the run is closed and this guest passed.
            people.add({id, customer.id, customer.person.name(), closed && stay.passed ? -1 : 0});
        }
        if (rng.chance(0.05)) {
            // Someone the instructor typed in by name: no customer record behind them.
            const Person walkIn = makePerson(rng, pickNation(rng));
            // 5% of runs get such a person, stored with student_id -1.
            people.add({id, -1, walkIn.name(), closed && rng.chance(0.85) ? -1 : 0});
        }
    }
}

}  // namespace samplegen
