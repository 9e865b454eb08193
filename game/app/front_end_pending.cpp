#include "game/app/front_end_pending.hpp"

#include "game/app/app.hpp"

#include <algorithm>

namespace saltmarch {

// pending: front-end input
std::vector<std::size_t> mission_list(const App&, std::uint8_t) {
    return {};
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
    const std::uint64_t last = place.entries > place.rows ? place.entries - place.rows : 0;
    ListScroller scroller;
    scroller.first_row = std::min<std::uint64_t>(app.menu_scroll, last);
    return scroller;
}

// pending: front-end input
void set_slider(App&, const ScreenPage&, PageList, std::uint64_t) {}

} // namespace saltmarch
