/*
 * Unloads a ship at a building: bulk cargo becomes amber and fish in the owner's purse, then the
 * treasures aboard are credited or handed to a receiver. The receiver is the fortress or barbarian
 * hold itself, or the town a waterside building belongs to. Checks and bulk credit come first,
 * then the treasures from last to first, then the ship's new priority. Delivering a treasure may
 * run a mission hook, so objects are found again by id afterwards rather than held by pointer. The
 * two receiving functions share the purse kinds and differ in how they store the rest.
 */
#include "game/scene/movement/delivery.hpp"

#include "game/scene/arms.hpp"
#include "game/scene/building_type.hpp"
#include "game/scene/economy/cargo_transfer.hpp"
#include "game/scene/economy/stock.hpp"
#include "game/scene/mission_hooks.hpp"
#include "game/scene/movement/treasure_hunt.hpp"
#include "game/scene/numeric.hpp"
#include "game/scene/purse.hpp"
#include "game/scene/queries.hpp"
#include "game/scene/scene.hpp"

#include <algorithm>
#include <cmath>

namespace saltmarch {
namespace {

bool has_fortress_type(std::optional<std::uint32_t> type) {
    return type && is_fortress(*type);
}

// A side counts as played when it is human or when a seat names its nation and player.
bool played_side(const Scene& scene, Side side) {
    if (scene.is_human(side)) return true;
    return std::any_of(scene.sides.seats.begin(), scene.sides.seats.end(), [&](const Seat& s) {
        return Side{s.descriptor.nation, s.descriptor.player} == side;
    });
}

// The holder that takes the ship's items at this building; none for a
// building that keeps none.
std::optional<ObjectId> receiver_of(const Scene& scene, const Object& building) {
    // A barbarian object must be of type 64 and a plain building a fortress to receive in its own
    // right; neither needs an owner here.
    const auto type = building_type(building);
    const bool barbarian_hold =
        std::holds_alternative<ObjectKind::Barbarian>(building.kind.value) && type && *type == 64;
    if (barbarian_hold || (std::holds_alternative<ObjectKind::Building>(building.kind.value) &&
                           has_fortress_type(type)))
        return building.id;
    if (!std::holds_alternative<ObjectKind::Building>(building.kind.value) || !type ||
        !is_waterside(*type) || !building.owner)
        return std::nullopt;
    // A waterside building passes items on to its town, so it needs an entry in the town table and
    // a town that still exists and has an owner.
    const auto it = scene.economy.towns.of.find(building.id);
    if (it == scene.economy.towns.of.end()) return std::nullopt;
    const Object* town = object_by_id(scene.objects, it->second);
    if (town == nullptr || !town->owner) return std::nullopt;
    return town->id;
}

// Kinds 0 to 2 pay amber and 3 to 5 pay fish, one for one. The rest go by cargo class, param 0
// giving class 400; callers send kinds up to 6.
void credit_items(Scene& scene, Side owner, const Treasure& item) {
    if (item.kind <= 2)
        credit_purse(scene, owner, item.amount, 0);
    else if (item.kind <= 5)
        credit_purse(scene, owner, 0, item.amount);
    else
        credit_cargo_delivery(scene, owner, item.param + 400, item.amount);
}

} // namespace

void credit_cargo_delivery(Scene& scene, Side side, std::uint32_t class_id, std::uint32_t amount) {
    const std::int64_t a = amount;
    switch (class_id) {
    case 400:
        // Whole-number division rounds down, at the same 120 per 100 rate as bulk amber: 7 gives
        // 840, 210, then 8.
        credit_purse(scene, side, a * 120 / 4 / 25, 0);
        break;
    case 401:
        credit_purse(scene, side, 0, a);
        break;
    case 402:
        credit_purse(scene, side, 50 * a, 0);
        break;
    // Other classes credit nothing.
    default:
        break;
    }
}

void deliver_at_building(Scene& scene, std::size_t index, ObjectId building_id) {
    if (index >= scene.objects.size() || !scene.objects[index].ship) return;
    const Object* building = object_by_id(scene.objects, building_id);
    if (building == nullptr ||
        (!std::holds_alternative<ObjectKind::Building>(building->kind.value) &&
         !std::holds_alternative<ObjectKind::Barbarian>(building->kind.value)) ||
        !scene.objects[index].owner)
        return;
    const Side owner = *scene.objects[index].owner;
    const bool fortress = std::holds_alternative<ObjectKind::Building>(building->kind.value) &&
                          has_fortress_type(building_type(*building));
    // Settled before anything is credited and kept as an id, because the object list may change
    // while treasures are delivered.
    const std::optional<ObjectId> receiver = receiver_of(scene, *building);
    const ObjectId ship_id = scene.objects[index].id;

    Ship& s = *scene.objects[index].ship;
    // Only whole units pay; the fraction is dropped when the hold is emptied below. A cargo of 9.8
    // amber counts as 9 and pays 1080 / 100 = 10.
    const std::int64_t n = saturating_floor<std::int64_t>(s.cargo);
    std::int64_t amber = 0;
    std::int64_t fish = 0;
    std::int32_t gain = 0;
    bool delivered = false;
    if (s.cargo_kind == Resource::Amber) {
        amber = n * 120 / 100;
        gain = 100;
        delivered = true;
    } else if (s.cargo_kind == Resource::Fish && !fortress) {
        fish = n;
        gain = 10;
        delivered = true;
    } else if (s.cargo_kind == Resource::Leviathan) {
        // The amber grows with the load, 50 a unit, while the fish is a flat 2500.
        amber = n * 5000 / 100;
        fish = 2500;
        gain = 400;
        delivered = true;
    }
    if (delivered) {
        credit_purse(scene, owner, amber, fish);
        Ship& after = *scene.objects[index].ship;
        after.cargo = 0.0F;
        after.cargo_kind.reset();
        // Summed in 64 bits and capped at 10000, so 9950 with a gain of 100 ends at 10000.
        after.experience = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{after.experience} + gain, 10000));
    }

    const bool barbarian = owner == barbarian_side;
    const bool played = played_side(scene, owner);
    // Going from the last treasure down, a removal shifts only places already visited. The size is
    // tested again each round because a delivery may have changed the list.
    for (std::size_t k = scene.objects[index].ship->treasures.size(); k-- > 0;) {
        Ship& ship = *scene.objects[index].ship;
        if (k >= ship.treasures.size()) continue;
        const Treasure item = ship.treasures[k];
        // Cargo treasures are paid straight to the ship's owner, whether or not the building has a
        // receiver.
        if (item.kind == 6) {
            credit_cargo_delivery(scene, owner, 400 + item.param, item.amount);
            remove_cargo(*scene.objects[index].ship, k);
            continue;
        }
        // Barbarian ships hand over every remaining kind, others just 7 and 27, plus 10 to 14 when
        // their side is not played. What is not handed over stays aboard.
        const bool handed = barbarian || item.kind == 7 || item.kind == 27 ||
                            (item.kind >= 10 && item.kind <= 14 && !played);
        if (!handed || !receiver) continue;
        const Cargo cargo{
            Cargo::Treasure{static_cast<std::uint8_t>(std::min<std::size_t>(k, 255)), item.kind}};
        // The cargo record holds the place in one byte, so places past 255 are passed over. A
        // result from check_load means the receiver refuses, and the treasure stays aboard.
        if (k > 255 || check_load(scene, *receiver, ship_id, cargo)) continue;
        const Treasure taken = remove_cargo(*scene.objects[index].ship, k);
        const Object* r = object_by_id(scene.objects, *receiver);
        if (r == nullptr) continue;
        const auto type = building_type(*r);
        if (std::holds_alternative<ObjectKind::Barbarian>(r->kind.value) || has_fortress_type(type))
            deliver_to_side(scene, *receiver, taken);
        else
            deliver_to_building(scene, *receiver, taken);
        // The delivery may have moved or removed the ship, so its index is renewed before the next
        // round, and unloading ends if it is gone.
        const auto again = find_object(scene.objects, ship_id);
        if (!again) return;
        index = *again;
    }
    Ship& ship = *scene.objects[index].ship;
    // Priorities 0 and above 234 are left alone. Others are drawn anew: a random value of 37 gives
    // 91 + 7 = 98.
    if (ship.priority >= 1 && ship.priority <= 234)
        ship.priority = static_cast<std::uint8_t>(91 + next_ship_random(scene, index) % 10);
}

