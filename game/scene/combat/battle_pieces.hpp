#pragma once
// Small pieces of the battle code: a ship's speed after damage, the weapon
// room left aboard, the weight of an arms item in the choice of what to mend,
// the docks of a side, and what becomes of the treasures, members and
// building sites of the dead.

#include "game/scene/geometry.hpp"
#include "game/scene/ids.hpp"
#include "game/scene/treasure.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace saltmarch {

struct Scene;
struct Object;
struct Construction;
struct GameData;
struct SpriteTables;

// The speed figure of a ship of the class with `hull` points of its class's
// full hull and the armour kind (1 silver, 2 golden).
std::int32_t class_speed(std::uint32_t ship_class, std::int32_t hull, std::uint8_t armour);

// The arms places still free on a ship: its class's room less its squads and
// the places its weapons take. 0 for anything that is not a ship, and for
// Fire Rammers and Ships of the Dead.
std::uint32_t free_weapon_room(const Object& object);

// The weight of one arms item of the category (0 to 11) with condition
// `amount` at the level, either over all three groups weighed by the
// percentages or for the one group; 0 for a category off the tables.
std::uint32_t mend_value(std::uint32_t category, std::uint8_t level, std::uint32_t amount,
                         bool all_groups, std::uint32_t group,
                         const std::array<std::uint32_t, 3>& percentages);

// The side's docks (buildings of type 59), in object order.
std::vector<ObjectId> side_docks(const std::vector<Object>& objects, std::optional<Side> side);

// Removes the object's construction records; the others keep their order.
void drop_constructions_of(std::vector<Construction>& constructions, ObjectId id);

using HeldList = std::vector<std::pair<ObjectId, Treasure>>;
// The holder's entries and the others, each in list order.
std::pair<HeldList, HeldList> split_held(const HeldList& held, ObjectId holder);

// What a dying holder carried is dropped near it.
void release_held_treasures(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites);
// A dead settlement lets its members go: landings aimed at them lose their
// aim, their work stops and their loading links go.
void dissolve_settlement(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
