#pragma once
// A ship shooting at the leviathan it hunts, with the weapons it carries.

#include "game/scene/creatures/leviathan.hpp"
#include "game/scene/ids.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace saltmarch {

struct Scene;
struct GameData;
struct SpriteTables;

// Leviathan aiming offsets by its heading, pixels from its cell's corner.
inline constexpr std::pair<std::int32_t, std::int32_t> leviathan_aim_offsets[8] = {
    {42, 52}, {40, 23}, {31, 15}, {22, 20}, {23, 52}, {25, 30}, {33, 43}, {35, 29}};

// The hunter's weapons fire when loaded and in reach; the crew learns from
// every chance.
void shoot_leviathan(Scene& scene, std::size_t ship, ObjectId zone, const GameData& data,
                     SpriteTables& images);

// A hunted leviathan is shot at on the surface and cut up once it lies
// killed under water.
inline constexpr LeviathanState leviathan_alive = LeviathanState::Surface;

} // namespace saltmarch
