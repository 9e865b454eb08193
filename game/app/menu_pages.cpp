/*
 * Turns the front end, game and window records into a page of positioned texts, buttons, images
 * and rectangles, without drawing anything. build_page makes the page, build_screen hands it to
 * one builder chosen by the state's screen, and finish_page then works on what that builder added.
 * The builders take the records as const, so a page is a snapshot, and its blinking caret depends
 * on the window's clock. Texts are measured through helpers that give 0 when the menu fonts are
 * missing, so layout still runs without them. The outcome and best-players screens share the
 * choice of table and the rule for leaving out empty rows.
 */
#include "game/app/menu_pages.hpp"

#include "formats/bytes.hpp"
#include "game/app/app.hpp"
#include "game/app/front_end_lists.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/list_builders.hpp"
#include "game/app/menus/menu_resources.hpp"
#include "game/app/mission_panel.hpp"
#include "game/app/rules/menu_rules.hpp"
#include "game/app/startup/score_summary.hpp"
#include "game/assets/game_data.hpp"
#include "game/net/lobby.hpp"
#include "game/platform/socket.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"
#include "game/ui/menu_lists.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace saltmarch {

namespace {

// A text is measured with the same style that is stored with it on the page; using two different
// styles would put centred text off its place.
const TextStyle caption{"BH", 2, 1};

// Heights and widths in a style, 0 without the menu fonts, as whole numbers.
std::int32_t height_of(const FrontEnd& front, const TextStyle& style, std::string_view text) {
    // The test also guards the dereference of menus below. The cast saturates, so an oversized
    // height is clamped instead of wrapping.
    if (!front.menus) return 0;
    return saturating_cast<std::int32_t>(style_text_height(front.menus->fonts, style, text));
}
std::int32_t width_of(const FrontEnd& front, const TextStyle& style, std::string_view text) {
    if (!front.menus) return 0;
    return saturating_cast<std::int32_t>(style_text_width(front.menus->fonts, style, text));
}
// The height of the font itself, not of one text: callers use it for the distance between rows and
// to centre a measured text in its row.
std::int32_t font_height(const FrontEnd& front, const TextStyle& style) {
    if (!front.menus) return 0;
    return saturating_cast<std::int32_t>(style_font_height(front.menus->fonts, style));
}

// Toward zero, as the screens halve.
float half(std::int64_t v) {
    // The division is done on integers before the conversion, so the result is a whole number: 7
    // gives 3 and -7 gives -3.
    return static_cast<float>(v / 2);
}

// An entry of a background's palette, when it is loaded.
std::optional<std::uint32_t> caret_colour(const FrontEnd& front, std::size_t background) {
    // Both the menus and this background's palette may be absent, and either one leaves the caret
    // without a colour. `background` must be a valid index, as it is not checked here.
    if (!front.menus || !front.menus->background_palettes[background]) return std::nullopt;
    return (*front.menus->background_palettes[background])[251];
}

// Returns a reference, so the fallback must be a static string that outlives the call. A pick past
// the end, as with an empty list, gives that empty name. Otherwise the reference holds only as
// long as the mission list is unchanged.
const std::string& selected_mission(const FrontEnd& front) {
    static const std::string none;
    return front.mission_pick < front.missions.size() ? front.missions[front.mission_pick] : none;
}

// The position in this table is also the index into score_leaders and the score figures, so all
// three must keep the same order and length.
constexpr std::array<std::string_view, 12> score_names{"Enemy ships destroyed",
                                                       "Enemy ships boarded",
                                                       "Enemy terrain objects destroyed",
                                                       "Monsters killed",
                                                       "Monsters terrain objects destroyed",
                                                       "Ships lost",
                                                       "Terrain objects lost",
                                                       "Fish caught",
                                                       "Money earned",
                                                       "Money left",
                                                       "Treasures found",
                                                       "Total score"};
// How many " ." pairs follow each name. The first seven rows have more because their labels are
// clipped at 420, the others at 300.
constexpr std::array<std::size_t, 12> score_leaders{34, 35, 29, 37, 28, 40, 35, 18, 17, 18, 16, 18};

// Builds a label longer than its column needs and leaves the cut to the clip width: row 0 gets 34
// pairs, which is 68 more characters.
std::string score_label(std::size_t row) {
    std::string label{score_names[row]};
    for (std::size_t i = 0; i < score_leaders[row]; ++i)
        label += " .";
    return label;
}

// A row needs both a name and a score to be shown. Callers skip such a row but still count it, so
// the rows after it keep their places.
bool empty_row(const Row& row) {
    return row.name.empty() || row.score == 0;
}

// The text of table kind k: its title when present, else the executable's
// string 1038 + k.
std::string table_title(const FrontEnd& front, const GameData* data, std::uint32_t k) {
    // The range test comes first because it guards both the shift and the subscript. The shift
    // binds tighter than the mask: with mask 4 and k 2, 4 >> 2 & 1 is 1, so title 2 is used if it
    // has text.
    if (k <= 3 && (front.table_titles.mask >> k & 1) != 0 && !front.table_titles.titles[k].empty())
        return front.table_titles.titles[k];
    // Kind 2, for example, looks up string 1040. Without the data set or that string the title is
    // empty.
    if (data) {
        const auto found = data->strings.find(1038 + k);
        if (found != data->strings.end()) return found->second;
    }
    return {};
}

// The caret blinks: shown for half a second, hidden for half a second.
constexpr std::uint64_t caret_phase_ms = 500;

void typed_caret(ScreenPage& page, const FrontEnd& front, const WindowState& win,
                 std::size_t background, float x, float y, float height) {
    // The smaller of the two times is subtracted, so a caret start later than now gives 0 rather
    // than a huge unsigned number, and the caret shows.
    const std::uint64_t since = win.now_ms - std::min(win.caret_from_ms, win.now_ms);
    // Even phases show the caret and odd ones hide it: 1200 ms is phase 2 and shown, 700 ms is
    // phase 1 and hidden.
    if (since / caret_phase_ms % 2 != 0) return;
    if (const auto colour = caret_colour(front, background))
        page.rects.push_back({x, y, 2, height, *colour});
}

} // namespace

