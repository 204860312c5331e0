/*
 * Fills the equipment tables with stock items and with the hires, loans and repairs each item went
 * through. addEquipment splits the profile's stock count across the equipment kinds found in the
 * database, in batches of one model bought on one day, and sorts the batches by purchase day. It
 * then walks each item through back-to-back events from purchase to retirement or today, recording
 * the busy intervals in item.busy that itemFree reads. Stock rows are written as items are made so
 * that their ids are known, while events are collected and written last in order of start day.
 */
#include <algorithm>

#include "samplegen/Inserter.h"
#include "samplegen/SampleSchool.h"
#include "samplegen/Words.h"

namespace samplegen {

namespace {

// The order matters: the index drawn by rng.weighted({70, 18, 12}) is cast straight to this enum,
// so kHire, kLend and kRepair must keep matching those weights.
enum EventKind { kHire, kLend, kRepair };

// One hire, loan or repair of an item; end is -1 while it is still under way.
struct Event {
    // Index into items_, not the database id; the id is looked up only when the event rows are
    // written.
    int item = 0;
    EventKind kind = kHire;
    // start and end are Julian day numbers; an end of -1 is written as an enddate of -1.
    int start = 0;
    int end = -1;
    // Days agreed at the desk, which stay 0 for repairs. The actual length can differ when the
    // item comes back late or early.
    int days = 0;
    QString text;
};

}  // namespace

// Picks a customer whose stay started from seven days before day up to day, assuming stays_ is
// sorted by start. For day 100, stays starting on days 93 through 100 qualify. When the two binary
// searches find no such stay, any customer is drawn instead, so a hirer is still named in a quiet
// week.
int SampleSchool::guestAround(Rng& rng, int day) const {
    const auto from = std::lower_bound(stays_.begin(), stays_.end(), day - 7,
                                       [](const Stay& s, int d) { return s.start < d; });
    const auto to = std::upper_bound(stays_.begin(), stays_.end(), day,
                                     [](int d, const Stay& s) { return d < s.start; });
    if (from < to) {
        return (from + rng.below(static_cast<int>(to - from)))->customer;
    }
    return rng.below(static_cast<int>(customers_.size()));
}

// True when the item is owned on day and no busy interval covers it. bought is inclusive and
// retired exclusive. item.busy holds inclusive [start, end] pairs sorted by start and never
// overlapping, with INT_MAX ending an open one. This means only the last interval starting on or
// before day can cover it. Example: with busy {(10,14),(20,25)}, day 15 lands on (10,14) and is
// free because 15 > 14, while day 14 is still busy.
bool SampleSchool::itemFree(const Item& item, int day) const {
    if (day < item.bought || day >= item.retired) {
        return false;
    }
    auto it = std::upper_bound(item.busy.begin(), item.busy.end(), day,
                               [](int d, const std::pair<int, int>& b) { return d < b.first; });
    // No interval starts on or before day, so nothing can cover it.
    if (it == item.busy.begin()) {
        return true;
    }
    --it;
    return day > it->second;
}

void SampleSchool::addEquipment() {
    Rng rng = Rng::stream(options_.seed, "equipment");
    const std::vector<words::EquipmentKind>& kinds = words::equipmentKinds();
    // One list of items_ indices per kind, in the same order as words::equipmentKinds().
    itemsByKind_.assign(kinds.size(), {});

    // Items come in batches of one model, bought on one day: most of a small school's stock
    // before the season, a large school's over the years as old items are retired.
    struct Batch {
        int kind;
        int day;
        int model;
        int count;
    };
    std::vector<Batch> batches;
    int totalWeight = 0;
    for (size_t k = 0; k < kinds.size(); ++k) {
        // Kinds missing from the Equipment_type table have id 0 and get no weight, so they get no
        // stock.
        totalWeight += equipmentTypes_[k] != 0 ? kinds[k].weight : 0;
    }
    const bool season = profile_.seasonStaff;
    for (size_t k = 0; k < kinds.size() && totalWeight > 0; ++k) {
        if (equipmentTypes_[k] == 0) {
            continue;
        }
        // The kind's rounded share of the stock. For example, with 70 items, weight 3 and total
        // weight 20, the share is (210 + 10) / 20 = 11. Because every kind is rounded on its own,
        // the sum can differ slightly from stockItems.
        int left = (profile_.stockItems * kinds[k].weight + totalWeight / 2) / totalWeight;
        while (left > 0) {
            Batch batch;
            batch.kind = static_cast<int>(k);
            // The last batch of a kind takes whatever is left, so it can be smaller than two.
            batch.count = std::min(left, rng.between(2, 10));
            batch.model = rng.below(static_cast<int>(kinds[k].models.size()));
            // A seasonal school buys 90% of its batches before first_, between 30 and 1200 days
            // earlier. Other schools buy 40% that way. The rest are spread over the span, weighted
            // by season.
            batch.day = rng.chance(season ? 0.9 : 0.4) ? first_ - rng.between(30, 1200)
                                                       : seasonalDay(rng, first_, today_ - 1);
            batches.push_back(batch);
            left -= batch.count;
        }
    }
    // Purchase order fixes the order of items_, of the stock rows and of the per-kind label
    // numbers; stable keeps same-day batches in kind order.
    std::stable_sort(batches.begin(), batches.end(),
                     [](const Batch& a, const Batch& b) { return a.day < b.day; });

    Inserter stock(
        handle_, QStringLiteral("Equipment_Stock"),
        {QStringLiteral("equipment_type"), QStringLiteral("model"), QStringLiteral("shop_id"),
         QStringLiteral("onhire"), QStringLiteral("onlend"), QStringLiteral("repair"),
         QStringLiteral("deleted"), QStringLiteral("service_due")});
    std::vector<int> labels(kinds.size(), 0);
    std::vector<Event> events;
    static const QString sizes[] = {QStringLiteral("XS"), QStringLiteral("S"), QStringLiteral("M"),
                                    QStringLiteral("L"), QStringLiteral("XL")};
    // The floor of 3 makes gap / 3 at least 1, so every step moves day forward and intervals never
    // touch. With eventGapDays 35, steps fall between 11 and 58 days.
    const int gap = std::max(3, profile_.eventGapDays);
    for (const Batch& batch : batches) {
        const words::EquipmentKind& kind = kinds[batch.kind];
        for (int n = 0; n < batch.count; ++n) {
            Item item;
            item.kind = batch.kind;
            item.bought = batch.day;
            if (season) {
                // About 6% of a seasonal school's items are retired during the span, always at
                // least one day after purchase.
                if (rng.chance(0.06)) {
                    item.retired = std::max(item.bought + 1, rng.between(first_, today_ - 1));
                }
            } else {
                // An item lives six to fifteen years and counts as retired only if that ends
                // before today.
                const int life = rng.between(6 * 365, 15 * 365);
                if (item.bought + life < today_) {
                    item.retired = item.bought + life;
                }
            }

            // Its life in the shop: hires, loans and repairs, one after another. Only the last
            // can still be under way, and a retired item came back before it was deleted.
            const int stop = item.retired == INT_MAX ? today_ : item.retired - 1;
            // History begins no earlier than 60 days before the span, so items bought years
            // earlier do not build up unused events.
            int day = std::max(item.bought, first_ - 60);
            bool onHire = false;
            bool onLend = false;
            bool inRepair = false;
            for (;;) {
                day += rng.between(gap / 3, gap * 5 / 3);
                if (day > stop) {
                    break;
                }
                Event event;
                event.item = static_cast<int>(items_.size());
                event.kind =
                    static_cast<EventKind>(rng.weighted({70, 18, kind.faults.isEmpty() ? 0 : 12}));
                event.start = day;
                int length = 0;
                if (event.kind == kRepair) {
                    length = rng.between(2, 40);
                    event.text = rng.pick(kind.faults);
                } else {
                    static const int hireDays[] = {1, 2, 3, 3, 5, 5, 7, 7, 7, 10, 14};
                    event.days = event.kind == kHire ? rng.pick(hireDays) : rng.between(1, 30);
                    length = event.days;
                    if (rng.chance(0.15)) {
                        length += rng.between(1, 6);  // brought back late
                    } else if (rng.chance(0.1)) {
                        // The early return keeps the length at least 1. For example, with 7 agreed
                        // days the length ends between 1 and 7.
                        length -= rng.between(0, event.days - 1);
                    }
                    if (event.kind == kHire) {
                        event.text = rng.chance(0.85)
                                         ? customers_[guestAround(rng, day)].person.name()
                                         : rng.pick(words::hotels());
                    } else {
                        // Loans go to a staff member on duty that day 40% of the time, otherwise
                        // to a partner club.
                        std::vector<int> working;
                        for (int s = 0; s < static_cast<int>(staff_.size()); ++s) {
                            if (onDuty(staff_[s], day)) {
                                working.push_back(s);
                            }
                        }
                        event.text = !working.empty() && rng.chance(0.4)
                                         ? staff_[rng.pick(working)].person.name()
                                         : rng.pick(words::partnerClubs());
                    }
                }
                int back = day + length;
                // An event still out after today on a live item stays open. Any other event is
                // clamped between its own start and the last day the item is kept, so a retired
                // item came back before it was deleted. For example, day 300 with length 10 and
                // stop 305 gives a return on day 305.
                const bool open = back > today_ && item.retired == INT_MAX;
                if (!open) {
                    back = std::max(day, std::min(back, stop));
                    event.end = back;
                }
                events.push_back(event);
                // Starts only grow, so busy stays sorted and non-overlapping as itemFree requires.
                item.busy.push_back({day, open ? INT_MAX : back});
                // An open event ends the history and sets the item's on-hire, on-loan or in-repair
                // flag in its stock row.
                if (open) {
                    onHire = event.kind == kHire;
                    onLend = event.kind == kLend;
                    inRepair = event.kind == kRepair;
                    break;
                }
                day = back;
            }

            QString model = kind.models[batch.model];
            if (kind.sized) {
                // Sizes XS to XL are weighted 1, 3, 4, 3, 2, so M is the most common.
                model += QLatin1Char(' ') + sizes[rng.weighted({1, 3, 4, 3, 2})];
            }
            // The kind's prefix and a three-digit running number, so the seventh item of a kind
            // ends in -007.
            const QString label =
                kind.prefix + QLatin1Char('-') +
                QStringLiteral("%1").arg(++labels[batch.kind], 3, 10, QLatin1Char('0'));
            qint64 serviceDue = 0;
            // A service date is set only for serviced kinds still in stock, 90% of them. It falls
            // between 45 days overdue and 330 days ahead.
            if (kind.serviced && item.retired == INT_MAX && rng.chance(0.9)) {
                serviceDue = dateNumber(today_ + rng.between(-45, 330));
            }
            // Booleans are written as -1 for true and 0 for false. A retired item is kept as a
            // deleted row.
            item.id = stock.add({equipmentTypes_[batch.kind], model, label, onHire ? -1 : 0,
                                 onLend ? -1 : 0, inRepair ? -1 : 0,
                                 item.retired == INT_MAX ? 0 : -1, serviceDue});
            itemsByKind_[batch.kind].push_back(static_cast<int>(items_.size()));
            items_.push_back(item);
        }
    }

    // The records go in in the order they were written at the desk.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.start < b.start; });
    Inserter hires(handle_, QStringLiteral("Equipment_hire"),
                   {QStringLiteral("equipment_stock_id"), QStringLiteral("date"),
                    QStringLiteral("enddate"), QStringLiteral("hireto"), QStringLiteral("days")});
    Inserter lends(handle_, QStringLiteral("Equipment_lend"),
                   {QStringLiteral("equipment_stock_id"), QStringLiteral("date"),
                    QStringLiteral("enddate"), QStringLiteral("lendto"), QStringLiteral("days")});
    Inserter repairs(handle_, QStringLiteral("Equipment_repairs"),
                     {QStringLiteral("equipment_stock_id"), QStringLiteral("date"),
                      QStringLiteral("enddate"), QStringLiteral("problem")});
    for (const Event& event : events) {
        // Stock ids were all set in the loop above, so every event's item index already resolves
        // to a row.
        const qint64 item = items_[event.item].id;
        // An open event is written with an enddate of -1 instead of a date number.
        const qint64 end = event.end < 0 ? qint64(-1) : dateNumber(event.end);
        switch (event.kind) {
            case kHire:
                hires.add({item, dateNumber(event.start), end, event.text, event.days});
                break;
            case kLend:
                lends.add({item, dateNumber(event.start), end, event.text, event.days});
                break;
            case kRepair:
                repairs.add({item, dateNumber(event.start), end, event.text});
                break;
        }
    }
}

}  // namespace samplegen
