/*
 * Moves one record of a user-arranged list by a single place. It swaps the record with its
 * neighbour in a copy of the shown order, then numbers the whole copy from 1 and stores only the
 * places that changed.
 */
#include "store/ListOrder.h"

#include <algorithm>

namespace ListOrder {

std::optional<int> move(std::vector<Place> shown, qint64 id, bool up,
                        const std::function<void(qint64, qint64)>& store) {
    const auto it =
        std::find_if(shown.begin(), shown.end(), [id](const Place& p) { return p.id == id; });
    if (it == shown.end()) {
        return std::nullopt;
    }
    const int from = static_cast<int>(it - shown.begin());
    const int to = up ? from - 1 : from + 1;
    if (to < 0 || to >= static_cast<int>(shown.size())) {
        return std::nullopt;
    }
    // Example: a, b and c stored at 1, 1 and 3, with c moved up, give a, c, b; c is stored as 2
    // and b as 3, a is left alone, and 1 is returned.
    std::swap(shown[static_cast<size_t>(from)], shown[static_cast<size_t>(to)]);
    for (size_t i = 0; i < shown.size(); ++i) {
        const qint64 position = static_cast<qint64>(i) + 1;
        if (shown[i].position != position) {
            store(shown[i].id, position);
        }
    }
    return to;
}

}  // namespace ListOrder