// The lowest set bit of the low eight wins: mask 0x0C gives 2 and 0x80 gives 7. Higher bits are
// ignored, so 0x100 gives 0 on the best-players screen and nothing on the outcome screen. With
// best_screen set there is a result for every mask.
std::optional<std::uint32_t> table_kind(std::uint32_t mask, bool best_screen) {
    if (best_screen && mask == 0) mask = 1;
    for (std::uint32_t bit = 0; bit <= 6; ++bit)
        if ((mask >> bit & 1) != 0) return bit;
    if ((mask & 0x80) != 0) return 7;
    if (best_screen) return 0;
    return std::nullopt;
}

void main_menu_page(ScreenPage& page) {
    page.buttons = layout_main_menu(main_menu_texts);
    // Any nonzero title makes the drawing add the version and notice lines.
    page.title = 1;
    page.frame = 0;
}

void briefing_page(ScreenPage& page, const FrontEnd& front, const GameSession& game) {
    TextBlock block{20, 80, 630, 440, {}};
    if (game.scene) {
        block.lines = game.scene->mission.description_lines;
        // A mission without a description shows its name in capitals instead. Without a scene the
        // block stays on the page with no lines.
        if (block.lines.empty()) block.lines.push_back(ascii_upper(game.scene->mission.mission));
    }
    page.text_block = std::move(block);
    const auto number = menu_campaign_number(selected_mission(front));
    // Only a nonzero campaign number removes the Cancel button. A mission with no number, or with
    // number 0, can be cancelled, and Start moves left to make room.
    if (number && *number != 0) {
        page.buttons = {{"Start", 335, 543, 2}};
    } else {
        page.buttons = {{"Start", 244, 543, 2}, {"Cancel", 440, 543, 3}};
    }
    page.labels = {{"Difficulty level:", 660, 405}};
    page.options = layout_difficulty(difficulty_texts,
                                     static_cast<std::uint8_t>(difficulty_value(game.difficulty)));
    page.frame = 5;
}

