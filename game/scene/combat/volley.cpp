/*
 * Fires one ship's ready arms and sets their reload times. fire_volley walks the groups in its
 * mask and the three categories of each: it settles a target, tests reach, rolls for a hit, works
 * out damage and an aim point, and passes a ShotRequest to engage_target, which repacks it as a
 * Strike for the overload of the same name. The other functions supply the target's kind, its hit
 * chance, the cells in reach and the side's flame. A launch may change scene.objects, so the
 * shooter is followed by id and its index is looked up afresh around each shot.
 */
#include "game/scene/combat/volley.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/combat/aim.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/combat/reach_table.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace saltmarch {

// Rows are arms categories, columns are levels 0 to 2. A higher rate means a shorter wait:
// category 0 waits 6000 / 120 = 50 ticks at level 0 and 6000 / 150 = 40 at level 2, before the
// random part.
const std::array<std::array<std::uint32_t, 3>, 12> reload_rate{{
    {120, 150, 150},
    {120, 150, 150},
    {120, 150, 150},
    {100, 130, 130},
    {120, 120, 120},
    {90, 110, 110},
    {70, 90, 90},
    {60, 80, 80},
    {70, 90, 90},
    {50, 70, 80},
    {45, 50, 55},
    {60, 80, 80},
}};

// A ship part decides before the class id does, so an object with one answers 200 whatever its
// class. The class bands do not overlap, so the order of the later tests does not matter.
std::uint32_t target_code(const Object& t) {
    const std::uint32_t c = t.kind.class_id;
    if (t.ship || (c >= 200 && c <= 211)) return 200;
    if (c >= 50 && c <= 74) return 50;
    if (c >= 500 && c <= 510) return 500;
    if (c >= 400 && c <= 403) return 400;
    if (c >= 700 && c <= 706) return 700;
    return 0;
}

// The first source that knows the side answers. A computer player's figure is returned even when
// it is 0, while a script entry counts only above 0 and otherwise falls through to the seats. No
// side, or one found nowhere, has no flame.
float flame_time(const Scene& scene, const std::optional<Side>& side) {
    if (!side) return 0.0F;
    if (scene.is_human(side)) return scene.sides.flame;
    if (scene.computer.computers) {
        for (const Computer& c : scene.computer.computers->players)
            if (c.owner == *side) return c.flame;
    }
    if (auto it = scene.script.brain_flames.find(*side);
        it != scene.script.brain_flames.end() && it->second.first > 0.0F)
        return it->second.first;
    for (const Seat& seat : scene.sides.seats)
        if (seat.descriptor.nation == side->nation && seat.descriptor.player == side->player)
            return seat.flame;
    return 0.0F;
}

namespace {

// A settlement covers two by two cells from its target cell and is in reach if one of the four is;
// anything else is tested on its target cell alone. Distances are taken in 64 bits so that the
// subtraction cannot overflow, and a cell more than 255 away on either axis is passed over before
// the reach table is asked.
bool reaches(const Object& t, std::uint32_t k, std::uint32_t level, Cell from) {
    const Cell c = target_cell(t);
    const bool town = !t.ship && is_settlement_object(t);
    const std::array<Cell, 4> cells{{c, {c.x + 1, c.y}, {c.x, c.y + 1}, {c.x + 1, c.y + 1}}};
    for (std::size_t i = 0; i < (town ? 4U : 1U); ++i) {
        const std::int64_t dx = std::llabs(std::int64_t{cells[i].x} - from.x);
        const std::int64_t dy = std::llabs(std::int64_t{cells[i].y} - from.y);
        if (dx > 255 || dy > 255) continue;
        if (in_reach_absolute(k, level, static_cast<std::int32_t>(dx),
                              static_cast<std::int32_t>(dy)))
            return true;
    }
    return false;
}

// Percent chance that a roll of 0 to 99 stays below. The tests run in order of precedence: a
// phantom ship gives 20 even with hero 3 aboard, and that hero's 44 replaces the class figure. The
// class figure is added, so a larger one makes the ship easier to hit.
std::uint32_t hit_chance(const Object& t) {
    if (t.ship) {
        if (t.combat && t.combat->phantom > 0.0F) return 20;
        if (contains_byte(t.ship->heroes, 3)) return 44;
        return 43 + ship_class_table[t.ship->kind % 12].evasion;
    }
    if (target_code(t) == 50 && t.combat && t.combat->phantom > 0.0F) return 10;
    return 68;
}

} // namespace

void engage_target(Scene& scene, const ShotRequest& request, const GameData& data,
                   SpriteTables& sprites) {
    Strike strike{};
    strike.kinds = request.items;
    strike.owner = request.side;
    strike.origin_mode = 2;
    strike.target = request.target;
    strike.attacker = request.shooter;
    strike.aim = request.aim;
    strike.damage = request.damage;
    strike.flaming = request.flaming;
    strike.hit = request.strikes != 0;
    engage_target(scene, std::move(strike), data, sprites);
}

