#pragma once
// Every weapon, ram, spell, creature and hazard hurts an object through these
// entries. Hull damage is in hull points; crew and weapon losses in kill
// points, fifteen to a hull point. An object dies only in hit_object.

#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// Shot kinds that are no weapon: a plain hit passed on by damage_object, and
// a magic hit.
inline constexpr std::uint8_t plain_hit_kind = 254;
inline constexpr std::uint8_t magic_hit_kind = 255;

// Ratio of crew to hull damage that a shot kind deals to marines.
float marine_factor(std::uint32_t shot_kind);

void damage_object(Scene& scene, ObjectId id, float damage, std::optional<Side> attacker,
                   const GameData& data, SpriteTables& sprites);
void hit_object(Scene& scene, ObjectId id, float damage, std::optional<Side> attacker, bool record,
                const GameData& data, SpriteTables& sprites);
void hit_by_shot(Scene& scene, ObjectId id, float hull_damage, float kill_points,
                 std::uint8_t shot_kind, bool fiery, std::optional<Side> attacker,
                 std::optional<ObjectId> shooter, const GameData& data, SpriteTables& sprites);
void strike_object(Scene& scene, ObjectId id, float strength, std::optional<Side> attacker,
                   const GameData& data, SpriteTables& sprites);
void kill_marines(Scene& scene, ObjectId id, float points);

// A ship's load: its strike weight, the boat crews, armour, ram, weapons,
// cargo, treasures and heroes; at least 1.
std::uint32_t ship_load(const Object& ship);
// 1 for each weapon of kinds 3 to 5, 2 for each of kinds 6 to 8.
std::uint32_t weapons_weight(const Object& object);
// The acceleration a ship has with its hull as it is now.
void refresh_acceleration(Object& ship);

} // namespace saltmarch
