/*
 * Carries out what the front end's buttons ask for, starting from a button's label and the screen
 * it was on. menu_action handles the labels it knows itself and passes the others to the code for
 * the state's screen, which starts missions, loads games or opens network lobbies. Rows are turned
 * into missions through lists rebuilt from the front end, so a selection has meaning only together
 * with its screen and flag. Functions that can fail mostly report through the status line and
 * leave the current screen in place, and callers judge success by the state left behind.
 */
#include "game/app/menu_actions.hpp"

#include "formats/mission.hpp"
#include "game/app/app.hpp"
#include "game/app/campaign_report.hpp"
#include "game/app/front_end_draw.hpp"
#include "game/app/front_end_lists.hpp"
#include "game/app/front_end_pointer.hpp"
#include "game/app/game_start.hpp"
#include "game/app/mission_preview.hpp"
#include "game/app/rules/menu_rules.hpp"
#include "game/app/saving.hpp"
#include "game/app/startup/network_seats.hpp"
#include "game/app/status.hpp"
#include "game/app/text_fields.hpp"
#include "game/app/transition.hpp"
#include "game/app/view_modes.hpp"
#include "game/assets/error_chain.hpp"
#include "game/assets/game_data.hpp"
#include "game/net/lobby.hpp"
#include "game/saved/start_report.hpp"
#include "game/scene/carry.hpp"
#include "game/scene/scene.hpp"
#include "game/scene/seats.hpp"

#include <algorithm>
#include <limits>

