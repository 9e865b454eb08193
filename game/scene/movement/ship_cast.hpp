#pragma once
// A ship casting a spell it carries as a magic item, or the Gorgon's head.

#include "game/scene/ids.hpp"
#include "game/scene/refusal.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct Scene;
struct GameData;
struct SpriteTables;

// The Gorgon's head is spell 13; 12 is no spell.
inline constexpr std::uint32_t gorgon_spell = 13;
inline constexpr std::uint32_t gorgon_strength = 88000;

Refusal order_ship_cast(Scene& scene, ObjectId ship, std::uint32_t spell, std::int32_t cx,
                        std::int32_t cy, std::optional<ObjectId> target, const GameData& data,
                        SpriteTables& images);

} // namespace saltmarch
