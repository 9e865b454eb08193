#pragma once
// What the front-end screens take from the front-end input: the entries of
// each list, the list's scroll bar and the setting of a slider. Declared
// here so that the pages are built whole; the input's own code answers them.

#include "game/ui/screen_page.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

struct App;

// One row of the saved-game screen: a saved game or a start report, by its
// index in the App's list.
struct LoadRow {
    bool report = false;
    std::size_t index = 0;
    std::string label;
    bool operator==(const LoadRow&) const = default;
};

// The scroll bar of a main list: its four pictures, its two Scroll
// hotspots, its slider and the first row the list shows.
struct ListScroller {
    std::vector<PageImage> images;
    std::vector<Hotspot> hotspots;
    std::optional<Slider> slider{};
    std::uint64_t first_row = 0;
};

struct ScrollerPlace {
    std::uint64_t entries = 0;
    std::optional<std::uint64_t> selected{};
    std::uint64_t rows = 0;
    float x = 0;
    float arrow_y = 0;
    std::string_view track{};
    float track_height = 0;
};

// pending: front-end input
// The rows of a tab of the saved-game screen.
std::vector<LoadRow> load_rows(const App& app, std::uint8_t kind);

// pending: front-end input
// The mission a row of the saved-game screen starts, as an index of the
// App's missions.
std::optional<std::size_t> entry_mission(const App& app, const LoadRow& row);

// pending: front-end input
ListScroller list_scroller(const App& app, const ScrollerPlace& place);

// pending: front-end input
// Sets the list or preview coordinate a slider of `page` stands for.
void set_slider(App& app, const ScreenPage& page, PageList list, std::uint64_t value);

} // namespace saltmarch
