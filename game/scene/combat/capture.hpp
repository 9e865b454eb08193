#pragma once
// A boarded ship changes hands, and the blow of a ramming impact.

#include "game/scene/scene.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The surviving boarders: one condition per squad of bowmen, javelin men and
// swordsmen.
using Boarders = std::array<std::vector<std::uint8_t>, 3>;

void capture_ship(Scene& scene, ObjectId id, std::optional<Side> new_owner, std::uint8_t crew_class,
                  Boarders boarders, const GameData& data, SpriteTables& sprites);
void ram_blow(Scene& scene, ObjectId id, float strength, std::optional<Side> attacker,
              const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
