/*
 * Turns the front end's missions, start reports and saved games into rows for its list screens,
 * and works out where a list stands: its scroll bar, first row and selected row. Rows refer to
 * entries by index into the FrontEnd's vectors, so they hold only while those vectors stay
 * unchanged. A load row leads through entry_mission to a mission index. set_slider goes the other
 * way, from a slider position on a built page to the selection and the scroll offset, which
 * list_scroller clamps.
 */
#include "game/app/front_end_lists.hpp"

#include "game/app/app.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/mission_panel.hpp"
#include "game/app/rules/menu_rules.hpp"

#include <algorithm>

namespace saltmarch {

std::vector<std::size_t> mission_list(const FrontEnd& front, std::uint8_t kind) {
    std::vector<std::size_t> out;
    if (kind == 1) {
        for (std::size_t i = 0; i < front.missions.size(); ++i)
            if (custom_listed(front, i)) out.push_back(i);
        // Sorts the indices by the names they stand for; equal names keep their order in
        // front.missions.
        std::ranges::stable_sort(
            out, {}, [&](std::size_t i) -> const std::string& { return front.missions[i]; });
        return out;
    }
    for (std::size_t i = 0; i < front.missions.size(); ++i) {
        const std::optional<MissionCategory> category = mission_category(front.missions[i]);
        if (category && static_cast<std::uint8_t>(*category) == kind) out.push_back(i);
    }
    return out;
}

std::vector<LoadRow> load_rows(const FrontEnd& front, std::uint8_t kind) {
    std::vector<LoadRow> rows;
    if (kind == 2) {
        rows.reserve(front.start_reports.size());
        for (std::size_t i = 0; i < front.start_reports.size(); ++i)
            rows.push_back({true, i, front.start_reports[i].label});
        return rows;
    }
    for (std::size_t i = 0; i < front.saved_games.size(); ++i) {
        const std::string& mission = front.saved_games[i].mission;
        const bool campaign = campaign_digits(mission).has_value();
        // A file that does not read names no mission: it is listed, marked,
        // on both tabs of saved games, for the player to learn why.
        if (mission.empty() || campaign == (kind == 0))
            rows.push_back({false, i, front.saved_games[i].label});
    }
    return rows;
}

std::optional<std::size_t> entry_mission(const FrontEnd& front, const LoadRow& row) {
    std::string name;
    if (row.report) {
        if (row.index >= front.start_reports.size()) return std::nullopt;
        const std::uint32_t number = front.start_reports[row.index].mission;
        // Checked before the cast to 16 bits, where 65537 would turn into 1.
        if (number > 99) return std::nullopt;
        name = start_report_mission(static_cast<std::uint16_t>(number));
    } else {
        if (row.index >= front.saved_games.size()) return std::nullopt;
        name = front.saved_games[row.index].mission;
    }
    // A name that is not among the missions gives nullopt; of equal names the first is taken.
    const auto found = std::ranges::find(front.missions, name);
    if (found == front.missions.end()) return std::nullopt;
    return static_cast<std::size_t>(found - front.missions.begin());
}

ListScroller list_scroller(const FrontEnd& front, const ScrollerPlace& place) {
    const std::uint64_t count = place.entries;
    // The selection may lie past the end, as select_row allows, and then counts as the last entry;
    // no selection counts as the first.
    const std::uint64_t o =
        place.selected && count > 0 ? std::min<std::uint64_t>(*place.selected, count - 1) : 0;
    const std::string track{place.track};
    const float length = place.track_height > 23 ? place.track_height - 23 : 0;
    const auto whole = static_cast<std::uint64_t>(length);
    std::uint64_t t = 0;
    // The last entry puts the thumb at the very end, which the formula below would miss: with 10
    // entries and a track height of 223, entry 9 gets 200 instead of 190. Entry 3 gets 3.5 * 200 /
    // 10 = 70, drawn at 269 + 70 = 339. A single entry stays at 0.
    if (count > 0 && o + 1 >= count && o > 0) {
        t = whole;
    } else if (o > 0) {
        t = static_cast<std::uint64_t>((static_cast<double>(o) + 0.5) * static_cast<double>(whole) /
                                       static_cast<double>(count));
    }
    ListScroller scroller;
    scroller.images = {
        {o == 0 ? "M_LBUT_UP2" : "M_LBUT_UP0", place.x, 241},
        {o + 1 < count ? "M_LBUT_DN0" : "M_LBUT_DN2", place.x, place.arrow_y},
        {track + "0", place.x, 265},
        {track + "1", place.x + 4, 269 + static_cast<float>(t)},
    };
    scroller.hotspots = {
        {place.x, 241, 23, 23, ScrollAction{PageList::Main, -1}},
        {place.x, place.arrow_y, 23, 23, ScrollAction{PageList::Main, 1}},
    };
    // The thumb's track: 7 pixels lead in and 8 follow, as a slider's.
    if (count > 0)
        scroller.slider = Slider{place.x + 4, 269, 15, length + 15, count, o, PageList::Main, true};
    // With 30 entries and 12 rows the first row goes no further than 18, whatever menu_scroll
    // holds.
    const std::uint64_t last = count > place.rows ? count - place.rows : 0;
    scroller.first_row = std::min<std::uint64_t>(front.menu_scroll, last);
    return scroller;
}

namespace {

std::uint32_t slider_value(const ScreenPage& page, PageList kind) {
    const auto slider = std::ranges::find(page.sliders, kind, &Slider::kind);
    if (slider == page.sliders.end()) return 0;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(slider->value, UINT32_MAX));
}

} // namespace

void set_slider(FrontEnd& front, GameSession& game, const WindowState& win, const ScreenPage& page,
                PageList list, std::uint64_t value) {
    const auto small = static_cast<std::uint32_t>(std::min<std::uint64_t>(value, UINT32_MAX));
    switch (list) {
    case PageList::Description:
        front.text_scroll = static_cast<std::size_t>(value);
        return;
    case PageList::PreviewAcross:
        // start_view holds both coordinates, so the one not being moved is read back from its own
        // slider on the page.
        front.start_view = std::pair{small, slider_value(page, PageList::PreviewDown)};
        return;
    case PageList::PreviewDown:
        front.start_view = std::pair{slider_value(page, PageList::PreviewAcross), small};
        return;
    case PageList::Main:
        break;
    }
    if (value >= page.lines.size()) return;
    // A row already selected is not selected again, which would ask for its preview anew.
    if (page.selection != value) select_row(front, game, win, front.screen, value);
    if (value < page.first_row) {
        front.menu_scroll = static_cast<std::size_t>(value);
    } else if (page.visible_rows > 0 && value >= page.first_row + page.visible_rows) {
        // Scrolls just far enough to make the row the last visible one: with 10 visible rows from
        // row 5, choosing row 15 makes row 6 the first.
        front.menu_scroll = static_cast<std::size_t>(value - page.visible_rows + 1);
    }
}

} // namespace saltmarch
