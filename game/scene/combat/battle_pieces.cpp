/*
 * Works out figures for the battle code from a ship's class, hull and crew and from the arms
 * tables, and filters object and construction lists. The functions share no state and do not call
 * one another; only the removal of construction records changes what it is given.
 */
#include "game/scene/combat/battle_pieces.hpp"

#include "game/scene/building_type.hpp"
#include "game/scene/combat/damage_resolution.hpp"
#include "game/scene/combat/strikes.hpp"
#include "game/scene/combat/volley.hpp"
#include "game/scene/economy/construction.hpp"
#include "game/scene/object.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>

namespace saltmarch {

std::int32_t class_speed(std::uint32_t ship_class, std::int32_t hull, std::uint8_t armour) {
    const std::uint32_t c = ship_class % 12U;
    const std::int64_t full =
        std::max<std::int64_t>(std::int64_t{ship_class_table[c].hull} * 650, 1);
    // Whole percent, rounded toward zero; `full` is kept at 1 or more so that a class with no hull
    // cannot divide by zero.
    const std::int64_t percent = std::int64_t{hull} * 100 / full;
    const std::int64_t top = 8 * std::int64_t{ship_class_table[c].accel};
    // Lost hull costs at most half the speed. With accel 10 the top is 80; at 50 percent hull that
    // leaves 80 - 80 * 50 / 200 = 60, and armour 2 then cuts it to 39.
    std::int64_t speed = top - top * (100 - percent) / 200;
    if (armour == 1) speed = speed * 85 / 100;
    if (armour == 2) speed = speed * 65 / 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(speed, INT32_MIN, INT32_MAX));
}

std::uint32_t free_weapon_room(const Object& object) {
    if (!object.ship) return 0;
    const Ship& ship = *object.ship;
    if (ship.kind == 10 || ship.kind == 11) return 0;
    // Counted in signed 64 bits, so that a ship loaded beyond its room ends below zero and is
    // raised to 0 instead of wrapping to a huge figure.
    std::int64_t room = ship_class_table[std::min<std::size_t>(ship.kind, 11)].arms_places;
    for (std::uint32_t squads : ship.crew.squads)
        room -= squads;
    if (object.combat) {
        for (std::uint8_t kind : object.combat->weapons) {
            if (kind >= 3 && kind <= 5) room -= 1;
            if (kind >= 6 && kind <= 8) room -= 2;
        }
    }
    return static_cast<std::uint32_t>(std::max<std::int64_t>(room, 0));
}

std::uint32_t mend_value(std::uint32_t category, std::uint8_t level, std::uint32_t amount,
                         bool all_groups, std::uint32_t group,
                         const std::array<std::uint32_t, 3>& percentages) {
    // The reload table holds the mending times, the strength table the rates:
    // its three triplets are the three groups.
    if (category >= reload_rate.size()) return 0;
    // Categories above 8 read the third time column at every level, while their rates still follow
    // the level.
    const std::uint32_t time_column = category <= 8 && level <= 1 ? level : 2U;
    const std::uint32_t h = 6000U / std::max(reload_rate[category][time_column], 1U);
    const std::uint32_t column = std::min<std::uint32_t>(level, 2);
    const auto& rates = weapon_damage[category];
    // Wrapping 32-bit arithmetic, as the figures were kept; h is never 0.
    auto share = [&](std::uint32_t g) { return amount * rates[g * 3 + column] / h; };
    if (all_groups) {
        std::uint32_t weight = 0;
        // Each group is rounded down on its own before it is added, so the order of the divisions
        // affects the sum.
        for (std::uint32_t g = 0; g < 3; ++g)
            weight += share(g) * percentages[g] / 100U;
        return weight;
    }
    if (group > 2) return 0;
    return share(group);
}

std::vector<ObjectId> side_docks(const std::vector<Object>& objects, std::optional<Side> side) {
    std::vector<ObjectId> docks;
    for (const Object& object : objects) {
        const auto* building = std::get_if<ObjectKind::Building>(&object.kind.value);
        // With no side given, this matches the docks that have no owner.
        if (building != nullptr && is_type(building->type, BuildingType::Dock) &&
            object.owner == side)
            docks.push_back(object.id);
    }
    return docks;
}

void drop_constructions_of(std::vector<Construction>& constructions, ObjectId id) {
    std::erase_if(constructions, [id](const Construction& c) { return c.site == id; });
}

} // namespace saltmarch
