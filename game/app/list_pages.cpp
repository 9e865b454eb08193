// The mission-list and saved-game screens: a list on the left, the selected
// mission's description panel, the seats or the tabs below.

#include "game/app/front_end.hpp"
#include "game/app/front_end_lists.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/game_session.hpp"
#include "game/app/list_builders.hpp"
#include "game/app/menu_pages.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/mission_panel.hpp"
#include "game/app/window_state.hpp"
#include "game/scene/numeric.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {

namespace {

const TextStyle caption{"BH", 2, 1};

// Indexed by 4 * nation + player. The bases lie 10 apart, which leaves room for the ten animation
// steps 0 to 9 that flag_number adds without running into the next flag's pictures.
constexpr std::array<std::uint32_t, 16> flag_bases{10, 50, 90,  130, 20, 60, 100, 140,
                                                   30, 70, 110, 150, 0,  40, 80,  120};

// Gives 0 while the menus' resources are not loaded, so a page can still be laid out without
// fonts.
float text_height(const FrontEnd& front, const TextStyle& style, std::string_view text) {
    return front.menus ? style_text_height(front.menus->fonts, style, text) : 0.0f;
}

// Replaces the page's images, texts, sliders and hotspots instead of adding to them, so it has to
// run before anything else is pushed onto those lists.
void take_panel(ScreenPage& page, MissionPanel panel) {
    page.images = std::move(panel.images);
    page.texts = std::move(panel.texts);
    page.sliders = std::move(panel.sliders);
    page.hotspots = std::move(panel.hotspots);
    page.map_preview = std::move(panel.map_preview);
    page.block_first_line = panel.first_line;
    page.text_block = TextBlock{204, 59, 555, 144, std::move(panel.lines)};
}

// Appends to what take_panel put in place and sets first_row, which the row loops of both pages
// start from; it must therefore run between the two.
void take_scroller(ScreenPage& page, ListScroller scroller) {
    page.images.insert(page.images.end(), scroller.images.begin(), scroller.images.end());
    page.hotspots.insert(page.hotspots.end(), scroller.hotspots.begin(), scroller.hotspots.end());
    if (scroller.slider) page.sliders.push_back(*scroller.slider);
    page.first_row = scroller.first_row;
}

// The flag picture's number: the side's base and the animation's step.
std::uint64_t flag_number(const SetupSeat& seat, std::uint64_t clock_ms) {
    // Both numbers come from the mission's descriptors: 4 a + b in 64 bits.
    const std::uint64_t index =
        std::min<std::uint64_t>(std::uint64_t{4} * seat.nation + seat.player, 15);
    // Nation 1, player 2 gives index 6 and base 100; at 1234 ms the step is 12 % 10 = 2, so the
    // number is 102. The step changes every 100 ms and repeats each second.
    return flag_bases[index] + clock_ms / 100 % 10;
}

// Lays out the first eleven seats, 27 apart, so seat 2 stands at y 303. The list does not scroll,
// which is why the row number i can serve directly as the seat's index in both hotspots: cell 0 is
// the kind, cell 1 the colour button.
void seat_rows(ScreenPage& page, const FrontEnd& front, const WindowState& win) {
    const bool fonts = front.menus != nullptr;
    const std::size_t shown = std::min<std::size_t>(front.seats.size(), 11);
    for (std::size_t i = 0; i < shown; ++i) {
        const SetupSeat& seat = front.seats[i];
        const float y = 249 + 27 * static_cast<float>(i);
        // The same cell and seat numbers as in the hotspot below, so the button looks pressed only
        // in the row that was hit.
        const bool colour_pressed =
            front.pressed_seat && front.pressed_seat->byte == 1 && front.pressed_seat->value == i;
        page.images.push_back({"LPLAY_FL", 206, y});
        page.images.push_back({fmt::format("M_FLAGS{:03}", flag_number(seat, win.now_ms)), 209, y});
        page.images.push_back({"LPLAY_TP", 230, y});
        page.images.push_back({colour_pressed ? "M_CBUT1" : "M_CBUT0", 342, y});
        page.images.push_back({"LPLAY_NP", 375, y});
        const TextStyle style{"MH", seat_kind_colour(seat.kind), 1};
        const std::string kind{seat_kind_text(seat.kind)};
        page.texts.push_back(
            {kind, 106.0f, style, 234, y + centred_in_row(fonts, text_height(front, style, kind))});
        // An unnamed seat keeps its empty plate, drawn above, and gets no text.
        if (!seat.name.empty())
            page.texts.push_back({seat.name, 382.0f, style, 379,
                                  y + centred_in_row(fonts, text_height(front, style, seat.name))});
        page.hotspots.push_back({230, y, 110, 21, SeatCellAction{0, i}});
        page.hotspots.push_back({342, y, 29, 21, SeatCellAction{1, i}});
    }
}

// Draws the open seat-kind list into the page's popup lists, apart from the ordinary images and
// texts. Nothing is added while no list is open.
void chooser(ScreenPage& page, const FrontEnd& front) {
    if (!front.dropdown) return;
    const Dropdown& open = *front.dropdown;
    const bool fonts = front.menus != nullptr;
    // There are two backgrounds: one for exactly three choices and one used for any other number.
    page.popup_images.push_back(
        {open.choices.size() == 3 ? "T_PLAYER3" : "T_PLAYER5", open.left, open.top});
    const TextStyle style{"MH", 0, 1};
    for (std::size_t j = 0; j < open.choices.size(); ++j) {
        // The choices are 21 apart below a margin of 12: choice 2 starts 54 under the list's top.
        const float top = open.top + 12 + 21 * static_cast<float>(j);
        if (open.highlighted == j) page.popup_images.push_back({"LPLAY_TP", open.left + 16, top});
        const std::string kind{seat_kind_text(open.choices[j])};
        page.popup_texts.push_back({kind, 106.0f, style, open.left + 20,
                                    top + centred_in_row(fonts, text_height(front, style, kind))});
    }
}

// The selection is a row number kept apart from the list, so it may be missing or lie past the end
// of a list that has become shorter; callers check here before they index with it.
bool selects(const ScreenState& state, std::size_t entries) {
    return state.selection && *state.selection < entries;
}

} // namespace

