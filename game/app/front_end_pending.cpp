/*
 * Picks the App's missions for each kind of list and limits a main list's first row to what its
 * length allows. Missions are given as indices into app.missions, which hold while that vector is
 * unchanged.
 */
#include "game/app/front_end_pending.hpp"

#include "game/app/app.hpp"
#include "game/app/shell/menu_rules.hpp"

#include <algorithm>

namespace saltmarch {

std::vector<std::size_t> mission_list(const App& app, std::uint8_t kind) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < app.missions.size(); ++i) {
        const std::optional<MissionCategory> category = mission_category(app.missions[i]);
        if (!category) continue;
        if (kind == 1) {
            // A mission without an entry in mission_flags counts as not playable.
            const bool playable = i < app.mission_flags.size() && app.mission_flags[i];
            if (*category != MissionCategory::Campaign && playable) out.push_back(i);
        } else if (static_cast<std::uint8_t>(*category) == kind) {
            out.push_back(i);
        }
    }
    if (kind == 1) {
        // Orders the indices by mission name; equal names keep their order in app.missions.
        std::ranges::stable_sort(
            out, {}, [&](std::size_t i) -> const std::string& { return app.missions[i]; });
    }
    return out;
}

// pending: front-end input
std::vector<LoadRow> load_rows(const App&, std::uint8_t) {
    return {};
}

// pending: front-end input
std::optional<std::size_t> entry_mission(const App&, const LoadRow&) {
    return std::nullopt;
}

// pending: front-end input
ListScroller list_scroller(const App& app, const ScrollerPlace& place) {
    // With 20 entries and 8 rows the first row is at most 12; a list that fits starts at 0.
    const std::uint64_t last = place.entries > place.rows ? place.entries - place.rows : 0;
    ListScroller scroller;
    scroller.first_row = std::min<std::uint64_t>(app.menu_scroll, last);
    return scroller;
}

// pending: front-end input
void set_slider(App&, const ScreenPage&, PageList, std::uint64_t) {}

} // namespace saltmarch