void outcome_page(ScreenPage& page, const FrontEnd& front, const GameSession& game,
                  const WindowState& win, const ScreenState& state) {
    page.buttons = {{"OK", 345, 540, 2}};
    page.frame = state.flag == 1 ? 4 : 3;
    // With flag 1 the page is only the button and the frame. Here campaign number 0 counts as a
    // campaign mission, unlike in the briefing, because only the presence of a number is tested.
    if (state.flag == 1 || !menu_campaign_number(selected_mission(front))) return;
    page.images.push_back({"RAM_BEST", 400, 310});
    page.texts.push_back({"Best Conquerors", std::nullopt, caption, 409, 311});

    const TextStyle label_style{"BH", 2, 2};
    const std::int32_t label_font = font_height(front, label_style);
    const std::int32_t value_font = font_height(front, caption);
    // The row distance is the label font's height plus 7, so a height of 14 gives 21. Without
    // menus it is 0 and only the fixed offsets below separate the rows.
    const std::int64_t line = front.menus ? std::int64_t{label_font} + 7 : 0;
    ScoreFigures figures{};
    // The figures start at zero and keep that value when there is no scene.
    if (game.scene) figures = score_summary(game.scene->sides.stats, game.scene->sides.amber);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        std::int64_t y = line * static_cast<std::int64_t>(i) + 85;
        // The extra gaps add up and split the list into groups: rows 5 and 6 move by 15, rows 7 to
        // 10 by 30 and row 11 by 60. With a distance of 21, row 7 lies at 147 + 85 + 30 = 262.
        y += (i >= 5 ? 15 : 0) + (i >= 7 ? 15 : 0) + (i >= 11 ? 30 : 0);
        const std::string label = score_label(i);
        // The clip width also places the value column, which starts 20 past it: at 440 for the
        // first seven rows and at 320 for the rest.
        const float clip = i < 7 ? 420.0f : 300.0f;
        // floor of a halving: the label's height never passes the font's.
        const std::int64_t label_gap =
            std::int64_t{label_font} - height_of(front, label_style, label);
        page.texts.push_back(
            {label, clip, label_style, 15,
             static_cast<float>(y + (label_gap >= 0 ? label_gap / 2 : (label_gap - 1) / 2))});
        const std::string value = fmt::format("{}", figures[i]);
        // Same rounding down as for the label, so a value taller than its font by 3 moves up by 2,
        // not 1.
        const std::int64_t value_gap = std::int64_t{value_font} - height_of(front, caption, value);
        page.texts.push_back(
            {value, 80.0f, caption, clip + 20,
             static_cast<float>(y + (value_gap >= 0 ? value_gap / 2 : (value_gap - 1) / 2))});
    }

    // A pending entry names its own table, which takes precedence over the campaign mask, so the
    // row being entered is on the table that is shown.
    const std::optional<std::uint32_t> kind =
        front.best_entry ? std::optional<std::uint32_t>{front.best_entry->table}
                         : table_kind(game.campaign_mask, false);
    if (!front.menus || !kind) return;
    const bool entering = front.best_entry.has_value();
    const std::uint64_t entry_row = entering ? front.best_entry->row : 0;
    // The entry's row is passed both as the edited and as the highlighted one: its stored name is
    // left out, its score is lit, and the name is added below from the entry itself.
    std::vector<PageText> rows = layout_best_table(front, *kind, entering, entry_row,
                                                   TextStyle{"MH", 1, 1}, entering, entry_row);
    // The texts are moved, not copied; `rows` must not be read after this.
    page.texts.insert(page.texts.end(), std::make_move_iterator(rows.begin()),
                      std::make_move_iterator(rows.end()));
    if (front.best_entry) {
        const TextStyle entry_style{"MH", 2, 1};
        const std::int64_t eh = font_height(front, entry_style);
        // The row is capped before the multiplication, so a large stored number cannot overflow
        // it.
        const auto row =
            static_cast<std::int64_t>(std::min<std::uint64_t>(front.best_entry->row, 64));
        // Same origin and gap as in layout_best_table, so the typed name meets its row as long as
        // both styles have equal font heights. A height of 18 puts row 2 at 24 * 2 + 344 = 392.
        const auto y = static_cast<float>((eh + 6) * row + 344);
        page.texts.push_back(
            {shown_typed_text(front.best_entry->name, front.best_entry->field.first), 286.0f,
             entry_style, 410, y});
        // The name stays visible when editing ends and only the caret goes. Palette 3 belongs to
        // the frame set above, since flag 1 has already returned.
        if (front.best_entry->editing)
            typed_caret(page, front, win, 3, front.best_entry->field.cursor_x + 410, y,
                        static_cast<float>(eh));
    }
}