// Builds the whole page anew from the given state: description panel first, then the list with its
// scroller, the seats, the open chooser and the buttons. The entries are mission indexes, while
// state.selection is a row among them.
void mission_list_page(ScreenPage& page, const FrontEnd& front, const GameSession& game,
                       const WindowState& win, const ScreenState& state,
                       std::span<const std::size_t> entries) {
    page.lines = build_menu_lines(front, entries);
    // The preview is held separately from the selection and may belong to another mission. It is
    // used only if both name the same one; otherwise the panel is built from a null record.
    const MissionPreview* record = nullptr;
    if (selects(state, entries.size()) && front.preview &&
        front.preview->mission == entries[*state.selection])
        record = &*front.preview;
    take_panel(page, mission_description(game, front, record));
    page.images.push_back({"MP_LFILE1", 3, 216});
    page.images.push_back({"SP_LPLAY1", 196, 216});
    page.texts.push_back({"Select custom mission", std::nullopt, caption, 398, 2});
    page.texts.push_back({"Missions", std::nullopt, caption, 13, 217});
    page.texts.push_back({"Players", std::nullopt, caption, 209, 217});
    take_scroller(page, list_scroller(front, {entries.size(), state.selection, 11, 165, 525,
                                              "LFILE_TR", 259}));
    // Stops at the end of the list: with 30 entries and first row 25 it gives 30, so five rows are
    // drawn and not eleven.
    const std::size_t last = std::min<std::uint64_t>(entries.size(), page.first_row + 11);
    for (std::size_t index = page.first_row, r = 0; index < last; ++index, ++r) {
        const float top = 249 + 27 * static_cast<float>(r);
        const bool selected = state.selection == index;
        // The highlight starts 4 above the row's line and the selected text moves up by 1: for the
        // top row that is 245 and 248 instead of 249.
        if (selected) page.images.push_back({"MP_LFILE0", 11, top - 4});
        page.texts.push_back({page.lines[index], std::nullopt,
                              TextStyle{"MH", static_cast<std::uint8_t>(selected ? 2 : 1), 1}, 13,
                              selected ? top - 1 : top});
    }
    // The seats are those of the mission the session has loaded, so they are shown only when that
    // is also the previewed one; otherwise another mission's seats would stand under this
    // description.
    if (record != nullptr && game.mission_index == record->mission) seat_rows(page, front, win);
    page.images.push_back({"M_LBUT_UP2", 766, 241});
    page.images.push_back({"M_LBUT_DN2", 766, 525});
    page.images.push_back({"SLPLAY_TR0", 766, 265});
    page.images.push_back({"SLPLAY_TR1", 770, 269});
    chooser(page, front);
    page.buttons = {{"Start", 224, 558, 2}, {"Cancel", 460, 558, 3}};
    page.row_height = 27.0f;
    page.visible_rows = 11;
    // Eleven rows of 27 make the height 297, and the top of 245 matches the first row's highlight.
    // These have to change together with the row height and count.
    page.list_rect = PageRect{8, 245, 155, 297};
    page.row_style = RowStyle{{"MH", 1, 1}, 18};
    page.selection = state.selection;
    page.frame = 1;
}