std::uint8_t fire_volley(Scene& scene, std::size_t ship, std::uint8_t groups, bool pick,
                         const GameData& data, SpriteTables& sprites) {
    if (ship >= scene.objects.size() || !scene.objects[ship].ship) return 0;
    const ObjectId shooter_id = scene.objects[ship].id;
    const std::uint8_t ship_class = scene.objects[ship].ship->kind;
    if (ship_class == 0 || ship_class == 1) return 0;
    // Counts, position, side, flame and levels are read once and hold for the whole volley,
    // whatever its own shots change.
    const UnitCounts counts = unit_counts(scene.objects[ship]);
    const Cell from = position_cell(scene.objects[ship]);
    const std::optional<Side> side = scene.objects[ship].owner;
    const bool flame = flame_time(scene, side) > 0.0F;
    const std::uint32_t group_count = has_special_group(ship_class) ? 4 : 3;
    const Levels levels = owner_levels(scene, scene.objects[ship]);
    std::uint8_t fired = 0;

    for (std::uint32_t g = 0; g < group_count; ++g) {
        // Bit g stands for group g: a mask of 5 fires groups 0 and 2.
        if (((groups >> g) & 1U) == 0) continue;
        std::optional<ObjectId> group_value;
        bool group_resolved = false;
        for (std::uint32_t k = 3 * g; k < 3 * g + 3; ++k) {
            // An earlier shot may have moved or removed the shooter, so the index is renewed
            // before use. If the ship is gone, the groups that fired so far are still reported.
            auto index = find_object(scene.objects, shooter_id);
            if (!index || !scene.objects[*index].ship) return fired;
            ship = *index;
            // Group 3 spans categories 9 to 11, and 11 is never fired.
            if (k > 10 || !scene.objects[ship].ship->items_ready[k] || counts[k] == 0) continue;

            // The target.
            ObjectId value = no_object;
            if (pick) {
                const CandidateList& list = scene.combat.fire_pass[k];
                if (list.count == 0) continue;
                value = list.entries[0].value;
            } else {
                // The aim is read once per group, so its categories share one target even if a
                // shot alters the ship's aims meanwhile.
                if (!group_resolved) {
                    group_resolved = true;
                    group_value = scene.objects[ship].ship->behaviour.aims[g].target;
                }
                if (!group_value) break;
                value = *group_value;
            }
            ObjectId target_id = value;
            bool through_jam = false;
            // The value may name a jam instead of an object. Its first member then becomes the
            // target, while the jam's own id still goes to aim_point; a jam without members leaves
            // the id as it was.
            auto jam = std::find_if(scene.combat.jams.begin(), scene.combat.jams.end(),
                                    [&](const Jam& j) { return j.id == value; });
            if (jam != scene.combat.jams.end()) {
                through_jam = true;
                if (!jam->members.empty()) target_id = jam->members.front();
            }
            const auto target =
                target_id == no_object ? std::nullopt : find_object(scene.objects, target_id);
            if (!target) {
                // A group's categories share their aim, so a lost target ends the group. In pick
                // mode the next category has its own list and may still fire.
                if (!pick) break;
                continue;
            }
            const Object& t = scene.objects[*target];

            // Reach.
            if (!reaches(t, k, weapon_level(scene, ship, g), from)) continue;

            // The roll.
            std::uint32_t y = 100;
            const std::uint32_t code = target_code(t);
            // Category 9 skips the roll: it keeps y at 100, draws no random number and earns no
            // experience.
            if (k != 9) {
                const std::uint32_t chance = hit_chance(t);
                Ship& s = *scene.objects[ship].ship;
                const std::uint32_t r =
                    ship_random(s.lcg, shooter_id, scene.tick.rnd_init, scene.tick.rng) % 100;
                const bool hit = r < chance;
                // A miss weakens the shot instead of cancelling it: y falls from 100 to the chance
                // itself. Against a chance of 44, a firepower of 200 gives 88 on a miss.
                y = hit ? 100 : chance;
                const std::int32_t gain = code == 200 ? (hit ? 170 : 20) : (hit ? 50 : 10);
                s.experience = std::min(s.experience + gain, 10000);
            }

            // Damage.
            std::uint32_t d = category_firepower(scene, ship, k) * y / 100U;
            // The two bonuses multiply, with integer division after each: 88 becomes 132 with
            // flame and 198 with hero 1 as well.
            if (flame) d = d * 150U / 100U;
            if (contains_byte(scene.objects[ship].ship->heroes, 1)) d = d * 150U / 100U;
            // A lone weapon that missed does not strike, unless the target is a building. With two
            // or more, a miss still strikes at the reduced figure.
            const std::uint8_t strikes =
                (counts[k] == 1 && code != 50 && y != 100) ? 0 : static_cast<std::uint8_t>(y);

            const AimPoint aim = aim_point(scene, ship, *target, value, through_jam, strikes);
            // A refused aim costs no reload, but the roll above has already advanced the generator
            // and the experience.
            if (aim.rejected) continue;

            ShotRequest request{.items = {static_cast<std::uint8_t>(k)},
                                .shooter = shooter_id,
                                .side = side,
                                .fixed = std::nullopt,
                                .target = scene.objects[*target].id,
                                .aim = aim.point,
                                .damage = static_cast<float>(d) / 15.0F,
                                .flaming = k != 10 && flame,
                                .strikes = strikes};
            // Category 9 gets a further half on top of the bonuses and burns even when the side
            // has no flame left.
            if (k == 9) {
                request.damage = static_cast<float>(d * 150U / 100U) / 15.0F;
                request.flaming = true;
            }
            engage_target(scene, request, data, sprites);

            index = find_object(scene.objects, shooter_id);
            if (!index || !scene.objects[*index].ship) return fired;
            ship = *index;

            // Reload.
            Ship& s = *scene.objects[ship].ship;
            // Hero 6 gives the best rate. Group 3 uses level 2 as well, since rates are read for
            // groups 0 to 2 only.
            std::uint32_t level = 2;
            if (g < 3 && !contains_byte(s.heroes, 6))
                level = std::min<std::uint32_t>(levels.rate[g], 2);
            if (k >= 9) level = 2;
            const std::uint32_t v =
                ship_random(s.lcg, shooter_id, scene.tick.rnd_init, scene.tick.rng);
            s.fire_times[k] =
                scene.tick.ticks + 6000U / std::max(reload_rate[k][level], 1U) + v % 30U;
            fired = static_cast<std::uint8_t>(fired | (1U << g));
        }
    }
    return fired;
}

} // namespace saltmarch
