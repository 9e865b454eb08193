/*
 * Keeps the list of view events bounded: once it is over the limit, the cell changes are folded
 * into a single event and all other events are dropped.
 */
#include "game/scene/view_events.hpp"

#include <algorithm>
#include <tuple>
#include <utility>

namespace saltmarch {

void bound_view_events(std::vector<ViewEvent>& events) {
    if (events.size() <= view_event_limit) return;
    std::vector<DugCell> cells;
    for (ViewEvent& event : events)
        if (auto* changed = std::get_if<ViewEvent::CellsChanged>(&event.value))
            cells.insert(cells.end(), changed->cells.begin(), changed->cells.end());
    events.clear();
    if (cells.empty()) return;
    const auto key = [](const DugCell& c) { return std::tuple{c.layer, c.y, c.x}; };
    // Stable, so that the last change of a cell stays last among its equals.
    std::ranges::stable_sort(cells, {}, key);
    std::vector<DugCell> merged;
    // Equal cells now lie side by side and only the last of each run is kept: A1, A2, B1 leaves
    // A2, B1.
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (i + 1 == cells.size() || key(cells[i]) != key(cells[i + 1])) merged.push_back(cells[i]);
    events.push_back({ViewEvent::CellsChanged{std::move(merged)}});
}

} // namespace saltmarch
