#pragma once
// The rows of the saved-game screen's tabs, the mission a row starts, the
// scroll bar of a main list and the setting of a list's position.

#include "game/ui/screen_page.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

struct FrontEnd;
struct GameSession;
struct WindowState;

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

// The rows of a tab of the saved-game screen: 0 the saved campaign
// missions, 1 the other saved games, 2 the start reports.
std::vector<LoadRow> load_rows(const FrontEnd& front, std::uint8_t kind);

// The mission a row of the saved-game screen starts, as an index of the
// App's missions.
std::optional<std::size_t> entry_mission(const FrontEnd& front, const LoadRow& row);

// The main list's arrows, bar and thumb for its current row; the first row
// shown never leaves rows unused below the list's end.
ListScroller list_scroller(const FrontEnd& front, const ScrollerPlace& place);

// Sets the list or preview coordinate a slider of `page` stands for: the
// main list's row (selected and scrolled into sight), the description's
// first line, the preview's start across or down.
void set_slider(FrontEnd& front, GameSession& game, const WindowState& win, const ScreenPage& page,
                PageList list, std::uint64_t value);

} // namespace saltmarch
