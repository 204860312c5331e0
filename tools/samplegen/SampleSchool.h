#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "samplegen/Random.h"

class Db;

namespace samplegen {

enum class SampleSize { Demo, Large };

struct SampleOptions {
    SampleSize size = SampleSize::Demo;
    std::uint64_t seed = 1;
    QDate today;
};

// How big a school is. Every count is a target: the rows follow from the people, days and
// events these numbers set in motion.
struct Profile {
    int spanDays = 0;   // days of history, today included
    int aheadDays = 0;  // days after today that already have trips planned
    int customers = 0;
    double returnShare = 0;  // customers who come back for a second stay
    int instructors = 0;     // posts filled at any one time
    int divemasters = 0;
    int captains = 0;
    int crew = 0;
    int shopStaff = 0;
    bool seasonStaff = false;  // one crew for the whole span instead of changing posts
    int agencies = 0;
    int sites = 0;
    int homeAreas = 0;
    int foreignCountries = 0;
    double tripsPerDay = 0;
    double partyScale = 0;  // multiplies the number of customers on a trip
    int stockItems = 0;
    int eventGapDays = 0;  // mean days between two hires, loans or repairs of an item
    int notes = 0;
    int contacts = 0;
};

Profile profileFor(SampleSize size);

struct Person {
    QString first;
    QString last;
    bool female = false;
    int nation = 0;
    QString name() const { return first + QLatin1Char(' ') + last; }
};

struct Agency {
    qint64 id = 0;
    QString code;
    bool shown = true;
    int lastDay = INT_MAX;  // a retired agency's courses are not taught after this day
    int weight = 1;
};

enum class CourseKind { TryDive, Level, Refresher, FirstAid, Specialty };

struct Course {
    qint64 id = 0;
    CourseKind kind = CourseKind::Level;
    int agency = 0;  // index into agencies_
    int level = 0;   // certification level it gives (1 open water .. 5 instructor), 0 = none
    int needs = 0;   // level a student must hold first
    int days = 1;
};

// Indexes into the staff types of the reference rows, in their stored order.
enum StaffKind { kInstructor = 0, kDivemaster = 1, kCaptain = 2, kCrew = 3, kShop = 4 };

struct StaffMember {
    qint64 id = 0;
    Person person;
    StaffKind kind = kInstructor;
    int start = 0;
    int end = INT_MAX;
    bool freelance = false;
    std::vector<int> agencies;  // indexes into agencies_
    std::vector<QString> agencyNumbers;
    std::set<int> courses;  // indexes into courses_ the member may teach
    QString role;           // trip role on a roster
};

struct Customer {
    qint64 id = 0;
    Person person;
    int level = 0;   // certification level held
    int agency = 0;  // agency of that certification
    int firstDay = 0;
};

// One visit of a customer; a course, when there is one, runs inside it.
struct Stay {
    int customer = 0;
    int start = 0;
    int end = 0;
    int course = -1;  // index into courses_
    int courseStart = 0;
    int courseEnd = -1;
    bool passed = false;  // the student completes the course and is signed off
    int levelBefore = 0;  // certification level held on arrival
};

struct Area {
    QString name;
    QString country;
    bool house = false;    // the reef in front of the school: shore, training and night dives
    bool foreign = false;  // reached only on the odd expedition
    std::vector<int> sites;
};

struct Site {
    qint64 id = 0;
    int area = 0;
    int maxDepth = 0;
};

struct Item {
    qint64 id = 0;
    int kind = 0;  // index into words::equipmentKinds()
    int bought = 0;
    int retired = INT_MAX;                  // day it was deleted from the stock
    std::vector<std::pair<int, int>> busy;  // hires, loans and repairs, first and last day
};

class TripWriter;

class SampleSchool {
    friend class TripWriter;

public:
    SampleSchool(Db& db, const SampleOptions& options);
    void build();

private:
    void readReference();
    void addAgenciesAndCourses();
    void addStaff();
    void addCustomers();
    void addCourseRuns();
    void addStaffAgencies();
    void addDiveSites();
    void addEquipment();
    void addTrips();
    void addNotes();
    void addContacts();

    // People and their particulars.
    int pickNation(Rng& rng) const;
    Person makePerson(Rng& rng, int nation) const;
    QString countryOf(int nation) const;
    QString phone(Rng& rng, int nation) const;
    QString localPhone(Rng& rng) const;
    QString email(Rng& rng, const Person& person) const;
    QString address(Rng& rng) const;
    QString birthDate(Rng& rng, int day, int minAge, int maxAge) const;

    // Staff on duty and fit for a course.
    bool onDuty(const StaffMember& member, int day) const;
    int instructorFor(Rng& rng, int course, int day);

    // Days are Julian day numbers; these give the stored forms.
    static QString dateKey(int day);
    static qint64 dateNumber(int day);
    double season(int day) const;
    int seasonalDay(Rng& rng, int from, int to) const;

    // A customer on a visit at about the given day, for the names of hires and loans.
    int guestAround(Rng& rng, int day) const;
    // The item is in the stock that day and not out on hire, on loan or in repair.
    bool itemFree(const Item& item, int day) const;
    int levelAt(const Stay& stay, int day) const;

    Db& db_;
    QSqlDatabase handle_;
    SampleOptions options_;
    Profile profile_;
    int today_ = 0;
    int first_ = 0;  // first day of history
    int last_ = 0;   // last day with trips planned

    std::vector<QString> countries_;
    std::set<QString> countrySet_;
    std::map<QString, qint64> tripTypes_;
    std::vector<qint64> staffTypes_;
    std::vector<QString> staffRoles_;     // trip role of each staff type
    std::vector<qint64> equipmentTypes_;  // per words::equipmentKinds() entry, 0 when absent

    std::vector<Agency> agencies_;
    std::vector<Course> courses_;
    std::map<int, std::vector<int>> coursesByLevel_;  // level given -> courses
    std::vector<StaffMember> staff_;
    std::vector<Customer> customers_;
    std::vector<Stay> stays_;  // ordered by start day
    std::vector<Area> areas_;
    std::vector<Site> sites_;
    std::vector<Item> items_;
    std::vector<std::vector<int>> itemsByKind_;
    QString homeCountry_;
    QString homeDial_ = QStringLiteral("1");
};

}  // namespace samplegen
