#pragma once
// Starting a game: from a multiplayer session, from a mission chosen on the
// front-end screens, or by restarting or stepping the running mission; and
// what a mission's name says of its campaign.

#include "game/scene/geometry.hpp"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace saltmarch {

struct App;
class ErrorChain;
struct FrontEnd;
struct GameSession;
struct MissionDescriptor;
struct NetSession;
struct Scene;

// On failure the session is dropped and the error returned.
std::expected<void, ErrorChain> start_network_game(App& app, NetSession session);

// Starts the mission and shows its briefing; a custom game hands the sides of
// its open seats.
void start_mission(App& app, std::size_t index, std::optional<std::vector<Side>> sides);

// The mission `step` places from the current one (0 restarts it): whether
// a new scene was made.
bool start_mission_at(App& app, std::int64_t step);

// The campaign mission after the chosen one (its number plus one, in two
// digits), when the list has it; none after number 12.
std::optional<std::size_t> next_campaign_entry(const FrontEnd& front);

// The outcome screen's "OK": a defeat, or a mission outside the campaign,
// goes back to the main menu; a won campaign mission goes on to the next one
// with what it carries (its briefing follows), or closes the chapter.
void leave_outcome(App& app);

void note_campaign(GameSession& game);
// The last two digits of the current mission "miss" + three digits.
std::optional<std::uint32_t> campaign_number(const GameSession& game);
std::vector<std::pair<std::uint32_t, std::uint32_t>>
pick_start_sites(const std::vector<MissionDescriptor>& descriptors, std::size_t n);

// The per-game interface state of a fresh scene: the selection and the
// pending command cleared, the outcome not yet seen.
void reset_game_state(GameSession& game);

// Puts a new scene and its view in place of the running one.
std::expected<void, ErrorChain> replace_scene(GameSession& game, const GameData& data, Scene scene);

} // namespace saltmarch
