#pragma once
// Frame time turned into simulation time: lockstep turns of 0.1 s of frame
// time in a multiplayer game, one scene tick a frame scaled by the game speed
// in a single-player game, and the short freeze after a lightning strike.

#include "game/scene/turn.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace saltmarch {

struct App;
struct NetSession;

// 40 / T[speed], the settings' 0 taken as 1 and anything above 9 as 9.
float speed_factor(std::uint8_t game_speed);

// What the turns read of a multiplayer session; the session's own by
// default, a fake one in tests.
struct TurnFeed {
    std::function<void()> pump;
    std::function<std::vector<std::string>()> take_notices;
    std::function<std::vector<std::pair<std::uint64_t, std::string>>()> take_chat;
    std::function<std::uint64_t()> seat;
    std::function<std::uint64_t()> turn;
    std::function<std::optional<std::vector<TurnItem>>()> next_turn;
    std::function<void(std::uint64_t turn, std::uint64_t check)> record_check;
};

TurnFeed session_feed(NetSession& session);

// One frame of multiplayer turns from `turn_time`, and the shake timer.
void run_turns(App& app, TurnFeed& feed, float step);

// One frame of the single-player game, when it may run.
void run_single_player(App& app, float step);

// Whether the single-player game runs this frame.
bool single_player_runs(const App& app);

} // namespace saltmarch
