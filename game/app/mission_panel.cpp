/*
 * Works out what the mission screen shows of a mission and how its scrollable parts move.
 * mission_description draws nothing: it turns a loaded preview and the scroll positions kept in
 * FrontEnd into pictures, texts, sliders and hotspots. It limits those positions afresh on each
 * call without writing them back. Each arrow hotspot names the same PageList as its slider, and
 * scroll_list uses that name to find the slider and step it, or else moves the page's main list.
 */
#include "game/app/mission_panel.hpp"

#include "formats/bytes.hpp"
#include "formats/mission.hpp"
#include "game/app/front_end.hpp"
#include "game/app/front_end_lists.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/game_session.hpp"
#include "game/app/menus/menu_panels.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/assets/game_data.hpp"
#include "game/scene/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {

namespace {

const TextStyle caption_style{"BH", 2, 1};
const TextStyle dim_caption_style{"BH", 1, 1};
// Used for counting the wrapped lines; the scroll range is right only if the text is drawn with
// the same font and width.
const RowStyle description_style{{"MH", 1, 1}, 18};

// Ending 2 marks an arrow that can go no further, ending 0 one that can: "UP" at the top gives
// "M_LBUT_UP2".
std::string arrow(std::string_view direction, bool at_end) {
    return fmt::format("M_LBUT_{}{}", direction, at_end ? '2' : '0');
}

// origin + trunc((v + 0.5) × 84 / range) inside the track, the ends apart.
float thumb(std::uint32_t v, std::uint32_t range, float origin, float last) {
    // Tested before the end, so a range of 1 leaves the thumb at the origin; a range of 0 never
    // reaches the division.
    if (v == 0 || range == 0) return origin;
    if (std::uint64_t{v} + 1 >= range) return last;
    // Position 10 of 40 from origin 56 gives 10.5 × 84 / 40 = 22.05, so the thumb sits at 78.
    const float quotient = (static_cast<float>(v) + 0.5f) * 84.0f / static_cast<float>(range);
    const auto offset = saturating_cast<std::int32_t>(quotient);
    return origin + static_cast<float>(offset);
}

} // namespace

// Opens the mission on every call, and one that does not open counts as not custom. custom_listed
// reads stored flags instead.
bool mission_custom_flag(const GameData& data, std::string_view mission) {
    const auto archive = open_mission(data, mission);
    return archive && custom_header(*archive).first != 0;
}

std::string mission_title(const GameData& data, std::string_view mission) {
    const auto archive = open_mission(data, mission);
    if (archive) {
        const auto paragraphs = description_paragraphs(*archive);
        if (paragraphs && !paragraphs->empty()) {
            // A view into the paragraphs, so the title is copied before they go out of scope.
            std::string_view title = paragraphs->front();
            while (!title.empty() && title.front() == '"')
                title.remove_prefix(1);
            while (!title.empty() && title.back() == '"')
                title.remove_suffix(1);
            // A first paragraph made up of quotation marks alone falls through to the mission's
            // name in capitals.
            if (!title.empty()) return std::string{title};
        }
    }
    return ascii_upper(mission);
}

bool custom_listed(const FrontEnd& front, std::size_t index) {
    if (index >= front.missions.size()) return false;
    const std::string_view name = front.missions[index];
    // Other missions are never listed as custom, whatever their flag says.
    if (!name.starts_with("single") && !name.starts_with("battle")) return false;
    // The flags have their own length check, as a shorter list than the missions' means no flag
    // for the rest.
    return index < front.mission_flags.size() && front.mission_flags[index];
}

