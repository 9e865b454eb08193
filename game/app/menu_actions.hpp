#pragma once
// What the front-end screens' buttons do, by their labels: screen changes,
// mission and campaign starts, loading a saved game or a start report, the
// custom set-up's start, and hosting or joining a network game.

#include "game/scene/geometry.hpp"
#include "game/ui/screen_state.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

struct App;
struct FrontEnd;
struct GameData;
struct GameSession;
struct SetupSeat;
struct WindowState;

// The action of the button labelled `label` on the page built for `state`
// (not necessarily the current screen); a label no screen names does
// nothing.
void menu_action(App& app, const ScreenState& state, std::string_view label);

// Shows the screen; a mission or saved-game list with rows gets its first
// row selected.
void open_screen(FrontEnd& front, GameSession& game, const WindowState& win,
                 const ScreenState& state);

// Starts mission `mission` with the seats of the custom set-up: the game
// screen shows at once, without a briefing.
void start_custom_game(App& app, std::size_t mission);

// (side, level 0 to 2) of each computer seat, in seat order.
std::vector<std::pair<Side, std::uint64_t>> computer_seats(const std::vector<SetupSeat>& seats);

// The mission and its most players, when a map offers at least two seats
// (a free seat of nation 4 is never offered).
std::optional<std::pair<std::size_t, std::uint64_t>>
host_map_entry(const FrontEnd& front, const GameData* data, std::size_t mission);
// The battle maps to host, found once.
void ensure_host_maps(FrontEnd& front, const GameData* data);

inline constexpr std::uint16_t menu_port = 17999;

void host_from_menu(FrontEnd& front, GameSession& game, const WindowState& win,
                    const GameData* data, std::optional<std::uint64_t> selection);
void join_from_menu(FrontEnd& front, GameSession& game, const WindowState& win);

} // namespace saltmarch
