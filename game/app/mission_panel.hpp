#pragma once
// The description panel beside the mission lists: the map preview with its
// two scroll bars and its marks check box, the description text with its
// scroll bar; the per-mission values the lists read; and the stepping of a
// page's list or slider.

#include "game/ui/screen_page.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace saltmarch {

struct FrontEnd;
struct GameData;
struct GameSession;
struct MissionPreview;

// Whether the mission's custom header allows custom play; false when the
// archive does not open.
bool mission_custom_flag(const GameData& data, std::string_view mission);

// The first description paragraph without its surrounding double quotes;
// the name in upper case when there is no such text.
std::string mission_title(const GameData& data, std::string_view mission);

// Whether mission `index` belongs in the custom mission list.
bool custom_listed(const FrontEnd& front, std::size_t index);

struct MissionPanel {
    std::vector<PageImage> images;
    std::vector<PageText> texts;
    std::vector<std::string> lines;
    std::vector<Slider> sliders;
    std::vector<Hotspot> hotspots;
    std::optional<MapPreview> map_preview{};
    std::uint64_t first_line = 0;
};

MissionPanel mission_description(const GameSession& game, const FrontEnd& front,
                                 const MissionPreview* loaded);

// One step of list `list` of the page built for `state`: through its
// slider when the page has one, else the main list's first row.
void scroll_list(FrontEnd& front, GameSession& game, const WindowState& win,
                 const ScreenState& state, const ScreenPage& page, PageList list,
                 std::int32_t step);

} // namespace saltmarch
