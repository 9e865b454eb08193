#pragma once
// What the scene's set-up, capture, strikes and yards call of the mission
// scripts, which are not built yet. Each gives the neutral answer (nothing
// placed, nothing known) until the scripts replace it.

#include "game/scene/computer/cell_rect.hpp"
#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace saltmarch {

struct Carry;
struct GameData;
struct Scene;
struct SpriteTables;

// pending: mission scripts
bool place_carried_ships(Scene& scene, const Carry& carry, const GameData& data,
                         SpriteTables& sprites);
// pending: mission scripts
std::vector<std::uint8_t> start_heroes_of(const GameData& data, std::string_view mission);
// pending: mission scripts
std::optional<ObjectId> ensure_argo(Scene& scene, bool carried, const GameData& data,
                                    SpriteTables& sprites);
// pending: mission scripts
void place_story_events(Scene& scene, bool carried, std::optional<std::size_t> object,
                        const GameData& data, SpriteTables& sprites);
// pending: mission scripts
std::vector<std::uint8_t> mission_heroes(std::string_view mission);
// A story item aboard a captured ship resets its story state.
// pending: mission scripts
void reset_story_item(Scene& scene, std::uint8_t item);

} // namespace saltmarch
