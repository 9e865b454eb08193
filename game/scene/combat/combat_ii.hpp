#pragma once
// What this half of the battle code needs of the other half (shots in flight,
// the spread of losses over crews and weapons, the per-object generators,
// shields, hazards, fireballs and the creatures with hit points of their own)
// while that half is not built yet. Each is the least its callers need.

#include "game/scene/arms.hpp"
#include "game/scene/scene.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace saltmarch {

struct GameData;
struct SpriteTables;

// One resolved shot, ready to fly.
struct LaunchedShot {
    std::uint8_t kind = 0;
    ObjectId target = 0;
    ObjectId shooter = 0;
    PointXY origin{};
    std::optional<std::pair<std::int32_t, std::int32_t>> aim{};
    float hull = 0.0F;
    float wounds = 0.0F;
    float wear = 0.0F;
    bool hit = false;
    bool flaming = false;
    std::uint8_t variant = 0;
    std::optional<SidePair> by{};
    // A grappling hook that cannot miss.
    bool sure = false;
};

// pending: shots
void launch_at_target(Scene& scene, const LaunchedShot& shot, const GameData& data,
                      SpriteTables& sprites);

// A ship's acceleration for its class, its hull value and its armour kind.
// pending: battle pieces
std::int32_t ship_acceleration(std::uint32_t ship_class, std::int32_t value, std::uint8_t armour);
// pending: battle pieces
void release_held_treasures(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites);
// pending: battle pieces
void dissolve_settlement(Scene& scene, ObjectId id, const GameData& data, SpriteTables& sprites);
// pending: burning
void burn_down_site(Scene& scene, std::size_t index, const GameData& data, SpriteTables& sprites);
// pending: sirens
void hit_siren(Scene& scene, ObjectId id, float damage, std::optional<SidePair> attacker);
// pending: fireballs
void cast_fireball(Scene& scene, CellXY cell, std::optional<SidePair> owner);
// pending: hazards
void start_hazard(Scene& scene, ObjectId id);
// The shield picture over a ship (weapons or magic) or a building.
// pending: shields
void add_shield(Scene& scene, std::size_t index, bool magic);

} // namespace saltmarch
