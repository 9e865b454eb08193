#pragma once
// Ship pictures by damage: once per tick call, a ship whose picture key (argo,
// damage stage, ram, armour) changed gets the frames of its new key.

#include <cstdint>

namespace saltmarch {

struct Object;
struct Scene;
struct GameData;
struct SpriteTables;

// 1 from 71 % of the hull up, 2 from 36 %, else 3; 1 without a combat part.
std::uint8_t damage_stage(const Object& object);
void redraw_ships(Scene& scene, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
