#pragma once
// Frame time turned into simulation time: lockstep turns of 0.1 s of frame
// time in a multiplayer game, one scene tick a frame scaled by the game speed
// in a single-player game, and the short freeze after a lightning strike.

#include <cstdint>

namespace saltmarch {

struct FrontEnd;
struct GameData;
struct GameSession;
struct WindowState;

// 40 / T[speed], the settings' 0 taken as 1 and anything above 9 as 9.
float speed_factor(std::uint8_t game_speed);

// One frame of a network game: the session's frame on the application's
// turn clock, its texts in the status line, and the shake timer.
void run_turns(GameSession& game, const WindowState& win, const GameData& data, float step);

// One frame of the single-player game, when it may run.
void run_single_player(GameSession& game, const FrontEnd& front, const GameData& data, float step);

// Whether the single-player game runs this frame.
bool single_player_runs(const GameSession& game, const FrontEnd& front);

} // namespace saltmarch
