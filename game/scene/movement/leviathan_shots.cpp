/*
 * Fires a ship's weapons of kinds 3 and 4 at one leviathan. Each kind passes its own gates in
 * turn: reload time, reach mask and the crew's learning, then the target's state and a least
 * distance, before a shot is launched. Damage comes from the condition of the pieces carried and
 * the owner's arms level. The reload time is set only after a launch, so a gate that turns the
 * shot away leaves that weapon loaded for the next call.
 */
#include "game/scene/movement/leviathan_shots.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/combat/shots.hpp"
#include "game/scene/combat/target_choice.hpp"
#include "game/scene/combat/volley.hpp"
#include "game/scene/movement/hunting.hpp"
#include "game/scene/movement/ship_size.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cstdlib>

namespace saltmarch {
namespace {

// Whether the kind's firing mask at the level marks the offset.
bool in_mask(std::uint32_t kind, std::uint32_t level, std::int64_t range, std::int64_t adx,
             std::int64_t ady) {
    // The shooter sits at row and column `range` of the mask, with rows running by x and columns
    // by y. Offsets arrive as absolute values, so one quadrant serves all four: with range 3, an
    // offset of (2, 1) reads row 1, column 2.
    const ReachRows rows = reach_template(kind, level);
    const std::int64_t row = range - adx;
    const std::int64_t column = range - ady;
    if (row < 0 || column < 0 || row >= static_cast<std::int64_t>(rows.size())) return false;
    const std::string_view line = rows[static_cast<std::size_t>(row)];
    return column < static_cast<std::int64_t>(line.size()) &&
           line[static_cast<std::size_t>(column)] == '#';
}

void shoot_with(Scene& scene, std::size_t index, ObjectId zone, std::uint8_t kind) {
    Object& ship = scene.objects[index];
    Ship& s = *ship.ship;
    if (scene.tick.ticks < s.fire_times[kind]) return;
    const auto lev = scene.combat.leviathans.find(zone);
    if (lev == scene.combat.leviathans.end()) return;
    const std::uint32_t group = kind / 3U;
    const std::uint32_t level = weapon_level(scene, index, group);
    const auto range = static_cast<std::int64_t>(reach_template(kind, level).size() / 2);
    const Cell own{cell_of(ship.x), cell_of(ship.y)};
    const std::int64_t adx = std::abs(std::int64_t{lev->second.cell.x} - own.x);
    const std::int64_t ady = std::abs(std::int64_t{lev->second.cell.y} - own.y);
    if (adx > range || ady > range || !in_mask(kind, level, range, adx, ady)) return;
    // The crew learns from every chance, fired or not.
    const std::uint32_t roll = next_ship_random(scene, index) % 100;
    Ship& crew = *scene.objects[index].ship;
    // Rolls 0 to 67 earn 50 points and the rest 10, and the total stops at 10000.
    crew.experience = std::min(crew.experience + (roll < 68 ? 50 : 10), 10000);

    const Leviathan& target = scene.combat.leviathans.at(zone);
    if (target.state != leviathan_alive) return;
    const auto& offset = leviathan_aim_offsets[target.heading % 8];
    const Pixel aim{target.cell.x * 64 + offset.first, target.cell.y * 64 + offset.second};
    const Object& shooter = scene.objects[index];
    const Pixel at{saturating_floor<std::int32_t>(shooter.x),
                   saturating_floor<std::int32_t>(shooter.y)};
    const std::int64_t dist = gather_chamfer(aim, at);
    // Too near a target gets no shot, though the crew has already learned from the chance.
    if (ship_size(shooter.ship->kind) / 2 >= dist / 2) return;

    const auto conditions = ship_arms_conditions(shooter);
    const std::vector<std::uint8_t>& pieces = conditions[kind];
    const auto n = static_cast<std::int64_t>(pieces.size());
    std::int64_t sum = 0;
    for (std::uint8_t c : pieces)
        sum += c;
    const Levels levels = owner_levels(scene, shooter);
    const std::uint32_t arms_level = std::min<std::uint32_t>(levels.arms[std::min(group, 2U)], 2);
    const std::int64_t base = arms_strength_of(kind, arms_level);
    // The mean condition is cut to a whole number before it is multiplied. Pieces of 100, 90 and
    // 81 with a base of 10 give a mean of 90 and a strength of 150, so 3 * 90 * 150 / 100 = 405.
    // No pieces give 0 instead of a division by zero.
    const std::int64_t damage = n == 0 ? 0 : n * (sum / n) * (base * 1500 / 100) / 100;

    ShotSpec fired;
    fired.shooter = shooter.id;
    fired.by = shooter.owner;
    fired.from = {shooter.x, shooter.y};
    fired.target = zone;
    fired.damage = static_cast<float>(damage);
    fired.item = kind;
    launch_shot(scene, fired, {static_cast<float>(aim.x), static_cast<float>(aim.y)});

    const bool hero_six = contains_byte(scene.objects[index].ship->heroes, 6);
    const std::uint32_t rate_level =
        hero_six ? 2 : std::min<std::uint32_t>(levels.rate[std::min(group, 2U)], 2);
    const std::uint32_t rate = std::max<std::uint32_t>(reload_rate[kind][rate_level], 1);
    // A rate of 50 gives 120 ticks plus 0 to 59 at random. The floor of 1 on the rate keeps this
    // division defined.
    const std::uint32_t wait = 6000 / rate + next_ship_random(scene, index) % 60;
    scene.objects[index].ship->fire_times[kind] = wrapping_add(scene.tick.ticks, wait);
}

} // namespace

void shoot_leviathan(Scene& scene, std::size_t index, ObjectId zone, const GameData&,
                     SpriteTables&) {
    const std::vector<std::uint8_t> arms = shooting_arms(scene.objects[index]);
    for (std::uint8_t kind : {std::uint8_t{3}, std::uint8_t{4}}) {
        if (std::find(arms.begin(), arms.end(), kind) == arms.end()) continue;
        // Checked again before each weapon, since the first shot runs through the whole scene. On
        // entry the index must already be valid, as the arms are read before this check.
        if (index >= scene.objects.size() || !scene.objects[index].ship) return;
        shoot_with(scene, index, zone, kind);
    }
}

} // namespace saltmarch
