#pragma once
// Every sea and war castle keeps a record of its shooting and its picture;
// this gives each castle its first record and loads the picture its state
// and damage call for.

#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Ticks between two shots of a castle, from its map record's level word.
std::uint32_t castle_interval(const Object& castle);
// The damage picture 1 to 3 from the hull: 3 from 68 %, 2 from 34 %.
std::uint8_t castle_level(const Object& castle);
// The ids, in list order, of the castles that have no record yet.
std::vector<ObjectId> castles_without_record(const ObjectList& objects, const Castles& castles);
void refresh_castles(Scene& scene);
void castle_sprite(std::vector<Object>& objects, std::size_t index, Castle& castle,
                   const LoadedAnimations& animations);

} // namespace saltmarch
