/*
 * Advances the repair of damaged buildings by one percent at a time and charges the owner for it.
 * A pass walks the list of sites under repair, using a stored time and percentage for each, and
 * drops those that are finished or that the owner cannot pay for. A fortress that finishes under a
 * side without a seat also gets new arms, bought up to a point budget.
 */
#include "game/scene/economy/building_repairs.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/combat/firepower.hpp"
#include "game/scene/economy/settlements.hpp"
#include "game/scene/economy/tables.hpp"
#include "game/scene/key_lists.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace saltmarch {

namespace {

// Indexed by building type minus 50, so type 52 costs 6 amber a percent. A new type in the range
// needs its entry here.
constexpr std::array<std::uint8_t, 13> price_per_percent{4, 5, 6, 10, 15, 7, 8, 2, 4, 6, 9, 10, 10};

// Kinds in the order they are bought; a kind listed twice may be bought twice.
constexpr std::array<std::uint8_t, 3> small_fort_kinds{6, 5, 4};
constexpr std::array<std::uint8_t, 5> medium_fort_kinds{7, 6, 4, 4, 0};
constexpr std::array<std::uint8_t, 7> big_fort_kinds{8, 7, 6, 5, 4, 1, 0};

std::span<const std::uint8_t> rearm_kinds(std::uint32_t type) {
    if (is_type(type, BuildingType::SmallFortress)) return small_fort_kinds;
    if (is_type(type, BuildingType::MediumFortress)) return medium_fort_kinds;
    return big_fort_kinds;
}

std::uint32_t repair_points(std::uint32_t kind) {
    return kind >= 6 ? 2 : 1;
}

// A fortress whole again buys what its type's list lacks, within its points.
void rearm_fort(Scene& scene, Object& fort, std::uint32_t type) {
    ArmsConditions lists = fort_arms_conditions(fort);
    std::uint32_t points = 0;
    for (std::size_t k = 0; k < lists.size(); ++k)
        points += static_cast<std::uint32_t>(lists[k].size()) *
                  repair_points(static_cast<std::uint32_t>(k));
    // Unsigned arithmetic, so the type must be at least 51; type 54 gives 10 points.
    std::uint32_t budget = 3 * type - 152;
    std::uint32_t amber = 0;
    std::uint32_t fish = 0;
    for (std::uint8_t kind : rearm_kinds(type)) {
        if (points >= budget) break;
        // Skips a piece that is too dear but tries the later ones: at 9 of 10 points, kind 7 would
        // make 11, while kind 4 still fits.
        if (points + repair_points(kind) > budget) continue;
        lists[kind].push_back(100);
        points += repair_points(kind);
        amber += item_amber(kind);
        fish += item_fish(kind);
    }
    if (amber == 0 && fish == 0) return;
    set_fort_arms(fort, lists);
    ObjectId id = fort.id;
    std::optional<Side> owner = fort.owner;
    prune_unit_mends(scene, id);
    pay_directly(scene, owner, amber, fish);
}

} // namespace

std::uint32_t repair_price_per_percent(const Object& object) {
    std::optional<std::uint32_t> type = building_kind_of(object);
    if (!type || !is_settlement_building(*type)) return 0;
    return price_per_percent[*type - 50];
}

void mend_buildings(Scene& scene) {
    // Walks a copy of the list; sites that are done are noted and removed after the loop.
    std::vector<ObjectId> ids = scene.orders.mending;
    std::vector<ObjectId> noted;
    std::uint32_t now = scene.tick.ticks;
    for (ObjectId id : ids) {
        Object* object = object_by_id(scene.objects, id);
        if (object == nullptr || !object->combat || !object->owner) continue;
        Combatant& combat = *object->combat;
        if (combat.lime > 0.0F) continue;
        float share =
            std::clamp(combat.hull / std::max(combat.max_hull, 1.0F) * 100.0F, 0.0F, 100.0F);
        auto p = saturating_cast<std::uint32_t>(share);
        // The first visit only records the time and the present percentage, so the first paid step
        // comes two ticks later.
        auto [entry, made] = scene.orders.mend_steps.try_emplace(id, now, p);
        auto& [last, progress] = entry->second;
        auto max_hull = saturating_cast<std::uint64_t>(combat.max_hull);
        // Damage taken during the repair sets the progress back. The hull is compared, not the
        // percentage, because of rounding: with a full hull of 150, 33 percent gives 49, which
        // reads back as 32. Comparing percentages would repeat that step forever.
        if (static_cast<float>(max_hull * progress / 100) > combat.hull) progress = p;
        if (now < wrapping_add(last, 2)) continue;
        // Reached one step after the hundredth percent was paid. It restores the exact maximum,
        // whose fraction the whole-number steps drop.
        if (progress >= 100) {
            combat.hull = combat.max_hull;
            noted.push_back(id);
            std::optional<std::uint32_t> type = building_kind_of(*object);
            if (type && is_fortress(*type) && !side_has_seat(scene, *object->owner))
                rearm_fort(scene, *object, *type);
        } else {
            std::uint32_t price = repair_price_per_percent(*object);
            if (purse_of(scene, object->owner).amber >= price) {
                pay_directly(scene, object->owner, price, 0);
                ++progress;
                combat.hull = static_cast<float>(max_hull * progress / 100);
            } else {
                // An owner who cannot pay loses the repair order; it does not wait for amber.
                noted.push_back(id);
            }
        }
        last = now;
    }
    for (ObjectId id : noted) {
        std::erase(scene.orders.mending, id);
        std::erase_if(scene.orders.unit_mends, [id](const UnitMend& m) { return m.site == id; });
        // The stored step must go too, or a later repair of the same building would start from the
        // old time and progress.
        scene.orders.mend_steps.erase(id);
    }
}

} // namespace saltmarch