void deliver_to_building(Scene& scene, ObjectId store, const Treasure& item) {
    const Object* holder = object_by_id(scene.objects, store);
    if (holder == nullptr || !holder->owner) return;
    const Side owner = *holder->owner;
    if (item.kind <= 6) {
        credit_items(scene, owner, item);
        return;
    }
    if (item.kind == 7) {
        // The low half of param picks the category and the high half the item: 0x00050004 is
        // category 4, item 5. Categories other than 1, 2 and 4 store nothing.
        const std::uint32_t category = item.param & 0xFFFFU;
        const std::uint32_t high = item.param >> 16;
        if (category == 1) {
            const bool repairing =
                std::any_of(scene.economy.stock_repairs.begin(), scene.economy.stock_repairs.end(),
                            [&](const StockRepair& r) { return r.site == store; });
            // Stock is not added to while a repair runs at this store, and item numbers past 8
            // have no place in it.
            if (repairing || high > 8) return;
            Stock stock = settlement_stock(scene, store);
            // Pieces of one stock item fit in the list a settlement keeps.
            const std::uint32_t pieces = std::min<std::uint32_t>(item.amount, 0xFFFFU);
            // Each piece is added as its own entry of 100. The stock is a local copy, so it must
            // be stored back to take effect.
            stock[high].insert(stock[high].end(), pieces, 100);
            store_settlement_stock(scene, store, std::move(stock));
        } else if (category == 2) {
            if (high == 0) return;
            auto& list = scene.economy.fittings[store].first;
            list.insert(list.end(), std::min<std::uint32_t>(item.amount, 0xFFFFU),
                        static_cast<std::uint8_t>(std::min<std::uint32_t>(high, 255)));
        } else if (category == 4) {
            // Items of this category count from 4, stored as 1: item 5 is kept as 2, once per
            // piece.
            if (high <= 3) return;
            auto& list = scene.economy.fittings[store].second;
            list.insert(list.end(), std::min<std::uint32_t>(item.amount, 0xFFFFU),
                        static_cast<std::uint8_t>(std::min<std::uint32_t>(high - 3, 255)));
        }
        return;
    }
    // Whatever is neither purse goods nor kind 7 is kept in the script's held list under the
    // store's id, before the hook hears of it.
    scene.script.held.emplace_back(store, item);
    if (auto item_taken = mission_hooks(scene).story_item_taken)
        item_taken(scene, owner, true, store, item.param, item.kind, true);
}

// Has no branch for kind 7: here such an item is held whole for the script like other treasures,
// not unpacked into stock or fittings.
void deliver_to_side(Scene& scene, ObjectId fort, const Treasure& item) {
    const Object* holder = object_by_id(scene.objects, fort);
    if (holder == nullptr || !holder->owner) return;
    const Side owner = *holder->owner;
    if (item.kind <= 6) {
        credit_items(scene, owner, item);
        return;
    }
    scene.script.held.emplace_back(fort, item);
    if (auto item_taken = mission_hooks(scene).story_item_taken)
        item_taken(scene, owner, true, fort, item.param, item.kind, true);
}

} // namespace saltmarch