// `loaded` may be null; the panel then keeps its full layout, with zero sizes, a dim map caption
// and no preview.
MissionPanel mission_description(const GameSession& game, const FrontEnd& front,
                                 const MissionPreview* loaded) {
    MissionPanel panel;
    // The preview's figures; all 0 without a picture.
    std::uint32_t across = 0;
    std::uint32_t down = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t source_x = 0;
    std::uint32_t source_y = 0;
    const bool pictured = loaded != nullptr && loaded->picture != nullptr;
    if (pictured) {
        // The number of preview positions. The 152-pixel window spans 19 steps of 8 pixels, so a
        // width of 64 allows positions 0 to 45, which is 64 − 18 = 46. Widths below 20 give 0,
        // meaning nothing to scroll.
        across = loaded->map_width >= 20 ? loaded->map_width - 18 : 0;
        down = loaded->map_height >= 20 ? loaded->map_height - 18 : 0;
        // A view set in the front end wins over the mission's own start; with neither, the preview
        // begins at the top left corner.
        const auto position =
            front.start_view ? *front.start_view : loaded->start.value_or(std::pair{0u, 0u});
        // The view may lie beyond this map's range, so it is held to the last position.
        x = std::min(position.first, across > 0 ? across - 1 : 0);
        y = std::min(position.second, down > 0 ? down - 1 : 0);
        const Image& picture = *loaded->picture;
        // Keeps the window inside the picture; 64 bits stop 8 × x from wrapping. A picture no
        // wider than 152 is shown from its left edge.
        source_x = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            picture.width > 152 ? picture.width - 152 : 0, std::uint64_t{8} * x));
        source_y = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            picture.height > 152 ? picture.height - 152 : 0, std::uint64_t{8} * y));
    }
    // The description lines and their range.
    if (loaded != nullptr) panel.lines = loaded->lines;
    // Stays 1, a single position, when there are lines but no fonts to wrap them with.
    std::uint64_t range = 1;
    if (panel.lines.empty()) {
        range = 0;
    } else if (front.menus) {
        const std::uint64_t count =
            wrap_keyed_text(*front.menus, description_style, 555, panel.lines).size();
        // Seven lines are visible, so 10 wrapped lines give 4 positions, 0 to 3. Raising the count
        // to 7 first keeps the unsigned subtraction from wrapping for short texts.
        range = std::max<std::uint64_t>(7, count) - 6;
    }
    // A scroll position beyond the end of this text stops at its last position.
    const std::uint64_t first =
        std::min<std::uint64_t>(front.text_scroll, range > 0 ? range - 1 : 0);
    // The thumbs; the ranges of a real map fit in 32 bits.
    const auto small = [](std::uint64_t v) {
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, UINT32_MAX));
    };
    // Without a picture the ranges are 0: the map thumbs rest at their origins and all four map
    // arrows show as being at the end.
    const float map_thumb_y = thumb(y, down, 56, 140);
    const float map_thumb_x = thumb(x, across, 36, 120);
    const float text_thumb_y = thumb(small(first), small(range), 80, 164);
    // The pictures.
    panel.images = {
        {"MP_MAP", 3, 3},
        {"MP_DESC", 196, 27},
        {arrow("UP", y == 0), 165, 28},
        {arrow("DN", std::uint64_t{y} + 1 >= down), 165, 160},
        {"MAP_TR_V0", 165, 52},
        {"MAP_TR_V1", 169, map_thumb_y},
        {arrow("LF", x == 0), 8, 185},
        {arrow("RT", std::uint64_t{x} + 1 >= across), 140, 185},
        {"MAP_TR_H0", 32, 185},
        {"MAP_TR_H1", map_thumb_x, 189},
        {game.panels.map_tick ? "M_CHECK1" : "M_CHECK0", 165, 185},
        {arrow("UP", first == 0), 766, 52},
        {arrow("DN", first + 1 >= range), 766, 184},
        {"DESC_TR0", 766, 76},
        {"DESC_TR1", 770, text_thumb_y},
    };
    // The captions.
    const std::uint32_t width = loaded != nullptr ? loaded->map_width : 0;
    const std::uint32_t height = loaded != nullptr ? loaded->map_height : 0;
    // The caption gives the map's full size, not the number of positions, and needs only `loaded`,
    // not a picture.
    panel.texts = {
        {fmt::format("Map ({}x{})", width, height), std::nullopt,
         loaded != nullptr ? caption_style : dim_caption_style, 16, 4},
        {"Mission description", std::nullopt, caption_style, 209, 28},
    };
    // The sliders and the arrows' hotspots.
    panel.sliders = {
        {169, 56, 15, 99, down, y, PageList::PreviewDown, true},
        {36, 189, 99, 15, across, x, PageList::PreviewAcross, false},
        {770, 80, 15, 99, range, first, PageList::Description, true},
    };
    // Hotspots have the same corners as the arrow pictures above, so the two must be moved
    // together.
    const auto scroll = [](float hx, float hy, PageList list, std::int32_t step) {
        return Hotspot{hx, hy, 23, 23, ScrollAction{list, step}};
    };
    panel.hotspots = {
        scroll(165, 28, PageList::PreviewDown, -1),  scroll(165, 160, PageList::PreviewDown, 1),
        scroll(8, 185, PageList::PreviewAcross, -1), scroll(140, 185, PageList::PreviewAcross, 1),
        scroll(766, 52, PageList::Description, -1),  scroll(766, 184, PageList::Description, 1),
        Hotspot{165, 185, 23, 23, CornerAction{}},
    };
    // The map preview, when the mission has a picture.
    if (pictured) {
        // The seats' markers, while they are on, are drawn into a copy.
        const auto& shown = loaded->overlay ? loaded->overlay : loaded->picture;
        panel.map_preview = MapPreview{shown, 10, 30, 152, 152, source_x, source_y};
    }
    // The limited value, so that the text shown agrees with the thumb and the arrows.
    panel.first_line = first;
    return panel;
}

void scroll_list(FrontEnd& front, GameSession& game, const WindowState& win, const ScreenState&,
                 const ScreenPage& page, PageList list, std::int32_t step) {
    // The main list's arrows scroll it; its selection stays.
    const auto slider = list == PageList::Main
                            ? page.sliders.end()
                            : std::ranges::find(page.sliders, list, &Slider::kind);
    // Only the sign of `step` counts here: a slider moves by one position from the value the page
    // holds, and at either end nothing is set.
    if (slider != page.sliders.end()) {
        const std::uint64_t v = slider->value;
        if (step < 0) {
            if (v == 0) return;
            set_slider(front, game, win, page, list, v - 1);
        } else {
            if (v + 1 >= slider->count) return;
            set_slider(front, game, win, page, list, v + 1);
        }
        return;
    }
    // Reached for the main list and for any list that has no slider on this page.
    const std::uint64_t lines = page.lines.size();
    // The last first row that still fills the view: 30 lines with 12 visible give 18.
    const std::uint64_t last = lines > page.visible_rows ? lines - page.visible_rows : 0;
    // Halving the limit leaves room to add `step` without signed overflow.
    const std::int64_t moved =
        static_cast<std::int64_t>(std::min<std::uint64_t>(page.first_row, INT64_MAX / 2)) + step;
    // A negative result becomes 0 before the conversion to unsigned, which would otherwise turn it
    // into a huge row. With a last row of 18, row 1 moved by −3 gives 0 and row 17 moved by 3
    // gives 18.
    front.menu_scroll = static_cast<std::size_t>(
        std::min<std::uint64_t>(moved < 0 ? 0 : static_cast<std::uint64_t>(moved), last));
}

} // namespace saltmarch
