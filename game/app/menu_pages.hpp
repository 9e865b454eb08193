#pragma once
// The pages of the front-end screens, built from the application record for
// every draw, hit test and action. One builder a screen; `build_page` is the
// only way a page is made.

#include "game/ui/screen_page.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace saltmarch {

struct FrontEnd;
struct GameData;
struct GameSession;
struct LoadRow;
struct WindowState;

// The page of the state's screen (0 to 8) from the front end, the game and
// the window; the data set for the best-players table titles, when open.
ScreenPage build_page(const FrontEnd& front, const GameSession& game, const WindowState& win,
                      const GameData* data, const ScreenState& state);

// The state of a lobby being hosted or joined, as the waiting screen tells
// it.
struct HostingStatus {
    std::string mission;
    std::uint64_t seats = 0;
    std::uint64_t connected = 0;
    std::uint16_t port = 0;
};
struct JoiningStatus {
    std::string address;
    std::optional<std::uint64_t> seat{};
};
using LobbyStatus = std::variant<std::monostate, HostingStatus, JoiningStatus>;

// The screens' builders, with what they take from outside the record.
void main_menu_page(ScreenPage& page);
void briefing_page(ScreenPage& page, const FrontEnd& front, const GameSession& game);
void outcome_page(ScreenPage& page, const FrontEnd& front, const GameSession& game,
                  const WindowState& win, const ScreenState& state);
void best_players_page(ScreenPage& page, const FrontEnd& front, const GameSession& game,
                       const GameData* data);
void connection_page(ScreenPage& page, const FrontEnd& front, const WindowState& win);
void multiplayer_setup_page(ScreenPage& page, const FrontEnd& front, const GameSession& game,
                            const std::optional<std::string>& local_address);
void multiplayer_waiting_page(ScreenPage& page, const LobbyStatus& lobby,
                              const std::optional<std::string>& local_address);
void mission_list_page(ScreenPage& page, const FrontEnd& front, const GameSession& game,
                       const WindowState& win, const ScreenState& state,
                       std::span<const std::size_t> entries);
void saved_games_page(ScreenPage& page, const FrontEnd& front, const GameSession& game,
                      const ScreenState& state, std::span<const LoadRow> entries);

// The rows of best-players table `table` (3 for any above) as the outcome
// screen shows them: names and scores of the rows that have both, the
// edited row's name left to its field, the highlighted row's score lit.
std::vector<PageText> layout_best_table(const FrontEnd& front, std::uint32_t table, bool editing,
                                        std::uint64_t edit_row, const TextStyle& style,
                                        bool highlight, std::uint64_t highlight_row);

// The best-players table kind a mask shows; none on the outcome screen
// when the mask names no kind.
std::optional<std::uint32_t> table_kind(std::uint32_t mask, bool best_screen);

} // namespace saltmarch
