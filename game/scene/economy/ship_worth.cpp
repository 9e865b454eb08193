/*
 * Prices a ship in amber and fish from its cargo, arms and class, draws at random which arms kind
 * is mended next, and tells which objects are free for new work. The tests of freedom build on one
 * another: mend_due and the ship's half of settlement_object_idle ask object_idle and add their
 * own conditions on settlement and dock. Only pick_mend_slot changes anything, since it draws a
 * random number and counts up the caller's tally; the rest just read the scene.
 */
#include "game/scene/economy/ship_worth.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/buildings.hpp"
#include "game/scene/combat/battle_pieces.hpp"
#include "game/scene/list_helpers.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/rng.hpp"
#include "game/scene/ship_class.hpp"

#include <algorithm>

namespace saltmarch {

namespace {

std::uint64_t goods_value(std::optional<Resource> kind) {
    if (!kind) return 0;
    switch (*kind) {
    case Resource::Amber:
        return 120;
    case Resource::Fish:
        return 10;
    case Resource::Leviathan:
        return 5000;
    }
    return 0;
}

} // namespace

ShipWorth ship_value(const std::vector<Object>& objects, std::size_t index) {
    const Object& object = objects[index];
    if (!object.ship) return {};
    const Ship& ship = *object.ship;
    ShipWorth worth{};
    std::uint64_t a = saturating_cast<std::uint64_t>(std::max(ship.cargo, 0.0F));
    // The cargo is priced with one hundred units added, so 250 amber gives 120 * 350 / 100 = 420.
    // Less than one whole unit counts as an empty hold and gives nothing.
    if (a >= 1) worth.amber = goods_value(ship.cargo_kind) * (a + 100) / 100;
    ArmsConditions lists = ship_arms_conditions(object);
    for (std::size_t kind = 0; kind < lists.size(); ++kind) {
        for (std::uint64_t c : lists[kind]) {
            // The shifts by 19 are fixed-point factors of about 0.3 and 0.7: an item of condition
            // 10 adds 3 amber in kinds 0 to 2, 5 in kinds 3 to 5 and 7 above that.
            if (kind < 3)
                worth.amber += (c * 157290) >> 19;
            else if (kind < 6)
                worth.amber += c / 2;
            else
                worth.amber += (c * 367010) >> 19;
            if (kind == 0 || kind == 1)
                worth.fish += 2 * c;
            else if (kind == 2)
                worth.fish += 3 * c;
        }
    }
    // Clamped to the last row, so a kind past the table cannot read beyond it.
    worth.amber += ship_class_table[std::min<std::size_t>(ship.kind, 11)].worth / 20;
    return worth;
}

bool pick_mend_slot(const MendChoice& choice, Scene& scene, std::array<std::uint32_t, 9>& taken,
                    std::uint32_t first, std::uint32_t end) {
    end = std::min<std::uint32_t>(end, 9);
    std::array<std::uint64_t, 9> weights{};
    std::uint64_t sum = 0;
    for (std::uint32_t k = first; k < end; ++k) {
        if (taken[k] >= choice.limit[k]) continue;
        // The count already taken is also the index of the kind's next item; past the end of the
        // list the value is 0.
        std::uint32_t value = taken[k] < choice.values[k].size() ? choice.values[k][taken[k]] : 0;
        weights[k] = mend_value(k, choice.group_level[k], value, choice.flag != 0, choice.mode,
                                choice.percentages);
        sum += weights[k];
    }
    // Leaves before the draw: nothing can be chosen, and a remainder by zero would follow.
    if (sum == 0) return false;
    if (choice.ship >= scene.objects.size() || !scene.objects[choice.ship].ship) return false;
    Object& ship = scene.objects[choice.ship];
    std::uint64_t pick =
        ship_random(ship.ship->lcg, ship.id, scene.tick.rnd_init, scene.tick.rng) % sum;
    std::uint64_t running = 0;
    for (std::uint32_t k = first; k < end; ++k) {
        // The first running sum above the pick wins, so a kind of weight 0 is passed over. With
        // weights 3, 0, 5 a pick of 2 takes the first kind and a pick of 3 the third.
        running += weights[k];
        if (running > pick) {
            ++taken[k];
            return true;
        }
    }
    return true;
}

bool object_idle(const Scene& scene, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return false;
    if (object->asleep) return false;
    if (under_construction(scene, id)) return false;
    return !scene.economy.selling.contains(id) && !holds(scene.economy.sold, id);
}

bool mend_due(const Scene& scene, std::size_t index) {
    const Object& object = scene.objects[index];
    // The field count is tested first because word(10) needs at least eleven fields.
    if (!is_building_like(object) || object.record.fields.size() < 11 || object.word(10) >= 9)
        return false;
    if (!object_idle(scene, object.id)) return false;
    bool building = std::holds_alternative<ObjectKind::Building>(object.kind.value);
    if (building && !object.combat && !object.owner) return false;
    if (!object.owner) return false;
    std::optional<ObjectId> town = settlement_of(scene, index);
    const Object* settlement = town ? object_by_id(scene.objects, *town) : nullptr;
    if (settlement == nullptr || !settlement->owner) return false;
    // A ship whose landing names this object as its dock holds the mending back.
    return std::none_of(scene.objects.begin(), scene.objects.end(), [&](const Object& other) {
        return other.ship && other.ship->landing && other.ship->landing->dock &&
               *other.ship->landing->dock == object.id;
    });
}

bool settlement_object_idle(const Scene& scene, ObjectId settlement, ObjectId id) {
    const Object* object = object_by_id(scene.objects, id);
    if (object == nullptr) return false;
    auto members = scene.economy.towns.lists.find(settlement);
    bool has_members = members != scene.economy.towns.lists.end() && !members->second.empty();
    auto member = [&](ObjectId other) { return has_members && holds(members->second, other); };
    // A building passes on its type and its membership alone; object_idle is not asked of it.
    if (const auto* building = std::get_if<ObjectKind::Building>(&object->kind.value)) {
        return is_settlement_building(building->type) && member(id);
    }
    if (!object->ship || !has_members || !object->ship->landing || !object->ship->landing->dock)
        return false;
    // A ship is judged through its dock, which must belong to the settlement, be idle itself and
    // be a yard.
    ObjectId dock_id = *object->ship->landing->dock;
    const Object* dock = object_by_id(scene.objects, dock_id);
    if (dock == nullptr || !member(dock_id) || !object_idle(scene, dock_id)) return false;
    const auto* yard = std::get_if<ObjectKind::Building>(&dock->kind.value);
    return yard != nullptr && is_yard(yard->type);
}

} // namespace saltmarch