std::vector<PageText> layout_best_table(const FrontEnd& front, std::uint32_t table, bool editing,
                                        std::uint64_t edit_row, const TextStyle& style,
                                        bool highlight, std::uint64_t highlight_row) {
    std::vector<PageText> items;
    // Rows are placed by measured text, so without fonts there is no list at all.
    if (!front.menus) return items;
    const std::int64_t d = font_height(front, style);
    // Kinds 4 to 7 have no table of their own and share the last one.
    const auto& rows = front.best_tables.types[std::min<std::uint32_t>(table, 3)];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (empty_row(rows[i])) continue;
        // The place comes from the row's index, not from the number of rows shown, so a skipped
        // row leaves a gap.
        const std::int64_t y = static_cast<std::int64_t>(i) * (6 + d) + 344;
        if (!editing || i != edit_row)
            items.push_back(
                {rows[i].name, 286.0f, style, 410,
                 static_cast<float>(y) + half(d - height_of(front, style, rows[i].name))});
        const std::string score = fmt::format("{}", rows[i].score);
        // The colour is set before measuring, so the width is looked up in the style that will be
        // drawn. The score is centred in a column 75 wide: a width of 30 starts it at 696 + 22 =
        // 718, and one wider than 75 moves left.
        TextStyle score_style = style;
        score_style.colour = highlight && i == highlight_row ? 2 : 1;
        items.push_back({score, std::nullopt, score_style,
                         696 + half(75 - width_of(front, score_style, score)),
                         static_cast<float>(y) + half(d - height_of(front, score_style, score))});
    }
    return items;
}

void best_players_page(ScreenPage& page, const FrontEnd& front, const GameSession& game,
                       const GameData* data) {
    // With best_screen set there is a kind for every mask; the fallback only unwraps the optional.
    const std::uint32_t k = table_kind(game.campaign_mask, true).value_or(0);
    // The title and all rows take one style value if the table's bit is set in the titles mask,
    // another if not. The range test keeps the shift within the low eight bits.
    const std::uint8_t c = k < 8 && (front.table_titles.mask >> k & 1) != 0 ? 2 : 0;
    const TextStyle style{"BH", c, 1};
    page.texts.push_back({table_title(front, data, k), std::nullopt, style, 24, 306});
    page.images.push_back({"RAM_BEST", 15, 305});
    if (front.menus) {
        const TextStyle row_style{"MH", c, 1};
        const std::int64_t h = font_height(front, row_style);
        const auto& rows = front.best_tables.types[std::min<std::uint32_t>(k, 3)];
        for (std::size_t j = 0; j < rows.size(); ++j) {
            if (empty_row(rows[j])) continue;
            // The list starts at 339 here, 5 higher than on the outcome screen, and again a
            // skipped row leaves its gap.
            const std::int64_t y = static_cast<std::int64_t>(j) * (h + 6) + 339;
            page.texts.push_back(
                {rows[j].name, 286.0f, row_style, 25,
                 static_cast<float>(y) + half(h - height_of(front, row_style, rows[j].name))});
            const std::string score = fmt::format("{}", rows[j].score);
            page.texts.push_back(
                {score, std::nullopt, row_style, 311 + half(75 - width_of(front, row_style, score)),
                 static_cast<float>(y) + half(h - height_of(front, row_style, score))});
        }
    }
    page.buttons = {{"OK", 345, 540, 2}};
    page.frame = 2;
}

void connection_page(ScreenPage& page, const FrontEnd& front, const WindowState& win) {
    page.images = {{"PROV_NAME", 30, 225},   {"PROV_RAM1", 30, 290},   {"PROV_RAM0", 38, 320},
                   {"M_SBUT_UP2", 472, 317}, {"M_SBUT_DN2", 472, 448}, {"PROV_TR0", 472, 349},
                   {"PROV_TR1", 476, 353}};
    const TextStyle typed{"MH", 2, 1};
    page.texts = {
        {"Player's name", std::nullopt, caption, 43, 228},
        {"Select communication channel", std::nullopt, caption, 43, 293},
        {shown_typed_text(front.name_field, front.name_field_state.first), 420.0f, typed, 43, 256},
        {"Internet TCP/IP Connection", std::nullopt, typed, 43, 321}};
    // The cursor's offset is relative to the text, so it is added to the same 43 and 256 at which
    // the name is placed above.
    if (front.name_editing)
        typed_caret(page, front, win, 1, front.name_field_state.cursor_x + 43, 256, 18);
    page.buttons = {{"New", 60, 510, 2}, {"Join", 215, 510, 3}, {"Cancel", 365, 510, 2}};
}

void multiplayer_setup_page(ScreenPage& page, const FrontEnd& front, const GameSession& game,
                            const std::optional<std::string>& local_address) {
    page.heading = "Multiplayer";
    page.lines = build_menu_rows(front, front.multiplayer_missions);
    // These lines are built anew with each page, so typed digits show at once. The underscore is
    // plain text and does not blink; a missing own address reads "unknown".
    page.info_lines = {fmt::format("Players: {}   (host a game of the map chosen)", game.players),
                       fmt::format("Join address: {}_   (type it)", front.address_input),
                       fmt::format("Your address: {}", local_address.value_or("unknown"))};
    page.buttons =
        layout_button_column(multiplayer_button_texts, std::size(multiplayer_button_texts));
}

