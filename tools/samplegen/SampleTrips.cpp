/*
 * Writes the dive sites and then every trip day by day, from the first day of history to the last
 * planned day, with its roster, logged dives, gas mixes and hired equipment. addDiveSites builds
 * areas_ and sites_, and TripWriter reads them to choose where each trip goes. For each day,
 * TripWriter takes the active stays, the staff on duty and a few weighted time slots, then fills
 * each trip with guests and staff. Per-slot stamps stop anyone being booked on two trips at the
 * same time. Trips before today also get times, conditions and dive logs; trips on or after today
 * get only the roster.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "samplegen/Inserter.h"
#include "samplegen/SampleSchool.h"
#include "samplegen/Words.h"

namespace samplegen {

// ---------------------------------------------------------------------------------------------
// Dive sites

void SampleSchool::addDiveSites() {
    // The sites get an Rng stream of their own, keyed by the seed and the label "sites".
    Rng rng = Rng::stream(options_.seed, "sites");
    std::vector<words::DiveCountry> places;
    for (const words::DiveCountry& place : words::diveCountries()) {
        // Only dive countries that also appear in the reference country list can host areas.
        if (countrySet_.count(place.country) > 0) {
            places.push_back(place);
        }
    }
    // Falls back to the first reference country at made-up coordinates, so countries_ must hold at
    // least one entry.
    if (places.empty()) {
        places.push_back({countries_.front(), QStringLiteral("1"), 10.0, 100.0});
    }
    // Fisher-Yates shuffle: after it, places[0] is the home country and places[1..foreignCount]
    // are the countries abroad.
    for (int i = static_cast<int>(places.size()) - 1; i > 0; --i) {
        std::swap(places[i], places[rng.below(i + 1)]);
    }
    homeCountry_ = places.front().country;
    homeDial_ = places.front().dial;
    // Never more than the shuffled list can supply beyond the home country, so places[f] below
    // stays in range.
    const int foreignCount =
        std::min<int>(profile_.foreignCountries, static_cast<int>(places.size()) - 1);

    // Areas: the house reef, the home areas the boats reach, the odd expedition abroad.
    QStringList names = words::siteAreas();
    // Area names are shuffled once and then handed out in order.
    for (int i = static_cast<int>(names.size()) - 1; i > 0; --i) {
        names.swapItemsAt(i, rng.below(i + 1));
    }
    // origins runs parallel to areas_, one centre point per area, and sites are scattered around
    // it.
    std::vector<std::pair<double, double>> origins;
    areas_.push_back({QStringLiteral("House Reef"), homeCountry_, true, false, {}});
    origins.push_back({places[0].latitude, places[0].longitude});
    int nextName = 0;
    // homeAreas counts the house reef, so areas 1..homeAreas-1 are the boat areas and foreign
    // areas start at index homeAreas.
    for (int a = 1; a < profile_.homeAreas; ++a) {
        // Names wrap around with the modulo, so a profile with more areas than names reuses them.
        areas_.push_back({names[nextName++ % names.size()], homeCountry_, false, false, {}});
        origins.push_back({places[0].latitude + rng.between(-40, 40) / 100.0,
                           places[0].longitude + rng.between(-40, 40) / 100.0});
    }
    // A season crew gets one area per foreign country; changing posts get three.
    const int areasAbroad = profile_.seasonStaff ? 1 : 3;
    for (int f = 1; f <= foreignCount; ++f) {
        for (int a = 0; a < areasAbroad; ++a) {
            areas_.push_back(
                {names[nextName++ % names.size()], places[f].country, false, true, {}});
            origins.push_back({places[f].latitude + rng.between(-30, 30) / 100.0,
                               places[f].longitude + rng.between(-30, 30) / 100.0});
        }
    }

    // With sites = 60 and a foreign country, this gives 4 house sites, 15 abroad and 41 at home;
    // with sites = 30 and none abroad, it gives 3 house and 27 home.
    const int houseSites = std::max(3, profile_.sites / 15);
    const int abroadSites = foreignCount > 0 ? profile_.sites / 4 : 0;
    const int homeSites = profile_.sites - houseSites - abroadSites;
    std::vector<int> siteArea;
    for (int i = 0; i < houseSites; ++i) {
        siteArea.push_back(0);
    }
    const int homeAreaCount = profile_.homeAreas - 1;
    const int abroadAreaCount = static_cast<int>(areas_.size()) - profile_.homeAreas;
    for (int i = 0; i < homeSites; ++i) {
        // Home sites are dealt round-robin over areas 1..homeAreas-1. When the house reef is the
        // only home area, they all go to area 0.
        siteArea.push_back(homeAreaCount > 0 ? 1 + i % homeAreaCount : 0);
    }
    for (int i = 0; i < abroadSites; ++i) {
        // Sites abroad are dealt round-robin over the foreign areas. The max guards the modulo
        // when there are none.
        siteArea.push_back(profile_.homeAreas + i % std::max(1, abroadAreaCount));
    }

    Inserter rows(handle_, QStringLiteral("dive_sites"),
                  {QStringLiteral("name"), QStringLiteral("location"), QStringLiteral("country"),
                   QStringLiteral("gps"), QStringLiteral("max_depth"), QStringLiteral("ave_depth"),
                   QStringLiteral("ave_vis"), QStringLiteral("difficulty"),
                   QStringLiteral("current"), QStringLiteral("comments")});
    // Site names must be unique across all areas.
    std::set<QString> used;
    QStringList wrecks = words::wrecks();
    for (const int a : siteArea) {
        Area& area = areas_[a];
        QString name;
        bool wreck = false;
        // Loops until it has a non-empty name that has not been used. Each attempt rolls again
        // whether the site is a wreck.
        for (int attempt = 0; name.isEmpty() || used.count(name) > 0; ++attempt) {
            // The house reef never gets a wreck. takeAt removes the wreck name, so each wreck
            // names at most one site.
            wreck = !area.house && !wrecks.isEmpty() && rng.chance(0.1);
            if (wreck) {
                name = wrecks.takeAt(rng.below(static_cast<int>(wrecks.size())));
            } else {
                name = rng.pick(words::siteFirstWords()) + QLatin1Char(' ') +
                       rng.pick(words::siteSecondWords());
                // After 50 clashing pairs, the attempt number is appended so the loop is sure to
                // end.
                if (attempt > 50) {
                    name += QStringLiteral(" %1").arg(attempt);
                }
            }
        }
        used.insert(name);
        Site site;
        site.area = a;
        // Depth ranges in metres-like units: house reef 8–24, wrecks 18–35, other sites 12–40.
        site.maxDepth = area.house ? rng.between(8, 24)
                        : wreck    ? rng.between(18, 35)
                                   : rng.between(12, 40);
        // Jitter of up to ±0.009 degrees around the area centre.
        const double lat = origins[a].first + rng.between(-900, 900) / 100000.0;
        const double lon = origins[a].second + rng.between(-900, 900) / 100000.0;
        // Written as hemisphere-suffixed absolute values, for example -8.12345 becomes "8.1235 S".
        const QString gps = QStringLiteral("%1 %2, %3 %4")
                                .arg(std::fabs(lat), 0, 'f', 4)
                                .arg(lat >= 0 ? QLatin1Char('N') : QLatin1Char('S'))
                                .arg(std::fabs(lon), 0, 'f', 4)
                                .arg(lon >= 0 ? QLatin1Char('E') : QLatin1Char('W'));
        // Average depth is 60% of the maximum in integer arithmetic: 24 gives 14. Difficulty and
        // current stay at 1–2 on the house reef and range 1–5 elsewhere. 40% of sites get a
        // comment; the rest get null.
        site.id = rows.add({
            name,
            area.name,
            area.country,
            gps,
            site.maxDepth,
            site.maxDepth * 6 / 10,
            rng.between(8, 30),
            area.house ? rng.between(1, 2) : rng.between(1, 5),
            area.house ? rng.between(1, 2) : rng.between(1, 5),
            rng.chance(0.4) ? QVariant(rng.pick(words::siteComments())) : QVariant(),
        });
        // area.sites holds indexes into sites_, not row ids; chooseSites relies on that.
        area.sites.push_back(static_cast<int>(sites_.size()));
        sites_.push_back(site);
    }
}

// ---------------------------------------------------------------------------------------------
// Trips, rosters and logged dives

namespace {

// The order matters: TripKind indexes typeIds_, the party-size tables and the oxygen, food and
// drink tables, and it breaks ties when trips are sorted.
enum TripKind { kBoat, kShore, kTraining, kNightDive, kSnorkel };

struct Slot {
    int time;  // 0 AM, 1 PM, 2 Night
    TripKind kind;
    int weight;
};

// The trips a day can have, weighted by how often the school runs them.
constexpr Slot kSlots[] = {
    {0, kBoat, 10},     {1, kBoat, 7},  {0, kTraining, 5}, {1, kTraining, 4},
    {2, kNightDive, 3}, {0, kShore, 2}, {1, kShore, 2},    {1, kSnorkel, 1},
};

// Formats minutes after midnight as HH:MM and caps at 23:59, so 455 gives "07:35" and a night trip
// that runs past midnight stays at "23:59".
QString clock(int minutes) {
    minutes = std::clamp(minutes, 0, 23 * 60 + 59);
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Booleans are stored as -1 for true and 0 for false.
QVariant flag(bool value) {
    return value ? -1 : 0;
}

// One roster line. diverId and staffId stay -1 when there is no linked record. group 99 marks
// someone outside the buddy groups. customer and staff are -1 unless set.
struct Participant {
    QString name;
    QString role;
    qint64 diverId = -1;
    qint64 staffId = -1;
    int customer = -1;  // index, for the slot bookkeeping
    int staff = -1;
    bool student = false;
    bool shallow = false;  // learning the first level: kept shallow
    bool diver = true;
    int group = 99;
    int tanks = 0;
};

}  // namespace

class TripWriter {
public:
    // Reads customers_, staff_, sites_ and tripTypes_ when it is built, so those must be filled
    // first. The slot vectors start at -1, which no day*3+time stamp can equal.
    explicit TripWriter(SampleSchool& school)
        : s_(school),
          rng_(Rng::stream(school.options_.seed, "trips")),
          trips_(school.handle_, QStringLiteral("dives"),
                 {QStringLiteral("date"),          QStringLiteral("time"),
                  QStringLiteral("trip_type"),     QStringLiteral("nodives"),
                  QStringLiteral("divesite1"),     QStringLiteral("divesite2"),
                  QStringLiteral("divesite3"),     QStringLiteral("divesite4"),
                  QStringLiteral("oxygen"),        QStringLiteral("firstaid"),
                  QStringLiteral("food"),          QStringLiteral("drink"),
                  QStringLiteral("departed_base"), QStringLiteral("arrived_base"),
                  QStringLiteral("arrived1"),      QStringLiteral("departed1"),
                  QStringLiteral("arrived2"),      QStringLiteral("departed2"),
                  QStringLiteral("arrived3"),      QStringLiteral("departed3"),
                  QStringLiteral("arrived4"),      QStringLiteral("departed4"),
                  QStringLiteral("current1"),      QStringLiteral("current2"),
                  QStringLiteral("current3"),      QStringLiteral("current4"),
                  QStringLiteral("Visibility1"),   QStringLiteral("Visibility2"),
                  QStringLiteral("Visibility3"),   QStringLiteral("Visibility4")}),
          roster_(school.handle_, QStringLiteral("triplist"),
                  {QStringLiteral("dive_id"), QStringLiteral("name"), QStringLiteral("role"),
                   QStringLiteral("tanks"), QStringLiteral("group"), QStringLiteral("diver_id"),
                   QStringLiteral("staff_id")}),
          logs_(school.handle_, QStringLiteral("triplist_dive_details"),
                {QStringLiteral("triplist_id"), QStringLiteral("dive_number"),
                 QStringLiteral("dived"), QStringLiteral("time_in"), QStringLiteral("time_out"),
                 QStringLiteral("max_depth"), QStringLiteral("air_in"), QStringLiteral("air_out")}),
          gases_(school.handle_, QStringLiteral("triplist_gasmixes"),
                 {QStringLiteral("triplist_id"), QStringLiteral("dive_id"), QStringLiteral("o2mix"),
                  QStringLiteral("n2mix"), QStringLiteral("hemix")}),
          allocations_(school.handle_, QStringLiteral("triplist_equipment"),
                       {QStringLiteral("triplist_id"), QStringLiteral("equipment_id"),
                        QStringLiteral("dive_id")}),
          customerSlot_(school.customers_.size(), -1),
          staffSlot_(school.staff_.size(), -1) {
        // Trip type names in TripKind order, so typeIds_[kind] works.
        const char* names[] = {"Boat Dive", "Shore Dive", "Training Dive", "Night Dive",
                               "Snorkel Trip"};
        // A missing name maps to the first type in map order, or to id 1 when the map is empty.
        const qint64 fallback = school.tripTypes_.empty() ? 1 : school.tripTypes_.begin()->second;
        for (const char* name : names) {
            const auto it = school.tripTypes_.find(QString::fromUtf8(name));
            typeIds_.push_back(it == school.tripTypes_.end() ? fallback : it->second);
        }
        // Placeholder sites for an empty trip row written before any full trip.
        for (int i = 0; i < 4; ++i) {
            lastSites_[i] = school.sites_.empty() ? 0 : school.sites_.front().id;
        }
    }

    // Days must run in order: nextStay_ only moves forward through stays_, which are sorted by
    // start day.
    void run() {
        for (int day = s_.first_; day <= s_.last_; ++day) {
            runDay(day);
        }
    }

private:
    void runDay(int day) {
        // Guests arrive and leave.
        while (nextStay_ < s_.stays_.size() && s_.stays_[nextStay_].start <= day) {
            // Admits every stay that starts on or before today.
            active_.push_back(static_cast<int>(nextStay_++));
        }
        // Drops stays that ended before today. A stay still counts on its last day.
        active_.erase(std::remove_if(active_.begin(), active_.end(),
                                     [&](int st) { return s_.stays_[st].end < day; }),
                      active_.end());
        // Who works today: everyone on the books, but not every day.
        for (auto& list : onDuty_) {
            list.clear();
        }
        for (int m = 0; m < static_cast<int>(s_.staff_.size()); ++m) {
            const StaffMember& member = s_.staff_[m];
            // Each member who is on the books works on a given day with 82% chance. This draw
            // happens before the blow-out check, so it is made every day.
            if (s_.onDuty(member, day) && rng_.chance(0.82)) {
                onDuty_[member.kind].push_back(m);
            }
        }
        // About one day in 25 has no trips at all.
        if (rng_.chance(0.04)) {
            return;  // blown out: no boats today
        }
        // Dividing by 0.96 offsets the 4% of blown-out days, so the mean over all days is still
        // tripsPerDay times the season factor.
        const double expected = s_.profile_.tripsPerDay * s_.season(day) / 0.96;
        // Stochastic rounding: an expected value of 2.3 gives 2 trips, or 3 with 30% chance.
        int count = static_cast<int>(expected) + (rng_.unit() < expected - std::floor(expected));
        // Each slot runs at most once a day, so there can be at most eight trips.
        count = std::clamp(count, 0, static_cast<int>(std::size(kSlots)));
        std::vector<int> weights;
        for (const Slot& slot : kSlots) {
            weights.push_back(slot.weight);
        }
        std::vector<int> chosen;
        for (int i = 0; i < count; ++i) {
            // Zeroing the drawn weight makes this a draw without replacement.
            const int slot = rng_.weighted(weights);
            weights[slot] = 0;
            chosen.push_back(slot);
        }
        // The roster is filled in the order of the day.
        std::sort(chosen.begin(), chosen.end(), [](int a, int b) {
            return kSlots[a].time != kSlots[b].time ? kSlots[a].time < kSlots[b].time
                                                    : kSlots[a].kind < kSlots[b].kind;
        });
        for (const int slot : chosen) {
            runTrip(day, kSlots[slot].time, kSlots[slot].kind);
        }
    }

    // Gives 1–3 dives, always within the four site columns. A morning boat does 2 or 3 dives; an
    // afternoon boat does 2, or 1 a quarter of the time.
    int diveCount(int time, TripKind kind) {
        switch (kind) {
            case kBoat:
                return time == 0 ? (rng_.chance(0.5) ? 3 : 2) : (rng_.chance(0.25) ? 1 : 2);
            case kShore:
                return rng_.weighted({35, 45, 20}) + 1;
            case kTraining:
                return rng_.chance(0.7) ? 2 : 1;
            case kNightDive:
                return 1;
            case kSnorkel:
                return rng_.chance(0.5) ? 2 : 1;
        }
        return 1;
    }

    // Returns indexes into sites_, not ids.
    std::array<int, 4> chooseSites(TripKind kind, int dives) {
        int area = 0;
        const int areaCount = static_cast<int>(s_.areas_.size());
        // Boats always go offshore, training never does, and shore, night and snorkel trips do so
        // a quarter of the time.
        const bool offshore = kind == kBoat || (kind != kTraining && rng_.chance(0.25));
        if (offshore && areaCount > 1) {
            area = 1 + rng_.below(areaCount - 1);
            // Expeditions abroad are rare; most boats stay at home.
            if (s_.areas_[area].foreign && !rng_.chance(0.08)) {
                area = s_.profile_.homeAreas > 1 ? 1 + rng_.below(s_.profile_.homeAreas - 1) : 0;
            }
        }
        // A copy, so picking without replacement leaves the area's list intact.
        std::vector<int> pool = s_.areas_[area].sites;
        std::array<int, 4> chosen{};
        for (int i = 0; i < 4; ++i) {
            if (i < dives && !pool.empty()) {
                const int at = rng_.below(static_cast<int>(pool.size()));
                chosen[i] = pool[at];
                // Once only one site remains, it is kept, so extra dives repeat it. An empty area
                // leaves index 0.
                if (pool.size() > 1) {
                    pool.erase(pool.begin() + at);
                }
            } else {
                // Every site column is written, also for dives the trip does not make.
                chosen[i] = chosen[std::max(0, i - 1)];
            }
        }
        // The deepest site first, as divers plan their day.
        std::sort(chosen.begin(), chosen.begin() + dives,
                  [&](int a, int b) { return s_.sites_[a].maxDepth > s_.sites_[b].maxDepth; });
        // The unused columns repeat the last dive's site, which is the shallowest after the sort.
        for (int i = dives; i < 4; ++i) {
            chosen[i] = chosen[dives - 1];
        }
        return chosen;
    }

    // Guests on the trip, picked from those staying at the school that day.
    std::vector<Participant> pickGuests(int day, int stamp, TripKind kind) {
        // Party bounds per TripKind: boats carry 8–20 before scaling, training 2–6.
        static const int lo[] = {8, 3, 2, 4, 3};
        static const int hi[] = {20, 8, 6, 10, 10};
        // Rounded to the nearest whole guest: a draw of 13 with partyScale 0.5 gives 7.
        const int wanted =
            static_cast<int>(rng_.middle(lo[kind], hi[kind]) * s_.profile_.partyScale + 0.5);
        std::vector<Participant> eligible;
        for (const int st : active_) {
            const Stay& stay = s_.stays_[st];
            // Already marked with this day-and-time stamp by an earlier trip in the same slot.
            if (customerSlot_[stay.customer] == stamp) {
                continue;  // already on another trip at this time
            }
            const Course* course = stay.course >= 0 ? &s_.courses_[stay.course] : nullptr;
            // A first-aid course involves no diving, and a student counts as learning only between
            // the course's first and last day.
            const bool learning = course != nullptr && course->kind != CourseKind::FirstAid &&
                                  day >= stay.courseStart && day <= stay.courseEnd;
            const bool tryDive = learning && course->kind == CourseKind::TryDive;
            const bool certified = s_.levelAt(stay, day) >= 1;
            bool fits = false;
            // Training takes only learners. Shore dives take anyone certified or learning. Boat
            // and night dives take the same group without try-dives. Snorkel takes only people who
            // are not learning.
            switch (kind) {
                case kTraining:
                    fits = learning;
                    break;
                case kShore:
                    fits = certified || learning;
                    break;
                case kBoat:
                case kNightDive:
                    fits = (certified || learning) && !tryDive;
                    break;
                case kSnorkel:
                    fits = !learning;
                    break;
            }
            if (!fits) {
                continue;
            }
            const Customer& customer = s_.customers_[stay.customer];
            Participant p;
            p.name = customer.person.name();
            p.diverId = customer.id;
            p.customer = stay.customer;
            p.student = learning && kind != kSnorkel;
            // Try-divers and level-1 students are logged at 6–12 depth in logDives.
            p.shallow = p.student && (tryDive || course->level == 1);
            p.diver = kind != kSnorkel;
            p.role = kind == kSnorkel ? QStringLiteral("Passenger")
                     : p.student      ? QStringLiteral("Student")
                                      : QStringLiteral("Fun Diver");
            eligible.push_back(p);
        }
        const int take = std::min<int>(wanted, static_cast<int>(eligible.size()));
        // A partial Fisher-Yates shuffle followed by the resize gives a random subset of take
        // guests, with no one picked twice.
        for (int i = 0; i < take; ++i) {
            std::swap(eligible[i], eligible[i + rng_.below(static_cast<int>(eligible.size()) - i)]);
        }
        eligible.resize(take);
        return eligible;
    }

    std::vector<Participant> pickStaff(int stamp, TripKind kind, int guests) {
        std::vector<Participant> team;
        // Shuffles the on-duty pool in place as it goes, so the order carries over to later trips
        // that day. It returns how many of the requested count it could not fill.
        auto take = [&](StaffKind staffKind, int count) {
            std::vector<int>& pool = onDuty_[staffKind];
            for (int i = 0; i < static_cast<int>(pool.size()) && count > 0; ++i) {
                std::swap(pool[i], pool[i + rng_.below(static_cast<int>(pool.size()) - i)]);
                const int m = pool[i];
                // Already rostered on another trip in this time slot; staffSlot_ is set only when
                // runTrip writes the roster line.
                if (staffSlot_[m] == stamp) {
                    continue;
                }
                const StaffMember& member = s_.staff_[m];
                Participant p;
                p.name = member.person.name();
                p.role = member.role;
                p.staffId = member.id;
                p.staff = m;
                p.diver =
                    (staffKind == kInstructor || staffKind == kDivemaster) && kind != kSnorkel;
                team.push_back(p);
                --count;
            }
            return count;
        };
        if (kind == kTraining) {
            // One instructor per four guests, rounded up: 5 guests need 2.
            take(kInstructor, (guests + 3) / 4);
        } else if (kind == kSnorkel) {
            take(rng_.chance(0.7) ? kDivemaster : kInstructor, 1);
        } else {
            // One guide per six guests, rounded up, split at random. With 13 guests there are 3
            // guides; if 1 is meant to be a divemaster and none is free, 3 instructors are asked
            // for. An instructor shortfall is simply left unfilled.
            int guides = (guests + 5) / 6;
            const int fromDivemasters = rng_.between(0, guides);
            guides -= fromDivemasters;
            guides += take(kDivemaster, fromDivemasters);
            take(kInstructor, guides);
        }
        // Only trips that go out by boat get a captain, and usually also crew.
        if (kind == kBoat || kind == kSnorkel) {
            take(kCaptain, 1);
            if (rng_.chance(0.6)) {
                take(kCrew, 1);
            }
            if (rng_.chance(0.05)) {
                take(kShop, 1);
            }
        }
        return team;
    }

    void runTrip(int day, int time, TripKind kind) {
        static const QString times[] = {QStringLiteral("AM"), QStringLiteral("PM"),
                                        QStringLiteral("Night")};
        // Unique for each day and time slot: day 2460000 PM gives 7380001. Two trips in the same
        // slot share it.
        const int stamp = day * 3 + time;
        const int dives = diveCount(time, kind);
        const std::array<int, 4> sites = chooseSites(kind, dives);
        const bool past = day < s_.today_;

        std::vector<Participant> guests = pickGuests(day, stamp, kind);
        // Walk-ins have customer -1, so they get no slot stamp, and their diverId stays -1.
        if (rng_.chance(0.05)) {
            // Walk-ins: typed in by name at the desk, without a customer record.
            for (int i = rng_.between(1, 2); i > 0; --i) {
                Participant p;
                p.name = s_.makePerson(rng_, s_.pickNation(rng_)).name();
                p.diver = kind != kSnorkel;
                p.role = p.diver ? QStringLiteral("Fun Diver") : QStringLiteral("Passenger");
                guests.push_back(p);
            }
        }
        // A trip nobody booked: the roster window made the row while someone looked at the day.
        if (guests.empty() && !rng_.chance(0.25)) {
            // Three empty trips in four write nothing at all.
            return;
        }
        // Writes a bare trip row with no roster, copying the previous trip's sites. In the 2% case
        // the guests already picked are dropped without being stamped.
        if (guests.empty() || rng_.chance(0.02)) {
            trips_.add({SampleSchool::dateKey(day),
                        times[time],
                        typeIds_[kind],
                        2,
                        lastSites_[0],
                        lastSites_[1],
                        lastSites_[2],
                        lastSites_[3],
                        0,
                        0,
                        0,
                        0,
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant(),
                        QVariant()});
            return;
        }
        // Guest count decides how many guides are asked for.
        std::vector<Participant> team = pickStaff(stamp, kind, static_cast<int>(guests.size()));

        // Times at base and at each site, and the conditions, once the trip is logged.
        std::array<int, 4> arrive{};
        std::array<QVariant, 2> base;
        std::array<QVariant, 16> perDive;  // arrived, departed, current, visibility per dive
        // Times and conditions are filled only for days before today; later trips leave them null.
        if (past) {
            // Departure is 07:30, 13:00 or 17:45, plus up to 75 minutes (AM) or 60 minutes, in
            // steps of 5.
            static const int leaves[] = {7 * 60 + 30, 13 * 60, 17 * 60 + 45};
            const bool byBoat = kind == kBoat || kind == kSnorkel;
            int at = leaves[time] + 5 * rng_.between(0, time == 0 ? 15 : 12);
            base[0] = clock(at);
            for (int d = 0; d < dives; ++d) {
                // Boat travel takes 15–50 minutes in steps of 5; a walk to the shore takes 5–15.
                // For example, leaving at 07:40 with 20 minutes of travel means arriving at 08:00.
                at += byBoat ? 5 * rng_.between(3, 10) : rng_.between(5, 15);
                if (d > 0) {
                    at += rng_.between(15, 40);  // surface interval
                }
                arrive[d] = at;
                perDive[d * 2] = clock(at);
                at += kind == kTraining ? rng_.between(70, 100) : rng_.between(55, 80);
                perDive[d * 2 + 1] = clock(at);
                // Slots 8–11 hold current and 12–15 hold visibility, each 1–5 with weighted odds.
                // Slots for dives not made stay null.
                perDive[8 + d] = rng_.weighted({25, 35, 25, 10, 5}) + 1;
                perDive[12 + d] = rng_.weighted({3, 10, 30, 35, 22}) + 1;
            }
            at += byBoat ? 5 * rng_.between(3, 10) : rng_.between(5, 15);
            base[1] = clock(at);
        }
        // Odds per TripKind. Food odds are quartered for single-dive trips.
        static const double oxygen[] = {0.95, 0.7, 0.7, 0.8, 0.4};
        static const double food[] = {0.7, 0.1, 0.1, 0.05, 0.5};
        static const double drink[] = {0.85, 0.5, 0.5, 0.6, 0.9};
        const qint64 trip = trips_.add({
            SampleSchool::dateKey(day),
            times[time],
            typeIds_[kind],
            dives,
            s_.sites_[sites[0]].id,
            s_.sites_[sites[1]].id,
            s_.sites_[sites[2]].id,
            s_.sites_[sites[3]].id,
            flag(rng_.chance(oxygen[kind])),
            flag(rng_.chance(0.97)),
            flag(rng_.chance(dives >= 2 ? food[kind] : food[kind] / 4)),
            flag(rng_.chance(drink[kind])),
            base[0],
            base[1],
            perDive[0],
            perDive[1],
            perDive[2],
            perDive[3],
            perDive[4],
            perDive[5],
            perDive[6],
            perDive[7],
            perDive[8],
            perDive[9],
            perDive[10],
            perDive[11],
            perDive[12],
            perDive[13],
            perDive[14],
            perDive[15],
        });
        // Remembered for the next bare trip row.
        for (int i = 0; i < 4; ++i) {
            lastSites_[i] = s_.sites_[sites[i]].id;
        }

        // Buddy groups: one per guide, the guests shared out among them.
        int groups = 0;
        // Each diving staff member leads a group, numbered from 1.
        for (Participant& p : team) {
            if (p.diver) {
                p.group = ++groups;
            }
        }
        // Guests are dealt round-robin over the groups: 5 guests with 2 guides get groups 1, 2, 1,
        // 2, 1. 7% of guests stay at 99, and so does everyone when no guide dives.
        for (size_t i = 0; i < guests.size(); ++i) {
            Participant& p = guests[i];
            if (p.diver && groups > 0 && !rng_.chance(0.07)) {
                p.group = 1 + static_cast<int>(i) % groups;
            }
        }

        std::vector<int> usedItems;
        // usedItems spans this one trip, so no item goes to two people on the same trip.
        auto write = [&](Participant& p) {
            p.tanks = p.diver ? dives : 0;
            // Multi-dive trips let 6% of divers skip the last dive. logDives writes that dive as
            // not dived.
            if (p.diver && dives > 1 && rng_.chance(0.06)) {
                --p.tanks;  // sits the last dive out
            }
            const qint64 entry =
                roster_.add({trip, p.name, p.role, p.tanks, p.group, p.diverId, p.staffId});
            if (p.customer >= 0) {
                customerSlot_[p.customer] = stamp;
            }
            if (p.staff >= 0) {
                staffSlot_[p.staff] = stamp;
            }
            // Logs only past trips, and 3% of divers leave theirs blank.
            if (past && p.diver && rng_.chance(0.97)) {
                logDives(entry, p, kind, dives, sites, arrive);
            }
            if (p.diver && rng_.chance(p.staff >= 0 ? 0.15 : 0.06)) {
                addGas(entry, trip, p.tanks);
            }
            // Only guests, walk-ins included, hire equipment.
            if (p.staff < 0) {
                allocate(entry, trip, day, p, kind, usedItems);
            }
        };
        // Staff lines are written before guests, so they head the roster.
        for (Participant& p : team) {
            write(p);
        }
        for (Participant& p : guests) {
            write(p);
        }
    }

    // Writes one log row per trip dive for this person. arrive comes from runTrip and is empty for
    // trips on or after today, which is why logs are written only for past trips.
    void logDives(qint64 entry, const Participant& p, TripKind kind, int dives,
                  const std::array<int, 4>& sites, const std::array<int, 4>& arrive) {
        for (int d = 0; d < dives; ++d) {
            // Dives past the person's tank count are logged as not dived, with zeros.
            if (d >= p.tanks) {
                logs_.add({entry, d + 1, 0, QVariant(), QVariant(), 0, 0, 0});
                continue;
            }
            QVariant in;
            QVariant out;
            const double odd = rng_.unit();
            // About 0.4% of logged dives have no times and 0.3% have the blank mask text.
            if (odd < 0.004) {
                // Ticked as dived with the time boxes left empty.
            } else if (odd < 0.007) {
                in = QStringLiteral("  :  ");
                out = QStringLiteral("  :  ");
            } else {
                const int start = arrive[d] + rng_.between(3, 12);
                int length = kind == kNightDive ? rng_.between(40, 55)
                             : p.student        ? rng_.between(30, 50)
                                                : rng_.between(42, 65);
                in = clock(start);
                out = clock(start + length);
            }
            const int siteDepth = s_.sites_[sites[d]].maxDepth;
            // Shallow learners stay at 6–12. Others draw between 8 and the site depth. Both are
            // capped by the site, so a 10-deep house site never logs deeper than 10.
            const int depth = p.shallow
                                  ? std::min(siteDepth, rng_.between(6, 12))
                                  : std::min(siteDepth, rng_.middle(8, std::max(8, siteDepth)));
            static const int fills[] = {200, 200, 200, 210, 220, 230, 190};
            const bool noAir = rng_.chance(0.02);
            // Dived is stored as -1. 2% of dives log no air; otherwise air out is 30–60 for
            // students and 35–90 for others, in steps of 5.
            logs_.add({entry, d + 1, -1, in, out, depth, noAir ? 0 : rng_.pick(fills),
                       noAir ? 0 : 5 * (p.student ? rng_.between(6, 12) : rng_.between(7, 18))});
        }
    }

    // Writes one row per tank, all with the same mix, so zero tanks writes nothing. Nitrox 32
    // gives n2 68, and the trimix case gives 21/44/35.
    void addGas(qint64 entry, qint64 trip, int tanks) {
        // Mostly enriched air, now and then a trimix for a deep wreck.
        static const int nitrox[] = {32, 32, 32, 32, 30, 28, 36, 36, 34, 25};
        int o2 = rng_.pick(nitrox);
        int he = 0;
        if (rng_.chance(0.03)) {
            o2 = 21;
            he = 35;
        }
        for (int t = 0; t < tanks; ++t) {
            gases_.add({entry, trip, o2, 100 - o2 - he, he});
        }
    }

    // Tries to give the guest each wanted kind of item from the stock on this day.
    void allocate(qint64 entry, qint64 trip, int day, const Participant& p, TripKind kind,
                  std::vector<int>& used) {
        // Kinds in the order of words::equipmentKinds(): BCD, regulator, wetsuit, mask, fins,
        // computer, torch.
        std::array<bool, 7> wants{};
        // Snorkelers hire a mask and fins together, or nothing.
        if (!p.diver) {
            wants[3] = wants[4] = rng_.chance(0.4);
        } else if (p.student && rng_.chance(0.7)) {
            wants = {true, true, true, true, true, false, false};
        } else if (rng_.chance(0.2)) {
            wants = {rng_.chance(0.75),
                     rng_.chance(0.7),
                     rng_.chance(0.55),
                     rng_.chance(0.3),
                     rng_.chance(0.35),
                     rng_.chance(0.25),
                     false};
        }
        // A torch is decided separately on night dives and overrides the roll above.
        if (kind == kNightDive && p.diver) {
            wants[6] = rng_.chance(0.85);
        }
        for (int k = 0; k < static_cast<int>(wants.size()); ++k) {
            if (!wants[k] || k >= static_cast<int>(s_.itemsByKind_.size())) {
                continue;
            }
            const std::vector<int>& pool = s_.itemsByKind_[k];
            // At most eight random draws per kind. If none of them finds an item that is in stock,
            // free that day and not already on this trip, the kind is skipped.
            for (int attempt = 0; attempt < 8 && !pool.empty(); ++attempt) {
                const int item = rng_.pick(pool);
                if (!s_.itemFree(s_.items_[item], day) ||
                    std::find(used.begin(), used.end(), item) != used.end()) {
                    continue;
                }
                used.push_back(item);
                allocations_.add({entry, s_.items_[item].id, trip});
                break;
            }
        }
    }

    SampleSchool& s_;
    Rng rng_;
    Inserter trips_;
    Inserter roster_;
    Inserter logs_;
    Inserter gases_;
    Inserter allocations_;
    std::vector<qint64> typeIds_;
    std::vector<int> active_;
    // Next stay not yet admitted to active_.
    size_t nextStay_ = 0;
    std::vector<int> customerSlot_;  // the last trip time each guest was booked on
    std::vector<int> staffSlot_;
    // On-duty staff indexes per StaffKind, rebuilt every day and reshuffled by pickStaff.
    std::array<std::vector<int>, 5> onDuty_;
    std::array<qint64, 4> lastSites_{};
};

// The new level counts only after the course's last day, and max keeps a level-0 course from
// lowering it. With levelBefore 1 and a passed level-2 course ending on day 100, day 100 gives 1
// and day 101 gives 2.
int SampleSchool::levelAt(const Stay& stay, int day) const {
    if (stay.course >= 0 && stay.passed && day > stay.courseEnd) {
        return std::max(stay.levelBefore, courses_[stay.course].level);
    }
    return stay.levelBefore;
}

// Needs customers, stays, staff, sites and items to be built first; the writer is discarded after
// the run.
void SampleSchool::addTrips() {
    TripWriter(*this).run();
}

}  // namespace samplegen
