#pragma once
// What one frame of the application does with a running network game: pump
// the session, gather its notices and chat lines for the status line, and
// run one lockstep turn for each 0.1 s of play the frames have stored. The
// application's frame calls it for the whole of a network game's pacing;
// neither the game speed nor the single-player pause applies here.

#include <cstdint>
#include <string>
#include <vector>

namespace saltmarch {

struct GameData;
struct NetSession;
struct Scene;
struct SpriteTables;

// Kept in whole microseconds, so that ten stored tenths make ten turns
// exactly.
inline constexpr std::int64_t turn_micros = 100'000;
inline constexpr std::int64_t max_frame_micros = 100'000;
inline constexpr std::int64_t max_stored_micros = 1'000'000;
inline constexpr std::uint32_t ticks_per_turn = 5;
inline constexpr float tick_seconds_of_turn = 0.02F;

// The play time stored for turns still to run; none at a game's start.
struct TurnClock {
    std::int64_t stored_micros = 0;
};

struct SessionFrame {
    // The texts for the status line in the order shown; the last stays.
    std::vector<std::string> status;
    std::uint32_t turns_run = 0;
};

SessionFrame play_session_frame(NetSession& session, TurnClock& clock, double frame_seconds,
                                Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