// Follows the same order as mission_list_page, with ten rows, no seats and three tabs below the
// list. The rows must be those of the tab in state.flag, since the selection counts within them.
void saved_games_page(ScreenPage& page, const FrontEnd& front, const GameSession& game,
                      const ScreenState& state, std::span<const LoadRow> entries) {
    for (const LoadRow& row : entries)
        page.lines.push_back(row.label);
    // A row whose mission cannot be found has an empty entry_mission, which equals no preview's
    // mission, so its panel stays without a record.
    const MissionPreview* record = nullptr;
    if (selects(state, entries.size()) && front.preview &&
        entry_mission(front, entries[*state.selection]) == front.preview->mission)
        record = &*front.preview;
    take_panel(page, mission_description(game, front, record));
    page.images.push_back({"LOAD_RM1", 3, 216});
    page.texts.push_back({"Select mission to load", std::nullopt, caption, 396, 2});
    page.texts.push_back({"Missions", std::nullopt, caption, 13, 217});
    take_scroller(page, list_scroller(front, {entries.size(), state.selection, 10, 767, 500,
                                              "LOAD_TR", 234}));
    const std::size_t last = std::min<std::uint64_t>(entries.size(), page.first_row + 10);
    for (std::size_t index = page.first_row, r = 0; index < last; ++index, ++r) {
        const float top = 248 + 27 * static_cast<float>(r);
        const bool selected = state.selection == index;
        if (selected) page.images.push_back({"LOAD_RM0", 12, top});
        const TextStyle style{"MH", static_cast<std::uint8_t>(selected ? 2 : 1), 1};
        const std::int32_t h =
            saturating_cast<std::int32_t>(text_height(front, style, entries[index].label));
        // The gap is taken in 64 bits, so a saturated height cannot overflow it. Halving rounds
        // down also below zero: a height of 27 in an unselected row gives gap -1 and offset -1,
        // where plain division would give 0.
        const std::int64_t gap = (selected ? 24 : 26) - std::int64_t{h};
        page.texts.push_back({entries[index].label, std::nullopt, style, 16,
                              top + static_cast<float>(gap >= 0 ? gap / 2 : (gap - 1) / 2)});
    }
    static constexpr std::array<std::string_view, 3> tab_texts{"Scenario", "Custom",
                                                               "Start from..."};
    static constexpr std::array<float, 3> tab_x{322, 452, 582};
    // The tab's number t is both what TabAction carries and what state.flag is compared with. The
    // last tab is wider and has its own pictures: chosen, it uses "M_LOADZ_BIG1", while an
    // unchosen first tab uses "M_LOADZ0".
    for (std::uint8_t t = 0; t < 3; ++t) {
        const bool chosen = state.flag == t;
        const bool wide = t == 2;
        page.images.push_back(
            {fmt::format("M_LOADZ{}{}", wide ? "_BIG" : "", chosen ? '1' : '0'), tab_x[t], 528});
        const TextStyle style{"BH", static_cast<std::uint8_t>(chosen ? 2 : 1), 1};
        const std::int64_t w = front.menus ? saturating_cast<std::int32_t>(style_text_width(
                                                 front.menus->fonts, style, tab_texts[t]))
                                           : 0;
        // Centres the label by the same downward rounding as the rows. A label 100 wide on the
        // unchosen first tab has gap 30 and starts at 322 + 1 + 15 = 338; when chosen it sits 1
        // further left and 1 higher.
        const std::int64_t gap = (wide ? 214 : 130) - w;
        const float x = tab_x[t] + (chosen ? 0.0f : 1.0f) +
                        static_cast<float>(gap >= 0 ? gap / 2 : (gap - 1) / 2);
        page.texts.push_back(
            {std::string{tab_texts[t]}, std::nullopt, style, x, chosen ? 530.0f : 531.0f});
        page.hotspots.push_back({tab_x[t], 528, wide ? 214.0f : 130.0f, 28, TabAction{t}});
    }
    page.buttons = {{"Load", 224, 557, 2}, {"Cancel", 460, 557, 3}};
    page.row_height = 27.0f;
    page.visible_rows = 10;
    // Ten rows of 27 give the height 270, starting at the first row's top.
    page.list_rect = PageRect{12, 248, 750, 270};
    page.row_style = RowStyle{{"MH", 1, 1}, 18};
    page.selection = state.selection;
    page.frame = 1;
}

} // namespace saltmarch