namespace saltmarch {

namespace {

// load_row recognises a successful load by this status text alone, so it has to stay equal to what
// load_game reports.
constexpr std::string_view status_loaded = "Game loaded";

std::optional<std::size_t> first_campaign_mission(const FrontEnd& front) {
    for (std::size_t i = 0; i < front.missions.size(); ++i)
        if (mission_category(front.missions[i]) == MissionCategory::Campaign) return i;
    return std::nullopt;
}

// Changes the screen alone; selection and flag keep their values. Places that need a clean state
// assign a whole ScreenState instead.
void show(App& app, MenuScreen screen) {
    app.front.screen.screen = screen;
}

// Copies the player's name into the field once. The flag decides, not the text, so a name that was
// later edited or emptied is not overwritten on the next visit.
void take_name_over(FrontEnd& front) {
    if (front.name_field_set) return;
    front.name_field_set = true;
    front.name_field = front.player_name;
}

// Does nothing if no mission is in the campaign category. The carry is dropped before the start so
// that a new campaign takes nothing over from an earlier one.
void start_scenario(App& app) {
    const std::optional<std::size_t> first = first_campaign_mission(app.front);
    if (!first) return;
    queue_video(app.media, *app.game_data, opening_film);
    app.game.campaign_carry.reset();
    start_mission(app, *first, std::nullopt);
}

// The selection is a row, not a mission index: with rows 4, 7 and 9, selection 1 starts mission 7.
// Flag 1 takes the custom route, which applies the chosen seats.
void start_listed(App& app, const ScreenState& state) {
    if (!state.selection) return;
    const std::vector<std::size_t> rows = mission_list(app.front, state.flag);
    if (*state.selection >= rows.size()) return;
    const std::size_t mission = rows[*state.selection];
    if (state.flag == 1) {
        start_custom_game(app, mission);
        return;
    }
    app.game.campaign_carry.reset();
    start_mission(app, mission, std::nullopt);
}

// A row stands either for a saved game, which is resumed, or for a start report, which starts its
// mission afresh with the recorded difficulty and carry. In both cases row.index points into that
// kind's own list and is checked against its size.
void load_row(App& app, const ScreenState& state) {
    if (!state.selection) return;
    const std::vector<LoadRow> rows = load_rows(app.front, state.flag);
    if (*state.selection >= rows.size()) return;
    const LoadRow& row = rows[*state.selection];
    if (!row.report) {
        if (row.index >= app.front.saved_games.size()) return;
        // A copy, because load_game is given the whole app, including the list this path is stored
        // in.
        const std::filesystem::path path = app.front.saved_games[row.index].path;
        load_game(app, path);
        // On any other status the list stays open, with the message telling why.
        if (app.game.status && *app.game.status == status_loaded) {
            app.front.screen = ScreenState{.screen = MenuScreen::None};
            app.game.in_game = true;
        }
        return;
    }
    const std::optional<std::size_t> mission = entry_mission(app.front, row);
    if (!mission) return;
    const std::optional<StartReport> report =
        row.index < app.front.start_reports.size()
            ? read_start_report(app.front.start_reports[row.index].path)
            : std::nullopt;
    // A difficulty past the three the game has is no report of ours.
    if (!report || report->difficulty > 2) {
        set_status(app.game, app.win, "Not a start report");
        return;
    }
    // Starting from the campaign's first mission shows the film just as start_scenario does. The
    // mission is known to be present here, so a missing campaign cannot match it.
    if (first_campaign_mission(app.front) == mission)
        queue_video(app.media, *app.game_data, opening_film);
    app.game.difficulty = static_cast<Difficulty>(report->difficulty);
    // The session gets its own copy, as the report ends with this function. A report without a
    // carry clears the old one, which would otherwise pass into this mission.
    if (report->body.carry)
        app.game.campaign_carry = std::make_unique<Carry>(*report->body.carry);
    else
        app.game.campaign_carry.reset();
    start_mission(app, *mission, std::nullopt);
}

void multiplayer_label(App& app, const ScreenState& state, std::string_view label) {
    if (label == "Host") {
        host_from_menu(app.front, app.game, app.win, app.game_data.get(), state.selection);
    } else if (label == "Join") {
        join_from_menu(app.front, app.game, app.win);
    } else if (label == "More players") {
        // The general maximum holds until a listed map is selected; from then on the limit is that
        // map's seat count, as host_map_entry found it.
        std::uint64_t limit = most_players;
        if (state.selection && *state.selection < app.front.multiplayer_missions.size())
            limit = app.front.multiplayer_missions[*state.selection].second;
        app.game.players = more_players(app.game.players, limit);
    } else if (label == "Fewer players") {
        app.game.players = fewer_players(app.game.players);
    }
}

// The labels of the state's own screen.
void screen_label(App& app, const ScreenState& state, std::string_view label) {
    // The same label can mean different things: "Join" on the connection screen only opens the
    // set-up, while on the set-up screen it contacts the host.
    switch (state.screen) {
    case MenuScreen::MissionList:
        if (label == "Start") start_listed(app, state);
        if (label == "Cancel") show(app, MenuScreen::Main);
        break;
    case MenuScreen::SavedGames:
        if (label == "Load") load_row(app, state);
        if (label == "Cancel") show(app, MenuScreen::Main);
        break;
    case MenuScreen::Briefing:
        if (label == "Start") {
            save_mission_report(app.game, app.win, app.saves_folder());
            app.front.screen = ScreenState{.screen = MenuScreen::None};
            app.game.in_game = true;
            app.win.loading_picture = true;
        }
        if (label == "Cancel") show(app, MenuScreen::Main);
        break;
    case MenuScreen::Outcome:
        if (label == "OK") leave_outcome(app);
        break;
    case MenuScreen::Connection:
        if (label == "New" || label == "Join") {
            // The set-up screen lists these maps, so they are gathered before it is shown. The
            // selection is cleared because it counted rows of something else.
            ensure_host_maps(app.front, app.game_data.get());
            app.front.screen.screen = MenuScreen::MultiplayerSetup;
            app.front.screen.selection.reset();
        }
        if (label == "Cancel") show(app, MenuScreen::Main);
        break;
    case MenuScreen::MultiplayerSetup:
        multiplayer_label(app, state, label);
        break;
    case MenuScreen::MultiplayerWaiting:
        if (label == "Cancel") {
            // The waiting screen is reached by hosting as well as by joining, so both lobbies are
            // dropped.
            app.game.host_lobby.reset();
            app.game.join_lobby.reset();
            app.front.screen.screen = MenuScreen::MultiplayerSetup;
            app.front.screen.selection.reset();
        }
        break;
    default:
        break;
    }
    // Tested after the switch, so these two labels lead back from whichever screen shows them.
    if (label == "Back" || label == "Main menu") show(app, MenuScreen::Main);
}

} // namespace

// Shows a screen and selects its first row if it is one of the two list screens and has rows. The
// state is stored first because select_row works on front.screen; with an empty list the selection
// stays as the caller gave it.
void open_screen(FrontEnd& front, GameSession& game, const WindowState& win,
                 const ScreenState& state) {
    front.screen = state;
    std::size_t rows = 0;
    if (state.screen == MenuScreen::SavedGames) rows = load_rows(front, state.flag).size();
    if (state.screen == MenuScreen::MissionList) rows = mission_list(front, state.flag).size();
    if (rows > 0) select_row(front, game, win, front.screen, 0);
}

void menu_action(App& app, const ScreenState& state, std::string_view label) {
    // Copied now, since the branches below change front.screen and the scroll test at the end
    // compares the two.
    const ScreenState before = app.front.screen;
    if (state.screen == MenuScreen::Main &&
        (label == "Start scenario" || label == "Custom missions" || label == "MultiPlayer game" ||
         label == "Load game"))
        take_name_over(app.front);
    if (label == "Load game") {
        // The lists are read again before open_screen counts their rows, so games saved since the
        // last visit are included.
        refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
        open_screen(app.front, app.game, app.win,
                    ScreenState{.screen = MenuScreen::SavedGames, .flag = 0});
    } else if (label == "Quit game") {
        begin_fade(app.win, TransitionNext::Quit);
    } else if (label == "Start scenario") {
        start_scenario(app);
    } else if (label == "Custom missions") {
        open_screen(app.front, app.game, app.win,
                    ScreenState{.screen = MenuScreen::MissionList, .flag = 1});
    } else if (label == "Best Conquerors") {
        show(app, MenuScreen::BestPlayers);
    } else if (label == "OK" && state.screen == MenuScreen::BestPlayers) {
        show(app, MenuScreen::Main);
    } else if (label == "MultiPlayer game") {
        app.front.name_field_state = {};
        app.front.name_editing = true;
        show(app, MenuScreen::Connection);
    } else {
        screen_label(app, state, label);
    }
    // The game screen has no front-end keys; a screen shown after it
    // registers its own afresh.
    if (app.front.screen.game()) {
        app.front.controls = ControlTable{};
        app.front.controls_screen.reset();
    }
    // Compares the state before and after the action, so it covers the branches above without each
    // resetting the scrolling itself.
    if (scroll_resets(before, app.front.screen)) {
        app.front.menu_scroll = 0;
        app.front.text_scroll = 0;
        app.front.start_view.reset();
    }
}

// Maps seat kinds 3, 4 and 5 to computer levels 0, 1 and 2, so kind 4 gives level 1. Seats of
// other kinds are left out.
std::vector<std::pair<Side, std::uint64_t>> computer_seats(const std::vector<SetupSeat>& seats) {
    std::vector<std::pair<Side, std::uint64_t>> out;
    for (const SetupSeat& seat : seats)
        if (seat.kind >= 3 && seat.kind <= 5)
            out.emplace_back(Side{seat.nation, seat.player}, seat.kind - 3);
    return out;
}

// Starts a custom mission with the seats chosen on the list page and goes straight into play.
// start_mission builds the scene first; the seats are then applied to it: who plays, which sides
// the computer runs and at what level, and which are closed.
void start_custom_game(App& app, std::size_t mission) {
    // Reloaded only for a different mission; reloading the same one would discard the choices made
    // in its seat rows.
    if (app.game.mission_index != mission)
        load_mission_seats(app.front, app.game, app.game_data.get(), mission);
    // Copied before start_mission, which may change the app, so that everything below works from
    // the choices as they were.
    const std::vector<SetupSeat> seats = app.front.seats;
    app.game.campaign_carry.reset();
    std::vector<Side> sides;
    // Kind 0 is a closed seat: it is not among the sides given to the mission and is listed again
    // in computers.off further down.
    for (const SetupSeat& seat : seats)
        if (seat.kind != 0) sides.push_back({seat.nation, seat.player});
    start_mission(app, mission, std::move(sides));
    // start_mission's outcome is read from the state: unless it arrived at the briefing with a
    // scene, there is nothing to apply the seats to.
    if (app.front.screen.screen != MenuScreen::Briefing || !app.game.scene) return;
    Scene& scene = *app.game.scene;
    // Kind 2 is the player's own seat; the first one found is used.
    const auto human = std::ranges::find(seats, std::uint8_t{2}, &SetupSeat::kind);
    std::optional<MissionDescriptor> descriptor;
    if (human != seats.end()) {
        // If the mission cannot be read, or has no descriptor for that side, the descriptor stays
        // empty and the game goes on as a watched one.
        if (auto archive = open_mission(*app.game_data, app.front.missions[mission])) {
            if (auto read = mission_descriptors(*archive)) {
                for (const MissionDescriptor& d : *read)
                    if (d.nation == human->nation && d.player == human->player) {
                        descriptor = d;
                        break;
                    }
            }
        }
    }
    if (descriptor) {
        play_as_side(scene, *descriptor);
    } else if (scene.has_human()) {
        // Nobody plays: the watched game keeps the side's purse with the
        // others.
        scene.sides.purses[scene.human_side()] = Purse{scene.sides.amber, scene.sides.fish};
        // Replaced last, after human_side() has been asked for the key under which the purse is
        // stored.
        scene.sides.human = MissionDescriptor{.state = 2};
    }
    // Created only if the scene has none, so an existing general level is kept; the levels by side
    // are replaced below in either case.
    if (!scene.computer.computers) {
        scene.computer.computers.emplace();
        scene.computer.computers->level = difficulty_value(app.game.difficulty);
    }
    Computers& computers = *scene.computer.computers;
    computers.levels = computer_seats(seats);
    computers.off.clear();
    for (const SetupSeat& seat : seats)
        if (seat.kind == 0) computers.off.push_back({seat.nation, seat.player});
    computers.on = true;
    app.game.center_camera = true;
    refresh_lists(app.front, app.game, app.game_data.get(), app.saves_folder());
    // Passes over the briefing that start_mission had opened.
    app.front.screen = ScreenState{.screen = MenuScreen::None};
    app.game.in_game = true;
    app.win.loading_picture = true;
}

// Pairs the mission with its seat count, or gives nothing if the data is absent, the index is out
// of range, the mission cannot be read or it has fewer than two seats.
std::optional<std::pair<std::size_t, std::uint64_t>>
host_map_entry(const FrontEnd& front, const GameData* data, std::size_t mission) {
    if (!data || mission >= front.missions.size()) return std::nullopt;
    const auto archive = open_mission(*data, front.missions[mission]);
    if (!archive) return std::nullopt;
    const auto descriptors = mission_descriptors(*archive);
    if (!descriptors) return std::nullopt;
    const std::uint64_t most = seat_count(*descriptors);
    if (most < 2) return std::nullopt;
    return std::pair{mission, most};
}

// Opens the Battle missions to count their seats, so the work is done only while the list is
// empty. If none qualifies, the next call searches again.
void ensure_host_maps(FrontEnd& front, const GameData* data) {
    if (!front.multiplayer_missions.empty()) return;
    for (std::size_t i = 0; i < front.missions.size(); ++i) {
        if (mission_category(front.missions[i]) != MissionCategory::Battle) continue;
        if (auto entry = host_map_entry(front, data, i))
            front.multiplayer_missions.push_back(*entry);
    }
}

// Opens a lobby for the selected row of multiplayer_missions. Each failure sets a status and
// returns before the session or the screen is changed.
void host_from_menu(FrontEnd& front, GameSession& game, const WindowState& win,
                    const GameData* data, std::optional<std::uint64_t> selection) {
    if (!selection || *selection >= front.multiplayer_missions.size()) {
        set_status(game, win, "Choose a map to host");
        return;
    }
    const std::size_t mission = front.multiplayer_missions[*selection].first;
    const std::string name =
        mission < front.missions.size() ? front.missions[mission] : std::string{};
    constexpr std::string_view no_room = "The map has no room for so many players";
    if (!data) {
        set_status(game, win, std::string{no_room});
        return;
    }
    const auto archive = open_mission(*data, name);
    if (!archive) {
        set_status(game, win, std::string{no_room});
        return;
    }
    const auto descriptors = mission_descriptors(*archive);
    if (!descriptors) {
        set_status(game, win, std::string{no_room});
        return;
    }
    // The count is the player's to raise: never more seats than the map has.
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(game.players, descriptors->size()));
    // With 5 players on a map of 4 descriptors, wanted is 4, so fewer seats than players come back
    // and the test below refuses the game. A count under 2 is refused as well.
    auto seats = pick_start_sites(*descriptors, wanted);
    if (game.players < 2 || seats.size() < game.players) {
        set_status(game, win, std::string{no_room});
        return;
    }
    Setup setup{.mission = name,
                .seats = std::move(seats),
                .difficulty = difficulty_value(game.difficulty),
                .fog = game.fog};
    auto lobby = open_host_lobby(menu_port, std::move(setup));
    if (!lobby) {
        set_status(game, win, lobby.error().text());
        return;
    }
    // The session owns the lobby from here on; the waiting screen's Cancel releases it.
    game.host_lobby = std::make_unique<HostLobby>(std::move(*lobby));
    front.screen.screen = MenuScreen::MultiplayerWaiting;
}

void join_from_menu(FrontEnd& front, GameSession& game, const WindowState& win) {
    // Trimmed first, so an address of nothing but white space counts as empty.
    const std::string address{trim_white_space(front.address_input)};
    if (address.empty()) {
        set_status(game, win, "Type the host's address first");
        return;
    }
    // The wait below holds the frame: the player sees why first.
    set_status(game, win, "Joining " + address);
    auto lobby = join_host(address);
    if (!lobby) {
        set_status(game, win, lobby.error().text());
        return;
    }
    game.join_lobby = std::make_unique<JoinLobby>(std::move(*lobby));
    front.screen.screen = MenuScreen::MultiplayerWaiting;
}

} // namespace saltmarch
