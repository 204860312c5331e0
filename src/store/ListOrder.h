#pragma once

#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// The order of a short list the user arranges (trip types, equipment types): each record holds
// its place, 1 for the first.
namespace ListOrder {

struct Place {
    qint64 id = -1;
    qint64 position = 0;  // as stored
};

// Swaps the record with its neighbour above (up) or below in `shown`, the records in the order
// the list shows them, and numbers the places 1..n again, handing each place that differs from
// the stored one to `store`. The places are the list's, so that a gap or a repeat left in the
// stored order never stops a move. Gives the record's new place (from 0), or nothing when it is
// not listed or has no such neighbour (and then nothing is stored).
std::optional<int> move(std::vector<Place> shown, qint64 id, bool up,
                        const std::function<void(qint64 id, qint64 position)>& store);

}  // namespace ListOrder