void multiplayer_waiting_page(ScreenPage& page, const LobbyStatus& lobby,
                              const std::optional<std::string>& local_address) {
    page.heading = "Multiplayer";
    if (const auto* hosting = std::get_if<HostingStatus>(&lobby)) {
        // The counts are a peer's to change: saturate rather than wrap.
        const std::uint64_t taken =
            hosting->connected == UINT64_MAX ? UINT64_MAX : hosting->connected + 1;
        // The host takes a seat too: with 4 seats and 1 connected, 2 are taken and 2 awaited. More
        // players than seats gives 0 instead of wrapping.
        const std::uint64_t awaited = hosting->seats > taken ? hosting->seats - taken : 0;
        page.status_lines = {
            fmt::format("Hosting {}", ascii_upper(hosting->mission)),
            fmt::format("Waiting for {} more player(s). Others join with the address {}:{}.",
                        awaited, local_address.value_or("?"), hosting->port)};
    } else if (const auto* joining = std::get_if<JoiningStatus>(&lobby)) {
        page.status_lines.push_back(fmt::format("Joined {}", joining->address));
        if (!joining->seat) {
            page.status_lines.emplace_back("Waiting for the host to answer.");
        } else {
            // Seats count from 0 and players from 1, so seat 0 reads as player 1. The largest
            // value is left as it is, as adding 1 would wrap it to 0.
            const std::uint64_t seat = *joining->seat;
            page.status_lines.push_back(
                fmt::format("You are player {}. Waiting for the others and the host.",
                            seat == UINT64_MAX ? seat : seat + 1));
        }
    }
    page.buttons = layout_button_column(cancel_button_texts, 1);
}

namespace {

// Hosting is tested first, so it wins if both lobbies exist. With neither, the waiting page has
// just its heading and Cancel.
LobbyStatus lobby_status(const GameSession& game) {
    if (game.host_lobby)
        return HostingStatus{game.host_lobby->setup.mission, game.host_lobby->setup.seats.size(),
                             game.host_lobby->players.size(), game.host_lobby->port};
    if (game.join_lobby) {
        JoiningStatus joining{game.join_lobby->address, std::nullopt};
        // The seat is known only once the host's welcome has come; until then the page tells the
        // player to wait.
        if (game.join_lobby->welcome) joining.seat = game.join_lobby->welcome->first;
        return joining;
    }
    return std::monostate{};
}

// Fills the page for the state's screen.
void build_screen(ScreenPage& page, const FrontEnd& front, const GameSession& game,
                  const WindowState& win, const GameData* data, const ScreenState& state) {
    switch (state.screen) {
    case MenuScreen::Main:
        main_menu_page(page);
        break;
    case MenuScreen::MissionList: {
        // The entries are chosen here and handed over as a view, so the vector must live until the
        // page builder returns.
        const std::vector<std::size_t> entries = mission_list(front, state.flag);
        mission_list_page(page, front, game, win, state, entries);
        break;
    }
    case MenuScreen::SavedGames: {
        const std::vector<LoadRow> entries = load_rows(front, state.flag);
        saved_games_page(page, front, game, state, entries);
        break;
    }
    case MenuScreen::Briefing:
        briefing_page(page, front, game);
        break;
    case MenuScreen::Outcome:
        outcome_page(page, front, game, win, state);
        break;
    case MenuScreen::BestPlayers:
        best_players_page(page, front, game, data);
        break;
    case MenuScreen::Connection:
        connection_page(page, front, win);
        break;
    case MenuScreen::MultiplayerSetup:
        multiplayer_setup_page(page, front, game, local_address());
        break;
    case MenuScreen::MultiplayerWaiting:
        // The address is looked up only when hosting, because the joining text does not show it.
        multiplayer_waiting_page(page, lobby_status(game),
                                 game.host_lobby ? local_address() : std::nullopt);
        break;
    // Adds nothing, but the page still gets its first row and passes through finish_page.
    case MenuScreen::None:
        break;
    }
}

} // namespace

ScreenPage build_page(const FrontEnd& front, const GameSession& game, const WindowState& win,
                      const GameData* data, const ScreenState& state) {
    ScreenPage page;
    // The scroll position is in place before the builder and finish_page run.
    page.first_row = front.menu_scroll;
    build_screen(page, front, game, win, data, state);
    finish_page(page);
    return page;
}

} // namespace saltmarch
