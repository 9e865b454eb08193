/*
 * Works out, from the arms aboard and the owner's research, which weapons may fire in a turn and
 * how hard they hit. unit_counts feeds refresh_ready_weapons, which passes over categories with
 * nothing aboard and then applies the ship's fire state, loading times and aims. Strength takes a
 * separate path: owner_levels gives the level, arms_strength_of the base figure, and
 * category_firepower scales it by the condition of the arms or by the hull. Only
 * refresh_ready_weapons and prune_unit_mends change the scene.
 */
#include "game/scene/combat/firepower.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/combat/reach_table.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {

// arms_strength_of checks its row against strength_rows, so a table of another length must stop
// the build.
static_assert(strength_rows == weapon_damage.size());

std::uint32_t arms_strength_of(std::size_t row, std::uint32_t level) {
    if (row >= strength_rows) return 0;
    level = std::min<std::uint32_t>(level, 2);
    const std::uint32_t e = weapon_damage[row][level];
    // Columns 0 to 2 are the first triplet and 3 to 5 the second: at level 1, a 0 in column 1
    // gives way to column 4.
    return e != 0 ? e : weapon_damage[row][3 + level];
}

UnitCounts unit_counts(const Object& object) {
    UnitCounts counts{};
    if (!object.ship) return counts;
    for (std::size_t k = 0; k < 3; ++k)
        counts[k] =
            static_cast<std::uint8_t>(std::min<std::uint32_t>(object.ship->crew.squads[k], 255));
    if (object.combat) {
        for (std::uint8_t kind : object.combat->weapons) {
            if (kind < 3 || kind > 11) continue;
            // Stopping at 255 keeps the byte from wrapping to 0, which would read as no such
            // weapon aboard.
            if (counts[kind] < 255) ++counts[kind];
        }
    }
    return counts;
}

Levels owner_levels(const Scene& scene, const Object& object) {
    if (!object.owner) return {};
    auto it = scene.sides.research_levels.find(*object.owner);
    return it == scene.sides.research_levels.end() ? Levels{} : it->second;
}

// This is more than a query: a due ram or board check is used up by the call, so a second call in
// the same tick reports it as not due.
ReadyBits refresh_ready_weapons(Scene& scene, std::size_t index) {
    Object& object = scene.objects[index];
    Ship& ship = *object.ship;
    const UnitCounts counts = unit_counts(object);
    ship.positions_ready = {};
    ReadyBits bits{};
    const std::uint32_t now = scene.tick.ticks;
    const FireState state = ship.behaviour.fire_state;
    if (state >= FireState::Aimed && state <= FireState::AimedOnSwitch) {
        const std::size_t categories = has_special_group(ship.kind) ? 11 : 9;
        for (std::size_t k = 0; k < categories; ++k) {
            if (counts[k] == 0) continue;
            const std::size_t g = k / 3;
            // The signed difference holds when the tick counter wraps: at tick 5, a fire time of
            // 0xFFFFFFF0 gives 21, so the category is loaded.
            const bool loaded = static_cast<std::int32_t>(now - ship.fire_times[k]) >= 0;
            bool ready = false;
            if (state == FireState::Free) {
                ready = loaded;
            } else if (loaded) {
                // Outside Free, a loaded category also needs a target for its group, unless the
                // ship is on guard.
                ready = ship.behaviour.aims[g].target != no_object || ship.behaviour.guard;
            }
            ship.items_ready[k] = ready;
            if (ready) {
                ship.positions_ready[g] = true;
                bits.groups = static_cast<std::uint8_t>(bits.groups | (1U << g));
            }
        }
    }
    // A check at tick 1000 sets the wait to 1100, and the 51 puts the next one at tick 1151 at the
    // earliest.
    if (ship.behaviour.ram && static_cast<std::int32_t>(now - ship.ram_wait) >= 51) {
        ship.ram_wait = now + 100;
        bits.ram_due = true;
        bits.groups |= 0x10;
    }
    if (ship.behaviour.board && static_cast<std::int32_t>(now - ship.board_wait) >= 51) {
        ship.board_wait = now + 100;
        bits.board_due = true;
        bits.groups |= 0x20;
    }
    return bits;
}

std::uint32_t weapon_level(const Scene& scene, std::size_t index, std::uint32_t group) {
    const Object& object = scene.objects[index];
    if (object.ship && contains_byte(object.ship->heroes, 1)) return 2;
    if (group > 2) return 2;
    return std::min<std::uint32_t>(owner_levels(scene, object).reach[group], 2);
}

std::uint32_t category_firepower(const Scene& scene, std::size_t index, std::uint32_t category) {
    if (category >= strength_rows) return 0;
    const Object& object = scene.objects[index];
    // Categories 9 and 10 would give group 3, so they use the research of group 2.
    const std::uint32_t level = std::min<std::uint32_t>(
        owner_levels(scene, object).arms[std::min<std::uint32_t>(category / 3, 2)], 2);
    if (category <= 8) {
        const std::uint32_t e = arms_strength_of(category, level);
        if (!object.ship) return 0;
        // The category's list as ship_arms_conditions gives it, its kept
        // conditions cut or made up with 100s to the arms aboard, summed in
        // place: the copy of all nine lists cost more than the sum.
        std::uint32_t s = 0;
        const auto n = static_cast<std::uint32_t>(
            each_arm_condition(object, category, [&s](std::uint32_t c) { s += c; }));
        if (n == 0) return 0;
        // The whole-number steps round down in this order: strength 2 gives 30, three arms with
        // conditions summing to 250 average 83, and 30 * 3 * 83 / 100 is 74.
        return e * 1500U / 100U * n * (s / n) / 100U;
    }
    // Category 9 counts only for class 8 and category 10 only for class 9; their strengths are in
    // rows 12 and 13.
    if (category <= 10) {
        if (!object.ship || object.ship->kind != category - 1) return 0;
        const std::uint32_t g = arms_strength_of(category + 3, level);
        std::uint32_t h = 0;
        if (object.combat) {
            const float hull = std::max(object.combat->hull, 0.0F) * 15.0F;
            h = g * 1500U / 100U * saturating_cast<std::uint32_t>(hull);
        }
        // The result shrinks with the hull left: with g 10 and hull 100, h is 150 * 1500 = 225000,
        // and a class hull of 100 gives 225000 / 65000 = 3.
        return h / (ship_class_table[object.ship->kind % 12].hull * 650U);
    }
    return 0;
}

void prune_unit_mends(Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return;
    const ArmsConditions lists = fort_arms_conditions(*object);
    auto it = std::find_if(scene.orders.unit_mends.begin(), scene.orders.unit_mends.end(),
                           [&](const UnitMend& m) { return m.site == id; });
    if (it == scene.orders.unit_mends.end()) return;
    // A unit is known by its place in its category's list: with three units left, places 0 to 2
    // stay and 3 goes. The item is tested first so that one above 8 never indexes the lists. The
    // mend itself stays even when it has no units left.
    std::erase_if(it->units, [&](const MendingUnit& u) {
        return u.item > 8 || u.index >= lists[u.item].size();
    });
}

} // namespace saltmarch
