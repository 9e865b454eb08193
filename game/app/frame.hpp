#pragma once
// One frame of the program, about sixty a second: the frame time, the film,
// the outcome, the lobby, the turns or the tick, the sounds and the music,
// the messages, the camera, the front-end input, and the picture presented.

#include <expected>
#include <string>

namespace saltmarch {

struct App;
struct GameData;
struct GameSession;
struct Scene;

// An error of the presenter, for the caller to end the loop with. Without a
// window every step but the drawing runs.
std::expected<void, std::string> run_frame(App& app);

// Fewer than two seats whose side still owns a ship or building that can
// fight (a combat part with hull above 0).
bool game_over(const Scene& scene);

// The scene's new messages appended, then the oldest dropped by the clock
// and by the settings' line count.
void update_messages(GameSession& game, const GameData& data, std::uint64_t now_ms);

} // namespace saltmarch
