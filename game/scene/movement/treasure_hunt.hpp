#pragma once
// Treasure hunts: a warship sent to take a treasure lying on the map, or to
// fetch a hero from a hero's house. A treasure in water is taken by sailing
// onto it; one ashore, and every hero, needs a landing beside the shore.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/refusal.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;
struct Object;
struct GameData;
struct SpriteTables;

Refusal order_take(Scene& scene, ObjectId ship, ObjectId target);
// The first ship in the list standing on the cell, leaving out ships repairing
// on a landing.
std::optional<std::size_t> first_ship_afloat_on(const Scene& scene, Cell cell);

// (landing cell, shore cell) for a treasure ashore.
std::optional<std::pair<Cell, Cell>> plan_treasure_way(Scene& scene, std::size_t ship, Cell goal);
void note_treasure_goal(std::vector<Object>& objects, std::size_t ship, Cell landing, Cell shore);
// The ship takes the treasure object (which carries its record).
void treasure_step(Scene& scene, std::size_t ship, std::size_t treasure, const GameData& data,
                   SpriteTables& images);

// A ship's next value of its own generator.
std::uint32_t next_ship_random(Scene& scene, std::size_t ship);
// An object's building cell when it stands on one, else its position's cell
// (rounded down).
Cell object_cell(const std::vector<Object>& objects, std::size_t index);

} // namespace saltmarch
