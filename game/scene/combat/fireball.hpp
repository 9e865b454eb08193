#pragma once
// Fireballs: a burning ball on one cell that strikes what stands around it a
// few times before it fades. Its blows fly as magic shots.

#include "game/scene/scene.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// The blow budget of one fireball strike, shared by up to four victims.
inline constexpr float fireball_blow = 5866.6665F;

struct FireballVictim {
    ObjectId id = no_object;
    // Protected against magic: takes a fifth of the blow.
    bool shielded = false;
    bool operator==(const FireballVictim&) const = default;
};

// Starts a fireball on the cell for the caster.
void cast_fireball(Scene& scene, Cell cell, std::optional<Side> owner, const GameData& data,
                   SpriteTables& sprites);

// What stands in the 5 x 5 cells around the fireball and is not of the
// caster's side, in object order.
std::vector<FireballVictim> collect_fireball_victims(const std::vector<Object>& objects, Cell cell,
                                                     std::optional<Side> owner);

// The damage of one victim's share of a strike.
float fireball_damage(std::size_t victims, std::uint32_t strikes, bool shielded);

// Plays every fireball by the call's time in steps of 0.04 s, strikes and
// removes the finished ones.
void step_fireball_list(Scene& scene, float dt, const GameData& data, SpriteTables& sprites);

} // namespace saltmarch
