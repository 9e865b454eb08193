/*
 * Turns the arms, crew, armour or kind of a map object into one comparable number. threat_value
 * picks the rule by what the object is and calls on the ship or fort firepower; the fort's in turn
 * asks flame_value whether its owner burns.
 */
#include "game/scene/computer/valuation.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/combat/close_order.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <variant>

namespace saltmarch {

namespace {

// Three categories share one level: 0 to 2 read the first, 3 to 5 the second, 6 and up the third.
// Levels above 2 count as 2.
std::uint32_t arms_level(const Levels& levels, std::size_t category) {
    return std::min<std::uint32_t>(levels.arms[std::min<std::size_t>(category / 3, 2)], 2);
}

bool is_fortress(const Object& object) {
    const auto* building = std::get_if<ObjectKind::Building>(&object.kind.value);
    return building && building->type >= 52 && building->type <= 54;
}

// A type without a case here counts as no threat.
std::int32_t monster_threat(std::uint32_t type) {
    switch (type) {
    case 500:
        return 90;
    case 506:
        return 8800;
    case 507:
        return 5000;
    default:
        return 0;
    }
}

} // namespace

std::uint32_t ship_firepower(const Scene& scene, std::size_t index) {
    // The sum of the categories' firepower, which for rows 0 to 8 is exactly
    // the strength times the summed mean condition.
    std::uint32_t sum = 0;
    for (std::uint32_t k = 0; k < arms_category_count; ++k)
        sum += category_firepower(scene, index, k);
    return sum / 100U;
}

std::uint32_t fort_firepower(const Scene& scene, std::size_t index) {
    const Object& object = scene.objects[index];
    const Levels levels = owner_levels(scene, object);
    const bool burning = object.owner && flame_value(scene, *object.owner) > 0.0F;
    const ArmsConditions lists = fort_arms_conditions(object);
    std::uint32_t total = 0;
    for (std::size_t k = 0; k < arms_category_count; ++k) {
        // Strength 7 becomes 105; an entry in condition 80 then adds 84, and burning lifts that to
        // 126. Each step rounds down, so their order affects the total.
        const std::uint32_t c = arms_strength_of(k, arms_level(levels, k)) * 1500U / 100U;
        std::uint32_t s = 0;
        for (std::uint8_t condition : lists[k])
            s += c * condition / 100U;
        if (burning) s = s * 150U / 100U;
        total += s;
    }
    return total;
}

std::int32_t threat_value(const Scene& scene, std::size_t index) {
    const Object& object = scene.objects[index];
    if (object.ship) {
        const auto crew = static_cast<std::int32_t>(crew_strength(scene, index));
        const std::int32_t armour =
            object.ship->armour == 1 ? 40 : (object.ship->armour == 2 ? 70 : 0);
        // The old arithmetic wrapped in 32 bits; so does this.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(crew / 10) +
                                         ship_firepower(scene, index) +
                                         static_cast<std::uint32_t>(armour));
    }
    if (auto type = monster_type(object)) return monster_threat(*type);
    if (std::holds_alternative<ObjectKind::HarpyNest>(object.kind.value)) return 21600;
    // A fort counts a tenth of its firepower: 1269 gives 126.
    if (is_fortress(object)) return static_cast<std::int32_t>(fort_firepower(scene, index)) / 10;
    return 0;
}

// The first source that knows the side answers: the human, the computer players, the script, then
// the seats.
float flame_value(const Scene& scene, Side side) {
    if (scene.has_human() && scene.human_side() == side) return scene.sides.flame;
    if (scene.computer.computers)
        for (const Computer& computer : scene.computer.computers->players)
            if (computer.owner == side) return computer.flame;
    // A computer player's value is returned even at 0, but a script entry at 0 is passed over in
    // favour of the seats.
    auto flame = scene.script.brain_flames.find(side);
    if (flame != scene.script.brain_flames.end() && flame->second.first > 0.0F)
        return flame->second.first;
    for (const Seat& seat : scene.sides.seats) {
        auto [nation, player] = side;
        if (seat.descriptor.nation == nation && seat.descriptor.player == player) return seat.flame;
    }
    return 0.0F;
}

} // namespace saltmarch
